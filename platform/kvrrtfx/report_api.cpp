// The report operations of kvrrtfx as named C functions.
#include "kvrrtfx_report.h"
#include "report_document.h"

using kvrrtf::Document;

extern "C" {

int KVRRTFX_OpenReport(const char* file_name, int kind, int /*library_integer*/, int page, const char* properties,
                       int properties_length)
{
    return Document::Instance().Open(file_name, kind, page, properties, properties_length);
}

int KVRRTFX_CloseReport(int /*mode*/) { return Document::Instance().Close(); }

int KVRRTFX_SuspendReport() { return Document::Instance().suspend(); }

int KVRRTFX_WriteText(const char* text) { return Document::Instance().write_text(text); }

int KVRRTFX_WriteParagraph(int style, const char* text) { return Document::Instance().write_paragraph(style, text); }

int KVRRTFX_TableRow(int cells, const double* widths) { return Document::Instance().TableRow(cells, widths); }

int KVRRTFX_TableFrame(int style) { return Document::Instance().table_frame(style); }

int KVRRTFX_TableHeaderRow() { return Document::Instance().table_header_row(); }

int KVRRTFX_TableCell(const char* text)
{
    return Document::Instance().table_cell(text == nullptr ? std::string_view() : std::string_view(text));
}

int KVRRTFX_TableCellText(const char* text, int length)
{
    if (text == nullptr || length <= 0) return Document::Instance().table_cell({});
    return Document::Instance().table_cell(std::string_view(text, static_cast<size_t>(length)));
}

int KVRRTFX_TableEnd() { return Document::Instance().table_end(); }

int kvrrtfx_keep_last_table_row() { return Document::Instance().keep_last_table_row(); }

int kvrrtfx_repeat_table_row(int number) { return Document::Instance().repeat_table_row(number); }

int KVRRTFX_Metafile(const KvrMetafile* metafile, double width, double height)
{
    if (metafile == nullptr) return 0;
    return Document::Instance().Picture(metafile->bytes.data(), metafile->bytes.size(), width, height);
}

int KVRRTFX_PictureFile(const char* file_name, int /*kind*/, double width, double height)
{
    return Document::Instance().picture_file(file_name, width, height);
}

int KVRRTFX_IncludeRtf(const char* file_name, const char* /*second_name*/, int /*a*/, int /*b*/)
{
    return Document::Instance().include_rtf(file_name);
}

void KVRRTFX_SetReportFile(const char* path) { Document::Instance().set_file_override(path ? path : ""); }

int KVRRTFX_ReportIsOpen() { return Document::Instance().is_open() ? 1 : 0; }
}

std::string KvrRtfEscape(const std::string& text) { return kvrrtf::EscapeText(text); }
