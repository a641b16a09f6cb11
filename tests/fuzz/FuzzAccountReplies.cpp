// Arbitrary bytes as the hall snapshot and as each reply and push the own account, the items and
// the shops read, through the snapshot hub and their proxies: nothing crashes, amounts, exp and
// item counts never go below 0, red-dot counts never go negative, and no goods counts a negative
// purchase.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <google/protobuf/stubs/logging.h>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Common.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "Shop.pb.h"
#include "SyncInfo.pb.h"
#include "app/login/HallSync.h"
#include "config/rows/GoodsRows.h"
#include "config/table/TableManager.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;

template <class T>
bool Read(T& message, const std::uint8_t* data, std::size_t size) {
    return message.ParseFromArray(data, static_cast<int>(size));
}

// A few items, shops and goods, so that records and replies find rows.
struct Tables {
    std::vector<std::uint8_t> items = tools::WriteTableText(R"({"columns": ["id:int", "name:string",
        "nameID:string", "descriptionID:string", "icon:string", "image:string", "type:int", "quality:int",
        "stage:int", "value:float"], "rows": [[1001, "", "", "", "", "", 11, 1, 0, 100],
        [2001, "", "", "", "", "", 6, 1, 0, 0], [601, "", "", "", "", "", 12, 1, 0, 20]]})",
                                                            "TableItem");
    std::vector<std::uint8_t> shops = tools::WriteTableText(R"({"columns": ["id:int", "nameID:string",
        "descriptionID:string", "shopGroupType:int", "menuIcon:string", "refreshTimeInDay:int",
        "refreshPriceType:int", "refreshPrice:int", "refreshIncreaseRatio:float", "refreshTimeMax:int",
        "display:bool"], "rows": [[1, "", "", 1, "", 0, 2, 20, 0.5, 5, true],
        [14, "", "", 1, "", -1, 0, 0, 0, 0, true]]})",
                                                            "TableShop");
    std::vector<std::uint8_t> goods = tools::WriteTableText(R"({"columns": ["id:int", "shopID:int",
        "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string", "specialName:string",
        "specialName_GoodsNumber:string", "specialDescription:string", "randomWeight:float", "slotID:int",
        "priceType:int", "price:int", "purchaseTimesMax:int", "playerLevelMin:int", "playerLevelMax:int",
        "conditionType:int", "seasonDanMin:int", "seasonDanMax:int"],
        "rows": [[1, 1, 1, 1001, 5, "", "", "", "", 0, 1, 1, 500, 3, 0, 0, 0, 0, 0],
        [2, 14, 1, 2001, 1, "", "", "", "", 0, 1, 1, 200, 0, 0, 0, 0, 0, 0]]})",
                                                            "TableShopGoods");
};

void CheckShops(const hall::ItemProxy& items, const hall::ShopProxy& shops) {
    for (const auto& [id, item] : items.GetAll()) {
        if (item->amount() < 0) {
            std::abort();
        }
    }
    for (const auto* shop : shops.GetShops()) {
        for (const auto* goods : shop->GetShopGoodsAll()) {
            if (goods->purchaseTimes() < 0) {
                std::abort();
            }
        }
    }
}

