#pragma once
// Render targets as records: size, depth bits and whether they exist. Temporary targets come from
// the current engine's RenderState, which counts them so tests can see one never given back.

#include <memory>
#include <string>

namespace kestrow::engine::rendering {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth) : width(width), height(height), depth(depth) {}

    std::string name;
    int width;
    int height;
    int depth;
    bool IsCreated() const { return m_created; }
    bool Create();
    void Release() { m_created = false; }

    // A target of that size from the engine's temporary pool; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    bool m_created = false;
};

}  // namespace kestrow::engine::rendering
