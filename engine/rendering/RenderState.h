#pragma once
// The headless renderer's state of one engine: shader globals, the maximum shader level of detail
// and the temporary render targets handed out and not yet given back.

#include <memory>
#include <vector>

#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTexture.h"

namespace kestrow::engine::rendering {

class RenderState {
public:
    PropertyValues& globals() { return m_globals; }
    int globalMaximumLOD = 2147483647;

    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth);
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    int temporaryCount() const { return static_cast<int>(m_temporaries.size()); }

private:
    PropertyValues m_globals;
    std::vector<std::shared_ptr<RenderTexture>> m_temporaries;
};

}  // namespace kestrow::engine::rendering
