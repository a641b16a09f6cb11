/*
 * Lets the player choose spare guns and spend them, with goods, on raising one gun by a stage. The
 * view keeps the choice as a list of uids; a tap on a slot or a listed gun ends in
 * GunStageUpView::OnSelectGun, which edits that list and asks for a redraw, and OnRefresh rebuilds
 * slots, spare list and button state from it. The stage-up click checks the choice again and hands
 * the uids to GunProxy::StageUp. The choice stays until names::Gun::STAGE_UP reaches
 * GunStageUpModule::OnStageUp, which shows a toast and resets the view.
 */
#include "hall/arsenal/GunStageUpModule.h"

#include <algorithm>

#include "app/events/EventNames.h"
#include "app/ui/UIColors.h"
#include "app/ui/UIQualityTables.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/profession/ProfessionData.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/GunProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::LevelText;
using arsenal::ShowObject;
using arsenal::ShowPart;

}  // namespace

// ---- GunStageUpCostGunItem ----

GunStageUpCostGunItem::GunStageUpCostGunItem() {
    RegisterHandlers<GunStageUpCostGunItem>({{"OnClickItem", &GunStageUpCostGunItem::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(GunStageUpCostGunItem);
}

void GunStageUpCostGunItem::SetData(const data::GunData* gun, bool isSelected, OnSelect onSelect) {
    KESTROW_PATCHABLE(GunStageUpCostGunItem, SetData, gun, isSelected, onSelect);
    // Only the uid is kept, not the pointer, so a click long after the draw looks the gun up again
    // instead of using an object that may be gone. An empty slot stores 0.
    m_gunUID = gun != nullptr ? gun->uid() : 0;
    m_onSelect = std::move(onSelect);
    ShowObject(selectedObj, isSelected);
    const bool hasGun = gun != nullptr;
    // Each part is switched both ways, so a row that held a gun and is now an empty slot shows the
    // default images and nothing of the old gun.
    ShowPart(qualityBg, hasGun);
    ShowPart(icon, hasGun);
    ShowPart(nameText, hasGun);
    ShowPart(levelText, hasGun);
    ShowPart(stars, hasGun);
    ShowPart(qualityBgDefualt, !hasGun);
    ShowPart(iconDefault, !hasGun);
    if (!hasGun) {
        return;
    }
    if (ui::Image* image = qualityBg.Get()) {
        image->SetSprite(app::UIQualityTables::GetQualityBg(gun->quality()), true);
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(gun->image(), true);
    }
    if (engine::ui::Text* text = nameText.Get()) {
        text->SetText(gun->name());
        const std::int32_t promote = gun->quality();
        // The colour table has four entries, so a quality outside 0 to 3 takes the first one:
        // quality 2 gives "50E46A", while 5 or -1 gives "a6b8c6".
        const bool known = promote >= 0 && promote < 4;
        text->SetColor(app::UIColors::FormatColor(s_nameQualityColor[known ? promote : 0]));
    }
    engine::ui::SetText(levelText, LevelText(gun->level()));
    if (ui::UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(gun->stage());
    }
}

// Passes on the gun as it is owned now. A null result is a valid argument:
// GunStageUpView::OnSelectGun treats it as a tap on an empty slot.
void GunStageUpCostGunItem::OnClickItem() {
    KESTROW_PATCHABLE(GunStageUpCostGunItem, OnClickItem);
    if (m_onSelect) {
        m_onSelect(arsenal::OwnedGun(m_gunUID));
    }
}

// ---- GunStageUpView ----

GunStageUpView::GunStageUpView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunStageUpView);
}

const data::GunData* GunStageUpView::Gun() const {
    return arsenal::OwnedGun(gunUID);
}

// The one test for material, shared by the spare list, the stale check and the selection, so that
// they can't disagree. It doesn't look at whether the material is already chosen; GetCanUseGuns
// does that itself. A gun at stage 2 accepts only unequipped guns at stage 2, and never itself.
bool GunStageUpView::IsSpareFor(const data::GunData& gun, const data::GunData& material) const {
    return &material != &gun && material.uid() != gun.uid() && material.stage() == gun.stage() &&
           !material.isEquiped();
}

// Filters the whole store on each call, so the result follows the current choice and is empty when
// the gun or the store is missing. OnSelectGun relies on the order, as it takes the front element
// to fill an empty slot.
std::vector<const data::GunData*> GunStageUpView::GetCanUseGuns() const {
    KESTROW_PATCHABLE(GunStageUpView, GetCanUseGuns);
    std::vector<const data::GunData*> spare;
    const data::GunData* gun = Gun();
    const data::IGunStore* store = data::GunStore();
    if (gun == nullptr || store == nullptr) {
        return spare;
    }
    for (const data::GunData* candidate : store->GetList()) {
        if (IsSpareFor(*gun, *candidate) && std::find(m_selectedGuns.begin(), m_selectedGuns.end(),
                                                      candidate->uid()) == m_selectedGuns.end()) {
            spare.push_back(candidate);
        }
    }
    // Guns are compared by the value arsenal::ShownPower gives, not by the raw power. Stability
    // keeps guns with equal values in the order of the store's list, so they don't swap places
    // between redraws.
    std::stable_sort(spare.begin(), spare.end(), [](const data::GunData* a, const data::GunData* b) {
        return arsenal::ShownPower(a->GetPower()) < arsenal::ShownPower(b->GetPower());
    });
    return spare;
}

void GunStageUpView::DropStaleChoices() {
    const data::GunData* gun = Gun();
    // If the gun to be raised is itself gone, the whole choice goes. The gun's stage counts too:
    // once it has risen from 1 to 2, chosen guns of stage 1 no longer match and are dropped.
    std::erase_if(m_selectedGuns, [&](std::int64_t uid) {
        const data::GunData* material = arsenal::OwnedGun(uid);
        return gun == nullptr || material == nullptr || !IsSpareFor(*gun, *material);
    });
}

void GunStageUpView::ResetUI() {
    KESTROW_PATCHABLE(GunStageUpView, ResetUI);
    selectedSlotIndex = 0;
    m_selectedGuns.clear();
    InvalidateNow();
}

void GunStageUpView::OnRefresh() {
    const data::GunData* gun = Gun();
    // The view can't close its own screen, so it asks the module through the callback. Nothing
    // below may run without a gun.
    if (gun == nullptr) {
        if (needCloseCallback) {
            needCloseCallback();
        }
        return;
    }
    // Must come before the spare list, the ready state and the slots are worked out, because all
    // three read m_selectedGuns. After it, each uid left resolves to an owned gun.
    DropStaleChoices();
    SetName("gun_stage_up_view_" + std::to_string(gunUID));
    if (UIWeaponTransfer* model = weaponModel.Get()) {
        model->Show(gun->id(), gun->quality());
    }
    if (LevelStarPanel* panel = levelStar.Get()) {
        panel->SetData(gun->stage(), gun->maxStage());
    }
    if (CostItemGroup* cost = stageUpCostGroup.Get()) {
        cost->SetData(&gun->stageUpCost());
    }

    const bool stageMax = gun->isStageMax();
    const std::vector<const data::GunData*> spare = GetCanUseGuns();
    ShowPart(gunsGroup, !stageMax && gun->needStageUp());
    ShowObject(gunsObj, !spare.empty());
    ShowObject(noGunHint, spare.empty());
    if (ui::ListLayoutGroup* list = gunsGroup.Get()) {
        list->SetData<GunStageUpCostGunItem>(
            spare, [this](int, GunStageUpCostGunItem& row, const data::GunData* const& g) {
                // These rows are never drawn as selected, since a chosen gun leaves this list and
                // appears in a slot instead.
                row.SetData(g, false, [this](const data::GunData* chosen) { OnSelectGun(chosen); });
            });
    }

    const std::int32_t required = gun->stageUpCostGunCount();
    if (stageMax) {
        m_radioEntry = StageMax;
    } else {
        // Both the guns and the goods must suffice. With two guns required and one chosen the
        // entry is NotReady, whatever the goods.
        const bool ready =
            static_cast<std::int32_t>(m_selectedGuns.size()) >= required && gun->stageUpCost().isEnough();
        m_radioEntry = ready ? Ready : NotReady;
    }
    if (ui::RadioObjects* radio = stageUpRadio.Get()) {
        radio->Radio(m_radioEntry);
    }

    const std::shared_ptr<data::GunData> next = gun->GetNextStageData();
    if (PropertyPanel* panel = propertyPanel.Get()) {
        const data::PropertySpanCollectionData span = gun->stageUpPropertySpan();
        panel->SetData(&span);
    }
    ShowObject(normalStageObj, !stageMax);
    ShowObject(maxStageObj, stageMax);
    // The next stage is read only below the last one, so next isn't dereferenced for a gun at its
    // maximum.
    if (!stageMax) {
        engine::ui::SetText(maxLevelFrom, LevelText(gun->displayMaxLevel()));
        engine::ui::SetText(maxLevelTo, LevelText(next->displayMaxLevel()));
        engine::ui::SetText(carryingLevelFrom, LevelText(gun->carryingLevel()));
        engine::ui::SetText(carryingLevelTo, LevelText(next->carryingLevel()));
    }

    std::vector<const data::GunData*> slots;
    for (const std::int64_t uid : m_selectedGuns) {
        slots.push_back(arsenal::OwnedGun(uid));
    }
    // Pads with null up to the required count, and each null draws as an empty slot: one chosen of
    // three required gives one gun and two empty slots. A longer choice isn't cut.
    if (static_cast<std::int32_t>(slots.size()) < required) {
        slots.resize(static_cast<std::size_t>(required), nullptr);
    }
    if (ui::GridLayoutGroup* grid = selectedGunsGroup.Get()) {
        grid->SetData<GunStageUpCostGunItem>(
            &slots, [this](int i, GunStageUpCostGunItem& row, const data::GunData* const& g) {
                // While selectedGun is set, the slot holding that gun is marked, and no slot if
                // none holds it. Only after a tap that carried no gun does the slot index decide.
                const bool selected =
                    selectedGun != 0 ? (g != nullptr && g->uid() == selectedGun) : i == selectedSlotIndex;
                row.SetData(g, selected, [this, i](const data::GunData* chosen) {
                    // The index has to be stored before OnSelectGun, which may ask for the redraw
                    // that reads it.
                    selectedSlotIndex = i;
                    OnSelectGun(chosen);
                });
            });
    }
}

// Toggles a gun in the choice. A chosen gun is taken out, another gun is added, and null, from an
// empty slot, adds the weakest spare gun.
void GunStageUpView::OnSelectGun(const data::GunData* gun) {
    KESTROW_PATCHABLE(GunStageUpView, OnSelectGun, gun);
    selectedGun = gun != nullptr ? gun->uid() : 0;
    const auto chosen = std::find(m_selectedGuns.begin(), m_selectedGuns.end(), selectedGun);
    // Removal comes before the check for a full choice, so a gun can still be taken out when all
    // slots are filled.
    if (gun != nullptr && chosen != m_selectedGuns.end()) {
        m_selectedGuns.erase(chosen);
        InvalidateNow();
        return;
    }
    const data::GunData* owner = Gun();
    if (owner == nullptr) {
        return;
    }
    if (static_cast<std::int32_t>(m_selectedGuns.size()) >= owner->stageUpCostGunCount()) {
        ShowScreenToast(context(), toast, "MSGBOX_MESSAGE_GUN_FULL", true);
        return;
    }
    const data::GunData* added = gun;
    if (added == nullptr) {
        const std::vector<const data::GunData*> spare = GetCanUseGuns();
        if (spare.empty()) {
            return;
        }
        added = spare.front();
    }
    // The row may have been drawn before the gun was equipped or changed stage, so a gun passed in
    // is tested again here.
    if (!IsSpareFor(*owner, *added)) {
        return;
    }
    m_selectedGuns.push_back(added->uid());
    InvalidateNow();
}

void GunStageUpView::OnClickStageUp() {
    KESTROW_PATCHABLE(GunStageUpView, OnClickStageUp);
    const data::GunData* gun = Gun();
    if (gun == nullptr || gun->isStageMax()) {
        return;
    }
    // A gun equipped or spent since it was chosen is no material any more.
    DropStaleChoices();
    // A negative count is raised to 0 before the cast; otherwise it would become a huge unsigned
    // number that no choice could reach.
    const auto required = static_cast<std::size_t>(std::max(gun->stageUpCostGunCount(), 0));
    if (m_selectedGuns.size() < required) {
        // Guns may just have been dropped as stale, so the redraw brings the slots back in line
        // with the choice.
        InvalidateNow();
        return;
    }
    if (!gun->stageUpCost().isEnough()) {
        ShowScreenToast(context(), toast, "SHOP_PURCHASE_LACK_OF_FUND", true);
        return;
    }
    // The request needs the exact number. With two required, a choice of three passes the check
    // above and stops here without a toast.
    if (m_selectedGuns.size() != required) {
        return;
    }
    if (gun->isEquiped() && gun->equipedProfession() != nullptr &&
        gun->equipedProfession()->level() < gun->GetNextLevelData()->carryingLevel()) {
        ShowScreenToast(context(), toast, "TOAST_GUN_UPGRADE_REQUIRE_PROFESSION_LV", true);
        return;
    }
    auto* facade = context().registryOrNull();
    if (GunProxy* guns = facade != nullptr ? facade->GetProxy<GunProxy>() : nullptr) {
        guns->StageUp(gunUID, m_selectedGuns);
    }
}

// ---- GunStageUpModule ----

void GunStageUpModule::OnInit() {
    KESTROW_PATCHABLE(GunStageUpModule, OnInit);
    StackMediator::OnInit();
    if (GunStageUpView* view = innerView()) {
        view->needCloseCallback = [this] { Close(); };
    }
    eventObserver()->Register(names::Gun::STAGE_UP,
                              framework::Callback<>::Bind<&GunStageUpModule::OnStageUp>(this));
    RegisterUIHandler("OnClickStageUp", [this](framework::UIArgs) { OnClickStageUp(); });
    RegisterUIHandler("OnClickAdd", [this](framework::UIArgs) { OnClickAdd(); });
    RegisterUIHandler("OnClickRemove", [this](framework::UIArgs) { OnClickRemove(); });
}

void GunStageUpModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunStageUpView* view = innerView();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact, so a body holding a 32-bit int counts as no uid.
    const auto* uid = std::any_cast<std::int64_t>(&data);
    if (view == nullptr) {
        return;
    }
    if (uid == nullptr) {
        arsenal::Report("GunStageUp opened without a gun uid");
        return;
    }
    // The uid goes in before ResetUI, because the redraw it asks for looks the gun up by this uid.
    view->gunUID = *uid;
    view->ResetUI();
}

