#pragma once
// The text glow pair: TextGlow copies a text's glyph quads, grown by `expand`, into an off-screen
// mesh that only the glow camera draws (its renderer stays disabled); GlowImage shows the blurred
// glow texture over the text, cut to the text's screen rectangle.

#include <array>
#include <memory>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

class GlowImage;

class TextGlow : public engine::Cloneable<TextGlow, engine::ui::BaseMeshEffect> {
public:
    TextGlow() { KESTROW_PATCHABLE_CONSTRUCTOR(TextGlow); }

    bool debugInfomation = false;

    const engine::Color& glowColor() const;
    void SetGlowColor(const engine::Color& value);
    float expand() const;
    void SetExpand(float value);
    GlowImage* glowImage() const;
    void SetGlowImage(GlowImage* value);
    engine::Vector2 glowUVExpand() const;
    void SetGlowUVExpand(engine::Vector2 value);
    engine::Vector2 glowUVOffset() const;
    void SetGlowUVOffset(engine::Vector2 value);
    bool addGlowImage() const;
    void SetAddGlowImage(bool value);
    // The off-screen glow mesh and its renderer, made by the first rebuild.
    const engine::rendering::Mesh* glowMesh() const;
    engine::rendering::MeshRenderer* glowRenderer() const;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    template <class T>
    void SetAndDirty(T& field, const T& value);
    void EnsureMesh();

    engine::Color m_glowColor = engine::Color::white();
    float m_expand = 0.0f;
    engine::Handle<engine::rendering::MeshRenderer> m_meshRenderer;
    engine::Handle<engine::rendering::MeshFilter> m_meshFilter;
    std::shared_ptr<engine::rendering::Mesh> m_mesh;
    engine::Handle<GlowImage> m_glowImage;
    engine::Handle<engine::ui::Text> m_text;
    engine::Vector2 m_glowUVExpand{1.0f, 1.0f};
    engine::Vector2 m_glowUVOffset{0.0f, 0.0f};
    bool m_addGlowImage = false;
    bool m_spriteChanged{false};
    engine::Vector3 m_lastTextPosition;
    bool m_placed{false};
};

class GlowImage : public engine::Cloneable<GlowImage, engine::ui::RawImage> {
public:
    GlowImage() { KESTROW_PATCHABLE_CONSTRUCTOR(GlowImage); }

    engine::Handle<engine::Camera> glowCamera;
    engine::Vector3 screenLeftTop;
    engine::Vector3 screenRightBottom;
    engine::Vector3 worldLeftTop;
    engine::Vector3 worldRightBottom;
    std::array<engine::Vector3, 4> worldCorners{};

    // Remembers the text and its glow, and hides the image until it is placed.
    void Init(engine::ui::Text& text);
    void SetGlowTexture(std::shared_ptr<engine::rendering::RenderTexture> tex);
    const std::shared_ptr<engine::rendering::RenderTexture>& glowTexture() const;
    // Places the image over its text now (TextGlow asks after a rebuild or a move).
    void Place();

protected:
    void LateUpdate() override;

private:
    engine::Handle<engine::ui::Text> m_text;
    engine::Handle<TextGlow> m_textGlow;
    std::shared_ptr<engine::rendering::RenderTexture> m_glowTexture;
    bool m_spriteChanged = false;
};

}  // namespace kestrow::ui
