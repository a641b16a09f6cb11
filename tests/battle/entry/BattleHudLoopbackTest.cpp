// The battle HUD in the whole client on the sample content against the loopback battle server: the
// battle state opens the HUD's modules in their order, a drag on the touch pad turns the player, the
// joystick walks it (the server sees it move) and the HUD's buttons reach the server; the pause
// button opens the options over the battle, the status widget shows the battery, and the end
// screen's banner names the result before its showcase takes the room rule's camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "CustomEnum.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "app/text/LT.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/CustomUIData.h"
#include "battle/hud/CustomUIReader.h"
#include "battle/hud/DeviceStatus.h"
#include "battle/hud/GamePlayButtonModule.h"
#include "battle/hud/SkillSlotBase.h"
#include "battle/hud/TouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SlotData.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "net/clock/GameTimer.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"
#include "ui/Controls.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;

using HudServer = ::kestrow::testing::BattleTestServer;

class BattleHudLoopbackTest : public ::testing::Test {
protected:
    BattleHudLoopbackTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    void EnterBattle() {
        ASSERT_NO_FATAL_FAILURE(EnterHall());
        ASSERT_NO_FATAL_FAILURE(JoinBattle());
    }
    void EnterHall() {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        capture.Listen(client->engine());
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
    }
    void JoinBattle() {
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(HudServer::Transport::Tcp, 1), 1);
        ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
        // The battle has begun and the player stands at its spawn.
        loopback.Frames(30);
    }
    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    // Frames of one thirtieth of a second for `seconds`.
    void Hold(double seconds) { loopback.Frames(static_cast<int>(std::lround(seconds * 30))); }
    engine::InputState& Touches() { return client->engine().input(); }
    // Where the battle camera looks, degrees about the vertical.
    float CameraYaw() {
        const Client::CurrentScope current(*client);
        const engine::Camera* camera = engine::Camera::main();
        return camera != nullptr ? camera->transform().eulerAngles().y : NAN;
    }
    bool OwnAlive() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        auto* own = world != nullptr ? world->mainPlayer() : nullptr;
        return own != nullptr && own->data != nullptr && own->data->isAlive();
    }
    // The server has sent a message of this id.
    bool Answered(int msgType) const {
        const std::string tail = "\tout\t";
        for (const std::string& line : battle.Transcript()) {
            if (line.ends_with("\t" + std::to_string(msgType)) && line.find(tail) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Fire inputs every few frames, as the fire button sends them, until the player is dead.
    bool FireUntilDead() {
        int frame = 0;
        return Within(60, [&] {
            auto* input = client->registry().context().get<battle::InputManager>();
            if (input != nullptr && ++frame % 20 == 0) {
                input->Push(battle::InputState(battle::EInputType::FireButtonRelease));
                input->Push(battle::InputState(battle::EInputType::FireButtonPress));
            }
            return !OwnAlive();
        });
    }
    // The button panel's view, none once the battle's HUD is gone.
    const battle::GamePlayButtonView* Panel() {
        auto* panel = loopback.Module<battle::GamePlayButtonModule>("GamePlayButton");
        return panel != nullptr ? panel->innerView() : nullptr;
    }
    // The panel's skill button `name`.
    const battle::SkillSlotBase* PanelSkill(std::string_view name) {
        const battle::GamePlayButtonView* view = Panel();
        const engine::Transform* found =
            view != nullptr ? view->transform().Find(std::string(name)) : nullptr;
        return found != nullptr ? found->GetComponent<battle::SkillSlotBase>() : nullptr;
    }
    // The button is bound to the own player's slot of that id and shows it.
    bool ShowsSlot(std::string_view name, std::int32_t slotId) {
        const battle::SkillSlotBase* button = PanelSkill(name);
        const data::battle::SlotData* slot = button != nullptr ? button->slotData() : nullptr;
        return slot != nullptr && slot->slotId() == slotId && button->isShown();
    }
    bool OwnHasSlot(std::int32_t slotId) {
        const auto* players = data::GameDataManager::instance();
        const data::PlayerData* own = players != nullptr ? players->mainPlayer().get() : nullptr;
        return own != nullptr && own->GetSlotInfo(slotId) != nullptr;
    }
    // The room hands the own player a slot, as its slot updates do.
    void GiveSlot(std::int32_t slotId, std::int32_t skillId, message::CustomEnum::SlotType type) {
        message::SCP_UpdateSlotInfo update;
        update.set_playerid(HudServer::kOwnPlayerId);
        message::SlotInfo& slot = *update.mutable_slotinfo();
        slot.set_slotid(slotId);
        slot.set_skillid(skillId);
        slot.set_type(type);
        slot.set_state(message::CustomEnum::slot_state_normal);
        slot.set_num(1);
        battle.Push(ids::SCP_UpdateSlotInfo, update);
    }
    // The room's kill of the own player and its revival, as the server tells them.
    void KillOwn() {
        message::SCP_PlayerDead dead;
        dead.set_servertime(net::GameTimer::Instance().ServerTime());
        dead.set_playeruuid(HudServer::kOwnPlayerId);
        dead.set_fireplayeruuid(HudServer::kRemotePlayerId);
        dead.set_revivetime(HudServer::kReviveSeconds);
        battle.Push(ids::SCP_PlayerDead, dead);
    }
    void ReviveOwn() {
        message::SCP_PlayerRevive revive;
        revive.set_playerid(HudServer::kOwnPlayerId);
        revive.set_currenthp(HudServer::kFightLife);
        revive.set_maxhp(HudServer::kFightLife);
        revive.set_weaponkey(HudServer::kFightGun);
        revive.set_servertime(net::GameTimer::Instance().ServerTime());
        battle.Push(ids::SCP_PlayerRevive, revive);
    }
    // A point of the screen whose first raycast target is the touch pad's drag area.
    std::optional<engine::Vector2> FreeDragPoint() {
        const Client::CurrentScope current(*client);
        auto* events = engine::ui::EventSystem::current();
        if (events == nullptr) {
            return std::nullopt;
        }
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        for (float y = 0.55f; y > 0.2f; y -= 0.05f) {
            for (float x = 0.55f; x < 0.9f; x += 0.05f) {
                engine::ui::PointerEventData pointer(events);
                pointer.position = {x * w, y * h};
                std::vector<engine::ui::RaycastResult> hits;
                events->RaycastAll(pointer, hits);
                if (!hits.empty() && hits.front().gameObject.Get() != nullptr &&
                    hits.front().gameObject->name() == "DragArea") {
                    return pointer.position;
                }
            }
        }
        return std::nullopt;
    }
    // The text of the control at `path` below the module's view ("" when there is none).
    std::string Caption(std::string_view module, std::string_view path) {
        const auto* mediator = dynamic_cast<framework::MediatorBase*>(loopback.Module(module));
        const framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
        const engine::Transform* found =
            view != nullptr ? view->transform().Find(std::string(path)) : nullptr;
        const auto* text = found != nullptr ? found->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : std::string();
    }
    // The lines of the log that open a module, in order, for the ids asked about.
    std::vector<std::string> Opened(const std::vector<std::string>& ids) const {
        std::vector<std::string> opened;
        for (const std::string& line : capture.AllLines()) {
            for (const std::string& id : ids) {
                if (line == "Module: open " + id) {
                    opened.push_back(id);
                }
            }
        }
        return opened;
    }

    // The own player's camp, as the room placed it.
    data::ECamp OwnCamp() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        auto* own = world != nullptr ? world->mainPlayer() : nullptr;
        return own != nullptr && own->data != nullptr ? own->data->camp() : data::ECamp::NoTeam;
    }
    static engine::Rect OnScreen(const engine::GameObject& object) {
        const auto corners = engine::ui::RectTransformOf(object)->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        constexpr float kSlack = 0.5f;
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.x + inner.width <= outer.x + outer.width + kSlack &&
               inner.y + inner.height <= outer.y + outer.height + kSlack;
    }
    // The names of the banner's words that stand inside it, where its mask lets them show.
    static std::vector<std::string> BannerWords(const battle::BattleEndView& view) {
        std::vector<std::string> shown;
        const engine::GameObject* banner = view.uiAni.Get() != nullptr ? &view.uiAni->gameObject() : nullptr;
        if (banner == nullptr) {
            return shown;
        }
        for (const engine::Transform* word : banner->transform().children()) {
            if (word->gameObject().activeInHierarchy() &&
                Inside(OnScreen(word->gameObject()), OnScreen(*banner))) {
                shown.push_back(word->gameObject().name());
            }
        }
        return shown;
    }

    kestrow::testing::LogListenerCapture capture;
    HudServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
};

TEST_F(BattleHudLoopbackTest, TheHudOpensInOrderAndItsTouchPadJoystickAndFireButtonDriveThePlayer) {
    EnterBattle();
    EXPECT_EQ(Opened({"TopPanel", "Background", "Aim", "GamePlayButton", "TouchPad", "Joystick"}),
              (std::vector<std::string>{"TopPanel", "Background", "Joystick", "Aim", "GamePlayButton",
                                        "TouchPad"}));
    ASSERT_NE(client->registry().context().get<battle::TouchPad>(), nullptr);

    // A drag on a free part of the screen, where only the drag area is, turns the player.
    const auto pad = FreeDragPoint();
    ASSERT_TRUE(pad) << "no point of the screen reaches the drag area";
    const float yaw = CameraYaw();
    Touches().TouchDown(3, *pad);
    loopback.Frame();
    for (int i = 1; i <= 10; ++i) {
        Touches().TouchMove(3, *pad + engine::Vector2{8.0f * static_cast<float>(i), 0});
        loopback.Frame();
    }
    EXPECT_TRUE(client->registry().context().get<battle::TouchPad>()->isDown());
    Touches().TouchUp(3, *pad + engine::Vector2{80, 0});
    loopback.Frames(3);
    EXPECT_GT(std::abs(CameraYaw() - yaw), 1.0f) << "a drag turns the view";
    EXPECT_FALSE(client->registry().context().get<battle::TouchPad>()->isDown()) << "the finger ended";

    // The stick held up for four seconds walks the player away from its spawn.
    engine::Vector2 stick;
    {
        const Client::CurrentScope current(*client);
        const engine::GameObject* stickArea = FindPressTarget("JoystickView/Joystick");
        ASSERT_NE(stickArea, nullptr);
        stick = PressPoint(*stickArea);
    }
    Touches().TouchDown(4, stick);
    loopback.Frame();
    Touches().TouchMove(4, stick + engine::Vector2{0, 100});
    Hold(4);
    Touches().TouchUp(4, stick + engine::Vector2{0, 100});
    ASSERT_TRUE(Until([this] { return battle.MovedMetres() >= 2.0f; })) << battle.Tally();

    // A tap on the fire button fires.
    ASSERT_TRUE(loopback.Press("GamePlayButtonView/FireButton"));
    ASSERT_TRUE(Until([this] { return battle.Shots() > 0; })) << battle.Tally();
}

// The drag driver puts its finger where the touch pad's area shows beside the joystick, as a player
// does, and the view turns.
TEST_F(BattleHudLoopbackTest, ADragOfTheRunDriverReachesTheTouchPadAndTurnsTheView) {
    EnterBattle();
    const float yaw = CameraYaw();
    ASSERT_TRUE(loopback.Drag("TouchPadView/DragArea", {200, 0}));
    EXPECT_GT(std::abs(CameraYaw() - yaw), 1.0f) << "a drag turns the view";
    EXPECT_FALSE(client->registry().context().get<battle::TouchPad>()->isDown()) << "the finger ended";
}

// The pause button opens the options in front of the HUD, as the battle has them (no language row),
// and their close takes the player back to the battle.
TEST_F(BattleHudLoopbackTest, ThePauseButtonOpensTheOptionsOverTheBattleAndTheirCloseGoesBack) {
    EnterBattle();
    ASSERT_TRUE(loopback.Press("TopPanelView/Pause"));
    ASSERT_TRUE(Until([this] { return loopback.Shown("Option"); })) << "the options open in battle";
    loopback.Frames(2);
    {
        const Client::CurrentScope current(*client);
        const engine::GameObject* language = FindPressTarget("OptionView/LanguageRow");
        EXPECT_EQ(language, nullptr) << "the language is chosen in the hall only";
    }
    ASSERT_TRUE(loopback.Press("OptionView/BtnClose")) << "the close lies in front of the HUD";
    ASSERT_TRUE(Until([this] { return !loopback.Shown("Option"); }));
    EXPECT_TRUE(In<GameplayState>());
    EXPECT_TRUE(loopback.Shown("TopPanel")) << "the HUD is still there";
}

// The status widget's battery gauge shows the device's level inside the widget, on the screen, in
// the low colour below the low ratio; the next refresh follows a new level.
TEST_F(BattleHudLoopbackTest, TheBatteryGaugeShowsTheDevicesLevelInsideTheStatusWidget) {
    EnterBattle();
    const struct {
        float level;
        bool low;
    } cases[] = {{0.25f, true}, {0.9f, false}};
    for (const auto& c : cases) {
        const Client::CurrentScope current(*client);
        engine::Device::SetBatteryLevel(c.level);
        auto* status = engine::Object::FindObjectOfType<battle::DeviceStatus>();
        ASSERT_NE(status, nullptr);
        ui::SimpleSlider* gauge = status->batteryLevel.Get();
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(gauge->targetGraphic.Get(), nullptr);
        ASSERT_TRUE(Until([gauge, &c] { return gauge->value() == c.level; })) << c.level;
        loopback.Frames(1);
        const engine::Rect widget = OnScreen(status->gameObject());
        const engine::Rect bar = OnScreen(gauge->gameObject());
        const engine::Rect fill = OnScreen(gauge->targetGraphic->gameObject());
        EXPECT_TRUE(Inside(bar, widget)) << "the gauge lies in its widget";
        EXPECT_TRUE(Inside(widget, {0, 0, static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height())}))
            << "the widget lies on the screen";
        EXPECT_NEAR(fill.width, bar.width * c.level, 0.5f);
        EXPECT_EQ(status->batteryImage->color(), c.low ? status->lowBatteryColor : status->normalBatteryColor)
            << c.level;
    }
}

