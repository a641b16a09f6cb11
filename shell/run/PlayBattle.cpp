#include "shell/run/PlayBattle.h"

#include <sys/resource.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "app/modules/RunPresses.h"
#include "app/text/LT.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/hud/GameplayHintModule.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/ITouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/ui/StackProxy.h"
#include "presentation/audio/PlayerAudios.h"
#include "shell/BattleStates.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/HomePopUps.h"
#include "shell/run/PlayQuick.h"
#include "shell/run/ResultScreens.h"
#include "shell/run/RunAim.h"
#include "shell/run/RunArms.h"
#include "shell/run/RunDressing.h"
#include "shell/run/RunGuides.h"
#include "shell/run/RunLife.h"
#include "shell/run/RunMarks.h"
#include "shell/run/RunModes.h"
#include "shell/run/RunMoves.h"
#include "shell/run/RunPictures.h"
#include "shell/run/RunPresent.h"
#include "shell/run/RunRoster.h"
#include "shell/run/RunSight.h"
#include "shell/run/RunSkills.h"
#include "shell/run/RunVisor.h"

namespace kestrow::app {

namespace {

using battle::EInputType;
using battle::InputState;

constexpr float kRadToDeg = 57.29578f;
// The widest turn a finger makes in one frame, degrees.
constexpr float kMaxTurn = 12.0f;
// Made as the process starts, before main.
const auto kProcessStart = std::chrono::steady_clock::now();
// Frames between two looks at the skill buttons and the drops (a scene walk each).
constexpr int kSkillLookFrames = 30;
// A drop this near (metres) is worth the walk.
constexpr float kDropSight = 20.0f;
// A burst goes on while the enemy stays this near the crosshair, degrees.
constexpr float kKeepFireCone = 6.0f;
// An enemy this near the downed one it walks to is that one, metres.
constexpr float kSpareReach = 1.5f;
// Frames the fire button is held for a burst, and frames after one before a skill is started.
constexpr int kBurstFrames = 36;
constexpr int kSkillAfterFireFrames = 45;
// Frames a ready skill waits for a lull in a long fight before it is used between two bursts.
constexpr int kSkillPatienceFrames = 240;
// With no enemy nearer than this (metres) and no burst just fired, the player makes its trips over
// the map.
constexpr float kMovesClear = 10.0f;

const AbstractState* PlayBattleState(const framework::Context& context) {
    const GameManager* manager = context.get<GameManager>();
    return manager != nullptr ? manager->currentGameState() : nullptr;
}

template <class S>
bool PlayBattleIn(const framework::Context& context) {
    return dynamic_cast<const S*>(PlayBattleState(context)) != nullptr;
}

bool PlayBattleModuleOpen(const framework::Context& context, std::string_view name) {
    auto* registry = context.registryOrNull();
    const auto* module =
        registry != nullptr
            ? dynamic_cast<const framework::MediatorBase*>(registry->GetController(std::string(name)))
            : nullptr;
    return module != nullptr && module->IsActive();
}

}  // namespace

// What the player keeps between frames of the battle.
struct PlayBattle::Impl {
    RunTrigger trigger;
    // Frames since the fire button was last held: a fight goes on between two bursts.
    int sinceFire = 0;
    // Frames since a skill was last under way: a ready skill waits for a lull, not for ever.
    int sinceSkill = 0;
    engine::Vector2 walk;
    int walkFrames = 0;
    // The way the player looks around while it sees nobody: +1 or -1.
    float scan = 1.0f;
    bool dead = false;
    bool livedOnce = false;
    int deadFrames = 0;
    int reviveWait = 0;
    // Frames since this death's replay showed.
    int replayFrames = 0;
    bool revivePressed = false;
    // The revive button's press while it waits for its frame: a revival that comes first (a
    // slow client's death outlasts the server's revive time) drops it, as the button goes.
    engine::Handle<RunPresses> revivePress;
    std::int64_t pickupsSeen = 0;
    // The drop it walks to while it sees no enemy.
    std::optional<engine::Vector3> drop;
    int dropFrames = 0;
    std::string score;
    RunSkillButtons skills;
    RunArms arms;
    // The sight, the crouch and auto fire.
    RunSight sight;
    // The drag-enabled fire button was seen turning the view.
    bool fireDragSeen = false;
    bool hudPicture = false;
    RunModes modes;
    // Where the game mode sends the player, looked at each frame.
    std::optional<engine::Vector3> modeGoal;
    // Rescues, executions, cover and hero changes.
    RunLife life;
    // The trips over the map's vault wall and off its ledge.
    RunMoves moves;
    // What the battle camera and the effects show, told once.
    RunPresent present;
    RunDressing dressing;
    RunGuides guides;
    RunVisor visor;
    RunRoster roster;
    // The lock panel and the hurt marker, pictured when first shown.
    RunMarks marks;
};

PlayBattle::PlayBattle() : m_impl(std::make_unique<Impl>()) {}
PlayBattle::~PlayBattle() = default;

void PlayBattle::SetSettings(PlayBattleSettings settings) {
    m_settings = std::move(settings);
    m_impl->skills.SetPicture([this](std::string_view what) { TakePicture(what); });
    m_impl->modes.SetPicture([this](std::string_view what) { TakePicture(what); });
    m_random.seed(m_settings.seed);
    m_results = std::make_unique<ResultScreenPresser>(m_settings.context, m_settings.report);
}

int PlayBattle::Choose(int count) {
    return count > 1 ? std::uniform_int_distribution<int>(0, count - 1)(m_random) : 0;
}

std::string PlayBattle::RunFigures() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // Real seconds since the process started: a driven run's own clock moves by frames.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
    return fmt::format("run: cpu {:.2f} s over {:.2f} s wall, peak {} MB", cpu, wall, usage.ru_maxrss / 1024);
}

