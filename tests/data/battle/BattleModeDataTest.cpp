// The battle's data bases and zone modes: hit points and their event, the zones' box, the
// conflict, conquer and resource modes over a room rule fixture and a zone effect double.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/events/Payloads.h"
#include "data/battle/CustomBounds.h"
#include "data/battle/ZoneModeData.h"
#include "engine/rendering/Renderer.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/BattleClock.h"
#include "tests/data/DataFixture.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::data {
namespace {

using engine::Vector3;
using testing::FakePlayerRegistry;

// Zone effects with two tinted renderers (and a third, untinted, to show the colour count
// decides); every played capture effect is recorded.
class FakeZoneEffects final : public IZoneEffectPlayer {
public:
    // With loaded false the callback is never run, so the mode that asked gets no effect object.
    // Otherwise it runs before this method returns, which lets a test read modeZoneEffect()
    // straight after OnEnterBattle.
    void NewZoneEffect(const Delivered& delivered) override {
        if (!loaded) {
            return;
        }
        engine::GameObject& effect = engine::GameObject::Create("Zone");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject::Create("Mesh", &effect.transform())
                .AddComponent<engine::rendering::MeshRenderer>();
        }
        delivered(effect);
    }
    // The created object starts at scale 3 and is measured again only after onPlayed has run. A
    // lastScale of one therefore proves that the mode's callback reset the scale, because nothing
    // in this double does.
    void PlayOn(int effectId, engine::Transform& parent, const Vector3&, float keepTime,
                const Delivered& onPlayed) override {
        played.push_back(effectId);
        keep = keepTime;
        engine::GameObject& effect = engine::GameObject::Create("Capture", &parent);
        effect.transform().SetLocalScale({3, 3, 3});
        onPlayed(effect);
        // Must stay after onPlayed: read any earlier, it would record the 3 set above and say
        // nothing about the callback.
        lastScale = effect.transform().localScale();
    }
    bool loaded = true;
    std::vector<int> played;
    float keep = 0;
    Vector3 lastScale;
};

// Reads the colour from the property block of the i-th renderer, counted in the order
// NewZoneEffect creates the meshes. The argument true asks for inactive children too, so a hidden
// zone can still be checked. An index past the last renderer throws from at().
engine::Color Tint(engine::GameObject& effect, std::size_t i) {
    auto renderers = effect.GetComponentsInChildren<engine::rendering::MeshRenderer>(true);
    engine::rendering::MaterialPropertyBlock block;
    renderers.at(i)->GetPropertyBlock(block);
    return block.GetColor("_TintColor");
}

// The contexts share the fixture's rule, players, clocks and effect recorder, so two modes built
// in one test see the same rule and write to the same list of played effects. Tests fill the rule
// before they construct a mode.
class BattleModeDataTest : public ::testing::Test {
protected:
    // The frame time holds a pointer to delta, so a test sets the length of a frame by assigning
    // delta. Members are destroyed in reverse order, so the frameTimes scope ends while delta is
    // still alive.
    BattleModeDataTest() { frameTimes.times().deltaTime = &delta; }

    ModeDataContext Context(EGameMode mode) {
        ModeDataContext c;
        c.gameMode = mode;
        c.roomRule = rule;
        c.players = players;
        c.clock = clock.time;
        c.effects = effects;
        c.battleClock = battleClock;
        // Widens each zone for the player. A zone of half size 1 centred at x = 10 therefore
        // reaches to just under 11.5.
        c.playerRadius = 0.5f;
        c.registry = framework::GameFacade::instance()->context();
        return c;
    }
    // One zone: a 2 x 2 x 2 box at x = 10k.
    void AddZones(int count) {
        // A zone takes five consecutive vectors: centre, size, forward, up and right. Two zones
        // make ten entries, the second centred at x = 10.
        for (int k = 0; k < count; ++k) {
            rule->AreaZoneInfo.insert(rule->AreaZoneInfo.end(),
                                      {Vector3{10.0f * k, 0, 0}, Vector3{2, 2, 2}, Vector3::forward(),
                                       Vector3::up(), Vector3::right()});
        }
    }
    // Builds one conquer record with a point for each pair, in order. The pairs hold raw enum
    // numbers: state 2 is occupying, owner 1 is team A, 2 is team B and 0 is nobody.
    static message::BattleModeInfo Conquer(std::vector<std::pair<int, int>> stateAndOwner) {
        message::BattleModeInfo info;
        for (auto [state, owner] : stateAndOwner) {
            auto* zone = info.mutable_conquermodeinfo()->add_conflictinfo();
            zone->set_state(static_cast<message::CustomEnum::ConflictZoneStateEnum>(state));
            zone->set_conflictzonecamp(static_cast<message::CustomEnum::CampEnum>(owner));
        }
        return info;
    }

