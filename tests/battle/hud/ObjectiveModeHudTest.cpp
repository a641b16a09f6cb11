// The attack-and-defence and resource mode HUDs from their sample templates, opened as the battle
// state opens them over a room of real players (the main player 1 in camp 2), fed the mode states
// and hand-in packets the battle server sends: badges, hints, the battle clock's overtime, the
// room end's winner, the hand-in bar and its damage correction, the carried-resources widget and
// the hand-in button.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SCP_PlayerResourcePointUpdate.pb.h"
#include "SCP_RecoveryResource.pb.h"
#include "SCP_RecoveryResourceOver.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "app/text/Localization.h"
#include "app/ui/UIShowQueue.h"
#include "battle/hud/AttackAndDefenceModeModule.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/ResourceModeModule.h"
#include "battle/hud/ResourceScore.h"
#include "battle/player/InputManager.h"
#include "battle/player/PlayerInternal.h"
#include "config/format/FormatHelper.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/battle/hud/HudValuesRoom.h"

namespace kestrow::battle::testing {
namespace {

namespace modeIds = ::kestrow::protocol::ids;
using data::EGameMode;

// Drives the objective HUDs from end to end: a test calls Enter, which selects a rule, registers a
// fresh battle info proxy and opens the module, then delivers protobuf messages through the
// network handler and reads the view's widgets. The fixture's room is the shared state; its server
// time stamps the status messages and moves on in Frames, so time passes for the HUD just when a
// test steps it. Enter has to come first, because View and Info look up what it registered. After
// a message the tests step some frames before they check texts, colours or positions.
constexpr data::ECamp kOwnCamp = data::ECamp::TeamB;  // the room's player 1

// Member initialisers run before the constructor body, so the room is already built when the
// singletons are created. The destructor body runs before the members go, so the input manager is
// destroyed while the room still exists.
class ObjectiveModeHudTest : public ::testing::Test {
protected:
    // Localization, once created here, is left in place for later tests of the same process. The
    // input manager is remembered in m_input when this fixture created it, so one that existed
    // before is neither replaced nor destroyed.
    ObjectiveModeHudTest() {
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();  // texts read as their keys
        }
        if (InputManager::instance() == nullptr) {
            m_input = &InputManager::CreateInstance();
        }
    }
    ~ObjectiveModeHudTest() override {
        if (m_input != nullptr) {
            InputManager::DestoryInstance();
        }
    }

