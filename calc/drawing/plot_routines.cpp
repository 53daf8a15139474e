// The plot routines of the calculation code: the report's plot section hands
// the beam over through them, has the pictures drawn and puts each picture
// into the report.
//
// A picture that goes into the report by its bytes is drawn into memory; one
// inserted from its file (picture option 1) is drawn into its own metafile in
// the run's private temporary folder (removed with the folder at the end of
// the run), one given a name by the caller into that file. A picture
// that could not be drawn is left out of the report with a note, and the run
// goes on. The internal-force lines are written into the document element a
// caller names by the drawing itself (IPT_ZLINIEXML), whether or not the
// picture goes into the report.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

#include "drawing.h"
#include "kvrrtfx_report.h"
#include "plot_bindings.h"
#include "plot_interface.h"
#include "report.h"
#include "report_sections.h"
#include "textutil.h"

namespace {

constexpr std::size_t kTextBuffer = 256;  // texts handed on are cut to 255 characters

std::vector<std::string> g_notes;
std::atomic<int> g_picture_number{0};

std::string trimmed_text(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    std::string t = last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
    const auto nul = t.find('\0');
    if (nul != std::string::npos) t.resize(nul);
    return t;
}

std::string cut_text(std::string text)
{
    if (text.size() >= kTextBuffer) text.resize(kTextBuffer - 1);
    return text;
}

constexpr int32_t kInsertFromFile = 1;  // picture option: the report reads the picture from its file

// Where the next picture is drawn: the file the caller names, a file of its
// own in the run's temporary folder when the report reads it from there, else
// memory.
std::string picture_file(std::string_view base, int32_t pictureOption)
{
    const std::string trimmed = trimmed_text(base);
    if (!trimmed.empty()) return cut_text(trimmed + ".emf");
    if (pictureOption != kInsertFromFile) return kMetafileInMemory;
    const std::string name = "bild" + std::to_string(++g_picture_number) + ".emf";
    return cut_text(trimmed_text(TEMP_(name)));
}

void note_missing_picture(const std::string& reason)
{
    const std::string note = "Zeichnung nicht erstellt" + (reason.empty() ? std::string(".") : ": " + reason);
    g_notes.push_back(note);
    IR_ABSC(0, kvr_rtf_escape(note));
}

// Puts a drawn picture into the report: by its file (option 1) or its bytes.
int32_t insert_picture(int32_t handle, const std::string& file, float width10, float height10, int32_t option)
{
    const double width = width10 * 0.1, height = height10 * 0.1;
    if (handle == 0) {
        note_missing_picture(plot_t_last_error());
        return 0;
    }
    if (option == kInsertFromFile) return IR_TP(file, 1, width, height);
    std::vector<unsigned char>* bytes = plot_t_metafile_bytes(handle);
    if (bytes == nullptr) {
        note_missing_picture("");
        return 0;
    }
    // The picture's bytes are lent to the report, not copied, and go back to
    // their handle.
    KvrMetafile metafile{std::move(*bytes)};
    const int32_t inserted = IR_EMF(&metafile, width, height);
    *bytes = std::move(metafile.bytes);
    return inserted;
}

using Picture = int32_t (*)(int32_t, const char*, float, float, int32_t, int32_t, int32_t, int32_t, const char*,
                            const char*);

int32_t draw_and_insert(Picture picture, int32_t dataSet, std::string_view caption, std::string_view baseName,
                        float width, float height, int32_t pictureOption, int32_t option1, int32_t option2,
                        int32_t option3, int32_t insert, int32_t component)
{
    const float w10 = width * 10.0f, h10 = height * 10.0f;
    std::string file = picture_file(baseName, pictureOption);
    std::string componentName =
        trimmed_text(baseName).empty() || component <= 0 ? std::string() : cut_text(trimmed_text(baseName));
    const std::string title = cut_text(trimmed_text(caption));
    if (insert <= 0) file.clear();
    const int32_t handle = picture(dataSet, title.c_str(), w10, h10, pictureOption, option1, option2, option3,
                                   file.c_str(), componentName.c_str());
    if (insert > 0) {
        insert_picture(handle, file, w10, h10, pictureOption);
        PlotT_CloseEMF(handle);
    }
    return handle;
}

// The state-line picture of IPT_ZLINIE and IPT_ZLINIEXML; `alwaysFile` draws
// into a file also when the picture stays out of the report (the export).
int32_t draw_lines(int32_t dataset, int32_t line1On, int32_t line2On, const int32_t options[5],
                   std::string_view caption, std::string_view pictureFile, float width, float height,
                   float pictureOption, int32_t insert, int32_t component, int32_t element, std::string_view title,
                   std::string_view unit, int32_t defaultFlag, bool alwaysFile)
{
    const float w10 = width * 10.0f, h10 = height * 10.0f;
    const int32_t option = static_cast<int32_t>(pictureOption);
    std::string file = picture_file(pictureFile, option);
    if (insert <= 0 && !alwaysFile) file.clear();
    const std::string componentName =
        trimmed_text(pictureFile).empty() || component <= 0 ? std::string() : cut_text(trimmed_text(pictureFile));
    const std::string captionText = cut_text(trimmed_text(caption)), titleText = cut_text(trimmed_text(title)),
                      unitText = trimmed_text(unit);
    const int32_t handle = PlotT_ZLinie(
        dataset, line1On, line2On, options[0], options[1], options[2], options[3], options[4], captionText.c_str(), w10,
        h10, option, file.c_str(), componentName.c_str(), element, titleText.c_str(), unitText.c_str(), defaultFlag);
    if (insert > 0) insert_picture(handle, file, w10, h10, option);
    if (insert > 0 || alwaysFile) PlotT_CloseEMF(handle);
    return handle;
}

}  // namespace

