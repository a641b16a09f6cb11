#include "engine/rendering/CommandBuffer.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::rendering {

namespace {
std::string MaterialName(const Material* material) {
    return material != nullptr ? material->name : "null";
}
}  // namespace

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depth) {
    m_commands.push_back(fmt::format("GetTemporaryRT({}, {}, {}, {})", nameId, width, height, depth));
}
void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    m_commands.push_back(fmt::format("ReleaseTemporaryRT({})", nameId));
}
void CommandBuffer::Blit(int source, int target, const Material* material, int pass) {
    m_commands.push_back(fmt::format("Blit({}, {}, {}, {})", source, target, MaterialName(material), pass));
}
void CommandBuffer::SetRenderTarget(int target) {
    m_commands.push_back(fmt::format("SetRenderTarget({})", target));
}
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
    m_commands.push_back(fmt::format("ClearRenderTarget({}, {}, ({}, {}, {}, {}))", clearDepth, clearColor,
                                     background.r, background.g, background.b, background.a));
}
void CommandBuffer::SetGlobalTexture(std::string_view globalName, int textureId) {
    m_commands.push_back(fmt::format("SetGlobalTexture({}, {})", globalName, textureId));
}
void CommandBuffer::SetGlobalFloat(std::string_view globalName, float value) {
    m_commands.push_back(fmt::format("SetGlobalFloat({}, {})", globalName, value));
}
void CommandBuffer::SetGlobalVector(std::string_view globalName, const Vector4& value) {
    m_commands.push_back(
        fmt::format("SetGlobalVector({}, ({}, {}, {}, {}))", globalName, value.x, value.y, value.z, value.w));
}
void CommandBuffer::DrawRenderer(const Renderer& renderer, const Material* material, int submesh, int pass) {
    m_commands.push_back(fmt::format("DrawRenderer({}, {}, {}, {})", renderer.gameObject().name(),
                                     MaterialName(material), submesh, pass));
}

}  // namespace kestrow::engine::rendering
