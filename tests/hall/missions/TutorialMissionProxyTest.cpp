// The main-line beginner missions over a scripted gateway: the chain a reply or snapshot lists
// with its reward row and progress, the pushes, the announcement of the rewarded chain, the claim,
// and what is left out of bad lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainLineMission.pb.h"
#include "hall/missions/TutorialMissionProxy.h"
#include "hall/shell/TutorialMissionItem.h"
#include "tests/hall/missions/MissionsRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;
using State = data::MissionState;

// One mission as the server lists it. The server's states map to the chain's under other names:
// rewarded becomes Done, done becomes Finish, and doing becomes InProgress.
struct Listed {
    std::int32_t id;
    Const::MissionStatus status;
};

// Keeps the order given. The result fits the list reply, the push and the claim's reply alike,
// since all three carry the same kind of list.
google::protobuf::RepeatedPtrField<message::MainLineMissionInfo> ChainOf(std::vector<Listed> listed) {
    google::protobuf::RepeatedPtrField<message::MainLineMissionInfo> chain;
    for (const Listed& entry : listed) {
        auto* info = chain.Add();
        info->set_id(entry.id);
        info->set_status(entry.status);
    }
    return chain;
}

message::MainLineMissionInfoReply ReplyOf(std::vector<Listed> listed) {
    message::MainLineMissionInfoReply reply;
    *reply.mutable_mainlinemissioninfo() = ChainOf(std::move(listed));
    return reply;
}

// Adds the beginner missions' proxy, which the rig does not register, and writes its two events to
// the same `trace`.
class TutorialMissionProxyTest : public ::testing::Test, protected MissionsRig {
protected:
    TutorialMissionProxyTest() {
        namespace columns = data::testing::columns;
        // 101-104 automatic but 103 when `manual103`; 104 rewards one chest, 102 funds and an item.
        LoadMissionRows(false);
        facade->RegisterProxy(std::make_shared<TutorialMissionProxy>());
        // Ties the proxy to the hub under its name, so that a snapshot sent with Sync reaches it
        // like the rig's four.
        app::ConnectSnapshotOwners(*facade, Hub(), "TutorialMissionProxy");
        for (std::string_view name :
             {names::TutorialMission::MISSION_REWARDED, names::TutorialMission::REFRESH_MISSION}) {
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
    }

    // Only mission 103 changes between the two forms: a completeType of 1 makes it manual, 0
    // automatic. 101 and 102 leave the column out and count as automatic, and 104 is manual in
    // both. The reward columns are read side by side, so 102 gives 300 of one kind and 2 of
    // another. The doubled braces are how fmt writes a literal one. Tests list the chain again
    // after a switch of the rows.
    static void LoadMissionRows(bool manual103) {
        namespace columns = data::testing::columns;
        DataFixture::Load<config::TableDailyMission>(columns::kTableDailyMission,
                                                     fmt::format(R"(
            {{"id": 101, "nameID": "M_FIRST", "icon": "i1", "iconBack": "b1"}},
            {{"id": 102, "nameID": "M_SECOND", "rewardType": [2, 1], "rewardSupType": [1, 3001], "rewardAmount": [300, 2]}},
            {{"id": 103, "nameID": "M_THIRD", "completeType": {}}},
            {{"id": 104, "nameID": "M_LAST", "completeType": 1, "rewardType": [4], "rewardSupType": [9], "rewardAmount": [1]}})",
                                                                 manual103 ? 1 : 0));
    }

    TutorialMissionProxy& Chain() { return *facade->GetProxy<TutorialMissionProxy>(); }
    // The chain a list reply of these missions gives.
    void List(std::vector<Listed> listed) {
        // Goes straight to the proxy without the gateway, so no step is needed. The reply is gone
        // when this returns, so the chain cannot lean on it.
        const auto reply = ReplyOf(std::move(listed));
        Chain().OnMainLineMissionInfoReply(&reply);
    }
    static std::vector<std::string> Events(std::initializer_list<std::string_view> events) {
        return {events.begin(), events.end()};
    }
    // Reads each entry without a check, so the list may hold no null.
    std::vector<std::int32_t> Ids(const std::vector<data::TutorialMissionData*>& list) const {
        std::vector<std::int32_t> ids;
        for (const auto* mission : list) {
            ids.push_back(mission->ID);
        }
        return ids;
    }
};

