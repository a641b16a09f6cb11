// Perception: the levels of the other players, the hurt records, the marker base's geometry, the
// module's pacing and overlap pass, and the player marker's pick-weapon rank.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIShowQueue.h"
#include "battle/hud/Perception.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/PerceptionModule.h"
#include "battle/hud/PerceptionView.h"
#include "battle/hud/UIDropPerceptionItem.h"
#include "battle/player/THitInfo.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/SummonedData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "tests/battle/hud/StatusHudFixture.h"
#include "tests/data/AccountColumns.h"

namespace kestrow::battle {
namespace {

using testing::GunRig;

// Stands in for the local player's state that Perception reads. Only the aim target and the sniper
// flag can change; the hang lerp stays zero and the action state idle, so neither can sway a
// result.
class PerceptionTestFacts final : public IPerceptionFacts {
public:
    std::int32_t aimTargetID() const override { return aimed; }
    engine::Vector2 hangLerp() const override { return {}; }
    EActionState actionState() const override { return EActionState::Idle; }
    bool isSniperAiming() const override { return sniper; }

    // 0 matches neither test player's id (21 and 22), so by default nobody is aimed at.
    std::int32_t aimed = 0;
    // The overlap tests turn this on to keep the local player's own body from flagging markers.
    bool sniper = false;
};

constexpr int kPerceptionEnemy = 21;
constexpr int kPerceptionMate = 22;
// Reaches Perception through the local player's profession row. The level test puts the enemy 1 to
// either side of it, at 16 and at 14.
constexpr float kPerceptionRadius = 15;

// Gives each test a running Perception with one enemy and one teammate. Nothing updates by itself:
// a test sets the players' data, calls Step and then reads the records.
class PerceptionTest : public testing::StatusHudFixture {
protected:
    PerceptionTest() {
        // The expected numbers further down come from these rows: 0.3 is the hit ratio that fills
        // the ring, 0.1 and 0.5 bound its fill, and 2 s is the life of a hurt record. The star
        // places 11 and 22 belong to the pick-weapon test.
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6021, "standardDist", "float", "20"], [6036, "hurtPerceptionMaxHitRatio4Fill", "float", "0.3"],
            [6037, "hurtPerceptionMaxFillAmount", "float", "0.5"], [6038, "hurtPerceptionMinFillAmount", "float", "0.1"],
            [6039, "hurtPerceptionDamageDecreaseRatio", "float", "0.1"], [6040, "hurtPerceptionDuration", "float", "2"],
            [6043, "perceptionHideDuration", "float", "0.4"],
            [104, "pickWeaponStarPos", "float[]", "11,22"], [105, "pickWeaponMaxBuffLevel", "int", "16"])");
        config::TableProfessionData row;
        row.perceptionRadius = kPerceptionRadius;
        auto profession = std::make_unique<data::battle::ProfessionData>();
        profession->tableProfession = std::make_shared<const config::TableProfessionData>(row);
        own().SetProfessionData(std::move(profession));
        // The local shared pointer ends with the constructor, so the raw pointer kept in the
        // fixture stays valid only while Perception holds its share of the object.
        auto shared = std::make_shared<PerceptionTestFacts>();
        facts = shared.get();
        perception = &Perception::MakeIn(*framework::GameFacade::instance(), shared);
        perception->Init();
        world.AddEnemy(kPerceptionEnemy, {0, 0, 10});
        testing::AimWorldTarget& mate = world.AddEnemy(kPerceptionMate, {0, 0, 5});
        // The world helper adds enemies only, so the mate is added as one and then moved to the
        // local player's camp. The change comes before any Step, so no level is worked out for him
        // as an enemy.
        Data(mate.data->id).SetCamp(data::ECamp::TeamA);
    }
    // Perception lives in the process-wide facade, which outlasts the fixture. Left there, it
    // would still be registered when the next test makes its own.
    ~PerceptionTest() override { Perception::RemoveFrom(*framework::GameFacade::instance()); }