    testing::DataFixture fixture;
    std::shared_ptr<config::TableRoomRule> rule = std::make_shared<config::TableRoomRule>();
    std::shared_ptr<FakePlayerRegistry> players = std::make_shared<FakePlayerRegistry>();
    testing::ManualBattleClock clock;
    std::shared_ptr<FakeZoneEffects> effects = std::make_shared<FakeZoneEffects>();
    // The battle clock follows this variable rather than a copy of its first value, so a test
    // moves server time by assigning it, even after the mode is built.
    float serverTime = 0;
    std::shared_ptr<const IBattleClock> battleClock =
        std::make_shared<kestrow::battle::testing::TestBattleClock>(serverTime);
    float delta = 0;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
};

// Each setter stores before it sends one keyed event; a change below the tolerance sends
// nothing and keeps the old value; maxHP compares before it clamps.
TEST_F(BattleModeDataTest, HitPointSettersStoreThenSendOneKeyedEvent) {
    LiveEntityData entity(kEntityTypeSummoned, framework::GameFacade::instance()->context());
    // The id is part of the event key, so it has to be set before the first setter, or the
    // observer keyed on 7 would hear nothing.
    entity.id = 7;
    std::vector<std::pair<float, float>> seen;
    framework::CommonEventObserver observer;
    // The handler reads the entity instead of the event body. If a setter sent before it stored,
    // the first pair would be {0, 0} instead of {0, 10}.
    observer.Register(app::event::Battle::HPChanged::CURRENT.At(kEntityTypeSummoned, 7),
                      framework::Callback<const framework::Body&>(
                          [&](const framework::Body&) { seen.emplace_back(entity.hp(), entity.maxHP()); }));
    entity.SetMaxHP(10);
    entity.SetHp(-5);  // stored as 0: equal to the stored 0, nothing sent
    entity.SetHp(4);
    // This float differs from 4, so a plain comparison would send a third event here. The length
    // of the list shows the tolerance at work, since EXPECT_FLOAT_EQ below would accept either
    // value.
    entity.SetHp(4.000001f);
    // Compared as -5 against 10 it counts as a change, and it is then stored as 0, which gives the
    // last pair {4, 0}.
    entity.SetMaxHP(-5);
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{0, 10}, {4, 10}, {4, 0}}));
    // Lowering the maximum leaves the current hit points alone: 4 stays above a maximum of 0, and
    // isAlive follows hp, not maxHP.
    EXPECT_FLOAT_EQ(entity.hp(), 4.0f);
    EXPECT_TRUE(entity.isAlive());
    entity.SetHp(0);
    EXPECT_FALSE(entity.isAlive());
}

