// The claims of the mission, bonus, season and level screens against the loopback hall server,
// after a whole login into the hall on the manual clock: each claim is one request, its reply
// changes the screen and the account, and nothing reaches the server that it has no answer for.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/login/HallSync.h"
#include "app/modules/Modules.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SeasonRows.h"
#include "config/rows/SharedRows.h"
#include "framework/events/EventManager.h"
#include "framework/registry/UIMediator.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/SeasonScreens.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/Reddot.h"
#include "net/manager/NetworkManager.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/hall/missions/MissionsLoopback.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;
namespace columns = data::testing::columns;
using data::testing::DataFixture;

// Counts the openings of the module id it stands for.
class ClaimProbeView final : public engine::Cloneable<ClaimProbeView, View> {};
class ClaimProbe final : public framework::UIMediator<ClaimProbeView> {
public:
    explicit ClaimProbe(ClaimProbeView* view) : UIMediator(view) {}
    int opened = 0;

protected:
    void OnOpen(const framework::Body&) override {
        ++opened;
        Close();
    }
};

void LoadClaimTables() {
    data::testing::LoadGoodsTables();
    DataFixture::Load<config::TableChest>(data::testing::kChestColumns,
                                          R"({"id": 41, "level": 2}, {"id": 42, "level": 3})");
    // Level 3 (the fixture's) holds two chests, the larger first in the table; exp 40 reaches both.
    DataFixture::Load<config::TablePlayerLevel>(columns::kTablePlayerLevel, R"(
        {"id": 1, "level": 1, "nextExp": 100}, {"id": 2, "level": 2, "nextExp": 100},
        {"id": 3, "level": 3, "nextExp": 100, "chestId": [42, 41], "chestExp": [30, 10]},
        {"id": 4, "level": 4, "nextExp": 100})");
    std::string days;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            days += fmt::format("{}[{}, {}, {}, 2, 1, 10]", days.empty() ? "" : ",", month * 100 + day, month,
                                day);
        }
    }
    DataFixture::Load<config::TableLoginBonus>(columns::kTableLoginBonus, days);
    DataFixture::Load<config::TableSevenDaysBonus>(columns::kTableSevenDaysBonus, R"(
        [1, 1, "", "", 2, 1, 10], [2, 2, "", "", 2, 1, 20], [3, 3, "", "", 2, 1, 30], [4, 4, "", "", 2, 1, 40],
        [5, 5, "", "", 2, 1, 50], [6, 6, "", "", 2, 1, 60], [7, 7, "", "", 2, 1, 70])");
    // Season 1's profession milestone at 0 cups.
    DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus,
                                                    R"([2, 1, 0, 0, 0, 0, 1, [1], [], 2])");
}

using MissionTranscriptLine = ::kestrow::testing::LoopbackHallClient::TranscriptLine;

class MissionLoopbackTest : public ::testing::Test {
protected:
    MissionLoopbackTest() {
        LoadClaimTables();
        ::kestrow::hall::testing::PrepareMissionsLogin(*facade);
    }
    ~MissionLoopbackTest() override { config::TableMessageStatus::Clear(); }

    void Frame(double dt) { loopback.Frame(dt); }
    void ReachHall() { ASSERT_TRUE(loopback.EnterHall()) << "the hall was not reached"; }
    // A second of the client's clock, and on until every request's reply has come back over
    // loopback and been handled (however long a busy machine keeps it).
    void Settle() {
        int frames = 0;
        ASSERT_TRUE(::kestrow::testing::PumpUntil(
            [this] { Frame(0.05); },
            [&] { return ++frames >= 20 && loopback.client().network().ReplyWaits().Count() == 0; }))
            << "a request is still waiting for its reply";
    }
    // Requests the server received, by id; an unhandled one fails the test.
    std::map<int, int> ReceivedRequests() const {
        std::map<int, int> requests;
        for (const MissionTranscriptLine& line : loopback.Transcript()) {
            EXPECT_NE(line.direction, "unhandled") << line.name;
            if (line.direction == "in") {
                ++requests[line.id];
            }
        }
        return requests;
    }

    std::vector<app::event::MessageBox::ResultCallback>
        boxes;  // before the client, whose tear-down may show one
    ::kestrow::testing::LoopbackHallClient loopback;
    framework::GameFacade* facade = &loopback.Start({.transcript = true}).registry();
    ::kestrow::testing::HallTestServer& server = loopback.server();
};

template <class M, class V>
std::shared_ptr<M> Screen(framework::GameFacade& facade, const std::string& id) {
    auto& view = engine::GameObject::Create(id + "View").AddComponent<V>();
    auto module = framework::MediatorBase::Create<M>(&view);
    facade.RegisterLogicController(id, module, 0);
    view.gameObject().SetActive(false);
    return module;
}

