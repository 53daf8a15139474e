// Bindings of the beam drawing of the report (data set 1) and its two curve
// lines, as the report sections call them. Integers and reals by value,
// texts as views; the drawing library owns the pictures.
#pragma once

#include <cstdint>
#include <string_view>

void IPT_INIT(int32_t dataset, int32_t a, int32_t b);
// The optional drawing component (it has no function here: 1) and the end of
// the drawing data (the report's plot section keeps them from run to run).
int32_t IPT_INITOLE();
int32_t IPT_CLOSE();
// A hinge, and an elastic bedding (skipped with 0 when its value is below
// 0.001 in magnitude), of a data set.
int32_t IPT_SETGELE(int32_t dataset, float position);
int32_t IPT_SETBETTUNG(int32_t dataset, float start, float length, float value);
void IPT_SETAUFL(int32_t dataset, int32_t number, char letter, float x, int32_t verticalKind, int32_t rotationalKind,
                 int32_t firstSupport, float value, float upperHeight, float lowerHeight, float further1,
                 float further2, int32_t upperDegree, int32_t lowerDegree, float spring, float rotationalSpring);
void IPT_SETLAST(int32_t dataset, int32_t kind, int32_t span, float start, float length, float a, float b, int32_t part,
                 int32_t loadCase, std::string_view loadCaseName, std::string_view label);
void IPT_LAST(int32_t dataset, std::string_view caption, std::string_view pictureFile, float width, float height,
              int32_t option1, int32_t option2, int32_t option3, int32_t option4, int32_t switchOn);
void IPT_SETQUER(int32_t number, float start, float end, std::string_view name, int32_t four, int32_t kind,
                 int32_t zero, int32_t one, const float values[9], float leading, float cover1, float cover2,
                 int32_t zero1, int32_t zero2);
void IPT_SETLOCH(int32_t number, int32_t type, float x, float value1, float value2, float height);
void IPT_QUER(int32_t dataset, std::string_view caption, std::string_view pictureFile, float width, float height,
              int32_t option1, int32_t option2, int32_t option3, int32_t option4, int32_t switchOn);
void IPT_INITZ();
// The curves, the notes and the picture numbering back to their start value.
void reset_plot_routines();
void IPT_SETZ(int32_t line, float x, float value);
// The collected lines drawn, the picture into the report when switchOn > 0,
// and the lines written into `element` (the curve record) whatever the switch.
void IPT_ZLINIEXML(int32_t dataset, int32_t line1On, int32_t line2On, const int32_t options[5],
                   std::string_view caption, std::string_view pictureFile, float width, float height, float value,
                   int32_t switchOn, int32_t component, int32_t unused, int32_t element, std::string_view title,
                   std::string_view unit, int32_t defaultFlag);
// The collected lines drawn without export: a file only when switchOn > 0;
// the metafile handle (0 when no file was drawn), released after insertion.
int32_t IPT_ZLINIE(int32_t dataset, int32_t line1On, int32_t line2On, const int32_t options[5],
                   std::string_view caption, std::string_view pictureFile, float width, float height, float value,
                   int32_t switchOn, int32_t component, int32_t unused);
