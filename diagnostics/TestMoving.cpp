/*
 * Builds a first-person rig from templates at start and drives it from keyboard and mouse on each
 * update. The controller body carries the model, the model's hand carries the weapon, and this
 * object follows the model's camera bone. An update turns the body first, then moves it, then
 * places this object at the bone and copies the main camera's pose and lens to the rig's own
 * camera. Without a controller the update does nothing.
 */
#include "diagnostics/TestMoving.h"

#if KESTROW_DEVELOPER_TOOLS

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace kestrow::diagnostics {

namespace {

void TestMovingSetLayer(engine::Transform& t, int layer) {
    // An object whose name starts with "Box" keeps its own layer, but its children are still
    // visited and changed.
    if (t.gameObject().name().rfind("Box", 0) != 0) {
        t.gameObject().SetLayer(layer);
    }
    for (engine::Transform* child : t.children()) {
        TestMovingSetLayer(*child, layer);
    }
}

float TestMovingAxis(engine::KeyCode plus, engine::KeyCode minus) {
    // With both keys held the plus key wins; they do not cancel out.
    return engine::Input::GetKey(plus) ? 1.0f : engine::Input::GetKey(minus) ? -1.0f : 0.0f;
}

}  // namespace

engine::Transform* TestMoving::FindDescendant(engine::Transform& root, std::string_view name) {
    if (root.gameObject().name() == name) {
        return &root;
    }
    for (engine::Transform* child : root.children()) {
        if (engine::Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void TestMoving::Start() {
    if (const engine::GameObject* body = physicsTemplate.Get()) {
        engine::GameObject& made = engine::Object::Instantiate(*body);
        made.transform().SetPosition(transform().position());
        m_PlayerController = made.GetComponent<engine::physics::CharacterController>();
    }
    engine::physics::CharacterController* controller = m_PlayerController.Get();
    if (const engine::GameObject* model = firstPersonTemplate.Get();
        model != nullptr && controller != nullptr) {
        engine::GameObject& player = engine::Object::Instantiate(*model, &controller->transform(), false);
        player.transform().SetLocalPosition(engine::Vector3{});
        player.transform().SetLocalRotation(engine::Quaternion::identity());
        player.transform().SetLocalScale(engine::Vector3::one());
        m_1pPlayer = player;
        m_cameraBone = FindDescendant(player.transform(), "User_camera");
        engine::Transform* hand = FindDescendant(player.transform(), "Bip001 R Hand");
        if (const engine::GameObject* weapon = weaponTemplate.Get(); weapon != nullptr && hand != nullptr) {
            engine::GameObject& gun = engine::Object::Instantiate(*weapon, hand, false);
            gun.transform().SetLocalScale(engine::Vector3::one());
        }
        // Done after the weapon is attached, so the weapon's objects get the layer as well.
        TestMovingSetLayer(player.transform(), kFirstPersonLayer);
        if (engine::Camera* main = engine::Camera::main()) {
            // Clears bit 12 (value 4096) alone, so the main camera stops drawing the first-person
            // layer and its other layers stay as they were.
            main->cullingMask &= ~(1 << kFirstPersonLayer);
        }
    }
    if (engine::Transform* cameraObject = FindDescendant(transform(), "MainPlayerCamera")) {
        m_cameraMain = cameraObject->gameObject().GetComponent<engine::Camera>();
        // Detached so that it no longer moves with this object; Update gives it the main camera's
        // pose instead.
        cameraObject->SetParent(nullptr);
    }
}

void TestMoving::Update() {
    engine::physics::CharacterController* controller = m_PlayerController.Get();
    if (controller == nullptr) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float forward = TestMovingAxis(engine::KeyCode::W, engine::KeyCode::S);
    const float side = TestMovingAxis(engine::KeyCode::D, engine::KeyCode::A);
    if (engine::Input::GetMouseButtonDown(0)) {
        m_mouseBtnDown = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        m_mouseBtnDown = false;
    }
    const engine::Vector2 mouse = engine::Input::mousePosition();
    if (m_mouseBtnDown) {
        // Matters when the button goes down in the very first update, before a pointer position
        // was stored: the first difference is then zero, not the distance from the screen's
        // origin.
        if (!m_rotateInit) {
            m_lastClickPnt = mouse;
            m_rotateInit = true;
        }
        // A drag of 100 pixels to the side adds 20 to the yaw, and 100 pixels upwards adds 8 to
        // the pitch. Only the yaw turns the body; the pitch is applied to this object at the end.
        horizenRot += (mouse.x - m_lastClickPnt.x) * 0.2f;
        verticalRot += (mouse.y - m_lastClickPnt.y) * 0.08f;
        controller->transform().SetRotation(engine::Quaternion::AngleAxis(horizenRot, engine::Vector3::up()));
    }
    // Stored with the button up too, so a new drag does not begin with the distance from where the
    // last one ended.
    m_lastClickPnt = mouse;

    // Normalizing keeps diagonal walking at the same speed: W with D gives about (0.71, 0, 0.71)
    // in the body's space, not a length of 1.41.
    const engine::Vector3 step =
        controller->transform().TransformDirection(engine::Vector3{side, 0.0f, forward}).normalized() *
        kWalkSpeed * dt;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        m_jumpSpeed = kJumpSpeed;
    }
    // Gravity stops adding up once the fall is as fast as the jump's start, so the speed passes
    // that limit by less than one frame's gravity.
    if (m_jumpSpeed > -kJumpSpeed) {
        m_jumpSpeed -= kGravity * dt;
    }
    controller->Move(step + engine::Vector3::up() * m_jumpSpeed * dt);

    // Read after the move, so the view takes the bone's place for the body's new position. The
    // bone's negative right axis serves as the viewing direction.
    if (engine::Transform* bone = m_cameraBone.Get()) {
        transform().SetPosition(bone->position());
        transform().SetRotation(engine::Quaternion::LookRotation(-bone->right(), bone->up()));
    }
    engine::Camera* main = engine::Camera::main();
    if (engine::Camera* own = m_cameraMain.Get(); own != nullptr && main != nullptr && own != main) {
        own->transform().SetPositionAndRotation(main->transform().position(), main->transform().rotation());
        own->fieldOfView = main->fieldOfView;
        own->nearClipPlane = main->nearClipPlane;
        own->farClipPlane = main->farClipPlane;
    }
    // The bone's rotation was set afresh above, so the whole pitch is applied here, not just this
    // frame's change.
    transform().Rotate(engine::Vector3::right(), -verticalRot, engine::Space::Self);
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
