// Stand-ins for the beam drawing of the report, for as long as the drawing
// library is not built: every call is recorded, the two curve lines are
// collected, and the curve record is written into the document as the
// drawing library will write it. No picture is drawn. The owner deletes a
// definition here when the real routine arrives.
#include <string>

#include "plot_bindings.h"
#include "report_sections.h"
#include "standin_log.h"

namespace {
CurveLine g_lines[2];

std::string Number(float v) { return std::to_string(v); }
}  // namespace

void IPT_INIT(int32_t dataset, int32_t, int32_t) { RecordStandInCall("IPT_INIT " + std::to_string(dataset)); }

void IPT_SETAUFL(int32_t, int32_t number, char letter, float x, int32_t, int32_t, int32_t first, float, float,
                 float, float, float, int32_t, int32_t, float, float) {
  RecordStandInCall("IPT_SETAUFL " + std::to_string(number) + " " + std::string(1, letter) + " " + Number(x) +
                    " " + std::to_string(first));
}

void IPT_SETLAST(int32_t, int32_t kind, int32_t span, float start, float length, float a, float b, int32_t part,
                 int32_t loadCase, std::string_view name, std::string_view label) {
  RecordStandInCall("IPT_SETLAST " + std::to_string(kind) + " " + std::to_string(span) + " " + Number(start) +
                    " " + Number(length) + " " + Number(a) + " " + Number(b) + " " + std::to_string(part) + " " +
                    std::to_string(loadCase) + " " + std::string(name) + "|" + std::string(label));
}

void IPT_LAST(int32_t, std::string_view, std::string_view, float, float, int32_t, int32_t, int32_t, int32_t,
              int32_t switchOn) {
  RecordStandInCall("IPT_LAST " + std::to_string(switchOn));
}

void IPT_SETQUER(int32_t number, float start, float end, std::string_view, int32_t, int32_t kind, int32_t, int32_t,
                 const float[9], float, float, float, int32_t, int32_t) {
  RecordStandInCall("IPT_SETQUER " + std::to_string(number) + " " + Number(start) + " " + Number(end) + " " +
                    std::to_string(kind));
}

void IPT_SETLOCH(int32_t number, int32_t type, float x, float, float, float height) {
  RecordStandInCall("IPT_SETLOCH " + std::to_string(number) + " " + std::to_string(type) + " " + Number(x) + " " +
                    Number(height));
}

void IPT_QUER(int32_t, std::string_view, std::string_view, float, float, int32_t, int32_t, int32_t, int32_t,
              int32_t switchOn) {
  RecordStandInCall("IPT_QUER " + std::to_string(switchOn));
}

void IPT_INITZ() {
  g_lines[0] = CurveLine{};
  g_lines[1] = CurveLine{};
}

void IPT_SETZ(int32_t line, float x, float value) {
  if (line != 1 && line != 2) return;
  g_lines[line - 1].x.push_back(x);
  g_lines[line - 1].value.push_back(value);
}

void IPT_ZLINIEXML(int32_t, int32_t line1On, int32_t line2On, const int32_t options[5], std::string_view,
                   std::string_view, float, float, float, int32_t switchOn, int32_t, int32_t, int32_t element,
                   std::string_view title, std::string_view unit, int32_t) {
  RecordStandInCall("IPT_ZLINIEXML " + std::string(title) + " " + std::to_string(switchOn));
  CurveLine line1 = line1On != 0 ? g_lines[0] : CurveLine{};
  CurveLine line2 = line2On != 0 ? g_lines[1] : CurveLine{};
  if (element > 0)
    WriteCurveRecord(element, line1, line2, line2On != 0, std::string(title), std::string(unit), options[4] == 0);
  IPT_INITZ();
}
