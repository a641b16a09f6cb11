/*
 * Joins two tables by a dense index: the process-wide list of code sites, which slot constructors
 * fill, and one registry's array of installed patches. An install finds its slot by class and
 * member name, then stores the binding in the current registry's table at that slot's index. The
 * table also publishes itself to its registry while it holds a patch, which is how a prologue
 * finds it.
 */
#include "scripting/PatchSlot.h"

#include <algorithm>

#include "framework/base/ShortTypeName.h"
#include "scripting/ScriptError.h"

namespace kestrow::scripting {

namespace {

// Code metadata, one entry per code site in registration order, complete before main; it never
// holds a patch. Looked up only when a script installs or removes a patch.
std::vector<PatchSlot*>& Registered() {
    // Built on first use, so a static slot in any source file can register whatever the order of
    // static initialization.
    static std::vector<PatchSlot*> registered;
    return registered;
}

bool Named(const PatchSlot& slot, std::string_view className, std::string_view member) {
    return slot.className() == className && slot.member() == member;
}

}  // namespace

PatchSlot::PatchSlot(std::string_view className, std::string_view member, std::type_index owner,
                     RefusalText refusal)
    : m_className(className),
      m_member(member),
      m_owner(owner),
      m_refusal(refusal),
      m_index(PatchRegistry::Add(*this)) {}

std::string PatchSlot::name() const {
    std::string text(m_className);
    text += '.';
    text += m_member;
    return text;
}

std::uint32_t PatchRegistry::Add(PatchSlot& slot) {
    Registered().push_back(&slot);
    // The index is the position just filled, 0 for the first slot. Entries are never removed, so
    // it stays valid.
    return static_cast<std::uint32_t>(Registered().size() - 1);
}

std::size_t PatchRegistry::Count() {
    return Registered().size();
}

PatchSlot& PatchRegistry::Get(std::string_view className, std::string_view member) {
    const auto& all = Registered();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const PatchSlot* s) { return Named(*s, className, member); });
    const std::string key = std::string(className) + '.' + std::string(member);
    if (it == all.end()) {
        throw ScriptError("no patch slot " + key + " (the class is not patchable or has no such member)");
    }
    // The search resumes past the first match; the end check above makes it + 1 valid.
    if (std::find_if(it + 1, all.end(), [&](const PatchSlot* s) { return Named(*s, className, member); }) !=
        all.end()) {
        throw ScriptError("patch slot " + key + " is ambiguous: each overload needs its own patch name");
    }
    return **it;
}

// By "Class.Member", overloads in registration order.
std::vector<const PatchSlot*> PatchRegistry::All() {
    // Sorts a copy: reordering the list itself would break the match between position and index.
    std::vector<const PatchSlot*> all(Registered().begin(), Registered().end());
    std::stable_sort(all.begin(), all.end(),
                     [](const PatchSlot* a, const PatchSlot* b) { return a->name() < b->name(); });
    return all;
}

// Every slot is registered before main, so installing never grows the table.
InstalledPatches::InstalledPatches(framework::RegistryBase& registry)
    : m_registry(registry), m_bySlot(PatchRegistry::Count(), nullptr) {}

InstalledPatches::~InstalledPatches() {
    // The registry may point elsewhere or nowhere; only a pointer to this table is cleared.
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
        // Reached by a slot registered after the table was made: with 5 entries and index 7, the
        // table grows to at least 8.
        m_bySlot.resize(std::max<std::size_t>(PatchRegistry::Count(), index + 1), nullptr);
    }
    // Taken after the resize, which may move the elements.
    PatchBinding*& entry = m_bySlot[index];
    // Old and new entries are counted separately, so replacing a patch leaves the count as it was,
    // and emptying an empty slot changes nothing.
    if (entry != nullptr) {
        --m_count;
    }
    if (binding != nullptr) {
        ++m_count;
    }
    entry = binding;
    // Removing the last patch resets the pointer to null, which returns every prologue to its
    // short path.
    m_registry.SetInstalledPatches(m_count > 0 ? this : nullptr);
}

namespace patch_detail {

std::string DescribeType(const std::type_info& type) {
    return framework::FullTypeName(type);
}

}  // namespace patch_detail
}  // namespace kestrow::scripting
