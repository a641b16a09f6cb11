#pragma once
// What the local player's controller is handed beside the services every player gets: the maker
// of its action machine, sight machine and guns (the real machines plug in here), and its links to
// the senders, the ping, the replay and the world. Each link may be missing; the controller then
// does without that piece.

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

namespace kestrow::battle {

class BattlePlayerProxy;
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

struct LocalPlayerServices {
    std::shared_ptr<ILocalPlayerMachines> machines;
    // Where the move frames and fire reports go; empty once the proxy is gone.
    std::weak_ptr<BattlePlayerProxy> senders;
    // The ping probe of a move frame, sent at once.
    std::function<void(std::int64_t frameId)> addFrameStart;
    std::function<bool()> autoFireOption;
    // The local configuration's switch that shows the server's own view of this player.
    std::function<bool()> enableServerPlayer;
    std::function<bool()> pickWeaponMode;
    // The replay copy of the local player (id 0); none while it does not exist.
    std::function<NetPlayerCtrl*()> replayCopy;
    // The death replay: discard the recording and replay the killing summoned object; stop it.
    std::function<void(std::int32_t summonedID, const engine::Vector3& firePosition)> startSummonedReplay;
    std::function<void()> endSummonedReplay;
    std::function<void()> stopReplay;
    // The weapon drops of the world, appended to `out`.
    std::function<void(std::vector<WeaponDropSpot>& out)> weaponDrops;
    std::function<std::optional<LocalCameraView>()> camera;
    // The hero's pick reach; zero without its row.
    std::function<PickWeaponReach(std::int32_t professionID)> pickReach;
    // A buff named `effectName` applied to `value`; empty while the player has none.
    std::function<std::optional<float>(const std::string& effectName, float value)> buffResult;
    // The outline renderer of the main camera, switched on while any player shows an outline.
    std::function<void(bool enabled)> outlineRenderer;
    // The bodies the movement is pushed out of: up to `capacity` into `out`; returns how many.
    std::function<int(MoveNeighbour* out, int capacity)> neighbours;
};

}  // namespace kestrow::battle
