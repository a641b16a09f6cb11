// The mode HUDs from their sample templates: the time and kill modes' clock, scores and hints, the
// samples and comparisons every mode view carries, the conflict zone's ring, icon and unlock
// countdown, the conquer strongholds' hints and line, the rule values that would divide by zero, the
// conquer map's route lines, and the samples and comparisons as a template writes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/LT.h"
#include "battle/hud/ConquerModeModule.h"
#include "battle/hud/KillModeModule.h"
#include "battle/hud/MapOccupyLineMove.h"
#include "battle/hud/OccupationPointModule.h"
#include "battle/hud/TimeModeModule.h"
#include "config/rows/SharedRows.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/Template.h"
#include "framework/text/StringTools.h"
#include "presentation/scene/ShaderTool.h"
#include "tests/battle/hud/ModeHudFixture.h"
#include "tests/data/AccountColumns.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

using data::EGameMode;

// Expected texts come from the same tables as the view's, so a changed wording does not break a
// test. Only the key and the number have to match.
std::string ModeText(std::string_view key) {
    return app::LT::GetText(key);
}
// The span covers a single local argument, which stays alive until the lookup has returned.
std::string ModeText(std::string_view key, int value) {
    const framework::FormatArg arg(value);
    return app::LT::GetText(key, std::span(&arg, 1));
}

// Kills and scores are set alike, so the same record drives the time mode's score texts and the
// kill mode's limit.
message::BattleModeInfo ModeKills(int own, int enemy) {
    message::BattleModeInfo record;
    record.set_teamakills(own);
    record.set_teambkills(enemy);
    record.set_teamascore(own);
    record.set_teambscore(enemy);
    return record;
}

// --- the time and kill modes ---

using ModeHudTest = ModeHudFixture;

TEST_F(ModeHudTest, TheTimeModeCountsTheLastSecondsRoundedUpOncePerSecond) {
    Battle(EGameMode::Time, R"("time": 300)");
    auto* view = Open<TimeModeView>("TimeMode");
    ASSERT_NE(view, nullptr);
    BattleHintItem* hint = view->battleHint.Get();
    ASSERT_NE(hint, nullptr) << "the template's hint line";
    Send(ModeKills(3, 2));
    At(285.8);  // 14.2 s left
    // The battle ends at 300, so 14.2 s are left and the hint counts up to the next whole second,
    // 15.
    EXPECT_EQ(hint->cachedText(), ModeText("TIME_MODE_WILL_END_HINT", 15));
    EXPECT_EQ(Text(view->timeMinutesText), "0");
    EXPECT_EQ(Text(view->timeSecondsText), "'15") << "the separator with the seconds";
    EXPECT_EQ(Text(view->scoreTeammateText), "3");
    EXPECT_EQ(Text(view->scoreEnemyText), "2");
    // At 285.9 there are 14.1 s left, which still rounds up to 15. A cooldown that has gone on
    // falling shows that the line was not started afresh for the same second.
    const float shownFor = hint->cooldown();
    At(285.9);
    EXPECT_LT(hint->cooldown(), shownFor) << "15 is not offered again";
    // Exactly 14.0 s are left, and a whole number stays as it is, so this is the first frame that
    // shows 14.
    At(286.0);
    EXPECT_EQ(hint->cachedText(), ModeText("TIME_MODE_WILL_END_HINT", 14))
        << "the next whole second replaces it";
    EXPECT_EQ(view->lastTime(), 14);
}

TEST_F(ModeHudTest, TheKillModeWarnsFiveKillsShortAndShowsTheLeader) {
    Battle(EGameMode::Kill, R"("maxKills": 50)");
    auto* view = Open<KillModeView>("KillMode");
    ASSERT_NE(view, nullptr);
    BattleHintItem* hint = view->battleHint.Get();
    ASSERT_NE(hint, nullptr);
    At(1);
    Send(ModeKills(9, 10));
    At(1.1);
    EXPECT_EQ(Sprite(view->zoneIcon), "occupy_team_icon_enemy");
    EXPECT_EQ(Sprite(view->zoneColorBg), "occupy_zone_icon_bg_red");
    // The bars show the share of the kill limit, not of the kills made so far: 9 of 50 is 0.18.
    EXPECT_FLOAT_EQ(Fill(view->teammateScoreImg), 9.0f / 50.0f);
    EXPECT_FLOAT_EQ(Fill(view->enemyScoreImg), 10.0f / 50.0f);
    Send(ModeKills(10, 10));
    At(1.2);
    EXPECT_EQ(Sprite(view->zoneIcon), "occupy_team_icon_teammate") << "a tie shows the own team";
    EXPECT_EQ(Sprite(view->zoneColorBg), "occupy_zone_icon_bg_blue");

    // With a limit of 50 the warning belongs to 45 kills, so 44 must not bring it up yet.
    Send(ModeKills(44, 10));
    At(1.3);
    EXPECT_NE(hint->cachedText(), ModeText("KILL_MODE_TEAMMATE_WILL_WIN"));
    // Both teams reach 45 at once: only the own team's hint.
    Send(ModeKills(45, 45));
    At(1.4);
    EXPECT_EQ(hint->cachedText(), ModeText("KILL_MODE_TEAMMATE_WILL_WIN"));
    // An empty queue shows that the enemy's hint is not waiting behind the own team's either.
    EXPECT_EQ(hint->queuedCount(), 0u);
    const float shownFor = hint->cooldown();
    At(1.5);
    EXPECT_LT(hint->cooldown(), shownFor) << "offered once, at the kill that left it five short";
    EXPECT_EQ(hint->queuedCount(), 0u);
}

