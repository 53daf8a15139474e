// The report operations of kvrrtfx as named C functions.
#include "kvrrtfx_report.h"
#include "report_document.h"

using kvrrtf::Document;

extern "C" {

int kvrrtfx_open_report(const char* file_name, int kind, int /*library_integer*/, int page, const char* properties,
                        int properties_length)
{
    return Document::Instance().Open(file_name, kind, page, properties, properties_length);
}

int kvrrtfx_close_report(int /*mode*/) { return Document::Instance().Close(); }

int kvrrtfx_suspend_report() { return Document::Instance().suspend(); }

int kvrrtfx_write_text(const char* text) { return Document::Instance().write_text(text); }

int kvrrtfx_write_paragraph(int style, const char* text) { return Document::Instance().write_paragraph(style, text); }

int kvrrtfx_write_paragraph_utf8(int style, const char* text)
{
    return Document::Instance().write_paragraph(style, text, true);
}

int kvrrtfx_table_row(int cells, const double* widths) { return Document::Instance().TableRow(cells, widths); }

int kvrrtfx_table_frame(int style) { return Document::Instance().table_frame(style); }

int kvrrtfx_table_header_row() { return Document::Instance().table_header_row(); }

int kvrrtfx_table_cell(const char* text)
{
    return Document::Instance().table_cell(text == nullptr ? std::string_view() : std::string_view(text));
}

int kvrrtfx_table_cell_text(const char* text, int length)
{
    if (text == nullptr || length <= 0) return Document::Instance().table_cell({});
    return Document::Instance().table_cell(std::string_view(text, static_cast<size_t>(length)));
}

int kvrrtfx_table_end() { return Document::Instance().table_end(); }

int kvrrtfx_keep_last_table_row() { return Document::Instance().keep_last_table_row(); }

int kvrrtfx_repeat_table_row(int number) { return Document::Instance().repeat_table_row(number); }

int kvrrtfx_metafile(const KvrMetafile* metafile, double width, double height)
{
    if (metafile == nullptr) return 0;
    return Document::Instance().Picture(metafile->bytes.data(), metafile->bytes.size(), width, height);
}

int kvrrtfx_picture_file(const char* file_name, int /*kind*/, double width, double height)
{
    return Document::Instance().picture_file(file_name, width, height);
}

int kvrrtfx_include_rtf(const char* file_name, const char* /*second_name*/, int /*a*/, int /*b*/)
{
    return Document::Instance().include_rtf(file_name);
}

void kvrrtfx_set_report_file(const char* path) { Document::Instance().set_file_override(path ? path : ""); }

int kvrrtfx_report_is_open() { return Document::Instance().is_open() ? 1 : 0; }
}

std::string kvr_rtf_escape(const std::string& text) { return kvrrtf::EscapeText(text); }
