#pragma once
// A headless camera: projection parameters and the conversions between world, viewport and screen
// space. Nothing is rendered.

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine {

class Camera final : public Cloneable<Camera> {
public:
    Camera() = default;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport rectangle

    // Screen size in pixels of this camera's viewport.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen points are pixels (origin bottom-left) with z the distance along the view direction.
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Ray ScreenPointToRay(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;
};

}  // namespace kestrow::engine
