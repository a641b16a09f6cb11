/*
 * Writes per-object shader values in a fixed cycle: load a renderer's block into the shared one,
 * change it, write it back. Since the load comes first, values set by other components on the same
 * renderer survive. The engine's single block is reused for every renderer, so one cycle must end
 * before the next begins. `MatPropertySetter` stands apart, as it writes straight into a material.
 */
#include "presentation/scene/ShaderTool.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace kestrow::presentation {

using engine::rendering::MaterialPropertyBlock;

namespace {
// The shared block of the renderer's engine.
struct SharedBlock : engine::EngineExtension {
    MaterialPropertyBlock block;
};
}  // namespace

// The returned reference is the shared block itself, and the next call for a renderer of the same
// engine refills it, so it should not be kept.
MaterialPropertyBlock& ShaderTool::GetPropertyBlock(const engine::rendering::Renderer& renderer) {
    MaterialPropertyBlock& block = renderer.gameObject().engine().Extension<SharedBlock>().block;
    renderer.GetPropertyBlock(block);
    return block;
}

// The block does not remember where it was loaded from; pass the renderer given to
// `GetPropertyBlock`, or one object's values land on another.
void ShaderTool::SetPropertyBlock(engine::rendering::Renderer& renderer) {
    renderer.SetPropertyBlock(renderer.gameObject().engine().Extension<SharedBlock>().block);
}

// Only empty handles are filled, so references set by content take precedence. The particle search
// includes inactive children.
void MatScaleOffset::Find() {
    if (!renderer) {
        renderer = gameObject().GetComponent<engine::rendering::Renderer>();
    }
    if (!particle) {
        particle = gameObject().GetComponentInChildren<engine::effects::ParticleSystem>(true);
    }
}

void MatScaleOffset::Update() {
    Find();
    if (updateEveryFrame && renderer) {
        UpdateScaleOffset();
    }
}

void MatScaleOffset::UpdateScaleOffset() {
    Find();
    engine::rendering::Renderer* target = renderer.Get();
    if (target == nullptr) {
        return;
    }
    // Works on a copy, because fitting `scaleOffset` in place would divide it again on each
    // update.
    engine::Vector4 so = scaleOffset;
    const engine::effects::ParticleSystem* system = particle.Get();
    if (updateSpriteBound && system != nullptr) {
        const auto sprite = system->textureSheetAnimation.GetSprite(0);
        if (sprite && sprite->uv.size() >= 2) {
            const engine::Vector2 u0 = sprite->uv[0];
            const engine::Vector2 u1 = sprite->uv[1];
            // The first two uv corners are taken as opposite ones. Corners (0.25, 0.5) and (0.5,
            // 0.75) give a size of 0.25 each way, so (1, 1, 0, 0) becomes (4, 4, 1, 2). An axis
            // without extent is left as it was, which avoids dividing by zero.
            const float w = std::fabs(u1.x - u0.x);
            const float h = std::fabs(u1.y - u0.y);
            if (!engine::Mathf::Approximately(w, 0.0f)) {
                so.x = so.x / w;
                so.z = so.z + u0.x / w;
            }
            if (!engine::Mathf::Approximately(h, 0.0f)) {
                so.y = so.y / h;
                so.w = so.w + u0.y / h;
            }
        }
    }
    MaterialPropertyBlock& block = ShaderTool::GetPropertyBlock(*target);
    block.SetVector(scaleOffsetName, so);
    ShaderTool::SetPropertyBlock(*target);
}

void MatScaleOffset::RemapReferences(const engine::InstantiateMap& map) {
    renderer = map.Remap(renderer);
    particle = map.Remap(particle);
}

void AnimationScrollTexture::Update() {
    if (!r) {
        r = gameObject().GetComponent<engine::rendering::Renderer>();
    }
    engine::rendering::Renderer* target = r.Get();
    if (target == nullptr) {
        return;
    }
    MaterialPropertyBlock& block = ShaderTool::GetPropertyBlock(*target);
    // The offset is computed from the running time rather than accumulated: at speed 0.25 it is -2
    // after 8 seconds. Tiling and first-axis offset are reset to 1 and 0 on each write.
    block.SetVector(ShaderTool::MainTexST,
                    engine::Vector4(1.0f, 1.0f, 0.0f, -(engine::Time::realtimeSinceStartup() * Speed)));
    ShaderTool::SetPropertyBlock(*target);
}

void RendererPropertySetter::UpdateProperty() {
    engine::rendering::Renderer* renderer = target.Get();
    if (renderer == nullptr || properties.empty()) {
        return;
    }
    MaterialPropertyBlock& block = ShaderTool::GetPropertyBlock(*renderer);
    for (const Property& property : properties) {
        if (property.propertyType == EPropertyType::Vector4) {
            block.SetVector(property.name, property.vec4Value);
        } else if (!property.texValue.empty()) {
            block.SetTexture(property.name, property.texValue);
        }
    }
    ShaderTool::SetPropertyBlock(*renderer);
}

// Changes every texture entry of that name, then writes the complete property list again, even
// when none matched.
void RendererPropertySetter::SetTexture(const std::string& name, const std::string& texture) {
    for (Property& property : properties) {
        if (property.propertyType == EPropertyType::Texture && property.name == name) {
            property.texValue = texture;
        }
    }
    UpdateProperty();
}

void CustomColors::SetColor(std::string_view name, float r, float g, float b) {
    if (engine::rendering::Renderer* renderer = CustomRenderer.Get()) {
        MaterialPropertyBlock& block = ShaderTool::GetPropertyBlock(*renderer);
        block.SetColor(name, engine::Color(r, g, b, 1.0f));
        ShaderTool::SetPropertyBlock(*renderer);
    }
}

// The values go into the material, so everything drawn with it sees them. They are taken once;
// nodes that move later are not followed.
void MatPropertySetter::Start() {
    if (!mat) {
        return;
    }
    for (const DirProperty& property : dirProperties) {
        const engine::Transform* start = property.start.Get();
        const engine::Transform* end = property.end.Get();
        if (property.propertyName.empty() || start == nullptr || end == nullptr) {
            continue;
        }
        // Only the direction counts, not the distance between the nodes: from (0, 0, 0) to (0, 0,
        // 5) gives (0, 0, 1).
        const engine::Vector3 dir = (end->position() - start->position()).normalized();
        mat->SetVector(property.propertyName, engine::Vector4(dir.x, dir.y, dir.z, 0.0f));
    }
    for (const PosProperty& property : posProperties) {
        const engine::Transform* pos = property.pos.Get();
        if (property.propertyName.empty() || pos == nullptr) {
            continue;
        }
        const engine::Vector3 at = pos->position();
        mat->SetVector(property.propertyName, engine::Vector4(at.x, at.y, at.z, 0.0f));
    }
}

void MatPropertySetter::RemapReferences(const engine::InstantiateMap& map) {
    for (DirProperty& property : dirProperties) {
        property.start = map.Remap(property.start);
        property.end = map.Remap(property.end);
    }
    for (PosProperty& property : posProperties) {
        property.pos = map.Remap(property.pos);
    }
}

}  // namespace kestrow::presentation