TEST_F(ModeHudTest, AKillLimitBelowOneLeavesTheScoreBarsAlone) {
    Battle(EGameMode::Kill, R"("maxKills": 0)");
    auto* view = Open<KillModeView>("KillMode");
    ASSERT_NE(view, nullptr);
    // The starting fill is whatever the template holds. It is read before any record arrives, so
    // the test needs no fixed number for it.
    const float before = Fill(view->teammateScoreImg);
    Send(ModeKills(7, 3));
    At(1);
    // The share would be 7 divided by 0, so the bar keeps its fill. The score text below does not
    // depend on the limit and still changes.
    EXPECT_FLOAT_EQ(Fill(view->teammateScoreImg), before);
    EXPECT_EQ(Text(view->scoreTeammateText), "7");
}

// --- samples and comparisons ---

TEST_F(ModeHudTest, SamplesFireOnceAndComparisonsFireEachTimeTheyBecomeTrue) {
    // The row's elements are time, priority and duration, in that order. The x in the middle
    // stands for a priority that cannot be read as a number, while the 4 after it must still be
    // taken.
    LoadConstants(R"([7001, "modeHudTest", "string", "30,x,4"])");
    Battle(EGameMode::Time, R"("time": 300)");
    auto* view = Open<TimeModeView>("TimeMode");
    ASSERT_NE(view, nullptr);
    int fired = 0;
    GameModeViewBase::InformationSample sample;
    // The time of this sample is counted back from the battle's end: 30 s before 300 is server
    // time 270.
    sample.timeType = GameModeViewBase::ComputeTimeType::BattleEnd;
    sample.time = 10;  // overridden by the constants row
    sample.priority = 5;
    sample.configID = 7001;
    sample.isUseBattleHint = false;
    // The callback refers to the local counter, so the frames that may fire it have to run inside
    // this test.
    sample.uEvent.calls.push_back([&] { ++fired; });
    GameModeViewBase::NumberCompareState lead;
    lead.valueType = GameModeViewBase::ValueType::ScoreCompare;
    lead.compareTypeLeft = GameModeViewBase::CompareType::Greater;
    lead.isEvent = true;
    int leads = 0;
    lead.uEvent.calls.push_back([&] { ++leads; });
    // The view gets copies, so what the constants row changes has to be read from the view's lists
    // and not from the locals. The counters are still reached through the copied callbacks.
    view->infos = {sample};
    view->numCompareList = {lead};
    // The view was opened with the template's lists, so the new records need this call to take
    // their values from the constants row.
    view->InitListConfig();
    EXPECT_FLOAT_EQ(view->infos[0].time, 30.0f) << "element 0 of the row";
    EXPECT_EQ(view->infos[0].priority, 5) << "an element that does not parse keeps the template's";
    EXPECT_FLOAT_EQ(view->infos[0].duration, 4.0f);

    At(250);
    EXPECT_EQ(fired, 0);
    At(270);  // 30 s left
    At(271);
    EXPECT_EQ(fired, 1) << "once, however long it holds";
    view->timeData()->AddOverTime(60);
    At(272);
    EXPECT_EQ(fired, 1) << "overtime does not arm it again";

    // Own minus enemy runs 1, 2, 0, 1, -3, 1. The comparison turns true at the first, fourth and
    // sixth pair. At the second it merely stays true, which must not fire it again.
    const std::vector<std::pair<int, int>> scores = {{1, 0}, {2, 0}, {2, 2}, {3, 2}, {1, 4}, {5, 4}};
    std::vector<int> counted;
    for (const auto& [own, enemy] : scores) {
        Send(ModeKills(own, enemy));
        At(NowExact() + 0.1);
        counted.push_back(leads);
    }
    EXPECT_EQ(counted, (std::vector<int>{1, 1, 1, 2, 2, 3})) << "re-armed by a tie or the lead lost";
}

