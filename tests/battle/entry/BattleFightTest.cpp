// A fight in the whole client on the sample content against the loopback battle server's fight
// script: the local player fires through its machines from the test's input, hits the remote
// player, is hit back, dies, revives, and the server's result brings it back to the hall through
// the end screen with no exit request; and the battle's result where it is out of place: while
// loading (back to the hall, no end screen) and of another type (nothing); a shake of the local
// player's display on the battle camera; and the own death's replay with the replay copy in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CSP_FireSync.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "app/events/MessageBox.h"
#include "app/net/BattlePingProxy.h"
#include "battle/actions/Aim.h"
#include "battle/actions/PlayerDisplayObject.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/actions/RagdollBehaviour.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/GameplayHintItems.h"
#include "battle/hud/GameplayHintModule.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/ReplayManager.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/GameDataManager.h"
#include "engine/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"
#include "net/connection/ConnectionBase.h"
#include "net/router/NetMsgRouter.h"
#include "presentation/audio/AudioManager.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/PlayQuick.h"
#include "shell/run/RunAim.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using FightServer = ::kestrow::testing::BattleTestServer;

// The room of the battle start, handed to the session directly.
constexpr std::int32_t kFightMap = 1;

class BattleFightTest : public ::testing::Test {
protected:
    BattleFightTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }
    ~BattleFightTest() override {
        if (auto* bus = framework::EventManager::instance()) {
            bus->UnRegister(event::MessageBox::EVENT_SHOW, m_onBox);
        }
    }

    void StartInHall() {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = [this](std::string_view line) {
                                      if (line.starts_with("state ")) {
                                          const auto arrow = line.find(" -> ");
                                          const auto at = line.find(" at frame");
                                          states.emplace_back(line.substr(arrow + 4, at - arrow - 4));
                                      }
                                  }});
        capture.Listen(client->engine());
        framework::EventManager::instance()->Register(event::MessageBox::EVENT_SHOW, m_onBox);
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        states.clear();
    }
    void EnterBattle() {
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(FightServer::Transport::Tcp, kFightMap),
                                    kFightMap);
    }
    void PushResult(int type, int winTeam) {
        message::SCP_BattleResult result;
        result.set_resulttype(type);
        result.set_winteam(winTeam);
        battle.Push(ids::SCP_BattleResult, result);
    }
    // The touch pad and the fire button in the player's stead, as the fight driver works them: the
    // crosshair brought onto the nearest enemy, the button pressed anew every few frames while it
    // rests there.
    void Fire() {
        auto* input = facade().context().get<battle::InputManager>();
        const battle::Aim* aim = battle::Aim::In(facade());
        if (input == nullptr || aim == nullptr) {
            return;
        }
        if (const battle::PlayerEntity* target = RunNearestEnemy(facade())) {
            input->Push(battle::InputState(battle::EInputType::AimRotate,
                                           RunTurnToward(aim->aimScreenPointToRay(), target->GetPosition())));
        }
        trigger.Step(client->entry().gameObject(), aim->aimTargetIsEnemy(), PlayQuick::kFirePressFrames);
    }

    // The end screen in the player's stead: on past the banner, then closed once it may be.
    void PassEndScreen() {
        auto* end = dynamic_cast<battle::BattleEndModule*>(facade().GetController("BattleEnd"));
        const battle::BattleEndView* view = end != nullptr && end->IsActive() ? end->innerView() : nullptr;
        if (view == nullptr) {
            return;
        }
        if (!view->isModelView) {
            end->OnClickContinue();
        } else if (view->closeButton && view->closeButton->activeSelf()) {
            if (const auto* label = view->closeButton->GetComponentInChildren<engine::ui::Text>()) {
                closeCaption = label->text();
            }
            end->OnClickClose();
        }
    }
    // The centre hint line shows a text containing `part`.
    bool CentreHintShows(std::string_view part) {
        auto* hints = dynamic_cast<battle::GameplayHintModule*>(facade().GetController("GameplayHint"));
        const battle::GameplayHintView* view = hints != nullptr ? hints->innerView() : nullptr;
        if (view == nullptr || !view->centerHintRollGroup) {
            return false;
        }
        for (const auto& item : view->centerHintRollGroup->items()) {
            const auto* row = item.transform && !item.isFinished
                                  ? item.transform->gameObject().GetComponent<battle::CenterHintItem>()
                                  : nullptr;
            if (row != nullptr && row->textStr().find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    framework::GameFacade& facade() { return client->registry(); }
    battle::BattleSceneProxy* World() { return facade().GetProxy<battle::BattleSceneProxy>(); }
    const data::PlayerData* Own() const {
        const auto* players = data::GameDataManager::instance();
        return players != nullptr ? players->mainPlayer().get() : nullptr;
    }

    // The remote player stands between the two samples around the clock less its delay (on the
    // line the server moves it along), behind the newest sample it has.
    bool DrawnBetweenSamples(const battle::NetPlayerCtrl& remote) {
        const auto* move = remote.netPlayerMove();
        const auto* ping = facade().GetProxy<BattlePingProxy>();
        if (move == nullptr || ping == nullptr || move->frameCount() < 2) {
            return false;
        }
        const float renderTime = net::GameTimer::Instance().ServerTime() -
                                 ping->GetPlayerDynamicDelayTime(FightServer::kRemotePlayerId);
        for (std::size_t i = 1; i < move->frameCount(); ++i) {
            const auto& before = move->frameAt(i - 1);
            const auto& after = move->frameAt(i);
            if (before.serverTime > renderTime || after.serverTime < renderTime ||
                before.position == after.position) {
                continue;
            }
            const engine::Vector3 at = remote.GetPosition();
            constexpr float kSlack = 0.01f;
            const bool onTheLine = std::abs(at.z - FightServer::kFightDistance) < kSlack;
            const bool between = at.x >= std::min(before.position.x, after.position.x) - kSlack &&
                                 at.x <= std::max(before.position.x, after.position.x) + kSlack;
            const bool behindTheNewest = move->frameAt(move->frameCount() - 1).serverTime > renderTime;
            return onTheLine && between && behindTheNewest;
        }
        return false;
    }

    RunTrigger trigger;
    kestrow::testing::LogListenerCapture capture;
    std::vector<std::string> states;
    FightServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
    std::vector<std::string> boxes;
    // The end screen's close button read as the player saw it when it was pressed.
    std::string closeCaption;

private:
    framework::Callback<const framework::Body&> m_onBox{[this](const framework::Body& body) {
        const auto* box = std::any_cast<event::MessageBox*>(body);
        boxes.push_back(box->title + "|" + box->message);
    }};
};

// The whole fight: shots and hits reach the server, the hits the server reports lower the local
// player's life until it dies, it revives, the remote player is drawn on the line the server
// moves it along, and after one death each the room ends and the result leads back to the hall.
TEST_F(BattleFightTest, TheLocalPlayerFightsDiesRevivesAndTheResultBringsItBackToTheHall) {
    battle.SetScript(FightServer::Script::Fight);
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    bool hurt = false;
    bool died = false;
    bool revived = false;
    bool drawnBetweenSamples = false;
    bool scoreHint = false;
    std::optional<engine::Vector3> ownFeet;
    ASSERT_TRUE(Within(150,
                       [&] {
                           if (In<GameplayState>()) {
                               Fire();
                               if (const auto* world = World(); world != nullptr && world->mainPlayer()) {
                                   ownFeet = ownFeet.value_or(world->mainPlayer()->GetPosition());
                               }
                               if (const auto* own = Own()) {
                                   hurt = hurt || (own->isAlive() && own->hp() < own->maxHP());
                                   died = died || !own->isAlive();
                                   revived = revived || (died && own->isAlive());
                               }
                               if (auto* world = World()) {
                                   if (const auto* remote = dynamic_cast<const battle::NetPlayerCtrl*>(
                                           world->GetPlayer(FightServer::kRemotePlayerId))) {
                                       drawnBetweenSamples =
                                           drawnBetweenSamples || DrawnBetweenSamples(*remote);
                                   }
                               }
                               // The server's score for the own kill (+100).
                               scoreHint = scoreHint || CentreHintShows("+100");
                           }
                           PassEndScreen();
                           return In<MainUIState>();
                       }))
        << battle.Tally() << "; hurt " << hurt << ", died " << died << ", revived " << revived;
    EXPECT_GT(battle.Shots(), 0);
    EXPECT_GE(battle.Hits() * 2, battle.Shots()) << "aimed shots at a player standing still land";
    EXPECT_EQ(battle.ExitRequests(), 0) << "the server's result, not a leave, ends it";
    // Every shot leaves from the standing player's head, as a room that places its players judges
    // it, and none names its shooter.
    ASSERT_TRUE(ownFeet.has_value());
    for (const auto& body : battle.Bodies(ids::CSP_FireSync)) {
        message::CSP_FireSync report;
        ASSERT_TRUE(report.ParseFromArray(body.data(), static_cast<int>(body.size())));
        const engine::Vector3 muzzle(report.firepos().x(), report.firepos().y(), report.firepos().z());
        const engine::Vector3 above = muzzle - *ownFeet;
        EXPECT_GT(above.y, 1.4f);
        EXPECT_LT(above.y, 2.0f);
        EXPECT_LT(std::hypot(above.x, above.z), 0.5f);
        for (const auto& hit : report.hitinfolist()) {
            EXPECT_NE(hit.objectuid(), FightServer::kOwnPlayerId);
        }
    }
    EXPECT_TRUE(hurt);
    EXPECT_TRUE(died);
    EXPECT_TRUE(revived);
    EXPECT_TRUE(drawnBetweenSamples);
    EXPECT_TRUE(scoreHint) << "the own kill's score hint";
    EXPECT_FALSE(closeCaption.empty()) << "the end screen's close button has its caption";
    EXPECT_EQ(closeCaption.find("GENRAL_"), std::string::npos) << closeCaption;
    EXPECT_EQ(capture.CountContaining("frame step"), 0u);
    EXPECT_EQ(capture.CountContaining("handler of message"), 0u);
    EXPECT_EQ(capture.CountContaining("Battle: result 2, winning camp 1 (win)"), 1u);
    EXPECT_EQ(capture.CountContaining("Battle: room over, winning camp 1 (win)"), 1u);
    EXPECT_EQ(states, (std::vector<std::string>{"GameplayLoadingState", "GameplayState", "MainUILoadingState",
                                                "MainUIState"}));
    EXPECT_TRUE(boxes.empty());
    // The run's report reads what the client sent and received from the server's ids line.
    const std::string counts = battle.IdCounts();
    const std::size_t out = counts.find("; out ");
    ASSERT_NE(out, std::string::npos) << counts;
    const std::string sent = counts.substr(0, out) + " ";
    const std::string received = counts.substr(out) + " ";
    EXPECT_NE(sent.find(" " + std::to_string(ids::CSP_PlayerJoinLoadEnd) + "x1 "), std::string::npos)
        << counts;
    EXPECT_NE(received.find(" " + std::to_string(ids::SCP_BattleResult) + "x1 "), std::string::npos)
        << counts;
}

// The own death as the player sees and hears it: three seconds over the own body, then the
// recorded seconds replay with the replay copy standing in for the local player and the camera
// looking at it; the revive ends the replay and tells "deadReplayEnd". The shots and both deaths
// were heard, each death in its hero's voice.
TEST_F(BattleFightTest, TheOwnDeathReplaysWithTheCopyInViewAndEveryDeathIsHeard) {
    battle.SetScript(FightServer::Script::Fight);
    StartInHall();
    int replayEnds = 0;
    const framework::Callback<> onReplayEnd([&replayEnds] { ++replayEnds; });
    framework::EventManager::instance()->Register(battle::ReplayManager::kReplayEndEvent, onReplayEnd);
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    bool died = false;
    bool revived = false;
    bool copyInView = false;
    int endsBeforeRevive = 0;
    double deathAt = 0;
    double copyShownAt = 0;
    ASSERT_TRUE(Within(
        150,
        [&] {
            if (!In<GameplayState>()) {
                PassEndScreen();
                return In<MainUIState>();
            }
            const auto* own = Own();
            if (own == nullptr) {
                return false;
            }
            if (!died && !own->isAlive()) {
                died = true;
                deathAt = loopback.clock()->Now();
            }
            if (died && !revived && own->isAlive()) {
                revived = true;
                endsBeforeRevive = replayEnds;
            }
            Fire();
            const auto* world = World();
            const auto* copy =
                world != nullptr ? dynamic_cast<const battle::PlayerCtrlBase*>(world->GetPlayer(0)) : nullptr;
            if (died && !revived && copy != nullptr && copy->IsActive()) {
                const Client::CurrentScope current(*client);
                const engine::Camera* camera = engine::Camera::main();
                if (camera != nullptr) {
                    const engine::Vector3 toCopy = copy->GetHeadPosition() - camera->transform().position();
                    if (engine::Vector3::Angle(camera->transform().forward(), toCopy) < 2.0f && !copyInView) {
                        copyInView = true;
                        copyShownAt = loopback.clock()->Now();
                    }
                }
            }
            return revived && replayEnds > 0;
        }))
        << battle.Tally() << "; died " << died << ", revived " << revived;
    framework::EventManager::instance()->UnRegister(battle::ReplayManager::kReplayEndEvent, onReplayEnd);
    EXPECT_TRUE(copyInView) << "the camera looked at the replay copy";
    EXPECT_GE(copyShownAt - deathAt, battle::PlayerCameraFollowCtrl::c_lookSelfDeathTime - 0.05)
        << "after the look at the own body";
    EXPECT_EQ(endsBeforeRevive, 0) << "the replay ran until the revive";
    const battle::PlayerEntity* copy = World() != nullptr ? World()->GetPlayer(0) : nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsActive()) << "the revived player stands for itself again";
    const auto* audio = facade().context().get<presentation::AudioManager>();
    ASSERT_NE(audio, nullptr);
    const auto& heard = audio->playedById();
    const auto times = [&heard](int id) { return heard.contains(id) ? heard.at(id) : 0; };
    EXPECT_GT(times(101), 0) << "the rifles' shots";
    EXPECT_GT(times(131), 0) << "the own hero's death";
    EXPECT_GT(times(141), 0) << "the remote hero's death";
}

// Still loading when the result comes: straight back to the hall, no end screen.
TEST_F(BattleFightTest, AResultWhileLoadingGoesBackToTheHallWithoutTheEndScreen) {
    StartInHall();
    battle.HoldLoadEnds(true);
    EnterBattle();
    ASSERT_TRUE(Until([this] { return battle.Count(ids::CSP_PlayerJoinLoadEnd) == 1; }));
    PushResult(2, 1);
    ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
    EXPECT_EQ(states,
              (std::vector<std::string>{"GameplayLoadingState", "MainUILoadingState", "MainUIState"}));
    EXPECT_EQ(capture.CountContaining("Battle end:"), 0u) << "no end screen";
    EXPECT_EQ(battle.ExitRequests(), 0);
    EXPECT_TRUE(boxes.empty());
}

// What shots hit is the remote player's model: a shot through its head box, where the running
// animation has carried it, is a head hit on that player through the battle's aim, and the entity's
// stand-in boxes are off.
TEST_F(BattleFightTest, AShotThroughTheRemoteModelsMovedHeadBoxIsAHeadHit) {
    battle.SetScript(FightServer::Script::Fight);
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    const battle::PlayerDisplayObject* display = nullptr;
    std::optional<engine::Vector3> firstHead;
    float moved = 0;
    // No shot is fired, so the remote player lives and walks on.
    ASSERT_TRUE(Until([&] {
        const auto* remote = dynamic_cast<const battle::PlayerCtrlBase*>(
            World() != nullptr ? World()->GetPlayer(FightServer::kRemotePlayerId) : nullptr);
        display = remote != nullptr
                      ? dynamic_cast<const battle::PlayerDisplayObject*>(remote->playerDisplayObject())
                      : nullptr;
        const auto* boxes = display != nullptr ? display->rig().playerHitBoxTransforms() : nullptr;
        if (boxes == nullptr || !(*boxes)[2]) {
            return false;
        }
        const engine::Vector3 head =
            display->rig().GetPlayerTransform()->InverseTransformPoint((*boxes)[2]->GetCenterPos());
        firstHead = firstHead.value_or(head);
        moved = engine::Vector3::Distance(head, *firstHead);
        return moved > 0.01f;
    })) << "the head box moves on its player, "
        << moved << " m";
    const engine::Transform* model = display->PlayerView()->modelController().playerTransfrom();
    ASSERT_NE(model, nullptr);

    const engine::Vector3 target = (*display->rig().playerHitBoxTransforms())[2]->GetCenterPos();
    const engine::Vector3 from = target - engine::Vector3(0, 0, 3);  // from the local player's side
    engine::physics::RaycastHit hit;
    ASSERT_TRUE(
        engine::physics::Physics::Raycast(from, target - from, hit, 10, battle::ECustomLayerMask::CanHit));
    ASSERT_TRUE(hit.collider);
    EXPECT_TRUE(hit.collider->transform().IsChildOf(*model)) << hit.collider->gameObject().name();
    const battle::Aim* aim = battle::Aim::In(facade());
    ASSERT_NE(aim, nullptr);
    const battle::THitInfo info = aim->CreateFireInfo(hit);
    EXPECT_EQ(info.hitPart, data::EHitPart::Head);
    EXPECT_EQ(info.hitObjectId, FightServer::kRemotePlayerId);
    EXPECT_EQ(info.objectType, data::HitTypeEnum::player);
    EXPECT_EQ(info.hitObject.Get(), &display->rig().GetPlayerTransform()->gameObject());

    for (int i = 0; i < display->rig().GetPlayerTransform()->childCount(); ++i) {
        const engine::GameObject& child = display->rig().GetPlayerTransform()->GetChild(i).gameObject();
        if (const auto* standIn = child.GetComponent<engine::physics::BoxCollider>()) {
            EXPECT_FALSE(standIn->enabled()) << "stand-in " << child.name();
        }
    }
}

// A shake of the local player's display reaches the battle camera through the sight machine: the
// camera holds still over frames without one, turns and moves while the clip plays, and is back
// where it was once the clip is over.
TEST_F(BattleFightTest, AShakeOfTheLocalPlayersDisplayMovesTheBattleCamera) {
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    battle::PlayerDisplayObject* display = nullptr;
    ASSERT_TRUE(Until([&] {
        const auto* own =
            dynamic_cast<const battle::PlayerCtrlBase*>(World() != nullptr ? World()->mainPlayer() : nullptr);
        display =
            own != nullptr ? dynamic_cast<battle::PlayerDisplayObject*>(own->playerDisplayObject()) : nullptr;
        return display != nullptr && display->rig().cameraAnimation() != nullptr;
    }));
    const Client::CurrentScope current(*client);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto turn = [&](const engine::Quaternion& from) {
        return engine::Quaternion::Angle(camera->transform().rotation(), from);
    };
    // The player settles at its spawn: ten frames in a row in which the camera keeps its place (a
    // busy machine's late room frames may still nudge it a little after that).
    engine::Vector3 last = camera->transform().position();
    for (int still = 0, i = 0; still < 10 && i < 300; ++i) {
        loopback.Frames(1);
        const engine::Vector3 now = camera->transform().position();
        still = engine::Vector3::Distance(now, last) < 1e-5f ? still + 1 : 0;
        last = now;
    }
    const engine::Quaternion restRotation = camera->transform().rotation();
    const engine::Vector3 restPosition = camera->transform().position();
    loopback.Frames(15);
    EXPECT_LT(turn(restRotation), 0.01f) << "no shake, no turn";
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(), restPosition), 2e-3f);

    display->rig().PlayCameraShake(static_cast<int>(battle::CameraShake::CenterShake), 1.0f);
    float mostTurn = 0;
    float mostShift = 0;
    for (int i = 0; i < 15; ++i) {  // the clip's half second
        loopback.Frames(1);
        mostTurn = std::max(mostTurn, turn(restRotation));
        mostShift =
            std::max(mostShift, engine::Vector3::Distance(camera->transform().position(), restPosition));
    }
    EXPECT_GT(mostTurn, 2.0f) << "the front shake pitches the camera by up to 5 degrees";
    EXPECT_GT(mostShift, 0.01f);
    loopback.Frames(15);
    EXPECT_LT(turn(restRotation), 0.01f) << "the clip is over";
}