// The result's banner names the own camp's win (and each other result its own word), and past it the
// showcase puts the camera where the room rule has it.
TEST_F(BattleHudLoopbackTest, TheEndBannerNamesTheResultAndTheShowcaseTakesTheRoomRulesCamera) {
    EnterBattle();
    const data::ECamp own = OwnCamp();
    ASSERT_NE(own, data::ECamp::NoTeam);
    message::SCP_BattleResult result;
    result.set_resulttype(2);
    result.set_winteam(static_cast<int>(own));
    battle.Push(ids::SCP_BattleResult, result);
    ASSERT_TRUE(Until([this] { return loopback.Shown("BattleEnd"); }));
    loopback.Frames(2);
    auto* end = loopback.Module<battle::BattleEndModule>("BattleEnd");
    ASSERT_NE(end, nullptr);
    battle::BattleEndView* view = end->innerView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(BannerWords(*view), std::vector<std::string>{"Win"});
    const engine::Transform* win = view->uiAni->transform().Find("Win");
    ASSERT_NE(win, nullptr);
    const auto* word = win->GetComponent<engine::ui::Text>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text(), LT::GetText("WIN"));
    EXPECT_NE(word->text(), "WIN") << "the language's word, not its key";

    const data::ECamp enemy = own == data::ECamp::TeamA ? data::ECamp::TeamB : data::ECamp::TeamA;
    const struct {
        data::ECamp winner;
        const char* word;
    } results[] = {{enemy, "Lose"}, {data::ECamp::NoTeam, "Draw"}, {own, "Win"}};
    for (const auto& r : results) {
        view->PlayAni(r.winner);
        loopback.Frames(2);
        EXPECT_EQ(BannerWords(*view), std::vector<std::string>{r.word}) << static_cast<int>(r.winner);
    }

    ASSERT_TRUE(loopback.Press("BattleEndView/BtnContinue"));
    ASSERT_TRUE(Until([view] { return static_cast<bool>(view->isModelView); }));
    loopback.Frames(2);
    const auto* selection = client->registry().context().get<data::BattleSelection>();
    ASSERT_NE(selection, nullptr);
    const auto& rule = selection->tableRoomRule();
    ASSERT_NE(rule, nullptr);
    const Client::CurrentScope current(*client);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 at = camera->transform().position();
    const config::Vector3& ruled = rule->battleResultCameraPosition;
    EXPECT_NEAR(at.x, ruled.x, 1e-4f);
    EXPECT_NEAR(at.y, ruled.y, 1e-4f);
    EXPECT_NEAR(at.z, ruled.z, 1e-4f);
    const config::Vector3& angles = rule->battleResultCameraDirection;
    const engine::Quaternion ruledTurn = engine::Quaternion::Euler(angles.x, angles.y, angles.z);
    EXPECT_GT(std::abs(engine::Quaternion::Dot(camera->transform().rotation(), ruledTurn)), 0.9999f);
}

