/*
 * Draws one installed part of one gun and sends the player's upgrade and take-off requests for it.
 * The module's OnOpen hands two uids to the view, and the view resolves them through
 * selectedPart() both when drawing and when a button is pressed, so screen and buttons agree on
 * the part. Nothing is changed locally on a press: the request goes to GunProxy, whose reply
 * handler updates the records and sends an event. The upgrade event redraws the view, and the
 * uninstall event closes the screen.
 */
#include "hall/arsenal/GunPartUpgradeModule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/PartScreenHelpers.h"

namespace kestrow::hall {
namespace {

using arsenal::ShowObject;
using arsenal::ShowPart;

std::int64_t PartUpgradeScreenGunPartExp() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->data().gunPartExp() : 0;
}

}  // namespace

// ---- GunPartUpgradeView ----

GunPartUpgradeView::GunPartUpgradeView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartUpgradeView);
}

// Only stores the uids and asks for a redraw; neither is checked here, since selectedPart() and
// OnRefresh() cope with a gun or part that can't be found.
void GunPartUpgradeView::SetContent(std::int64_t gunUID, std::int64_t gunPartUID) {
    KESTROW_PATCHABLE(GunPartUpgradeView, SetContent, gunUID, gunPartUID);
    m_gunUID = gunUID;
    m_gunPartUID = gunPartUID;
    Invalidate();
}

// Takes only the uid from the tapped part, so the pointer need not outlive the call. Null, as an
// empty slot sends, leaves the current choice as it is.
void GunPartUpgradeView::OnSelectedPart(const data::GunPartData* part) {
    KESTROW_PATCHABLE(GunPartUpgradeView, OnSelectedPart, part);
    if (part == nullptr) {
        return;
    }
    m_gunPartUID = part->uid();
    InvalidateNow();
}

std::shared_ptr<data::GunPartData> GunPartUpgradeView::selectedPart() const {
    KESTROW_PATCHABLE(GunPartUpgradeView, selectedPart);
    const data::GunData* gun = arsenal::OwnedGun(m_gunUID);
    const data::IGunStore* store = data::GunStore();
    if (gun == nullptr || store == nullptr || m_gunPartUID == 0) {
        return nullptr;
    }
    // Only a part this gun carries is shown and acted on.
    const auto& installed = gun->partUIDs();
    if (std::find(installed.begin(), installed.end(), m_gunPartUID) == installed.end()) {
        return nullptr;
    }
    return store->GetGunPartData(m_gunPartUID);
}

void GunPartUpgradeView::OnRefresh() {
    const data::GunData* gun = arsenal::OwnedGun(m_gunUID);
    if (gun == nullptr) {
        // The details need a gun; the owned currency is shown all the same.
        engine::ui::SetText(curOwnGunFrementCount, std::to_string(PartUpgradeScreenGunPartExp()));
        ShowObject(partPropertyObj, false);
        return;
    }
    // Resolved once and passed on, so the slots, the details and the gun's preview all describe
    // the same part in this redraw.
    const std::shared_ptr<data::GunPartData> part = selectedPart();
    if (UIWeaponTransfer* model = weaponModel.Get()) {
        model->Show(gun->id(), gun->quality());
    }
    if (part != nullptr) {
        // Kept in a member because the grid is given a pointer to its spans, not a copy made here.
        m_partSpan = part->levelUpPropertySpan();
        if (ui::GridLayoutGroup* grid = partPropertyGroup.Get()) {
            grid->SetData<PropertyItem>(
                &m_partSpan.spans(),
                [](int, PropertyItem& row, const data::PropertySpanData& span) { row.SetData(span); });
        }
    }
    RefreshSlotPart(*gun, part.get());
    RefreshOther(part);
    if (PropertyPanel* panel = gunProperty.Get()) {
        // With no part chosen the gun is asked with uid 0, so the panel is still filled when the
        // part details are hidden.
        m_gunSpan = gun->GetPartNextLevelPropertySpan(part != nullptr ? part->uid() : 0);
        panel->SetData(&m_gunSpan);
    }
}

