#pragma once
// The client against the loopback hall server on the sample tables, reaching the hall with the
// items and shops of the snapshot; every purchase it hears of is kept.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "config/rows/GoodsRows.h"
#include "engine/Assets.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall::testing {

namespace ids = protocol::ids;
namespace names = app::event::names;

template <class Row>
void LoadSample(const engine::ContentFolder& content) {
    // fmt rather than a string sum: g++ 12 at -O3 misreads the sum's bound (-Wstringop-overflow).
    config::TableManager::LoadOneTableByContent<Row>(*content.ReadBytes(fmt::format("xml/{}", Row::kName)));
}

class LoopbackShopHall : public ::testing::Test {
protected:
    LoopbackShopHall() {
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        LoadSample<config::TableItem>(content);
        LoadSample<config::TableItemConsumable>(content);
        LoadSample<config::TableCurrency>(content);
        LoadSample<config::TableShop>(content);
        LoadSample<config::TableShopGoods>(content);
        LoadSample<config::TableShopGoodsDiscount>(content);
        LoadSample<config::TableShopGoodsState>(content);
        framework::EventManager::sharedInstance()->RegisterT<ShopPurchasedData>(
            names::Shop::PURCHASED, framework::Callback<const ShopPurchasedData&>(
                                        [this](const ShopPurchasedData& p) { purchases.push_back(p); }));
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    // Logs in and waits for the snapshot's shops.
    void ReachHall() {
        ASSERT_TRUE(loopback.EnterHall([this] {
            return Shops() != nullptr && Shops()->GetShop(data::ShopType::Consumable) != nullptr;
        }));
    }
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    ShopProxy* Shops() { return facade->GetProxy<ShopProxy>(); }
    ItemProxy& Items() { return *facade->GetProxy<ItemProxy>(); }
    const data::ShopGoodsData& Medkit() {
        return *Shops()->GetShop(data::ShopType::Consumable)->GetShopGoods(1401);
    }
    int Sent(int msgType) { return static_cast<int>(loopback.Requests(msgType).size()); }

    std::vector<ShopPurchasedData> purchases;  // before the client: its tear-down may still send
    kestrow::testing::LoopbackHallClient loopback;
    app::Client& client = loopback.Start({});
    kestrow::testing::HallTestServer& server = loopback.server();
    std::shared_ptr<engine::ManualClock> clock = loopback.clock();
    framework::GameFacade* facade = &client.registry();
};

}  // namespace kestrow::hall::testing
