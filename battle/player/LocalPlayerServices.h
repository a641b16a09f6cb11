#pragma once
// What the local player's controller is handed beside the services every player gets: the maker
// of its action machine, sight machine and guns (the real machines plug in here), the senders and
// the ping, and three faces: the world it acts in, the death replay and its options.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/player/LocalWeapon.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/registry/Context.h"

namespace kestrow::app {
class BattlePingProxy;
}  // namespace kestrow::app

namespace kestrow::battle {

class BattlePlayerProxy;
class MainPlayerInputHandlerController;
struct MoveNeighbour;
class NetPlayerCtrl;
class PlayerCtrlBase;
class PlayerMoveFrame;

class ILocalPlayerMachines {
public:
    virtual ~ILocalPlayerMachines() = default;
    // Both machines live on the display root.
    virtual std::unique_ptr<PlayerActionBehaviour> MakeActionBehaviour(engine::Transform& root) = 0;
    virtual std::unique_ptr<PlayerSightBehaviour> MakeSightBehaviour(engine::Transform& root) = 0;
    virtual std::unique_ptr<LocalWeapon> MakeWeapon() = 0;
    // The handlers of the controls the machines bring (fire, weapon switch), added to the
    // player's input handlers once they are made.
    virtual void AddInputHandlers(MainPlayerInputHandlerController& /*controller*/) {}
};

// A weapon drop of the world as the pick test reads it.
struct WeaponDropSpot {
    std::int32_t entityID = 0;
    // The drop row's type (5: a weapon).
    std::int32_t type = 0;
    engine::Vector3 position;
};

// The camera as the pick test and the hurt effects read it.
struct LocalCameraView {
    engine::Vector3 position;
    engine::Vector3 forward;
    // The whole vertical field of view, degrees.
    float fieldOfView = 60;
};

// The pick-weapon values of the player's hero.
struct PickWeaponReach {
    float radius = 0;
    float heightOffset = 0;
};

// The world the local player acts in: the drops it may pick, the bodies it is pushed out of, the
// camera, the hero's pick reach, its buffs and the outline renderer.
class ILocalPlayerWorld {
public:
    virtual ~ILocalPlayerWorld() = default;
    // The weapon drops of the world, appended to `out`.
    virtual void WeaponDrops(std::vector<WeaponDropSpot>& out) const = 0;
    // The bodies the movement is pushed out of: up to `capacity` into `out`; returns how many.
    virtual int Neighbours(MoveNeighbour* out, int capacity) const = 0;
    virtual std::optional<LocalCameraView> Camera() const = 0;
    // The hero's pick reach; zero without its row.
    virtual PickWeaponReach PickReach(std::int32_t professionID) const = 0;
    // A buff named `effectName` applied to `value`; empty while the player has none.
    virtual std::optional<float> BuffResult(const std::string& effectName, float value) const = 0;
    // The outline renderer of the main camera, switched on while any player shows an outline.
    virtual void SetOutlineRenderer(bool enabled) = 0;
};

// The death replay as the local player drives it.
class ILocalPlayerReplay {
public:
    virtual ~ILocalPlayerReplay() = default;
    // The replay copy of the local player (id 0); none while it does not exist.
    virtual NetPlayerCtrl* ReplayCopy() const = 0;
    // Discards the recording and replays the killing summoned object.
    virtual void StartSummonedReplay(std::int32_t summonedID, const engine::Vector3& firePosition) = 0;
    virtual void EndSummonedReplay() = 0;
    // The look at the own death is over: the others' queued moves go (when no replay plays yet)
    // and the recorded seconds start to play; false when no death's record is held.
    virtual bool PlayReplay() = 0;
    // The killer (not the local player itself) and the players dead in the record stand again for
    // the replayed seconds.
    virtual void ShowAliveForReplay(std::optional<std::int32_t> killerID) = 0;
    virtual void StopReplay() = 0;
};

// The switches the local player reads while it plays.
class ILocalPlayerOptions {
public:
    virtual ~ILocalPlayerOptions() = default;
    virtual bool AutoFire() const = 0;
    // The local configuration's switch that shows the server's own view of this player.
    virtual bool EnableServerPlayer() const = 0;
    virtual bool PickWeaponMode() const = 0;
};

// What the local player's controller is handed. A missing face reads as a world without drops,
// neighbours or camera, no replay, and every option off.
struct LocalPlayerServices {
    std::shared_ptr<ILocalPlayerMachines> machines;
    // Where the move frames and fire reports go, and the ping probe of each move frame; each
    // empty once its proxy is gone.
    std::weak_ptr<BattlePlayerProxy> senders;
    std::weak_ptr<app::BattlePingProxy> ping;
    std::shared_ptr<ILocalPlayerWorld> world;
    std::shared_ptr<ILocalPlayerReplay> replay;
    std::shared_ptr<ILocalPlayerOptions> options;
    // The client the player plays in: its input queue, vault triggers and event bus are taken
    // from it once, when the player is created.
    framework::Context client;
};

}  // namespace kestrow::battle
