/*
 * Declares the squad screen's view, the two kinds of tile it shows, and the mediator that opens
 * it. A tile is filled through SetData with a shared data object and the callbacks its buttons
 * answer with, so the tiles know nothing of the view. The view's On... handlers take the same
 * arguments those callbacks pass, apart from the chip handler, which also needs a slot. Of the
 * loadout the view itself stores just a profession id, and curProfession turns that id into the
 * profession's data on request.
 */
#pragma once
// The squad screen (module "Squad"): the pre-battle loadout of one profession (its guns, chips,
// skills) and the one battle consumable the account takes along, chosen from the consumable
// slots, which can also buy; the season's name and countdown and the start and team buttons.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/shop/ConsumeableBuyPanel.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/widgets/PreparationGunItem.h"

namespace kestrow::data {
// Declarations are enough here, since the header names these types only through pointers,
// references and shared_ptr. Code that reads their members needs the full definitions.
class AccessoryData;
class ConsumableData;
class GunData;
class ProfessionData;
}  // namespace kestrow::data

namespace kestrow::hall {

// Where the squad screen's toasts go: by default the scene's toast, in the failure style.
using SquadToast = std::function<void(const std::string& text)>;

// One consumable tile with separate actions for selecting, removing and buying. Each action is a
// stored callback that receives the tile's current consumable.
class SquadConsumableItem final : public engine::Cloneable<SquadConsumableItem, app::EventHandleItem> {
public:
    static constexpr std::int32_t MAX_CONSUMABLE_BUY_COUNT = 10;
    using OnConsumable = std::function<void(const std::shared_ptr<const data::ConsumableData>&)>;

    SquadConsumableItem();

    engine::Handle<ui::Image> image;
    engine::Handle<engine::ui::Text> anoumtWithNameText;
    engine::Handle<engine::ui::Text> ownText;
    engine::Handle<engine::GameObject> equipedTag;
    engine::Handle<engine::GameObject> equipBtn;
    engine::Handle<engine::GameObject> buyBtn;
    engine::Handle<engine::GameObject> removeBtn;
    engine::Handle<engine::GameObject> lockMask;
    engine::Handle<engine::GameObject> cantEquipMask;
    engine::Handle<engine::ui::Text> buyCost;
    engine::Handle<engine::ui::Text> unlockText;

    // Any of the three callbacks may be left empty: Answer tests the action before it calls it, so
    // that button then does nothing.
    void SetData(std::shared_ptr<const data::ConsumableData> data, OnConsumable onSelected,
                 OnConsumable onRemove, OnConsumable onBuy);
    void OnDownTips();
    void OnUpTips();
    // Hands out a reference to the tile's own pointer, not a copy. It is null until a consumable
    // has been set, and a caller that keeps the consumable beyond the tile's next refill has to
    // copy the pointer.
    const std::shared_ptr<const data::ConsumableData>& data() const {
        KESTROW_PATCHABLE(SquadConsumableItem, data);
        return _data;
    }

private:
    // A button's answer: its action with the item's consumable.
    template <auto kAction>
    void Answer() {
        // Both tests are needed: calling an empty std::function throws std::bad_function_call, and
        // a tile without a consumable has nothing to pass on.
        if (this->*kAction && _data) {
            (this->*kAction)(_data);
        }
    }

    // Shared ownership keeps the consumable alive while the tile refers to it, even if its other
    // owners let go.
    std::shared_ptr<const data::ConsumableData> _data;
    OnConsumable m_onSelected;
    OnConsumable m_onRemove;
    OnConsumable m_onBuy;
};

// One chip tile. Unlike the consumable tile it has a single action, which receives the chip but
// not the slot the tile stands in.
class SquadChipItem final : public engine::Cloneable<SquadChipItem, app::EventHandleItem> {
public:
    using OnChip = std::function<void(const std::shared_ptr<const data::AccessoryData>&)>;

    SquadChipItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<ui::Image> typeIcon;
    engine::Handle<ui::UIRepeat> starRepeat;
    engine::Handle<engine::GameObject> tagUp;

    void SetData(std::shared_ptr<const data::AccessoryData> chip, OnChip action);
    void OnClick();
    void OnDownTips();
    void OnUpTips();

private:
    std::shared_ptr<const data::AccessoryData> m_data;
    OnChip m_onClickCallback;
};

class SquadView final : public engine::Cloneable<SquadView, app::View> {
public:
    SquadView();

    engine::Handle<ui::PreparationGunItem> primGun;
    engine::Handle<ui::PreparationGunItem> sndGun;
    engine::Handle<ui::GridLayoutGroup> chips;
    engine::Handle<engine::GameObject> noChipsObj;
    engine::Handle<engine::GameObject> noSkillObj;
    // Three separately wired tiles, unlike the chips, which share one layout group.
    engine::Handle<SquadConsumableItem> consumable1;
    engine::Handle<SquadConsumableItem> consumable2;
    engine::Handle<SquadConsumableItem> consumable3;
    engine::Handle<ui::Image> activeSkillIcon;
    engine::Handle<engine::ui::Text> activeSkillName;
    engine::Handle<ui::Image> ultimateSkillIcon;
    engine::Handle<engine::ui::Text> ultimateSkillName;
    engine::Handle<engine::ui::Text> competitionText;
    engine::Handle<engine::ui::Text> seasonTime;
    engine::Handle<ui::RadioObjects> btnStartRadio;
    engine::Handle<ui::RadioObjects> btnTeamRadio;
    engine::Handle<ConsumeableBuyPanel> consumeableBuyPanel;
    // Toasts of a purchase that cannot be paid; the scene's toast when unset.
    SquadToast toast;

    void SetContent(std::int32_t curProfessionID);
    // May name a profession the store does not have, in which case curProfession is null, so
    // callers test that pointer before use.
    std::int32_t curProfessionID() const;
    // The profession store's profession of curProfessionID, or null.
    const data::ProfessionData* curProfession() const;
    bool isSeasonOpen() const;

    void SetGuns();
    void SetChips();
    void SetSkills();
    void SetConsumable();
    void UpdateSeasonState();
    void OnClickGun(const data::GunData* gun);
    // OnChip carries the chip alone, so the callable given to a chip tile has to capture its
    // slotIndex to reach this handler.
    void OnClickChip(const std::shared_ptr<const data::AccessoryData>& chip, std::int32_t slotIndex);
    void OnEquipConsumable(const std::shared_ptr<const data::ConsumableData>& consumable);
    void OnRemoveConsumable(const std::shared_ptr<const data::ConsumableData>& consumable);
    void OnBuyConsumable(const std::shared_ptr<const data::ConsumableData>& consumable);
    void OnAdd();
    void OnSubtract();
    void OnMax();
    void OnClose();
    void ResetPurchaseCount();
    void ShowOrHideConsumeBuyPanel(bool isShow);
    // Takes a reference where the tile handlers take a shared_ptr: the caller must have ruled out
    // null, and keeps the consumable alive during the call.
    void OnPurchaseSure(const data::ConsumableData& consumable);

protected:
    void OnRefresh() override;
    void OnUpdate() override;

private:
    std::int32_t m_curProfessionID{0};
};

class SquadModule final : public framework::StackMediator<SquadView> {
public:
    explicit SquadModule(SquadView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(SquadModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<SquadView>, OnInit)
    void RefreshUI();
    void OnClickTeamGroup();
    void OnClickStartBattle();
    void OnClickSkillActive();
    void OnClickSkillUltimate();
    void OnClickHint();
    // Where the start button's toasts go; the scene's toast when unset.
    void SetToast(SquadToast toast);

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OpenProfessionSkill();

    // Separate from SquadView::toast: this one serves the start button, that one a purchase that
    // cannot be paid.
    SquadToast m_toast;
};

}  // namespace kestrow::hall
