#pragma once
// What the presentation services need to know of a running battle, declared here and supplied by
// the battle world while a battle runs. With none registered (the hall, most tests) effects sit in
// distance bucket 0, bare-position effects are not shown and synchronised triggers fire
// unsynchronised.

#include <memory>
#include <optional>

#include "engine/Frustum.h"
#include "engine/Math.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::presentation {

class IBattleFacts {
public:
    virtual ~IBattleFacts() = default;
    // The main player's world position; nothing while there is no main player.
    virtual std::optional<engine::Vector3> MainPlayerPosition() const = 0;
    // The frustum planes of the main player's camera in this frame.
    virtual std::optional<engine::FrustumPlanes> CameraFrustumPlanes() const = 0;
    // Seconds of battle elapsed.
    virtual std::optional<float> BattleElapsedTime() const = 0;
    // Whether the main player wears the tactical visor now.
    virtual bool MainPlayerUsingTacticalVisor() const { return false; }
};

// A service of the battle's registry; the battle world registers on start and takes it away at its
// end.
void RegisterBattleFacts(framework::RegistryBase& registry, std::shared_ptr<IBattleFacts> facts);
void UnregisterBattleFacts(framework::RegistryBase& registry);
// The facts registered in `registry`, or nullptr (also without a registry).
const IBattleFacts* BattleFactsOf(const framework::RegistryBase* registry);

}  // namespace kestrow::presentation