TEST_F(MissionLoopbackTest, EachClaimIsOneRequestWhoseReplyTheScreensAndTheAccountShow) {
    ASSERT_NO_FATAL_FAILURE(ReachHall());
    const auto settle = [this] { Settle(); };
    auto* account = facade->GetProxy<hall::MainPlayerProxy>();
    auto* missions = facade->GetProxy<hall::DailyMissionProxy>();
    auto* bonus = facade->GetProxy<hall::LoginBonusProxy>();
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(bonus, nullptr);
    auto dialog = Screen<ClaimProbe, ClaimProbeView>(*facade, "RewardDialog");
    auto chestScreen = Screen<ClaimProbe, ClaimProbeView>(*facade, "OpenChest");
    auto professionNew = Screen<ClaimProbe, ClaimProbeView>(*facade, "ProfessionNew");

    // A finished daily mission.
    auto dailyMission = Screen<hall::DailyMissionModule, hall::DailyMissionView>(*facade, "DailyMission");
    dailyMission->enableUIStack = false;
    dailyMission->Open();
    const std::int64_t funds = account->GetCurrencyAmount(CurrencyType::FUND);
    ASSERT_NE(missions->GetMission(102), nullptr);
    dailyMission->innerView()->DeliverBtnCallBack(*missions->GetMission(102));
    settle();
    EXPECT_EQ(missions->GetMission(102)->state(), data::MissionState::Done);
    EXPECT_EQ(dialog->opened, 1);
    EXPECT_EQ(account->GetCurrencyAmount(CurrencyType::FUND), funds + 200);

    // A level chest: the larger one, first in the table, goes as index 0.
    auto& panel = engine::GameObject::Create("Panel").AddComponent<hall::MilitaryLevelPanel>();
    const auto level = account->GetLevelData(3);
    ASSERT_NE(level, nullptr);
    panel.account = facade->GetProxyHandle<hall::MainPlayerProxy>();
    panel.SetData(level);
    panel.OnClickChest(level->chests()[0], true, 0);
    settle();
    EXPECT_TRUE(level->chests()[0]->isOpen());
    EXPECT_FALSE(level->chests()[1]->isOpen());

    // Today's sign-in and the seven-day bonus of day 3.
    auto loginBonus = Screen<hall::LoginBonusModule, hall::LoginBonusView>(*facade, "LoginBonus");
    loginBonus->Open();
    settle();
    ASSERT_TRUE(bonus->loginBonus().hasBonusToday());
    loginBonus->OnClickReceive();
    settle();
    EXPECT_FALSE(bonus->loginBonus().hasBonusToday());
    EXPECT_FALSE(loginBonus->IsActive()) << "the claim closes the calendar";
    auto sevenDays = Screen<hall::SevenDaysBonusModule, hall::SevenDaysBonusView>(*facade, "SevenDaysBonus");
    sevenDays->Open();
    ASSERT_TRUE(bonus->sevenDaysBonus().hasBonusToday());
    sevenDays->OnClickReceive();
    settle();
    EXPECT_FALSE(bonus->sevenDaysBonus().hasBonusToday());
    EXPECT_EQ(dialog->opened, 3);

    // A profession milestone: the reply's record of the hero opens the new hero's screen, no dialog.
    auto rankBonus =
        Screen<hall::SeasonRankBonusModule, hall::SeasonRankBonusView>(*facade, "SeasonRankBonus");
    rankBonus->enableUIStack = false;
    rankBonus->Open();
    rankBonus->innerView()->OnClickGetButtonItem(2);
    settle();
    EXPECT_EQ(professionNew->opened, 1);
    EXPECT_EQ(dialog->opened, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::map<int, int> requests = ReceivedRequests();
    for (int claim :
         {ids::DailyMissionReceiveRewardReq, ids::PlayerLevelChestReceiveReq, ids::LoginBonusReceiveRequest,
          ids::SevenDaysBonusReceiveRequest, ids::SeasonRankBonusRequest}) {
        EXPECT_EQ(requests[claim], 1) << claim;
    }
}

TEST_F(MissionLoopbackTest, AStarChestAndRefreshesAreOneRequestEachAndTheStarPushRenewsTheChests) {
    using State = data::DailyMissionStarCollectionData::CollectionState;
    // The snapshot's player holds 6 stars: the first chest is ready, the others are not.
    DataFixture::Load<config::TableDailyMissionStarCollection>(columns::kTableDailyMissionStarCollection,
                                                               R"([1, 1, 99, 5, 41], [2, 1, 99, 10, 42],
                                                                  [3, 1, 99, 20, 42])");
    framework::EventManager::sharedInstance()->Register(
        app::event::MessageBox::EVENT_SHOW,
        framework::Callback<const framework::Body&>([this](const framework::Body& b) {
            boxes.push_back(std::any_cast<app::event::MessageBox*>(b)->callback);
        }));
    ASSERT_NO_FATAL_FAILURE(ReachHall());
    auto* account = facade->GetProxy<hall::MainPlayerProxy>();
    auto* missions = facade->GetProxy<hall::DailyMissionProxy>();
    ASSERT_NE(missions, nullptr);
    auto chestScreen = Screen<ClaimProbe, ClaimProbeView>(*facade, "OpenChest");
    auto dailyMission = Screen<hall::DailyMissionModule, hall::DailyMissionView>(*facade, "DailyMission");
    dailyMission->enableUIStack = false;
    dailyMission->Open();
    ASSERT_NE(missions->GetStarCollection(1), nullptr);
    ASSERT_EQ(missions->GetStarCollection(1)->state(), State::Finish);

    // A star chest that is not ready sends nothing; the ready one opens with its gain.
    const std::int64_t funds = account->GetCurrencyAmount(CurrencyType::FUND);
    dailyMission->innerView()->StarItemCallBack(2);
    dailyMission->innerView()->StarItemCallBack(1);
    Settle();
    EXPECT_EQ(missions->GetStarCollection(1)->state(), State::Done);
    EXPECT_EQ(missions->GetStarCollection(2)->state(), State::InProgress);
    EXPECT_EQ(chestScreen->opened, 1);
    EXPECT_EQ(account->GetCurrencyAmount(CurrencyType::FUND), funds + 300);

    // A refresh spends one point; a bought one costs its price once the box is confirmed.
    const std::int32_t points = missions->refreshPoint();
    ASSERT_NE(missions->GetMission(103), nullptr);
    dailyMission->innerView()->OnClickRefreshMission(*missions->GetMission(103), false);
    Settle();
    EXPECT_EQ(missions->refreshPoint(), points - 1);
    dailyMission->OnClickBuyRefresh();
    ASSERT_EQ(boxes.size(), 1u) << "the purchase asks first";
    ASSERT_TRUE(boxes.back());
    boxes.back()(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::OK));
    Settle();
    EXPECT_EQ(missions->refreshPoint(), 3);
    EXPECT_EQ(account->GetCurrencyAmount(CurrencyType::FUND), funds + 300 - 50);

    // The level-up push hands out new chests: the taken one is ready again.
    server.PushStarRewards();
    Settle();
    EXPECT_EQ(missions->GetStarCollection(1)->state(), State::Finish);

    std::map<int, int> requests = ReceivedRequests();
    for (int claim :
         {ids::DailyMissionStarRewardReq, ids::DailyMissionRefreshRequest, ids::DailyMissionBuyRefreshReq}) {
        EXPECT_EQ(requests[claim], 1) << claim;
    }
}