void GunPartUpgradeView::RefreshSlotPart(const data::GunData& gun, const data::GunPartData* part) {
    const std::vector<std::shared_ptr<data::GunPartData>> slots = arsenal::PartSlots(gun, m_slotsReportedFor);
    if (ui::GridLayoutGroup* grid = partsSlotGroup.Get()) {
        grid->SetData<GunPartTemplate>(
            &slots, [this, part](int, GunPartTemplate& row, const std::shared_ptr<data::GunPartData>& slot) {
                // The highlight compares objects, not uids: both pointers must come from the same
                // store record. The null test keeps empty slots unlit when no part is chosen, as
                // null would equal null.
                row.SetPartData(slot.get(), slot != nullptr && slot.get() == part,
                                [this](const data::GunPartData* tapped) { OnSelectedPart(tapped); });
            });
    }
}

void GunPartUpgradeView::RefreshOther(const std::shared_ptr<data::GunPartData>& part) {
    engine::ui::SetText(curOwnGunFrementCount, std::to_string(PartUpgradeScreenGunPartExp()));
    ShowObject(partPropertyObj, part != nullptr);
    if (part == nullptr) {
        return;
    }
    const bool atMax = part->isLevelMax();
    ShowPart(levelMax, atMax);
    ShowObject(maxButton, atMax);
    ShowPart(levelFrom, !atMax);
    ShowPart(levelTo, !atMax);
    ShowPart(arrow, !atMax);
    ShowObject(upgradeButton, !atMax);
    // The level table's row is preferred and the part's own level is the fallback. At level 4 the
    // from text is LevelText(4) and the to text a plain 5; at the top level the to text is still
    // set, but hidden above.
    const std::int32_t level = part->tableLevel() ? part->tableLevel()->level : part->level();
    engine::ui::SetText(levelFrom, arsenal::LevelText(level));
    engine::ui::SetText(levelTo, std::to_string(level + 1));
    if (GunPartSelectedItem* shown = selectedPartTemplete.Get()) {
        shown->SetData(part, false, nullptr, -1);
    }
    if (CostItemGroup* cost = upgradeCost.Get()) {
        cost->SetData(&part->cost());
    }
    if (CostItemGroup* cost = decomposeCost.Get()) {
        cost->SetData(&part->decomposeCost());
    }
}

// ---- GunPartUpgradeModule ----

void GunPartUpgradeModule::OnInit() {
    KESTROW_PATCHABLE(GunPartUpgradeModule, OnInit);
    StackMediator::OnInit();
    namespace names = app::event::names;
    // GunProxy's reply handlers send both events after updating the records, so a redraw started
    // by them reads the new values.
    eventObserver()->Register(names::Gun::INFO_UPDATE_GUN_PART_UPGRADE,
                              framework::Callback<>::Bind<&GunPartUpgradeModule::OnPartUpgraded>(this));
    eventObserver()->Register(names::Gun::PART_UNINSTALL,
                              framework::Callback<>::Bind<&GunPartUpgradeModule::OnPartUninstalled>(this));
    RegisterUIHandler("OnClickAdd", [this](framework::UIArgs) { OnClickAdd(); });
    RegisterUIHandler("OnClickUpgrade", [this](framework::UIArgs) { OnClickUpgrade(); });
    RegisterUIHandler("OnClickUninstall", [this](framework::UIArgs) { OnClickUninstall(); });
    RegisterUIHandler("OnClickMax", [this](framework::UIArgs) { OnClickMax(); });
}

void GunPartUpgradeModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunPartUpgradeView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The pointer form of any_cast gives null on a wrong or empty body instead of throwing. The
    // body must hold exactly a GunPartUpgradeOpenData.
    const auto* open = std::any_cast<OpenData>(&data);
    if (open == nullptr) {
        arsenal::Report("GunPartUpgrade opened without its open data");
        return;
    }
    // An unowned gun is reported but still set: OnRefresh then shows just the owned currency and
    // hides the details.
    if (arsenal::OwnedGun(open->gunUID) == nullptr) {
        arsenal::Report("GunPartUpgrade opened for gun {0}, which the player does not own", open->gunUID);
    }
    view->SetContent(open->gunUID, open->gunPartUID);
}