int32_t IPT_INITOLE() { return PlotT_InitOle(2); }

int32_t IPT_CLOSE() { return PlotT_Close(); }

int32_t IPT_SETGELE(int32_t dataset, float position) { return PlotT_SetGele(dataset, position); }

int32_t IPT_SETBETTUNG(int32_t dataset, float start, float length, float value)
{
    if (std::fabs(value) < 0.001f) return 0;
    return PlotT_SetBettung(dataset, start, length, value);
}

const std::vector<std::string>& drawing_notes() { return g_notes; }
void clear_drawing_notes() { g_notes.clear(); }

void IPT_INIT(int32_t orientation, int32_t textSize, int32_t lineSize)
{
    g_notes.clear();
    IPT_INITZ();
    PlotT_Init(orientation, static_cast<float>(textSize), static_cast<float>(lineSize), 0);
}

void IPT_SETAUFL(int32_t dataset, int32_t number, char letter, float x, int32_t verticalKind, int32_t rotationalKind,
                 int32_t firstSupport, float value, float upperHeight, float lowerHeight, float further1,
                 float further2, int32_t upperDegree, int32_t lowerDegree, float spring, float rotationalSpring)
{
    const std::string text = trimmed_text(std::string(1, letter));
    PlotT_SetAufl(dataset, number, text.c_str(), x, verticalKind, rotationalKind, firstSupport, value, upperHeight,
                  lowerHeight, further1, further2, upperDegree, lowerDegree, spring, rotationalSpring);
}

int32_t set_drawing_load_checked(int32_t dataset, int32_t kind, int32_t span, float start, float length, float a,
                                 float b, int32_t part, int32_t loadCase, std::string_view loadCaseName,
                                 std::string_view label)
{
    if (std::fabs(a) < 0.001f && std::fabs(b) < 0.001f) return 0;
    if (kind == 1 && length < 0.01f) return 0;
    const std::string name = trimmed_text(loadCaseName), text = trimmed_text(label);
    return PlotT_SetLast(dataset, kind, span, start, length, a, b, part, loadCase, name.c_str(), text.c_str(), 0);
}