    // The mode's rule on map 1 with `fields`, the battle begun now for 300 s, and the mode's HUD
    // module shown.
    void Enter(EGameMode mode, const std::string& module, std::string_view fields) {
        // `fields` is the inside of a JSON object without its braces, as kAtkDefRule shows. The
        // rule goes into the selection before InitModeData runs on the proxy that holds that
        // selection.
        data::testing::SelectRoomRule(*room.selection, mode, fields);
        // The mode data reads the room's players and the test's server clock.
        room.facade->UnRegisterProxy<BattleInfoProxy>();
        // The proxy's services point at the room's own timer, selection, battle handle and
        // players, so what a test changes in the room is what the mode data sees. The gameplay
        // state is fixed to true.
        BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(room.battleClock.timer);
        info.selection = room.selection;
        info.battle = room.battle->Handle();
        // shared_from_this needs the players object to be owned by a shared_ptr already; otherwise
        // it throws std::bad_weak_ptr.
        info.modeContext.players = room.players.shared_from_this();
        info.inGameplayState = [] { return true; };
        room.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(info)));
        // Info() looks the proxy up in the facade, so this has to follow the registration above to
        // reach the new one.
        Info().InitModeData(mode);
        const float now = room.battleClock.timer->ServerTime();
        // The time is read once and used for both ends, so the battle lasts exactly 300 s and
        // starts at the present moment.
        Info().timeData().Init(now, now + 300, true);
        room.facade->ShowModule(module);
        Frames(2);
    }
    // Looked up on each call, so a test gets the proxy that Enter registered and not the one it
    // replaced.
    BattleInfoProxy& Info() { return *room.facade->GetProxy<BattleInfoProxy>(); }
    template <class V>
    V& View(const std::string& module) {
        // A controller that is no MediatorBase, or a view component of a type other than V, ends
        // as null here, and the expectation then names the module.
        auto* mediator = dynamic_cast<framework::MediatorBase*>(room.facade->GetController(module));
        V* view = mediator != nullptr ? dynamic_cast<V*>(mediator->viewComponent()) : nullptr;
        EXPECT_NE(view, nullptr) << module;
        return *view;
    }
    // Messages enter at the network handler on the gameplay connection, so the registered handlers
    // run instead of the test setting view state directly.
    void Deliver(int id, std::shared_ptr<google::protobuf::Message> body) {
        net::NetworkMessage msg;
        msg.msgType = id;
        msg.message = net::MessagePtr(std::move(body));
        room.network->HandleMsg(net::EConnection::Gameplay, msg);
    }
    void Status(const message::BattleModeInfo& state) {
        // The state is copied into the packet, so the caller may reuse or change its own
        // afterwards. The stamp is the room's server time, the value that Frames advances.
        auto status = std::make_shared<message::SCP_RoomStatusUpdate>();
        status->set_servertime(room.serverTime);
        *status->mutable_battlemodeinfo() = state;
        Deliver(modeIds::SCP_RoomStatusUpdate, status);
    }
    // Frames of 1/30 s on every clock.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            constexpr double kFrame = 1.0 / 30.0;
            // The server time and both clocks move by the same step before anything updates, so
            // entities and widgets of this frame see one consistent time.
            room.serverTime += static_cast<float>(kFrame);
            room.battleClock.clock->Advance(kFrame);
            room.clock.Advance(kFrame);
            room.world->UpdateEntities();
            room.client.engine().Frame();
            // A static step outside the engine's own frame, called by hand after it to keep the
            // show queue's transforms in pace with the frames.
            app::UIShowQueue::UpdateShowTransform();
        }
    }
    // Rounds to whole frames: 2.5 s gives 75 and 0.4 s gives 12. Rounding, not truncating, keeps a
    // product that lands just below a whole number from losing a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 30))); }

    // Builds the mode state for one site. Progress is in percent: 40 sent here is read back as a
    // fill of 0.4. Area 0 is site A, 1 is site B, and 2 means that both have fallen.
    static message::BattleModeInfo Site(int area, bool occupying, int progress, data::ECamp defender,
                                        int attackersInSite = 0, bool overtime = false) {
        message::BattleModeInfo state;
        auto& info = *state.mutable_atkdefmodeinfo();
        info.set_atkdefareaid(area);
        // The cast carries the number over unchanged, so ECamp and the protocol's CampEnum must
        // give the camps equal values.
        info.set_defteam(static_cast<message::CustomEnum::CampEnum>(defender));
        info.set_state(occupying ? message::CustomEnum::atkDef_occupying
                                 : message::CustomEnum::atkDef_noOccupy);
        info.set_occupyingprogress(progress);
        info.set_isovertime(overtime);
        // Sent along with the flag, but the overtime test expects the clock to grow by 20, which
        // is the rule's overtimeConflict, not by this 10.
        info.set_overtimeendtime(overtime ? 10.0f : 0.0f);
        // The attacker is whichever of the two camps does not defend. Just that camp's count is
        // set, so the defenders' count keeps the protobuf default of zero.
        const data::ECamp attacker = defender == data::ECamp::TeamA ? data::ECamp::TeamB : data::ECamp::TeamA;
        if (attacker == data::ECamp::TeamA) {
            info.set_teamaplayerinzonecount(attackersInSite);
        } else {
            info.set_teambplayerinzonecount(attackersInSite);
        }
        return state;
    }
    // An absent line gives a marker text instead of an empty string, so a failed lookup cannot
    // pass for a cleared hint.
    static std::string Hint(const GameModeViewBase& view) {
        const BattleHintItem* line = view.battleHint.Get();
        return line != nullptr ? line->cachedText() : std::string("<no hint line>");
    }
    static engine::Color Tint(const engine::Handle<ui::Image>& image) {
        return image.Get() != nullptr ? image->color() : engine::Color();
    }
    static bool Active(const engine::Handle<ui::Image>& image) {
        return image.Get() != nullptr && image->gameObject().activeSelf();
    }
    // The marker text matters where a test expects an empty label: a dead handle then fails the
    // comparison instead of matching it.
    static std::string TextOf(const engine::Handle<engine::ui::Text>& text) {
        return text.Get() != nullptr ? std::string(text->text()) : std::string("<none>");
    }

    // With KESTROW_SNAPSHOT_DIR set, a picture of the HUD as `name`.png there.
    void Snapshot(std::string_view name) {
        // Steps a frame before looking at the environment, so a run advances the same number of
        // frames with or without pictures.
        Frames(1);
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        // A variable that is set but empty counts as unset.
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        // A failed ASSERT returns from this helper alone; the calling test goes on to its
        // remaining checks.
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(room.canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }

    // Declared before the room because members are initialised in declaration order and the room
    // takes this folder as an argument.
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    // Two folders are in use: the module catalogue is read from the content source tree, while the
    // room works with the sample content.
    HudValuesRoom room{
        *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json"), content};
    // Doubles as the ownership flag: null means that the input manager existed before this
    // fixture, and the destructor then leaves it alone.
    InputManager* m_input = nullptr;
};

// A fragment for Enter, without the outer braces. The zone list holds two groups of five triples
// that differ in their first triple alone, and the tests go through areas 0 and 1.
constexpr const char* kAtkDefRule =
    R"("overtimeConflict": 20, "AreaZoneInfo": [[0, 0, 10], [8, 3, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                                               [0, 0, -15], [8, 3, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0]])";

// Parsed from the view's own colour strings, so the tests check which side's colour is used and
// follow a change of the palette.
const engine::Color kAtkDefBlue = config::FormatHelper::ParseColor(AttackAndDefenceModeView::teammateColor);
const engine::Color kAtkDefRed = config::FormatHelper::ParseColor(AttackAndDefenceModeView::enemyColor);

TEST_F(ObjectiveModeHudTest, AttackAndDefenceDefenderLosesSiteAThenSiteBOpensTwoSecondsLater) {
    Enter(EGameMode::AttackDefense, "AttackAndDefenceMode", kAtkDefRule);
    auto& view = View<AttackAndDefenceModeView>("AttackAndDefenceMode");
    // The main player's camp defends, so the attackers' progress of 40 has to show as a fill of
    // 0.4 in the enemy colour over a badge in the own colour.
    Status(Site(0, true, 40, kOwnCamp));
    Frames(3);
    EXPECT_TRUE(view.isDefender());
    EXPECT_EQ(TextOf(view.stateHintText), "AD_DEFENCE_A");
    EXPECT_EQ(Hint(view), "AD_CENTER_ZONE_A_UNLOCK");
    EXPECT_EQ(Tint(view.rightTopBg), kAtkDefBlue) << "site A held by the own camp";
    EXPECT_EQ(Tint(view.rightTopFill), kAtkDefRed) << "the capture ring in the attackers' colour";
    EXPECT_NEAR(view.rightTopFill->fillAmount(), 0.4f, 1e-4f);

    // Both positions are copied before the site falls. They are the baseline for proving later
    // that the badges moved, and by opposite amounts.
    const engine::Vector2 leftBefore = engine::ui::RectTransformOf(*view.leftTopGo)->anchoredPosition();
    const engine::Vector2 rightBefore = engine::ui::RectTransformOf(*view.rightTopGo)->anchoredPosition();
    Seconds(2.5);  // the first hint has gone
    // The step from area 0 to area 1 is what tells the HUD that site A is lost; no separate
    // message says so.
    Status(Site(1, false, 0, kOwnCamp));
    Frames(3);
    EXPECT_EQ(Hint(view), "AD_CENTER_ZONE_A_LOST");
    EXPECT_EQ(view.currentHintIndex(), 1);
    EXPECT_EQ(Tint(view.rightTopBg), kAtkDefRed) << "site A fallen";
    EXPECT_TRUE(Active(view.rightTopCross));
    EXPECT_FALSE(view.isSwitchPos());

    // Three frames have passed since the status, and 54 more make 57, or 1.9 s, just short of the
    // two-second delay.
    Seconds(1.8);
    EXPECT_FALSE(view.isSwitchPos()) << "not before two seconds";
    // Twelve more frames make 69, or 2.3 s, so the delayed switch to site B must have happened by
    // now.
    Seconds(0.4);
    EXPECT_EQ(view.currentHintIndex(), 2);
    ASSERT_TRUE(view.isSwitchPos());
    EXPECT_EQ(TextOf(view.rightTopText), "B");
    EXPECT_EQ(TextOf(view.leftTopText), "A");
    EXPECT_EQ(TextOf(view.stateHintText), "AD_DEFENCE_B");
    EXPECT_FALSE(Active(view.rightTopCross));
    const engine::Vector2 leftAfter = engine::ui::RectTransformOf(*view.leftTopGo)->anchoredPosition();
    const engine::Vector2 rightAfter = engine::ui::RectTransformOf(*view.rightTopGo)->anchoredPosition();
    EXPECT_NE(leftAfter, leftBefore);
    // A swap along x moves one badge by as much as the other, in the opposite direction, so the
    // two differences cancel.
    EXPECT_NEAR((leftAfter - leftBefore).x, -(rightAfter - rightBefore).x, 1e-3f)
        << "the badges exchange places";

    // The capture of B does not move the badges a second time; B's delayed hint follows A's.
    Status(Site(1, true, 30, kOwnCamp, 1));
    // Leaves time for a second move, if one were triggered, to show in the exact position check
    // that follows.
    Seconds(1.5);
    EXPECT_EQ(engine::ui::RectTransformOf(*view.leftTopGo)->anchoredPosition(), leftAfter);
    EXPECT_EQ(Hint(view), "AD_CENTER_ZONE_B_UNLOCK");
}

TEST_F(ObjectiveModeHudTest, AttackAndDefenceCaptureOfBSwapsAtOnceOvertimeOnceAndBFalls) {
    Enter(EGameMode::AttackDefense, "AttackAndDefenceMode", kAtkDefRule);
    auto& view = View<AttackAndDefenceModeView>("AttackAndDefenceMode");
    // With camp 1 defending, the main player's camp attacks, so the same capture ring now has to
    // take the own colour instead of the enemy's.
    const data::ECamp defender = data::ECamp::TeamA;  // the main player attacks
    Status(Site(0, false, 0, defender));
    Frames(2);
    EXPECT_TRUE(view.isAttacker());
    EXPECT_EQ(TextOf(view.stateHintText), "AD_ATTACK_A");
    EXPECT_EQ(Tint(view.rightTopFill), kAtkDefBlue);
    // Arrives two frames after the site A state, far inside the two-second delay, so a swap seen
    // now must come from the capture itself.
    Status(Site(1, true, 10, defender, 1));
    Frames(2);
    EXPECT_TRUE(view.isSwitchPos()) << "capturing B before the delay swaps on that frame";

    // Read before the first overtime state, so the later comparison measures just what overtime
    // added.
    const float before = Info().timeData().duration();
    Status(Site(1, true, 50, defender, 1, true));
    Seconds(1);
    // Repeats the overtime flag with new progress. If each such state extended the battle, the
    // duration would grow by 40 instead of the rule's 20.
    Status(Site(1, true, 70, defender, 1, true));
    Seconds(1);
    EXPECT_FLOAT_EQ(Info().timeData().duration(), before + 20) << "overtime once";
    EXPECT_EQ(view.currentHintIndex(), 3);

    // The same wait that outlasts a hint in the first test, so the line for B's fall is not held
    // up by an earlier one.
    Seconds(2.5);
    // Area 2 lies past the last site. There is nothing left to attack, so the state text is
    // expected to be empty.
    Status(Site(2, false, 0, defender));
    Seconds(2.5);
    EXPECT_EQ(TextOf(view.stateHintText), "");
    EXPECT_EQ(Hint(view), "AD_CENTER_ZONE_B_TAKEN");
}

TEST_F(ObjectiveModeHudTest, AttackAndDefenceWinnerComesFromTheRoomEnd) {
    Enter(EGameMode::AttackDefense, "AttackAndDefenceMode", kAtkDefRule);
    auto& view = View<AttackAndDefenceModeView>("AttackAndDefenceMode");
    Status(Site(0, true, 40, kOwnCamp));
    Frames(2);
    // The resource mode's hand-in start carries a float: it no longer reaches this HUD.
    room.facade->SendEventT<float>(kRecoveryResourceBeginEvent, 12.5f);
    Frames(1);
    EXPECT_EQ(Tint(view.rightTopBg), kAtkDefBlue);
    // The payload is the winning camp as an int. Camp 1 attacks here and the main player defends,
    // so its win turns site A's badge red and crosses it out.
    room.facade->SendEventT<int>(GamePlayProxy::kShowBattleEndTips, static_cast<int>(data::ECamp::TeamA));
    Frames(1);
    EXPECT_EQ(Tint(view.rightTopBg), kAtkDefRed) << "the other camp won";
    EXPECT_TRUE(Active(view.rightTopCross));
    // A second end event naming the own camp has to undo both colour and cross, which shows that
    // the badge is worked out from each event and does not stick.
    room.facade->SendEventT<int>(GamePlayProxy::kShowBattleEndTips, static_cast<int>(kOwnCamp));
    Frames(1);
    EXPECT_EQ(Tint(view.rightTopBg), kAtkDefBlue);
    EXPECT_FALSE(Active(view.rightTopCross));
}

// recoveryTime is in milliseconds, so 3000 makes a hand-in last 3 s. The zone list has a single
// group of five triples, which makes area 0 the one area here.
constexpr const char* kResourceRule =
    R"("recoveryTime": 3000, "resourceModeTime": [0, 12, 40, 60, 70, 100], "time": 300,
       "AreaZoneInfo": [[0, 0, 0], [8, 4, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0]])";