// The fight's remote player answers each shot: the local player fires until it dies.
TEST_F(BattleHudLoopbackTest, TheDeathScreensRefusedRevivalKeepsItAndAHeroChangeComesBackAsTheNewHero) {
    battle.SetScript(HudServer::Script::Fight);
    battle.RefuseRevives(true);
    EnterBattle();
    ASSERT_TRUE(FireUntilDead()) << battle.Tally();
    ASSERT_TRUE(Until([this] { return loopback.Shown("Dead"); })) << "the death screen on the server's kill";

    // Refused: still dead, the screen stays.
    ASSERT_TRUE(loopback.Press("DeadUIStateView/RebornButton"));
    ASSERT_TRUE(Until([this] { return Answered(56); }));
    loopback.Frames(5);
    EXPECT_EQ(battle.Count(55), 1);
    EXPECT_FALSE(OwnAlive());
    EXPECT_TRUE(loopback.Shown("Dead"));
    // The buttons' captions are the language's, as the player reads them.
    for (const char* button : {"ChangeHeroButton", "RebornButton"}) {
        const std::string caption = Caption("Dead", std::string(button) + "/Label");
        EXPECT_FALSE(caption.empty()) << button;
        EXPECT_EQ(caption.find("HEROCHANGE_"), std::string::npos) << button << ": " << caption;
    }

    // A hero change: the server brings the player back as the new hero, which closes both screens.
    ASSERT_TRUE(loopback.Press("DeadUIStateView/ChangeHeroButton"));
    ASSERT_TRUE(Until([this] { return loopback.Shown("ChangeHero"); }));
    loopback.Frames(1);
    EXPECT_FALSE(Caption("ChangeHero", "Title").empty()) << "the hero change screen's title";
    ASSERT_TRUE(loopback.Press("ChangeHeroView/OKButton"));
    ASSERT_TRUE(Until([this] { return battle.Count(96) == 1 && OwnAlive(); })) << battle.Tally();
    // Both back, the fight's room ends: its end screen may come before the screens close.
    ASSERT_TRUE(Until([this] {
        return (!loopback.Shown("Dead") && !loopback.Shown("ChangeHero")) || loopback.Shown("BattleEnd");
    }));
    if (!loopback.Shown("BattleEnd")) {
        EXPECT_TRUE(loopback.Shown("Joystick")) << "back with both screens closed, the controls show again";
    }
}

