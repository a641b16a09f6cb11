#pragma once
// A list of rendering commands kept as records ("Blit(source, target, material)") in the order
// they were added; a camera holds the lists attached to it per event. Nothing is executed.

#include <cstddef>
#include <cstdint>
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
    // Keeps the records and their names' storage, so a list rebuilt each frame allocates nothing
    // once it has been built.
    void Clear() { m_size = 0; }

    // The commands as text ("Blit(-1, 7, Blur, 0)"), made when asked: a list rebuilt each frame
    // never formats one.
    const std::vector<std::string>& commands() const;
    int sizeInBytes() const { return static_cast<int>(m_size); }

private:
    enum class Op : std::uint8_t {
        GetTemporaryRT,
        ReleaseTemporaryRT,
        Blit,
        SetRenderTarget,
        ClearRenderTarget,
        SetGlobalTexture,
        SetGlobalFloat,
        SetGlobalVector,
        DrawRenderer,
    };
    struct Record {
        Op op = Op::SetRenderTarget;
        int ints[4] = {};
        float floats[4] = {};
        bool flags[2] = {};
        std::string name;   // the global, or the renderer's object
        std::string other;  // the material
    };

    Record& Add(Op op);

    std::vector<Record> m_records;  // the first m_size are the list's
    std::size_t m_size = 0;
    mutable std::vector<std::string> m_text;
};

}  // namespace kestrow::engine::rendering