// Builds an update with one entry; the tests pass 1, the main player's id.
std::shared_ptr<message::SCP_PlayerResourcePointUpdate> Carry(int player, int points) {
    auto update = std::make_shared<message::SCP_PlayerResourcePointUpdate>();
    auto* entry = update->add_resourcepoint();
    entry->set_playeruid(player);
    entry->set_carryresourcepoint(points);
    return update;
}

// The widget is a component somewhere below the view's object and not a field of the view, so it
// has to be searched for. The result can be null, which the caller asserts against.
ResourceScore* CarriedWidget(ResourceModeView& view) {
    return view.gameObject().GetComponentInChildren<ResourceScore>(true);
}

TEST_F(ObjectiveModeHudTest, ResourceCarriedWidgetShowsTheCountAndItsShareOfTheMost) {
    Enter(EGameMode::Resource, "ResourceMode", kResourceRule);
    auto& view = View<ResourceModeView>("ResourceMode");
    ResourceScore* widget = CarriedWidget(view);
    ASSERT_NE(widget, nullptr);
    Frames(1);
    EXPECT_FALSE(widget->root->activeSelf()) << "carrying nothing";
    // 35 points have to read as the text "35" and as a fill of 0.35, so the full bar stands for
    // 100 points.
    Deliver(modeIds::SCP_PlayerResourcePointUpdate, Carry(1, 35));
    Frames(2);
    EXPECT_TRUE(widget->root->activeSelf());
    EXPECT_EQ(TextOf(widget->score), "35");
    EXPECT_FLOAT_EQ(widget->progress->fillAmount(), 0.35f);
}