// Hit points are announced in the registry of the entity's maker, never in whichever registry
// happens to be current (two clients in one process), and nowhere without one.
TEST_F(BattleModeDataTest, HitPointsAreAnnouncedOnlyInTheMakersRegistry) {
    framework::GameFacade maker;
    maker.Init();
    // Both observers use this same key, so only the registry they listen in can tell them apart.
    const auto key = app::event::Battle::HPChanged::CURRENT.At(kEntityTypeSummoned, 7);
    int inCurrent = 0;
    int inMaker = 0;
    framework::CommonEventObserver current;
    current.Register(
        key, framework::Callback<const framework::Body&>([&](const framework::Body&) { ++inCurrent; }));
    framework::CommonEventObserver makers;
    // Bind has to come before Register. The observer above has no Bind and listens in the current
    // registry, and this one would join it there.
    makers.Bind(maker.context().sharedManager<framework::EventManager>());
    makers.Register(key,
                    framework::Callback<const framework::Body&>([&](const framework::Body&) { ++inMaker; }));

    LiveEntityData entity(kEntityTypeSummoned, maker.context());
    entity.id = 7;
    entity.SetHp(5);
    // Built without a registry and given the same id, so an event from it would match the key and
    // raise one of the two counts.
    LiveEntityData unmade(kEntityTypeSummoned);
    unmade.id = 7;
    unmade.SetHp(5);
    EXPECT_EQ(inMaker, 1);
    EXPECT_EQ(inCurrent, 0);
}