// A sample and a comparison with every key, as a template author writes them into the time mode's
// sample template: read into the view's records and written back as given, the text reference
// landing on the template's own text. A key the records do not know fails, naming where.
class ModeRecordTemplateTest : public ModeHudTest {
protected:
    // Enum values are stored as numbers, so timeType 2 is read as EnterGame. The text is a
    // reference to another object of the same template by its id, and here it has to be the one
    // that the view's stateHintText names.
    static constexpr const char* kSample = R"({"timeType": 2, "param": "30", "priority": 3, "duration": 2.5,
        "time": 12.5, "info": "MODE_HINT", "uEvent": ["TeammateTakeAll"], "isEvent": true, "configID": 7001,
        "isUseBattleHint": false, "text": {"ref": 104}})";
    // Every value is chosen so that two mixed-up keys would show: the thresholds differ, the two
    // compare types differ, and the two handler names are in a set order.
    static constexpr const char* kCompare = R"({"valueType": 2, "compareTypeLeft": 1, "compareTypeRight": 2,
        "thresholdLeft": 1.5, "thresholdRight": 9.0, "uEvent": ["EnemyTakeAll", "TeammateTakeAll"],
        "isEvent": true, "configID": 7002, "duration": 3.0, "priority": 4, "info": "MODE_LEAD",
        "isUseBattleHint": false, "text": {"ref": 104}})";

    // The sample template with `sample` and `compare` as its only records.
    engine::templates::Json Template(const engine::templates::Json& sample,
                                     const engine::templates::Json& compare) {
        // A failed read is reported, and the code goes on with an empty object instead of reading
        // through an empty result. The loop then finds no component to change.
        const auto bytes = content.ReadBytes("UI/Prefabs/Battle/TimeModeView.json");
        EXPECT_TRUE(bytes);
        auto json = engine::templates::Json::parse(bytes ? std::string(bytes->begin(), bytes->end()) : "{}");
        // Only the copy in memory is edited. The rest of the template stays as it is, so the
        // object that the references point to is still there.
        for (auto& component : json["root"]["components"]) {
            if (component["type"] == "TimeModeView") {
                component["fields"]["infos"] = engine::templates::Json::array({sample});
                component["fields"]["numCompareList"] = engine::templates::Json::array({compare});
            }
        }
        return json;
    }
    // Writes the object out again and picks the mode view's fields from the result. Without such a
    // component on the root it gives a null value, which fails the comparisons in the caller.
    static engine::templates::Json ModeViewFields(const engine::GameObject& root) {
        const auto written =
            engine::templates::WriteTemplateJson(root, engine::Engine::Current().templateTypes());
        for (const auto& component : written["root"]["components"]) {
            if (component["type"] == "TimeModeView") {
                return component["fields"];
            }
        }
        return {};
    }
};

