/*
 * Shifts and tilts layers as the device's acceleration changes, spins objects, and builds strip
 * meshes from points. A PerspectiveSimulation records itself in the registry when it awakes; each
 * frame a PerspectiveLayer looks it up there, turns the recent change of its acceleration into a
 * damped offset, and places its transform around the position saved in Start. Without a registered
 * simulation a layer's Update changes nothing. The rotating component and the line builder share
 * no state with the layers.
 */
#include "ui/space/PerspectiveLayer.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/Renderer.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::ui {

using engine::Vector2;
using engine::Vector3;

namespace detail {

// The registry's record of the simulation that woke last.
struct PerspectiveSimulationSlot {
    // The registry shares ownership of this record, which can outlast the simulation, so readers
    // must expect Get to return null.
    engine::Handle<PerspectiveSimulation> latest;
};

}  // namespace detail

// --- PerspectiveSimulation

void PerspectiveSimulation::Awake() {
    framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    if (registry == nullptr) {
        return;
    }
    auto slot = std::make_shared<detail::PerspectiveSimulationSlot>();
    slot->latest = this;
    registry->SetService(typeid(detail::PerspectiveSimulationSlot), std::move(slot));
}

PerspectiveSimulation* PerspectiveSimulation::In(const framework::RegistryBase& registry) {
    KESTROW_PATCHABLE_STATIC(PerspectiveSimulation, In, registry);
    // The cast relies on Awake registering the slot under this same type.
    const auto* slot = static_cast<const detail::PerspectiveSimulationSlot*>(
        registry.FindService(typeid(detail::PerspectiveSimulationSlot)));
    return slot != nullptr ? slot->latest.Get() : nullptr;
}

Vector3 PerspectiveSimulation::Acceleration() const {
    KESTROW_PATCHABLE(PerspectiveSimulation, Acceleration);
    return engine::Input::acceleration();
}

// --- PerspectiveLayer

Vector2 PerspectiveLayer::offsetPos() const {
    KESTROW_PATCHABLE(PerspectiveLayer, offsetPos);
    return m_offsetPos;
}

Vector2 PerspectiveLayer::frameAcc() const {
    KESTROW_PATCHABLE(PerspectiveLayer, frameAcc);
    return m_frameAcc;
}

void PerspectiveLayer::Start() {
    startPosition = transform().localPosition();
    frameAccHistory.fill(Vector3::zero());
    m_started = true;
}

void PerspectiveLayer::Update() {
    const framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    const PerspectiveSimulation* simulation =
        registry != nullptr ? PerspectiveSimulation::In(*registry) : nullptr;
    if (simulation == nullptr) {
        return;
    }
    // Old movement decays before this frame's push is added, so with damping below 1 a device at
    // rest lets the layer drift back.
    m_offsetPos = m_offsetPos * damping;
    Vector3 a = simulation->Acceleration();
    if (disableInBattle) {
        if (const auto* states = app::FindFace<app::IGameStates>();
            states != nullptr && states->isInBattle()) {
            // Zero still enters the history instead of ending the update, so after MaxHistory such
            // frames the change is zero and only the damping acts.
            a = Vector3::zero();
        }
    }
    currHistoryIndex = (currHistoryIndex + 1) % MaxHistory;
    frameAccHistory[static_cast<std::size_t>(currHistoryIndex)] = a;
    // The change of acceleration over about five frames: the newest five against the oldest five.
    Vector3 newest;
    Vector3 oldest;
    // Newest samples are read backwards from the current index, oldest forwards from the slot
    // after it. With ten slots and index 3 these are 3, 2, 1, 0, 9 and 4 to 8; adding MaxHistory
    // keeps the remainder from going negative.
    for (int i = 0; i < MaxHistory / 2; ++i) {
        newest = newest +
                 frameAccHistory[static_cast<std::size_t>((currHistoryIndex - i + MaxHistory) % MaxHistory)];
        oldest = oldest + frameAccHistory[static_cast<std::size_t>((currHistoryIndex + 1 + i) % MaxHistory)];
    }
    const Vector3 d = (newest - oldest) / static_cast<float>(MaxHistory / 2);
    // InvertAcc swaps the axes as well as a sign: a change of (1, 2) gives (2, -1) with it and (1,
    // -2) without.
    m_frameAcc = InvertAcc ? Vector2{d.y, -d.x} : Vector2{d.x, -d.y};
    m_frameAcc = {m_frameAcc.x * offsetSensitive.x, m_frameAcc.y * offsetSensitive.y};
    // Limits the length but keeps the direction: with maxAcc 2, (3, 4) becomes (1.2, 1.6).
    if (m_frameAcc.magnitude() > maxAcc) {
        m_frameAcc = m_frameAcc.normalized() * maxAcc;
    }
    m_offsetPos = m_offsetPos + m_frameAcc * engine::Time::deltaTime();
    // Only these copies are clamped. The stored offset may pass 1, and the layer then rests at its
    // limit until that value falls back.
    const float lx = std::clamp(m_offsetPos.x, -1.0f, 1.0f);
    const float ly = std::clamp(m_offsetPos.y, -1.0f, 1.0f);
    engine::Transform& t = transform();
    t.SetLocalPosition(startPosition +
                       Vector3(lx * positionScale * margin.x, ly * positionScale * margin.y, 0.0f));
    t.SetEulerAngles({ly * rotationScale * margin.y * 0.1f, lx * rotationScale * margin.x * 0.1f, 0.0f});
    // Comes last because it replaces the rotation set above and aims from the new position.
    if (engine::Transform* target = lookat.Get()) {
        t.LookAt(*target, Vector3::up());
    }
}

void PerspectiveLayer::OnDisable() {
    // Before Start there is no saved position to restore, and the layer would jump to the field's
    // initial value.
    if (!m_started) {
        return;
    }
    transform().SetLocalPosition(startPosition);
    transform().SetRotation(engine::Quaternion::identity());
}

// --- GameObjectRotate

void GameObjectRotate::Awake() {
    m_transformCached = &transform();
}

void GameObjectRotate::Update() {
    if (engine::Transform* t = m_transformCached.Get()) {
        // speedFactor is in turns per second: 0.5 gives 180 degrees each second.
        t->Rotate(axis, speedFactor * 360.0f * engine::Time::deltaTime(), engine::Space::Self);
    }
}

// --- GraphicsTools

engine::GameObject* GraphicsTools::CreateLine(std::span<const Vector3> points, float width,
                                              std::shared_ptr<engine::rendering::Material> material) {
    KESTROW_PATCHABLE_STATIC(GraphicsTools, CreateLine, points, width, material);
    if (points.size() < 2) {
        return nullptr;
    }
    engine::GameObject& go = engine::GameObject::Create("CustomLine");
    auto mesh = std::make_shared<engine::rendering::Mesh>();
    for (const Vector3& p : points) {
        mesh->vertices.push_back(p);
        // Each point gives two vertices, the lower at 2i and the upper at 2i + 1; the index
        // arithmetic below depends on this order.
        mesh->vertices.push_back(p + Vector3::up() * width);
    }
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        const int v = 2 * i;
        // Two triangles fill the quad between neighbouring points, both wound the same way. The
        // second segment has v = 2 and adds 2, 4, 3 and 4, 5, 3.
        for (int index : {v, v + 2, v + 1, v + 2, v + 3, v + 1}) {
            mesh->triangles.push_back(index);
        }
    }
    go.AddComponent<engine::rendering::MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<engine::rendering::MeshRenderer>().SetSharedMaterial(std::move(material));
    return &go;
}

}  // namespace kestrow::ui