void PlayBattle::Report(std::string_view line) const {
    if (m_settings.report) {
        m_settings.report(line);
    }
}

void PlayBattle::TakePicture(std::string_view what) {
    if (RunPictures* pictures = m_settings.pictures.Get()) {
        pictures->Request(what);
    }
}

bool PlayBattle::PopUpsDone() {
    if (!m_popUps) {
        m_popUps = std::make_unique<HomePopUps>(m_settings.context, m_settings.report);
    }
    m_frames = m_popUps->Step(gameObject()) ? m_frames + 1 : 0;
    if (++m_popUpFrames > kPopUpFrames) {
        End(fmt::format("home: the hall's pop-ups still open after {} frames", kPopUpFrames));
        return false;
    }
    return m_frames >= kSettleFrames;
}

void PlayBattle::End(std::optional<std::string> failure) {
    Report(RunFigures());
    if (failure && m_settings.fail) {
        m_settings.fail(std::move(*failure));
    }
    m_phase = Phase::Done;
    engine::Application::Quit();
}

void PlayBattle::PlayFrame() {
    const framework::Context& context = m_settings.context;
    auto* input = context.get<battle::InputManager>();
    auto* registry = context.registryOrNull();
    auto* world = context.proxy<battle::BattleSceneProxy>();
    if (input == nullptr || registry == nullptr || world == nullptr) {
        return;
    }
    Impl& self = *m_impl;
    self.present.Watch(context, [this](std::string_view line) { Report(line); });
    self.dressing.Watch(context, gameObject(), [this](std::string_view line) { Report(line); });
    self.guides.Watch(*world, [this](std::string_view line) { Report(line); });
    self.visor.Watch(context, [this](std::string_view line) { Report(line); });
    self.roster.Watch(context, [this](std::string_view line) { Report(line); });
    auto chance = [this](int in) { return std::uniform_int_distribution<int>(0, in - 1)(m_random) == 0; };

    // The kill notices and the pickups the feed took since the last frame.
    self.marks.KillNotices(*registry, [this](std::string_view line) { Report(line); });
    const auto* hintModule =
        dynamic_cast<const framework::MediatorBase*>(registry->GetController("GameplayHint"));
    const auto* hint = hintModule != nullptr
                           ? dynamic_cast<const battle::GameplayHintView*>(hintModule->viewComponent())
                           : nullptr;
    if (hint != nullptr && hint->pickupCount() > self.pickupsSeen) {
        self.pickupsSeen = hint->pickupCount();
        Report(fmt::format("battle: pickup {}", hint->lastPickup()));
    }

    self.moves.TellStaggersAgain(*world, [this](std::string_view line) { Report(line); });

    // The scores: the own side's kills to the others'.
    battle::PlayerEntity* own = world->mainPlayer();
    const auto* ownData = own != nullptr ? dynamic_cast<const data::PlayerData*>(own->data.get()) : nullptr;
    if (const auto* info = context.proxy<battle::BattleInfoProxy>(); info != nullptr && ownData != nullptr) {
        int ours = 0;
        int theirs = 0;
        for (const auto& [id, score] : info->scores()) {
            const battle::PlayerEntity* player = world->GetPlayer(id);
            const bool friendly = player != nullptr && player->data != nullptr
                                      ? player->data->camp() == ownData->camp()
                                      : id == world->MainPlayerID();
            (friendly ? ours : theirs) += score.kill;
        }
        std::string line = fmt::format("battle: score {}:{}", ours, theirs);
        if (line != self.score && (ours > 0 || theirs > 0)) {
            self.score = line;
            Report(line);
        }
    }

    // The death screen: wait on it, then its revive button.
    const bool dead = PlayBattleModuleOpen(context, "Dead") || (ownData != nullptr && !ownData->isAlive());
    // A player the room has not yet given a life waits on the same screen, but has not died.
    self.livedOnce = self.livedOnce || (ownData != nullptr && ownData->isAlive());
    if (dead != self.dead) {
        self.dead = dead;
        if (dead) {
            Report(self.livedOnce ? "battle: death" : "battle: no life yet, waiting for the room's revival");
            self.skills.OnDeath();
            self.deadFrames = 0;
            self.replayFrames = 0;
            self.revivePressed = false;
            self.reviveWait = std::uniform_int_distribution<int>(20, 60)(m_random);
            self.trigger.Release();
            self.arms.Reset();
            self.sight.Reset();
            self.moves.Reset();
            input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{}));
        } else {
            Report("battle: revive");
            self.life.Revived();
            if (RunPresses* press = self.revivePress.Get()) {
                press->SetEnabled(false);
                engine::Object::Destroy(press);
            }
            self.revivePress = {};
        }
    }
    if (dead) {
        self.marks.DeathReplay(*world, [this](std::string_view line) { Report(line); });
        self.skills.StepDead(*world, [this](std::string_view line) { Report(line); });
        // It watches its death's replay to the death again before it changes hero or revives; a
        // replay that does not get there, or none, is waited for as long.
        constexpr int kNoReplayFrames = 150;
        constexpr int kReplayFrames = 150;
        ++self.deadFrames;
        if (self.marks.replaySeen()) {
            ++self.replayFrames;
        }
        const bool replayDone = self.marks.replayDeathSeen() || self.replayFrames > kReplayFrames;
        const int watched = self.marks.replaySeen() ? (replayDone ? self.replayFrames : 0)
                                                    : std::max(0, self.deadFrames - kNoReplayFrames);
        if (self.life.Dead(watched, m_random, gameObject(),
                           [this](std::string_view line) { Report(line); })) {
            return;
        }
        if (watched >= self.reviveWait && !self.revivePressed &&
            FindPressTarget("DeadUIStateView/RebornButton") != nullptr) {
            self.revivePressed = true;
            auto& press = gameObject().AddComponent<RunPresses>();
            // The battle may end before the press is due, and the button goes with the screen.
            press.SetLetGo(true);
            press.SetPresses({TimedPress{std::string("DeadUIStateView/RebornButton"),
                                         engine::Time::realtimeSinceStartupAsDouble()}});
            self.revivePress = engine::Handle<RunPresses>(&press);
        }
        return;
    }
    if (ownData == nullptr) {
        return;
    }

    // The nearest enemy it can see: a perception record of a living enemy in front of it.
    const battle::Aim* aim = battle::Aim::In(*registry);
    const battle::PlayerEntity* target = RunNearestEnemy(*registry);
    const engine::Ray view = aim != nullptr ? aim->aimScreenPointToRay() : engine::Ray();
    const float nearest =
        target != nullptr ? engine::Vector3::Distance(target->GetPosition(), view.origin) : 0.0f;

    // A drop lying near, looked for now and then: it walks there while it sees no enemy.
    const engine::Vector3 at = own->GetPosition();
    if (++self.dropFrames >= kSkillLookFrames) {
        self.dropFrames = 0;
        self.drop.reset();
        float closest = kDropSight;
        for (const battle::SuppliesItem* item : engine::Object::FindObjectsOfType<battle::SuppliesItem>()) {
            const float d = engine::Vector3::Distance(item->transform().position(), at);
            if (item->suppliesState() == battle::ESuppliesState::active && item->eatedByPlayerID == 0 &&
                d < closest) {
                closest = d;
                self.drop = item->transform().position();
            }
        }
    }
    const RunLife::Steer steer = self.life.Live(*world, target, self.drop, gameObject(),
                                                [this](std::string_view line) { Report(line); });
    if (steer.goal) {
        self.drop = steer.goal;
    } else if (self.modeGoal) {
        self.drop = self.modeGoal;
    }
    if (!steer.picture.empty()) {
        TakePicture(steer.picture);
    }
    self.marks.Frame([this](std::string_view line) { Report(line); },
                     [this](std::string_view what) { TakePicture(what); });
    if (const auto* ownCtrl = battle::AsBattlePlayer(own)) {
        self.marks.Sounds(ownCtrl->audios().played(), [this](std::string_view line) { Report(line); });
    }
    const bool toDrop = (target == nullptr || steer.goal.has_value()) && self.drop.has_value();
    const auto* ownCtrl = dynamic_cast<const battle::IMainPlayerCtrl*>(own);
    const bool moving = self.moves.Frame(
        gameObject(), *registry, at, view, ownCtrl != nullptr ? ownCtrl->mainPlayerState() : nullptr,
        (target == nullptr || nearest > kMovesClear) && self.sinceFire >= kSkillAfterFireFrames && !toDrop &&
            !self.modeGoal,
        *input, m_random, [this](std::string_view line) { Report(line); });

    // The touch pad: toward the enemy or the drop, or looking around.
    engine::Vector2 turn{self.scan * 4.0f, 0.0f};
    // On its way to a goal with an enemy in sight (cover, a downed mate), it keeps the crosshair
    // on the enemy and steers the joystick toward the goal.
    const bool faceEnemy = toDrop && target != nullptr;
    if (faceEnemy) {
        turn = RunTurnToward(view, target->GetPosition());
    } else if (toDrop) {
        const engine::Vector3 to = *self.drop - at;
        const float yaw = std::atan2(view.direction.x, view.direction.z) * kRadToDeg;
        turn = {std::clamp(RunTurn(yaw, std::atan2(to.x, to.z) * kRadToDeg) * 0.5f, -kMaxTurn, kMaxTurn),
                0.0f};
    } else if (target != nullptr) {
        turn = RunTurnToward(view, target->GetPosition());
    } else if (chance(90)) {
        self.scan = -self.scan;
    }
    // An instant skill under way (a knife about to leave the hand) keeps the view where it was aimed.
    const battle::MainPlayerState* acting = ownCtrl != nullptr ? ownCtrl->mainPlayerState() : nullptr;
    if (moving || (acting != nullptr && acting->actionStateType() == battle::EActionState::ChargeSkill)) {
        turn = {};
    }
    if (std::abs(turn.x) > 0.01f || std::abs(turn.y) > 0.01f) {
        input->Push(InputState(EInputType::AimRotate, turn));
    }

    // The joystick: toward a far enemy, sideways near one, a walk of its own choice without one.
    if (moving) {
        // The trip holds the stick; its lift leaves it at rest.
        self.walk = {};
        self.walkFrames = 0;
    } else if (faceEnemy) {
        const engine::Vector3 to = *self.drop - at;
        const float yaw = std::atan2(view.direction.x, view.direction.z);
        const float rel = std::atan2(to.x, to.z) - yaw;
        const engine::Vector2 toward{std::sin(rel), std::cos(rel)};
        if ((toward - self.walk).sqrMagnitude() > 0.04f) {
            self.walk = toward;
            input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{toward}));
        }
        self.walkFrames = 0;
    } else if (self.sight.wantsStill()) {
        // A crouch in a quiet moment: the stick at rest.
        if (self.walk != engine::Vector2{}) {
            self.walk = {};
            input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{}));
        }
        self.walkFrames = 0;
    } else if (toDrop) {
        const engine::Vector2 ahead{0.0f, 1.0f};
        if (self.walk != ahead) {
            self.walk = ahead;
            input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{ahead}));
        }
        self.walkFrames = 0;
    } else if (self.modeGoal && target != nullptr) {
        // Fighting on the way to where the mode wants it: the stick toward the goal as the view
        // stands.
        const engine::Vector3 to = *self.modeGoal - at;
        const float yaw = std::atan2(view.direction.x, view.direction.z);
        engine::Vector2 walk{to.x * std::cos(yaw) - to.z * std::sin(yaw),
                             to.x * std::sin(yaw) + to.z * std::cos(yaw)};
        walk = walk.sqrMagnitude() > 1.0f ? walk.normalized() : walk;
        if ((walk - self.walk).sqrMagnitude() > 0.01f) {
            self.walk = walk;
            input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{walk}));
        }
        self.walkFrames = 0;
    } else if (--self.walkFrames <= 0) {
        self.walkFrames =
            std::uniform_int_distribution<int>(kWalkChoiceFrames / 2, kWalkChoiceFrames * 2)(m_random);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        engine::Vector2 walk{unit(m_random), unit(m_random)};
        if (target != nullptr) {
            walk = nearest > 12.0f
                       ? engine::Vector2{unit(m_random) * 0.3f, 1.0f}
                       : engine::Vector2{unit(m_random) > 0 ? 1.0f : -1.0f, unit(m_random) * 0.3f};
        }
        if (chance(6)) {
            walk = {};
        }
        self.walk = walk.sqrMagnitude() > 1.0f ? walk.normalized() : walk;
        input->Push(InputState(EInputType::JoystickChanged, battle::TJoystickValue{self.walk}));
    }

    // The fire button while the crosshair rests on an enemy; the reload button on an empty magazine.
    const data::battle::GunData* gun = ownData->GetCurrentWeaponData();
    const bool empty = gun != nullptr && gun->isCurrentMagazineIsEmpty();
    // A downed enemy it walks to for the finish is spared, and one the own knife marked, which the
    // cut finishes; the others are not.
    const bool spare = (steer.holdFire && target != nullptr && steer.goal &&
                        engine::Vector3::Distance(target->GetPosition(), *steer.goal) < kSpareReach) ||
                       (target != nullptr && RunKnifeMarked(*target, ownData->id));
    const bool blocked = empty || self.skills.busy(*world) || spare;
    const bool onEnemy = aim != nullptr && aim->aimTargetIsEnemy() && !blocked;
    // A burst under way goes on while the enemy stays near the crosshair: a moving enemy slips off
    // it now and then, and a thumb does not lift for that.
    const bool burst = self.trigger.held() && !blocked && target != nullptr &&
                       RunOffAim(view, target->GetPosition()) < kKeepFireCone;
    // The HUD mid-battle: once the fight has scored, or once the player has been in it a while.
    if (!self.hudPicture && m_battleFrames >= kHudPictureFrames &&
        (!self.score.empty() || m_battleFrames >= kHudPictureLateFrames)) {
        self.hudPicture = true;
        TakePicture("hud");
        self.sight.AllowAutoFire();
    }
    const bool launching = self.arms.launching() && !empty;
    // With auto fire on the assist fires and the fire button is hidden: the thumb rests.
    if (self.sight.autoFire() || (!launching && (blocked || (target == nullptr && !onEnemy)))) {
        // Nothing to shoot at, or the thumb is wanted elsewhere: lifted at once.
        self.trigger.Release();
    }
    if (!self.sight.autoFire()) {
        self.trigger.Step(gameObject(), onEnemy || burst || launching,
                          RunArms::PressFrames(gun, kBurstFrames), RunTrigger::kLeastHoldFrames);
    }
    // The thumb's slide on the held fire button: the button follows it and the view turns.
    if (!self.fireDragSeen && self.trigger.held()) {
        const auto* pad = context.get<battle::ITouchPad>();
        const engine::GameObject* fire = FindPressTarget(RunTrigger::kFireButton);
        const auto* rect = fire != nullptr ? engine::ui::RectTransformOf(*fire) : nullptr;
        if (pad != nullptr && rect != nullptr && rect->anchoredPosition() != engine::Vector2{}) {
            self.fireDragSeen = true;
            Report("battle: the fire button follows the thumb and turns the view");
        }
    }
    self.sinceFire = self.trigger.held() ? 0 : self.sinceFire + 1;
    self.sinceSkill = self.skills.busy(*world) ? 0 : self.sinceSkill + 1;
    // The weapon buttons: reload, a handed gun, the other gun now and then.
    self.arms.Listen(context);
    self.arms.Frame(
        gameObject(), *ownData, ownCtrl != nullptr ? ownCtrl->mainPlayerState() : nullptr, target != nullptr,
        onEnemy, self.trigger.held(), m_random, [this](std::string_view line) { Report(line); },
        [this](std::string_view what) { TakePicture(what); });
    if (const battle::MainPlayerState* state = ownCtrl != nullptr ? ownCtrl->mainPlayerState() : nullptr;
        state != nullptr && !self.trigger.held() && !self.arms.reloading() && !moving &&
        !self.skills.busy(*world)) {
        // A skill under way (a riot shield raises the sight itself) leaves the sight's buttons be.
        self.sight.Frame(gameObject(), *state, battle::Assist::In(*registry), gun,
                         target != nullptr ? std::max(nearest, 0.01f) : 0.0f, self.walk == engine::Vector2{},
                         [this](std::string_view line) { Report(line); });
    }

    self.skills.StepRiot(gameObject(), *world, [this](std::string_view line) { Report(line); });
    // The skill buttons: each used when ready, as a thumb presses it; not while reloading, as a
    // skill's press would cut the reload short, nor on a trip over the map, nor while a launcher
    // is raised, nor while the fire button is held, nor in the middle of a fight (a skill's press
    // and its cast keep the thumb off the fire button) unless it is aimed at the enemy under the
    // crosshair, between two bursts; nor while it hands points in, its thumb on the hand-in button.
    if (!self.arms.reloading() && !moving && !self.arms.launching() && !ownData->isSubmitingResource) {
        const bool aimedAtEnemy = aim != nullptr && aim->aimTargetIsEnemy();
        RunSkillButtons::Fight fight;
        fight.onEnemy = aimedAtEnemy;
        fight.fireDown = self.trigger.held();
        fight.midFight = aimedAtEnemy || self.trigger.held() ||
                         (self.sinceFire < kSkillAfterFireFrames && self.sinceSkill < kSkillPatienceFrames);
        self.skills.Step(
            gameObject(), *world, fight, [this](int count) { return Choose(count); },
            [this](std::string_view line) { Report(line); });
    }
}