// The result comes in one server frame behind a revival of the dead local player, which waits in
// the queue, and before a revival, a status and a shot, which the closed link leaves unread: the
// queued revival is dropped with one line, the player stays frozen through the end screen's
// showcase and sends no move frame, and the end screen still leads home.
TEST_F(BattleFightTest, AfterTheResultNothingQueuedRevivesOrMovesTheLocalPlayer) {
    StartInHall();
    long dispatched = 0;
    const net::NetworkManager::DispatchObserver count(
        [&dispatched](net::EConnection kind, const net::NetworkMessage&) {
            dispatched += kind == net::EConnection::Gameplay ? 1 : 0;
        });
    client->network().AddDispatchObserver(count);
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>() && Own() != nullptr && World()->mainPlayer(); }));
    const float now = net::GameTimer::Instance().ServerTime();
    message::SCP_PlayerDead dead;
    dead.set_servertime(now);
    dead.set_playeruuid(FightServer::kOwnPlayerId);
    dead.set_fireplayeruuid(FightServer::kRemotePlayerId);
    dead.set_revivetime(now + 2);
    battle.Push(ids::SCP_PlayerDead, dead);
    ASSERT_TRUE(Until([this] { return !Own()->isAlive(); }));

    message::SCP_PlayerRevive revive;
    revive.set_playerid(FightServer::kOwnPlayerId);
    revive.set_currenthp(100000);
    revive.set_maxhp(100000);
    revive.set_servertime(net::GameTimer::Instance().ServerTime() + 1);
    message::SCP_BattleResult result;
    result.set_resulttype(2);
    result.set_winteam(1);
    message::SCP_PlayerStatusUpdate status;
    status.set_playerid(FightServer::kOwnPlayerId);
    status.set_servertime(revive.servertime());
    message::SCP_FireSync fire;
    fire.set_servertime(revive.servertime());
    fire.set_fireobjectuid(FightServer::kRemotePlayerId);
    fire.set_firesourcetype(message::CustomEnum::player);
    // One server frame: the revival waits in the queue, the rest comes right after the result.
    battle.Push({{ids::SCP_PlayerRevive, &revive},
                 {ids::SCP_BattleResult, &result},
                 {ids::SCP_PlayerRevive, &revive},
                 {ids::SCP_PlayerStatusUpdate, &status},
                 {ids::SCP_FireSync, &fire}});
    // Everything the server sent is in before the client's next frame dispatches it: the five
    // together.
    const auto link = client->network().GetConnection(net::EConnection::Gameplay);
    ASSERT_TRUE(link && link->Router());
    ASSERT_TRUE(battle.WaitFor([&] {
        const auto lines = battle.Transcript();
        const auto out = [](const std::string& line) { return line.find("\tout\t") != std::string::npos; };
        const bool fireSent = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return out(line) && line.ends_with("\t" + std::to_string(ids::SCP_FireSync));
        });
        const auto sent = std::count_if(lines.begin(), lines.end(), out);
        return fireSent && dispatched + link->Router()->PendingReceived() >= sent;
    }));
    loopback.Frames(2);

    const auto* own = dynamic_cast<const battle::LocalPlayerCtrl*>(World()->mainPlayer());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(capture.CountContaining("Battle: result 2"), 1u);
    const std::int64_t movesAtEnd = own->moveReports().frameId();
    // Past the queued revival's time, then through the banner into the showcase, which sets every
    // winner up anew.
    EXPECT_FALSE(Within(3, [&] { return Own()->isAlive() || own->moveReports().frameId() != movesAtEnd; }));
    auto* end = dynamic_cast<battle::BattleEndModule*>(facade().GetController("BattleEnd"));
    ASSERT_TRUE(end != nullptr && end->IsActive());
    end->OnClickContinue();
    loopback.Frames(30);
    ASSERT_TRUE(end->innerView() != nullptr && end->innerView()->isModelView);
    EXPECT_TRUE(Own()->freezeMotion) << "the showcase's reset keeps the player frozen";
    EXPECT_EQ(own->moveReports().frameId(), movesAtEnd) << "no move frame after the result";
    EXPECT_EQ(capture.CountContaining("the battle's result is in; 1 queued packets dropped"), 1u);
    ASSERT_TRUE(Until([this] {
        PassEndScreen();
        return In<MainUIState>();
    }));
    EXPECT_TRUE(boxes.empty());
    client->network().RemoveDispatchObserver(count);
}