// The chain is the listed missions plus, when the last of them is automatic, the next one as its
// reward row. Progress is the share of automatic missions already rewarded, so a finished one that
// still waits for its reward does not count.
TEST_F(TutorialMissionProxyTest, TheChainEndsInItsRewardRowWithTheAutomaticStepsProgress) {
    struct Case {
        bool manual103;
        std::vector<std::int32_t> all;
        std::vector<std::int32_t> automatic;
        std::int32_t reward;
        float progress;
    };
    for (const Case& c : {// The server has not listed the mission after an automatic last one: it stands in.
                          // With 103 automatic, 104 is added and one of three automatic missions
                          // is rewarded: 1/3. With 103 manual it is itself the reward row, nothing
                          // is added, and one of two gives 0.5.
                          Case{false, {101, 102, 103, 104}, {101, 102, 103}, 104, 1.0f / 3.0f},
                          Case{true, {101, 102, 103}, {101, 102}, 103, 0.5f}}) {
        LoadMissionRows(c.manual103);
        List({{101, Const::MissionRewarded}, {102, Const::MissionDone}, {103, Const::MissionDoIng}});
        EXPECT_EQ(Ids(Chain().allMissionDatas()), c.all);
        EXPECT_EQ(Ids(Chain().missionDatasAuto()), c.automatic);
        ASSERT_NE(Chain().missionDataManual(), nullptr);
        EXPECT_EQ(Chain().missionDataManual()->ID, c.reward);
        EXPECT_FLOAT_EQ(Chain().Progress(), c.progress);
        EXPECT_FALSE(Chain().isTutorialMissionDone());
    }
    const data::TutorialMissionData* placeholder = nullptr;
    LoadMissionRows(false);
    // One automatic mission is listed, so 104 is added behind it as number 2. It takes its name
    // and type from its own row and has the state None, as the server has said nothing about it.
    List({{103, Const::MissionDoIng}});
    placeholder = Chain().missionDataManual();
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->missionState, State::None);
    EXPECT_EQ(placeholder->order, 2);
    EXPECT_EQ(placeholder->nameID, "M_LAST");
    EXPECT_EQ(placeholder->completeType, data::MissionCompleteType::Manual);
}

// An empty chain counts as done, which is also what a player past the beginner missions would
// show.
TEST_F(TutorialMissionProxyTest, NoChainIsDoneAndARewardRowAloneHasNoProgress) {
    List({});
    EXPECT_TRUE(Chain().isTutorialMissionDone());
    EXPECT_EQ(Chain().missionDataManual(), nullptr);
    EXPECT_FLOAT_EQ(Chain().Progress(), 0.0f);
    // Nothing of the automatic steps to count: 0, not a division by zero.
    List({{104, Const::MissionDone}});
    EXPECT_TRUE(Chain().missionDatasAuto().empty());
    EXPECT_FLOAT_EQ(Chain().Progress(), 0.0f);
    // A null reply is accepted and treated like an empty list: mission 104 from the call before is
    // gone.
    Chain().OnMainLineMissionInfoReply(nullptr);
    EXPECT_TRUE(Chain().allMissionDatas().empty());
}

// Unlike the owners in SnapshotPartsTest, which keep what they held, this proxy takes a snapshot
// without its part to mean that there is no chain. 104 is manual, so nothing is added behind it.
TEST_F(TutorialMissionProxyTest, ThePlayersSnapshotBuildsTheChainAndOneWithoutItEmptiesIt) {
    message::SyncInfoReply snapshot;
    *snapshot.mutable_mainlinemissioninfo() =
        ReplyOf({{101, Const::MissionRewarded}, {104, Const::MissionDone}});
    Sync(snapshot);
    EXPECT_EQ(Ids(Chain().allMissionDatas()), (std::vector<std::int32_t>{101, 104}));
    Sync(message::SyncInfoReply{});
    EXPECT_TRUE(Chain().allMissionDatas().empty());
}

