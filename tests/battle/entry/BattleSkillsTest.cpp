// The skills in the whole client on the sample content against the loopback battle server's skills
// script: from the test's input the local player raises its sight, uses the battle cry, presses the
// slot the server refuses, holds its riot shield and puts it down; the server's visor locks on
// through the local player's skill locks (naming the remote player in sight) and the battle camera's
// visor look, both gone when the visor's time is up, the battle cry's attack comes with its buff (53) and
// goes with its removal (64); the second skill button's knife marks the remote player in sight and
// brings the cut, which the client lets go only on that marked player; and the room's end brings the
// client back to the hall.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CSP_CancelSkill.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "battle/actions/Aim.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayer.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraEffectManager.h"
#include "presentation/quality/QualityManager.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/RunAim.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomSummons.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using SkillsServer = ::kestrow::testing::BattleTestServer;

constexpr std::int32_t kSkillsMap = 1;

// The HUD's buttons in the player's stead, each at its frame of the battle.
struct SkillsTestStep {
    int frame;
    battle::EInputType input;
    battle::SlotUseInputParam slot;
};

constexpr SkillsTestStep kSkillsTestSteps[] = {
    {30, battle::EInputType::EnterAim, {}},
    {70, battle::EInputType::CancelAim, {}},
    {100,
     battle::EInputType::SkillButtonPress,
     {SkillsServer::kBattleCrySlot, SkillsServer::kBattleCrySkill}},
    {102,
     battle::EInputType::SkillButtonRelease,
     {SkillsServer::kBattleCrySlot, SkillsServer::kBattleCrySkill}},
    {160, battle::EInputType::SkillButtonPress, {SkillsServer::kRefusedSlot, SkillsServer::kRefusedSkill}},
    {162, battle::EInputType::SkillButtonRelease, {SkillsServer::kRefusedSlot, SkillsServer::kRefusedSkill}},
    {220,
     battle::EInputType::SkillButtonPress,
     {SkillsServer::kRiotShieldSlot, SkillsServer::kRiotShieldSkill}},
    {222,
     battle::EInputType::SkillButtonRelease,
     {SkillsServer::kRiotShieldSlot, SkillsServer::kRiotShieldSkill}},
    {320, battle::EInputType::CancelHoldSkill, {}},
};

class BattleSkillsTest : public ::testing::Test {
protected:
    BattleSkillsTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    void StartInHall() {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        capture.Listen(client->engine());
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        // The sample content's shields come in the high-quality models only.
        if (auto* quality = presentation::QualityManager::instance()) {
            quality->SetQuality(presentation::Quality::High, false, true);
        }
    }
    void EnterBattle() {
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(SkillsServer::Transport::Tcp, kSkillsMap),
                                    kSkillsMap);
    }
    void Press(int frame) {
        auto* input = facade().context().get<battle::InputManager>();
        if (input == nullptr) {
            return;
        }
        for (const SkillsTestStep& step : kSkillsTestSteps) {
            if (step.frame == frame) {
                input->Push(step.slot.slotID != 0 ? battle::InputState(step.input, step.slot)
                                                  : battle::InputState(step.input));
            }
        }
    }

    // After the scripted steps the finger on the touch pad keeps the crosshair on the remote player
    // and the thumb taps the second skill button every so often: whatever it holds (the knife, or the
    // cut once the knife's mark came).
    void PressSecondButton(int frame) {
        constexpr int kFromFrame = 360;
        constexpr int kEveryFrames = 45;
        auto* input = facade().context().get<battle::InputManager>();
        const battle::Aim* aim = battle::Aim::In(facade());
        const data::PlayerData* own = Own();
        const data::battle::SlotData* slot =
            own != nullptr ? own->GetSlotInfo(kestrow::testing::RoomSummons::kHookSlot) : nullptr;
        if (input == nullptr || aim == nullptr || slot == nullptr || frame < kFromFrame) {
            return;
        }
        if (const battle::PlayerEntity* target = RunNearestEnemy(facade())) {
            const engine::Vector2 turn = RunTurnToward(aim->aimScreenPointToRay(), target->GetPosition());
            input->Push(battle::InputState(battle::EInputType::AimRotate, turn));
        }
        if ((frame - kFromFrame) % kEveryFrames > 2) {
            return;
        }
        const battle::SlotUseInputParam use{slot->slotId(), slot->currentSkillID()};
        input->Push(battle::InputState((frame - kFromFrame) % kEveryFrames == 0
                                           ? battle::EInputType::SkillButtonPress
                                           : battle::EInputType::SkillButtonRelease,
                                       use));
        cutOnButton = cutOnButton || use.skillID == kestrow::testing::RoomHunt::kCutSkill;
    }
    std::string Notices() {
        std::lock_guard<std::mutex> hold(noticesLock);
        std::string all;
        for (const std::string& line : notices) {
            all += line + "\n";
        }
        return all;
    }
    bool Noticed(const std::string& part) {
        std::lock_guard<std::mutex> hold(noticesLock);
        for (const std::string& line : notices) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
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
            end->OnClickClose();
        }
    }
    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    framework::GameFacade& facade() { return client->registry(); }
    const data::PlayerData* Own() const {
        const auto* players = data::GameDataManager::instance();
        return players != nullptr ? players->mainPlayer().get() : nullptr;
    }

    bool cutOnButton = false;
    std::mutex noticesLock;
    std::vector<std::string> notices;
    kestrow::testing::LogListenerCapture capture;
    SkillsServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
};

