/*
 * Raises a gun's level by holding down an experience card, showing the gain on a preview gun
 * before the server is asked. GunUpgradeView draws from the gun in mCardProcess: pressing and
 * releasing a card row begins and ends a use there, and OnUpdate advances it each frame. Its
 * callbacks lead back to OnLevelUp, which redraws, and to OnFinish, which sends the request
 * through GunProxy. GunUpgradeModule turns gun events into redraws, and OnRefresh ignores these
 * while a hold is running.
 */
#include "hall/arsenal/GunUpgradeModule.h"

#include <charconv>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/ui/UIQualityTables.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "engine/Time.h"
#include "framework/text/Format.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/GunProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::ShowObject;
using arsenal::ShowPart;

// "{0}/{1}" without a heap string: both numbers fit the small buffer.
void SetExpFraction(engine::ui::Text& text, std::int32_t exp, std::int32_t need) {
    char buffer[32];
    // An int32 takes at most 11 characters, so it fits the 14 given here, and two of them with the
    // slash need at most 23 of the 32.
    char* end = std::to_chars(buffer, buffer + 14, exp).ptr;
    *end++ = '/';
    end = std::to_chars(end, buffer + sizeof buffer, need).ptr;
    // to_chars writes no terminating zero, so the length comes from the end pointer: 120 and 500
    // give the seven characters "120/500".
    text.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

// ---- GunExpCardItem ----

GunExpCardItem::GunExpCardItem() {
    RegisterHandlers<GunExpCardItem>({
        {"OnDown", &GunExpCardItem::OnDown},
        {"OnUp", &GunExpCardItem::OnUp},
        {"OnHold", &GunExpCardItem::OnHold},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(GunExpCardItem);
}

void GunExpCardItem::SetData(data::ItemData* item) {
    KESTROW_PATCHABLE(GunExpCardItem, SetData, item);
    // The item is held by pointer, not copied, and RefreshCount and the callbacks use it later.
    // With null stored, both do nothing.
    m_data = item;
    if (item == nullptr) {
        return;
    }
    const engine::Handle<engine::ui::Text>* byQuality[] = {&expLowPromoteValue, &expMiddlePromoteValue,
                                                           &expHighPromoteValue, &expVeryHighValue};
    const std::string value =
        framework::Format("{0}{1}", item->value(), app::LT::GetText("BATTLE_RESULT_EXP_TITLE"));
    // Each quality from 1 to 4 has its own text, at index quality - 1. Only the matching one is
    // shown and filled, so quality 3 uses expHighPromoteValue; a quality outside the range hides
    // all four.
    for (int q = 1; q <= 4; ++q) {
        const auto& text = *byQuality[q - 1];
        ShowPart(text, item->quality() == q);
        if (item->quality() == q) {
            engine::ui::SetText(text, value);
        }
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(item->icon(), true);
    }
    if (ui::Image* image = qualityBg.Get()) {
        image->SetSprite(app::UIQualityTables::GetQualityBg(item->quality()), true);
    }
    RefreshCount();
}

// Redraws only what depends on the owned amount, so it can run each frame of a hold without
// setting up the whole row again.
void GunExpCardItem::RefreshCount() {
    KESTROW_PATCHABLE(GunExpCardItem, RefreshCount);
    if (m_data == nullptr) {
        return;
    }
    const std::int64_t owned = m_data->amount();
    if (engine::ui::Text* text = amount.Get()) {
        // The 'x' takes the first place and the digits follow, so 35 owned gives "x35". An int64
        // needs at most 20 characters, which leaves room to spare.
        char buffer[24] = {'x'};
        char* end = std::to_chars(buffer + 1, buffer + sizeof buffer, owned).ptr;
        text->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    // The two are opposites: at 0 owned the mask shows and colider is off, and from 1 on it's the
    // other way round.
    ShowObject(maskObj, owned < 1);
    ShowObject(colider, owned > 0);
}

// Lets the press handlers run on a row with no callback or no item. BindCards sets just onDown and
// onUp, so OnHold ends here without effect.
void GunExpCardItem::Call(const CardCallback& callback) const {
    if (callback && m_data != nullptr) {
        callback(*m_data);
    }
}

void GunExpCardItem::OnDown() {
    KESTROW_PATCHABLE(GunExpCardItem, OnDown);
    Call(onDown);
}
void GunExpCardItem::OnUp() {
    KESTROW_PATCHABLE(GunExpCardItem, OnUp);
    Call(onUp);
}
void GunExpCardItem::OnHold() {
    KESTROW_PATCHABLE(GunExpCardItem, OnHold);
    Call(onHold);
}
void GunExpCardItem::OnClickCard() {
    KESTROW_PATCHABLE(GunExpCardItem, OnClickCard);
    Call(onClick);
}

// ---- GunUpgradeView ----

GunUpgradeView::GunUpgradeView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunUpgradeView);
}

// The hold's level-ups and end reach the view that resets it: a copy's process is its own.
void GunUpgradeView::ResetCardProcess(std::int64_t gunUID) {
    mCardProcess.onLevelUp = [this] { OnLevelUp(); };
    mCardProcess.onFinish = [this] { OnFinish(); };
    mCardProcess.Reset(gunUID);
}

void GunUpgradeView::SetContent(std::int64_t gunUID) {
    KESTROW_PATCHABLE(GunUpgradeView, SetContent, gunUID);
    m_gunUID = gunUID;
    // Made on the first call that finds none and kept for later guns, as context() is needed to
    // build it.
    if (!mCardProcess.toast) {
        mCardProcess.toast = SceneToast(context());
    }
    ResetCardProcess(gunUID);
    Invalidate();
}

void GunUpgradeView::ForceFinish() {
    KESTROW_PATCHABLE(GunUpgradeView, ForceFinish);
    mCardProcess.ForceFinish();
}

void GunUpgradeView::OnRefresh() {
    // Resetting now would throw away the experience shown so far and the use in progress.
    if (mCardProcess.isProcessing) {
        // The preview carries the running hold; the server's gun replaces it once it ends.
        return;
    }
    // The gun pointer must be read after this reset, which may replace gunData; one taken before
    // it could dangle.
    ResetCardProcess(m_gunUID);
    const data::GunData* gun = mCardProcess.gunData.get();
    if (gun == nullptr) {
        return;
    }
    SetName("gun_upgrade_view_" + std::to_string(m_gunUID));
    if (UIWeaponTransfer* model = weaponModel.Get()) {
        model->Show(gun->id(), gun->quality());
    }
    BindCards();
    DrawLevel();
    DrawExpBar();
}

void GunUpgradeView::BindCards() {
    ui::ListLayoutGroup* list = gunExpGroup.Get();
    const data::IItemInventory* inventory = data::ItemInventory();
    if (list == nullptr || inventory == nullptr) {
        return;
    }
    const data::IItemInventory::Items cards = inventory->GunExpItems();
    list->SetData<GunExpCardItem>(*cards, [this](int, GunExpCardItem& row, data::ItemData* const& item) {
        row.SetData(item);
        // The callbacks pass the card's id instead of the item, so the process keeps no pointer
        // into the inventory list.
        row.onDown = [this](data::ItemData& card) { mCardProcess.UseBegin(card.id()); };
        row.onUp = [this](data::ItemData& card) { mCardProcess.UseEnd(card.id()); };
    });
    m_cardsBound = true;
}

// Draws the preview gun, not the stored one, so OnLevelUp can call it during a hold and show a
// level the server hasn't confirmed.
void GunUpgradeView::DrawLevel() {
    const data::GunData* gun = mCardProcess.gunData.get();
    if (gun == nullptr) {
        return;
    }
    // At the top level there is no next one to name, so both texts are emptied and the tag
    // replaces the arrow. Otherwise a displayed level of 12 puts 13 beside it.
    const bool atMax = mCardProcess.copyAtMaxLevel();
    if (atMax) {
        engine::ui::SetText(curLevel, "");
        engine::ui::SetText(nextLevel, "");
    } else {
        engine::ui::SetText(curLevel, arsenal::LevelText(gun->displayLevel()));
        engine::ui::SetText(nextLevel, std::to_string(gun->displayLevel() + 1));
    }
    ShowPart(arrow, !atMax);
    ShowPart(levelMaxTag, atMax);
    if (PropertyPanel* panel = propertyPanel.Get()) {
        const data::PropertySpanCollectionData span = gun->levelUpPropertySpan();
        panel->SetData(&span);
    }
}

void GunUpgradeView::DrawExpBar() {
    const data::GunData* gun = mCardProcess.gunData.get();
    if (gun == nullptr) {
        return;
    }
    const std::int32_t need = gun->upgradeExp();
    if (engine::ui::Text* text = expNum.Get()) {
        SetExpFraction(*text, gun->exp(), need);
    }
    // A need of 0 gives an empty bar instead of a division by zero. With 150 of 600 both sliders
    // stand at 0.25.
    const float fraction = need > 0 ? static_cast<float>(gun->exp()) / static_cast<float>(need) : 0.0f;
    for (const auto* slider : {&expSlider, &tmpSlider}) {
        if (ui::SimpleSlider* bar = slider->Get()) {
            bar->SetValue(fraction);
        }
    }
    ShowObject(upgradeObj, !mCardProcess.copyNeedsStageUp());
}

// While a hold runs OnRefresh returns early and the card list isn't bound again, so this keeps the
// count of the card in use current. It walks the list's children, skips those without a row or an
// item, and leaves other cards alone.
void GunUpgradeView::RefreshCardInUse() {
    ui::ListLayoutGroup* list = gunExpGroup.Get();
    if (list == nullptr) {
        return;
    }
    engine::Transform& content = list->gameObject().transform();
    for (int i = 0; i < content.childCount(); ++i) {
        GunExpCardItem* row = content.GetChild(i).gameObject().GetComponent<GunExpCardItem>();
        if (row != nullptr && row->data() != nullptr && row->data()->id() == mCardProcess.cardID) {
            row->RefreshCount();
        }
    }
}

void GunUpgradeView::OnUpdate() {
    // The process advances first, so the drawing below shows this frame's result. If the hold ends
    // in this step, nothing is drawn here and the next refresh takes over.
    mCardProcess.Update(engine::Time::deltaTime());
    if (mCardProcess.isProcessing) {
        DrawExpBar();
        RefreshCardInUse();
    }
}

// Runs for a level gained on the preview. No request goes out; FAKE_LEVEL_UP only tells listeners
// in the client about it.
void GunUpgradeView::OnLevelUp() {
    KESTROW_PATCHABLE(GunUpgradeView, OnLevelUp);
    DrawLevel();
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::Gun::FAKE_LEVEL_UP);
    }
}