// A result of another type, twice, in the battle: the battle goes on.
TEST_F(BattleFightTest, AResultOfAnotherTypeTwiceLeavesTheBattleGoingOn) {
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    PushResult(1, 1);
    PushResult(1, 2);
    const int frames = battle.MoveFrames();
    ASSERT_TRUE(Until([&] { return battle.MoveFrames() > frames + 30; }));
    EXPECT_TRUE(In<GameplayState>());
    EXPECT_FALSE(facade().GetProxy<battle::BattleInfoProxy>()->isBattleEnd());
    EXPECT_EQ(capture.CountContaining("Battle end:"), 0u);
    EXPECT_TRUE(client->network().IsConnected(net::EConnection::Gameplay));
}

// What one player's body looks like to shots in one frame: its head box above its feet, whether
// every hit box takes shots, and whether the ragdoll's bodies fall on their own.
struct BodyLook {
    float headHeight = 0;
    bool hitBoxesOn = false;
    bool ragdollFalls = false;
    bool bonesAtRest = false;
};

std::optional<BodyLook> LookAt(const battle::PlayerCtrlBase& player,
                               const std::vector<engine::Vector3>& restBones) {
    const auto* display = dynamic_cast<const battle::PlayerDisplayObject*>(player.playerDisplayObject());
    const auto* boxes = display != nullptr ? display->rig().playerHitBoxTransforms() : nullptr;
    engine::GameObject* model = display != nullptr && display->PlayerView()
                                    ? display->PlayerView()->modelController().playerModel()
                                    : nullptr;
    const auto* ragdoll = model != nullptr ? model->GetComponent<battle::RagdollBehaviour>() : nullptr;
    if (boxes == nullptr || !(*boxes)[2] || ragdoll == nullptr || ragdoll->hitBoxes().empty()) {
        return std::nullopt;
    }
    BodyLook look;
    look.headHeight =
        display->rig().GetPlayerTransform()->InverseTransformPoint((*boxes)[2]->GetCenterPos()).y;
    look.hitBoxesOn = std::all_of(ragdoll->hitBoxes().begin(), ragdoll->hitBoxes().end(),
                                  [](const auto& box) { return box && box->enabled(); });
    look.ragdollFalls = std::any_of(ragdoll->rigidbodies().begin(), ragdoll->rigidbodies().end(),
                                    [](const auto& body) { return body && !body->isKinematic(); });
    look.bonesAtRest = restBones.size() == ragdoll->rigidbodies().size();
    for (std::size_t i = 0; look.bonesAtRest && i < restBones.size(); ++i) {
        const auto& body = ragdoll->rigidbodies()[i];
        look.bonesAtRest =
            body && engine::Vector3::Distance(body->transform().localPosition(), restBones[i]) < 1e-3f;
    }
    return look;
}

