// The beam drawing interface. Every function catches whatever its body
// raises; the error text is kept (plot_t_last_error) so that the caller can
// leave the picture out with a note, and the calculation goes on.
#include "plot_interface.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "c1exception.h"
#include "plot_data.h"

namespace {

struct InterfaceState {
    std::unique_ptr<C1PlotTraeger> object;
    std::unique_ptr<ZustandsLinie> lines[2];
    std::map<int32_t, std::vector<unsigned char>> metafiles;
    int32_t nextHandle = 0;
    std::string last_error;
};

InterfaceState& interface_state()
{
    static InterfaceState state;
    return state;
}

template <typename Body>
int32_t guarded(const char* name, int32_t onError, Body body)
{
    interface_state().last_error.clear();
    try {
        if (!interface_state().object) throw C1Exception("keine Zeichnung angelegt", name, "debug");
        return body();
    } catch (const C1Exception& e) {
        PlotT_Fehler(0, (std::string("Fehler in ") + name + ": " + e.message).c_str(), 0);
    } catch (const std::exception& e) {
        PlotT_Fehler(0, (std::string("Fehler in ") + name + ": " + e.what()).c_str(), 0);
    } catch (...) {
        PlotT_Fehler(0, (std::string("Fehler in ") + name).c_str(), 0);
    }
    return onError;
}

bool is_empty_text(const char* text) { return text == nullptr || *text == '\0'; }

// Writes the closed metafile to its file (none for kMetafileInMemory) and keeps
// its bytes under a new handle.
int32_t close_metafile(const gdi::DeviceContext& dc, const char* fileName)
{
    std::vector<unsigned char> bytes = dc.metafile();
    if (std::string_view(fileName) != kMetafileInMemory) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw C1Exception(std::string("Bilddatei kann nicht geschrieben werden: ") + fileName, "PlotT", "debug");
    }
    InterfaceState& s = interface_state();
    const int32_t handle = ++s.nextHandle;
    s.metafiles[handle] = std::move(bytes);
    return handle;
}

using Frame = int (C1PlotTraeger::*)(int, const std::string&, double, double, int, int, int, int, gdi::DeviceContext*,
                                     int, C1Plot*);

int32_t draw_picture(const char* name, Frame frame, int32_t dataSet, const char* title, float width, float height,
                     int32_t pictureOption, int32_t option1, int32_t option2, int32_t option3, const char* fileName,
                     gdi::DeviceContext* target)
{
    int32_t handle = 0;
    guarded(name, 0, [&] {
        const bool toFile = !is_empty_text(fileName) && target == nullptr;
        std::unique_ptr<gdi::DeviceContext> own = toFile ? std::make_unique<gdi::DeviceContext>() : nullptr;
        gdi::DeviceContext* dc = target != nullptr ? target : own.get();
        (interface_state().object.get()->*frame)(dataSet, title != nullptr ? title : "", width, height, pictureOption,
                                                 option1, option2, option3, dc, 0, nullptr);
        if (toFile) handle = close_metafile(*own, fileName);
        return 1;
    });
    return handle;
}

}  // namespace

int32_t PlotT_InitOle(int32_t) { return 1; }

int32_t PlotT_Fehler(int32_t, const char* text, int32_t)
{
    interface_state().last_error = text != nullptr ? text : "";
    return 1;
}

const std::string& plot_t_last_error() { return interface_state().last_error; }
std::size_t plot_t_open_handles() { return interface_state().metafiles.size(); }

int32_t PlotT_Init(int32_t orientation, float textSize, float lineSize, int32_t sizeMode)
{
    InterfaceState& s = interface_state();
    s.last_error.clear();
    try {
        PlotT_InitOle(2);
        // A new initialisation releases the drawing object of the run before.
        s.object = std::make_unique<C1PlotTraeger>(orientation, sizeMode, textSize, lineSize);
        s.lines[0] = std::make_unique<ZustandsLinie>();
        s.lines[1] = std::make_unique<ZustandsLinie>();
    } catch (...) {
        PlotT_Fehler(0, "Fehler in PlotT_Init", 0);
    }
    return 1;
}

int32_t PlotT_InitZ()
{
    for (auto& l : interface_state().lines)
        if (l) l->Reset();
    return 1;
}

int32_t PlotT_CloseEMF(int32_t handle)
{
    if (handle == 0) return 0;
    return interface_state().metafiles.erase(handle) > 0 ? 1 : 0;
}

int32_t PlotT_Close()
{
    InterfaceState& s = interface_state();
    s.object.reset();
    s.lines[0].reset();
    s.lines[1].reset();
    return 1;
}

