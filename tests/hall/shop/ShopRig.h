/*
 * Brings a player to the point just after login, with 1000 funds and 50 diamonds, and lets a test
 * play the server from there. The tables are loaded first, then come the connection, the login
 * reply, the proxies and the account's amounts. Shops arrive afterwards through a snapshot
 * requested by the hub. Answers and refusals are matched to the newest request of their type, and
 * the clock then moves 0.1 s so that the proxies have handled them when the helper returns. The
 * free functions build the messages that go in.
 */
#pragma once
// The item and shop proxies as a login registers them, over the login rig's scripted gateway on
// the manual clock, with small item, shop and currency tables: items 1001 (gun exp card), 2001
// and 2002 (consumables), 3001 (steel), 3003 (a normal material), 1101 (hero exp), 601 (a
// fragment of part 501, which needs 10); shops 1 (common, refreshes on its own), 2 (common,
// refreshes on its own), 4 (the activity's), 12 (recharge), 13 (common, not shown) and 14
// (common) with goods 1401 (medkit for 200 funds) and 1402.

#include <memory>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "SyncInfo.pb.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/GoodsRows.h"
#include "engine/Log.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "shell/HallProxies.h"
#include "shell/HallStates.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::hall::testing {

namespace ids = protocol::ids;
using data::testing::DataFixture;

// The hall state without its screens.
struct IdleHall : app::MainUIState {
    // Nothing to do on entry: being a MainUIState is enough for the proxies to count as in the
    // hall.
    void Enter(std::span<const std::any>) override {}
    void Leave() override {}
    void Update() override {}
};

// The rows in the rig's constructor are positional, so a column added or moved here has to be
// added or moved there too.
inline constexpr std::string_view kShopColumns =
    R"(["id:int", "nameID:string", "descriptionID:string", "shopGroupType:int", "menuIcon:string",
        "refreshTimeInDay:int", "refreshPriceType:int", "refreshPrice:int", "refreshIncreaseRatio:float",
        "refreshTimeMax:int", "display:bool"])";
// Read against these columns, the row of goods 1401 sells one of item 2001 in shop 14 at a price
// of 200.
inline constexpr std::string_view kShopGoodsColumns =
    R"(["id:int", "shopID:int", "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string",
        "specialName:string", "specialName_GoodsNumber:string", "specialDescription:string", "randomWeight:float",
        "slotID:int", "priceType:int", "price:int", "purchaseTimesMax:int", "playerLevelMin:int",
        "playerLevelMax:int", "conditionType:int", "seasonDanMin:int", "seasonDanMax:int"])";

// Used in both the login reply and the account snapshot, so the amounts belong to the player who
// logged in.
constexpr std::int64_t kUid = 88;

// The countdown is in milliseconds and defaults to an hour, which keeps a shop from falling due in
// a short test. Passing 0 makes a shop that refreshes on its own due at once. Goods carry their id
// alone, so their purchase count starts at 0.
inline message::ShopInfo Shop(std::int32_t id, std::int64_t countdownMs = 3'600'000,
                              std::vector<std::int32_t> goods = {}, std::int32_t refreshTimes = 0) {
    message::ShopInfo shop;
    shop.set_shopid(id);
    shop.set_nextrefeshtime(countdownMs);
    shop.set_refreshtimes(refreshTimes);
    for (const std::int32_t g : goods) {
        shop.add_goodsinfos()->set_goodsid(g);
    }
    return shop;
}

// The id says what the reply is about and is independent of the list, so a reply for shop 12 with
// no shops in it can be built as well.
inline message::ShopRefreshReply Shops(std::int32_t shopID, std::vector<message::ShopInfo> shops) {
    message::ShopRefreshReply reply;
    reply.set_shopid(shopID);
    for (auto& shop : shops) {
        *reply.add_shopinfos() = std::move(shop);
    }
    return reply;
}

// The ids of a list of items or shops, in its order.
template <class List>
std::vector<std::int32_t> IdsOf(const List& list) {
    std::vector<std::int32_t> ids;
    // Entries are pointers. Their order and any duplicates are kept, so a comparison checks the
    // sequence and not just the set.
    for (const auto* entry : list) {
        ids.push_back(entry->id());
    }
    return ids;
}

inline message::ItemInfo Item(std::int32_t id, std::int32_t count) {
    message::ItemInfo info;
    info.set_itemid(id);
    info.set_itemnum(count);
    return info;
}