TEST_F(ObjectiveModeHudTest, ResourceDropColourIsYellowForLargeResourcesAndWhiteForEveryOtherDrop) {
    // Needs no Enter, since the colour comes from a static lookup in this table. Rows 3 and 4
    // differ in subType alone, which proves that the type by itself does not give yellow; row 5
    // has another type and no subType at all.
    data::testing::DataFixture::Load<config::TableBattleDrop>(
        R"(["id:int", "name:string", "nameId:string", "type:int", "subType:int", "lastTime:int", "effectId:int",
            "airDropValue:int", "airDropRate:int", "deadDropValue:int", "deadDropRate:int", "modelPath:string",
            "audioPath:int", "battleHintImageId:string", "skillId:int", "itemKey:int", "itemValue:int",
            "itemFoundation:int"])",
        R"({"id": 3, "type": 3, "subType": 2}, {"id": 4, "type": 3, "subType": 1}, {"id": 5, "type": 1})");
    const engine::Color yellow = config::FormatHelper::ParseColor("#ffff00");
    const engine::Color white = config::FormatHelper::ParseColor("#ffffff");
    EXPECT_EQ(ResourceScore::GetResourceColor(3), yellow);
    EXPECT_EQ(ResourceScore::GetResourceColor(4), white);
    EXPECT_EQ(ResourceScore::GetResourceColor(5), white);
    EXPECT_EQ(ResourceScore::GetResourceColor(99), white) << "a row the table does not have";
}