// A push changes the missions already in the chain and does not build a new one. The unknown id
// stands between two known ones, so that the change to 102 proves the loop went on.
TEST_F(TutorialMissionProxyTest, APushNamingAnUnknownMissionSkipsOnlyThatOne) {
    List({{101, Const::MissionDoIng}, {102, Const::MissionNone}});
    trace.clear();
    kestrow::testing::LogCapture log;
    // The unknown 555 used to end the push there: 102 kept its old state and no refresh came.
    message::PushMainLineMissionInfo push;
    *push.mutable_mainlinemissioninfo() =
        ChainOf({{101, Const::MissionRewarded}, {555, Const::MissionDone}, {102, Const::MissionDoIng}});
    push.mutable_mainlinemissioninfo(0)->set_count(99);
    Gateway().Send(ids::PushMainLineMissionInfo, 0, push);
    Step(0.1);
    EXPECT_EQ(Chain().GetMissionDataWithID(101)->missionState, State::Done);
    EXPECT_EQ(Chain().GetMissionDataWithID(102)->missionState, State::InProgress);
    EXPECT_EQ(log.CountContaining("mission 555"), 1u);
    // One refresh for the whole push, though two missions changed. The last mission is not
    // rewarded, so no announcement comes with it.
    EXPECT_EQ(trace, Events({names::TutorialMission::REFRESH_MISSION}));
}

// The chain is rebuilt three times from the same list, by two replies and a snapshot, and still
// gives one announcement.
TEST_F(TutorialMissionProxyTest, ARewardedChainIsAnnouncedOnceThoughEveryRebuildListsIt) {
    const auto rewarded = ReplyOf({{101, Const::MissionRewarded}, {104, Const::MissionRewarded}});
    Chain().OnMainLineMissionInfoReply(&rewarded);
    Chain().OnMainLineMissionInfoReply(&rewarded);
    Sync([&] {
        message::SyncInfoReply snapshot;
        *snapshot.mutable_mainlinemissioninfo() = rewarded;
        return snapshot;
    }());
    EXPECT_EQ(trace, Events({names::TutorialMission::MISSION_REWARDED}));
    EXPECT_TRUE(Chain().isTutorialMissionDone());
    // A new final mission that is rewarded later is news again.
    List({{101, Const::MissionRewarded}, {102, Const::MissionDone}});
    LoadMissionRows(true);
    List({{101, Const::MissionRewarded}, {103, Const::MissionRewarded}});
    EXPECT_EQ(trace,
              Events({names::TutorialMission::MISSION_REWARDED, names::TutorialMission::MISSION_REWARDED}));
}

TEST_F(TutorialMissionProxyTest, EntriesWithoutARowOrWithAnUnknownStateAreLeftOutOneByOne) {
    kestrow::testing::LogCapture log;
    auto reply =
        ReplyOf({{101, Const::MissionRewarded}, {777, Const::MissionDoIng}, {102, Const::MissionDone}});
    reply.add_mainlinemissioninfo()->set_id(103);
    // Index 3 is the entry added just above, behind the three from ReplyOf. The cast gives it a
    // number that is not one of the known states.
    reply.mutable_mainlinemissioninfo(3)->set_status(static_cast<Const::MissionStatus>(9));
    LoadMissionRows(true);
    Chain().OnMainLineMissionInfoReply(&reply);
    // 102 is automatic, so 103 stands in for the reward.
    EXPECT_EQ(Ids(Chain().allMissionDatas()), (std::vector<std::int32_t>{101, 102, 103}));
    // The entry with the state 9 was left out, so this None belongs to the row that was added
    // behind 102, not to a converted state.
    EXPECT_EQ(Chain().GetMissionDataWithID(103)->missionState, State::None);
    EXPECT_EQ(log.CountContaining("mission 777 has no row"), 1u);
    EXPECT_EQ(log.CountContaining("mission 103 has the unknown state 9"), 1u);
}

