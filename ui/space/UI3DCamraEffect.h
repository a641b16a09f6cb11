#pragma once
// The glow pass of a UI camera: each frame its command list draws the glow meshes of the active
// text glows below the glow root into a reduced glow texture and blurs it in two separable
// passes of two steps each, and hands the texture to the glow images.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/ui/GameSceneManager.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/rendering/CommandBuffer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class TextGlow;

class UI3DCamraEffect : public engine::Cloneable<UI3DCamraEffect>, public app::ITextGlowEffect {
public:
    static constexpr int kTemporaryTarget = 123;
    static constexpr std::string_view kBufferName = "blur and glow";

    UI3DCamraEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(UI3DCamraEffect); }

    std::shared_ptr<engine::rendering::Material> material;
    engine::Handle<engine::Camera> m_camera;
    float glowDistance = 1.0f;
    float glowBrightness = 1.0f;
    int glowRoughness = 2;

    const std::shared_ptr<engine::rendering::CommandBuffer>& buf() const;
    const std::shared_ptr<engine::rendering::RenderTexture>& glowTexture() const;
    int identifier() const;
    const std::vector<engine::Handle<engine::rendering::Renderer>>& renderers() const;
    // Rebuilds the command list for the coming render (the headless camera renders after the
    // late update, which calls this).
    void OnPreRender();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::rendering::CommandBuffer> m_buf;
    std::shared_ptr<engine::rendering::RenderTexture> m_glowTexture;
    int m_identifier{0};
    std::vector<engine::Handle<engine::rendering::Renderer>> m_renderers;
    // Every text glow below the glow root, active or not, in hierarchy order: searched again only
    // when the hierarchy changed (the search walks the whole UI), filtered each frame.
    std::vector<engine::Handle<TextGlow>> m_glows;
    std::uint64_t m_glowsVersion{std::numeric_limits<std::uint64_t>::max()};
};

}  // namespace kestrow::ui