TEST_F(ObjectiveModeHudTest, ResourceHandInBarFillsOverTheRuleTimeAndDamagePushesItBack) {
    Enter(EGameMode::Resource, "ResourceMode", kResourceRule);
    auto& view = View<ResourceModeView>("ResourceMode");
    // Fixes the scale for the damage below: against 200, a hit of 50 is a quarter of the life.
    room.players.mainPlayerData()->SetMaxHP(200);
    Deliver(modeIds::SCP_PlayerResourcePointUpdate, Carry(1, 20));
    auto begin = std::make_shared<message::SCP_RecoveryResource>();
    begin->set_result(message::CustomEnum::sucess);
    // The start is stamped with the room's present server time, so the bar begins at zero and
    // fills as Frames moves that time on.
    begin->set_servertime(room.serverTime);
    begin->set_playeruid(1);
    Deliver(modeIds::SCP_RecoveryResource, begin);
    // 45 frames are 1.5 s of the 3 s, hence 0.5. One frame adds about 0.011, so the tolerance of
    // 0.03 allows for under three frames.
    Seconds(1.5);
    ASSERT_TRUE(room.players.mainPlayerData()->isSubmitingResource);
    EXPECT_NEAR(view.takeingHintFill->fillAmount(), 0.5f, 0.03f) << "half of a 3000 ms hand-in";
    EXPECT_EQ(TextOf(view.takingHintText), "RESOURCE_SUBMITTING");

    data::PlayerHurtInfo hit;
    hit.hpDamage = 50;  // a quarter of the maximum
    // The hit goes out as an event through the facade, the way the view learns of damage. Losing
    // 0.25 of the life takes 0.5 off the bar, so 0.5 drops to about zero.
    PlayerInternal::Hurt(1, hit).Send(room.facade);
    Frames(1);
    EXPECT_NEAR(view.takeingHintFill->fillAmount(), 0.0f, 0.03f) << "a quarter of the life takes back half";

    auto over = std::make_shared<message::SCP_RecoveryResourceOver>();
    over->set_result(message::CustomEnum::sucess);
    over->set_playeruid(1);
    Deliver(modeIds::SCP_RecoveryResourceOver, over);
    Frames(2);
    EXPECT_EQ(TextOf(view.takingHintText), "RESOURCE_SUBMIT_SUCCESS");
    // The damage correction has to go back to zero at the end of a hand-in, or the next bar would
    // start with the old loss.
    EXPECT_FLOAT_EQ(view.submitingHurtOffset(), 0.0f);
    // The bar is hidden by scaling it to zero, so the check reads the scale and not an active
    // flag.
    EXPECT_FALSE(view.takingHintProgressGo->transform().localScale().x > 0)
        << "the bar goes with the hand-in";
}

