// The home screen's controls over stand-in seasons, parties, quotas and shops: the quick battle's
// refusals, the challenge chest's purchase and the battle gains' fly-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "Shop.pb.h"
#include "config/rows/GoodsRows.h"
#include "data/battle/BattleResultGains.h"
#include "data/battle/MatchServices.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "data/season/SeasonServices.h"
#include "data/shop/ShopData.h"
#include "data/shop/ShopPurchase.h"
#include "data/social/TeamServices.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HomeModule.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

// Keeps each request to begin a match in order and starts nothing, so a test can tell that no
// match began from one that began with the wrong mode.
struct HomeMatch : data::IMatchService {
    std::vector<std::pair<data::ECompetition, data::EGameMode>> begun;
    void BeginMatch(data::ECompetition competition, data::EGameMode mode) override {
        begun.emplace_back(competition, mode);
    }
};

// Only built varies: the player counts as the organiser and nobody has invited them, so the party
// refusal hangs on that one flag.
struct HomeParty : data::ITeamParty {
    bool built = false;
    bool isTeamBuilt() override { return built; }
    bool isOrganiser() override { return true; }
    const data::TeamPlayerData* inviter() const override { return nullptr; }
    float beInvitedCd() const override { return 0.0f; }
    void RefuseInvite() override {}
    void LeaveTeam() override {}
};

// The quota figures stay at zero; what matters is chest, which challenge() hands out by reference,
// so whatever ChestShop puts in it is what the screen reads.
struct HomeQuota : data::IMetalQuota {
    std::int64_t curMetalQuota() const override { return 0; }
    std::int32_t metalMaxLimit() const override { return 0; }
    std::int32_t metalRecoveryCount() const override { return 0; }
    float refreshRemain() const override { return 0.0f; }
    const data::ChallengeData& challenge() const override { return chest; }
    data::ChallengeData chest;
};

// Answers for the challenge chest's shop alone, and with null until ChestShop has filled it; any
// other type gets null.
struct HomeShops : data::IShopStore {
    std::unique_ptr<data::ShopData> chestShop;
    const data::ShopData* GetShop(data::ShopType type) const override {
        return type == data::ShopType::ChallengeChest ? chestShop.get() : nullptr;
    }
};

// Notes the goods id of each purchase sent. It takes no money and sends no reply, so the balance
// set by Metal stays as it is after a purchase.
struct HomePurchases : data::IShopPurchase {
    std::vector<std::int32_t> bought;
    void SendPurchase(const data::ShopGoodsData& goods, std::int32_t) override {
        bought.push_back(goods.id());
    }
};

// Clearing lowers the flag as well as counting, so a later opening finds nothing pending, as it
// would after a real clear.
struct HomeGains : data::IBattleResultGains {
    bool pending = false;
    int cleared = 0;
    bool needShowAddFund() const override { return pending; }
    const data::GoodsDataCollection* gains() const override { return nullptr; }
    void ClearNeedShowAddFund() override {
        pending = false;
        ++cleared;
    }
};

// Shop goods columns: id, shop, goods type and id, amount, four display texts, weight, slot,
// price type and price, purchase cap, player level range, condition, dan range.
constexpr std::string_view kHomeShopGoodsColumns =
    R"(["id:int", "shopID:int", "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string",
        "specialName:string", "specialName_GoodsNumber:string", "specialDescription:string", "randomWeight:float",
        "slotID:int", "priceType:int", "price:int", "purchaseTimesMax:int", "playerLevelMin:int",
        "playerLevelMax:int", "conditionType:int", "seasonDanMin:int", "seasonDanMax:int"])";

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() {
        facade().RegisterProxy(std::make_shared<framework::StackProxy>());
        data::SetTeamParty(party);
        data::SetMetalQuota(quota);
        data::SetShopStore(shops);
        data::SetShopPurchase(purchases);
        data::SetBattleResultGains(gains);
        data::SetCurrentSeason(season);
        data::testing::LoadGoodsTables();
        auto& root = engine::ui::RectTransform::Create("HomeView");
        home = framework::MediatorBase::Create<HomeModule>(&root.gameObject().AddComponent<HomeView>());
        facade().RegisterLogicController("Home", home, 0);
        root.gameObject().SetActive(false);
        // Refusals land in toasts instead of on the screen, so tests can count them and compare
        // their text.
        home->SetToast([this](std::string_view text) { toasts.emplace_back(text); });
        // Has to be off before Open, as in Reopen, to keep this screen off the stack.
        home->enableUIStack = false;
        home->Open();
    }

    static framework::GameFacade& facade() { return *framework::GameFacade::instance(); }

    // The challenge shop: 2301 a metal offer first by slot, 2302 a fund offer, 2303 the metal
    // offer for every dan that the chest's price is checked against.
    void ChestShop(bool withMetalOffers = true) {
        // The rows follow the column order above. Price type 3 is metal and 1 is fund: 2301 costs
        // 500 metal but is limited to dans 5 to 9, 2303 costs 900 metal for dans 0 to 99, and 2302
        // costs 100 fund.
        testing::ShellFixture::Load<config::TableShopGoods>(
            kHomeShopGoodsColumns,
            withMetalOffers ? R"([2301, 23, 1, 7, 1, "", "", "", "", 0, 1, 3, 500, 0, 0, 0, 0, 5, 9],
                                 [2302, 23, 1, 7, 1, "", "", "", "", 0, 2, 1, 100, 0, 0, 0, 0, 0, 99],
                                 [2303, 23, 1, 7, 1, "", "", "", "", 0, 3, 3, 900, 0, 0, 0, 0, 0, 99])"
                            : R"([2302, 23, 1, 7, 1, "", "", "", "", 0, 2, 1, 100, 0, 0, 0, 0, 0, 99])");
        message::ShopInfo info;
        info.set_shopid(23);
        // The shop lists all three ids in both variants. Without the metal offers, 2301 and 2303
        // have no row in the table behind them.
        for (const std::int32_t id : {2301, 2302, 2303}) {
            info.add_goodsinfos()->set_goodsid(id);
        }
        shops->chestShop = std::make_unique<data::ShopData>();
        shops->chestShop->SetData(info);
        // Comes last because it takes no arguments: the chest can draw only on the tables and the
        // shop set up before it.
        quota->chest.SetData();
    }

    void Metal(std::int64_t amount) {
        // The chest test depends on this replacing the balance: going from 900 to 899 must leave
        // one metal too few, not a sum of 1799.
        fx.account().account.SetOrAddCurrency(app::CurrencyType::METAL, amount);
    }
    // Home closes and opens again off the stack (closing puts it back on the stack).
    void Reopen() {
        home->enableUIStack = false;
        home->Close();
        home->enableUIStack = false;
        home->Open();
    }

    testing::ShellFixture fx;
    std::shared_ptr<HomeParty> party = std::make_shared<HomeParty>();
    std::shared_ptr<HomeQuota> quota = std::make_shared<HomeQuota>();
    std::shared_ptr<HomeShops> shops = std::make_shared<HomeShops>();
    std::shared_ptr<HomePurchases> purchases = std::make_shared<HomePurchases>();
    std::shared_ptr<HomeGains> gains = std::make_shared<HomeGains>();
    std::shared_ptr<data::testing::FakeCurrentSeason> season =
        std::make_shared<data::testing::FakeCurrentSeason>();
    std::shared_ptr<HomeModule> home;
    std::vector<std::string> toasts;
};