// A later snapshot (a reconnect's, a season end's) that leaves the missions' parts out: what the
// first one gave stays, with no red dot or tutorial notice from the parts that are absent.
TEST_F(MissionLoopbackTest, ALaterSnapshotWithoutTheMissionsPartsKeepsWhatTheFirstGave) {
    ASSERT_NO_FATAL_FAILURE(ReachHall());
    auto* missions = facade->GetProxy<hall::DailyMissionProxy>();
    auto* bonus = facade->GetProxy<hall::LoginBonusProxy>();
    auto* quota = facade->GetProxy<hall::ChallengeProxy>();
    auto* hub = facade->GetProxy<HallInfoProxy>();
    ASSERT_TRUE(missions != nullptr && bonus != nullptr && quota != nullptr && hub != nullptr);
    const auto held = [&] {
        return fmt::format("{} missions, day {} today {}, week over {} today {}, quota {}",
                           missions->missions().size(), bonus->loginBonus().signedDays(),
                           bonus->loginBonus().hasBonusToday(), bonus->sevenDaysBonus().isOutOfDate(),
                           bonus->sevenDaysBonus().hasBonusToday(), quota->curMetalQuota());
    };
    const std::string first = held();
    ASSERT_FALSE(missions->missions().empty());
    ASSERT_EQ(quota->curMetalQuota(), 500);
    std::vector<std::string> notices;
    facade->GetManager<framework::EventManager>()->RegisterT<std::int32_t>(
        event::names::BattleTutorialEvent::RECEIVE_MESSAGE,
        framework::Callback<const std::int32_t&>(
            [&](const std::int32_t& id) { notices.push_back(std::to_string(id)); }));
    std::vector<std::string> dots;
    facade->GetManager<framework::EventManager>()->Register(
        event::names::Reddot::SET, hall::ReddotHandler(framework::Callback<const hall::Reddot&>(
                                       [&](const hall::Reddot& dot) { dots.push_back(dot.module.module); })));

    server.LeaveOutOfLaterSnapshots({"dailyMissions", "loginBonusInfo", "sevenDaysBonusInfo", "metalLimit"});
    hub->SyncInfoAll();
    Settle();
    EXPECT_EQ(ReceivedRequests()[ids::SyncInfoRequest], 2);
    EXPECT_EQ(held(), first);
    EXPECT_TRUE(notices.empty());
    for (const std::string& module : dots) {
        EXPECT_NE(module, Modules::LoginBonus);
        EXPECT_NE(module, Modules::SevenDaysBonus);
        EXPECT_NE(module, Modules::DailyMission);
    }
}

}  // namespace
}  // namespace kestrow::app