void IPT_SETLAST(int32_t dataset, int32_t kind, int32_t span, float start, float length, float a, float b, int32_t part,
                 int32_t loadCase, std::string_view loadCaseName, std::string_view label)
{
    set_drawing_load_checked(dataset, kind, span, start, length, a, b, part, loadCase, loadCaseName, label);
}

void IPT_LAST(int32_t dataset, std::string_view caption, std::string_view pictureFile, float width, float height,
              int32_t option1, int32_t option2, int32_t option3, int32_t option4, int32_t switchOn)
{
    draw_and_insert(PlotT_LastF, dataset, caption, pictureFile, width, height, option1, option2, option3, option4,
                    switchOn, 0);
}

int32_t set_drawing_section_values(int32_t number, float start, float end, std::string_view name,
                                   int32_t& materialGroup, int32_t& sectionType, int32_t& inputKind,
                                   int32_t& rotationFlag, float values[80], float offset, float topDistance,
                                   float bottomDistance, float further1, float further2)
{
    if (materialGroup == 2 || materialGroup == 5) {
        if (sectionType == 1) {
            inputKind = 81;
            rotationFlag = std::max(rotationFlag, 1);
            values[11] = values[1] * 10.0f;
            values[14] = values[0] * 10.0f;
        }
        if (sectionType == 11) sectionType = 1;
        if (sectionType == 13) sectionType = 3;
    }
    if ((materialGroup == 3 || materialGroup == 6) && sectionType == 7) sectionType = 2;
    for (int k = 79; k >= 1; --k) values[k] = values[k - 1];
    std::string text = trimmed_text(name);
    return PlotT_SetQuer(number, start, end, text.data(), materialGroup, sectionType, inputKind, rotationFlag, values,
                         offset, topDistance, bottomDistance, further1, further2);
}

void IPT_SETQUER(int32_t number, float start, float end, std::string_view name, int32_t four, int32_t kind,
                 int32_t zero, int32_t one, const float values[9], float leading, float cover1, float cover2,
                 int32_t zero1, int32_t zero2)
{
    float all[80] = {};
    std::copy(values, values + 9, all);
    set_drawing_section_values(number, start, end, name, four, kind, zero, one, all, leading, cover1, cover2,
                               static_cast<float>(zero1), static_cast<float>(zero2));
}

void IPT_SETLOCH(int32_t number, int32_t type, float x, float value1, float value2, float height)
{
    PlotT_SetLoch(number, type, x, value1, value2, height);
}

void IPT_QUER(int32_t dataset, std::string_view caption, std::string_view pictureFile, float width, float height,
              int32_t option1, int32_t option2, int32_t option3, int32_t option4, int32_t switchOn)
{
    draw_and_insert(PlotT_QuerF, dataset, caption, pictureFile, width, height, option1, option2, option3, option4,
                    switchOn, 0);
}

void IPT_INITZ() { PlotT_InitZ(); }

void IPT_SETZ(int32_t line, float x, float value)
{
    if (line != 1 && line != 2) return;
    PlotT_SetZ(line, x, value);
}

void IPT_ZLINIEXML(int32_t dataset, int32_t line1On, int32_t line2On, const int32_t options[5],
                   std::string_view caption, std::string_view pictureFile, float width, float height,
                   float pictureOption, int32_t switchOn, int32_t component, int32_t, int32_t element,
                   std::string_view title, std::string_view unit, int32_t defaultFlag)
{
    draw_lines(dataset, line1On, line2On, options, caption, pictureFile, width, height, pictureOption, switchOn,
               component, element, title, unit, defaultFlag, true);
    IPT_INITZ();
}

int32_t IPT_ZLINIE(int32_t dataset, int32_t line1On, int32_t line2On, const int32_t options[5],
                   std::string_view caption, std::string_view pictureFile, float width, float height,
                   float pictureOption, int32_t switchOn, int32_t component, int32_t)
{
    return draw_lines(dataset, line1On, line2On, options, caption, pictureFile, width, height, pictureOption, switchOn,
                      component, 0, "", "", 0, false);
}

void reset_plot_routines()
{
    g_notes.clear();
    g_picture_number = 0;
}