TEST_F(BattleSkillsTest, TheLocalPlayerAimsUsesItsSkillsIsBuffedAndTheRoomsEndBringsItBack) {
    battle.SetScript(SkillsServer::Script::Skills);
    battle.SetNoticeSink([this](const std::string& line) {
        std::lock_guard<std::mutex> hold(noticesLock);
        notices.push_back(line);
    });
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    bool sighted = false;
    bool buffed = false;
    bool unbuffedAfter = false;
    bool visor = false;
    bool look = false;
    bool lookGoneAfter = false;
    std::optional<float> remoteLockSeconds;
    bool locksGoneAfter = false;
    // The remote player's riot shield, raised by its slot use and put down by the cancel's answer.
    bool remoteShieldUp = false;
    bool remoteShieldDown = false;
    int frame = 0;
    ASSERT_TRUE(Within(90, [&] {
        ++frame;
        if (In<GameplayState>()) {
            Press(frame);
            PressSecondButton(frame);
            for (const auto* shield : engine::Object::FindObjectsOfType<battle::RiotShieldBehaviour>()) {
                const auto* record = shield->itemData();
                if (record != nullptr && record->ownerPlayerID == SkillsServer::kRemotePlayerId) {
                    remoteShieldUp = true;
                    remoteShieldDown = remoteShieldDown || shield->isDropped();
                }
            }
            if (const auto* own = Own()) {
                sighted = sighted || own->aimMode == data::EAimMode::SightMode;
                visor = visor || own->usingTacticalVisor;
                const auto* effects = presentation::CameraEffectManager::instance();
                const auto* locks = battle::SkillLockAssist::In(facade());
                if (own->usingTacticalVisor) {
                    look = look || (effects != nullptr && effects->isShowTacticalVisorEffect());
                    for (const battle::VisorLockTarget& lock : locks != nullptr
                                                                   ? locks->visorLockedPlayers()
                                                                   : std::vector<battle::VisorLockTarget>{}) {
                        if (lock.targetId == SkillsServer::kRemotePlayerId && lock.player() != nullptr &&
                            !lock.hasBuf()) {
                            remoteLockSeconds = lock.triggerDuration();
                        }
                    }
                } else if (visor) {
                    lookGoneAfter = effects != nullptr && !effects->isShowTacticalVisorEffect();
                    locksGoneAfter = locks != nullptr && locks->visorLockedPlayers().empty();
                }
                if (const auto* rifle = own->GetWeaponData(SkillsServer::kFightGun)) {
                    // The battle cry's +20 % of the raw attack, while its buff works.
                    const float raw = rifle->rawGunAttribute().attack;
                    const float now = rifle->currentGunAttribute().attack;
                    buffed = buffed || now > raw;
                    unbuffedAfter = buffed && now == raw;
                }
            }
        }
        PassEndScreen();
        return In<MainUIState>();
    })) << battle.Tally();
    EXPECT_TRUE(sighted);
    EXPECT_TRUE(buffed) << "53 raises the attack";
    EXPECT_TRUE(unbuffedAfter) << "64 takes it back";
    EXPECT_TRUE(visor);
    EXPECT_TRUE(look) << "the camera's visor look while the visor is worn";
    EXPECT_TRUE(lookGoneAfter);
    // The lock lasts the room rule's visor lock time of the sample content (3000 ms).
    ASSERT_TRUE(remoteLockSeconds.has_value()) << "the remote player in sight is locked";
    EXPECT_FLOAT_EQ(*remoteLockSeconds, 3.0f);
    EXPECT_TRUE(locksGoneAfter);
    EXPECT_TRUE(remoteShieldUp) << "the remote player's slot use makes its shield";
    EXPECT_TRUE(remoteShieldDown) << "the answer to its cancel puts it down before the room ends";
    // The battle cry, the refused slot and the riot shield.
    EXPECT_GE(battle.SlotUses(), 3) << battle.Tally();
    EXPECT_GE(battle.Count(ids::CSP_SkillLock), 1) << "the visor's lock";
    EXPECT_EQ(battle.SkillCancels(), 1) << "the riot shield put down once";
    EXPECT_GE(capture.CountContaining("Battle: sight mode SightMode"), 1u);
    EXPECT_GE(capture.CountContaining(
                  fmt::format("Battle: buff 73011 added on player {}", SkillsServer::kOwnPlayerId)),
              1u);
    EXPECT_GE(capture.CountContaining(
                  fmt::format("Battle: buff 73011 removed from player {}", SkillsServer::kOwnPlayerId)),
              1u);
    EXPECT_GE(capture.CountContaining("Battle: buff 73011 removed from player 2"), 1u);
    // The knife's mark put the cut on the button, and the client sent it on the marked player only.
    EXPECT_TRUE(Noticed("marked player 2")) << Notices();
    EXPECT_TRUE(cutOnButton);
    EXPECT_TRUE(Noticed("cut on marked player 2")) << Notices();
    EXPECT_FALSE(Noticed("refused: not marked")) << Notices();
    EXPECT_EQ(battle.ExitRequests(), 0);
    EXPECT_EQ(capture.CountContaining("Battle: result 2, winning camp 1 (win)"), 1u);
}