std::vector<engine::Vector3> RestBones(const battle::PlayerCtrlBase& player) {
    std::vector<engine::Vector3> bones;
    const auto* display = dynamic_cast<const battle::PlayerDisplayObject*>(player.playerDisplayObject());
    engine::GameObject* model = display != nullptr && display->PlayerView()
                                    ? display->PlayerView()->modelController().playerModel()
                                    : nullptr;
    if (const auto* ragdoll = model != nullptr ? model->GetComponent<battle::RagdollBehaviour>() : nullptr) {
        for (const auto& body : ragdoll->rigidbodies()) {
            bones.push_back(body ? body->transform().localPosition() : engine::Vector3::zero());
        }
    }
    return bones;
}

// Both players die in their kill way's clip, never falling as ragdolls (content switches those),
// and stand up whole when they revive: the hit boxes take shots again, the head is back at a living
// height and the ragdoll's bones are where the model has them, so the revived player's shots still
// leave from its head.
TEST_F(BattleFightTest, ARevivedPlayerStandsWhereALivingOneDoesAfterItsDeathClip) {
    battle.SetScript(FightServer::Script::Fight);
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    struct Track {
        std::int32_t id;
        std::vector<engine::Vector3> rest;
        std::optional<float> livingHead;
        bool fellAsRagdoll = false;
        bool died = false;
        int framesRevived = 0;
        std::optional<BodyLook> revived;
    };
    Track tracks[] = {{FightServer::kOwnPlayerId, {}, {}, false, false, 0, {}},
                      {FightServer::kRemotePlayerId, {}, {}, false, false, 0, {}}};
    ASSERT_TRUE(Within(150, [&] {
        if (In<GameplayState>()) {
            Fire();
            for (Track& track : tracks) {
                const auto* player = dynamic_cast<const battle::PlayerCtrlBase*>(
                    World() != nullptr ? World()->GetPlayer(track.id) : nullptr);
                const auto* data = player != nullptr ? player->playerData() : nullptr;
                if (data == nullptr) {
                    continue;
                }
                if (track.rest.empty()) {
                    track.rest = RestBones(*player);
                }
                const auto look = LookAt(*player, track.rest);
                if (!look) {
                    continue;
                }
                if (!data->isAlive()) {
                    track.died = true;
                    track.fellAsRagdoll = track.fellAsRagdoll || look->ragdollFalls;
                } else if (!track.died) {
                    track.livingHead = track.livingHead.value_or(look->headHeight);
                } else if (++track.framesRevived == 10) {
                    track.revived = look;
                }
            }
        }
        PassEndScreen();
        return In<MainUIState>();
    })) << battle.Tally();
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.id);
        ASSERT_TRUE(track.livingHead.has_value());
        EXPECT_FALSE(track.fellAsRagdoll) << "the kill way's death clip plays; no code switches the ragdoll";
        ASSERT_TRUE(track.revived.has_value()) << "revived for " << track.framesRevived << " frames";
        EXPECT_TRUE(track.revived->hitBoxesOn);
        EXPECT_FALSE(track.revived->ragdollFalls);
        EXPECT_TRUE(track.revived->bonesAtRest);
        EXPECT_NEAR(track.revived->headHeight, *track.livingHead, 0.3f);
    }
}

}  // namespace
}  // namespace kestrow::app
