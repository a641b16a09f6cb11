/*
 * Turns a camera's settings and its object's transform into matrices, rays and point conversions
 * between world, viewport and screen. Viewport space is the hub: the conversions between world and
 * screen, and the ray from a screen point, each chain two steps through it. Results are worked out
 * on demand from the public fields, the target's size and the transform, so a changed field shows
 * in the next call. Enabling or disabling a camera bumps a counter in the current engine's render
 * state.
 */
#include "engine/Camera.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/detail/World.h"
#include "engine/rendering/RenderState.h"
#include "engine/rendering/RenderTexture.h"

namespace kestrow::engine {

namespace {

// The first active object tagged "MainCamera" with an enabled camera, in hierarchy order.
GameObject* FindMainCamera(GameObject& go) {
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!go.activeInHierarchy()) {
        return nullptr;
    }
    if (go.CompareTag("MainCamera")) {
        if (auto* camera = go.GetComponent<Camera>(); camera != nullptr && camera->isActiveAndEnabled()) {
            return &go;
        }
    }
    // A tagged object without a usable camera does not end the search; its children are still
    // tried, depth first.
    for (Transform* child : go.transform().children()) {
        if (GameObject* found = FindMainCamera(child->gameObject())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Camera* Camera::main() {
    GameObject* go = Engine::Current().world().FindInRoots(&FindMainCamera);
    return go != nullptr ? go->GetComponent<Camera>() : nullptr;
}

void Camera::OnEnable() {
    ++Engine::Current().rendering().cameraChanges;
}

void Camera::OnDisable() {
    ++Engine::Current().rendering().cameraChanges;
}

float Camera::TargetWidth() const {
    return static_cast<float>(targetTexture ? targetTexture->width : Screen::width());
}
float Camera::TargetHeight() const {
    return static_cast<float>(targetTexture ? targetTexture->height : Screen::height());
}

int Camera::pixelWidth() const {
    // The cast drops the fraction: half of a 1921-pixel target is 960.5 and gives 960.
    return static_cast<int>(TargetWidth() * rect.width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(TargetHeight() * rect.height);
}
float Camera::aspect() const {
    const int h = pixelHeight();
    // A viewport without height gets a square aspect instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -Z, so flip Z of the object's space.
    const Transform& t = transform();
    // Scale is fixed at one, so a scaled object does not stretch the view.
    const Matrix4x4 world = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (p - t.position());
    const float z = local.z;
    float halfHeight;
    if (orthographic) {
        halfHeight = orthographicSize;
    } else {
        // Half the visible height at depth z: 60 degrees at z 10 gives 10 * tan(30) = 5.77, so a
        // point 5.77 above the axis lands at y = 1. Behind the camera this turns negative with z,
        // which mirrors x and y.
        halfHeight = z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        if (halfHeight == 0.0f) {
            return {0.5f, 0.5f, z};
        }
    }
    const float halfWidth = halfHeight * aspect();
    return {0.5f + local.x / (2.0f * halfWidth), 0.5f + local.y / (2.0f * halfHeight), z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    const Transform& t = transform();
    // In perspective the extent grows with p.z, so p.z must be the distance along the view; at 0
    // every point falls on the camera's position.
    const float halfHeight =
        orthographic ? orthographicSize : p.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * aspect();
    const Vector3 local{(p.x - 0.5f) * 2.0f * halfWidth, (p.y - 0.5f) * 2.0f * halfHeight, p.z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    // With rect x 0.5 and width 0.5 on a 1920-pixel target, x0 is 960 and viewport x 0.5 becomes
    // 960 + 480 = 1440.
    const float x0 = rect.x * TargetWidth();
    const float y0 = rect.y * TargetHeight();
    return {x0 + p.x * static_cast<float>(pixelWidth()), y0 + p.y * static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    const float x0 = rect.x * TargetWidth();
    const float y0 = rect.y * TargetHeight();
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    return {w > 0.0f ? (p.x - x0) / w : 0.0f, h > 0.0f ? (p.y - y0) / h : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    const Vector3 onNear = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
    if (orthographic) {
        return Ray(onNear, transform().forward());
    }
    // Perspective rays fan out from the camera's position but start on the near plane.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}

void Camera::AddCommandBuffer(rendering::CameraEvent event,
                              std::shared_ptr<rendering::CommandBuffer> buffer) {
    if (buffer) {
        m_commandBuffers.emplace_back(event, std::move(buffer));
    }
}

void Camera::RemoveCommandBuffer(rendering::CameraEvent event,
                                 const std::shared_ptr<rendering::CommandBuffer>& buffer) {
    // Removes every entry that matches both event and buffer; the same buffer under another event
    // stays.
    std::erase_if(m_commandBuffers,
                  [&](const auto& entry) { return entry.first == event && entry.second == buffer; });
}

}  // namespace kestrow::engine
