#include "host_objects.h"

#include "beam_preview.h"

#include <map>
#include <variant>

namespace {

using Object = std::variant<std::unique_ptr<std::string>, std::unique_ptr<std::vector<ExportTargetRecord>>,
                            std::unique_ptr<CLintraDlg>, ShowRtfTipFunction, std::unique_ptr<HostMessage>,
                            std::unique_ptr<BeamPreview>>;

struct Table {
    std::map<int32_t, Object> objects;
    int32_t next = 1;  // tokens are never reused

    int32_t Add(Object object)
    {
        if (next == INT32_MAX) return 0;
        const int32_t token = next++;
        objects.emplace(token, std::move(object));
        return token;
    }
    Object* Find(int32_t token)
    {
        const auto it = objects.find(token);
        return it == objects.end() ? nullptr : &it->second;
    }
};

Table& Objects()
{
    static Table table;
    return table;
}

ShowRtfTipFunction& TipSlot()
{
    static ShowRtfTipFunction slot = nullptr;
    return slot;
}

template <typename T>
T* Get(int32_t token)
{
    Object* object = Objects().Find(token);
    if (object == nullptr) return nullptr;
    auto* held = std::get_if<std::unique_ptr<T>>(object);
    return held ? held->get() : nullptr;
}

}  // namespace

namespace host_objects {

int32_t AddText(const std::string& text) { return Objects().Add(std::make_unique<std::string>(text)); }
int32_t AddExportTargets() { return Objects().Add(std::make_unique<std::vector<ExportTargetRecord>>()); }
int32_t AddInputDialog() { return Objects().Add(std::make_unique<CLintraDlg>()); }
int32_t AddTipFunction(ShowRtfTipFunction function) { return function ? Objects().Add(function) : 0; }
int32_t add_message(const HostMessage& message) { return Objects().Add(std::make_unique<HostMessage>(message)); }
int32_t add_preview(CLintraDlg& input) { return Objects().Add(std::make_unique<BeamPreview>(input)); }

std::string* Text(int32_t token) { return Get<std::string>(token); }
std::vector<ExportTargetRecord>* ExportTargets(int32_t token) { return Get<std::vector<ExportTargetRecord>>(token); }
CLintraDlg* InputDialog(int32_t token) { return Get<CLintraDlg>(token); }
HostMessage* Message(int32_t token) { return Get<HostMessage>(token); }
BeamPreview* preview(int32_t token) { return Get<BeamPreview>(token); }

ShowRtfTipFunction TipFunction(int32_t token)
{
    Object* object = Objects().Find(token);
    auto* held = object ? std::get_if<ShowRtfTipFunction>(object) : nullptr;
    return held ? *held : nullptr;
}

bool IsKind(int32_t token, HostObjectKind kind)
{
    switch (kind) {
    case HostObjectKind::Text:
        return Text(token) != nullptr;
    case HostObjectKind::ExportTargets:
        return ExportTargets(token) != nullptr;
    case HostObjectKind::InputDialog:
        return InputDialog(token) != nullptr;
    case HostObjectKind::TipFunction:
        return TipFunction(token) != nullptr;
    case HostObjectKind::Message:
        return Message(token) != nullptr;
    case HostObjectKind::Preview:
        return preview(token) != nullptr;
    }
    return false;
}

bool Release(int32_t token)
{
    Object* object = Objects().Find(token);
    if (object == nullptr) return false;
    if (auto* f = std::get_if<ShowRtfTipFunction>(object); f && TipSlot() == *f) TipSlot() = nullptr;
    if (CLintraDlg* dialog = InputDialog(token)) {
        // A preview never outlives the dialog it shows.
        auto& objects = Objects().objects;
        for (auto it = objects.begin(); it != objects.end();) {
            auto* preview = std::get_if<std::unique_ptr<BeamPreview>>(&it->second);
            it = preview && &(*preview)->input() == dialog ? objects.erase(it) : std::next(it);
        }
    }
    Objects().objects.erase(token);
    return true;
}

}  // namespace host_objects

ShowRtfTipFunction RegisteredTipFunction() { return TipSlot(); }

void ShowRtfTip(const char* tipFile)
{
    if (ShowRtfTipFunction f = TipSlot()) f(tipFile);
}

// Registers the tip function of a token in the process-wide slot.
void RegisterTipFunction(ShowRtfTipFunction function) { TipSlot() = function; }