    data::PlayerData& Data(int id) { return *world.gunRig.players->GetPlayerData(id); }
    // Throws instead of dereferencing null, so a missing record fails one test with the player's
    // id in the message. Fetch the record anew after a Step, because a player who has left the
    // list loses his.
    PerceptionInfo& Record(int id) {
        PerceptionInfo* record = perception->Find(id);
        if (record == nullptr) {
            throw std::logic_error("no perception record for " + std::to_string(id));
        }
        return *record;
    }
    // Time passes for the records only here, by the dt given, so a test decides exactly how much
    // of a cooldown runs off.
    void Step(float dt = 0.1f) { perception->UpdateOtherPlayers(world.world->GetOthers(), dt); }
    // Sends the hit to Perception alone; the view has a helper of its own for its hurt records.
    void HurtMain(float hpDamage, int from = kPerceptionEnemy) {
        perception->OnPlayerHurt(data::PlayerHurtInfo(from, GunRig::kMainID, data::EHitType::Fire,
                                                      data::EHitPart::None, {}, hpDamage, 0, 0,
                                                      data::HitTypeEnum::player, false));
    }

    PerceptionTestFacts* facts = nullptr;
    Perception* perception = nullptr;
};

// --- levels ---

TEST_F(PerceptionTest, RecordsFollowTheOtherPlayersAndTheirLevelsFollowTheRules) {
    Data(kPerceptionEnemy).distToMainPlayer = kPerceptionRadius + 1;
    // So far off that no radius could reach him: whatever level the mate gets has to come from his
    // camp.
    Data(kPerceptionMate).distToMainPlayer = 1e6f;
    Step();
    ASSERT_EQ(perception->perceptions().Count(), 2u);
    EXPECT_EQ(Record(kPerceptionMate).curLevel(), PerceptionLevel::Low)
        << "a teammate anywhere is at least low";
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::None) << "an enemy outside the radius";

    Data(kPerceptionEnemy).distToMainPlayer = kPerceptionRadius - 1;
    Step();
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::Low);

    // Invisible and aimed at from close by: nothing, until the local player's shot hits him.
    Data(kPerceptionEnemy).distToMainPlayer = 1;
    // Distance 1 and the aim would both speak for a level, so None shows that invisibility
    // outranks them.
    Data(kPerceptionEnemy).isInvisible = true;
    facts->aimed = kPerceptionEnemy;
    Step();
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::None);
    THitInfo hit;
    hit.objectType = data::HitTypeEnum::player;
    hit.hitObjectId = kPerceptionEnemy;
    // The bullet report raises the enemy. The two steps after it make 0.5 + 0.6 = 1.1 s: the first
    // stays within the 1 s hold and the second runs past it.
    perception->OnFireOneBullet(hit);
    Step(0.5f);
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::High);
    Step(0.6f);
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::None) << "the hit keeps him high for 1 s";

    // The marks: all players see the high level through walls; only "mine" keeps the edge arrow.
    Data(kPerceptionEnemy).isInvisible = false;
    // With the aim gone as well, the high level below has to come from the mark.
    facts->aimed = 0;
    Data(kPerceptionEnemy).spyMarkAll = true;
    Step();
    EXPECT_EQ(Record(kPerceptionEnemy).curLevel(), PerceptionLevel::High);
    EXPECT_TRUE(Record(kPerceptionEnemy).isIgnoreBlock);
    EXPECT_FALSE(Record(kPerceptionEnemy).isEdgeShow);
    // One mark is cleared before the other is set, so the edge arrow can be put down to the "mine"
    // mark alone.
    Data(kPerceptionEnemy).spyMarkAll = false;
    Data(kPerceptionEnemy).spyMarkMine = true;
    Step();
    EXPECT_TRUE(Record(kPerceptionEnemy).isIgnoreBlock);
    EXPECT_TRUE(Record(kPerceptionEnemy).isEdgeShow);
    Data(kPerceptionMate).isMark = true;
    Step();
    EXPECT_FALSE(Record(kPerceptionMate).isMarked()) << "marks on the own camp count for nothing";

    // A player who leaves the list loses his record; one who comes back starts afresh.
    Record(kPerceptionEnemy).highLevel().SetCoolDown(5);
    // The record goes away with 5 s still on its high cooldown, which would show up again if the
    // pool handed it out uncleared.
    world.world->RemovePlayer(kPerceptionEnemy, false);
    Step();
    EXPECT_EQ(perception->Find(kPerceptionEnemy), nullptr);
    EXPECT_EQ(perception->perceptions().Count(), 1u);
    world.world->InstantiatePlayer(kPerceptionEnemy, nullptr);
    // A step of 0 makes the new record without letting time pass, so a cooldown of 0 must come
    // from the reset and not from decay.
    Step(0);
    EXPECT_EQ(Record(kPerceptionEnemy).highLevel().cooldown(), 0.0f) << "the pooled record keeps nothing";
}