TEST_F(ObjectiveModeHudTest, ResourceRuleWithoutHandInLengthFillsNothing) {
    // A length of zero would make elapsed time over length infinite or not a number, so the rule
    // is entered with it on purpose.
    Enter(EGameMode::Resource, "ResourceMode",
          R"("recoveryTime": 0, "resourceModeTime": [0, 10], "AreaZoneInfo": [[0, 0, 0], [8, 4, 8], [0, 0, 1],
             [0, 1, 0], [1, 0, 0]])");
    auto& view = View<ResourceModeView>("ResourceMode");
    auto begin = std::make_shared<message::SCP_RecoveryResource>();
    begin->set_result(message::CustomEnum::sucess);
    begin->set_playeruid(1);
    Deliver(modeIds::SCP_RecoveryResource, begin);
    Seconds(1);
    EXPECT_EQ(view.takeingHintFill->fillAmount(), 0.0f);
    // isfinite rejects both infinity and NaN, so the mode data itself is checked as well as the
    // fill that the widget shows.
    EXPECT_TRUE(std::isfinite(dynamic_cast<data::ResourceModeData*>(Info().curModeData())->curStateFill()));
}

// The conditions for handing in are met one at a time: first the open zone, then something
// carried, then being alive. Each refusal is thus down to the condition that has not been met yet.
TEST_F(ObjectiveModeHudTest, ResourceHandInButtonHandsInInsideTheOpenZoneAndCancelsARunningHandIn) {
    Enter(EGameMode::Resource, "ResourceMode", kResourceRule);
    auto& view = View<ResourceModeView>("ResourceMode");
    message::BattleModeInfo open;
    open.mutable_resourcemodeinfo()->set_state(message::CustomEnum::resource_recovery);
    open.mutable_resourcemodeinfo()->set_recoveryareaid(0);
    Status(open);
    Frames(2);
    EXPECT_FALSE(view.CanSubmit()) << "nothing carried";
    Deliver(modeIds::SCP_PlayerResourcePointUpdate, Carry(1, 12));
    Frames(2);
    EXPECT_FALSE(view.CanSubmit()) << "not while dead";
    room.players.mainPlayerData()->SetIsAlive(true);
    Frames(1);
    ASSERT_TRUE(view.CanSubmit()) << "alive, carrying, at the spawn inside zone 0";
    EXPECT_EQ(TextOf(view.submitBtnText), "RESOURCE_SUBMIT");
    auto* input = InputManager::instance();
    InputManager::InputList pushed;
    // Empties the queue first, so that the single entry popped below can come from the click
    // alone.
    input->Clear();
    view.OnClickSubmit();
    input->Pop(EInputType::RecoveryResource, &pushed);
    EXPECT_EQ(pushed.size(), 1u);

    // Sets the flag directly instead of sending a start packet. The button text and the input
    // pushed by the same click handler both have to change with it.
    room.players.mainPlayerData()->isSubmitingResource = true;
    Frames(2);
    EXPECT_EQ(TextOf(view.submitBtnText), "RESOURCE_CANCEL_SUBMIT");
    // The list is used for both pops, so it is emptied to count the second click alone.
    pushed.clear();
    view.OnClickSubmit();
    input->Pop(EInputType::CancelRecoveryResource, &pushed);
    EXPECT_EQ(pushed.size(), 1u);

    // The running hand-in is ended before the zone closes, so the refusal at the end is due to the
    // zone.
    room.players.mainPlayerData()->isSubmitingResource = false;
    message::BattleModeInfo closed;
    closed.mutable_resourcemodeinfo()->set_state(message::CustomEnum::resource_pick);
    Status(closed);
    Frames(2);
    EXPECT_FALSE(view.CanSubmit()) << "the zone closed";
}