// Sends one request with the process's card and total cost, not one per card used: a cost amount
// of 7 goes out as a single LevelUp with count 7.
void GunUpgradeView::OnFinish() {
    KESTROW_PATCHABLE(GunUpgradeView, OnFinish);
    auto* facade = context().registryOrNull();
    GunProxy* guns = facade != nullptr ? facade->GetProxy<GunProxy>() : nullptr;
    if (guns != nullptr && mCardProcess.gunData != nullptr) {
        guns->LevelUp(mCardProcess.gunData->uid(), mCardProcess.cardID, mCardProcess.costAmount);
    }
}

// ---- GunUpgradeModule ----

void GunUpgradeModule::OnInit() {
    KESTROW_PATCHABLE(GunUpgradeModule, OnInit);
    StackMediator::OnInit();
    auto* observer = eventObserver();
    observer->Register(names::Gun::LEVEL_UP,
                       framework::Callback<>::Bind<&GunUpgradeModule::InvalidateWhenOpen>(this));
    observer->Register(names::Gun::REFRESH,
                       framework::Callback<>::Bind<&GunUpgradeModule::InvalidateWhenOpen>(this));
    observer->Register(names::Profession::BUILD_CHANGED,
                       framework::Callback<>::Bind<&GunUpgradeModule::OnBuildChanged>(this));
    observer->RegisterT<std::int64_t>(
        names::Gun::LEVEL_UP_MAX,
        framework::Callback<const std::int64_t&>::Bind<&GunUpgradeModule::OnLevelUpMax>(this));
}