// Each hit adds time to the attacker's low cooldown according to the share of hit points it took,
// with a floor per hit and a ceiling on the total.
TEST_F(PerceptionTest, HitsOnTheLocalPlayerBuildTheAttackersLowCooldownUpToTwoSeconds) {
    // With a maximum of 100, damage figures read directly as percentages.
    own().SetMaxHP(100);
    Data(kPerceptionEnemy).distToMainPlayer = 1e6f;
    // The record must exist before the hits, since the cases fetch it by id and Record throws when
    // there is none.
    Step();
    struct Case {
        const char* what;
        float before;
        std::vector<float> hits;  // hit points, of a maximum of 100
        float after;
    };
    const Case cases[] = {
        {"ten 5 % hits in one frame add 10 x 0.01 s", 0, std::vector<float>(10, 5.0f), 0.1f},
        {"a 0.1 % hit adds the 0.002 s floor", 0, {0.1f}, 0.002f},
        {"1.99 s and a 50 % hit reach the 2 s ceiling", 1.99f, {50}, 2.0f},
        {"at 2 s a further hit changes nothing", 2.0f, {100}, 2.0f},
    };
    for (const Case& c : cases) {
        // All cases share the one enemy's record, so it is cleared before the starting cooldown of
        // the case is set.
        PerceptionLevelInfo& low = Record(kPerceptionEnemy).lowLevel();
        low.Reset();
        low.SetCoolDown(c.before);
        // No Step runs between the hits, so nothing decays and the sum is exactly what the hits
        // added.
        for (float damage : c.hits) {
            HurtMain(damage);
        }
        // Ten additions of 0.01 gather rounding errors, hence a tolerance instead of an exact
        // match.
        EXPECT_NEAR(low.cooldown(), c.after, 1e-5f) << c.what;
    }
}

TEST_F(PerceptionTest, TheLocalPlayersSummonedObjectsRaiseTheEnemiesTheyHurt) {
    Data(kPerceptionEnemy).distToMainPlayer = 1e6f;
    Data(kPerceptionMate).distToMainPlayer = 1e6f;
    Step();
    auto grenade = std::make_shared<data::battle::SummonedDataBase>();
    grenade->id = 601;
    grenade->ownerPlayerID = GunRig::kMainID;
    // The hits below name 601 as their source, not a player. Only this entry links that id to the
    // local player as its owner.
    world.world->AddSummonedData(grenade);
    for (int hurt : {kPerceptionEnemy, kPerceptionMate}) {
        perception->OnPlayerHurt(data::PlayerHurtInfo(601, hurt, data::EHitType::Fire, data::EHitPart::None,
                                                      {}, 10, 0, 0, data::HitTypeEnum::summoned, false));
    }
    // Read without a Step in between, so the full 3 s are still there.
    EXPECT_FLOAT_EQ(Record(kPerceptionEnemy).highLevel().cooldown(), 3.0f);
    EXPECT_FLOAT_EQ(Record(kPerceptionMate).highLevel().cooldown(), 0.0f)
        << "a hurt teammate is raised by nothing";
}

