#pragma once
// A list of rendering commands kept as records ("Blit(source, target, material)") in the order
// they were added; a camera holds the lists attached to it per event. Nothing is executed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace kestrow::engine::rendering {

class Material;
class Renderer;

enum class CameraEvent {
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeImageEffects,
    AfterImageEffects,
    AfterEverything
};

class CommandBuffer {
public:
    std::string name;

    void GetTemporaryRT(int nameId, int width, int height, int depth = 0);
    void ReleaseTemporaryRT(int nameId);
    // Targets and sources are named by property id, or -1 for the camera's own target.
    void Blit(int source, int target, const Material* material = nullptr, int pass = -1);
    void SetRenderTarget(int target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background);
    void SetGlobalTexture(std::string_view name, int textureId);
    void SetGlobalFloat(std::string_view name, float value);
    void SetGlobalVector(std::string_view name, const Vector4& value);
    void DrawRenderer(const Renderer& renderer, const Material* material, int submesh = 0, int pass = -1);
    // The texts go to a spare list that the next commands write into, so a list rebuilt each
    // frame allocates nothing once it has been built.
    void Clear();

    const std::vector<std::string>& commands() const { return m_commands; }
    int sizeInBytes() const { return static_cast<int>(m_commands.size()); }

private:
    template <class... Args>
    void Add(std::string_view format, const Args&... args);

    std::vector<std::string> m_commands;
    std::vector<std::string> m_spare;  // the last of them is the next command's
};

}  // namespace kestrow::engine::rendering