// Unlike InvalidateWhenOpen, this asks for a redraw whether or not the screen is active.
void GunUpgradeModule::OnBuildChanged() {
    Invalidate();
}

void GunUpgradeModule::InvalidateWhenOpen() {
    // A closed screen can skip the redraw, because OnOpen calls SetContent, which resets the
    // process and invalidates the view anyway.
    if (IsActive()) {
        Invalidate();
    }
}

void GunUpgradeModule::OnLevelUpMax(const std::int64_t& gunUID) {
    KESTROW_PATCHABLE(GunUpgradeModule, OnLevelUpMax, gunUID);
    if (!IsActive()) {
        return;
    }
    Close();
    if (auto* facade = context().registryOrNull()) {
        // The stage-up screen reads its body as exactly std::int64_t, so the uid must be passed in
        // that type. It comes from the event, not from the view being closed.
        facade->ShowModule(std::string(app::Modules::GunStageUp), framework::Body(gunUID));
    }
}

void GunUpgradeModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunUpgradeView* view = innerView();
    const auto* uid = std::any_cast<std::int64_t>(&data);
    if (view == nullptr) {
        return;
    }
    // Without a uid the view isn't touched, so it keeps the gun it had before.
    if (uid == nullptr) {
        arsenal::Report("GunUpgrade opened without a gun uid");
        return;
    }
    view->SetContent(*uid);
}

void GunUpgradeModule::OnClosed() {
    StackMediator::OnClosed();
    if (GunUpgradeView* view = innerView()) {
        // Ends a hold that is still running when the screen closes, without waiting for the card's
        // release.
        view->ForceFinish();
    }
}

}  // namespace kestrow::hall