// --- hurt records ---

class PerceptionViewTest : public PerceptionTest {
protected:
    PerceptionViewTest() {
        engine::GameObject& object = Node("PerceptionView");
        view = &object.AddComponent<PerceptionView>();
        object.SetActive(true);
        own().SetMaxHP(100);
    }
    // Calls the view directly, past Perception, so only the view's hurt records change and not the
    // attackers' levels.
    void Hurt(int from, float damage) {
        view->OnMainPlayerBeHit(data::PlayerHurtInfo(from, GunRig::kMainID, data::EHitType::Fire,
                                                     data::EHitPart::None, {}, damage, 0, 0,
                                                     data::HitTypeEnum::player, false));
    }
    // Null when that attacker has no record; records are keyed by the source id of the hit.
    const HurtPerceptionInfo* HurtRecord(int from) { return view->hurtPerceptionInfo().Find(from); }

    PerceptionView* view = nullptr;
};

TEST_F(PerceptionViewTest, HurtRecordsGatherPerAttackerAndDeathsExpireThem) {
    Hurt(kPerceptionEnemy, 0);
    EXPECT_EQ(HurtRecord(kPerceptionEnemy), nullptr) << "a fully absorbed hit makes no record";
    // One hit of 5 out of 100 is a ratio of only 0.05. The second hit on the same record is what
    // lifts it to the table's full 0.3, well above the 0.1 the two make together.
    Hurt(kPerceptionEnemy, 5);
    Hurt(kPerceptionEnemy, 5);
    // An assertion that ends the test, because the next lines dereference the record.
    ASSERT_NE(HurtRecord(kPerceptionEnemy), nullptr);
    EXPECT_FLOAT_EQ(HurtRecord(kPerceptionEnemy)->damagRatioeMax, 0.3f)
        << "a second hit lifts to the full ratio";
    EXPECT_FLOAT_EQ(HurtRecord(kPerceptionEnemy)->coolDown, 2.0f);
    Hurt(601, 10);  // the same attacker's grenade is an attacker of its own
    EXPECT_EQ(view->hurtPerceptionInfo().Count(), 2u);

    // Expiring means setting the cooldown to 0. The record itself stays in the map, which the
    // final count of 2 confirms.
    view->OnPlayerDead(kPerceptionEnemy);
    EXPECT_FLOAT_EQ(HurtRecord(kPerceptionEnemy)->coolDown, 0.0f)
        << "the attacker's death expires his record";
    EXPECT_FLOAT_EQ(HurtRecord(601)->coolDown, 2.0f);
    // The grenade's record still has its 2 s here, as no time has passed, so the 0 that follows is
    // the work of this death. The same call also hides the view until the rebirth.
    view->OnPlayerDead(GunRig::kMainID);
    EXPECT_FLOAT_EQ(HurtRecord(601)->coolDown, 0.0f) << "the local player's death expires all";
    EXPECT_FALSE(view->gameObject().activeSelf());
    view->OnPlayerReborn(GunRig::kMainID);
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(view->hurtPerceptionInfo().Count(), 2u) << "records stay, expired";
}

// Step takes the elapsed time and the ratio lost per second, and returns whether cooldown is left.
// Here 0.25 - 0.2 leaves 0.05 s, so true; the next 0.2 s overshoots and is held at 0, so false.
// The ratio loses 0.2 x 0.1 = 0.02 each time: 0.05, 0.03, 0.01. The last step would take 0.1 and
// stops at 0.
TEST(PerceptionHurtRecord, DecaysItsCooldownAndRatioNeverBelowZero) {
    HurtPerceptionInfo record;
    record.coolDown = 0.25f;
    record.damagRatioeMax = 0.05f;
    EXPECT_TRUE(record.Step(0.2f, 0.1f));
    EXPECT_NEAR(record.damagRatioeMax, 0.03f, 1e-6f);
    EXPECT_FALSE(record.Step(0.2f, 0.1f));
    EXPECT_EQ(record.coolDown, 0.0f);
    EXPECT_NEAR(record.damagRatioeMax, 0.01f, 1e-6f);
    record.Step(1.0f, 0.1f);
    EXPECT_EQ(record.damagRatioeMax, 0.0f);
}

