#include "engine/rendering/CommandBuffer.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::rendering {

namespace {
std::string_view MaterialName(const Material* material) {
    return material != nullptr ? std::string_view(material->name) : std::string_view("null");
}
}  // namespace

void CommandBuffer::Clear() {
    // Reversed, so that each command takes back the text it had before.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        m_spare.push_back(std::move(*it));
    }
    m_commands.clear();
}

template <class... Args>
void CommandBuffer::Add(std::string_view format, const Args&... args) {
    std::string text;
    if (!m_spare.empty()) {
        text = std::move(m_spare.back());
        m_spare.pop_back();
        text.clear();
    }
    fmt::vformat_to(std::back_inserter(text), format, fmt::make_format_args(args...));
    m_commands.push_back(std::move(text));
}

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depth) {
    Add("GetTemporaryRT({}, {}, {}, {})", nameId, width, height, depth);
}
void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Add("ReleaseTemporaryRT({})", nameId);
}
void CommandBuffer::Blit(int source, int target, const Material* material, int pass) {
    Add("Blit({}, {}, {}, {})", source, target, MaterialName(material), pass);
}
void CommandBuffer::SetRenderTarget(int target) {
    Add("SetRenderTarget({})", target);
}
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
    Add("ClearRenderTarget({}, {}, ({}, {}, {}, {}))", clearDepth, clearColor, background.r, background.g,
        background.b, background.a);
}
void CommandBuffer::SetGlobalTexture(std::string_view globalName, int textureId) {
    Add("SetGlobalTexture({}, {})", globalName, textureId);
}
void CommandBuffer::SetGlobalFloat(std::string_view globalName, float value) {
    Add("SetGlobalFloat({}, {})", globalName, value);
}
void CommandBuffer::SetGlobalVector(std::string_view globalName, const Vector4& value) {
    Add("SetGlobalVector({}, ({}, {}, {}, {}))", globalName, value.x, value.y, value.z, value.w);
}
void CommandBuffer::DrawRenderer(const Renderer& renderer, const Material* material, int submesh, int pass) {
    Add("DrawRenderer({}, {}, {}, {})", renderer.gameObject().name(), MaterialName(material), submesh, pass);
}

}  // namespace kestrow::engine::rendering
