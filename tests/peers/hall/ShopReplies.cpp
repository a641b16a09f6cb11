// The loopback hall server's items and shops: the fixture's part of the snapshot and the answers
// to the shop requests, from a small table of the goods it sells.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/peers/hall/PlayerStates.h"

namespace kestrow::testing {

namespace {

namespace ids = protocol::ids;
using message::Const;

// What the server sells: the goods, its shop, what it gives, its price and its first-purchase
// discount (the factor grows by `discountIncr` per purchase while purchases stay below
// `discountTimes`); a pack gives a second currency too (`alsoGivesId` not 0).
struct FixtureGoods {
    std::int32_t id;
    std::int32_t shop;
    Const::GainsType gives;
    std::int32_t givesId;
    std::int64_t amount;
    std::int32_t priceType;  // a currency; 4 and 5 are real money, never sold here
    std::int64_t price;
    float discount = 1.0f;
    float discountIncr = 0.0f;
    std::int32_t discountTimes = 0;
    std::int32_t alsoGivesId = 0;
    std::int64_t alsoAmount = 0;
};

constexpr std::int32_t kFund = 1;
constexpr std::int32_t kDiamond = 2;
constexpr std::int32_t kMetal = 3;
constexpr std::int32_t kUsd = 5;
constexpr std::int32_t kTicket = 7;

const FixtureGoods kGoods[] = {
    {10101, 1, Const::ITEM, 1001, 5, kFund, 500, 0.5f, 0.25f, 2},
    {10102, 1, Const::ITEM, 2001, 1, kDiamond, 20},
    {10103, 1, Const::Chest_GAIN_TYPE, 501, 1, kDiamond, 60},
    {10104, 1, Const::CURRENCY, kDiamond, 60, kUsd, 99},
    {10105, 1, Const::ITEM, 3001, 10, kFund, 150},  // one a day, bought today
    {1101, 11, Const::CURRENCY, kFund, 1000, kDiamond, 50},
    {1102, 11, Const::CURRENCY, kFund, 5500, kDiamond, 250},
    {1103, 11, Const::CURRENCY, kFund, 12000, kDiamond, 500},
    {1201, 12, Const::CURRENCY, kDiamond, 60, kUsd, 99},
    {1202, 12, Const::CURRENCY, kDiamond, 320, kUsd, 499},
    {1401, 14, Const::ITEM, 2001, 1, kFund, 200},
    {1402, 14, Const::ITEM, 2002, 1, kFund, 300},
    {1403, 14, Const::CURRENCY, kDiamond, 50, kTicket, 2, 1.0f, 0.0f, 0, kFund, 100},
    {2301, 23, Const::Chest_GAIN_TYPE, 501, 1, kMetal, 30},
    {401, 4, Const::ITEM, 2002, 2, kTicket, 10},
    {201, HallTestServer::kDueShop, Const::ITEM, 3001, 10, kFund, 100},
};

// The paid refresh of the shops that have one: ceil((ratio × refreshes made + 1) × price).
struct FixtureRefresh {
    std::int32_t shop;
    std::int32_t priceType;
    std::int32_t price;
    float ratio;
};
const FixtureRefresh kRefreshes[] = {{1, kDiamond, 20, 0.5f}, {HallTestServer::kDueShop, kFund, 100, 1.0f}};

// What a bought chest holds: the server opens it and hands out its contents, never the chest
// itself. The sample chest 501's rewards at the amounts its row shows first; a gun is named by its
// output id and goes into the arsenal as a new gun of its gun id.
struct FixtureChestReward {
    std::int32_t chest;
    Const::GainsType type;
    std::int32_t id;
    std::int64_t amount;
    std::int32_t gunId = 0;
};
const FixtureChestReward kChestContents[] = {
    {501, Const::ITEM, 3001, 2},
    {501, Const::ITEM, 3002, 1},
    {501, Const::ITEM, 1001, 1},
    {501, Const::Gun, 1001, 1, 101},
};

constexpr int kNotForSale = 3101;
constexpr std::int64_t kAnHour = 3'600'000;

message::GainModel Gain(Const::GainsType type, std::int32_t id, std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(type);
    gain.set_smalltype(id);
    gain.set_amount(amount);
    return gain;
}

message::ShopInfo* FindShop(message::ShopRefreshReply& shops, std::int32_t id) {
    for (auto& shop : *shops.mutable_shopinfos()) {
        if (shop.shopid() == id) {
            return &shop;
        }
    }
    return nullptr;
}

// The shops as the server keeps them; its handlers run on the server's thread.
struct ShopState {
    std::mutex lock;
    message::ShopRefreshReply shops;
};

// A new gun of the gun id in the buyer's arsenal, its uid.
using GrantGun = std::function<std::int64_t(std::int32_t gunId)>;

std::vector<HallTestServer::Answer> Purchase(ShopState& state, const message::ShopPurchaseRequest& request,
                                             const GrantGun& grantGun) {
    const auto* goods = std::find_if(std::begin(kGoods), std::end(kGoods), [&](const FixtureGoods& g) {
        return g.id == request.goodsid() && g.shop == request.shopid();
    });
    std::lock_guard guard(state.lock);
    message::ShopInfo* shop = FindShop(state.shops, request.shopid());
    message::GoodsInfo* held = nullptr;
    if (shop != nullptr) {
        for (auto& info : *shop->mutable_goodsinfos()) {
            held = held == nullptr && info.goodsid() == request.goodsid() ? &info : held;
        }
    }
    if (goods == std::end(kGoods) || held == nullptr || goods->priceType == kUsd) {
        return {HallTestServer::Answer::Refusal(kNotForSale)};
    }
    const std::int64_t units = std::max(1, request.goodsamount());
    const std::int32_t bought = held->buytimes();
    const float factor =
        bought < goods->discountTimes
            ? std::min(1.0f, goods->discount + goods->discountIncr * static_cast<float>(bought))
            : 1.0f;
    const auto price = static_cast<std::int64_t>(std::nearbyint(static_cast<float>(goods->price) * factor));
    held->set_buytimes(bought + static_cast<std::int32_t>(units));
    message::ShopPurchaseReply reply;
    reply.set_goodsid(request.goodsid());
    reply.set_shopid(request.shopid());
    reply.set_purchasetimes(held->buytimes());
    *reply.add_costs() = Gain(Const::CURRENCY, goods->priceType, price * units);
    if (goods->gives == Const::Chest_GAIN_TYPE) {
        for (const FixtureChestReward& reward : kChestContents) {
            if (reward.chest != goods->givesId) {
                continue;
            }
            if (reward.type != Const::Gun) {
                *reply.add_obtainedgoods() = Gain(reward.type, reward.id, reward.amount * units);
                continue;
            }
            // Each gun is one of its own, known by its uid.
            for (std::int64_t n = 0; n < reward.amount * units; ++n) {
                message::GainModel gun = Gain(reward.type, reward.id, 1);
                gun.set_uniqueid(grantGun(reward.gunId));
                *reply.add_obtainedgoods() = gun;
            }
        }
    } else {
        *reply.add_obtainedgoods() = Gain(goods->gives, goods->givesId, goods->amount * units);
    }
    if (goods->alsoGivesId != 0) {
        *reply.add_obtainedgoods() = Gain(Const::CURRENCY, goods->alsoGivesId, goods->alsoAmount * units);
    }
    return {HallTestServer::Answer::Of(ids::ShopPurchaseReply, reply)};
}

std::vector<HallTestServer::Answer> Refresh(ShopState& state, const message::ShopRefreshRequest& request) {
    std::lock_guard guard(state.lock);
    message::ShopRefreshReply reply;
    reply.set_shopid(request.shopid());
    if (!request.ispay()) {
        // Every shop as it stands: a countdown of 0 stays 0.
        reply = state.shops;
        reply.set_shopid(request.shopid());
        return {HallTestServer::Answer::Of(ids::ShopRefreshReply, reply)};
    }
    const auto* refresh = std::find_if(std::begin(kRefreshes), std::end(kRefreshes),
                                       [&](const FixtureRefresh& r) { return r.shop == request.shopid(); });
    message::ShopInfo* shop = FindShop(state.shops, request.shopid());
    if (refresh == std::end(kRefreshes) || shop == nullptr) {
        return {HallTestServer::Answer::Refusal(kNotForSale)};
    }
    const auto cost = static_cast<std::int64_t>(
        std::ceil((refresh->ratio * static_cast<float>(shop->refreshtimes()) + 1.0f) *
                  static_cast<float>(refresh->price)));
    shop->set_refreshtimes(shop->refreshtimes() + 1);
    for (auto& goods : *shop->mutable_goodsinfos()) {
        goods.set_buytimes(0);
    }
    *reply.add_shopinfos() = *shop;
    *reply.add_costs() = Gain(Const::CURRENCY, refresh->priceType, cost);
    return {HallTestServer::Answer::Of(ids::ShopRefreshReply, reply)};
}

}  // namespace

void HallTestServer::FillShopFixture(message::SyncInfoReply& snapshot) {
    struct Count {
        std::int32_t item;
        std::int32_t count;
    };
    // Exp cards, consumables, materials.
    for (const Count c :
         {Count{1001, 3}, Count{1002, 1}, Count{2001, 2}, Count{2002, 1}, Count{3001, 40}, Count{3002, 2}}) {
        auto* item = snapshot.add_iteminfos();
        item->set_itemid(c.item);
        item->set_itemnum(c.count);
    }
    auto* shops = snapshot.mutable_shoprefresh();
    shops->set_shopid(static_cast<std::int32_t>(message::Const::SHOP_TYPE_ALL));
    for (const std::int32_t id : {1, 4, 11, 12, 14, 23}) {
        auto* shop = shops->add_shopinfos();
        shop->set_shopid(id);
        shop->set_nextrefeshtime(id == 1 ? kAnHour : 0);
        shop->set_refreshtimes(id == 1 ? 1 : 0);
        for (const FixtureGoods& goods : kGoods) {
            if (goods.shop == id) {
                auto* info = shop->add_goodsinfos();
                info->set_goodsid(goods.id);
                info->set_buytimes(goods.id == 10102 || goods.id == 10105 ? 1 : 0);
            }
        }
    }
}

void HallTestServer::ServeShopRequests(const message::ShopRefreshReply& shops) {
    auto states = std::make_shared<PlayerStates<ShopState>>([shops] {
        auto state = std::make_shared<ShopState>();
        state->shops = shops;
        return state;
    });
    Handle(ids::ShopRefreshRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        return Refresh(*state, Parse<message::ShopRefreshRequest>(received));
    });
    Handle(ids::ShopPurchaseRequest, [this, states](const Received& received) {
        const std::int64_t player = PlayerOf(received);
        const auto state = states->Of(player);
        return Purchase(*state, Parse<message::ShopPurchaseRequest>(received),
                        [this, player](std::int32_t gunId) { return GrantGun(player, gunId); });
    });
}

}  // namespace kestrow::testing
