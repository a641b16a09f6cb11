/*
 * Holds the shops as the server last sent them, sends refresh and purchase requests, and announces
 * the results as events. Snapshots and refresh replies both end in UpdateData, which fills the
 * dictionary that owns the shops and rebuilds the flat list of raw pointers beside it. A purchase
 * reply instead changes one goods line in place and books costs and gains on the account. OnInit
 * publishes the proxy as shop store, purchase service and currency pages, and OnDestroy withdraws
 * it. Update watches for expired shops and asks for new ones at a limited rate.
 */
#include "hall/shop/ShopProxy.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/modules/Modules.h"
#include "app/ui/Purse.h"
#include "app/util/IntervalSend.h"
#include "data/mission/MissionServices.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::ShopData;
using data::ShopType;

constexpr std::string_view kRefreshThrottle = "ShopRefresh";

// The page of each currency the hall sells: a shop page, or the event screen (no shop type).
struct CurrencyPageRow {
    app::CurrencyType currency;
    std::optional<ShopType> shop;
};
// A currency without a row has no page: HasCurrencyPage then answers false and ShowCurrencyPage
// does nothing.
constexpr CurrencyPageRow kCurrencyPages[] = {
    {app::CurrencyType::FUND, ShopType::Fund},
    {app::CurrencyType::DIAMOND, ShopType::Diamond},
    {app::CurrencyType::EVENT_TICKET, std::nullopt},
};

// Two kinds of absence must be kept apart: a null result means the currency has no page, while a
// row with an empty shop means the event screen. The pointer refers to the constant table and
// stays valid.
const CurrencyPageRow* FindCurrencyPage(std::int32_t currencyType) {
    for (const CurrencyPageRow& row : kCurrencyPages) {
        if (static_cast<std::int32_t>(row.currency) == currencyType) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

ShopProxy::ShopProxy(std::weak_ptr<MainPlayerProxy> account, std::weak_ptr<app::IBillingService> billing)
    : m_account(std::move(account)), m_billing(std::move(billing)) {
    // Takes the members because the parameters have already been moved from. Both are weak
    // pointers, so the proxy keeps neither the account nor the billing service alive and has to
    // lock them for use.
    KESTROW_PATCHABLE_CONSTRUCTOR(ShopProxy, m_account, m_billing);
}

ShopProxy::~ShopProxy() = default;

void ShopProxy::OnInit() {
    KESTROW_PATCHABLE(ShopProxy, OnInit);
    HallFeatureProxy::OnInit();
    m_refreshAll = framework::Callback<>::Bind<&ShopProxy::SendRefreshAll>(this);
    SetUpBilling();
    // shared_from_this needs a shared_ptr that already owns the proxy, so this cannot move to the
    // constructor. The inner cast goes down to ShopProxy, the outer one up to the interface being
    // published.
    data::SetShopStore(std::static_pointer_cast<const data::IShopStore>(
        std::static_pointer_cast<ShopProxy>(shared_from_this())));
    data::SetShopPurchase(std::static_pointer_cast<data::IShopPurchase>(
        std::static_pointer_cast<ShopProxy>(shared_from_this())));
    app::SetCurrencyPages(std::static_pointer_cast<app::ICurrencyPages>(
        std::static_pointer_cast<ShopProxy>(shared_from_this())));
}

void ShopProxy::OnDestroy() {
    KESTROW_PATCHABLE(ShopProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Only our own face: the proxy of the next login may already have set its own.
    if (app::FindFace<const data::IShopStore>() == static_cast<const data::IShopStore*>(this)) {
        data::SetShopStore({});
    }
    if (app::FindFace<data::IShopPurchase>() == static_cast<data::IShopPurchase*>(this)) {
        data::SetShopPurchase({});
    }
    if (app::CurrencyPages() == static_cast<app::ICurrencyPages*>(this)) {
        app::SetCurrencyPages({});
    }
}

void ShopProxy::Update() {
    KESTROW_PATCHABLE(ShopProxy, Update);
    HallFeatureProxy::Update();
    CheckAutoRefresh();
}

// The player's own refresh: a single shop, with the pay flag set. Nothing is charged here; the
// costs come with the reply and are booked in UpdateData.
void ShopProxy::SendRefresh(ShopType type) {
    KESTROW_PATCHABLE_OVERLOAD(ShopProxy, static_cast<void (ShopProxy::*)(ShopType)>(&ShopProxy::SendRefresh),
                               "SendRefreshShop", type);
    SendRefresh(true, static_cast<std::int32_t>(type));
}

// The unpaid counterpart for an expired countdown. It asks for every shop at once, and a reply
// that carries kAllShops replaces the whole dictionary.
void ShopProxy::SendRefreshAll() {
    KESTROW_PATCHABLE(ShopProxy, SendRefreshAll);
    SendRefresh(false, kAllShops);
}

void ShopProxy::SendRefresh(bool isActively, std::int32_t shopID) {
    KESTROW_PATCHABLE_OVERLOAD(ShopProxy,
                               static_cast<void (ShopProxy::*)(bool, std::int32_t)>(&ShopProxy::SendRefresh),
                               "SendRefresh", isActively, shopID);
    message::ShopRefreshRequest request;
    request.set_ispay(isActively);
    request.set_shopid(shopID);
    Ask<message::ShopRefreshReply>(ids::ShopRefreshRequest, request, ids::ShopRefreshReply,
                                   [this](const message::ShopRefreshReply& reply) { UpdateData(reply); });
}

void ShopProxy::UpdateData(const message::ShopRefreshReply& msg) {
    KESTROW_PATCHABLE(ShopProxy, UpdateData, msg);
    // With shops 1, 2 and 3 held, a full reply listing 1 and 2 drops shop 3, whereas a reply for
    // shop 2 alone updates it and keeps the others.
    if (msg.shopid() == kAllShops) {
        m_shopDataDict.Clear();
    }
    // After a full reply these raw pointers refer to destroyed shops, so the list is emptied
    // before anything can read it.
    m_shopList.clear();
    for (const message::ShopInfo& info : msg.shopinfos()) {
        // A shop already held is updated in place, so its address stays the same for those who
        // point to it; only an unknown ID creates a new object.
        ShopData* shop = FindShop(info.shopid());
        if (shop == nullptr) {
            shop = m_shopDataDict.Set(info.shopid(), std::make_unique<ShopData>()).get();
        }
        shop->SetData(info);
    }
    RebuildList();
    if (msg.costs_size() > 0) {
        if (auto account = m_account.lock()) {
            account->Cost(msg.costs());
        } else {
            engine::LogWarning("Shops: no own account to pay the refresh");
        }
    }
    // Sent last, because the handlers redraw from the proxy and must find the new list and the
    // paid costs in place.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::Shop::REFRESHED);
    }
}

void ShopProxy::RebuildList() {
    m_shopList.clear();
    m_shopList.reserve(m_shopDataDict.Count());
    // The dictionary's order becomes the order of the tabs, since GetDisplayShops filters this
    // list without sorting it.
    for (const auto& [id, shop] : m_shopDataDict) {
        m_shopList.push_back(shop.get());
    }
}

// The result is borrowed from the dictionary, or null for an unknown ID. A full refresh ends its
// life.
ShopData* ShopProxy::FindShop(std::int32_t shopID) const {
    const auto* shop = m_shopDataDict.Find(shopID);
    return shop != nullptr ? shop->get() : nullptr;
}

const ShopData* ShopProxy::GetShop(std::int32_t shopID) const {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy, static_cast<const ShopData* (ShopProxy::*)(std::int32_t) const>(&ShopProxy::GetShop),
        "GetShopById", shopID);
    return FindShop(shopID);
}

const ShopData* ShopProxy::GetShop(ShopType shopType) const {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy, static_cast<const ShopData* (ShopProxy::*)(ShopType) const>(&ShopProxy::GetShop),
        "GetShop", shopType);
    // A shop's ID and the number of its ShopType are the same value, so the cast is the whole
    // mapping.
    return FindShop(static_cast<std::int32_t>(shopType));
}

