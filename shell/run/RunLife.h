#pragma once
// The headless player's life on the field, as a player plays it: it walks to a downed mate lying
// near and rescues it, and to a downed enemy and finishes it, with the button panel's rescue or
// execution button; it takes cover behind a wall while its life is low and an enemy sees it; and
// on some deaths it changes hero on the death screen (its change-hero button, then the hero
// screen's confirm) rather than waiting for the revival.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::battle {
class BattleSceneProxy;
class PlayerEntity;
}  // namespace kestrow::battle

namespace kestrow::app {

class RunPresses;

class RunLife {
public:
    // A downed player this near (metres) is worth the walk.
    static constexpr float kDownedSight = 30.0f;
    // Below this share of its life the player looks for cover from an enemy it sees.
    static constexpr float kLowLife = 0.3f;
    // Frames between two presses of one button, and between two looks for cover.
    static constexpr int kPressFrames = 20;
    static constexpr int kCoverFrames = 30;

    using Report = std::function<void(std::string_view)>;

    // What the living player does instead of the fight this frame: where to walk, and whether to
    // keep its finger off the fire button.
    struct Steer {
        std::optional<engine::Vector3> goal;
        bool holdFire = false;
        // A picture to take this frame (the rescue button, the treatment bar), once a run each.
        std::string_view picture;
    };

    // `drop` is the drop the player walks to while it sees no enemy, if any.
    Steer Live(battle::BattleSceneProxy& world, const battle::PlayerEntity* enemy,
               const std::optional<engine::Vector3>& drop, engine::GameObject& driver, const Report& report);
    // A frame of the death screen; true while the hero change is under way (the revive button
    // waits). `random` chooses which deaths change hero.
    bool Dead(int deadFrames, std::mt19937_64& random, engine::GameObject& driver, const Report& report);
    // The player is back: the next death chooses anew.
    void Revived();

    // Where to stand, `around` the player, so that a wall stands between it and an enemy's eyes at
    // `enemy`; none when no point of the ring is hidden.
    static std::optional<engine::Vector3> CoverPoint(const engine::Vector3& around,
                                                     const engine::Vector3& enemy);

private:
    // A press of `path` now; it waits for its frame as a finger does.
    void Press(engine::GameObject& driver, std::string_view path);
    // A pending press whose button went (hidden, a death closed its panel) is taken back: a
    // player does not press what is not there.
    void DropGonePresses();

    struct PendingPress {
        engine::Handle<RunPresses> press;
        std::string path;
    };
    std::vector<PendingPress> m_pending;

    // Runs to a far goal now and then: the joystick dragged past its rush ring.
    void RushIfFar(const engine::Vector3& goal, const engine::Vector3& at, engine::GameObject& driver,
                   const Report& report);

    enum class HeroChange { undecided, no, waiting, pressed, confirmed };
    HeroChange m_heroChange = HeroChange::undecided;
    int m_pressFrames = 0;
    int m_coverFrames = 0;
    int m_rushFrames = 0;
    // Frames until the treatment bar's picture after the first rescue; -1: taken or not due.
    int m_rescuePictureIn = -1;
    bool m_operatePictured = false;
    std::optional<engine::Vector3> m_cover;
    bool m_inCover = false;
};

}  // namespace kestrow::app
