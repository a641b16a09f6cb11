#pragma once
// Small drawing helpers the arsenal's screens share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <functional>
#include <utility>

#include "app/text/LT.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::hall::arsenal {

// The owned gun of a uid; none for uid 0 or without the gun store.
inline const data::GunData* OwnedGun(std::int64_t uid) {
    const data::IGunStore* store = data::GunStore();
    return store != nullptr && uid != 0 ? store->GetData(uid) : nullptr;
}

inline void ShowObject(const engine::Handle<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) {
        go->SetActive(shown);
    }
}

template <class C>
void ShowPart(const engine::Handle<C>& part, bool shown) {
    if (C* component = part.Get()) {
        component->gameObject().SetActive(shown);
    }
}

// A level as the player sees it: the level prefix directly followed by the number.
inline std::string LevelText(std::int64_t level) {
    return app::LT::GetText("GENRAL_LEVEL_DOT") + std::to_string(level);
}

// A power as screens compare and show it: a power the rows cannot make finite counts as none.
inline float ShownPower(float power) {
    return std::isfinite(power) ? power : 0.0f;
}

inline std::string PowerText(float power) {
    return std::to_string(static_cast<std::int64_t>(std::clamp(ShownPower(power), -9.0e18f, 9.0e18f)));
}

// A gun takes at most one part of each type; a slot count from a record beyond any table is
// shown as this many slots.
inline constexpr std::int32_t kMaxShownPartSlots = 16;

// A gun's part slots as the screens show them: the installed parts in the gun's order (a part the
// proxy dropped leaves its slot empty), then empty slots (null) up to the slot count. A slot count
// beyond the bound is reported once per screen and gun: `reportedGun` keeps the gun last reported.
inline std::vector<std::shared_ptr<data::GunPartData>> PartSlots(const data::GunData& gun,
                                                                 std::int64_t& reportedGun) {
    std::vector<std::shared_ptr<data::GunPartData>> slots;
    for (const auto& part : gun.parts()) {
        if (std::shared_ptr<data::GunPartData> live = part.lock()) {
            slots.push_back(std::move(live));
        }
    }
    std::int32_t slotCount = gun.partSlotCount();
    if (slotCount > kMaxShownPartSlots) {
        if (reportedGun != gun.uid()) {
            Report("Gun {0}: {1} part slots; showing {2}", gun.uid(), slotCount, kMaxShownPartSlots);
            reportedGun = gun.uid();
        }
        slotCount = kMaxShownPartSlots;
    }
    if (std::cmp_less(slots.size(), slotCount)) {
        slots.resize(static_cast<std::size_t>(slotCount));
    }
    return slots;
}

// The scroll view a recycling list moves in, or null.
inline engine::ui::ScrollRect* ScrollOf(const engine::Handle<ui::ListLayoutGroup>& list) {
    const ui::ListLayoutGroup* group = list.Get();
    return group != nullptr ? group->gameObject().GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
}

// A filter box with its "all" entry first: the row's text, then the caption while it is chosen.
// `onSetData` (may be empty) draws each row after its text.
inline void FillFilterBox(const engine::Handle<ui::SelectableBox>& handle, ui::SelectableBox::Entries entries,
                          std::function<void(int)> onSelect,
                          std::function<void(int, ui::SelectableItem&)> onSetData = nullptr) {
    if (ui::SelectableBox* box = handle.Get()) {
        box->SetData(std::move(entries), -1, std::move(onSetData));
        box->SetOnSelect(std::move(onSelect));
        box->SetSelectedID(-1);
        box->Fold();
    }
}

}  // namespace kestrow::hall::arsenal
