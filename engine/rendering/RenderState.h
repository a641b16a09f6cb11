#pragma once
// The headless renderer's state of one engine: shader globals, the maximum shader level of detail,
// the numbered quality levels, the scene's lightmaps and the temporary render targets handed out
// and not yet given back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTexture.h"

namespace kestrow::engine::rendering {

// One baked lightmap of the scene's list.
struct LightmapData {
    std::string lightmapColor;  // texture names, as materials hold them
    std::string lightmapDir;
    std::string shadowMask;
};

// A set of shader variants compiled ahead of use; the headless warm-up is only recorded.
struct ShaderVariantCollection {
    std::string name;
    int warmUps = 0;
    bool isWarmedUp() const { return warmUps > 0; }
    void WarmUp() { ++warmUps; }
};

class RenderState {
public:
    PropertyValues& globals() { return m_globals; }
    int globalMaximumLOD = 2147483647;
    // Bumped whenever a camera is enabled or disabled.
    std::uint64_t cameraChanges = 0;

    // The engine's numbered quality levels; setting one is recorded (with its expensive-changes
    // flag) and otherwise changes nothing headless.
    std::vector<std::string> qualityNames{"VeryLow", "Low", "Medium", "High"};
    int qualityLevel = 3;
    bool lastQualityApplyExpensive = false;
    int qualityChanges = 0;
    bool shadowsEnabled = true;

    std::vector<LightmapData> lightmaps;

    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth);
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    int temporaryCount() const { return static_cast<int>(m_temporaries.size()); }

private:
    PropertyValues m_globals;
    std::vector<std::shared_ptr<RenderTexture>> m_temporaries;
};

}  // namespace kestrow::engine::rendering
