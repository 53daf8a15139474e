// The hand-over of the bars that web openings, flange shear and construction
// joints need to the reinforcement proposal, and what it laid for them.
#include "bar_needs.h"

#include "kvrdom.h"
#include "sections_common.h"
#include "session.h"
#include "textutil.h"

namespace {

int32_t reinforcement_result(bool add)
{
    if (add) return child_found_or_added(child_found_or_added(SITZUNG.rootElement, "result"), "Bewehrung");
    const int32_t result = ID_FINDFIRSTCHILD(SITZUNG.rootElement, "result");
    return result > 0 ? ID_FINDFIRSTCHILD(result, "Bewehrung") : 0;
}

int32_t added_list()
{
    return reinforcement_result(false) > 0 ? ID_FINDFIRSTCHILD(reinforcement_result(false), "Zulagen") : 0;
}

}  // namespace

void write_bar_need_table(std::string_view name, int32_t columns, const std::vector<float>& data)
{
    const int32_t bars = reinforcement_result(true);
    const std::string element(name);
    for (int32_t old = ID_FINDFIRSTCHILD(bars, element); old > 0; old = ID_FINDFIRSTCHILD(bars, element))
        ID_DELETEELEMENT(old);
    if (data.empty() || columns <= 0) return;
    const int32_t table = ID_ADDCHILDELEMENT(bars, element);
    ID_SETINT(table, "dataLength", static_cast<int32_t>(data.size()) / columns);
    ID_SETINT(table, "columns", columns);
    ID_SETBINDATA(table, "data", static_cast<int32_t>(data.size() * sizeof(float)), data.data(), 1);
}

bool added_bars_proposed() { return added_list() > 0; }

LaidAddedBars laid_added_bars(std::string_view kind, int32_t number, std::string_view part)
{
    LaidAddedBars laid;
    const int32_t list = added_list();
    for (int32_t item = list > 0 ? ID_FINDFIRSTCHILD(list, "zulage") : 0; item > 0;
         item = ID_FINDNEXTCHILD(item, "zulage")) {
        if (trimmed_copy(SD_GETSTRING(item, "art")) != kind || ID_GETINT(item, "nr") != number ||
            trimmed_copy(SD_GETSTRING(item, "teil")) != part)
            continue;
        laid.found = true;
        laid.text = trimmed_copy(SD_GETSTRING(item, "text"));
        laid.required = static_cast<float>(DD_GETDOUBLE(item, "erf"));
        laid.provided = static_cast<float>(DD_GETDOUBLE(item, "vorh"));
        laid.met = ID_GETINT(item, "erfuellt") == 1;
        return laid;
    }
    return laid;
}
