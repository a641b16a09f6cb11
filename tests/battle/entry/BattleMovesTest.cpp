// The yard's obstacles in the whole client on the sample content against the loopback battle
// server (its plain room: nobody fires back): the headless player's trips, made with the HUD's
// joystick and jump button, run the local player at the low wall, which its vault mark turns into
// a speed vault over it, and off the ledge, where the controller starts the parallel free fall
// that holds the machine until the landing; a jump on open ground starts no fall. The jumps are
// heard where they are made: the own player's and, in the room that fights back, the others'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "battle/actions/Aim.h"
#include "battle/player/InputManager.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"
#include "presentation/audio/AudioManager.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/RunMoves.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

using MovesServer = ::kestrow::testing::BattleTestServer;
using battle::EActionState;

// The yard, with its vault wall and its ledge.
constexpr std::int32_t kYardMap = 3;

class BattleMovesTest : public ::testing::Test {
protected:
    BattleMovesTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    void InRoom(MovesServer::Script script = MovesServer::Script::Plain) {
        battle.SetScript(script);
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(MovesServer::Transport::Tcp, kYardMap),
                                    kYardMap);
        ASSERT_TRUE(Until([this] {
            return In<GameplayState>() && State() != nullptr &&
                   State()->actionStateType() == EActionState::Idle;
        }));
    }

    // One frame of the trips, as the battle driver makes them with nothing else to do.
    void Trip() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        const battle::Aim* aim = battle::Aim::In(client->registry());
        auto* input = client->registry().context().get<battle::InputManager>();
        if (world == nullptr || world->mainPlayer() == nullptr || aim == nullptr || input == nullptr) {
            return;
        }
        moves.Frame(client->entry().gameObject(), client->registry(), world->mainPlayer()->GetPosition(),
                    aim->aimScreenPointToRay(), State(), true, *input, random,
                    [this](std::string_view line) { lines.emplace_back(line); });
    }

    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    const battle::MainPlayerState* State() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        const auto* own =
            world != nullptr ? dynamic_cast<const battle::IMainPlayerCtrl*>(world->mainPlayer()) : nullptr;
        return own != nullptr ? own->mainPlayerState() : nullptr;
    }
    engine::Vector3 Feet() {
        return client->registry().GetProxy<battle::BattleSceneProxy>()->mainPlayer()->GetPosition();
    }
    std::string Lines() const {
        std::string all;
        for (const auto& line : lines) {
            all += line + "\n";
        }
        return all;
    }

    MovesServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
    RunMoves moves;
    std::mt19937_64 random{1};
    std::vector<std::string> lines;
};

// The trips over the yard: the vault mark charges while the player runs at the wall and the
// machine vaults it over to the far face, back to Idle after the landing; off the ledge the fall
// holds the main slot (no state changes while it lasts) until the player is down again.
TEST_F(BattleMovesTest, TheRunAtTheWallVaultsItAndTheDropOffTheLedgeFallsUntilTheLanding) {
    InRoom();
    const battle::JumpTriggerComponent* mark = nullptr;
    for (const auto* found : engine::Object::FindObjectsOfType<battle::JumpTriggerComponent>()) {
        mark = found;
    }
    ASSERT_NE(mark, nullptr) << "the yard marks its low wall for a vault";
    const engine::Vector3 wall = mark->frame()->position();

    std::optional<float> vaultFrom;
    std::optional<float> vaultTo;
    bool vaultedBackToIdle = false;
    std::optional<float> fallFrom;
    float fallLowest = 1e9f;
    bool otherStateInFall = false;
    bool landedIdle = false;
    EActionState before = EActionState::None;
    ASSERT_TRUE(Within(60,
                       [&] {
                           Trip();
                           const battle::MainPlayerState* state = State();
                           if (state == nullptr) {
                               return false;
                           }
                           const EActionState now = state->actionStateType();
                           const float across = Feet().z - wall.z;
                           if (now == EActionState::SpeedVault && !vaultFrom) {
                               vaultFrom = across;
                           }
                           if (vaultFrom && !vaultTo && now == EActionState::Idle) {
                               vaultTo = across;
                               vaultedBackToIdle = true;
                           }
                           const bool falling = !state->canFreeFall();
                           if (falling) {
                               fallFrom = fallFrom.value_or(Feet().y);
                               fallLowest = std::min(fallLowest, Feet().y);
                               otherStateInFall = otherStateInFall || now != before;
                           } else if (fallFrom && !landedIdle) {
                               landedIdle = state->isOnGround() && now == EActionState::Idle;
                           }
                           before = now;
                           return vaultTo.has_value() && landedIdle;
                       }))
        << Lines() << "at " << Feet().x << ", " << Feet().y << ", " << Feet().z;
    ASSERT_TRUE(vaultFrom.has_value()) << Lines();
    EXPECT_TRUE(vaultedBackToIdle);
    EXPECT_LT(*vaultFrom * *vaultTo, 0.0f) << "the vault ends on the wall's other face";
    ASSERT_TRUE(fallFrom.has_value()) << Lines();
    EXPECT_GT(*fallFrom - fallLowest, 1.65f) << "the fall starts above the ledge's drop";
    EXPECT_FALSE(otherStateInFall) << "the fall holds the machine until the landing";
    EXPECT_NE(Lines().find("battle: action SpeedVault"), std::string::npos);
    EXPECT_NE(Lines().find("battle: action FreeFall"), std::string::npos);
}

