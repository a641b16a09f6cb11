#pragma once
// A headless camera: projection parameters and the conversions between world, viewport and screen
// space. Nothing is rendered.

#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/CommandBuffer.h"

namespace kestrow::engine {

namespace rendering {
class RenderTexture;
}

// What a camera clears its target to before it draws.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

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
    bool allowHDR = true;
    bool useOcclusionCulling = true;
    // Bits of the extra textures the camera renders (kDepthTexture: scene depth).
    static constexpr int kDepthTexture = 1;
    int depthTextureMode = 0;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport rectangle
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Where the camera draws; none: the screen. A target's size stands for the screen's in the
    // pixel size and the screen-point conversions.
    std::shared_ptr<rendering::RenderTexture> targetTexture;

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

    // Command lists attached per event, kept as given (the headless camera runs none).
    void AddCommandBuffer(rendering::CameraEvent event, std::shared_ptr<rendering::CommandBuffer> buffer);
    void RemoveCommandBuffer(rendering::CameraEvent event,
                             const std::shared_ptr<rendering::CommandBuffer>& buffer);
    void RemoveAllCommandBuffers() { m_commandBuffers.clear(); }
    const std::vector<std::pair<rendering::CameraEvent, std::shared_ptr<rendering::CommandBuffer>>>&
    commandBuffers() const {
        return m_commandBuffers;
    }

protected:
    // Counted in the engine's render state, so a search for the main camera that found none
    // need not walk the scene again until a camera comes or goes.
    void OnEnable() override;
    void OnDisable() override;

private:
    float TargetWidth() const;
    float TargetHeight() const;

    std::vector<std::pair<rendering::CameraEvent, std::shared_ptr<rendering::CommandBuffer>>>
        m_commandBuffers;
};

}  // namespace kestrow::engine
