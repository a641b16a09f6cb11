/*
 * Shows one profession's guns, chips, skills and consumables beside the season's state, and turns
 * clicks into opened modules, build changes, purchases and a match start. The module picks a
 * profession id when it opens and hands it to the view, which stores the id and looks the
 * profession up again on each use. Build changes and purchases go out through the account and shop
 * proxies; the events the module listens to then invalidate the view, whose refresh fills every
 * part again. The item widgets hold the data and callbacks of their last SetData, so that call
 * must come before their clicks have anything to work on.
 */
#include "hall/shop/SquadModule.h"

#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "config/rows/SeasonRows.h"
#include "data/account/MainPlayerData.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/arsenal/ChipsStorageOpenData.h"
#include "data/base/AccountFaces.h"
#include "data/battle/MatchServices.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "data/shop/ShopData.h"
#include "data/social/TeamServices.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

constexpr float kSecondsADay = 86400.0f;

// Null when the context has no registry, so each caller tests the result before opening a module
// or fetching a proxy.
framework::GameFacade* SquadFacade(const framework::Context& context) {
    return context.registryOrNull();
}

void SquadShowObject(const engine::Handle<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) {
        go->SetActive(shown);
    }
}

// Switches the component's whole game object, not just the component, so whatever else sits on
// that object disappears with it. An empty handle is passed over.
template <class C>
void SquadShowPart(const engine::Handle<C>& part, bool shown) {
    if (C* component = part.Get()) {
        component->gameObject().SetActive(shown);
    }
}

void SquadSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

std::string SquadLevelText(std::int64_t level) {
    return app::LT::GetText("GENRAL_LEVEL_DOT") + std::to_string(level);
}

// A given sink replaces the toast entirely; the context's Toast is used only without one. With
// neither, the text is dropped.
void SquadShowToast(const SquadToast& sink, const framework::Context& context, const std::string& text) {
    if (sink) {
        sink(text);
    } else if (app::Toast* toast = context.get<app::Toast>()) {
        toast->ShowStandalone(text, true);
    }
}

void SquadShowTip(const framework::Context& context, const std::shared_ptr<const data::GoodsData>& goods) {
    if (ui::Tips* tips = context.get<ui::Tips>(); tips != nullptr && goods) {
        // The tips take a pointer to non-const goods, while the items hold theirs as const. The
        // cast changes only the pointer's type, and ownership stays shared with the item.
        tips->Show(std::const_pointer_cast<data::GoodsData>(goods));
    }
}

void SquadCloseTip(const framework::Context& context) {
    if (ui::Tips* tips = context.get<ui::Tips>()) {
        tips->Close();
    }
}

// Gives 0 both when nothing is equipped and when there is no account. SetData below reads 0 as a
// free slot, and OnRemoveConsumable sends 0 to empty it.
std::int32_t BuildConsumableID() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->build().consumableID() : 0;
}

MainPlayerProxy* SquadAccountProxy(const framework::Context& context) {
    auto* facade = SquadFacade(context);
    return facade != nullptr ? facade->GetProxy<MainPlayerProxy>() : nullptr;
}

}  // namespace

// ---- SquadConsumableItem ----

