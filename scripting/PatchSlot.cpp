#include "scripting/PatchSlot.h"

#include <algorithm>
#include <map>

#include "framework/base/ShortTypeName.h"
#include "scripting/ScriptError.h"

namespace kestrow::scripting {

namespace {

// Code metadata, one entry per code site, complete before main; it never holds a patch.
struct Registrations {
    std::map<std::string, std::vector<PatchSlot*>, std::less<>> byName;
    std::uint32_t count = 0;
};

Registrations& Registered() {
    static Registrations registered;
    return registered;
}

auto& Slots() {
    return Registered().byName;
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
    : m_className(className),
      m_member(member),
      m_owner(owner),
      m_refusal(std::move(refusal)),
      m_index(PatchRegistry::Add(*this)) {}

std::uint32_t PatchRegistry::Add(PatchSlot& slot) {
    Slots()[Key(slot.className(), slot.member())].push_back(&slot);
    return Registered().count++;
}

std::size_t PatchRegistry::Count() {
    return Registered().count;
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

// Every slot is registered before main, so installing never grows the table.
InstalledPatches::InstalledPatches(framework::RegistryBase& registry)
    : m_registry(registry), m_bySlot(PatchRegistry::Count(), nullptr) {}

InstalledPatches::~InstalledPatches() {
    if (m_registry.installedPatches() == this) {
        m_registry.SetInstalledPatches(nullptr);
    }
}

InstalledPatches& InstalledPatches::OfCurrent() {
    framework::RegistryBase* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        throw ScriptError("no registry lives: a patch would have nowhere to go");
    }
    if (void* found = registry->FindService(typeid(InstalledPatches))) {
        return *static_cast<InstalledPatches*>(found);
    }
    return *static_cast<InstalledPatches*>(
        registry->SetService(typeid(InstalledPatches), std::make_shared<InstalledPatches>(*registry)));
}

void InstalledPatches::Set(const PatchSlot& slot, PatchBinding* binding) {
    const std::uint32_t index = slot.index();
    if (index >= m_bySlot.size()) {
        m_bySlot.resize(std::max<std::size_t>(PatchRegistry::Count(), index + 1), nullptr);
    }
    PatchBinding*& entry = m_bySlot[index];
    if (entry != nullptr) {
        --m_count;
    }
    if (binding != nullptr) {
        ++m_count;
    }
    entry = binding;
    m_registry.SetInstalledPatches(m_count > 0 ? this : nullptr);
}

namespace patch_detail {

std::string DescribeType(const std::type_info& type) {
    return framework::FullTypeName(type);
}

}  // namespace patch_detail
}  // namespace kestrow::scripting
