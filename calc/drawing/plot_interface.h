// The beam drawing interface: flat functions through which the plot routines
// fill the drawing data and have pictures drawn into enhanced metafiles.
// Integers and single-precision reals by value, texts zero-terminated; the
// picture functions return a metafile handle (0 when no picture was drawn).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi.h"

class C1PlotTraeger;
class ZustandsLinie;

int32_t PlotT_InitOle(int32_t mode);
int32_t PlotT_Fehler(int32_t unused, const char* text, int32_t componentStarted);
int32_t PlotT_Init(int32_t orientation, float textSize, float lineSize, int32_t sizeMode);
int32_t PlotT_InitZ();
int32_t PlotT_CloseEMF(int32_t handle);
int32_t PlotT_Close();
// The interface back to its start value: no drawing object, no lines, no
// metafiles, handles counted from the start, no error.
void reset_plot_interface();

int32_t PlotT_SetAufl(int32_t dataSet, int32_t number, const char* text, float position, int32_t verticalKind,
                      int32_t rotationalKind, int32_t horizontalKind, float value1, float upperStub, float lowerStub,
                      float value4, float value5, int32_t upperEnd, int32_t lowerEnd, float verticalSpring,
                      float rotationalValue);
int32_t PlotT_SetGele(int32_t dataSet, float position);
int32_t PlotT_SetBettung(int32_t dataSet, float start, float length, float value);
int32_t PlotT_SetLast(int32_t dataSet, int32_t loadKind, int32_t reference, float position, float length, float value1,
                      float value2, int32_t variableFlag, int32_t loadCase, const char* loadCaseName,
                      const char* loadText, int32_t last);
int32_t PlotT_SetZ(int32_t line, float position, float value);
int32_t PlotT_SetQuer(int32_t number, float start, float end, char* name, int32_t materialGroup, int32_t sectionType,
                      int32_t inputKind, int32_t rotationFlag, const float values[79], float offset, float topDistance,
                      float bottomDistance, float further1, float further2);
int32_t PlotT_SetLoch(int32_t number, int32_t kind, float position, float width, float height, float verticalPosition);

// The file name under which a picture is drawn into memory only: its bytes are
// kept under its handle and no file is written.
inline constexpr char kMetafileInMemory[] = "*";

int32_t PlotT_Last(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                   int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName,
                   gdi::DeviceContext* target);
int32_t PlotT_LastF(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                    int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName);
int32_t PlotT_Quer(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                   int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName,
                   gdi::DeviceContext* target);
int32_t PlotT_QuerF(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                    int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName);
int32_t PlotT_ZLinie(int32_t dataSet, int32_t line1Switch, int32_t line2Switch, int32_t labelOption1,
                     int32_t labelOption2, int32_t drawOption1, int32_t drawOption2, int32_t signOption,
                     const char* title, float width, float height, int32_t pictureOption, const char* fileName,
                     const char* componentName, int32_t element, const char* lineTitle, const char* unit,
                     int32_t defaultFlag);

// The bytes of a closed metafile by its handle (null for an unknown handle).
std::vector<unsigned char>* plot_t_metafile_bytes(int32_t handle);
// The drawing object and the two lines (null before PlotT_Init).
C1PlotTraeger* plot_t_object();
ZustandsLinie* plot_t_line(int32_t line);
// The text of the last error caught at the interface ("" after a success), and
// the count of metafile handles not yet released.
const std::string& plot_t_last_error();
std::size_t plot_t_open_handles();
