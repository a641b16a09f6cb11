// The crosshair HUD over the aim world: the magazine arc, the crosshair's size and shape, the hit
// and kill marks and the buff arc's number.

#include <gtest/gtest.h>

#include <limits>

#include "app/ui/UIScreenSpace.h"
#include "battle/hud/AimModule.h"
#include "battle/hud/HeadBar.h"
#include "battle/player/PlayerInternal.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SummonedData.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"
#include "tests/battle/hud/StatusHudFixture.h"
#include "tests/data/BattleColumns.h"

namespace kestrow::battle::testing {
namespace {

TEST(MagazineArcTest, TheArcFollowsTheMagazineSizeAndWhatIsLeft) {
    const struct {
        int capacity;
        float percent;
        float sizeFill, sizeShown, leftFill, turn;
    } cases[] = {
        {30, 1.0f, 0.78f, 1.0f, 0.78f, 0.0f},   // ten or more: the whole arc, not turned
        {5, 0.4f, 0.5f, 0.5f, 0.332f, 18.25f},  // 2 of 5 left
        {0, 0.5f, 0.22f, 0.0f, 0.22f, 36.5f},   // no magazine: nothing shows
        {-3, 0.5f, 0.22f, 0.0f, 0.22f, 36.5f},  // a broken capacity reads as none
        {10, std::numeric_limits<float>::quiet_NaN(), 0.78f, 1.0f, 0.22f, 0.0f},
        {10, 7.0f, 0.78f, 1.0f, 0.78f, 0.0f},  // a share above 1 is a full one
    };
    for (const auto& c : cases) {
        const MagazineArc arc = MagazineArc::Of(c.capacity, c.percent);
        EXPECT_NEAR(arc.sizeFill, c.sizeFill, 1e-5f) << c.capacity;
        EXPECT_NEAR(MagazineArc::Shown(arc.sizeFill), c.sizeShown, 1e-5f) << c.capacity;
        EXPECT_NEAR(arc.leftFill, c.leftFill, 1e-5f) << c.capacity;
        EXPECT_NEAR(arc.turn, c.turn, 1e-4f) << c.capacity;
    }
}

// The number drops the fraction, so 3.7 s reads "3s", while the fill keeps it: 3.7 / 10 = 0.37.
// Infinite and negative times both read "0s".
TEST(FrontSightSkillProgressTest, TheBuffArcTellsTheSecondsLeft) {
    EXPECT_EQ(FrontSightSkillProgress::BuffText(3.7f), "3s");
    EXPECT_FLOAT_EQ(FrontSightSkillProgress::BuffFill(3.7f, 10.0f), 0.37f);
    EXPECT_FLOAT_EQ(FrontSightSkillProgress::BuffFill(0.0f, 0.0f), 1.0f) << "a duration of 0 is a full arc";
    EXPECT_EQ(FrontSightSkillProgress::BuffText(std::numeric_limits<float>::infinity()), "0s");
    EXPECT_EQ(FrontSightSkillProgress::BuffText(-2.0f), "0s");
}

// Builds the crosshair's object tree by hand under one AimView, wires its components and opens an
// AimModule on it, so that each test starts with a rifle in hand and the HUD already showing.
// Tests change the gun, the player or the clock and then run frames; hits and kills go in as
// events.
class AimHudTest : public StatusHudFixture {
protected:
    AimHudTest() {
        engine::GameObject& object = Node("AimView");
        engine::GameObject& sight = Node("FrontSight", &RectOf(object));
        engine::GameObject& shape = Node("Rifle", &RectOf(sight));
        rifle = &shape.AddComponent<Crosshair>();
        // The rifle shape must list the Rifle type and must not list Sniper; the shape test
        // depends on both. The other shape lists no type and is reached only as the default.
        rifle->crosshairTypes = {1, 2};
        engine::GameObject& other = Node("Default", &RectOf(sight));
        fallback = &other.AddComponent<Crosshair>();
        engine::GameObject& arc = Node("Magazine", &RectOf(sight));
        arc.SetActive(true);
        engine::GameObject& left = Node("Left", &RectOf(arc));
        leftImage = &left.AddComponent<engine::ui::Image>();
        left.SetActive(true);
        engine::GameObject& reloadMark = Node("Reload", &RectOf(sight));
        engine::GameObject& redDot = Node("Red", &RectOf(sight));
        engine::GameObject& normalDot = Node("Normal", &RectOf(sight));
        frontSight = &sight.AddComponent<FrontSight>();
        frontSight->reloadGo = &reloadMark;
        frontSight->aimPointRedObj = &redDot;
        frontSight->aimPointNormalObj = &normalDot;
        frontSight->gunAims = {rifle};
        frontSight->defaultGunAim = fallback;
        frontSight->magazineTrans = &arc.transform();
        frontSight->magazineImage = leftImage;
        // Activated only after its references are set, so whatever runs on activation finds them
        // filled. The marker, the view's object and the parts made later in this file keep the
        // same order.
        sight.SetActive(true);
        engine::GameObject& marker = Node("Hit", &RectOf(object));
        engine::GameObject& hitMark = Node("HitMark", &RectOf(marker));
        engine::GameObject& killMark = Node("KillMark", &RectOf(marker));
        auto& radio = marker.AddComponent<ui::RadioObjects>();
        // The position in this list tells the marks apart: 0 is the hit mark, 1 the kill mark.
        radio.gameObjects = {&hitMark, &killMark};
        hit = &marker.AddComponent<FrontSightHit>();
        hit->killRadio = &radio;
        marker.SetActive(true);
        view = &object.AddComponent<AimView>();
        view->cachedTransform = &object.transform();
        view->frontSight = frontSight;
        view->frontSightHit = hit;
        module = framework::MediatorBase::Create<AimModule>(view);
        module->SetContext(framework::GameFacade::instance()->context());
        module->OnInit();
        // The gun's attributes have to be in place before Open: the first test reads the chosen
        // shape without running a frame.
        world.gunRig.attributes().useFrontSight = true;
        world.gunRig.attributes().crosshairTypeEnum = data::battle::ECrosshairType::Rifle;
        object.SetActive(true);
        module->Open();
    }
    // The victim comes first, then the one who dealt the damage. The event is sent under the
    // victim's id, so only hurtFromId tells whether the main player made the hit.
    void Hurt(int victim, int from, float hp) {
        data::PlayerHurtInfo info;
        info.hurtFromId = from;
        info.hurtId = victim;
        info.hpDamage = hp;
        PlayerInternal::Hurt(victim, info).Send(framework::GameFacade::instance());
    }
    void Kill(int victim, int from) {
        data::PlayerDeadInfo info;
        info.hurtFromId = from;
        info.hurtId = victim;
        PlayerInternal::Dead(victim, info).Send(framework::GameFacade::instance());
    }