SquadConsumableItem::SquadConsumableItem() {
    // The three buttons share one Answer template and differ only in the callback member it is
    // given. SetData replaces those members, so the registration made here stays valid for each
    // new consumable.
    RegisterHandlers<SquadConsumableItem>({
        {"OnClickEquip", &SquadConsumableItem::Answer<&SquadConsumableItem::m_onSelected>},
        {"OnClickRemove", &SquadConsumableItem::Answer<&SquadConsumableItem::m_onRemove>},
        {"OnClickBuy", &SquadConsumableItem::Answer<&SquadConsumableItem::m_onBuy>},
        {"OnDownTips", &SquadConsumableItem::OnDownTips},
        {"OnUpTips", &SquadConsumableItem::OnUpTips},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(SquadConsumableItem);
}

// Stores the data and callbacks, then sets every button and mask from three facts: locked, owned
// amount, and which consumable the build holds. With null data it stops after storing, so the
// widgets keep their earlier look while the tip has nothing to show.
void SquadConsumableItem::SetData(std::shared_ptr<const data::ConsumableData> data, OnConsumable onSelected,
                                  OnConsumable onRemove, OnConsumable onBuy) {
    KESTROW_PATCHABLE(SquadConsumableItem, SetData, data, onSelected, onRemove, onBuy);
    _data = std::move(data);
    m_onSelected = std::move(onSelected);
    m_onRemove = std::move(onRemove);
    m_onBuy = std::move(onBuy);
    if (!_data) {
        return;
    }
    const std::int64_t owned = _data->amount();
    const std::int32_t equipped = BuildConsumableID();
    // The build holds one consumable, so another one blocks this item until it is removed. Take an
    // unlocked item 7 with 3 owned. If 0 is equipped, the equip button shows; if 7 is, the remove
    // button and the tag show; if 9 is, the blocking mask shows instead. With none owned and 0
    // equipped, neither the equip button nor the mask appears.
    const bool isEquiped = equipped == _data->id();
    const bool isLock = _data->isLock();
    SquadSprite(image, _data->image());
    engine::ui::SetText(anoumtWithNameText, _data->name());
    engine::ui::SetText(ownText, std::to_string(owned));
    // Buying depends on the owned amount and not on what is equipped: the button goes away once
    // the amount reaches the limit, and at one below it still shows.
    SquadShowObject(buyBtn, !isLock && owned < MAX_CONSUMABLE_BUY_COUNT);
    SquadShowObject(lockMask, isLock);
    SquadShowObject(removeBtn, !isLock && isEquiped);
    SquadShowObject(equipBtn, isLock || (!isEquiped && equipped == 0 && owned > 0));
    SquadShowObject(equipedTag, !isLock && isEquiped);
    SquadShowObject(cantEquipMask, !isLock && !isEquiped && equipped != 0);
    // The unlock text names the season level that opens the item. A missing level row is allowed
    // for by not reading its name id.
    if (isLock) {
        const auto row = config::TableSeasonLevel::Get(_data->unlockSeasonDan());
        const std::string danName = app::LT::GetText(row ? row->nameID : std::string());
        const framework::FormatArg args[] = {danName};
        engine::ui::SetText(unlockText, app::LT::GetText("UNLOCK_SEASON_DAN_CONSUMABLE", args));
    } else if (!isEquiped) {
        // A consumable without shop goods clears the cost text, so the price of an item shown
        // earlier in this widget does not remain.
        const data::ShopGoodsData* goods = data::ConsumableShopGoods(*_data);
        engine::ui::SetText(buyCost, goods != nullptr ? goods->priceWithIcon() : std::string());
    }
}

void SquadConsumableItem::OnDownTips() {
    KESTROW_PATCHABLE(SquadConsumableItem, OnDownTips);
    SquadShowTip(framework::ContextOf(*this), _data);
}

void SquadConsumableItem::OnUpTips() {
    KESTROW_PATCHABLE(SquadConsumableItem, OnUpTips);
    SquadCloseTip(framework::ContextOf(*this));
}

// ---- SquadChipItem ----

SquadChipItem::SquadChipItem() {
    RegisterHandlers<SquadChipItem>({
        {"OnClick", &SquadChipItem::OnClick},
        {"OnDownTips", &SquadChipItem::OnDownTips},
        {"OnUpTips", &SquadChipItem::OnUpTips},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(SquadChipItem);
}

// As with consumables, null data is stored but leaves the widgets as they were. The chip's stage
// sets the number of stars, apart from its level, which is shown as text.
void SquadChipItem::SetData(std::shared_ptr<const data::AccessoryData> chip, OnChip action) {
    KESTROW_PATCHABLE(SquadChipItem, SetData, chip, action);
    m_data = std::move(chip);
    m_onClickCallback = std::move(action);
    if (!m_data) {
        return;
    }
    SquadSprite(icon, m_data->icon());
    engine::ui::SetText(level, SquadLevelText(m_data->level()));
    SquadSprite(iconBg, m_data->iconBg());
    if (ui::UIRepeat* stars = starRepeat.Get()) {
        stars->SetRepeatCount(m_data->stage());
    }
    SquadSprite(typeIcon, m_data->typeIcon());
    SquadShowObject(tagUp, m_data->canUpgrade());
}

void SquadChipItem::OnClick() {
    KESTROW_PATCHABLE(SquadChipItem, OnClick);
    if (m_onClickCallback) {
        // The chip is passed back as stored, possibly null; the view's OnClickChip does the null
        // check.
        m_onClickCallback(m_data);
    }
}

void SquadChipItem::OnDownTips() {
    KESTROW_PATCHABLE(SquadChipItem, OnDownTips);
    SquadShowTip(framework::ContextOf(*this), m_data);
}

void SquadChipItem::OnUpTips() {
    KESTROW_PATCHABLE(SquadChipItem, OnUpTips);
    SquadCloseTip(framework::ContextOf(*this));
}

// ---- SquadView ----

SquadView::SquadView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SquadView);
}

// Only stores the id and asks for a refresh; the widgets are filled in OnRefresh.
void SquadView::SetContent(std::int32_t curProfessionID) {
    KESTROW_PATCHABLE(SquadView, SetContent, curProfessionID);
    m_curProfessionID = curProfessionID;
    Invalidate();
}

std::int32_t SquadView::curProfessionID() const {
    KESTROW_PATCHABLE(SquadView, curProfessionID);
    return m_curProfessionID;
}

// Looked up anew on each call, so the view holds no pointer that a change in the store could leave
// behind. Null when the store is absent or does not know the id; the setters below then show empty
// parts.
const data::ProfessionData* SquadView::curProfession() const {
    KESTROW_PATCHABLE(SquadView, curProfession);
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr ? store->GetData(m_curProfessionID) : nullptr;
}

bool SquadView::isSeasonOpen() const {
    KESTROW_PATCHABLE(SquadView, isSeasonOpen);
    const data::SeasonData* season = data::CurrentSeason();
    // No season counts as not open, the same as any state other than Open.
    return season != nullptr && season->state() == data::ESeasonState::Open;
}

// Refills the whole view from the current data. SetConsumable also closes the buy panel, so any
// refresh ends a purchase being entered, including the one that follows a completed purchase.
void SquadView::OnRefresh() {
    SetChips();
    SetGuns();
    SetConsumable();
    UpdateSeasonState();
    SetSkills();
    // Both buttons take the same index, 1 for an open season and 0 otherwise, so they cannot show
    // different states.
    const int state = isSeasonOpen() ? 1 : 0;
    if (ui::RadioObjects* radio = btnStartRadio.Get()) {
        radio->Radio(state);
    }
    if (ui::RadioObjects* radio = btnTeamRadio.Get()) {
        radio->Radio(state);
    }
}

void SquadView::OnUpdate() {
    // The countdown is text built from several lookups, so it is renewed on every tenth frame (10,
    // 20, 30), about six times a second at 60 frames. Only the season texts change here; the two
    // button radios wait for the next OnRefresh.
    if (engine::Time::frameCount() % 10 == 0) {
        UpdateSeasonState();
    }
}

void SquadView::SetGuns() {
    KESTROW_PATCHABLE(SquadView, SetGuns);
    const data::ProfessionData* profession = curProfession();
    // One handler serves both slots. A slot filled with null can still report a click, and
    // OnClickGun ignores a null gun.
    const auto onClick = [this](const data::GunData* gun) { OnClickGun(gun); };
    if (ui::PreparationGunItem* slot = primGun.Get()) {
        slot->SetData(profession != nullptr ? profession->primaryGunData() : nullptr, true, onClick);
    }
    if (ui::PreparationGunItem* slot = sndGun.Get()) {
        slot->SetData(profession != nullptr ? profession->secondaryGunData() : nullptr, false, onClick);
    }
}

// Collects the profession's chips and shows either the grid or the "no chips" object, never both.
// Without a profession the list is empty, which gives the same picture as a profession without
// chips.
void SquadView::SetChips() {
    KESTROW_PATCHABLE(SquadView, SetChips);
    const data::ProfessionData* profession = curProfession();
    std::vector<std::shared_ptr<const data::AccessoryData>> list;
    if (profession != nullptr) {
        for (const data::ChipHandle& handle : profession->accessories()) {
            // The profession keeps weak handles, so a chip may be gone by now. Locking gives null
            // for it, and the cast gives null for goods that are not accessories; neither gets an
            // item.
            if (auto chip = std::dynamic_pointer_cast<const data::AccessoryData>(handle.lock())) {
                list.push_back(std::move(chip));
            }
        }
    }
    SquadShowPart(chips, !list.empty());
    SquadShowObject(noChipsObj, list.empty());
    // The grid was hidden above, so its old items can stay as they are until there are chips to
    // show.
    if (list.empty()) {
        return;
    }
    if (ui::GridLayoutGroup* grid = chips.Get()) {
        grid->SetData<SquadChipItem>(&list, [this](int index, SquadChipItem& item,
                                                   const std::shared_ptr<const data::AccessoryData>& chip) {
            // The item reports only its chip, so the position is bound in here to let OnClickChip
            // know which slot was meant.
            item.SetData(chip, [this, index](const std::shared_ptr<const data::AccessoryData>& clicked) {
                OnClickChip(clicked, index);
            });
        });
    }
}

void SquadView::SetSkills() {
    KESTROW_PATCHABLE(SquadView, SetSkills);
    const data::ProfessionData* profession = curProfession();
    const data::ProfessionSkillData* active = profession != nullptr ? profession->activeSkill() : nullptr;
    const data::ProfessionSkillData* ultimate = profession != nullptr ? profession->ultimateSkill() : nullptr;
    // Icon and name are switched together, so a profession without one of the skills leaves no
    // stray icon or name from the profession shown before.
    const auto show = [](const engine::Handle<ui::Image>& icon, const engine::Handle<engine::ui::Text>& name,
                         const data::ProfessionSkillData* skill) {
        SquadShowPart(icon, skill != nullptr);
        SquadShowPart(name, skill != nullptr);
        if (skill != nullptr) {
            SquadSprite(icon, skill->icon());
            engine::ui::SetText(name, skill->name());
        }
    };
    show(activeSkillIcon, activeSkillName, active);
    show(ultimateSkillIcon, ultimateSkillName, ultimate);
}

// Fills the three fixed slots with the first consumables in the item proxy's order. With five
// consumables, the last two are not shown; with two, the third slot is hidden. If the proxy or the
// inventory is missing, the list is empty and all slots are hidden.
void SquadView::SetConsumable() {
    KESTROW_PATCHABLE(SquadView, SetConsumable);
    std::vector<std::shared_ptr<const data::ConsumableData>> consumables;
    auto* facade = SquadFacade(context());
    const ItemProxy* items = facade != nullptr ? facade->GetProxy<ItemProxy>() : nullptr;
    const data::IItemInventory* inventory = data::ItemInventory();
    if (items != nullptr && inventory != nullptr) {
        for (const data::ItemData* item : items->GetAll(data::ItemType::Consumable)) {
            // The proxy lists plain pointers, but a slot keeps its data after this call. The
            // inventory is therefore asked for a shared pointer to the same id, and an item it
            // cannot share as a consumable is left out.
            if (auto consumable =
                    std::dynamic_pointer_cast<const data::ConsumableData>(inventory->ShareItem(item->id()))) {
                consumables.push_back(std::move(consumable));
            }
        }
    }
    const engine::Handle<SquadConsumableItem>* slots[] = {&consumable1, &consumable2, &consumable3};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        SquadConsumableItem* slot = slots[i]->Get();
        // A slot that is not there is skipped without moving the others: slot i always takes
        // consumable i.
        if (slot == nullptr) {
            continue;
        }
        // Fewer consumables than slots: the empty slots are hidden rather than left showing nothing.
        slot->gameObject().SetActive(i < consumables.size());
        if (i >= consumables.size()) {
            continue;
        }
        slot->SetData(
            consumables[i], [this](const auto& c) { OnEquipConsumable(c); },
            [this](const auto& c) { OnRemoveConsumable(c); }, [this](const auto& c) { OnBuyConsumable(c); });
    }
    // The panel may still concern a consumable from before this refill, so it is closed along with
    // it.
    ShowOrHideConsumeBuyPanel(false);
}

// Called from both OnRefresh and OnUpdate. Without a season it returns early, and the texts keep
// what they last showed.
void SquadView::UpdateSeasonState() {
    KESTROW_PATCHABLE(SquadView, UpdateSeasonState);
    const data::SeasonData* season = data::CurrentSeason();
    if (season == nullptr) {
        return;
    }
    const bool open = season->state() == data::ESeasonState::Open;
    engine::ui::SetText(competitionText, open ? app::LT::GetText(season->seasonNameID()) +
                                                    app::LT::GetText("COMPETITION_SEASON")
                                              : app::LT::GetText("SEASON_CLOSE"));
    const app::TimeRemain& remain = season->seasonRemainTime();
    // The comparison is strict: with 86401 seconds left the text is in days, while with exactly
    // 86400 it is already the time form.
    const std::string left = remain.remain() > kSecondsADay ? remain.daysText() : remain.timeText();
    engine::ui::SetText(seasonTime,
                        app::LT::GetText(open ? "SEASON_COUNT_DOWN_TIME" : "SEASON_NEXT_BEGIN_IN") + left);
}

void SquadView::OnClickGun(const data::GunData* gun) {
    KESTROW_PATCHABLE(SquadView, OnClickGun, gun);
    if (gun == nullptr) {
        return;  // an empty slot
    }
    if (auto* facade = SquadFacade(context())) {
        facade->ShowModule(std::string(app::Modules::GunUpgrade), framework::Body(gun->uid()));
    }
}

void SquadView::OnClickChip(const std::shared_ptr<const data::AccessoryData>& chip, std::int32_t slotIndex) {
    KESTROW_PATCHABLE(SquadView, OnClickChip, chip, slotIndex);
    auto* facade = SquadFacade(context());
    if (!chip || facade == nullptr) {
        return;
    }
    // Tells the storage module which profession and slot it was opened for. The uid comes from the
    // profession's build at that slot; when the profession is not found it keeps the default of
    // the open data.
    data::ChipsStorageOpenData open;
    open.professionID = m_curProfessionID;
    open.slotID = slotIndex;
    open.canInlay = true;
    if (const data::ProfessionData* profession = curProfession()) {
        open.uid = profession->build().GetAccessotyUID(slotIndex);
    }
    facade->ShowModule(std::string(app::Modules::ChipsStorage), framework::Body(open));
}

void SquadView::OnEquipConsumable(const std::shared_ptr<const data::ConsumableData>& consumable) {
    KESTROW_PATCHABLE(SquadView, OnEquipConsumable, consumable);
    // Nothing is redrawn here. The request goes to the account proxy, and the slots change when an
    // event makes the view refresh.
    if (MainPlayerProxy* account = SquadAccountProxy(context()); account != nullptr && consumable) {
        account->ChangeBattleBuildConsumable(consumable->id());
    }
}

// Sends 0, the id that means "none". The build holds one consumable, so the argument is not needed
// to say which one goes.
void SquadView::OnRemoveConsumable(const std::shared_ptr<const data::ConsumableData>& consumable) {
    KESTROW_PATCHABLE(SquadView, OnRemoveConsumable, consumable);
    if (MainPlayerProxy* account = SquadAccountProxy(context())) {
        account->ChangeBattleBuildConsumable(0);
    }
}

// Opens the panel for one consumable and wires its buttons to the view. The amount being bought
// lives in the panel's purchaseCount; the view only asks for changes and reads it back in
// OnPurchaseSure.
void SquadView::OnBuyConsumable(const std::shared_ptr<const data::ConsumableData>& consumable) {
    KESTROW_PATCHABLE(SquadView, OnBuyConsumable, consumable);
    ConsumeableBuyPanel* panel = consumeableBuyPanel.Get();
    if (panel == nullptr || !consumable) {
        return;
    }
    ShowOrHideConsumeBuyPanel(true);
    panel->SetData(
        consumable, [this] { OnAdd(); }, [this] { OnSubtract(); }, [this] { OnMax(); },
        [this](const data::ConsumableData& c) { OnPurchaseSure(c); }, [this] { OnClose(); });
}

void SquadView::OnAdd() {
    KESTROW_PATCHABLE(SquadView, OnAdd);
    if (ConsumeableBuyPanel* panel = consumeableBuyPanel.Get()) {
        panel->AddCount(1);
    }
}

void SquadView::OnSubtract() {
    KESTROW_PATCHABLE(SquadView, OnSubtract);
    if (ConsumeableBuyPanel* panel = consumeableBuyPanel.Get()) {
        panel->RemoveCount(1);
    }
}

void SquadView::OnMax() {
    KESTROW_PATCHABLE(SquadView, OnMax);
    if (ConsumeableBuyPanel* panel = consumeableBuyPanel.Get()) {
        panel->MaxCount();
    }
}

void SquadView::OnClose() {
    KESTROW_PATCHABLE(SquadView, OnClose);
    // The count goes back to 1 before the panel is hidden, so a closed purchase does not pass its
    // amount on to the next one.
    ResetPurchaseCount();
    ShowOrHideConsumeBuyPanel(false);
}

void SquadView::ResetPurchaseCount() {
    KESTROW_PATCHABLE(SquadView, ResetPurchaseCount);
    if (ConsumeableBuyPanel* panel = consumeableBuyPanel.Get()) {
        panel->purchaseCount = 1;
        panel->SetCount();
    }
}

void SquadView::ShowOrHideConsumeBuyPanel(bool isShow) {
    KESTROW_PATCHABLE(SquadView, ShowOrHideConsumeBuyPanel, isShow);
    SquadShowPart(consumeableBuyPanel, isShow);
}

// Makes the checks that ShopProxy::SendPurchase leaves to its caller, then sends the purchase. The
// amount is read from the panel, so without a panel it is 0 and nothing is bought.
void SquadView::OnPurchaseSure(const data::ConsumableData& consumable) {
    KESTROW_PATCHABLE(SquadView, OnPurchaseSure, consumable);
    ConsumeableBuyPanel* panel = consumeableBuyPanel.Get();
    const data::ShopGoodsData* goods = data::ConsumableShopGoods(consumable);
    const std::int32_t count = panel != nullptr ? panel->purchaseCount : 0;
    if (goods == nullptr || count <= 0) {
        return;
    }
    const data::IOwnAccount* account = data::OwnAccount();
    const std::int64_t held = account != nullptr ? account->data().GetCurrencyAmount(goods->priceType()) : 0;
    // The whole amount must be covered: at 30 each and a count of 4 the cost is 120, so 119 held
    // gives the toast and 120 goes through. No account counts as holding 0. After the toast the
    // panel stays open with its count, so the player can lower it.
    if (held < goods->originPrice() * count) {
        const std::string currency = goods->priceData().name();
        const framework::FormatArg args[] = {currency};
        SquadShowToast(toast, context(), app::LT::GetText("TOAST_CURRENCY_NOT_ENOUGH", args));
        return;
    }
    auto* facade = SquadFacade(context());
    if (ShopProxy* shop = facade != nullptr ? facade->GetProxy<ShopProxy>() : nullptr) {
        shop->SendPurchase(*goods, count);
    }
    // Only the count is reset. The panel closes when the purchased event refreshes the view and
    // SetConsumable runs.
    ResetPurchaseCount();
}

// ---- SquadModule ----

void SquadModule::OnInit() {
    KESTROW_PATCHABLE(SquadModule, OnInit);
    StackMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    observer->RegisterT<ShopPurchasedData>(
        names::Shop::PURCHASED,
        framework::Callback<const ShopPurchasedData&>([this](const ShopPurchasedData&) { RefreshUI(); }));
    observer->Register(names::HallPlayer::SQUAD_CHANGED,
                       framework::Callback<>::Bind<&SquadModule::RefreshUI>(this));
    observer->Register(names::Season::INFO_UPDATE,
                       framework::Callback<>::Bind<&SquadModule::RefreshUI>(this));
    RegisterUIHandler("OnClickTeamGroup", [this](framework::UIArgs) { OnClickTeamGroup(); });
    RegisterUIHandler("OnClickStartBattle", [this](framework::UIArgs) { OnClickStartBattle(); });
    RegisterUIHandler("OnClickSkillActive", [this](framework::UIArgs) { OnClickSkillActive(); });
    RegisterUIHandler("OnClickSkillUltimate", [this](framework::UIArgs) { OnClickSkillUltimate(); });
    RegisterUIHandler("OnClickHint", [this](framework::UIArgs) { OnClickHint(); });
}

// The body may name the profession to show; otherwise the account's current one is used, or 0
// without an account. The pointer form of any_cast gives null instead of throwing when the body is
// empty or of another type. The match is exact, so a 64-bit id would be taken as no id.
void SquadModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    SquadView* view = innerView();
    if (view == nullptr) {
        return;
    }
    if (const auto* id = std::any_cast<std::int32_t>(&data)) {
        view->SetContent(*id);
        return;
    }
    const data::IOwnAccount* account = data::OwnAccount();
    view->SetContent(account != nullptr ? account->build().professionID() : 0);
}

