// A new account's road in the whole client on the sample content against the loopback hall and
// battle servers, driven as a person would press: the first character, the novice answer, the
// rename screen with a typed name, the hall tutorial's first steps and its reward, home, a quick
// battle fought by the battle run driver against the room's opponents to the room's end, the
// result screens, and the hall again with the account the result replaced.
// A new soldier goes through the teaching battle before home; a lost teaching battle starts over
// from the login, while a lost quick battle goes home to the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "data/account/MainPlayerData.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/PlayBattle.h"
#include "shell/run/PlayNewAccount.h"
#include "shell/run/ResultScreens.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/BattleLink.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using RoadBattleServer = ::kestrow::testing::BattleTestServer;
using RoadHallServer = ::kestrow::testing::HallTestServer;

class MainRoadTest : public ::testing::Test {
protected:
    // Both loopback servers linked as the run links them; the room's end is kept for the test too.
    void Serve(RoadBattleServer::Script script) {
        battle.UseClock(loopback.clock());
        battle.SetScript(script);
        battle.SetNoticeSink([this](const std::string& line) { Note(m_battleNotes, line); });
        server.SetNotes([this](const std::string& line) { Note(m_hallNotes, line); });
        kestrow::testing::LinkBattleServer(battle, server);
        battle.SetRoomEndSink([this](const kestrow::testing::RoomEnd& end) {
            {
                std::lock_guard guard(m_notesLock);
                roomEnd = end;
            }
            server.BattleEnded(end);
        });
    }
    Client& StartNewAccount(std::string_view snapshot = "first-steps",
                            std::function<void(RoadHallServer&)> serve = nullptr) {
        Client& client = loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                         .snapshot = RoadHallServer::NamedSnapshot(snapshot),
                                         .serve = std::move(serve),
                                         .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                         .report = [this](std::string_view line) { Reported(line); }});
        entry = &client.entry().gameObject();
        return client;
    }
    // The road and the battle run give up by their own counts of frames, 1/30 s each of the
    // client's clock: a wait for their end takes that long.
    static constexpr double kRoadSeconds = PlayNewAccount::kRoadFrames / 30.0;
    static constexpr double kBattleSeconds = PlayBattleSettings::kDefaultBattleFrames / 30.0;
    // The road stepped once a frame in the client's stead, as the battle run driver steps it.
    bool TakeRoad(PlayNewAccount& road) {
        const bool home = loopback.Within(kRoadSeconds, [&] {
            const Client::CurrentScope current(loopback.client());
            road.Step();
            return road.done() || road.failure().has_value();
        });
        return home && road.done();
    }
    PlayNewAccount Road(PlayNewAccount::Choices choices) {
        return PlayNewAccount(loopback.registry().context(), *entry, std::move(choices),
                              [this](std::string_view line) { Reported(line); });
    }
    void Reported(std::string_view line) {
        std::lock_guard guard(m_notesLock);
        if (line.starts_with("state ")) {
            const auto arrow = line.find(" -> ");
            const auto at = line.find(" at frame");
            if (arrow != std::string_view::npos) {
                m_states.emplace_back(
                    line.substr(arrow + 4, at == std::string_view::npos ? at : at - arrow - 4));
            }
        }
        m_lines.emplace_back(line);
    }
    void Note(std::vector<std::string>& notes, const std::string& line) {
        std::lock_guard guard(m_notesLock);
        notes.push_back(line);
    }
    std::vector<std::string> Copy(const std::vector<std::string>& list) {
        std::lock_guard guard(m_notesLock);
        return list;
    }
    bool Logged(std::string_view start) {
        const auto lines = Copy(m_lines);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    }
    template <class S>
    bool In() {
        return dynamic_cast<const S*>(loopback.client().entry().currentGameState()) != nullptr;
    }
    const data::MainPlayerData& Account() {
        return loopback.registry().GetProxy<hall::MainPlayerProxy>()->data();
    }
    // The loopback hall levels an account up at 500 exp.
    std::int64_t TotalExp() {
        return Account().exp() + RoadHallServer::kExpPerLevel * std::int64_t{Account().level()};
    }

    // The room's end reaches the hall on the battle server's thread until the client is gone.
    ~MainRoadTest() override { battle.SetRoomEndSink(nullptr); }

    RoadBattleServer battle;
    kestrow::testing::LoopbackHallClient loopback;
    RoadHallServer& server = loopback.server();
    engine::GameObject* entry = nullptr;
    std::mutex m_notesLock;
    std::vector<std::string> m_states;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_battleNotes;
    std::vector<std::string> m_hallNotes;
    std::optional<kestrow::testing::RoomEnd> roomEnd;  // under m_notesLock
};

