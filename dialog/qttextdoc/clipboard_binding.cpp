#include "clipboard_binding.h"

#include "rich_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <string>

namespace {

// The clipboard formats of rich text, the first one found is taken.
const char* const kRtfFormats[] = {"text/rtf", "application/rtf"};

}  // namespace

void install_system_clipboard()
{
    editor_clipboard().store = [](const std::string& rtf, const std::string& text) {
        auto* data = new QMimeData;
        const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
        for (const char* format : kRtfFormats) data->setData(format, bytes);
        data->setText(QString::fromUtf8(text.c_str()));
        QApplication::clipboard()->setMimeData(data);
    };
    editor_clipboard().fetch = []() -> std::string {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data) return {};
        for (const char* format : kRtfFormats)
            if (data->hasFormat(format)) return data->data(format).toStdString();
        return data->hasText() ? data->text().toStdString() : std::string();
    };
}