// The fill runs in a straight line from the least to the greatest amount as the ratio nears 0.3:
// 0.15 is half of that, so 0.1 + 0.5 x 0.4 = 0.3. A ratio of 0.9 is past full and stays at 0.5.
TEST_F(PerceptionTest, TheHurtRingGrowsWithTheRatioAndStaysEmptyWithoutAFullRatio) {
    EXPECT_FLOAT_EQ(UIHurtPerceptionItem::TargetFill(0), 0.1f);
    EXPECT_FLOAT_EQ(UIHurtPerceptionItem::TargetFill(0.15f), 0.3f);
    EXPECT_FLOAT_EQ(UIHurtPerceptionItem::TargetFill(0.9f), 0.5f);
}

TEST_F(PerceptionTest, WithoutAFullRatioTheHurtRingStaysEmpty) {
    data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
        [6036, "hurtPerceptionMaxHitRatio4Fill", "float", "0"], [6037, "hurtPerceptionMaxFillAmount", "float", "0.5"],
        [6038, "hurtPerceptionMinFillAmount", "float", "0.1"])");
    // The result is 0 and not the least fill of 0.1: with nothing to divide by, the ring is left
    // out altogether.
    EXPECT_FLOAT_EQ(UIHurtPerceptionItem::TargetFill(0.2f), 0.0f) << "a full ratio of 0 measures nothing";
}

// --- the marker base ---

TEST(PerceptionMarkerGeometry, MarginsMakeTheMarkersArea) {
    // The rectangle's x and y are its centre. The first margin comes off the high end of y and the
    // second off the low end, so y runs from 50 to 980: centre 515, height 930. The 200 on either
    // side leaves x from 200 to 1720.
    const float margins[] = {100, 50, 200, 200};
    const app::TRect bound = UIPerceptionItemBase::BoundOf(margins, 1920, 1080);
    EXPECT_FLOAT_EQ(bound.x, 960);
    EXPECT_FLOAT_EQ(bound.y, 515);
    EXPECT_FLOAT_EQ(bound.width, 1520);
    EXPECT_FLOAT_EQ(bound.height, 930);
    // Two entries cannot describe four sides, so none of them is used: the default area takes 40
    // off the width, 1920 - 40 = 1880.
    const float shortList[] = {100, 50};
    const app::TRect fallback = UIPerceptionItemBase::BoundOf(shortList, 1920, 1080);
    EXPECT_FLOAT_EQ(fallback.width, 1880) << "a short margin list leaves the default area";
    // Out of the area a point moves along the line from the centre onto the border.
    const engine::Vector2 edge = bound.LimitInside(engine::Vector2{960 + 1520, 515});
    // The point lay a full width to the right of the centre and comes back to half of it, 1520 / 2
    // = 760. It was level with the centre, so y does not move.
    EXPECT_FLOAT_EQ(edge.x, 960 + 760);
    EXPECT_FLOAT_EQ(edge.y, 515);
}

// The scale is standard / distance held between 0.4 and 1: 20 / 40 is 0.5, 20 / 400 is 0.05 and
// becomes 0.4, 20 / 5 is 4 and becomes 1.
TEST(PerceptionMarkerGeometry, TheScaleFollowsTheDistanceWithinItsLimits) {
    struct Case {
        const char* what;
        float standard, distance, expected;
    };
    // Not-a-number compares false with everything, so limits checked by comparison alone can let
    // it through into the marker's scale. It has to end as 1, like 0 / 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"twice the standard distance", 20, 40, 0.5f},        {"far away: the least scale", 20, 400, 0.4f},
        {"nearer than the standard: at most 1", 20, 5, 1.0f}, {"at distance 0", 20, 0, 1.0f},
        {"standard and distance both 0", 0, 0, 1.0f},         {"a distance that is no number", 20, nan, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UIPerceptionItemBase::ScaleOf(c.standard, c.distance, 0.4f, 1.0f), c.expected)
            << c.what;
    }
}

