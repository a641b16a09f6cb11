#pragma once
// What a player uses of the battle around it: the other players and their queued shots, what it
// shows beyond its own model (pooled effects, shot streaks, the sniper's warning line) and the
// main camera it is seen through. The client's come from its world, frame queue, effect pools and
// main camera; a test hands ones that record.

#include <functional>
#include <optional>

#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
class Transform;
}  // namespace kestrow::engine

namespace kestrow::battle {

class IBattlePlayer;

class IPlayerWorld {
public:
    virtual ~IPlayerWorld() = default;
    // The entity of a player in the world; nullptr once it left.
    virtual const IBattlePlayer* Player(int playerID) const = 0;
    // Where the local player stands; empty without one.
    virtual std::optional<engine::Vector3> MainPlayerPosition() const = 0;
    // Runs the queued fire packets of a shooter at once (a death shows its last shots first).
    virtual void PlayBufferedFire(int playerID) const = 0;
};

// One pooled effect to play: at a world position, or at a local position under `root`.
struct PlayerEffectRequest {
    int id = 0;
    engine::Transform* root = nullptr;
    engine::Vector3 position;
    engine::Vector3 forward;
    // Seconds; below 0: the effect's own keep time.
    float keepTime = -1;
    std::function<void(engine::GameObject*)> onPlayed;
};

class IPlayerEffects {
public:
    virtual ~IPlayerEffects() = default;
    virtual void Play(const PlayerEffectRequest& effect) const = 0;
    // A new copy of a loaded effect, answered at once; not at all while its template is not loaded.
    virtual void Get(int effectID, std::function<void(engine::GameObject*)> delivered) const = 0;
    // Loads an effect's template ahead of its first use.
    virtual void Preload(int effectID) const = 0;
    virtual void BulletTrail(const engine::Vector3& start, const engine::Vector3& end,
                             bool friendly) const = 0;
    // Turns a played effect into the sniper's warning line from `start` to `end`.
    virtual void InitSniperWarning(engine::GameObject& effect, const engine::Vector3& start,
                                   const engine::Vector3& end, float duration, bool enemy) const = 0;
};

class IPlayerCamera {
public:
    virtual ~IPlayerCamera() = default;
    // Empty without a main camera.
    virtual std::optional<engine::Vector3> Position() const = 0;
    // The point itself without a main camera.
    virtual engine::Vector3 WorldToScreen(const engine::Vector3& point) const = 0;
};

}  // namespace kestrow::battle