TEST_F(HomeScreenTest, TheQuickBattleRefusesDuringTheEscapePenaltyAndInAParty) {
    auto match = std::make_shared<HomeMatch>();
    data::SetMatchService(match);
    // The penalty comes first, in a party or not: three lines, the countdown last.
    message::SeasonInfo info;
    // In milliseconds: 3,725,000 is 3725 seconds, or 1 hour, 2 minutes and 5 seconds, the value
    // the countdown is compared with below.
    info.set_remainpenaltytime(3'725'000);
    season->season.SetData(&info);
    for (const bool inParty : {false, true}) {
        party->built = inParty;
        toasts.clear();
        home->OnClickBattle();
        // Exactly one toast: in the second pass the party would refuse too, and its line must not
        // be added to the penalty's.
        ASSERT_EQ(toasts.size(), 1u) << inParty;
        const std::string& text = toasts[0];
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
        // Takes what follows the last line break, so the countdown has to be the whole last line
        // and not just appear somewhere in the text.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), app::TimeRemain(3725.0f).triText()) << text;
    }

    // A fresh message has a penalty time of zero, which lifts the penalty. The party is still
    // built from the loop's last pass, so now its refusal is the one that shows.
    message::SeasonInfo over;
    season->season.SetData(&over);
    toasts.clear();
    home->OnClickBattle();
    EXPECT_EQ(toasts, std::vector<std::string>{"MESSAGE_GROUP_BATTLE_DES"});

    // Alone and free: the quick match; no refusal began one.
    EXPECT_TRUE(match->begun.empty());
    party->built = false;
    toasts.clear();
    home->OnClickBattle();
    EXPECT_TRUE(toasts.empty());
    using Begun = std::pair<data::ECompetition, data::EGameMode>;
    EXPECT_EQ(match->begun, (std::vector<Begun>{{data::ECompetition::Season, data::EGameMode::QuickPlay}}));
}

TEST_F(HomeScreenTest, TheChallengeChestBuysTheOfferWhosePriceWasCheckedOrOpensTheChestShop) {
    ChestShop();
    // The price comes from 2303, not from 2301, which has the earlier slot and costs 500. The
    // purchase below means nothing unless this holds, so the test stops here if it fails.
    ASSERT_EQ(quota->chestPrice(), 900);
    // Exactly the price, which has to be enough.
    Metal(900);
    home->OnClickChallengeChest();
    // The offer bought must be the one whose price was checked. Taking the first metal offer by
    // slot would send 2301.
    EXPECT_EQ(purchases->bought, std::vector<std::int32_t>{2303});

    purchases->bought.clear();
    // One metal short of 900, so nothing may reach the purchase service.
    Metal(899);
    home->OnClickChallengeChest();
    EXPECT_TRUE(purchases->bought.empty());
}

TEST_F(HomeScreenTest, AChallengeShopWithoutAMetalOfferSendsNothingAndSaysSo) {
    ChestShop(false);
    // Price 0: any metal is enough, and then no offer is found.
    Metal(0);
    // With only the fund offer 2302 left, the click passes the price check (0 metal against a
    // price of 0) and then has no metal offer to send, which it logs.
    home->OnClickChallengeChest();
    EXPECT_TRUE(purchases->bought.empty());
    EXPECT_EQ(fx.log().CountContaining("ChallengeChest is Null"), 1u);
}

TEST_F(HomeScreenTest, TheBattleGainsFlyInOnceAfterTheResult) {
    gains->pending = true;
    // The first reopening finds the gains pending and clears them; the second finds the flag down,
    // so the count stays at 1.
    Reopen();
    Reopen();
    EXPECT_EQ(gains->cleared, 1);
    EXPECT_FALSE(gains->pending);
}

}  // namespace
}  // namespace kestrow::hall
