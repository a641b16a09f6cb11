#pragma once
// Per-object shader values go through one shared property block, read from a renderer, changed
// and written back in one go, so objects that share a material keep sharing it; and the small
// components that set such values from their template.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::presentation {

// The shared block, one per engine (made on first use), and the property ids the game uses.
class ShaderTool {
public:
    static int Id(std::string_view name) { return engine::rendering::Shader::PropertyToID(name); }
    // Copies the renderer's block into the shared block and returns it.
    static engine::rendering::MaterialPropertyBlock& GetPropertyBlock(
        const engine::rendering::Renderer& renderer);
    // Writes the shared block to the renderer.
    static void SetPropertyBlock(engine::rendering::Renderer& renderer);

    static constexpr std::string_view MainTexST = "_MainTex_ST";
    static constexpr std::string_view DiffuseAmount = "_DiffuseAmount";
    static constexpr std::string_view GlobalMaskChannel0 = "_Global_MaskChannel0";
    static constexpr std::string_view GlobalMaskChannel1 = "_Global_MaskChannel1";
};

// A texture scale and offset written into its renderer's block each frame, fitted to the first
// sprite of a particle sprite sheet.
class MatScaleOffset final : public engine::Cloneable<MatScaleOffset> {
public:
    engine::Handle<engine::rendering::Renderer> renderer;
    engine::Handle<engine::effects::ParticleSystem> particle;
    bool updateEveryFrame = true;
    bool updateSpriteBound = true;
    engine::Vector4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    std::string scaleOffsetName = std::string(ShaderTool::MainTexST);

    void UpdateScaleOffset();

protected:
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void Find();
};

// Scrolls its renderer's main texture along its second axis by `Speed` per second.
class AnimationScrollTexture final : public engine::Cloneable<AnimationScrollTexture> {
public:
    float Speed = 0.25f;
    engine::Handle<engine::rendering::Renderer> r;

protected:
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override { r = map.Remap(r); }
};

// Directions and positions of nodes written into a material on its first frame.
class MatPropertySetter final : public engine::Cloneable<MatPropertySetter> {
public:
    struct DirProperty {
        std::string propertyName;
        engine::Handle<engine::Transform> start;
        engine::Handle<engine::Transform> end;
    };
    struct PosProperty {
        std::string propertyName;
        engine::Handle<engine::Transform> pos;
    };
    std::shared_ptr<engine::rendering::Material> mat;
    std::vector<DirProperty> dirProperties;
    std::vector<PosProperty> posProperties;

protected:
    void Start() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

// Vectors and textures set on the template, written into a renderer's block.
class RendererPropertySetter final : public engine::Cloneable<RendererPropertySetter> {
public:
    enum class EPropertyType { Vector4 = 0, Texture = 1 };
    struct Property {
        EPropertyType propertyType = EPropertyType::Vector4;
        std::string name;
        std::string texValue;  // empty: no texture
        engine::Vector4 vec4Value;
    };
    std::vector<Property> properties;
    engine::Handle<engine::rendering::Renderer> target;

    void UpdateProperty();
    void SetTexture(const std::string& name, const std::string& texture);

protected:
    void Start() override { UpdateProperty(); }
    void RemapReferences(const engine::InstantiateMap& map) override { target = map.Remap(target); }
};

// The eye, skin and hair colours of a customisable model.
class CustomColors final : public engine::Cloneable<CustomColors> {
public:
    engine::Handle<engine::rendering::Renderer> CustomRenderer;

    void SetColor(std::string_view name, float r, float g, float b);
    void SetEyeColor(float r, float g, float b) { SetColor("_EyeColor", r, g, b); }
    void SetSkinColor(float r, float g, float b) { SetColor("_SkinColor", r, g, b); }
    void SetHairColor(float r, float g, float b) { SetColor("_HairColor", r, g, b); }

protected:
    void RemapReferences(const engine::InstantiateMap& map) override {
        CustomRenderer = map.Remap(CustomRenderer);
    }
};

}  // namespace kestrow::presentation
