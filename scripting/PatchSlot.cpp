#include "scripting/PatchSlot.h"

#include <map>

#include "framework/base/TypeName.h"
#include "scripting/ScriptError.h"

namespace kestrow::scripting {

namespace {

std::map<std::string, std::vector<PatchSlot*>, std::less<>>& Slots() {
    static std::map<std::string, std::vector<PatchSlot*>, std::less<>> slots;
    return slots;
}

std::string Key(std::string_view className, std::string_view member) {
    std::string key(className);
    key += '.';
    key += member;
    return key;
}

}  // namespace

PatchSlot::PatchSlot(std::string_view className, std::string_view member, std::type_index owner,
                     std::string refusal)
    : m_className(className), m_member(member), m_owner(owner), m_refusal(std::move(refusal)) {
    PatchRegistry::Add(*this);
}

void PatchRegistry::Add(PatchSlot& slot) {
    Slots()[Key(slot.className(), slot.member())].push_back(&slot);
}

PatchSlot& PatchRegistry::Get(std::string_view className, std::string_view member) {
    const std::string key = Key(className, member);
    auto it = Slots().find(key);
    if (it == Slots().end() || it->second.empty()) {
        throw ScriptError("no patch slot " + key + " (the class is not patchable or has no such member)");
    }
    if (it->second.size() > 1) {
        throw ScriptError("patch slot " + key + " is ambiguous: each overload needs its own patch name");
    }
    return *it->second.front();
}

std::vector<const PatchSlot*> PatchRegistry::All() {
    std::vector<const PatchSlot*> all;
    for (const auto& [key, slots] : Slots()) {
        all.insert(all.end(), slots.begin(), slots.end());
    }
    return all;
}

namespace patch_detail {

std::string DescribeType(const std::type_info& type) {
    return framework::FullTypeName(type);
}

}  // namespace patch_detail
}  // namespace kestrow::scripting
