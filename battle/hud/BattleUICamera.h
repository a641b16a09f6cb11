#pragma once
// What the UI helpers read of the running battle: the camera it is seen through (the scene's main
// camera), line casts against its world, and the local player's pelvis. Battle loading makes one per
// battle and hands it to the UI helpers, so world-following markers can project their targets.

#include <optional>

#include "app/ui/UIFaces.h"
#include "engine/Camera.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattleUICamera final : public app::IUIBattleCamera {
public:
    explicit BattleUICamera(framework::Context client) : m_client(std::move(client)) {}

    engine::Camera* battleCamera() const override;
    bool Linecast(const engine::Vector3& from, const engine::Vector3& to, int layerMask) const override;
    std::optional<engine::Vector3> playerPelvisPosition() const override;

private:
    framework::Context m_client;
    // Found once (the engine's look-up walks every root object), again once it is gone.
    mutable engine::Handle<engine::Camera> m_camera;
};

}  // namespace kestrow::battle
