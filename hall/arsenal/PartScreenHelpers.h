#pragma once
// What the gun part screens read alike: the gun proxy, its part types, the fragments of one part
// type, and how a screen opens another.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/goods/InventoryServices.h"
#include "data/gun/GunPartData.h"
#include "framework/base/Body.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/GunProxy.h"

namespace kestrow::hall::arsenal {

// The part types in table order; none without the gun proxy.
inline std::vector<const data::GunPartTypeData*> PartTypes(const framework::Context& context) {
    const GunProxy* guns = context.proxy<GunProxy>();
    return guns != nullptr ? guns->GetGunPartTypes() : std::vector<const data::GunPartTypeData*>();
}

// The part type of a fragment's part, 0 when the fragment names no part row.
inline std::int32_t FragmentPartType(const data::GunPartFragmentData& fragment) {
    const auto& row = fragment.tableGunPart();
    return row ? row->type : 0;
}

// The fragments of one part type in item table order: only those whose part the player owns, or
// every one.
inline std::vector<data::GunPartFragmentData*> FragmentsOfType(std::int32_t type, bool composedOnly) {
    std::vector<data::GunPartFragmentData*> list;
    const data::IItemInventory* inventory = data::ItemInventory();
    if (inventory == nullptr) {
        return list;
    }
    const data::IItemInventory::Fragments all =
        composedOnly ? inventory->ComposedFragments() : inventory->AllFragments();
    for (data::GunPartFragmentData* fragment : all) {
        if (FragmentPartType(*fragment) == type) {
            list.push_back(fragment);
        }
    }
    return list;
}

// The fragments of owned parts with more than a compose's worth, in item table order.
inline std::vector<data::GunPartFragmentData*> ExtraFragments() {
    std::vector<data::GunPartFragmentData*> surplus;
    if (const data::IItemInventory* inventory = data::ItemInventory()) {
        for (data::GunPartFragmentData* fragment : inventory->ComposedFragments()) {
            if (fragment->extraAmount() > 0) {
                surplus.push_back(fragment);
            }
        }
    }
    return surplus;
}

// The inventory's fragment of that item id, or null.
inline data::GunPartFragmentData* FindFragment(std::int32_t id) {
    const data::IItemInventory* inventory = data::ItemInventory();
    return inventory != nullptr && id != 0 ? dynamic_cast<data::GunPartFragmentData*>(inventory->FindItem(id))
                                           : nullptr;
}

// Opens a screen through the hook when set, else through the module stack of the registry.
inline void OpenPartScreen(const framework::Context& context,
                           const std::function<void(std::string_view, framework::Body)>& hook,
                           std::string_view moduleId, framework::Body data) {
    if (hook) {
        hook(moduleId, std::move(data));
    } else if (framework::GameFacade* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(moduleId), data);
    }
}

}  // namespace kestrow::hall::arsenal