C1PlotTraeger* plot_t_object() { return interface_state().object.get(); }
ZustandsLinie* plot_t_line(int32_t line)
{
    return line == 1 || line == 2 ? interface_state().lines[line - 1].get() : nullptr;
}

std::vector<unsigned char>* plot_t_metafile_bytes(int32_t handle)
{
    auto& m = interface_state().metafiles;
    const auto it = m.find(handle);
    return it == m.end() ? nullptr : &it->second;
}

int32_t PlotT_SetAufl(int32_t dataSet, int32_t number, const char* text, float position, int32_t verticalKind,
                      int32_t rotationalKind, int32_t horizontalKind, float value1, float upperStub, float lowerStub,
                      float value4, float value5, int32_t upperEnd, int32_t lowerEnd, float verticalSpring,
                      float rotationalValue)
{
    return guarded("PlotT_SetAufl", 1, [&] {
        C1PlotDaten* d = interface_state().object->data_set(dataSet);
        if (d == nullptr) return 1;
        d->SetAufl(number, text != nullptr ? text : "", position, verticalKind, rotationalKind, horizontalKind, value1,
                   upperStub, lowerStub, value4, value5, upperEnd, lowerEnd, verticalSpring, rotationalValue);
        d->length = std::max(d->length, static_cast<double>(position));
        if (number >= 1 && number <= 99) d->nAufl = std::max(d->nAufl, number);
        return 1;
    });
}

int32_t PlotT_SetGele(int32_t dataSet, float position)
{
    return guarded("PlotT_SetGele", 1, [&] {
        if (C1PlotDaten* d = interface_state().object->data_set(dataSet)) d->SetGele(position);
        return 1;
    });
}

int32_t PlotT_SetBettung(int32_t dataSet, float start, float length, float value)
{
    return guarded("PlotT_SetBettung", 1, [&] {
        if (C1PlotDaten* d = interface_state().object->data_set(dataSet)) d->SetBettung(start, length, value);
        return 1;
    });
}

int32_t PlotT_SetLast(int32_t dataSet, int32_t loadKind, int32_t reference, float position, float length, float value1,
                      float value2, int32_t variableFlag, int32_t loadCase, const char* loadCaseName,
                      const char* loadText, int32_t)
{
    return guarded("PlotT_SetLast", 1, [&] {
        const std::string name = loadCaseName != nullptr ? loadCaseName : "";
        const std::string text = loadText != nullptr ? loadText : "";
        if (loadCase < 1 || loadCase > 99) loadCase = 2;
        const char letter = variableFlag == 1 ? 'q' : 'g';
        if (std::fabs(static_cast<double>(value1)) <= 0.0001 && std::fabs(static_cast<double>(value2)) <= 0.0001)
            return 0;
        C1PlotDaten* d = interface_state().object->data_set(dataSet);
        if (d == nullptr) return 1;
        const int symbol = (loadKind == 0 || loadKind == 1) && dataSet == 3 ? 6 : 1;
        C1LastListen& lists = d->loads;
        switch (loadKind) {
        case 0:
            lists.AddLast0(loadCase, reference, position, length, value1, value2, text);
            break;
        case 1:
            lists.AddLast1(loadCase, reference, position, length, value1, value2, text, symbol);
            break;
        case 2:
            lists.AddLast2(loadCase, reference, position, value1, text, symbol);
            break;
        case 3:
            lists.AddLast3(loadCase, reference, position, value1, text);
            break;
        case 4:
            lists.AddLast4(loadCase, reference, position, length, value1, text);
            break;
        case 5:
            lists.AddLast5(loadCase, reference, value1, text);
            break;
        default:
            break;
        }
        d->SetLastfall(loadCase, 1, 1, letter, name);
        return 1;
    });
}

int32_t PlotT_SetZ(int32_t line, float position, float value)
{
    return guarded("PlotT_SetZ", 1, [&] {
        if (ZustandsLinie* l = plot_t_line(line)) l->SetAt(l->point_count(), position, value);
        return 1;
    });
}