// A jump on open ground lands where it started from: no fall of its own. Its take-off and its
// landing are heard once each, the own hero's sounds, where the player stands.
TEST_F(BattleMovesTest, AJumpOnOpenGroundStartsNoFallAndIsHeardWhereThePlayerStands) {
    InRoom();
    ASSERT_TRUE(Within(2, [&] { return State()->isOnGround(); }));
    const auto* audio = client->registry().context().get<presentation::AudioManager>();
    ASSERT_NE(audio, nullptr);
    const auto heard = [audio](int id) {
        const auto& played = audio->playedById();
        return played.contains(id) ? played.at(id) : 0;
    };
    // The sample hero's role row: take-off and landing.
    constexpr int kJumpSound = 132;
    constexpr int kLandSound = 133;
    const int jumpsBefore = heard(kJumpSound);
    const int landingsBefore = heard(kLandSound);
    // Only sounds started after the press: the spawn's landing may still be playing.
    std::uint32_t startedBefore = 0;
    for (const auto& info : audio->playingAudios()) {
        startedBefore = std::max(startedBefore, info.indexID);
    }
    std::optional<float> jumpHeardOff;
    std::optional<float> landingHeardOff;
    const auto where = [&](int id, std::optional<float>& off) {
        for (const auto& info : audio->playingAudios()) {
            if (info.audioID == id && info.indexID > startedBefore && !info.hasEmitter && !off) {
                off = engine::Vector3::Distance(info.position, Feet());
            }
        }
    };
    ASSERT_TRUE(loopback.Press(RunMoves::kJumpButton));
    bool left = false;
    bool fell = false;
    ASSERT_TRUE(Within(5, [&] {
        left = left || !State()->isOnGround();
        fell = fell || !State()->canFreeFall();
        where(kJumpSound, jumpHeardOff);
        where(kLandSound, landingHeardOff);
        // A sound counts once its clip has come and its source started.
        return left && State()->isOnGround() && landingHeardOff.has_value() &&
               heard(kLandSound) > landingsBefore;
    }));
    EXPECT_FALSE(fell);
    EXPECT_EQ(heard(kJumpSound) - jumpsBefore, 1);
    EXPECT_EQ(heard(kLandSound) - landingsBefore, 1);
    ASSERT_TRUE(jumpHeardOff.has_value());
    EXPECT_LT(*jumpHeardOff, 1.5f) << "the take-off is heard at the player";
    EXPECT_LT(*landingHeardOff, 0.5f) << "the landing is heard where it lands";
}

// The others in the room that fights back, as the own player hears them: a remote hero's
// take-off and landing, which its frames' jump bit brings, are heard at that player, away from the
// own one, and its shots are heard from its own body.
TEST_F(BattleMovesTest, TheOthersHopsAndShotsAreHeardAtThem) {
    InRoom(MovesServer::Script::Battle);
    const auto* audio = client->registry().context().get<presentation::AudioManager>();
    ASSERT_NE(audio, nullptr);
    // The second hero's role row, which only the others wear (the own player is the first hero);
    // the sample guns' shots.
    constexpr int kOthersJumpSound = 142;
    constexpr int kOthersLandSound = 143;
    const auto isShot = [](int id) { return id >= 101 && id <= 105; };
    auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
    struct Heard {
        float fromOther = 0;
        float fromOwn = 0;
    };
    std::optional<Heard> jump;
    std::optional<Heard> landing;
    bool shotFromOther = false;
    const auto where = [&](const presentation::AudioInfo& info) {
        Heard heard{1e9f, engine::Vector3::Distance(info.position, Feet())};
        for (const auto& handle : world->GetOthers()) {
            if (const battle::PlayerEntity* other = handle.Get()) {
                heard.fromOther =
                    std::min(heard.fromOther, engine::Vector3::Distance(info.position, other->GetPosition()));
            }
        }
        return heard;
    };
    const auto onOther = [&](const presentation::AudioInfo& info) {
        const engine::Transform* emitter = info.parentTrans.Get();
        for (const auto& handle : world->GetOthers()) {
            const battle::PlayerEntity* other = handle.Get();
            if (emitter != nullptr && other != nullptr && emitter->IsChildOf(other->transform())) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(Within(30,
                       [&] {
                           for (const auto& info : audio->playingAudios()) {
                               if (info.hasEmitter) {
                                   shotFromOther = shotFromOther || (isShot(info.audioID) && onOther(info));
                                   continue;
                               }
                               if (info.audioID == kOthersJumpSound && !jump) {
                                   jump = where(info);
                               }
                               if (info.audioID == kOthersLandSound && !landing) {
                                   landing = where(info);
                               }
                           }
                           return jump.has_value() && landing.has_value() && shotFromOther;
                       }))
        << "heard a take-off " << jump.has_value() << ", a landing " << landing.has_value() << ", a shot "
        << shotFromOther;
    EXPECT_LT(jump->fromOther, 1.0f) << "the take-off is heard at the hopping player";
    EXPECT_LT(landing->fromOther, 1.0f) << "the landing is heard at the hopping player";
    EXPECT_GT(jump->fromOwn, 2.0f);
    EXPECT_GT(landing->fromOwn, 2.0f);
}

}  // namespace
}  // namespace kestrow::app