class ShopRig : public kestrow::testing::LoginRig {
public:
    ShopRig() {
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, R"(
            [1001, "card", "ITEM_CARD", "", "icon_card", "card", 11, 2, 0, 100],
            [2001, "medkit", "ITEM_MEDKIT", "", "icon_medkit", "medkit", 6, 2, 0, 0],
            [2002, "shield", "ITEM_SHIELD", "", "icon_shield", "shield", 6, 3, 0, 0],
            [3001, "steel", "ITEM_STEEL", "", "icon_steel", "steel", 9, 1, 0, 0],
            [3003, "cloth", "ITEM_CLOTH", "", "icon_cloth", "cloth", 3, 1, 0, 0],
            [1101, "hero card", "ITEM_HERO", "", "icon_hero", "hero", 7, 2, 0, 200],
            [601, "scope fragment", "ITEM_FRAG", "", "icon_frag", "frag", 12, 3, 0, 20])");
        DataFixture::Load<config::TableItemConsumable>(R"(["id:int", "skillID:int", "unlockSeasonDan:int"])",
                                                       "[2001, 0, 0], [2002, 0, 0]");
        DataFixture::Load<config::TableGunPart>(
            data::testing::columns::kTableGunPart,
            R"([501, "scope", "PART", "", "", "", 2, 601, 10, [], [], [], 1])");
        DataFixture::Load<config::TableCurrency>(data::testing::kCurrencyColumns, R"(
            [1, "CUR_FUND", "", "", "", "", "icon_fund_text", 1], [2, "CUR_DIAMOND", "", "", "", "", "", 4])");
        // The sixth value is refreshTimeInDay: -1 keeps a shop from refreshing on its own, while 4
        // and 0 let it. Shop 1 charges from 20 diamonds, growing by half of that for each refresh
        // made, so after 2 of them the next costs 40.
        DataFixture::Load<config::TableShop>(kShopColumns, R"(
            [1, "SHOP_1", "", 1, "", 4, 2, 20, 0.5, 5, true], [2, "SHOP_2", "", 1, "", 0, 1, 100, 1, 3, true],
            [4, "SHOP_4", "", 1, "", -1, 0, 0, 0, 0, true], [12, "SHOP_12", "", 2, "", -1, 0, 0, 0, 0, true],
            [13, "SHOP_13", "", 1, "", -1, 0, 0, 0, 0, false], [14, "SHOP_14", "", 1, "", -1, 0, 0, 0, 0, true])");
        // The two goods differ in price, 200 and 300, and in purchaseTimesMax, which is 0 for 1401
        // and 5 for 1402.
        DataFixture::Load<config::TableShopGoods>(kShopGoodsColumns, R"(
            [1401, 14, 1, 2001, 1, "", "", "", "", 0, 1, 1, 200, 0, 0, 0, 0, 0, 0],
            [1402, 14, 1, 2002, 1, "", "", "", "", 0, 2, 1, 300, 5, 0, 0, 0, 0, 0])");
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        message::PlayerLoginReply login;
        login.set_playeruid(kUid);
        Account().OnPlayerLoginReply(login);
        Login();
        // The own account holds 1000 funds and 50 diamonds.
        message::SyncInfoReply snapshot;
        auto* player = snapshot.mutable_playerinfo();
        player->set_playeruid(kUid);
        player->set_player_level(1);
        player->set_fund(1000);
        player->set_diamond(50);
        // Goes to the account alone and not through the hub, so it brings the shop proxy nothing.
        Account().OnMessageDispatched(net::EConnection::Gateway, snapshot);
        // Installed at the end of the setup, so warnings from loading the tables and logging in
        // are not collected.
        engine::SetLogSink([this](engine::LogSeverity severity, std::string_view line) {
            if (severity == engine::LogSeverity::Warning) {
                warnings.emplace_back(line);
            }
        });
    }
    // The sink writes into this rig's list, so it has to be taken out before the rig is gone.
    ~ShopRig() { engine::SetLogSink({}); }

    // A login's registration: new item, hub and shop proxies, connected.
    void Login() { app::RegisterHallProxies(*facade, Manager().states()); }

    // These look the proxy up on each call, so after another Login they reach the new ones; a
    // reference kept from before would not.
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    ItemProxy& Items() { return *facade->GetProxy<ItemProxy>(); }
    ShopProxy& ShopsProxy() { return *facade->GetProxy<ShopProxy>(); }
    app::HallInfoProxy& Hub() { return *facade->GetProxy<app::HallInfoProxy>(); }
    std::int64_t Funds() { return Account().GetCurrencyAmount(app::CurrencyType::FUND); }
    std::int64_t Diamonds() { return Account().GetCurrencyAmount(app::CurrencyType::DIAMOND); }

    // The rig starts outside the hall, where due shops are not asked for.
    void EnterHall() { Manager().ChangeGameState<IdleHall>(); }

    // The hub hands out a snapshot that carries these parts.
    void Snapshot(const message::SyncInfoReply& parts) {
        // Makes the hub send the request first, because the reply has to quote its id.
        Hub().SyncInfoAll();
        const auto request = Gateway().Last(ids::SyncInfoRequest);
        ASSERT_TRUE(request.has_value());
        Gateway().Send(ids::SyncInfoReply, request->requestId, parts);
        Step(0.1);
    }
    void SnapshotShops(const message::ShopRefreshReply& shops) {
        message::SyncInfoReply parts;
        *parts.mutable_shoprefresh() = shops;
        Snapshot(parts);
    }
    // The server's answer to the last request of that id.
    void Answer(int requestId, int replyId, const google::protobuf::Message& reply) {
        const auto request = Gateway().Last(requestId);
        // A failed ASSERT leaves this helper but not the test that called it, which runs on with
        // the failure recorded.
        ASSERT_TRUE(request.has_value());
        Gateway().Send(replyId, request->requestId, reply);
        Step(0.1);
    }
    void RefuseLast(int requestId, int code) {
        const auto request = Gateway().Last(requestId);
        ASSERT_TRUE(request.has_value());
        // A refusal needs only the request's id and a code; no reply message is built.
        Gateway().Refuse(request->requestId, code);
        Step(0.1);
    }
    std::vector<std::int32_t> ShopIds() {
        std::vector<std::int32_t> ids;
        for (const data::ShopData* shop : ShopsProxy().GetShops()) {
            ids.push_back(shop->id());
        }
        return ids;
    }

    // Holds warnings alone, not other severities. A test clears it just before the step whose
    // warnings it counts.
    std::vector<std::string> warnings;
};

}  // namespace kestrow::hall::testing
