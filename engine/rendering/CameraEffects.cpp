/*
 * Logs a blit by the names of its source, destination and material instead of drawing; a null
 * material is written as "null".
 */
#include "engine/rendering/CameraEffects.h"

#include "engine/CallLog.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTexture.h"

namespace kestrow::engine::rendering {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    RecordCall(nullptr, "Graphics.Blit({}, {}, {})", source.name, destination.name,
               material != nullptr ? material->name : "null");
}

}  // namespace kestrow::engine::rendering
