// lintra-dialog-demo: opens the input window of the demonstration beam.
// With --screenshot FILE it saves a picture of the window as PNG and ends
// (under xvfb-run or QT_QPA_PLATFORM=offscreen no display is needed). The
// picture is written beside FILE and then takes its name, so a full disk
// leaves the previous picture, never a truncated one.
#include "demo_window.h"
#include "dialog_view.h"

#include "system.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kUsageLine = "Aufruf: lintra-dialog-demo [--screenshot DATEI.png]\n";

}  // namespace

int main(int argc, char** argv)
{
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsageLine, stdout);
            std::fputs(
                "\n"
                "Oeffnet das Eingabefenster des Demonstrationstraegers.\n"
                "  --screenshot DATEI.png  speichert ein Bild des Fensters und endet\n"
                "                          (ohne Bildschirm: QT_QPA_PLATFORM=offscreen)\n"
                "  -h, --help              diesen Text ausgeben\n",
                stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fputs(kUsageLine, stderr);
            return 2;
        }
    }
    QApplication app(argc, argv);
    // Qt's own texts in the language of the program's setting.
    install_qt_translation();
    QtResponder responder;
    ui::Responder* previous = ui::set_responder(&responder);
    int status = 0;
    {
        DemoWindow window;
        if (screenshot) {
            // The picture is taken once the window has been laid out and painted.
            window.view->show();
            QTimer::singleShot(300, [&] {
                QByteArray png;
                QBuffer buffer(&png);
                int error = 0;
                if (!buffer.open(QIODevice::WriteOnly) || !window.view->grab().save(&buffer, "PNG") ||
                    !sys::write_file_beside(screenshot, std::string_view(png.constData(), std::size_t(png.size())),
                                            &error)) {
                    std::fprintf(stderr, "Das Bild %s kann nicht geschrieben werden (%s).\n", screenshot,
                                 std::strerror(error != 0 ? error : EIO));
                    status = 1;
                }
                app.quit();
            });
            app.exec();
        } else {
            window.view->exec();
        }
    }
    ui::set_responder(previous);
    return status;
}
