#include "roof_loads.h"

#include "dlg_services.h"
#include "system.h"
#include "translated_format.h"

#include <cstdint>

namespace {

using SnowExport = int32_t (*)(int32_t, double, int32_t, int32_t, int32_t, double*);
using WindExport = int32_t (*)(int32_t, int32_t, double, double, int32_t, int32_t, double*);

class InstalledRoofLoadLibrary : public RoofLoadLibrary {
public:
    Outcome Snow(int zone, double altitude, int norm, int annex, int region, double& result) override
    {
        void* entry = nullptr;
        if (const Outcome o = Resolve("LAST_CalcSchneelastSK", entry); o != Outcome::Ok) return o;
        return reinterpret_cast<SnowExport>(entry)(zone, altitude, norm, annex, region, &result) ? Outcome::Ok
                                                                                                 : Outcome::OutOfRange;
    }
    Outcome Wind(int zone, int terrain, double height, double topography, int norm, int annex, double& result) override
    {
        void* entry = nullptr;
        if (const Outcome o = Resolve("LAST_CalcWindlastQ", entry); o != Outcome::Ok) return o;
        return reinterpret_cast<WindExport>(entry)(zone, terrain, height, topography, norm, annex, &result)
                   ? Outcome::Ok
                   : Outcome::OutOfRange;
    }

private:
    // Loaded from the installation folder at each use and kept loaded.
    static Outcome Resolve(const char* name, void*& entry)
    {
        void* library = sys::load_library_by_name("roofcalc");
        if (!library) return Outcome::NoLibrary;
        entry = sys::find_symbol(library, name);
        return entry ? Outcome::Ok : Outcome::NoExport;
    }
};

InstalledRoofLoadLibrary g_installed;
RoofLoadLibrary* g_library = nullptr;

std::optional<double> finish(RoofLoadLibrary::Outcome outcome, const char* exportName, double value)
{
    std::string message;
    switch (outcome) {
    case RoofLoadLibrary::Outcome::Ok:
        return value;
    case RoofLoadLibrary::Outcome::NoLibrary:
        message = "Die dll '" + std::string(kRoofLoadLibraryName) + "' wurde nicht gefunden!";
        break;
    case RoofLoadLibrary::Outcome::NoExport:
        message = "Die Funktion '" + std::string(exportName) + "' in der dll '" + kRoofLoadLibraryName +
                  "' wurde nicht gefunden!";
        break;
    case RoofLoadLibrary::Outcome::OutOfRange: {
        static constexpr const char* kRange =
            "Für diese Eingaben gibt die Lastnorm keinen Wert an (%s); der bisherige Wert bleibt stehen und ist "
            "ungültig.";
        message = format_translated(translate_input("vektra_i_common", "KlimaLast", kRange), kRange, exportName);
        break;
    }
    }
    dlg_message_box(message);
    return std::nullopt;
}

}  // namespace

RoofLoadLibrary& current_roof_load_library() { return g_library ? *g_library : g_installed; }

RoofLoadLibrary* set_roof_load_library(RoofLoadLibrary* library)
{
    RoofLoadLibrary* previous = g_library;
    g_library = library;
    return previous;
}

std::optional<double> CalcSchneelastSK(int snowZone, double altitude, int norm, int annex, int climateRegion)
{
    double result = 0.0;
    const auto outcome = current_roof_load_library().Snow(snowZone, altitude, norm, annex, climateRegion, result);
    return finish(outcome, "LAST_CalcSchneelastSK", result);
}

std::optional<double> CalcWindlastQ(int windZone, int terrain, double height, double topography, int norm, int annex)
{
    double result = 0.0;
    const auto outcome = current_roof_load_library().Wind(windZone, terrain, height, topography, norm, annex, result);
    return finish(outcome, "LAST_CalcWindlastQ", result);
}