// Granted: the revive brings the player back at once, and the death screen closes.
TEST_F(BattleHudLoopbackTest, AGrantedImmediateRevivalBringsThePlayerBack) {
    battle.SetScript(HudServer::Script::Fight);
    EnterBattle();
    ASSERT_TRUE(FireUntilDead()) << battle.Tally();
    ASSERT_TRUE(Until([this] { return loopback.Shown("Dead"); }));
    ASSERT_TRUE(loopback.Press("DeadUIStateView/RebornButton"));
    ASSERT_TRUE(Until([this] { return battle.Count(55) == 1 && OwnAlive(); })) << battle.Tally();
    EXPECT_TRUE(Answered(56));
    ASSERT_TRUE(Until([this] { return !loopback.Shown("Dead"); }));
}

// A skill button held at the own player's death lets go of it: the button is no longer down and
// the touch pad's drag it began ends with the death, though the death screen closes the panel
// until the revival, which opens it again with the button bound.
TEST_F(BattleHudLoopbackTest, ADeathLetsGoOfTheSkillButtonUnderTheFinger) {
    constexpr std::int32_t kItemSlot = 5;
    constexpr std::int32_t kItemSkill = 7306;  // a drag button
    EnterBattle();
    auto* pad = client->registry().context().get<battle::TouchPad>();
    ASSERT_NE(pad, nullptr);
    GiveSlot(kItemSlot, kItemSkill, message::CustomEnum::slot_type_consume);
    ASSERT_TRUE(Until([&] { return OwnHasSlot(kItemSlot); }));
    // The panel takes a new slot up when it opens again after a death.
    KillOwn();
    ASSERT_TRUE(Until([this] { return loopback.Shown("Dead"); }));
    ReviveOwn();
    ASSERT_TRUE(Until([&] { return !loopback.Shown("Dead") && ShowsSlot("ItemButton", kItemSlot); }));

    engine::Vector2 at;
    {
        const Client::CurrentScope current(*client);
        const engine::GameObject* button = FindPressTarget("GamePlayButtonView/ItemButton");
        ASSERT_NE(button, nullptr);
        at = PressPoint(*button);
    }
    Touches().TouchDown(6, at);
    loopback.Frame();
    Touches().TouchMove(6, at + engine::Vector2{60, 0});
    loopback.Frames(2);
    ASSERT_TRUE(PanelSkill("ItemButton")->isDown());
    ASSERT_TRUE(pad->isDown()) << "the held button drags the view";

    KillOwn();
    ASSERT_TRUE(Until([this] { return loopback.Shown("Dead"); }));
    EXPECT_FALSE(PanelSkill("ItemButton")->isDown());
    EXPECT_FALSE(pad->isDown()) << "a drag left open would turn the view at the next touch";
    Touches().TouchUp(6, at + engine::Vector2{60, 0});
    loopback.Frame();
    ReviveOwn();
    ASSERT_TRUE(Until([this] { return !loopback.Shown("Dead") && OwnAlive(); }));
    loopback.Frame();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->panelShown());
    EXPECT_TRUE(ShowsSlot("ItemButton", kItemSlot));
    EXPECT_FALSE(pad->isDown());
}