// The room that fights back numbers its players apart from the objects the client numbers itself:
// the own riot shield, the first object the own player summons, keeps the uid the client gave it
// (the own id + 1), is taken for no player, and its putting down reaches the room, which answers
// (86) and takes it away.
TEST_F(BattleSkillsTest, TheOwnRiotShieldIsNoPlayerAndItsPuttingDownReachesTheRoom) {
    battle.SetScript(SkillsServer::Script::Battle);
    battle.SetEndless(true);
    std::mutex noticesLock;
    std::vector<std::string> notices;
    battle.SetNoticeSink([&](const std::string& line) {
        std::lock_guard guard(noticesLock);
        notices.push_back(line);
    });
    // The room's thread goes on after the test body, however it ends: the sink goes first.
    struct Unhook {
        SkillsServer& room;
        ~Unhook() { room.SetNoticeSink(nullptr); }
    } unhook{battle};
    const auto told = [&](const std::string& line) {
        std::lock_guard guard(noticesLock);
        return std::find(notices.begin(), notices.end(), "loopback battle server: " + line) != notices.end();
    };
    StartInHall();
    EnterBattle();
    ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    auto* world = facade().GetProxy<battle::BattleSceneProxy>();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->MainPlayerID(), SkillsServer::kOwnPlayerId);
    const auto machine = [&]() -> battle::PlayerActionMachine* {
        const battle::ILocalPlayer* local = battle::AsLocalPlayer(world->mainPlayer());
        return local != nullptr ? dynamic_cast<battle::PlayerActionMachine*>(local->actionBehaviour())
                                : nullptr;
    };
    const auto push = [&](battle::EInputType input, std::int32_t skill) {
        if (auto* inputs = facade().context().get<battle::InputManager>()) {
            inputs->Push(skill != 0
                             ? battle::InputState(
                                   input, battle::SlotUseInputParam{SkillsServer::kBattleCrySlot, skill})
                             : battle::InputState(input));
        }
    };
    // The battle cry's use brings the riot shield to its button; the shield is pressed once the
    // cry's stage is over.
    const auto slotSkill = [&] {
        const auto* own = Own();
        const auto* slot = own != nullptr ? own->GetSlotInfo(SkillsServer::kBattleCrySlot) : nullptr;
        return slot != nullptr ? slot->currentSkillID() : 0;
    };
    ASSERT_TRUE(Within(10, [&] { return slotSkill() == SkillsServer::kBattleCrySkill; }));
    push(battle::EInputType::SkillButtonPress, SkillsServer::kBattleCrySkill);
    push(battle::EInputType::SkillButtonRelease, SkillsServer::kBattleCrySkill);
    ASSERT_TRUE(Within(10, [&] { return slotSkill() == SkillsServer::kRiotShieldSkill; })) << battle.Tally();
    ASSERT_TRUE(Within(10,
                       [&] {
                           const auto* held = machine();
                           if (held == nullptr || held->isRiotHold()) {
                               return held != nullptr;
                           }
                           if (!held->isUsingRiot() && !held->isUsingSkill()) {
                               push(battle::EInputType::SkillButtonPress, SkillsServer::kRiotShieldSkill);
                               push(battle::EInputType::SkillButtonRelease, SkillsServer::kRiotShieldSkill);
                           }
                           return false;
                       }))
        << "the riot shield never held; " << battle.Tally();
    std::int32_t shieldUid = 0;
    for (const auto* shield : engine::Object::FindObjectsOfType<battle::RiotShieldBehaviour>()) {
        const auto* record = shield->itemData();
        if (record != nullptr && record->ownerPlayerID == SkillsServer::kOwnPlayerId) {
            shieldUid = record->id;
        }
    }
    EXPECT_EQ(shieldUid, SkillsServer::kOwnPlayerId + 1) << "the first object the own player numbers";
    EXPECT_EQ(world->GetPlayer(shieldUid), nullptr) << "no player of the room has the shield's uid";
    ASSERT_NE(world->GetSummonedData(shieldUid), nullptr);
    ASSERT_TRUE(Within(10, [&] { return told(fmt::format("own item 801 (uid {})", shieldUid)); }));

    push(battle::EInputType::CancelHoldSkill, 0);
    ASSERT_TRUE(Within(10, [&] { return told(fmt::format("own item 801 (uid {}) put down", shieldUid)); }))
        << battle.Tally();
    const auto cancels = battle.Bodies(ids::CSP_CancelSkill);
    ASSERT_EQ(cancels.size(), 1u);
    message::CSP_CancelSkill cancel;
    ASSERT_TRUE(cancel.ParseFromArray(cancels[0].data(), static_cast<int>(cancels[0].size())));
    EXPECT_EQ(cancel.motionuid(), shieldUid);
    EXPECT_EQ(cancel.skillid(), SkillsServer::kRiotShieldSkill);
    const std::string counts = battle.IdCounts();
    EXPECT_NE(counts.substr(counts.find("; out ")).find(" 86x1"), std::string::npos) << counts;
    // The room's end of the shield takes it from the client's world.
    EXPECT_TRUE(Within(10, [&] { return world->GetSummonedData(shieldUid) == nullptr; }));
    EXPECT_EQ(capture.CountContaining("SCP_CancelSkill: no object"), 0u);
}

}  // namespace
}  // namespace kestrow::app