void GunStageUpModule::OnStageUp() {
    KESTROW_PATCHABLE(GunStageUpModule, OnStageUp);
    GunStageUpView* view = innerView();
    if (view == nullptr || !IsActive()) {
        return;
    }
    // The gun is looked up afresh for the toast. If it's no longer owned, the toast is left out,
    // and the redraw after ResetUI closes the screen.
    if (const data::GunData* gun = arsenal::OwnedGun(view->gunUID)) {
        // The name outlives the arguments that view it.
        const std::string name = gun->name();
        const framework::FormatArg args[] = {name, gun->stage()};
        ShowScreenToast(context(), view->toast, "TOAST_GUN_STAGE_UP_SUCCESS", false, args);
    }
    view->ResetUI();
}

void GunStageUpModule::OnClickStageUp() {
    KESTROW_PATCHABLE(GunStageUpModule, OnClickStageUp);
    if (GunStageUpView* view = innerView()) {
        view->OnClickStageUp();
    }
}

void GunStageUpModule::OnClickAdd() {
    KESTROW_PATCHABLE(GunStageUpModule, OnClickAdd);
}

void GunStageUpModule::OnClickRemove() {
    KESTROW_PATCHABLE(GunStageUpModule, OnClickRemove);
}

}  // namespace kestrow::hall
