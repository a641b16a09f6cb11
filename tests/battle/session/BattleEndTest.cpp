// The room's end (128) and the battle's result (28) on the desk, fed as packets to the battle
// connection: what each does in the battle, while loading and out of turn, with recording states
// and a recording end screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_RoomOver.pb.h"
#include "app/base/BattleEndScreen.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSession.h"
#include "battle/session/GamePlayProxy.h"
#include "framework/events/EventManager.h"
#include "tests/battle/NetFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle {
namespace {

namespace ids = ::kestrow::protocol::ids;
using data::ECamp;

// The game's states as the desk asks them; a return to the hall is recorded, not made.
class EndTestStates final : public app::IGameStates {
public:
    bool isInBattleOrLoadingBattle() const override { return state != app::GameStateId::MainUI; }
    bool isInHall() const override { return state == app::GameStateId::MainUI; }
    bool isInBattle() const override { return state == app::GameStateId::Gameplay; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    std::optional<app::GameStateId> currentStateId() const override { return state; }
    void ReturnToHallFromBattle(bool returnToLogin) override { returns.push_back(returnToLogin); }

    app::GameStateId state = app::GameStateId::Gameplay;
    std::vector<bool> returns;
};

class EndTestScreen final : public app::IBattleEndScreen {
public:
    void Show(std::int32_t winTeam) override { shown.push_back(winTeam); }
    std::vector<std::int32_t> shown;
};

class BattleEndTest : public ::testing::Test, protected testing::NetFixture {
protected:
    BattleEndTest() {
        session.Install(*network, worldShared);
        BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(std::weak_ptr<const net::GameTimer>());
        info.inGameplayState = [this] { return states->isInBattle(); };
        facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(info)));
        facade->RegisterProxy(std::make_shared<GamePlayProxy>(
            GamePlayServices{.battle = battle->Handle(), .gameStates = states, .replay = session.replay()}));
        app::SetBattleEndScreen(facade, screen);
        auto* bus = facade->GetManager<framework::EventManager>();
        bus->RegisterT<int>(GamePlayProxy::kShowBattleEndTips, m_onTips);
        bus->Register(app::event::names::Battle::Info::ENDED, m_onEnded);
        local = &Join(1, ECamp::TeamA, true);
        remote = &Join(2, ECamp::TeamB);
    }
    ~BattleEndTest() override {
        auto* bus = facade->GetManager<framework::EventManager>();
        bus->UnRegisterT<int>(GamePlayProxy::kShowBattleEndTips, m_onTips);
        bus->UnRegister(app::event::names::Battle::Info::ENDED, m_onEnded);
        facade->UnRegisterProxy<GamePlayProxy>();
        facade->UnRegisterProxy<BattleInfoProxy>();
        session.CleanUp();
    }

    void Result(int type, int winTeam) {
        message::SCP_BattleResult result;
        result.set_resulttype(type);
        result.set_winteam(winTeam);
        Feed(ids::SCP_BattleResult, result);
        Frame();
    }
    void RoomOver(int winTeam) {
        message::SCP_RoomOver over;
        over.set_winteamid(winTeam);
        Feed(ids::SCP_RoomOver, over);
        Frame();
    }
    bool LinkUp() const { return network->IsConnected(net::EConnection::Gameplay); }
    // What came in the same read as the result, after it closed the link: handed to the desk.
    GamePlayProxy& Desk() { return *facade->GetProxy<GamePlayProxy>(); }
    bool Ended() const { return facade->GetProxy<BattleInfoProxy>()->isBattleEnd(); }

    kestrow::testing::LogCapture capture;
    BattleSession session{*battle};
    std::shared_ptr<EndTestStates> states = std::make_shared<EndTestStates>();
    std::shared_ptr<EndTestScreen> screen = std::make_shared<EndTestScreen>();
    testing::FakePlayer* local = nullptr;
    testing::FakePlayer* remote = nullptr;
    std::vector<int> tips;
    int ended = 0;

private:
    framework::Callback<const int&> m_onTips{[this](const int& winTeam) { tips.push_back(winTeam); }};
    framework::Callback<> m_onEnded{[this] { ++ended; }};
};