TEST_F(BattleModeDataTest, TheZoneBoxIsStrictAndWidenedByTheRadiusOnEverySide) {
    const CustomBounds box({0, 0, 0}, {2, 4, 2}, Vector3::forward(), Vector3::up(), Vector3::right());
    struct Case {
        Vector3 point;
        float radius;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0, true},         {{1.5f, 0, 0}, 0.5f, false},  // exactly extents + radius
        {{1.4f, 0, 0}, 0.5f, true},   {{0, 2.5f, 0}, 0, false},     // beyond along up only
        {{0, 0, -1.2f}, 0.25f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.Contains(c.point, c.radius), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // The centre moved down the up axis by half the height: 0 - 4 / 2 = -2.
    EXPECT_EQ(box.bottomCenter(), (Vector3{0, -2, 0}));
    // Twelve vectors hold two whole zones of five, and the two left over are dropped.
    const std::vector<Vector3> area(12, Vector3::one());
    EXPECT_EQ(CustomBounds::ZonesOf(area).size(), 2u);
}

// The three times cut the battle into windows, and a warning takes the last 10 seconds before 30
// and before 90. The resource window thus runs from 30 to 80, giving duration 50 and, at 50, 30
// seconds left. The last window runs from 90 to the battle's end at 300: duration 210, with 200
// left at 100.
TEST_F(BattleModeDataTest, TheResourceTimetableFollowsTheClock) {
    rule->resourceModeTime = {0, 30, 90};
    rule->time = 300;
    clock.time->Init(0, 300, true);
    ResourceModeData mode(Context(EGameMode::Resource));
    using S = ResourceModeData::EState;
    struct Case {
        float elapse;
        S state;
        float coolDown;
        float duration;
    };
    const std::vector<Case> cases = {
        // In time order: the battle clock does not run back.
        {25, S::ResourceWillAppear, 5, 10}, {30, S::None, 0, 1},
        {50, S::ResourceAppear, 30, 50},    {85, S::PointWillAppear, 5, 10},
        {100, S::PointAppear, 200, 210},
    };
    for (const auto& c : cases) {
        // The state is read only after Update, which has to follow the clock's move. At exactly 30
        // neither neighbouring window applies, so the state is None, with a duration of 1 rather
        // than 0.
        clock.clock->Set(c.elapse);
        mode.Update();
        EXPECT_EQ(mode.state(), c.state) << c.elapse;
        EXPECT_FLOAT_EQ(mode.curStateCoolDown(), c.coolDown) << c.elapse;
        EXPECT_FLOAT_EQ(mode.curStateDuration(), c.duration) << c.elapse;
    }
}

// The state event goes only for a change between two records; the open zone's effect alone is
// shown; a recovery id outside the zones opens none.
TEST_F(BattleModeDataTest, ResourceRecordsAnnounceChangesAndShowTheOpenZone) {
    AddZones(2);
    ResourceModeData mode(Context(EGameMode::Resource));
    // Creates one effect per zone. It comes before the first record, so the records have objects
    // to show and hide.
    mode.OnEnterBattle();
    ASSERT_EQ(mode.modeZoneEffect().size(), 2u);
    // The point is the exact centre of the second zone, so only the missing record can make this
    // false.
    EXPECT_FALSE(mode.IsInRecoveryZone({10, 0, 0})) << "no record yet";
    std::vector<int> changes;
    framework::CommonEventObserver observer;
    observer.RegisterT<int>(framework::DispatchableKey(ResourceModeData::kStateChangedEvent),
                            framework::Callback<const int&>([&](const int& s) { changes.push_back(s); }));
    // Each call builds a fresh message holding nothing but the resource state and the area, and
    // passes it on as a new packet.
    auto record = [&](int state, int area) {
        message::BattleModeInfo info;
        info.mutable_resourcemodeinfo()->set_state(
            static_cast<message::CustomEnum::ResourceModeStateEnum>(state));
        info.mutable_resourcemodeinfo()->set_recoveryareaid(area);
        mode.SetData(0, info);
    };
    auto shown = [&] {
        return std::vector<bool>{mode.modeZoneEffect()[0]->activeSelf(),
                                 mode.modeZoneEffect()[1]->activeSelf()};
    };
    // The first record has no earlier state to differ from and the second repeats it, so neither
    // is announced. The area id counts from 0: id 1 opens the second zone.
    record(message::CustomEnum::resource_recovery, 1);
    record(message::CustomEnum::resource_recovery, 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(mode.IsInRecoveryZone({10.9f, 0, 0}));
    EXPECT_FALSE(mode.IsInRecoveryZone({11.6f, 0, 0}));
    // The area id is still 1, but outside the recovery state it opens no zone, so both effects are
    // hidden.
    record(message::CustomEnum::resource_pick, 1);
    EXPECT_EQ(changes, (std::vector<int>{message::CustomEnum::resource_pick}));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    record(message::CustomEnum::resource_recovery, 7);
    EXPECT_EQ(mode.currentRecoveryZone(), nullptr);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    // x = 70 is where a zone of index 7 would be centred by AddZones, so the id is not turned into
    // a position either.
    EXPECT_FALSE(mode.IsInRecoveryZone({70, 0, 0}));
}

// Points come from whole zones; "all held by one team" compares the owners; a short record
// leaves the points it does not reach as they were.
TEST_F(BattleModeDataTest, ConquerPointsAreHeldByOneTeamOnlyWhenEveryOwnerMatches) {
    AddZones(2);
    rule->AreaZoneInfo.push_back(Vector3::one());  // a trailing part of a zone
    ConquerModeData mode(Context(EGameMode::Conquer));
    // Eleven vectors give two points, and the single trailing one adds none.
    ASSERT_EQ(mode.OccupationNum(), 2);
    const int held = message::CustomEnum::alreadyOccupied;
    ECamp owner = ECamp::TeamA;
    // Before its first record a mode reports no common owner.
    EXPECT_TRUE(ConquerModeData(Context(EGameMode::Conquer)).GetIsAllPointOccupiedBySameTeam(owner) == false);
    mode.SetData(0, Conquer({{held, 1}, {held, 2}}));
    EXPECT_FALSE(mode.GetIsAllPointOccupiedBySameTeam(owner));
    // The owner is an out parameter. With mixed owners it comes back as NoTeam, not as the team of
    // the first point.
    EXPECT_EQ(owner, ECamp::NoTeam);
    // Only the first point is in this record. It moves to team B, the second keeps team B from the
    // record before, and so both owners now match.
    mode.SetData(0, Conquer({{held, 2}}));
    EXPECT_EQ(mode.pointsInfo()[1].conflictZoneCamp(), ECamp::TeamB) << "kept: the record stops short";
    EXPECT_TRUE(mode.GetIsAllPointOccupiedBySameTeam(owner));
    EXPECT_EQ(owner, ECamp::TeamB);
    EXPECT_EQ(mode.GetOccupationNumByTeam(ECamp::TeamB), 2);
}

// A point taken by the local player's camp turns friendly with the friendly capture effect;
// turned unowned it turns neutral with none; a conflict point turned unowned keeps its colours.
TEST_F(BattleModeDataTest, OwnerChangesRecolourTheZoneEffects) {
    AddZones(1);
    // The local player's camp decides which owner counts as friendly: team A here, which makes
    // team B the enemy.
    players->Add(3, ECamp::TeamA, true);
    ConquerModeData conquer(Context(EGameMode::Conquer));
    conquer.OnEnterBattle();
    engine::GameObject& zone = *conquer.modeZoneEffect().at(0);
    // The effect takes the zone's width and depth but keeps a height of 1. It sits 0.1 above the
    // bottom of the box: 0 - 1 + 0.1 = -0.9.
    EXPECT_EQ(zone.transform().localScale(), (Vector3{2, 1, 2}));
    EXPECT_EQ(zone.transform().position(), (Vector3{0, -0.9f, 0}));
    conquer.SetData(0, Conquer({{1, 1}}));
    conquer.Update();
    // In this test 106 is the capture effect for the friendly side and 105 the one for the enemy.
    EXPECT_EQ(effects->played, (std::vector<int>{106}));
    EXPECT_FLOAT_EQ(effects->keep, 4.0f);
    EXPECT_EQ(effects->lastScale, Vector3::one());
    EXPECT_EQ(Tint(zone, 0), ModeDataBase::friendStateColor[0]);
    EXPECT_EQ(Tint(zone, 1), ModeDataBase::friendStateColor[1]);
    EXPECT_EQ(Tint(zone, 2), engine::Color()) << "a third renderer keeps its colour";
    conquer.SetData(0, Conquer({{0, 0}}));
    conquer.Update();
    EXPECT_EQ(effects->played.size(), 1u);
    EXPECT_EQ(Tint(zone, 0), ModeDataBase::neturalStateColor[0]);

    // This mode plays through the same recorder as the conquer mode, so the enemy capture is
    // looked up with back() and not by the length of the list.
    OccupationPointData conflict(Context(EGameMode::Conflict), 0);
    conflict.OnEnterBattle();
    engine::GameObject& point = *conflict.modeZoneEffect().at(0);
    message::BattleModeInfo info;
    info.mutable_conflictzoneinfo()->set_conflictzonecamp(message::CustomEnum::teamB);
    conflict.SetData(0, info);
    conflict.Update();
    EXPECT_EQ(effects->played.back(), 105);
    info.mutable_conflictzoneinfo()->set_conflictzonecamp(message::CustomEnum::noTeam);
    conflict.SetData(0, info);
    conflict.Update();
    // The same loss of an owner turned the conquer zone neutral above, while the conflict point
    // stays in the enemy colours.
    EXPECT_EQ(Tint(point, 0), ModeDataBase::enemyStateColor[0]);
}

// The countdown starts from scoreTimeForLastPoint, here 10, and each Update takes off one frame,
// so a record that resets it reads 10 - 1 = 9 afterwards. Without a reset, the next step gives 8.
TEST_F(BattleModeDataTest, TheLastPointCountdownHoldsFrom90AndRunsFrom99) {
    AddZones(1);
    rule->scoreTimeForLastPoint = 10;
    OccupationPointData mode(Context(EGameMode::Conflict), 0);
    // Makes each Update last one whole second, so the expected values are whole numbers.
    delta = 1;
    // Sends one record and runs one frame per call. Repeating a score is therefore not idle: it
    // lets another second pass.
    auto score = [&](int a) {
        message::BattleModeInfo info;
        info.set_teamascore(a);
        mode.SetData(0, info);
        mode.Update();
        return mode.willWinCountDown();
    };
    EXPECT_FLOAT_EQ(score(89), 0.0f);
    EXPECT_FLOAT_EQ(score(95), 9.0f);
    EXPECT_FLOAT_EQ(score(97), 9.0f) << "held while between 90 and 98";
    EXPECT_FLOAT_EQ(score(99), 9.0f) << "the step from 97 still resets";
    EXPECT_FLOAT_EQ(score(99), 8.0f);
    // Eight of these calls bring 8 down to 0, and the other twelve show that the countdown stops
    // there instead of turning negative.
    for (int i = 0; i < 20; ++i) {
        score(100);
    }
    EXPECT_FLOAT_EQ(mode.willWinCountDown(), 0.0f);
}

// The count is worked out from the latest record and is not latched. With server time at 50, an
// unlock time of 50 counts because the bound is inclusive, and a later record with 60 takes the
// count back to 0. An unset time of 0 means no unlock, although 0 is already past.
TEST_F(BattleModeDataTest, APointCountsAsUnlockedOnceItsTimeHasComeButNeverAtTimeZero) {
    AddZones(1);
    OccupationPointData mode(Context(EGameMode::Conflict), 0);
    message::BattleModeInfo info;
    serverTime = 50;
    mode.SetData(0, info);
    EXPECT_EQ(mode.OccupationUnlockNum(), 0);
    info.mutable_conflictzoneinfo()->set_unlocktime(50);
    mode.SetData(0, info);
    EXPECT_EQ(mode.OccupationUnlockNum(), 1);
    info.mutable_conflictzoneinfo()->set_unlocktime(60);
    mode.SetData(0, info);
    EXPECT_EQ(mode.OccupationUnlockNum(), 0);
}

TEST_F(BattleModeDataTest, TeamValuesFollowTheLocalPlayersCamp) {
    ModeDataBase mode(Context(EGameMode::Kill));
    message::BattleModeInfo info;
    info.set_teamakills(3);
    info.set_teambkills(5);
    mode.SetData(0, info);
    EXPECT_EQ(mode.teammateKills(), 0) << "no local player: no camp";
    // Added after SetData, yet the getters below give the new answer without another record, so
    // the camp is looked up at each call and not when the data arrives.
    players->Add(1, ECamp::TeamB, true);
    EXPECT_EQ(mode.teammateKills(), 5);
    EXPECT_EQ(mode.enemyKills(), 3);
    // NoTeam has no score of its own and yields 0.
    EXPECT_EQ(mode.GetTeamSocre(ECamp::NoTeam), 0);
    // Whether a mode has occupation follows from its game mode alone: no zone was added and the
    // second mode gets no record.
    EXPECT_FALSE(mode.hasOccupation());
    EXPECT_TRUE(ModeDataBase(Context(EGameMode::AttackDefense)).hasOccupation());
}

// The zone states are copies: the packet that carried them may be cleared and reused at once. A
// record without the mode's zone states changes the scores and keeps the zones as they were.
TEST_F(BattleModeDataTest, ZoneStatesOutliveTheirPacketAndARecordWithoutThemKeepsTheLast) {
    AddZones(2);
    OccupationPointData conflict(Context(EGameMode::Conflict), 0);
    ConquerModeData conquer(Context(EGameMode::Conquer));
    message::BattleModeInfo packet;
    auto* zone = packet.mutable_conflictzoneinfo();
    zone->set_state(message::CustomEnum::occupying);
    zone->set_occupyingprogress(40);
    zone->set_unlocktime(12.5f);
    conflict.SetData(0, packet);
    // The assignment replaces everything in the packet, including the submessage that zone points
    // into, so zone must not be used from here on.
    packet = Conquer({{1, 2}, {2, 1}});
    conquer.SetData(0, packet);

    packet.Clear();
    // After Clear the score is the only thing set, so neither mode finds its zone states in this
    // record.
    packet.set_teamascore(7);
    conflict.SetData(1, packet);
    conquer.SetData(1, packet);

    // The score shows that the second record was taken in, so the zone values below were kept on
    // purpose and not because the record was ignored.
    EXPECT_EQ(conflict.teamAScore(), 7);
    EXPECT_EQ(conflict.state(), message::CustomEnum::occupying);
    EXPECT_FLOAT_EQ(conflict.occupyingProgress(), 40.0f);
    EXPECT_FLOAT_EQ(conflict.unLockTime(), 12.5f);
    EXPECT_EQ(conquer.teamAScore(), 7);
    ASSERT_EQ(conquer.pointsInfo().size(), 2u);
    EXPECT_EQ(conquer.pointsInfo()[0].conflictZoneCamp(), ECamp::TeamB);
    // The second pair was {2, 1}, and its state 2 is occupying.
    EXPECT_EQ(conquer.pointsInfo()[1].state(), message::CustomEnum::occupying);
}

}  // namespace
}  // namespace kestrow::data
