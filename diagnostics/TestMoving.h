#pragma once
// A test-scene component: first-person walking (W, A, S, D), jumping (Space) and mouse look with
// a character controller, a first-person model and a weapon made from three templates. Nothing
// in the game makes it. Developer builds only.

#if KESTROW_DEVELOPER_TOOLS

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"

namespace kestrow::diagnostics {

class TestMoving final : public engine::Cloneable<TestMoving> {
public:
    static constexpr int kFirstPersonLayer = 12;
    static constexpr float kJumpSpeed = 4.375822f;
    static constexpr float kGravity = 9.81f;
    static constexpr float kWalkSpeed = 4.0f;

    engine::Handle<engine::GameObject> physicsTemplate;
    engine::Handle<engine::GameObject> firstPersonTemplate;
    engine::Handle<engine::GameObject> weaponTemplate;

    engine::Handle<engine::Camera> m_cameraMain;
    engine::Handle<engine::physics::CharacterController> m_PlayerController;
    engine::Handle<engine::GameObject> m_1pPlayer;
    engine::Vector2 m_lastClickPnt;
    bool m_rotateInit = false;
    bool m_mouseBtnDown = false;
    float horizenRot = 0.0f;
    float verticalRot = 0.0f;
    float m_jumpSpeed = 0.0f;
    engine::Handle<engine::Transform> m_cameraBone;

    // Depth first, the object itself included; the first exact match.
    static engine::Transform* FindDescendant(engine::Transform& root, std::string_view name);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