const std::vector<ShopData*>& ShopProxy::GetShops() const {
    KESTROW_PATCHABLE(ShopProxy, GetShops);
    return m_shopList;
}

ShopProxy::ShopList ShopProxy::GetDisplayShops(data::ShopGroupType groupType) const {
    KESTROW_PATCHABLE(ShopProxy, GetDisplayShops, groupType);
    const data::IActivityState* activity = data::ActivityState();
    // A missing activity service counts as no activity, which hides the activity shop below.
    const bool hasActivity = activity != nullptr && activity->hasActivity();
    ShopList shops;
    for (ShopData* shop : m_shopList) {
        const auto row = shop->table();
        // A shop without a table row is left out too, as neither its group nor its display flag
        // can be known.
        if (!row || row->shopGroupType != static_cast<std::int32_t>(groupType) || !row->display) {
            continue;
        }
        if (shop->type() == ShopType::Activity && !hasActivity) {
            continue;
        }
        shops->push_back(shop);
    }
    return shops;
}

std::vector<const data::ShopGoodsData*> ShopProxy::GetADGoods() const {
    KESTROW_PATCHABLE(ShopProxy, GetADGoods);
    std::vector<const data::ShopGoodsData*> goods;
    // Walks all shops held, not just the displayed ones, so an advertisement may come from a shop
    // that has no tab. The pointers are borrowed and last no longer than the shops' present goods.
    for (const auto& [id, shop] : m_shopDataDict) {
        for (const data::ShopGoodsData* line : shop->GetShopGoodsAll()) {
            if (line->isAD()) {
                goods.push_back(line);
            }
        }
    }
    return goods;
}