// Keeps the profession chosen in OnOpen. A change of the account's own profession does not switch
// the view to it.
void SquadModule::RefreshUI() {
    KESTROW_PATCHABLE(SquadModule, RefreshUI);
    if (SquadView* view = innerView()) {
        view->Invalidate();
    }
}

void SquadModule::SetToast(SquadToast toast) {
    KESTROW_PATCHABLE(SquadModule, SetToast, toast);
    // Covers the toasts the module raises itself. An empty sink is allowed and leads back to the
    // context's Toast in SquadShowToast.
    m_toast = std::move(toast);
}

void SquadModule::OnClickTeamGroup() {
    KESTROW_PATCHABLE(SquadModule, OnClickTeamGroup);
    if (auto* facade = SquadFacade(context())) {
        facade->ShowModule(std::string(app::Modules::Team));
    }
}

// Starts a season match only when nothing stands in the way, testing the penalty first and the
// team second. A player with both therefore sees only the penalty text, and each refusal returns
// before the match service is reached.
void SquadModule::OnClickStartBattle() {
    KESTROW_PATCHABLE(SquadModule, OnClickStartBattle);
    const data::SeasonData* season = data::CurrentSeason();
    if (season != nullptr && season->isInPenalty()) {
        // The toast has three lines: the refusal, the countdown's caption and the time left. The
        // time is fixed when the text is built, so it does not run down while the toast shows.
        SquadShowToast(m_toast, context(),
                       app::LT::GetText("TOAST_ESCAPE_PUNISHMENT_NO_ENTER") + "\n" +
                           app::LT::GetText("TOAST_ESCAPE_PUNISHMENT_COUNT_DOWN") + "\n" +
                           season->penaltyRemain().triText());
        return;
    }
    data::ITeamParty* team = data::TeamParty();
    if (team != nullptr && team->isTeamBuilt()) {
        SquadShowToast(m_toast, context(), app::LT::GetText("MESSAGE_GROUP_BATTLE_DES"));
        return;
    }
    if (data::IMatchService* match = data::MatchService()) {
        match->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    }
}

