/*
 * Gives two line renderers a blue and a red texture and scrolls those textures every frame. Init
 * picks which line is the own one and hands both to a helper that writes the texture through the
 * line's property setter. Update then moves the texture offset through the property block,
 * independently of the colouring, so lines scroll even before Init has run.
 */
#include "battle/hud/MapOccupyLineMove.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::battle {

namespace {

void OccupyLineTexture(const engine::Handle<engine::rendering::LineRenderer>& line,
                       const std::string& property, const std::string& texture) {
    engine::rendering::LineRenderer* shown = line.Get();
    if (shown == nullptr) {
        return;
    }
    auto* setter = shown->gameObject().GetComponent<presentation::RendererPropertySetter>();
    if (setter == nullptr) {
        return;
    }
    // A setter that does not list the property yet gets it, aimed at its line.
    const bool listed = std::any_of(setter->properties.begin(), setter->properties.end(), [&](const auto& p) {
        return p.propertyType == presentation::RendererPropertySetter::EPropertyType::Texture &&
               p.name == property;
    });
    if (!listed) {
        presentation::RendererPropertySetter::Property added;
        added.propertyType = presentation::RendererPropertySetter::EPropertyType::Texture;
        added.name = property;
        setter->properties.push_back(std::move(added));
    }
    if (setter->target.Get() == nullptr) {
        setter->target = engine::Handle<engine::rendering::Renderer>(shown);
    }
    setter->SetTexture(property, texture);
}

}  // namespace

void MapOccupyLineMove::Init(int mainCamp, const engine::Vector3& mainPlayerPosition) {
    if (lineRenders.size() < 2) {
        return;
    }
    std::size_t blue = 0;
    if (mainCamp == 1 || mainCamp == 2) {
        blue = static_cast<std::size_t>(mainCamp - 1);
    } else {
        // No camp: the nearer line is the own one, the first on a tie.
        auto distance = [&](std::size_t i) {
            // A null line counts as infinitely far, so an existing one wins; squared distance is
            // enough for a comparison.
            const auto* line = lineRenders[i].Get();
            return line != nullptr ? (line->transform().position() - mainPlayerPosition).sqrMagnitude()
                                   : engine::Mathf::Infinity;
        };
        blue = distance(1) < distance(0) ? 1 : 0;
    }
    OccupyLineTexture(lineRenders[blue], texName, blueTex);
    OccupyLineTexture(lineRenders[1 - blue], texName, redTex);
}

void MapOccupyLineMove::Update() {
    const float dt = engine::Time::deltaTime();
    for (const auto& handle : lineRenders) {
        engine::rendering::LineRenderer* line = handle.Get();
        if (line == nullptr) {
            continue;
        }
        // m_block is shared by the lines, so it is refilled from each line first; otherwise one
        // line would continue from another's offset.
        line->GetPropertyBlock(m_block);
        const engine::Vector4 last = m_block.GetVector(kMainTexST);
        // x and y carry the tiling, z and w the offset: at speed 1 and a frame of 0.02 s, 0.50
        // becomes 0.52.
        m_block.SetVector(kMainTexST, engine::Vector4(tiling.x, tiling.y, last.z + moveSpeed.x * dt,
                                                      last.w + moveSpeed.y * dt));
        line->SetPropertyBlock(m_block);
    }
}

}  // namespace kestrow::battle
