#pragma once
// The headless player's trips over the map's obstacles, as a player makes them: the joystick held
// forward while the view turns along the map's navigation toward each point of the way, into the low wall
// that the map marks for a vault (the vault starts once the run at it has lasted), and up the stairs onto the
// ledge, where the jump button is pressed at its edge for the drop. It makes them while no enemy is near and
// nothing else calls it away; `random` chooses when a life's trip starts. Each action state the trips lead to
// is told once it is entered.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "battle/player/PlayerActionBehaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::battle {
class BattleSceneProxy;
class InputManager;
class MainPlayerState;
}  // namespace kestrow::battle

namespace kestrow::app {

class RunPresses;

class RunMoves {
public:
    static constexpr std::string_view kJoystick = "JoystickView/Joystick";
    static constexpr std::string_view kJumpButton = "GamePlayButtonView/JumpButton";
    // The crouch button pressed on the move is a roll: once a run, this many frames into a walk,
    // or out of a run (the stick past its rush ring), whichever comes first.
    static constexpr std::string_view kSquatButton = "GamePlayButtonView/SquatButton";
    static constexpr int kRollAfterFrames = 30;
    // The markers of the ledge's way in the map: the foot of its stairs and the point before its
    // drop where the jump is pressed.
    static constexpr std::string_view kStairsFoot = "LedgeStairsFoot";
    static constexpr std::string_view kLedgeEdge = "LedgeEdge";
    // The joystick's finger, apart from the other drivers' fingers.
    static constexpr int kStickFinger = 8;
    // Frames a point of the way may take before the trip is given up for this life.
    static constexpr int kLegFrames = 300;
    // Frames in the battle before the first trip.
    static constexpr int kFirstTripFrames = 10;

    using Report = std::function<void(std::string_view)>;

    // One frame while the player lives; `free` nothing else wants the stick or the view now (no
    // enemy near, no goal). True while a trip steers: the caller leaves the stick and the view.
    bool Frame(engine::GameObject& driver, framework::GameFacade& registry, const engine::Vector3& at,
               const engine::Ray& view, const battle::MainPlayerState* state, bool free,
               battle::InputManager& input, std::mt19937_64& random, const Report& report);
    // A death ends the trip under way; the next life starts it again.
    void Reset();
    // Each player, the own one or another, staggered again while its first stagger lasted (its
    // animation's stagger-again trigger), told once.
    void TellStaggersAgain(battle::BattleSceneProxy& world, const Report& report);
    bool vaulted() const { return m_vaulted; }
    bool fell() const { return m_fell; }

private:
    enum class Leg { Walk, Vault, Climb, Jump };
    struct Point {
        engine::Vector3 goal;
        Leg leg = Leg::Walk;
        float reach = 0.7f;
    };

    // The way over what is still to do, from the map's vault mark and ledge markers.
    void Plan(const engine::Vector3& at, const Report& report);
    void Hold(engine::GameObject& driver);
    void Lift();
    void Tell(const battle::MainPlayerState* state, const engine::Vector3& at, const Report& report);
    void PressRoll(engine::GameObject& driver, const Report& report);

    std::vector<Point> m_way;
    std::size_t m_next = 0;
    int m_legFrames = 0;
    // The walk's way round what stands in it, looked at again now and then.
    std::vector<engine::Vector3> m_path;
    int m_pathFrames = 0;
    std::size_t m_corner = 0;
    int m_waited = 0;
    // Frames of a life before its trip, chosen at its start; -1: not chosen yet.
    int m_delay = -1;
    bool m_planned = false;
    bool m_vaulted = false;
    bool m_fell = false;
    bool m_falling = false;
    bool m_inVault = false;
    // The roll pressed, and the states it and a stagger show as.
    bool m_rolled = false;
    int m_walkFrames = 0;
    // Where the roll under way began, and its frames.
    engine::Vector3 m_rollFrom;
    int m_rollFrames = 0;
    battle::EActionState m_told = battle::EActionState::Idle;
    std::set<std::int32_t> m_staggeredAgain;
    engine::Handle<RunPresses> m_stick;
    engine::Handle<RunPresses> m_jump;
};

}  // namespace kestrow::app