// Shared by both skill buttons, which open the same module for the profession and do not say which
// skill was clicked. A locked profession opens nothing.
void SquadModule::OpenProfessionSkill() {
    const SquadView* view = innerView();
    const data::ProfessionData* profession = view != nullptr ? view->curProfession() : nullptr;
    if (profession == nullptr || profession->isLocked()) {
        return;
    }
    if (auto* facade = SquadFacade(context())) {
        facade->ShowModule(std::string(app::Modules::ProfessionSkill), framework::Body(profession->id()));
    }
}

void SquadModule::OnClickSkillActive() {
    KESTROW_PATCHABLE(SquadModule, OnClickSkillActive);
    OpenProfessionSkill();
}

void SquadModule::OnClickSkillUltimate() {
    KESTROW_PATCHABLE(SquadModule, OnClickSkillUltimate);
    OpenProfessionSkill();
}

void SquadModule::OnClickHint() {
    KESTROW_PATCHABLE(SquadModule, OnClickHint);
    using app::event::MessageBox;
    // The rules box needs no answer, so unlike the purchase handling box it is given no result
    // callback and its id is not kept. Without a registry the event is not sent and the box does
    // not appear.
    auto& box = MessageBox::Get("SEASON_CHALLENGE_BOX_RULES_TITTLE", "SEASON_RULE_DES", std::nullopt, false,
                                app::event::EMessageBoxType::Normal, app::event::EMessageBoxStyle::OKClose,
                                engine::ui::TextAnchor::MiddleLeft);
    if (auto* facade = SquadFacade(context())) {
        facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

}  // namespace kestrow::hall