    // These point into components owned by their game objects; only the module is held by the
    // fixture itself.
    Crosshair* rifle = nullptr;
    Crosshair* fallback = nullptr;
    engine::ui::Image* leftImage = nullptr;
    FrontSight* frontSight = nullptr;
    FrontSightHit* hit = nullptr;
    AimView* view = nullptr;
    std::shared_ptr<AimModule> module;
};

TEST_F(AimHudTest, TheGunsShapeIsChosenAndTheArcShowsTheMagazine) {
    EXPECT_EQ(frontSight->curGunAim(), rifle);
    EXPECT_TRUE(rifle->gameObject().activeSelf());
    // 2 of 5 rounds is a share of 0.4, the same case as the second row of the arc table, now read
    // from the live image and transform after a frame.
    world.gunRig.attributes().magazineCapacity = 5;
    world.gunRig.gun().SetMagazineBullet(2);
    Frame();
    EXPECT_NEAR(leftImage->fillAmount(), 0.332f, 1e-4f);
    EXPECT_NEAR(frontSight->magazineTrans->localEulerAngles().z, 18.25f, 1e-3f);
    frontSight->SetCurCrosshair(static_cast<int>(data::battle::ECrosshairType::Sniper));
    EXPECT_EQ(frontSight->curGunAim(), fallback) << "no listed shape serves a sniper";
    EXPECT_FALSE(rifle->gameObject().activeSelf());
}

TEST_F(AimHudTest, AHitMarkNeverCutsAKillMarkShortWithinAFifthOfASecond) {
    // Both victims exist and are alive before any event names them.
    world.gunRig.players->CreateAndGetPlayerData(9).SetIsAlive(true);
    world.gunRig.players->CreateAndGetPlayerData(11).SetIsAlive(true);
    Kill(9, GunRig::kMainID);
    ASSERT_EQ(hit->playCount(), 1);
    EXPECT_TRUE(hit->lastWasKill());
    Seconds(0.1);
    // This hit is dropped, not put off: if it were played later, the count after the next hit
    // would be 3 instead of 2.
    Hurt(11, GunRig::kMainID, 10);
    EXPECT_EQ(hit->playCount(), 1) << "0.1 s after the kill";
    Seconds(0.15);
    Hurt(11, GunRig::kMainID, 10);
    EXPECT_EQ(hit->playCount(), 2) << "0.25 s after the kill";
    EXPECT_FALSE(hit->lastWasKill());
    // The last mark was a plain hit and the kill is more than 0.2 s old, so the count can stay at
    // 2 only because of who dealt the damage and how much it was.
    Hurt(11, 9, 10);
    Hurt(11, GunRig::kMainID, 0);
    Kill(11, 9);
    EXPECT_EQ(hit->playCount(), 2) << "another's hits and kills, and hits of no damage, show nothing";
}

TEST_F(AimHudTest, TheCrosshairIsTheAimCircleInUIUnits) {
    // A spread of 2 degrees: the aim circle has a size.
    world.gunRig.attributes().accuracyMinNormal = 2;
    // Minimum, maximum and current accuracy are all 2, which leaves the spread no range to move
    // in.
    world.gunRig.attributes().accuracyMaxNormal = 2;
    world.main->weapon->curAccuracy = 2;
    // The aim circle is computed before the frame, so the HUD and the radius read below come from
    // the same circle.
    world.aim->Init();
    world.aim->Update();
    Frame();
    const float radius = world.aim->aimScreenRadius();
    ASSERT_GT(radius, 0.0f);
    // The radius is in screen pixels and sizeDelta is a full width in UI units, hence the
    // conversion and the doubling.
    const float side = 2 * app::UIScreenSpace::FormatToVirtual(radius);
    auto& rect = *rifle->gameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(rect.sizeDelta().x, side, 0.5f);
    EXPECT_EQ(rifle->transform().localScale(), engine::Vector3(1, 1, 1));
    // A change of at most half a unit is not written.
    rect.SetSizeDelta({side + 0.25f, side + 0.25f});
    // The size is off by 0.25, under the half unit, so the frame must leave it alone. A HUD that
    // wrote every frame would put it back to `side`.
    Frame();
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, side + 0.25f);
}

// The shape and the arc hide by scale and stay active, while the dots and the reload mark are
// switched on and off. An aiming sniper keeps only the dot. Reloading takes away the shape and the
// dot and shows the reload mark, except for a sniper still aiming, who sees nothing.
TEST_F(AimHudTest, WhatShowsWhileAimingAndReloadingARifleOrASniper) {
    const struct {
        data::battle::EWeaponType type;
        bool aiming, reloading;
        bool shape, arc, dot, reload;
    } cases[] = {
        {data::battle::EWeaponType::Rifle, false, false, true, true, false, false},
        {data::battle::EWeaponType::Rifle, true, false, true, true, true, false},
        {data::battle::EWeaponType::Sniper, true, false, false, false, true, false},
        {data::battle::EWeaponType::Rifle, false, true, false, true, false, true},
        {data::battle::EWeaponType::Sniper, true, true, false, false, false, false},
    };
    // The rows run on one HUD without a reset, so each also checks the change from the row before.
    // `c` must stay a reference, as the row number is its address less the start of the array.
    for (const auto& c : cases) {
        world.gunRig.attributes().weaponTypeEnum = c.type;
        world.main->rig.sight.aimMode = c.aiming;
        world.main->rig.action.state = c.reloading ? EActionState::Reload : EActionState::Idle;
        // Past the grace time, with the late frame's scale applied.
        Frame(0.05);
        Frame(0.05);
        const auto scaled = [](const engine::Transform& t) {
            return t.localScale() == engine::Vector3(1, 1, 1);
        };
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(scaled(rifle->transform()), c.shape) << row;
        EXPECT_EQ(scaled(*frontSight->magazineTrans), c.arc) << row;
        EXPECT_EQ(frontSight->aimPointNormalObj->activeSelf(), c.dot) << row << " (no enemy aimed at)";
        EXPECT_FALSE(frontSight->aimPointRedObj->activeSelf()) << row;
        EXPECT_EQ(frontSight->reloadGo->activeSelf(), c.reload) << row;
    }
}

TEST_F(AimHudTest, TheBuffArcsNumberIsTheSecondsLeftOfTheLaterListedBuff) {
    namespace cols = data::testing::columns;
    // Buff 11 leads to effect 1 and buff 12 to effect 2; the effect's upAction is what tells the
    // two buffs apart.
    data::testing::DataFixture::Load<config::TableSkillEffect>(
        cols::kTableSkillEffect,
        R"({"id": 1, "upAction": "Precise_Strike"}, {"id": 2, "upAction": "Adrenaline"})");
    data::testing::DataFixture::Load<config::TableSkillBuff>(
        cols::kTableSkillBuff, R"({"id": 11, "effectID": [1]}, {"id": 12, "effectID": [2]})");
    engine::GameObject& object = Node("SkillProgress");
    engine::GameObject& arcObject = Node("Arc", &RectOf(object));
    auto& arc = arcObject.AddComponent<ui::RectArcFill>();
    arcObject.SetActive(true);
    engine::GameObject& number = Node("Seconds", &RectOf(object));
    auto& text = number.AddComponent<engine::ui::Text>();
    number.SetActive(true);
    auto& progress = object.AddComponent<FrontSightSkillProgress>();
    progress.fill = &arc;
    progress.text = &text;
    object.SetActive(true);
    Frame();
    EXPECT_EQ(object.transform().localScale(), engine::Vector3()) << "no buff: hidden";

    const auto* timer = framework::GameFacade::instance()->context().get<net::GameTimer>();
    const float now = timer != nullptr ? timer->ServerTime() : 0.0f;
    // A precise strike of 20 s and an adrenaline of 10 s with 6.3 s gone: the adrenaline shows.
    own().skillBuffData().AddBuff(40, 11, GunRig::kMainID, now, 20);
    // Started 6.3 s ago with 10 s to run, it has 3.7 s left: text "3s", fill 0.37. The later
    // checks for "3s" hold only while the frames in this test add up to no more than 0.7 s.
    own().skillBuffData().AddBuff(41, 12, GunRig::kMainID, now - 6.3f, 10);
    Frame();
    EXPECT_EQ(object.transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(text.text(), "3s") << "the seconds left, not the whole duration";
    EXPECT_NEAR(arc.fillAmount, 0.37f, 0.01f);

    // A held riot shield with hit points shows instead of any buff, with the riot bar beside it.
    engine::GameObject& barObject = Node("RiotBar");
    auto& riotBar = barObject.AddComponent<TopPanelRiotBar>();
    riotBar.SetBelongPlayer(GunRig::kMainID);
    barObject.SetActive(true);
    auto riot = std::make_shared<data::battle::SummonedDataBase>();
    // The world takes object ids above 0 only.
    world.main->rig.action.usedSummonedUID = 501;
    // The id is read back from the player's state after usedSummonedUID is set, so the shield data
    // is stored under the id the player refers to.
    riot->id = world.main->rig.state.lastUsedSummonedUID();
    riot->SetMaxHP(400);
    riot->SetHp(250.7f);
    world.world->AddSummonedData(riot);
    Frame();
    EXPECT_EQ(text.text(), "3s") << "a shield not in use shows nothing";
    EXPECT_EQ(barObject.transform().localScale(), engine::Vector3()) << "no shield held: the bar hides";
    // The shield's data was already in the world; this flag alone switches the arc and the bar
    // over to it.
    world.main->rig.action.usingRiot = true;
    Frame();
    EXPECT_EQ(text.text(), "250");
    // The fill is 250.7 / 400 = 0.62675, while the text drops the fraction and shows 250.
    EXPECT_NEAR(arc.fillAmount, 250.7f / 400, 1e-4f);
    EXPECT_EQ(barObject.transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_NEAR(riotBar.GetPercent(), 250.7f / 400, 1e-4f);
    // usingRiot is still set here, so it is the lack of hit points that ends the shield's turn.
    riot->SetHp(0);
    Frame();
    EXPECT_EQ(text.text(), "3s") << "a broken shield gives the arc back to the buff";
}

TEST_F(AimHudTest, TheCrosshairHidesWhileTheMainPlayerIsDead) {
    Frame();
    Frame();
    EXPECT_EQ(view->cachedTransform->localScale(), engine::Vector3(1, 1, 1));
    // The flag is set directly and no death event is sent, so the HUD has to notice it from the
    // player's data during a frame. The scale checked is that of the view's root, which holds the
    // hit marks as well as the crosshair.
    own().SetIsAlive(false);
    Frame();
    Frame();
    EXPECT_EQ(view->cachedTransform->localScale(), engine::Vector3());
}

}  // namespace
}  // namespace kestrow::battle::testing
