/*
 * Draws the shop screen from the data ShopProxy holds and turns taps and events into proxy calls
 * or redraws. The view's navigation state is a single shop type; the shop itself is looked up
 * again through the proxy whenever it is needed. ShopModule writes that type when the screen is
 * opened, restored from a stack context or sent to another tab, and then asks for a redraw. Server
 * results come back as the PURCHASED and REFRESHED events, whose handlers invalidate the view.
 * Between redraws, OnUpdate touches only the countdown texts and whether they are shown.
 */
#include "hall/shop/ShopModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shop/ShopProxy.h"

namespace kestrow::hall {

namespace {

namespace names = app::event::names;
using data::ShopType;

// Counted in frames, not in time: at 60 frames per second the countdowns are rewritten 6 times a
// second, at 30 frames 3 times.
constexpr std::int64_t kCountdownFrames = 10;

template <class C>
void ShowShopViewPart(const engine::Handle<C>& component, bool shown) {
    if (C* c = component.Get()) {
        c->gameObject().SetActive(shown);
    }
}
// A game object handle also matches the template above, but a non-template function wins overload
// resolution, so this version runs and switches the object itself.
void ShowShopViewPart(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

// A set sink replaces the scene's toast entirely; with neither at hand the message is dropped
// silently. The arguments are passed on as a span, so they must live until the call returns, and a
// sink that keeps them has to copy them.
void ShowShopToast(const ShopToast& sink, const framework::Context& context, std::string_view key,
                   std::span<const framework::FormatArg> args) {
    if (sink) {
        sink(key, args);
    } else if (app::Toast* toast = context.get<app::Toast>()) {
        toast->Show(key, args);
    }
}

// --- the view ---

void ShopView::Awake() {
    if (ui::MenuPanel* menu = menuHolder.Get()) {
        // The panel reports a tab's position, not a shop. OnClickMenu maps it back through
        // GetShops, the same list RefreshMenu fills the tabs from, so both must keep one order.
        menu->SetOnSelect([this](int index) { OnClickMenu(index); });
    }
}

ShopType ShopView::shopType() const {
    KESTROW_PATCHABLE(ShopView, shopType);
    return m_shopType;
}

void ShopView::SetShopType(ShopType type) {
    KESTROW_PATCHABLE(ShopView, SetShopType, type);
    m_shopType = type;
}

ShopProxy* ShopView::proxy() const {
    KESTROW_PATCHABLE(ShopView, proxy);
    return context().proxy<ShopProxy>();
}

// Null without a proxy or while the selected shop has not been delivered. The pointer belongs to
// the proxy, and a refresh of all shops destroys the old ShopData objects, so fetch it again
// rather than keep it across a reply.
const data::ShopData* ShopView::curShop() const {
    KESTROW_PATCHABLE(ShopView, curShop);
    const ShopProxy* shops = proxy();
    return shops != nullptr ? shops->GetShop(m_shopType) : nullptr;
}

std::vector<data::ShopData*> ShopView::GetShops() const {
    KESTROW_PATCHABLE(ShopView, GetShops);
    const data::ShopData* shop = curShop();
    const ShopProxy* shops = proxy();
    // The group is read from the selected shop, so an unknown selection gives no tabs at all;
    // there is no fallback to another group.
    if (shop == nullptr || shops == nullptr) {
        return {};
    }
    // The local keeps the returned list alive while its entries are copied out. Only pointers are
    // copied; the shops remain the proxy's.
    auto list = shops->GetDisplayShops(static_cast<data::ShopGroupType>(shop->groupType()));
    return std::vector<data::ShopData*>(list->begin(), list->end());
}

void ShopView::SetToast(ShopToast toast) {
    KESTROW_PATCHABLE(ShopView, SetToast, toast);
    // Copy first, move second: the other way round the view could be left with an emptied function
    // and fall back to the scene's toast.
    m_toast = toast;
    if (ShopMessageBox* box = messageBox.Get()) {
        box->SetToast(std::move(toast));
    }
}

void ShopView::ResetUI() {
    KESTROW_PATCHABLE(ShopView, ResetUI);
    InvalidateNow();
}

void ShopView::OnRefresh() {
    RefreshMenu();
    RefreshShop();
}

void ShopView::RefreshMenu() {
    KESTROW_PATCHABLE(ShopView, RefreshMenu);
    ui::MenuPanel* menu = menuHolder.Get();
    if (menu == nullptr) {
        return;
    }
    const std::vector<data::ShopData*> shops = GetShops();
    menu->SetData(shops, [](int, ui::MenuPanelItem::Data& tab, data::ShopData* shop) {
        tab.title = shop->name();
        tab.icon = shop->icon();
        tab.isSale = shop->hasDiscount();
        tab.saleCountDown = shop->discountTime();
    });
    // Turns the selected type into a tab position: if it is the type of the third shop in the
    // list, Select gets 2. A selected shop that is not displayed, such as the activity shop while
    // no activity runs, finds no match and the strip's selection is left alone.
    const auto it = std::find_if(shops.begin(), shops.end(),
                                 [this](const data::ShopData* s) { return s->type() == m_shopType; });
    if (it != shops.end()) {
        menu->Select(static_cast<int>(it - shops.begin()));
    }
}

void ShopView::RefreshShop() {
    KESTROW_PATCHABLE(ShopView, RefreshShop);
    const data::ShopData* shop = curShop();
    // Set here as well as in UpdateRefreshState, so the label need not wait for the next countdown
    // tick. It is also hidden when there is no shop, a case in which UpdateRefreshState returns
    // early.
    ShowShopViewPart(timeLimitedObj, shop != nullptr && shop->hasDiscount());
    RefreshGoods();
    RefreshAD();
}

void ShopView::RefreshGoods() {
    KESTROW_PATCHABLE(ShopView, RefreshGoods);
    // Cleared before the lookup, so a missing shop binds an empty list instead of leaving the
    // previous shop's goods on screen.
    m_goods.clear();
    if (const data::ShopData* shop = curShop()) {
        for (const data::ShopGoodsData* goods : shop->GetShopGoodsAllSorted()) {
            m_goods.push_back(goods);
        }
    }
    ui::ListLayoutGroup* list = goodsItemGroup.Get();
    ShopGoodsItem* templ = goodsItemTemplate.Get();
    if (list == nullptr || templ == nullptr) {
        return;
    }
    const ShopProxy* shops = proxy();
    list->SetData<ShopGoodsItem>(
        *templ, m_goods, [this, shops](int, ShopGoodsItem& item, const data::ShopGoodsData* goods) {
            // Only IAP goods get a price text; other goods get null and leave the price to the
            // cell. The pointer handed over refers to this local, so it is valid only while
            // SetData runs.
            std::optional<std::string> price;
            if (goods->IsIAP() && shops != nullptr) {
                price = shops->GetIAPPrice(goods->id());
            }
            item.SetData(
                *goods, [this](const data::ShopGoodsData& g) { OnClickItem(g); }, price ? &*price : nullptr);
        });
}

void ShopView::RefreshAD() {
    KESTROW_PATCHABLE(ShopView, RefreshAD);
    m_ads.clear();
    if (const ShopProxy* shops = proxy()) {
        m_ads = shops->GetADGoods();
    }
    // Also reached without a proxy, as the list was cleared above. The single null entry makes the
    // grid bind one cell with null goods, so the item's SetData has to accept null.
    if (m_ads.empty()) {
        m_ads.push_back(nullptr);  // the coming-soon advertisement
    }
    if (ui::GridLayoutGroup* grid = advertisementGroup.Get()) {
        // The grid is given the address of the member, which is still valid after this method
        // returns; a local vector's would not be.
        grid->SetData<ShopAdvertisementItem>(
            &m_ads, [this](int, ShopAdvertisementItem& item, const data::ShopGoodsData* goods) {
                item.SetData(goods, [this](const data::ShopGoodsData& g) { OnClickAd(g); });
            });
    }
}

void ShopView::OnClickMenu(int index) {
    KESTROW_PATCHABLE(ShopView, OnClickMenu, index);
    const std::vector<data::ShopData*> shops = GetShops();
    // The tap refers to the tabs as last drawn, while the list is built afresh and may have become
    // shorter. With 3 shops, index 2 picks the last one and index 3 is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= shops.size()) {
        return;
    }
    m_shopType = shops[static_cast<std::size_t>(index)]->type();
    Invalidate();
}

void ShopView::OnClickItem(const data::ShopGoodsData& goods) {
    KESTROW_PATCHABLE(ShopView, OnClickItem, goods);
    if (goods.isSoldOut()) {
        ShowShopToast(m_toast, context(), "MSGBOX_SHOP_MERCHANDISE_SOLD_OUT");
        return;
    }
    if (ShopMessageBox* box = messageBox.Get()) {
        // The context goes in before Show, so the box already has it when it starts to fill
        // itself.
        box->SetContext(context());
        box->Show(goods);
    }
}

void ShopView::OnClickExchange(const data::ShopGoodsData& goods) {
    KESTROW_PATCHABLE(ShopView, OnClickExchange, goods);
    if (ShopMessageBox* box = messageBox.Get()) {
        box->SetContext(context());
        box->Show(goods);
    }
}

// An advertisement leads to a shop page instead of the purchase box; the page is that of the shop
// its goods belong to.
void ShopView::OnClickAd(const data::ShopGoodsData& goods) {
    KESTROW_PATCHABLE(ShopView, OnClickAd, goods);
    ShopMessageBox::GotoPage(context(), static_cast<ShopType>(goods.shopType()));
}

void ShopView::OnUpdate() {
    if (engine::Time::frameCount() % kCountdownFrames == 0) {
        UpdateRefreshState();
    }
}

void ShopView::UpdateRefreshState() {
    KESTROW_PATCHABLE(ShopView, UpdateRefreshState);
    const data::ShopData* shop = curShop();
    if (shop == nullptr) {
        return;
    }
    const bool discounted = shop->hasDiscount();
    ShowShopViewPart(timeLimitedObj, discounted);
    if (discounted) {
        SetText(timeLimited, app::LT::GetText("SHOP_TIME_LIMITED_DISCOUNT") +
                                 app::TimeRemain(shop->discountTime()).duoText());
    }
    // This only displays the time left. Asking for new shops once it has run out is the work of
    // ShopProxy::CheckAutoRefresh.
    const bool auto_ = shop->hasAutoRefresh();
    ShowShopViewPart(refreshHintGO, auto_);
    if (auto_) {
        SetText(refreshTimeText, shop->autoRefreshRemain().timeText());
    }
}

// --- the module ---

void ShopModule::OnInit() {
    KESTROW_PATCHABLE(ShopModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickRefresh", [this](framework::UIArgs) { OnClickRefresh(); });
    framework::IEventObserver* observer = eventObserver();
    // Payload types must agree with the senders in ShopProxy: PURCHASED carries ShopPurchasedData,
    // GOTO_SHOP a ShopType, and REFRESHED nothing.
    observer->RegisterT<ShopPurchasedData>(names::Shop::PURCHASED,
                                           framework::Callback<const ShopPurchasedData&>(
                                               [this](const ShopPurchasedData& p) { OnPurchased(p); }));
    observer->Register(names::Shop::REFRESHED, framework::Callback<>([this] { OnRefreshShop(); }));
    observer->RegisterT<ShopType>(
        names::Shop::GOTO_SHOP,
        framework::Callback<const ShopType&>([this](const ShopType& t) { OnGotoSubMenu(t); }));
    observer->Register(names::Application::RESUME, framework::Callback<>([this] { OnApplicationResumed(); }));
}

ShopType ShopModule::ShopTypeOf(const framework::Body& data) {
    KESTROW_PATCHABLE_STATIC(ShopModule, ShopTypeOf, data);
    if (!data.has_value()) {
        return ShopType::Material;
    }
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches the
    // exact stored type, so an integer with the enum's number is not accepted, and each kind of
    // string below needs its own attempt.
    if (const auto* type = std::any_cast<ShopType>(&data)) {
        return *type;
    }
    std::string_view text;
    if (const auto* s = std::any_cast<std::string>(&data)) {
        text = *s;
    } else if (const auto* v = std::any_cast<std::string_view>(&data)) {
        // The text is a view into the body and is used only within this call.
        text = *v;
    } else if (const auto* c = std::any_cast<const char*>(&data); c != nullptr && *c != nullptr) {
        text = *c;
    }
    if (const auto named = data::ShopTypeFromName(text)) {
        return *named;
    }
    engine::LogWarning(
        fmt::format("Shop: open data \"{}\" names no shop type; the material shop shown", text));
    return ShopType::Material;
}

void ShopModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (ShopView* view = innerView()) {
        // The type must be set before ResetUI, which redraws at once from it. Hiding the box keeps
        // goods picked on an earlier visit from staying above the newly opened shop.
        view->SetShopType(ShopTypeOf(data));
        if (ShopMessageBox* box = view->messageBox.Get()) {
            box->Hide();
        }
        view->ResetUI();
    }
}

framework::StackContextPtr ShopModule::GetContext() {
    KESTROW_PATCHABLE(ShopModule, GetContext);
    auto context = std::make_shared<ShopContext>();
    if (const ShopView* view = innerView()) {
        context->shopType = view->shopType();
    }
    return context;
}

void ShopModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(ShopModule, SetContext, context);
    StackMediator::SetContext(context);
    // The cast yields null for a null context and for another module's context; the current
    // selection then stays as it is.
    const auto* shop = dynamic_cast<const ShopContext*>(context.get());
    ShopView* view = innerView();
    if (shop != nullptr && view != nullptr) {
        view->SetShopType(shop->shopType);
        view->ResetUI();
    }
}

void ShopModule::OnPurchased(const ShopPurchasedData& pdata) {
    KESTROW_PATCHABLE(ShopModule, OnPurchased, pdata);
    // A chest gets its opening scene, found by using the goods' subtype as the row key; other
    // goods let their gains fly to the currency display. A missing row costs only the scene, since
    // ShopProxy books the gains before it sends this event.
    if (pdata.goods && pdata.goods->type() == static_cast<std::int32_t>(data::GoodsType::CHEST)) {
        if (const auto chest = config::TableChest::Get(pdata.goods->subType())) {
            data::OpenChest::Show(context(), chest->level, pdata.gains);
        } else {
            engine::LogWarning(fmt::format("Shop: chest {} has no row; no opening", pdata.goods->subType()));
        }
    } else {
        CurrencyFlyManager::Play(&pdata.gains);
    }
    Invalidate();
}

void ShopModule::OnRefreshShop() {
    KESTROW_PATCHABLE(ShopModule, OnRefreshShop);
    Invalidate();
}

void ShopModule::OnGotoSubMenu(ShopType shopType) {
    KESTROW_PATCHABLE(ShopModule, OnGotoSubMenu, shopType);
    // An active screen just switches its selection. Otherwise the type travels as open data and is
    // read back by ShopTypeOf, which is why the body must hold a ShopType and not its number.
    if (IsActive()) {
        if (ShopView* view = innerView()) {
            view->SetShopType(shopType);
            view->Invalidate();
        }
        return;
    }
    Open(framework::Body(shopType));
}

void ShopModule::OnApplicationResumed() {
    KESTROW_PATCHABLE(ShopModule, OnApplicationResumed);
    if (!IsActive()) {
        return;
    }
    if (auto* shops = context().proxy<ShopProxy>()) {
        shops->ResumeIAP();
    }
}

void ShopModule::OnClickRefresh() {
    KESTROW_PATCHABLE(ShopModule, OnClickRefresh);
    ShopView* view = innerView();
    const data::ShopData* shop = view != nullptr ? view->curShop() : nullptr;
    if (shop == nullptr) {
        return;
    }
    using app::event::MessageBox;
    if (shop->isMaxRefreshTimes()) {
        MessageBox::Show(context(), "MSGBOX_SHOP_REFRESH_FAILED", "MSGBOX_SHOP_REFRESH_TIME_MAX");
        return;
    }
    const data::CurrencyData& cost = shop->refreshCost();
    const ShopType type = shop->type();
    // Keep this a reference: the show event carries the box's address, and a local copy would be
    // gone once this method returns.
    auto& box = MessageBox::Get(
        "MSGBOX_SHOP_REFRESH_TITLE", "MSGBOX_SHOP_REFRESH_CONTENT", static_cast<std::int32_t>(cost.type()),
        cost.amount(),
        MessageBox::ResultCallback([type, context = context()](app::event::MessageBoxResult result) {
            if (result.result != app::event::EMessageBoxResult::OK) {
                return;
            }
            // Runs when the player answers, perhaps after a refresh has replaced the shop. The
            // callback therefore holds only the type and a context copy, and finds the proxy anew.
            if (auto* shops = context.proxy<ShopProxy>()) {
                shops->SendRefresh(type);
            }
        }));
    box.placeHolder = {std::any(cost.xamountWithIcon())};
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

}  // namespace kestrow::hall