// The event names no part, so the view redraws whatever it shows.
void GunPartUpgradeModule::OnPartUpgraded() {
    if (GunPartUpgradeView* view = innerView()) {
        view->Invalidate();
    }
}

void GunPartUpgradeModule::OnPartUninstalled() {
    if (IsActive()) {
        Close();
    }
}

void GunPartUpgradeModule::Toast(std::string_view key) {
    ShowScreenToast(context(), toast, key, true);
}

// Call it only for a cost that isEnough() refused, as both callers do; otherwise there is no
// lacking item to name.
void GunPartUpgradeModule::ToastShort(const data::GoodsDataCollection& cost) {
    const std::string name = cost.notEnoughName();
    const framework::FormatArg args[] = {name};
    ShowScreenToast(context(), toast, "TOAST_DEVELOP_LACK_OF", true, args);
}

void GunPartUpgradeModule::OnClickAdd() {
    KESTROW_PATCHABLE(GunPartUpgradeModule, OnClickAdd);
    arsenal::OpenPartScreen(context(), openModule, app::Modules::GunPartCompose, framework::Body());
}

void GunPartUpgradeModule::OnClickUpgrade() {
    KESTROW_PATCHABLE(GunPartUpgradeModule, OnClickUpgrade);
    GunPartUpgradeView* view = innerView();
    const std::shared_ptr<data::GunPartData> part = view != nullptr ? view->selectedPart() : nullptr;
    if (part == nullptr) {
        return;
    }
    // The order of the checks decides the message: a part at its top level gets the max toast even
    // if its cost could not be paid.
    if (part->isLevelMax()) {
        Toast("GENRAL_LEVEL_MAX");
        return;
    }
    if (!part->cost().isEnough()) {
        ToastShort(part->cost());
        return;
    }
    if (GunProxy* guns = context().proxy<GunProxy>()) {
        guns->GunPartUpgradeRequest(view->gunUID(), part->uid());
    }
}

void GunPartUpgradeModule::OnClickUninstall() {
    KESTROW_PATCHABLE(GunPartUpgradeModule, OnClickUninstall);
    GunPartUpgradeView* view = innerView();
    const std::shared_ptr<data::GunPartData> part = view != nullptr ? view->selectedPart() : nullptr;
    if (part == nullptr) {
        return;
    }
    if (!part->decomposeCost().isEnough()) {
        ToastShort(part->decomposeCost());
        return;
    }
    // The answer acts on the gun and part asked about, if they are still there.
    const std::int64_t gunUID = view->gunUID();
    const std::int64_t partUID = part->uid();
    app::event::MessageBox::Show(
        context(), app::LT::GetText("GUN_PART_DISBOARD_WARNING_TITLE"),
        app::LT::GetText("GUN_PART_DISBOARD_WARNING"), app::event::EMessageBoxStyle::OKCancelClose,
        app::event::MessageBox::ResultCallback(
            [gunUID, partUID, context = context()](app::event::MessageBoxResult result) {
                if (result.result != app::event::EMessageBoxResult::OK) {
                    return;
                }
                // Everything is looked up afresh, since the box may be answered after the gun was
                // removed or the part taken off. The lambda holds the uids and its own copy of the
                // context, not this module, so it doesn't rely on the screen still being open.
                const data::GunData* gun = arsenal::OwnedGun(gunUID);
                GunProxy* guns = context.proxy<GunProxy>();
                if (gun == nullptr || guns == nullptr) {
                    return;
                }
                const auto& installed = gun->partUIDs();
                if (std::find(installed.begin(), installed.end(), partUID) != installed.end()) {
                    guns->GunPartUninstallRequest(gunUID, partUID);
                }
            }));
}

void GunPartUpgradeModule::OnClickMax() {
    KESTROW_PATCHABLE(GunPartUpgradeModule, OnClickMax);
    Toast("WEAPON_ADVANCED_LEVEL_MAX");
}

}  // namespace kestrow::hall