TEST_F(ObjectiveModeHudTest, AttackAndDefenceModeGallery) {
    Enter(EGameMode::AttackDefense, "AttackAndDefenceMode", kAtkDefRule);
    auto& view = View<AttackAndDefenceModeView>("AttackAndDefenceMode");
    // Two attackers of the other camp stand in the site, so the enemy number shows 2, while the
    // friendly count is zero and its number stays hidden.
    Status(Site(0, true, 65, kOwnCamp, 2));
    Frames(3);
    Snapshot("AttackAndDefenceMode");
    EXPECT_EQ(TextOf(view.scoreEnemyText), "2");
    EXPECT_TRUE(view.enemyNumberGo->activeSelf());
    EXPECT_FALSE(view.friendNumberGo->activeSelf());
}

TEST_F(ObjectiveModeHudTest, ResourceModeGallery) {
    Enter(EGameMode::Resource, "ResourceMode", kResourceRule);
    auto& view = View<ResourceModeView>("ResourceMode");
    message::BattleModeInfo open;
    open.mutable_resourcemodeinfo()->set_state(message::CustomEnum::resource_recovery);
    // The scores belong to the common mode info and not to its resource part, and they are stored
    // by camp. The view has to map camp 2 to the teammate side.
    open.set_teamascore(4);
    open.set_teambscore(9);
    Status(open);
    Deliver(modeIds::SCP_PlayerResourcePointUpdate, Carry(1, 35));
    Frames(3);
    Snapshot("ResourceMode");
    EXPECT_EQ(TextOf(view.scoreTeammateText), "9") << "the main player's camp 2 holds 9";
    EXPECT_EQ(TextOf(view.scoreEnemyText), "4");
    // The leader's background is switched through its scale: above zero for the side with 9,
    // exactly zero for the side with 4.
    EXPECT_GT(view.scoreColorBgTeammate->transform().localScale().x, 0) << "the leader's background";
    EXPECT_EQ(view.scoreColorBgEnemy->transform().localScale().x, 0);
}

}  // namespace
}  // namespace kestrow::battle::testing