// One row object is given every mission in turn and clicked each time, so a single request shows
// that the state of the mission decides whether a click asks for anything.
TEST_F(TutorialMissionProxyTest, TheRewardRowClaimsOnlyAFinishedMissionAndTheReplyRebuildsTheChain) {
    LoadMissionRows(true);
    List({{101, Const::MissionRewarded}, {102, Const::MissionDoIng}, {103, Const::MissionDone}});
    auto& object = engine::GameObject::Create("Row");
    auto& row = object.AddComponent<TutorialMissionItem>();
    for (const data::TutorialMissionData* mission : Chain().allMissionDatas()) {
        // The context is passed so that a click can reach the proxy.
        row.SetData(mission, facade->context());
        row.OnClickGetReward();
    }
    // Only 103, in Finish, asked; the request names no mission.
    ASSERT_EQ(Gateway().Count(ids::MainLineMissionRewardRequest), 1);
    EXPECT_TRUE(Gateway().Last(ids::MainLineMissionRewardRequest)->body.empty());
    trace.clear();
    // Read before the reply, so the gain of 300 is checked as a difference.
    const std::int64_t funds = facade->GetProxy<MainPlayerProxy>()->data().fund();
    message::MainLineMissionRewardReply reply;
    *reply.mutable_mainlinemissioninfo() =
        ChainOf({{101, Const::MissionRewarded}, {102, Const::MissionDoIng}, {103, Const::MissionRewarded}});
    auto* gain = reply.add_gains();
    gain->set_gainstype(Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(300);
    Answer(ids::MainLineMissionRewardRequest, ids::MainLineMissionRewardReply, reply);
    EXPECT_EQ(Chain().missionDataManual()->missionState, State::Done);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), funds + 300);
    // The announcement comes before the refresh: the rebuild from the reply finds the last mission
    // rewarded, and the refresh follows it.
    EXPECT_EQ(trace,
              Events({names::TutorialMission::MISSION_REWARDED, names::TutorialMission::REFRESH_MISSION}));
}

// The row is tested without a proxy, on a mission filled in by hand. A finished mission still
// shows the doing tag, as its reward has not been taken; the done tag waits for Done, and None
// shows neither.
TEST_F(TutorialMissionProxyTest, ARowShowsItsMissionsStateTagAndTheRewardRowFillsUpwards) {
    auto& object = engine::GameObject::Create("Row");
    auto& row = object.AddComponent<TutorialMissionItem>();
    auto& done = engine::GameObject::Create("Done");
    auto& doing = engine::GameObject::Create("Doing");
    // The test sets these links itself, as the row comes from AddComponent with no layout behind
    // it.
    row.doneTag = &done;
    row.doingTag = &doing;
    auto& bar = engine::GameObject::Create("Bar").AddComponent<ui::Image>();
    row.progressBar = &bar;
    struct Case {
        State state;
        bool done;
        bool doing;
    };
    data::TutorialMissionData mission;
    mission.ID = 101;
    mission.order = 2;
    for (const Case& c : {Case{State::None, false, false}, Case{State::InProgress, false, true},
                          Case{State::Finish, false, true}, Case{State::Done, true, false}}) {
        // The same mission object is changed and handed over again, so each case also has to undo
        // the tags of the one before.
        mission.missionState = c.state;
        row.SetData(&mission);
        EXPECT_EQ(done.activeSelf(), c.done) << static_cast<int>(c.state);
        EXPECT_EQ(doing.activeSelf(), c.doing) << static_cast<int>(c.state);
    }
    // The image is created plain, so the fill settings checked below must come from SetProgress
    // itself and not from how the bar was set up.
    row.SetProgress(1.0f / 3.0f);
    EXPECT_EQ(bar.type(), engine::ui::Image::Type::Filled);
    EXPECT_EQ(bar.fillMethod(), engine::ui::Image::FillMethod::Vertical);
    EXPECT_EQ(bar.fillOrigin(), static_cast<int>(engine::ui::Image::OriginVertical::Bottom));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f / 3.0f);
}

}  // namespace
}  // namespace kestrow::hall::testing