// The battle's end in the battle: the link closes, every player freezes, the battle is marked
// ended and the end screen opens with the winning camp, once: a second result does nothing.
TEST_F(BattleEndTest, AResultEndsTheBattleOnceAndOpensTheEndScreen) {
    ASSERT_TRUE(LinkUp());
    Result(2, 1);
    EXPECT_FALSE(LinkUp());
    EXPECT_TRUE(local->frozen);
    EXPECT_TRUE(remote->frozen);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(screen->shown, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(states->returns.empty()) << "the end screen leads back, not the result";
    EXPECT_EQ(capture.CountContaining("Battle: result 2, winning camp 1 (win)"), 1u);

    message::SCP_BattleResult second;
    second.set_resulttype(2);
    second.set_winteam(2);
    Desk().OnBattleResult(second);
    EXPECT_EQ(screen->shown, (std::vector<std::int32_t>{1})) << "a second result opens nothing";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(capture.CountContaining("a second battle result"), 1u);
}

// Only type 2 ends the battle: any other leaves the link, the players and the flags as they were.
TEST_F(BattleEndTest, AResultOfAnotherTypeChangesNothing) {
    for (int type : {1, 0, 3}) {
        Result(type, 1);
    }
    EXPECT_TRUE(LinkUp());
    EXPECT_FALSE(local->frozen);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(screen->shown.empty());
    EXPECT_FALSE(facade->GetProxy<GamePlayProxy>()->resultTaken()) << "the real result still counts";
    Result(2, 0);
    EXPECT_EQ(screen->shown, (std::vector<std::int32_t>{0}));
}

// Still loading: back to the hall at once, no screen, nobody frozen; in the hall only the link closes.
TEST_F(BattleEndTest, AResultWhileLoadingGoesBackToTheHallWithoutAScreen) {
    states->state = app::GameStateId::GameplayLoading;
    Result(2, 1);
    EXPECT_FALSE(LinkUp());
    EXPECT_EQ(states->returns, (std::vector<bool>{false}));
    EXPECT_TRUE(screen->shown.empty());
    EXPECT_FALSE(local->frozen);
    EXPECT_EQ(ended, 0);
}

TEST_F(BattleEndTest, AResultInTheHallOnlyClosesTheLink) {
    states->state = app::GameStateId::MainUI;
    Result(2, 1);
    EXPECT_FALSE(LinkUp());
    EXPECT_TRUE(states->returns.empty());
    EXPECT_TRUE(screen->shown.empty());
    EXPECT_FALSE(Ended());
}

// The outcome the own camp reads from each: the room's end counts any other camp as a loss, the
// result only the enemy camp.
TEST(BattleOutcomeTest, EachPacketReadsTheWinningCampForTheOwnCamp) {
    struct Case {
        std::int32_t winTeam;
        std::int32_t own;
        BattleOutcome roomOver;
        BattleOutcome result;
    };
    const Case cases[] = {
        {0, 1, BattleOutcome::Draw, BattleOutcome::Draw},  //
        {1, 1, BattleOutcome::Win, BattleOutcome::Win},    //
        {2, 1, BattleOutcome::Lose, BattleOutcome::Lose},  //
        {1, 2, BattleOutcome::Lose, BattleOutcome::Lose},  //
        {5, 1, BattleOutcome::Lose, BattleOutcome::Draw},  // no such camp
        {1, 0, BattleOutcome::Lose, BattleOutcome::Draw},  // the own camp unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomOverOutcome(c.winTeam, c.own), c.roomOver) << c.winTeam << " for " << c.own;
        EXPECT_EQ(ResultOutcome(c.winTeam, c.own), c.result) << c.winTeam << " for " << c.own;
    }
    message::SCP_BattleResult result;
    result.set_resulttype(2);
    result.set_winteam(1);
    EXPECT_EQ(result.SerializeAsString(), std::string("\x08\x02\x18\x01", 4));
}

// The room's end tells the hints the winning camp, rests every player for the end and logs the
// outcome; after the result, or a second time, it is out of turn: a line and nothing else.
TEST_F(BattleEndTest, TheRoomsEndRaisesTheEndTipsOnceBeforeTheResult) {
    RoomOver(2);
    EXPECT_EQ(tips, (std::vector<int>{2}));
    // Every player rests for the end while the link is up: the local one sends its last frame.
    EXPECT_EQ(local->endViews, 1);
    EXPECT_EQ(remote->endViews, 1);
    EXPECT_EQ(capture.CountContaining("Battle: room over, winning camp 2 (lose)"), 1u);
    EXPECT_TRUE(LinkUp()) << "the room's end does not end the battle";
    EXPECT_FALSE(Ended());
    RoomOver(2);
    Result(2, 2);
    message::SCP_RoomOver late;
    late.set_winteamid(1);
    Desk().OnRoomOver(late);
    EXPECT_EQ(tips, (std::vector<int>{2}));
    EXPECT_EQ(local->endViews, 1) << "once";
    EXPECT_EQ(capture.CountContaining("out of turn"), 2u);
}

// A replay that plays is stopped by the result (28 passes it); a live recording is left alone, so
// the packets it holds are not handled a second time (the room end's tips stay one).
TEST_F(BattleEndTest, AResultStopsAPlayingReplayAndLeavesALiveRecordingUnplayed) {
    RoomOver(1);
    Result(2, 1);
    EXPECT_EQ(tips, (std::vector<int>{1}));
    auto replay = session.replay();
    replay->StopRecordDiscard();
    replay->Play();
    ASSERT_TRUE(replay->IsPlay());
    message::SCP_BattleResult again;
    again.set_resulttype(2);
    facade->GetProxy<GamePlayProxy>()->OnBattleResult(again);
    EXPECT_TRUE(replay->IsPlay()) << "a second result does nothing, the replay included";
    facade->UnRegisterProxy<GamePlayProxy>();
    facade->RegisterProxy(std::make_shared<GamePlayProxy>(
        GamePlayServices{.battle = battle->Handle(), .gameStates = states, .replay = replay}));
    facade->GetProxy<GamePlayProxy>()->OnBattleResult(again);
    EXPECT_FALSE(replay->IsPlay());
}

}  // namespace
}  // namespace kestrow::battle