void ShopProxy::SendPurchase(const data::ShopGoodsData& shopGoodsData, std::int32_t goodsAmount) {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy,
        static_cast<void (ShopProxy::*)(const data::ShopGoodsData&, std::int32_t)>(&ShopProxy::SendPurchase),
        "SendPurchase", shopGoodsData, goodsAmount);
    // Only IDs and the amount are sent. Costs and gains are taken from the reply, so nothing is
    // booked until it arrives.
    message::ShopPurchaseRequest request;
    request.set_goodsid(shopGoodsData.id());
    request.set_shopid(shopGoodsData.shopID());
    request.set_goodsamount(goodsAmount);
    // A copy: a refresh before the reply may replace the shop's goods.
    auto requested = std::make_shared<const data::ShopGoodsData>(shopGoodsData);
    Ask<message::ShopPurchaseReply>(
        ids::ShopPurchaseRequest, request, ids::ShopPurchaseReply,
        [this, requested](const message::ShopPurchaseReply& reply) { OnPurchaseReply(reply, requested); });
}

void ShopProxy::OnPurchaseReply(const message::ShopPurchaseReply& msg,
                                const std::shared_ptr<const data::ShopGoodsData>& data) {
    KESTROW_PATCHABLE(ShopProxy, OnPurchaseReply, msg, data);
    if (auto account = m_account.lock()) {
        account->Cost(msg.costs());
        account->Gain(msg.obtainedgoods());
    } else {
        engine::LogWarning("Shops: no own account for the purchase's costs and gains");
    }
    // Starts with the copy made at request time, so the event has goods to show even if a refresh
    // has since removed the shop or the line.
    ShopPurchasedData purchased{data, data::GoodsDataCollection()};
    const ShopData* shop = FindShop(msg.shopid());
    data::ShopGoodsData* goods = shop != nullptr ? shop->GetShopGoods(msg.goodsid()) : nullptr;
    // A negative count is not written to the goods, but the purchase is still announced, with the
    // copy made at request time.
    if (goods != nullptr && msg.purchasetimes() < 0) {
        engine::LogWarning(
            fmt::format("Shops: purchase count {} of goods {} ignored", msg.purchasetimes(), msg.goodsid()));
    } else if (goods != nullptr) {
        // The count is stored before the copy is taken; in the other order the event would carry
        // the goods as they were before the purchase.
        goods->SetPurchaseReply(msg.purchasetimes());
        purchased.goods = std::make_shared<const data::ShopGoodsData>(*goods);
    }
    purchased.gains.SetData(msg.obtainedgoods());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<ShopPurchasedData>(names::Shop::PURCHASED, purchased);
    }
}

void ShopProxy::CheckAutoRefresh() {
    KESTROW_PATCHABLE(ShopProxy, CheckAutoRefresh);
    auto account = m_account.lock();
    if (!account || !account->isInHall()) {
        return;
    }
    for (const ShopData* shop : m_shopList) {
        // An expired shop stays at or below zero until the reply brings a new time, so this holds
        // on each update in between. The throttle is what keeps that from becoming a request per
        // update.
        if (shop->hasAutoRefresh() && shop->autoRefreshRemain().remain() <= 0.0f) {
            // The first call runs at once: its last run counts as one interval ago.
            app::IntervalSend::Get(context().registryOrNull())
                .Do(kRefreshThrottle, m_refreshAll, kAutoRefreshInterval, -kAutoRefreshInterval);
            // One request covers all shops, so the first expired one settles it and the rest need
            // no look.
            return;
        }
    }
}

void ShopProxy::OnSnapshotShops(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ShopProxy, OnSnapshotShops, reply);
    // A snapshot without the shops says nothing about them: the shops held stay.
    if (reply.has_shoprefresh()) {
        UpdateData(reply.shoprefresh());
    }
}

bool ShopProxy::HasCurrencyPage(std::int32_t currencyType) const {
    KESTROW_PATCHABLE(ShopProxy, HasCurrencyPage, currencyType);
    const auto account = m_account.lock();
    return account != nullptr && account->isInHall() && FindCurrencyPage(currencyType) != nullptr;
}

void ShopProxy::ShowCurrencyPage(std::int32_t currencyType) {
    KESTROW_PATCHABLE(ShopProxy, ShowCurrencyPage, currencyType);
    const CurrencyPageRow* page = FindCurrencyPage(currencyType);
    if (page == nullptr) {
        return;
    }
    // FUND, for example, leads to the fund shop through GotoShop, while EVENT_TICKET has a row
    // without a shop and opens the activity module.
    if (page->shop) {
        GotoShop(*page->shop);
    } else if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(app::Modules::Activity));
    }
}

void ShopProxy::GotoShop(ShopType shopType) {
    KESTROW_PATCHABLE(ShopProxy, GotoShop, shopType);
    auto* facade = context().registryOrNull();
    if (facade == nullptr) {
        return;
    }
    const auto* shop =
        dynamic_cast<const framework::MediatorBase*>(facade->GetController(std::string(app::Modules::Shop)));
    // An open shop screen gets an event and switches tabs in place. If the controller is absent,
    // is no mediator or is inactive, the module is shown instead, with the type as its open data.
    if (shop != nullptr && shop->IsActive()) {
        facade->SendEventT<ShopType>(names::Shop::GOTO_SHOP, shopType);
    } else {
        facade->ShowModule(std::string(app::Modules::Shop), framework::Body(shopType));
    }
}

}  // namespace kestrow::hall