TEST_F(PerceptionTest, HideFadesFromTheMarkersAlphaAndShowBringsItBack) {
    engine::GameObject& object = Node("Marker");
    auto& marker = object.AddComponent<UIPerceptionItemBase>();
    object.SetActive(true);
    marker.Show();
    // A value between hidden and full, so the check after the second Show can tell full alpha from
    // one left where the fade began.
    marker.canvasGroup()->SetAlpha(0.5f);
    marker.Hide();
    // The marker counts as hidden as soon as Hide is called. No frame has run, so the fade of 0.4
    // s is not over when Show follows.
    EXPECT_FALSE(marker.isShowing());
    marker.Show();
    EXPECT_FLOAT_EQ(marker.alpha(), 1.0f) << "shown again while fading: full alpha at once";
    EXPECT_FALSE(marker.canvasGroup()->blocksRaycasts) << "markers let touches through";
}

// --- the drop marker ---

// A super supply shows while it waits to come back and no wall hides it, a resource drop always;
// any other drop, or none, hides the marker.
TEST_F(PerceptionTest, TheDropMarkerShowsSuperSuppliesWaitingAndResourcesAndHidesTheRest) {
    // Walls tested at once: nothing stands between the camera and the drop.
    data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
        [6044, "perceptionBlockCheckInterval", "float", "0"],
        [6063, "isDropPerceptionUseBlockCheck", "bool", "true"])");
    struct Case {
        const char* what;
        std::int32_t type;
        ESuppliesState state;
        bool shown;
    };
    // The two super supplies differ only in their state, and the resource is active, the state
    // that hides a super supply. The ordinary one waits, the state that shows it, so type and
    // state are both seen to matter.
    const Case cases[] = {
        {"a super supply waiting", config::TableBattleDrop::kSuper, ESuppliesState::notActive, true},
        {"a super supply lying there", config::TableBattleDrop::kSuper, ESuppliesState::active, false},
        {"a resource", config::TableBattleDrop::kResource, ESuppliesState::active, true},
        {"an ordinary supply", 1, ESuppliesState::notActive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& object = Node("Drop");
        auto& marker = object.AddComponent<UIDropPerceptionItem>();
        engine::GameObject& icon = Node("Icon", &RectOf(object));
        marker.iconImage = &icon.AddComponent<ui::Image>();
        object.SetActive(true);
        icon.SetActive(true);
        engine::GameObject& lying = Node("Supply");
        auto& supply = lying.AddComponent<SuppliesItem>();
        supply.data =
            std::make_shared<SuppliesData>(7001, 3, engine::Vector3{0, 0, 6}, engine::Vector3{0, 0, 1},
                                           DropWayEnum::drop_normal, c.state, 0.0f);
        config::TableBattleDrop row;
        row.id = 3;
        row.name = "Crate";
        row.type = c.type;
        supply.itemTable = std::make_shared<const config::TableBattleDrop>(row);

        // Runs before any drop is bound, so -1 is the marker's unbound id.
        marker.UpdateActive(nullptr);
        EXPECT_EQ(marker.belongID(), -1) << "no drop is ignored";
        marker.UpdateActive(&supply);
        EXPECT_EQ(marker.belongID(), 7001);
        EXPECT_EQ(object.name(), "Crate") << "named after its table row";
        // Shown by hand first, so for the cases that expect a hidden marker it is the late update
        // that has to take it away.
        marker.Show();
        marker.OnLateUpdate();
        EXPECT_EQ(marker.isShowing(), c.shown);

        engine::Object::Destroy(&lying);
        // The frame lets the engine carry out the destruction before the marker looks at its drop
        // again.
        engine::Engine::Current().Frame();
        marker.OnLateUpdate();
        EXPECT_FALSE(marker.isShowing()) << "the drop gone, the marker hides at once";
    }
}