void Check(const hall::MainPlayerProxy& account, const app::HallInfoProxy& hub) {
    const auto& data = account.data();
    for (auto type : {app::CurrencyType::FUND, app::CurrencyType::DIAMOND, app::CurrencyType::METAL,
                      app::CurrencyType::EVENT_TICKET, app::CurrencyType::GUN_PART_EXP,
                      app::CurrencyType::MISSION_STAR}) {
        if (data.GetCurrencyAmount(type) < 0) {
            std::abort();
        }
    }
    if (data.exp() < 0) {
        std::abort();
    }
    for (auto type : {message::Const::REDDOT_TYPE_UNKNOWN, message::Const::REDDOT_TYPE_MAIL,
                      message::Const::REDDOT_TYPE_SEASON_END}) {
        if (hub.GetReddot(type) < 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine s_engine;
    static const bool s_ready = [] {
        fuzz::SilenceLogs();
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)s_ready;
    static const Tables s_tables;
    framework::GameFacade::CreateInstance();
    auto* facade = framework::GameFacade::instance();
    config::TableManager::CreateInstance();
    config::TableManager::LoadOneTableByContent<config::TableItem>(s_tables.items);
    config::TableManager::LoadOneTableByContent<config::TableShop>(s_tables.shops);
    config::TableManager::LoadOneTableByContent<config::TableShopGoods>(s_tables.goods);
    facade->RegisterProxy<hall::MainPlayerProxy>(std::make_shared<hall::MainPlayerProxy>());
    facade->RegisterProxy<app::HallInfoProxy>(std::make_shared<app::HallInfoProxy>());
    facade->RegisterProxy<hall::ItemProxy>(std::make_shared<hall::ItemProxy>());
    facade->RegisterProxy<hall::ShopProxy>(
        std::make_shared<hall::ShopProxy>(facade->GetProxyHandle<hall::MainPlayerProxy>()));
    auto& account = *facade->GetProxy<hall::MainPlayerProxy>();
    auto& hub = *facade->GetProxy<app::HallInfoProxy>();
    auto& items = *facade->GetProxy<hall::ItemProxy>();
    auto& shops = *facade->GetProxy<hall::ShopProxy>();
    account.ConnectHub(hub);
    items.ConnectHub(hub);
    items.ConnectCheat(account);
    shops.ConnectHub(hub);

    message::SyncInfoReply snapshot;
    if (Read(snapshot, data, size)) {
        // The record is the logged-in player's, as the gateway sends it.
        message::PlayerLoginReply login;
        login.set_playeruid(snapshot.playerinfo().playeruid());
        account.OnPlayerLoginReply(login);
        account.OnMessageDispatched(net::EConnection::Gateway, snapshot);
        hub.OnSyncInfo(snapshot);
        Check(account, hub);
    }
    if (message::ChangeNameReply reply; Read(reply, data, size)) {
        account.OnChangeNameReply(reply, nullptr);
    }
    if (message::BattleRecordReply reply; Read(reply, data, size)) {
        account.OnBattleRecordReply(reply);
    }
    if (message::ChangeBattleBuildReply reply; Read(reply, data, size)) {
        account.OnChangeBattleBuildReply(reply);
    }
    if (message::AvatarSelectReply reply; Read(reply, data, size)) {
        account.OnAvatarSelectReply(reply);
    }
    if (message::PlayerLevelChestReceiveRep reply; Read(reply, data, size)) {
        account.OnLevelChestReply(reply);
    }
    if (message::PlayerTutorialStepUpdateReply reply; Read(reply, data, size)) {
        account.OnTutorialStepReply(reply);
    }
    if (message::GainModelPush push; Read(push, data, size)) {
        account.OnGainModelPush(push);
        account.Cost(push.gains());
    }
    if (message::CheatReply reply; Read(reply, data, size)) {
        account.OnMessageDispatched(net::EConnection::Gateway, reply);
    }
    if (message::ReddotReply push; Read(push, data, size)) {
        hub.OnReddotReply(push);
    }
#if KESTROW_DEVELOPER_TOOLS
    if (message::CheatReply reply; Read(reply, data, size)) {
        account.OnCheatReply(reply);
    }
#endif
    if (message::ShopRefreshReply reply; Read(reply, data, size)) {
        shops.UpdateData(reply);
    }
    if (message::ShopPurchaseReply reply; Read(reply, data, size)) {
        // The goods the purchase asked for, when the shops hold it; else a blank one.
        const data::ShopData* shop = shops.GetShop(reply.shopid());
        const data::ShopGoodsData* goods = shop != nullptr ? shop->GetShopGoods(reply.goodsid()) : nullptr;
        shops.OnPurchaseReply(reply, goods != nullptr ? std::make_shared<const data::ShopGoodsData>(*goods)
                                                      : std::make_shared<const data::ShopGoodsData>());
    }
    shops.CheckAutoRefresh();
    Check(account, hub);
    CheckShops(items, shops);
    framework::GameFacade::DestroyInstance();
    return 0;
}