void PlayBattle::Update() {
    if (m_phase == Phase::Done) {
        return;
    }
    const framework::Context& context = m_settings.context;
    switch (m_phase) {
        case Phase::Road:
            if (!m_settings.roadToHome || m_settings.roadToHome()) {
                m_phase = Phase::Hall;
                m_frames = 0;
                m_popUpFrames = 0;
            }
            break;
        case Phase::Hall:
            if (PopUpsDone()) {
                Report(fmt::format("play: pressing {}, seed {}", PlayQuick::kBattleButton, m_settings.seed));
                m_results->NoteAccountBefore();
                gameObject().AddComponent<RunPresses>().SetPresses({TimedPress{
                    std::string(PlayQuick::kBattleButton), engine::Time::realtimeSinceStartupAsDouble()}});
                m_phase = Phase::Pressed;
                m_frames = 0;
            }
            break;
        case Phase::Pressed:
            if (PlayBattleIn<GameplayState>(context)) {
                Report("play: in the room");
                m_phase = Phase::Battle;
                m_battleFrames = 0;
            }
            break;
        case Phase::Battle: {
            if (!PlayBattleIn<GameplayState>(context)) {
                Report(fmt::format("play: the battle ended after {} frames", m_battleFrames));
                m_phase = Phase::Leaving;
                break;
            }
            if (++m_battleFrames > m_settings.frames) {
                End(fmt::format("battle: time-out after {} frames", m_settings.frames));
                break;
            }
            if (const auto opened = m_results->Step(gameObject())) {
                TakePicture(*opened);
            }
            m_impl->modeGoal = m_impl->modes.Step(context, gameObject(), !m_results->seen().empty(),
                                                  [this](std::string_view line) { Report(line); });
            // Once the battle's end shows, the player reads its screens.
            if (m_results->seen().empty()) {
                PlayFrame();
            }
            break;
        }
        case Phase::Leaving:
            if (PlayBattleIn<MainUIState>(context)) {
                Report("play: back in the hall");
                m_results->ReportAccountAfter();
                m_phase = Phase::Home;
                m_frames = 0;
                m_popUpFrames = 0;
            }
            break;
        case Phase::Home:
            if (PopUpsDone()) {
                End(std::nullopt);
            }
            break;
        case Phase::Done:
            break;
    }
}

}  // namespace kestrow::app