// --- the module ---

class PerceptionRecordingSubModule final : public IPerceptionSubModule {
public:
    // Keeps references to the journal and the view, so both must outlive every use of the
    // sub-module.
    PerceptionRecordingSubModule(std::string name, std::vector<std::string>& journal, PerceptionView& view)
        : m_name(std::move(name)), m_journal(journal), m_view(view) {}
    // Ready without a template, so the module has no cause to pass it over for missing content.
    bool IsReady() const override { return true; }
    void Init(framework::IEventObserver*, PerceptionView*, std::string_view) override {}
    void Destroy() override { m_journal.push_back(m_name + " destroyed"); }
    // Notes whether the view's item list is empty at the moment of the call, which shows if the
    // module cleared it before this step.
    void UpdateData() override {
        m_journal.push_back(m_name + (m_view.itemList.empty() ? " (list empty)" : ""));
    }
    void OnLateUpdate() override {}
    bool AdoptTemplate(engine::GameObject&) override { return true; }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    PerceptionView& m_view;
};

// The frame number modulo the count of sub-modules picks who steps: with five of them, frame 10
// gives 0, the players, and frame 14 gives 4, the robots. The list is cleared as the round begins
// and the overlap pass runs as it ends.
TEST_F(PerceptionViewTest, OneSubModuleBindsPerFramePlayersFirstAndTheOverlapPassLast) {
    auto made = framework::MediatorBase::Create<PerceptionModule>(view);
    PerceptionModule& module = *made;
    facts->sniper = true;  // the local player's body flags nothing here
    std::vector<std::string> journal;
    for (const char* name : {"players", "mines", "grenades", "seek bombs", "robots"}) {
        module.AddSubModule(std::make_unique<PerceptionRecordingSubModule>(name, journal, *view), "");
    }
    engine::GameObject& object = Node("Marker");
    auto& marker = object.AddComponent<UIPerceptionItemBase>();
    object.SetActive(true);
    for (std::int64_t frame = 10; frame <= 14; ++frame) {
        // Filled again before each frame, so an empty list seen by a sub-module can only have been
        // cleared within that same frame.
        view->itemList.assign(1, engine::Handle<UIPerceptionItemBase>(&marker));
        // A lone marker has nothing to cover it, so the overlap pass clears this flag. Still being
        // set afterwards means the pass did not run.
        marker.isUIBlocked = true;
        module.UpdateDataAt(frame);
        journal.push_back(marker.isUIBlocked ? "" : "overlap pass");
    }
    const std::vector<std::string> expected = {
        "players (list empty)", "", "mines", "", "grenades", "", "seek bombs", "", "robots", "overlap pass"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    // Also drops the sub-modules while the journal still exists: it is declared after the module
    // and so goes out of scope first.
    module.OnDestroy();
    EXPECT_EQ(module.subModuleCount(), 0);
    module.UpdateDataAt(15);  // nothing to pace: no step, no division by zero
    EXPECT_EQ(journal.size(), 5u) << "each sub-module destroyed, nothing stepped";
}

TEST_F(PerceptionViewTest, TheOverlapPassPutsNearerMarkersOnTopAndFlagsTheFartherOnes) {
    view->allTrans = engine::Handle<engine::Transform>(&view->transform());
    struct Placed {
        float dist;
        UIPerceptionItemBase* marker;
    };
    std::vector<Placed> placed;
    // Neither rising nor falling, so the right order cannot come from the order of the list.
    for (float dist : {10.0f, 40.0f, 20.0f}) {
        engine::GameObject& object =
            Node("Marker" + std::to_string(static_cast<int>(dist)), &RectOf(view->gameObject()));
        auto& marker = object.AddComponent<UIPerceptionItemBase>();
        object.SetActive(true);
        marker.distToTarget = dist;
        // All three have the same rectangle, so each covers the others completely and only
        // distance can decide between them.
        marker.uiRect = app::TRect{engine::Vector2{500, 500}, engine::Vector2{60, 30}};
        // Kept far away from the shared rectangle, so these areas play no part in the overlap.
        marker.objRect = app::TRect{engine::Vector2{-900, -900}, engine::Vector2{1, 1}};
        view->itemList.emplace_back(&marker);
        placed.push_back({dist, &marker});
    }
    facts->sniper = true;  // leaves the local player's body out of it
    view->UpdatePerceptionBlocks();
    for (const Placed& p : placed) {
        // Later siblings are drawn over earlier ones, so the farthest, 40, comes first at 0 and
        // the nearest, 10, last at 2. Only the nearest has nothing in front of it and stays
        // unflagged.
        const int order = p.dist == 40 ? 0 : p.dist == 20 ? 1 : 2;
        EXPECT_EQ(p.marker->transform().GetSiblingIndex(), order) << p.dist << " m";
        EXPECT_EQ(p.marker->isUIBlocked, p.dist != 10) << p.dist << " m";
    }
}

// --- the player marker's pick-weapon rank ---

TEST_F(PerceptionTest, PickWeaponLevelsShowPipsAndAStarPlacedByTheTable) {
    engine::GameObject& object = Node("Rank");
    auto& rank = object.AddComponent<PickWeaponPersonPerceptionItem>();
    rank.buffBack = engine::Handle<engine::GameObject>(&Node("Back", &RectOf(object)));
    for (int i = 0; i < 4; ++i) {
        rank.ranks.emplace_back(&Node("Pip" + std::to_string(i), &RectOf(object)));
    }
    engine::GameObject& star = Node("Star", &RectOf(object));
    rank.star = engine::Handle<engine::GameObject>(&star);
    object.SetActive(true);
    rank.Init();
    // Hiding is done by scale and not by activeSelf, so a shown object is one whose scale is above
    // 0.
    const auto shown = [](const engine::GameObject& o) { return o.transform().localScale().x > 0; };
    struct Case {
        std::int32_t level;
        bool back;
        int pips;
        bool star;
        float starY;
    };
    // The order matters, as one object goes through all levels. Pips follow (level + 2) / 4 in
    // whole numbers: 5 gives 1, 6 gives 2. The star shows when level modulo 4 is 0 or 1, at table
    // entry level / 4 - 1. At level 6 it is hidden but still at the 11 that level 5 left.
    const Case cases[] = {{2, true, 1, false, 0}, {3, true, 1, false, 0},  {4, true, 1, true, 11},
                          {5, true, 1, true, 11}, {6, true, 2, false, 11}, {8, true, 2, true, 22}};
    for (const Case& c : cases) {
        rank.SetUIState(c.level);
        // SetUIState only queues the change of scale; without this call the checks would read the
        // state of the previous case.
        app::UIShowQueue::UpdateShowTransform();
        EXPECT_EQ(shown(*rank.buffBack.Get()), c.back) << "level " << c.level;
        int pips = 0;
        for (const auto& pip : rank.ranks) {
            pips += shown(*pip.Get()) ? 1 : 0;
        }
        EXPECT_EQ(pips, c.pips) << "level " << c.level;
        EXPECT_EQ(shown(star), c.star) << "level " << c.level;
        EXPECT_FLOAT_EQ(RectOf(star).anchoredPosition().y, c.starY) << "level " << c.level;
    }
    rank.SetUIState(1);
    app::UIShowQueue::UpdateShowTransform();
    EXPECT_FALSE(shown(*rank.buffBack.Get())) << "level 1: no background";
    // 12 / 4 - 1 asks for entry 2, while the table has only entries 0 and 1. The 22 expected below
    // is left over from level 8, since level 1 did not move the star.
    rank.SetUIState(12);  // a star place past the table's two entries
    app::UIShowQueue::UpdateShowTransform();
    EXPECT_FLOAT_EQ(RectOf(star).anchoredPosition().y, 22) << "a short list keeps the star where it was";
}

}  // namespace
}  // namespace kestrow::battle
