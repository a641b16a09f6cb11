#pragma once
// The hero change screen (module "ChangeHero"), opened from the death screen: it lists the
// account's unlocked professions as selectable buttons, and its confirm button asks the battle
// server for the chosen one, which the next revive brings. It closes on the main player's revive.

#include <cstdint>
#include <vector>

#include "battle/hud/GameplayView.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"
#include "ui/widgets/HeroDisplay.h"
#include "ui/widgets/SwitchItem.h"

namespace kestrow::data {
class IProfessionStore;
class ProfessionData;
}  // namespace kestrow::data

namespace kestrow::battle {

// Keeps one profession button selected; reports the item's index in the offered list.
class ChangeHeroSwichGroup final : public engine::Cloneable<ChangeHeroSwichGroup, ui::SwitchItemGroup<int>> {
public:
    ChangeHeroSwichGroup() = default;
};

class ChangeHeroView final : public engine::Cloneable<ChangeHeroView, GameplayView> {
public:
    // The list item's template, loaded when the view is made.
    static constexpr const char* kItemTemplate = "UI/Prefabs/HUD/Items/ChangeHeroView_template";

    // The title is a keyed text a redraw fills, so the screen is redrawn when it opens.
    ChangeHeroView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(ChangeHeroView);
    }

    engine::Handle<engine::ui::Text> confirmBtnText;
    engine::Handle<ui::Button> OKButton;
    engine::Handle<ChangeHeroSwichGroup> professionButtonGroup;
    engine::Handle<ui::HeroDisplay> professionButtonTemplete;
    std::vector<engine::Handle<ui::HeroDisplay>> m_professionButtons;
    // The ids of the professions offered, in display order.
    std::vector<std::int32_t> allProfessionData;
    // The id of the profession chosen on the screen; 0 for none.
    std::int32_t curProfession{0};
    std::int64_t selectedFirstGunUID{0};
    std::int64_t selectedSeconedGunUID{0};

    // The account's profession store, or null.
    const data::IProfessionStore* profProxy() const;

    // Offers the unlocked professions; the chosen one stays, else the entry of `professionID`,
    // else the first entry.
    void SetContent(std::int32_t professionID);
    void SetChoosePlayerContent();
    void OnProfessionChanged(int index);
    void OnGunItemClick(std::int64_t gunUID);
    void LoadRoleTemplate();

protected:
    void Awake() override;

private:
    const data::ProfessionData* Profession(std::int32_t id) const;
};

class ChangeHeroModule final : public framework::StackMediator<ChangeHeroView> {
public:
    explicit ChangeHeroModule(ChangeHeroView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ChangeHeroModule, view);
    }

    bool ManualInit() const override {
        KESTROW_PATCHABLE(ChangeHeroModule, ManualInit);
        return true;
    }
    KESTROW_BASE_CALL(framework::StackMediator<ChangeHeroView>, ManualInit)
    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChangeHeroView>, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChangeHeroView>, OnDestroy)

    // Closes the screen and asks for the chosen profession; nothing is sent without one.
    void OnClickOK();
    void OnMainPlayerReborn(const framework::Body& evt);

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    framework::Callback<> m_okClick;
    engine::Handle<ui::Button> m_boundButton;
};

}  // namespace kestrow::battle