TEST_F(ModeRecordTemplateTest, EveryKeyIsReadIntoTheRecordAndWrittenBackAsGiven) {
    const auto sample = engine::templates::Json::parse(kSample);
    const auto compare = engine::templates::Json::parse(kCompare);
    engine::GameObject& root = engine::templates::ReadTemplate(
        Template(sample, compare).dump(), "TimeModeView", engine::Engine::Current().templateTypes());
    const auto* view = root.GetComponent<TimeModeView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->infos.size(), 1u);
    ASSERT_EQ(view->numCompareList.size(), 1u);
    const GameModeViewBase::InformationSample& read = view->infos[0];
    EXPECT_EQ(read.timeType, GameModeViewBase::ComputeTimeType::EnterGame);
    EXPECT_EQ(read.param, "30");
    EXPECT_EQ(read.priority, 3);
    EXPECT_FLOAT_EQ(read.duration, 2.5f);
    EXPECT_FLOAT_EQ(read.time, 12.5f);
    EXPECT_EQ(read.info, "MODE_HINT");
    // A template can only name its handlers, so they arrive as text in the handlers list. The
    // calls list, which another test here fills, takes functions directly.
    EXPECT_EQ(read.uEvent.handlers, std::vector<std::string>{"TeammateTakeAll"});
    EXPECT_TRUE(read.isEvent);
    EXPECT_EQ(read.configID, 7001);
    EXPECT_FALSE(read.isUseBattleHint);
    ASSERT_NE(read.text.Get(), nullptr);
    EXPECT_EQ(read.text.Get(), view->stateHintText.Get()) << "the same object the view's field names";
    const GameModeViewBase::NumberCompareState& lead = view->numCompareList[0];
    EXPECT_EQ(lead.valueType, GameModeViewBase::ValueType::ScoreTeammate);
    EXPECT_EQ(lead.compareTypeLeft, GameModeViewBase::CompareType::GreaterEqual);
    EXPECT_EQ(lead.compareTypeRight, GameModeViewBase::CompareType::Equal);
    EXPECT_FLOAT_EQ(lead.thresholdLeft, 1.5f);
    EXPECT_FLOAT_EQ(lead.thresholdRight, 9.0f);
    EXPECT_EQ(lead.uEvent.handlers, (std::vector<std::string>{"EnemyTakeAll", "TeammateTakeAll"}));
    EXPECT_TRUE(lead.isEvent);
    EXPECT_EQ(lead.configID, 7002);
    EXPECT_FLOAT_EQ(lead.duration, 3.0f);
    EXPECT_EQ(lead.priority, 4);
    EXPECT_EQ(lead.info, "MODE_LEAD");
    EXPECT_FALSE(lead.isUseBattleHint);
    EXPECT_EQ(lead.text.Get(), view->stateHintText.Get());

    // Written back: every key as given; the references as the view's own field writes them.
    const auto fields = ModeViewFields(root);
    auto expectedSample = sample;
    auto expectedCompare = compare;
    // The id in a written reference need not be the 104 that was read. Comparing with the view's
    // own field checks that both records still point to the same text, whatever id the writer
    // gives it.
    expectedSample["text"] = expectedCompare["text"] = fields["stateHintText"];
    // Comparing whole arrays also catches a key that is written although it was not given, or a
    // second record.
    EXPECT_EQ(fields["infos"], engine::templates::Json::array({expectedSample}));
    EXPECT_EQ(fields["numCompareList"], engine::templates::Json::array({expectedCompare}));
    // The test read this object itself instead of opening it through the fixture, so it removes it
    // here, at once and not at the end of a frame.
    engine::Object::DestroyImmediate(&root);
}

TEST_F(ModeRecordTemplateTest, AKeyTheRecordsDoNotKnowOrARecordThatIsNoObjectFailsNamingWhere) {
    struct Case {
        engine::templates::Json sample;
        engine::templates::Json compare;
        const char* message;
    };
    auto sample = engine::templates::Json::parse(kSample);
    auto compare = engine::templates::Json::parse(kCompare);
    auto misspelt = sample;
    // The wrong key is added beside the correct one, so the record is otherwise complete and the
    // unknown key is the only reason to fail.
    misspelt["prority"] = 1;
    auto misspeltCompare = compare;
    // This key differs from the real one only in the case of one letter, so the names must be
    // matched exactly.
    misspeltCompare["thresholdleft"] = 1;
    const Case cases[] = {
        {misspelt, compare, "/infos/0/prority: unknown key \"prority\""},
        {sample, misspeltCompare, "/numCompareList/0/thresholdleft: unknown key \"thresholdleft\""},
        {engine::templates::Json::array({1}), compare, "/infos/0: expected a sample record"},
        {sample, "lead", "/numCompareList/0: expected a comparison record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            engine::templates::ReadTemplate(Template(c.sample, c.compare).dump(), "TimeModeView",
                                            engine::Engine::Current().templateTypes());
            // This line is reached only when the template was read without an exception, which is
            // a failure in all the cases.
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            // What comes before the fields part of the path depends on where the component sits in
            // the template, so only the rest is compared.
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("/fields") + c.message));
        }
    }
}

TEST(ModeHudCompareTest, EachCompareTypeAndOnesOutsideTheList) {
    using C = GameModeViewBase::CompareType;
    struct Case {
        C type;
        float value;
        bool passes;
    };
    // The limit is 3 throughout, and the value 3 itself separates the strict comparisons from
    // those that include equality. None asks for nothing, so even -100 passes, while 7 is not one
    // of the types and must fail.
    const Case cases[] = {{C::Greater, 3, false}, {C::Greater, 4, true},   {C::GreaterEqual, 3, true},
                          {C::Equal, 3, true},    {C::NoeEqual, 3, false}, {C::LessEqual, 3, true},
                          {C::Less, 3, false},    {C::None, -100, true},   {static_cast<C>(7), 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameModeViewBase::CompareValue(c.value, c.type, 3), c.passes)
            << static_cast<int>(c.type) << " with " << c.value;
    }
}

// --- the conflict zone ---