TEST_F(MainRoadTest, ANewAccountGoesFromItsFirstStartThroughAQuickBattleBackToTheHall) {
    Serve(RoadBattleServer::Script::Battle);
    StartNewAccount();
    // The battle run driver steps the road first and takes over at home, as `--play battle` does.
    auto road = std::make_shared<PlayNewAccount>(
        loopback.registry().context(), *entry,
        PlayNewAccount::Choices{.character = 1, .teachingBattle = false, .name = "Ada"},
        [this](std::string_view line) { Reported(line); });
    auto& player = entry->AddComponent<PlayBattle>();
    PlayBattleSettings play;
    play.seed = 1;
    play.report = [this](std::string_view line) { Reported(line); };
    play.fail = [this](std::string line) { Reported("failed: " + line); };
    play.context = loopback.registry().context();
    play.roadToHome = [road] {
        road->Step();
        return road->done();
    };
    player.SetSettings(std::move(play));
    ASSERT_TRUE(loopback.Within(kRoadSeconds, [&] { return road->done() || road->failure(); }));
    ASSERT_TRUE(road->done()) << *road->failure();

    EXPECT_EQ(road->screens(),
              (std::vector<std::string>{"ChooseCharacter", "NoviceChoice", "ChangeName",
                                        "BtnTutorialMissionReward", "RewardDialog", "Home"}));
    EXPECT_FALSE(loopback.Shown("RewardDialog")) << "both rewards were put away";
    EXPECT_EQ(
        Copy(m_hallNotes),
        (std::vector<std::string>{
            "novice choice 2", "main-line mission 102 finished", "tutorial segment 2 step 1 -> 2",
            "main-line reward claimed", "tutorial step 3 reward given", "tutorial segment 2 step 2 -> 3",
            "tutorial segment 2 step 3 -> 4", "tutorial segment 2 done", "main-line chain from 103 sent"}));
    EXPECT_EQ(loopback.Requests(ids::SevenDaysBonusListRequest).size(), 1u);
    const auto renames = loopback.Requests(ids::ChangeNameRequest);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(Account().name(), "Ada");
    EXPECT_EQ(Account().changeNameTimes, 1);
    const std::int64_t fundBefore = Account().fund();
    const std::int64_t expBefore = TotalExp();

    ASSERT_TRUE(loopback.Within(kBattleSeconds, [&] { return Logged("run: cpu "); }));
    EXPECT_FALSE(Logged("failed: "));
    const auto states = Copy(m_states);
    EXPECT_EQ(states,
              (std::vector<std::string>{"SplashState", "PrepareState", "LoginState", "ChooseProfessionState",
                                        "MainUILoadingState", "MainUIState", "GameplayLoadingState",
                                        "GameplayState", "MainUILoadingState", "MainUIState"}));
    // The battle's exp raised the level: its pop-up over home was read and closed before the end.
    for (std::string_view line :
         {"result screen BattleEnd", "result screen BattleResultRank", "result screen BattleResultReward",
          "account after the battle: ", "home: pop-up MilitaryLevelup"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    // The result's account replaced the record with the room's changes (and the hall's exp for the
    // account's first battle), and kept what the road made of it.
    std::lock_guard guard(m_notesLock);
    ASSERT_TRUE(roomEnd.has_value());
    EXPECT_EQ(Account().fund(), fundBefore + roomEnd->fund);
    EXPECT_EQ(TotalExp(), expBefore + roomEnd->exp + RoadHallServer::kFirstBattleExp);
    EXPECT_EQ(Account().name(), "Ada");
    EXPECT_EQ(Account().changeNameTimes, 1);
    EXPECT_TRUE(In<MainUIState>());
    EXPECT_FALSE(loopback.Shown("ChangeName")) << "a named account is not asked again";
    EXPECT_FALSE(loopback.Shown("ChooseCharacter"));
}

TEST_F(MainRoadTest, ANewSoldierIsSentThroughTheTeachingBattleBeforeHome) {
    // The run's battle server: its teaching room beside the quick battle's.
    Serve(RoadBattleServer::Script::Battle);
    StartNewAccount();
    PlayNewAccount road = Road({.character = 0, .teachingBattle = true, .name = "Bo"});
    ASSERT_TRUE(TakeRoad(road)) << road.failure().value_or("the road did not end in time");

    const auto& screens = road.screens();
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + 3),
              (std::vector<std::string>{"ChooseCharacter", "NoviceChoice", "TeachingBattle"}));
    EXPECT_NE(std::find(screens.begin(), screens.end(), "ChangeName"), screens.end());
    EXPECT_EQ(screens.back(), "Home");
    // The battle was played as its tutorial led, to its end, not left when time ran out.
    for (std::string_view line : {"teach: tapping the full-screen tip", "teach: drag 1 on the touch pad",
                                  "teach: pressing FireButton through the mask",
                                  "new account: the teaching battle reported its end"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    const auto hall = Copy(m_hallNotes);
    ASSERT_FALSE(hall.empty());
    EXPECT_EQ(hall.front(), "novice choice 1");
    EXPECT_NE(std::find(hall.begin(), hall.end(), "tutorial segment 0 done"), hall.end());
    EXPECT_NE(std::find(hall.begin(), hall.end(), "tutorial segment 2 done"), hall.end());
    EXPECT_EQ(Account().name(), "Bo");
}

// A battle lost while the teaching segment still waits: the teaching battle starts the road over
// from the login, any other battle goes home to the hall, each through the result screens a
// player presses.
struct LostBattleCase {
    const char* name;
    bool teachingBattle;
    std::vector<std::string> statesAfterBattle;
    // A finger already down (off the screens) swallows the end screen's first tap: it is tapped again.
    bool firstTapLost = false;
};

class MainRoadLostBattleTest : public MainRoadTest, public ::testing::WithParamInterface<LostBattleCase> {};

TEST_P(MainRoadLostBattleTest, GoesToTheLoginOnlyFromTheTeachingBattle) {
    const LostBattleCase& c = GetParam();
    Serve(c.teachingBattle ? RoadBattleServer::Script::Teach : RoadBattleServer::Script::Plain);
    battle.SetRoomSeconds(6.0f);
    battle.SetRoomWinner(2);
    StartNewAccount();
    PlayNewAccount road = Road({.character = 0, .teachingBattle = c.teachingBattle, .name = "Cy"});
    if (c.teachingBattle) {
        // The road leads into the teaching battle itself.
        ASSERT_TRUE(loopback.Within(kRoadSeconds, [&] {
            const Client::CurrentScope current(loopback.client());
            road.Step();
            return In<GameplayState>() || road.failure().has_value();
        })) << road.failure().value_or("the road did not reach the teaching battle");
    } else {
        ASSERT_TRUE(TakeRoad(road)) << road.failure().value_or("the road did not end in time");
        ASSERT_TRUE(loopback.Press("HomeView/BtnBattle"));
    }
    ResultScreenPresser results(loopback.registry().context(),
                                [this](std::string_view line) { Reported(line); });
    auto afterBattle = [this] {
        const auto states = Copy(m_states);
        const auto battleAt = std::find(states.begin(), states.end(), "GameplayState");
        return battleAt == states.end() ? std::vector<std::string>{}
                                        : std::vector<std::string>(battleAt + 1, states.end());
    };
    // The room ends lost; a player reads each result screen and presses on.
    int heldFrames = c.firstTapLost ? ResultScreenPresser::kResultReadFrames + 5 : 0;
    EXPECT_TRUE(loopback.Within(kBattleSeconds,
                                [&] {
                                    const Client::CurrentScope current(loopback.client());
                                    results.Step(*entry);
                                    if (heldFrames > 0 && !results.seen().empty() && --heldFrames >= 0) {
                                        auto& input = entry->engine().input();
                                        if (heldFrames == 0) {
                                            input.TouchUp(0, {-50.0f, -50.0f});
                                        } else {
                                            input.TouchDown(0, {-50.0f, -50.0f});
                                        }
                                    }
                                    return afterBattle().size() >= c.statesAfterBattle.size();
                                }))
        << "states: " << ::testing::PrintToString(Copy(m_states));
    if (c.firstTapLost) {
        EXPECT_TRUE(
            Logged("result screen BattleEnd: BattleEndView/BtnContinue did not react, pressed again"));
    }
    EXPECT_EQ(afterBattle(), c.statesAfterBattle);
    EXPECT_NE(std::find(results.seen().begin(), results.seen().end(), "BattleEnd"), results.seen().end());
    std::lock_guard guard(m_notesLock);
    ASSERT_TRUE(roomEnd.has_value());
    EXPECT_EQ(roomEnd->winTeam, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Battles, MainRoadLostBattleTest,
    ::testing::Values(LostBattleCase{"TeachingBattle", true, {"LoginState"}},
                      LostBattleCase{"QuickBattle", false, {"MainUILoadingState", "MainUIState"}},
                      LostBattleCase{
                          "QuickBattleFirstTapLost", false, {"MainUILoadingState", "MainUIState"}, true}),
    [](const ::testing::TestParamInfo<LostBattleCase>& info) { return std::string(info.param.name); });

TEST_F(MainRoadTest, AnAccountPastTheRoadIsHomeAtOnceAndAnswersNothing) {
    Serve(RoadBattleServer::Script::Plain);
    StartNewAccount("hall");
    PlayNewAccount road = Road({});
    ASSERT_TRUE(TakeRoad(road));
    EXPECT_EQ(road.screens(), std::vector<std::string>{"Home"});
    EXPECT_TRUE(loopback.Requests(ids::ChangeNameRequest).empty());
    EXPECT_TRUE(loopback.Requests(ids::CSP_NoviceState).empty());
    EXPECT_TRUE(Copy(m_hallNotes).empty());
    EXPECT_EQ(Account().name(), "Loopback");
}

TEST_F(MainRoadTest, ARoadThatCannotGoOnGivesUpWhereItStands) {
    Serve(RoadBattleServer::Script::Plain);
    // Every name refused: the rename screen stays.
    StartNewAccount("first-steps", [](RoadHallServer& hall) {
        hall.Handle(ids::ChangeNameRequest, [](const RoadHallServer::Received&) {
            return std::vector{RoadHallServer::Answer::Refusal(1)};
        });
    });
    PlayNewAccount road = Road({});
    road.SetFrameLimit(600);
    EXPECT_FALSE(TakeRoad(road));
    EXPECT_EQ(road.failure(), "new account: no way home after 600 frames, at ChangeName");
    EXPECT_EQ(loopback.Requests(ids::ChangeNameRequest).size(), 1u);
    EXPECT_TRUE(loopback.Shown("ChangeName"));
}

}  // namespace
}  // namespace kestrow::app