// A button moved in the hall's layout editor and saved stands where it was left in the battle
// that follows, and the template's place is what it had before.
TEST_F(BattleHudLoopbackTest, AButtonPlacedInTheLayoutEditorStandsThereInTheNextBattle) {
    ASSERT_NO_FATAL_FAILURE(EnterHall());
    ASSERT_TRUE(Until([this] { return loopback.Shown("Home"); }));
    loopback.Frames(30);  // the home's arrival settles
    ASSERT_TRUE(loopback.Press("HomeView/BtnSetUp"));
    ASSERT_TRUE(loopback.Press("OptionView/Tabs/Tab1"));
    ASSERT_TRUE(loopback.Press("CustomUIRow/BtnCustomUI"));
    ASSERT_TRUE(Until([this] { return loopback.Shown("CustomUI"); }));
    ASSERT_TRUE(loopback.Drag("CustomUIView/Hud/Fire", {-300, 100}));
    ASSERT_TRUE(loopback.Press("CustomUIView/BtnSave"));
    const battle::CustomUIData* saved = nullptr;
    {
        const Client::CurrentScope current(*client);
        auto* settings = battle::CustomUISettings::In(&client->registry());
        ASSERT_NE(settings, nullptr);
        saved = settings->Find("Fire");
        ASSERT_NE(saved, nullptr);
    }
    const battle::CustomUIData layout = *saved;
    ASSERT_TRUE(loopback.Press("OptionView/BtnClose"));

    ASSERT_NO_FATAL_FAILURE(JoinBattle());
    const Client::CurrentScope current(*client);
    const engine::GameObject* fire = FindPressTarget("GamePlayButtonView/FireButton");
    ASSERT_NE(fire, nullptr);
    // The layout places what the button's reader names: the drag-enabled button's holder, in
    // which the button comes back to its anchor after each press.
    const auto* reader = fire->GetComponent<battle::CustomUIReader>();
    ASSERT_NE(reader, nullptr);
    const engine::ui::RectTransform* rect = reader->targetRect.Get();
    ASSERT_NE(rect, nullptr);
    EXPECT_NE(layout.anchorPos, (engine::Vector2{-280, 230})) << "the drag moved nothing";
    // Only moved, the button keeps its full opacity.
    EXPECT_EQ(layout.alpha, 1.0f);
    EXPECT_EQ(fire->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    EXPECT_EQ(rect->anchoredPosition(), layout.anchorPos);
    EXPECT_EQ(rect->anchorMin(), layout.anchorMin);
    EXPECT_EQ(rect->transform().localScale().x, layout.scale);
}

}  // namespace
}  // namespace kestrow::app