message::BattleModeInfo ModeZoneRecord(int state, int owner, int progressCamp, int progress,
                                       float unlockTime) {
    // State and camps are given as plain numbers to keep the tests short. In the calls below camp
    // 1 is the own side, 2 is the enemy and 0 stands for no camp. Progress is in percent: 60 fills
    // the ring to 0.6.
    message::BattleModeInfo record;
    auto* z = record.mutable_conflictzoneinfo();
    z->set_state(static_cast<message::CustomEnum::ConflictZoneStateEnum>(state));
    z->set_conflictzonecamp(static_cast<message::CustomEnum::CampEnum>(owner));
    z->set_occupyingprogresscamp(static_cast<message::CustomEnum::CampEnum>(progressCamp));
    z->set_occupyingprogress(progress);
    z->set_unlocktime(unlockTime);
    return record;
}

// These are bare JSON members without a comma at either end, so whatever is put in front has to
// end in one.
constexpr const char* kModeOneZone =
    R"("AreaZoneInfo": [[0, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0]])";

TEST_F(ModeHudTest, ALockedZoneShowsTheLockShareAndCountsItsUnlockOncePerSecond) {
    Battle(EGameMode::Conflict,
           std::string(R"("unlockConflictTime": [30], "overtimeConflict": 20, )") + kModeOneZone);
    auto* view = Open<OccupationPointView>("OccupationMode");
    ASSERT_NE(view, nullptr);
    BattleHintItem* hint = view->battleHint.Get();
    ASSERT_NE(hint, nullptr);
    // The clock is set before the record is sent, because the record is stamped with the time at
    // that moment.
    At(10);
    Send(ModeZoneRecord(0, 0, 0, 0, 30));  // unlocks at 30: 20 s of 30 left
    // The fill is the time left over the rule's unlock time: 30 - 10 = 20 s, and 20 / 30 is two
    // thirds. In overtime the divisor is a different rule value.
    EXPECT_NEAR(Fill(view->occupyCircleFill), 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(view->occupyCircleFill->color(), engine::Color::white());
    EXPECT_EQ(Sprite(view->occupiedTeamIcon), "occupy_icon_zone_lock");
    EXPECT_EQ(hint->cachedText(), ModeText("OCCUPATION_HINT_UNLOCK") + view->GetTimeStr(20));
    // One offer per whole second: the line shows the first and queues each next one as it comes.
    std::vector<std::size_t> queued;
    // Seconds are rounded down here, unlike in the time mode. Just after 10 there are 19.97 s
    // left, which gives 19, and 10.99 still gives 19 with 19.01 s left. Just after 11 it becomes
    // 18. The hint for 20 is on the line, so these two are what the queue holds.
    for (double t : {10.5, 10.99, 11.5, 11.99}) {
        while (NowExact() < t) {
            // Steps of one frame, with the last one cut short so that the clock lands on t and
            // does not pass it. A single jump could skip the frame on which a new second is
            // offered.
            At(std::min(t, NowExact() + 1.0 / 30.0));
        }
        queued.push_back(hint->queuedCount());
    }
    EXPECT_EQ(queued, (std::vector<std::size_t>{1, 1, 2, 2})) << "19 once, then 18 once";
}

TEST_F(ModeHudTest, TheZoneTakenByTheOwnCampShowsItsIconAndOneTookZoneHint) {
    Battle(EGameMode::Conflict, std::string(R"("unlockConflictTime": [30], )") + kModeOneZone);
    auto* view = Open<OccupationPointView>("OccupationMode");
    ASSERT_NE(view, nullptr);
    BattleHintItem* hint = view->battleHint.Get();
    // At 40 the unlock time of 30 has passed, so the zone can be held.
    At(40);
    Send(ModeZoneRecord(1, 1, 1, 100, 30));
    EXPECT_EQ(Sprite(view->occupiedTeamIcon), "occupy_team_icon_teammate");
    EXPECT_EQ(Text(view->hintText), ModeText("OCCUPATION_HINT_TEAMMATE_TOOK_ZONE"));
    EXPECT_EQ(hint->cachedText(), ModeText("OCCUPATION_HINT_TEAMMATE_TOOK_ZONE"));
    EXPECT_EQ(hint->priority(), 2.0f);
    Hold(0.5);
    EXPECT_EQ(hint->queuedCount(), 0u) << "offered on the frame the owner changed only";
    // The enemy pushes back: the ring takes its colour while the own camp still owns the zone.
    Send(ModeZoneRecord(2, 1, 2, 60, 30));
    // The ring takes its colour from the camp making progress, here the enemy, and its fill from
    // that camp's 60 percent.
    EXPECT_EQ(view->occupyCircleFill->color(), ModeHudColor(OccupationPointView::enemyColor));
    EXPECT_FLOAT_EQ(Fill(view->occupyCircleFill), 0.6f);
    // The icon goes by the owner, and the owner has not changed yet.
    EXPECT_EQ(Sprite(view->occupiedTeamIcon), "occupy_team_icon_teammate");
}

// Rule values the fills divide by or index: zero or missing gives a fill of 0 and one line per
// rule row and value, never a division by zero or a read past the list.
TEST_F(ModeHudTest, ZeroOrMissingRuleValuesFillNothingAndAreReportedOnce) {
    // The capture starts before the battle is set up, so lines logged while the view opens are
    // counted too.
    kestrow::testing::LogListenerCapture log(engine::Engine::Current());
    Battle(EGameMode::Conflict,
           std::string(R"("unlockConflictTime": [], "overtimeConflict": 0, )") + kModeOneZone);
    auto* view = Open<OccupationPointView>("OccupationMode");
    ASSERT_NE(view, nullptr);
    BattleHintItem* hint = view->battleHint.Get();
    // The zone is still locked, with 100 s to go, so the fill needs an entry from the unlock list,
    // which is empty here.
    Send(ModeZoneRecord(0, 0, 0, 0, 100));
    At(10);
    // A further frame with the same rule gives a repeated report the chance to appear, which the
    // count of one below rules out.
    At(11);
    EXPECT_FLOAT_EQ(Fill(view->occupyCircleFill), 0.0f);
    auto overtime = ModeZoneRecord(1, 1, 1, 100, 5);
    overtime.mutable_conflictzoneinfo()->set_isovertime(true);
    // At 11 there is 1 s of overtime left, and the share would be 1 divided by the rule's 0.
    overtime.mutable_conflictzoneinfo()->set_overtimeendtime(12);
    Send(overtime);
    // Four seconds in single frames let the hints already on the line and in the queue run out, so
    // that the overtime hint gets its turn.
    Hold(4);  // the unlock countdown's hints go first
    EXPECT_EQ(hint->cachedText(), ModeText("OCCUPATION_HINT_OVERTIME"));
    // Each faulty value has its own line, and many frames have used it by now, yet each is
    // reported once.
    EXPECT_EQ(log.CountContaining("room rule 1 unlockConflictTime is too short"), 1u);
    EXPECT_EQ(log.CountContaining("room rule 1 overtimeConflict is 0"), 1u);
}

// --- the conquer strongholds ---

constexpr const char* kModeThreeZones =
    R"("AreaZoneInfo": [[-10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                        [0, 0, 40], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                        [10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0]])";

// The position in the list decides which stronghold is meant: the first is A, the second B and the
// third C. The tuple holds state, owner, camp making progress, progress and unlock time.
message::BattleModeInfo ModeStrongholds(const std::vector<std::tuple<int, int, int, int, float>>& points) {
    message::BattleModeInfo record;
    for (const auto& [state, owner, progressCamp, progress, unlock] : points) {
        auto* z = record.mutable_conquermodeinfo()->add_conflictinfo();
        z->set_state(static_cast<message::CustomEnum::ConflictZoneStateEnum>(state));
        z->set_conflictzonecamp(static_cast<message::CustomEnum::CampEnum>(owner));
        z->set_occupyingprogresscamp(static_cast<message::CustomEnum::CampEnum>(progressCamp));
        z->set_occupyingprogress(progress);
        z->set_unlocktime(unlock);
    }
    return record;
}

class ConquerHudTest : public ModeHudFixture {
protected:
    // The rule is joined to the zone list with a comma, so it must hold at least one member and
    // must not end in a comma. The constants are loaded first, so that they are there when the
    // view is opened.
    void OpenConquer(std::string_view rule = R"("conquerPoint": 100, "unlockConflictTime": [10, 20])") {
        LoadConstants(R"([5025, "conquerModePointUnlockHintDuration", "int", "15"])");
        Battle(EGameMode::Conquer, std::string(rule) + ", " + kModeThreeZones);
        view = Open<ConquerModeView>("ConquerMode");
        // If the view could not be opened, the failure is already recorded and both pointers stay
        // null. Tests therefore assert on one of them before they use either.
        hint = view != nullptr ? view->battleHint.Get() : nullptr;
    }
    ConquerModeView* view = nullptr;
    BattleHintItem* hint = nullptr;
};

TEST_F(ConquerHudTest, AStrongholdUnlockingAt100StartsItsCountdownJustPast85Once) {
    OpenConquer();
    ASSERT_NE(hint, nullptr);
    // The hint duration from the constants is 15 s, so the point that unlocks at 100 is due at 85.
    // The other two, at 200, are due at 185 and stay out of this test.
    Send(ModeStrongholds({{0, 0, 0, 0, 100}, {0, 0, 0, 0, 200}, {0, 0, 0, 0, 200}}));
    At(1);
    EXPECT_EQ(hint->cachedText(), ModeText("CONQUER_HINT_TAKE_POSSESSION")) << "the battle's start";
    // The opening hint has to leave the line first. Otherwise the countdown could wait in the
    // queue, and the text checked below would still be the old one.
    Hold(6);  // its 5 s on the line
    // 15.1 s are left here and 14.95 s at 85.05, so the two checks lie on either side of the 15 s
    // mark.
    At(84.9);
    EXPECT_NE(hint->cachedText(), "MSG_BATTLE_INFORMATION_STRONGHOLD_OPEN");
    At(85.05);
    EXPECT_EQ(hint->cachedText(), "MSG_BATTLE_INFORMATION_STRONGHOLD_OPEN")
        << "a key the line counts down in";
    EXPECT_NEAR(hint->cooldown(), 15.0f, 0.1f);
    Hold(1);
    // One second of frames takes one second off the cooldown. A fresh offer would have put it back
    // to 15 or left an entry in the queue.
    EXPECT_NEAR(hint->cooldown(), 14.0f, 0.1f) << "not offered again for that point";
    EXPECT_EQ(hint->queuedCount(), 0u);
    EXPECT_EQ(Sprite(view->fortA), "occupy_icon_zone_lock");
    // No new record has been sent, and the last one still gives the point as locked. The icon
    // changes because the clock has passed the unlock time of 100.
    At(101);
    EXPECT_EQ(Sprite(view->fortA), "perception_occupationpoint_0") << "unlocked";
}

TEST_F(ConquerHudTest, TheStrongholdLineNamesATakenPointForTwoSecondsAndFullControlStays) {
    OpenConquer();
    ASSERT_NE(view, nullptr);
    At(5);
    Hold(6);  // the start's hint has had its time on the line
    // A is already held, while B has no owner yet but full progress for the own camp, which counts
    // as just taken. C stays in state 0.
    Send(ModeStrongholds({{1, 1, 1, 100, 1}, {2, 0, 1, 100, 1}, {0, 0, 0, 0, 1}}));
    EXPECT_EQ(view->fortState(), ConquerModeView::EfortState::fortOccupy);
    // The index starts at zero, so 1 is the second stronghold, the B that the text names.
    EXPECT_EQ(view->pointInfoNum(), 1);
    EXPECT_EQ(
        Text(view->fortOccupyText),
        framework::StringTools::FormatStr(ModeText("BATTLE_INFO_TAKE_POINTS"), framework::FormatArg("B")));
    EXPECT_TRUE(view->fortOccupyObj->activeSelf());
    // B now has its owner. This record must not start the two seconds again, or the line would
    // still be there at the last check.
    Send(ModeStrongholds({{1, 1, 1, 100, 1}, {1, 1, 1, 100, 1}, {0, 0, 0, 0, 1}}));
    Hold(1.5);
    EXPECT_FALSE(Text(view->fortOccupyText).empty());
    // 1.5 and 0.6 make 2.1 s, just beyond the two seconds counted from the first record about B.
    Hold(0.6);
    EXPECT_TRUE(Text(view->fortOccupyText).empty()) << "2 s after it was first shown";
    EXPECT_FALSE(view->fortOccupyObj->activeSelf());

    Send(ModeStrongholds({{1, 1, 1, 100, 1}, {1, 1, 1, 100, 1}, {1, 1, 1, 100, 1}}));
    Hold(0.1);
    EXPECT_EQ(Text(view->fortOccupyText), ModeText("BATTLE_INFO_FULL_CONTROL"));
    EXPECT_EQ(hint->cachedText(), ModeText("BATTLE_INFO_FULL_CONTROL_DES"));
    // Full control has a show time of its own. Once a point is lost, the value goes back to the 2
    // s of an ordinary message, as the last check shows.
    EXPECT_EQ(view->FortShowTime(), 180.0f);
    // Three seconds are more than an ordinary message lasts, so the line can only still be there
    // because of the full control.
    Hold(3);
    EXPECT_EQ(Text(view->fortOccupyText), ModeText("BATTLE_INFO_FULL_CONTROL"))
        << "while every point is held";
    // The middle point passes to camp 2. This ends the full control at once, without waiting for
    // its 180 s.
    Send(ModeStrongholds({{1, 1, 1, 100, 1}, {1, 2, 2, 100, 1}, {1, 1, 1, 100, 1}}));
    Hold(0.1);
    EXPECT_TRUE(Text(view->fortOccupyText).empty()) << "one point lost: the line is empty";
    EXPECT_EQ(view->FortShowTime(), 2.0f);
}

TEST_F(ConquerHudTest, AWinningScoreOfZeroFillsNoBar) {
    kestrow::testing::LogListenerCapture log(engine::Engine::Current());
    OpenConquer(R"("conquerPoint": 0, "unlockConflictTime": [10])");
    ASSERT_NE(view, nullptr);
    message::BattleModeInfo record = ModeStrongholds({{0, 0, 0, 0, 1}});
    record.set_teamascore(40);
    Send(record);
    At(3);
    // 40 points over a winning score of 0 give a fill of 0. This differs from the kill mode, where
    // a limit of 0 leaves the bar at its earlier fill.
    EXPECT_FLOAT_EQ(Fill(view->teammateScoreBar), 0.0f);
    EXPECT_EQ(Text(view->scoreTeammateText), "40");
    // Both the frame after the record and the one at 3 s work with the zero, but only one line is
    // logged.
    EXPECT_EQ(log.CountContaining("room rule 1 conquerPoint is 0"), 1u);
}

// --- the conquer map's route lines ---

class OccupyLineTest : public ModeHudFixture {
protected:
    // Builds the route by hand, without a template: two lines under one root, at z 0 and z 20, so
    // that a player's distance to each is easy to work out.
    OccupyLineTest() {
        auto& root = engine::GameObject::Create("MapOccupyLine");
        move = &root.AddComponent<MapOccupyLineMove>();
        for (float z : {0.0f, 20.0f}) {
            auto& line = engine::GameObject::Create("Line");
            line.transform().SetParent(&root.transform());
            line.transform().SetPosition({0, 0, z});
            auto& renderer = line.AddComponent<engine::rendering::LineRenderer>();
            // Each line gets a property setter beside its renderer, and the tests read the result
            // back from the renderer's property block.
            line.AddComponent<presentation::RendererPropertySetter>();
            move->lineRenders.emplace_back(&renderer);
        }
        move->redTex = "red";
        move->blueTex = "blue";
        move->texName = "_MainTex";
        move->moveSpeed = {0.5f, 0};
        move->tiling = {2, 1};
    }
    // Reads the texture from the block set on this one renderer, so each line can be checked
    // separately. The name must be the one given as texName above.
    std::string TextureOf(int i) {
        engine::rendering::MaterialPropertyBlock block;
        move->lineRenders[static_cast<std::size_t>(i)]->GetPropertyBlock(block);
        return block.GetTexture("_MainTex");
    }
    MapOccupyLineMove* move = nullptr;
};

TEST_F(OccupyLineTest, TheOwnCampsLineIsBlueAndTheTextureFlows) {
    struct Case {
        int camp;
        engine::Vector3 player;
        const char* first;
        const char* second;
    };
    // Blue marks the own side: camp 1 owns the first line and camp 2 the second. Without a camp
    // the distance decides. A player at z 18 is 18 from the first line and 2 from the second, so
    // the second is blue. At z 10 both are 10 away and the first wins.
    const Case cases[] = {{1, {}, "blue", "red"},
                          {2, {}, "red", "blue"},
                          {0, {0, 0, 18}, "red", "blue"},   // no camp: the nearer line
                          {0, {0, 0, 10}, "blue", "red"}};  // a tie: the first
    for (const Case& c : cases) {
        // The same object is set up again for each case, so a call has to replace both textures
        // that the previous one left behind.
        move->Init(c.camp, c.player);
        EXPECT_EQ(TextureOf(0), c.first) << c.camp;
        EXPECT_EQ(TextureOf(1), c.second) << c.camp;
    }
    // Two seconds at 0.5 a second move the texture by 1.0, and the offset is not wrapped back to 0
    // there. The tolerance allows for a frame more or less.
    tables.engine().StepSeconds(2);
    engine::rendering::MaterialPropertyBlock block;
    move->lineRenders[1]->GetPropertyBlock(block);
    // The first two components hold the tiling and the last two the offset, so x must stay at the
    // tiling of 2 while z moves.
    const engine::Vector4 st = block.GetVector(MapOccupyLineMove::kMainTexST);
    EXPECT_FLOAT_EQ(st.x, 2.0f);
    EXPECT_NEAR(st.z, 1.0f, 0.05f) << "half a texture a second";
}

}  // namespace
}  // namespace kestrow::battle::testing