int32_t PlotT_SetQuer(int32_t number, float start, float end, char* name, int32_t materialGroup, int32_t sectionType,
                      int32_t inputKind, int32_t rotationFlag, const float values[79], float offset, float topDistance,
                      float bottomDistance, float further1, float further2)
{
    return guarded("PlotT_SetQuer", 1, [&] {
        C1PlotQuer q;
        q.nValues = 80;
        q.Init();
        q.InitOptionen();
        q.InitZusatzwerte();
        const bool fits = (is_concrete_group(materialGroup) &&
                           (sectionType == 1 || sectionType == 2 || sectionType == 3 || sectionType == 4 ||
                            sectionType == 5 || sectionType == 7 || sectionType == 11)) ||
                          (is_steel_group(materialGroup) && (sectionType == 1 || sectionType == 3)) ||
                          (is_timber_group(materialGroup) && (sectionType == 1 || sectionType == 2));
        if (!fits) return 0;
        std::string cleaned;
        if (name != nullptr) {
            bool visible = false;
            for (char* c = name; *c != '\0'; ++c) {
                const auto code = static_cast<unsigned char>(*c);
                if (code < 32 || code > 127) *c = ' ';
                visible = visible || static_cast<unsigned char>(*c) > ' ';
            }
            if (!visible) name[0] = '\0';
            cleaned = name;
        }
        q.xa = start;
        q.xe = end;
        q.text = trim_blanks(cleaned);
        q.type = sectionType;
        q.profileCode = inputKind;
        q.orientation = rotationFlag;
        q.group = materialGroup;
        for (int k = 0; k < 79; ++k) q.values[k] = values[k];
        q.offset = offset;
        q.distanceTop = topDistance;
        q.distanceBottom = bottomDistance;
        q.extra1 = further1;
        q.extra2 = further2;
        interface_state().object->SetQuer(number, q);
        return 1;
    });
}

int32_t PlotT_SetLoch(int32_t number, int32_t kind, float position, float width, float height, float verticalPosition)
{
    return guarded("PlotT_SetLoch", 1, [&] {
        interface_state().object->SetLoch(number, kind, position, width, height, verticalPosition);
        return 1;
    });
}

int32_t PlotT_Last(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                   int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char*,
                   gdi::DeviceContext* target)
{
    return draw_picture("PlotT_Last", &C1PlotTraeger::PlotLast, dataSet, title, width, height, pictureOption, option1,
                        option2, option3, fileName, target);
}

int32_t PlotT_LastF(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                    int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName)
{
    return PlotT_Last(dataSet, title, width, height, pictureOption, option1, option2, option3, fileName, componentName,
                      nullptr);
}

int32_t PlotT_Quer(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                   int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char*,
                   gdi::DeviceContext* target)
{
    return draw_picture("PlotT_Quer", &C1PlotTraeger::PlotQuer, dataSet, title, width, height, pictureOption, option1,
                        option2, option3, fileName, target);
}

int32_t PlotT_QuerF(int32_t dataSet, const char* title, float width, float height, int32_t pictureOption,
                    int32_t option1, int32_t option2, int32_t option3, const char* fileName, const char* componentName)
{
    return PlotT_Quer(dataSet, title, width, height, pictureOption, option1, option2, option3, fileName, componentName,
                      nullptr);
}

int32_t PlotT_ZLinie(int32_t dataSet, int32_t line1Switch, int32_t line2Switch, int32_t labelOption1,
                     int32_t labelOption2, int32_t drawOption1, int32_t drawOption2, int32_t signOption,
                     const char* title, float width, float height, int32_t pictureOption, const char* fileName,
                     const char*, int32_t element, const char* lineTitle, const char* unit, int32_t defaultFlag)
{
    int32_t handle = 0;
    guarded("PlotT_ZLinie", 0, [&] {
        InterfaceState& s = interface_state();
        const bool toFile = !is_empty_text(fileName);
        std::unique_ptr<gdi::DeviceContext> dc = toFile ? std::make_unique<gdi::DeviceContext>() : nullptr;
        ZustandsLinie* l1 = s.lines[0].get();
        ZustandsLinie* l2 = s.lines[1].get();
        const std::string t = title != nullptr ? title : "";
        const std::string lt = lineTitle != nullptr ? lineTitle : "";
        const std::string u = unit != nullptr ? unit : "";
        if ((line1Switch == 0 || line1Switch == 1) && (line2Switch == 0 || line2Switch == 1)) {
            if (line1Switch == 0 && line2Switch == 0)
                s.object->PlotLeer(width, height, pictureOption, dc.get(), 0);
            else
                s.object->PlotZLinie(dataSet, line1Switch == 1 ? l1 : nullptr, line2Switch == 1 ? l2 : nullptr,
                                     drawOption1, drawOption2, labelOption1, labelOption2, signOption, t, width, height,
                                     pictureOption, dc.get(), 0, element, lt, u, defaultFlag);
        }
        PlotT_InitZ();
        if (toFile) handle = close_metafile(*dc, fileName);
        return 1;
    });
    return handle;
}

void reset_plot_interface() { interface_state() = InterfaceState{}; }
