#pragma once
// Depth for the flat UI: a parallax tilt of panels driven by the accelerometer (the layer also
// marks a panel's root for the sprite audit), a constant spin, and a ribbon mesh along a polyline.

#include <array>
#include <memory>
#include <span>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"
#include "scripting/PatchSlot.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::ui {

// The accelerometer's source for the layers; the last one that woke is the one in use.
class PerspectiveSimulation : public engine::Cloneable<PerspectiveSimulation> {
public:
    PerspectiveSimulation() { KESTROW_PATCHABLE_CONSTRUCTOR(PerspectiveSimulation); }

    // The last awakened simulation of `registry`; null when it is gone or none woke there.
    static PerspectiveSimulation* In(const framework::RegistryBase& registry);
    // The device's accelerometer reading.
    engine::Vector3 Acceleration() const;

protected:
    void Awake() override;
};

class PerspectiveLayer : public engine::Cloneable<PerspectiveLayer> {
public:
    static constexpr int MaxHistory = 10;

    PerspectiveLayer() { KESTROW_PATCHABLE_CONSTRUCTOR(PerspectiveLayer); }

    bool disableInBattle = false;
    float positionScale = 0.5f;
    float rotationScale = 0.5f;
    engine::Vector2 margin{100.0f, 100.0f};
    float maxAcc = 2.0f;
    bool InvertAcc = false;
    engine::Vector2 offsetSensitive{40.0f, 30.0f};
    float damping = 0.95f;
    engine::Handle<engine::Transform> lookat;

    engine::Vector2 offsetPos() const;
    engine::Vector2 frameAcc() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector2 m_offsetPos;
    engine::Vector2 m_frameAcc;
    std::array<engine::Vector3, MaxHistory> frameAccHistory{};
    int currHistoryIndex{0};
    engine::Vector3 startPosition;
    bool m_started{false};
};

class GameObjectRotate : public engine::Cloneable<GameObjectRotate> {
public:
    GameObjectRotate() { KESTROW_PATCHABLE_CONSTRUCTOR(GameObjectRotate); }

    float speedFactor = 1.0f;  // turns per second
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Transform> m_transformCached;
};

class GraphicsTools {
public:
    // A new object "CustomLine" with a vertical ribbon `width` high along the points; null for
    // fewer than two points.
    static engine::GameObject* CreateLine(std::span<const engine::Vector3> points, float width,
                                          std::shared_ptr<engine::rendering::Material> material);
};

}  // namespace kestrow::ui
