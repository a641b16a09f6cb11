/*
 * Hands out temporary render targets as records and takes them back. The static calls pass
 * straight to the current engine's RenderState, which keeps a pointer to every target until its
 * release. A released target is dropped, not reused.
 */
#include "engine/rendering/RenderTexture.h"

#include <algorithm>

#include "engine/CallLog.h"
#include "engine/Engine.h"
#include "engine/rendering/RenderState.h"

namespace kestrow::engine::rendering {

bool RenderTexture::Create() {
    if (width <= 0 || height <= 0) {
        return false;
    }
    m_created = true;
    return true;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    return Engine::Current().rendering().GetTemporary(width, height, depth);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    Engine::Current().rendering().ReleaseTemporary(texture);
}

std::shared_ptr<RenderTexture> RenderState::GetTemporary(int width, int height, int depth) {
    auto texture = std::make_shared<RenderTexture>(width, height, depth);
    // The number is how many targets are out, so names can repeat: with 0 and 1 out, releasing 0
    // makes the next one 1 again.
    texture->name = "TempBuffer " + std::to_string(m_temporaries.size());
    texture->Create();
    m_temporaries.push_back(texture);
    RecordCall(nullptr, "RenderTexture.GetTemporary({}, {}, {})", width, height, depth);
    return texture;
}

void RenderState::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    auto it = std::find(m_temporaries.begin(), m_temporaries.end(), texture);
    // Null, a foreign target or a second release ends here, unlogged.
    if (it == m_temporaries.end()) {
        return;
    }
    (*it)->Release();
    m_temporaries.erase(it);
    RecordCall(nullptr, "RenderTexture.ReleaseTemporary({}x{})", texture->width, texture->height);
}

}  // namespace kestrow::engine::rendering
