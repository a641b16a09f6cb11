/*
 * Keeps one command buffer on the camera and refills it from the late update, so that the glow
 * follows the text glows active in that frame. Enabling creates the texture, then the buffer, and
 * hangs the buffer after the image effects; disabling takes only the buffer away, and the next
 * enable builds a new one. A refill draws the glow meshes into the texture, hands that texture to
 * the glow images, then blurs it through a temporary target.
 */
#include "ui/space/UI3DCamraEffect.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "ui/UIComponents.h"
#include "ui/visuals/TextGlow.h"

namespace kestrow::ui {

using engine::Vector4;

const std::shared_ptr<engine::rendering::CommandBuffer>& UI3DCamraEffect::buf() const {
    KESTROW_PATCHABLE(UI3DCamraEffect, buf);
    return m_buf;
}

const std::shared_ptr<engine::rendering::RenderTexture>& UI3DCamraEffect::glowTexture() const {
    KESTROW_PATCHABLE(UI3DCamraEffect, glowTexture);
    return m_glowTexture;
}

int UI3DCamraEffect::identifier() const {
    KESTROW_PATCHABLE(UI3DCamraEffect, identifier);
    return m_identifier;
}

const std::vector<engine::Handle<engine::rendering::Renderer>>& UI3DCamraEffect::renderers() const {
    KESTROW_PATCHABLE(UI3DCamraEffect, renderers);
    return m_renderers;
}

void UI3DCamraEffect::OnEnable() {
    if (!m_camera) {
        m_camera = GetComponent<engine::Camera>();
    }
    if (!m_glowTexture) {
        // The shift halves each side glowRoughness times: at 2, a 1920 by 1080 screen gives a 480
        // by 270 texture.
        m_glowTexture = std::make_shared<engine::rendering::RenderTexture>(
            engine::Screen::width() >> glowRoughness, engine::Screen::height() >> glowRoughness, 0);
        m_glowTexture->name = "_UIGlowTexture";
        m_glowTexture->Create();
    }
    if (!m_buf) {
        m_buf = std::make_shared<engine::rendering::CommandBuffer>();
        m_buf->name = std::string(kBufferName);
        if (engine::Camera* camera = m_camera.Get()) {
            camera->AddCommandBuffer(engine::rendering::CameraEvent::AfterImageEffects, m_buf);
        }
        // The texture must exist by now, since its name gives the id that the commands use as
        // render target.
        m_identifier = engine::rendering::Shader::PropertyToID(m_glowTexture->name);
    }
}

void UI3DCamraEffect::OnDisable() {
    if (m_buf) {
        if (engine::Camera* camera = m_camera.Get()) {
            // The camera has to let go of the buffer while m_buf still points to it; the reset
            // then makes the next OnEnable create and attach a fresh one.
            camera->RemoveCommandBuffer(engine::rendering::CameraEvent::AfterImageEffects, m_buf);
        }
        m_buf->Clear();
        m_buf.reset();
    }
}

void UI3DCamraEffect::LateUpdate() {
    OnPreRender();
}

void UI3DCamraEffect::OnPreRender() {
    KESTROW_PATCHABLE(UI3DCamraEffect, OnPreRender);
    engine::Camera* camera = m_camera.Get();
    if (!m_buf || camera == nullptr || !material) {
        return;
    }
    engine::rendering::CommandBuffer& b = *m_buf;
    b.Clear();
    m_renderers.clear();
    b.SetRenderTarget(m_identifier);
    b.ClearRenderTarget(true, true, engine::Color::clear());
    if (const std::uint64_t version = gameObject().hierarchyVersion(); version != m_glowsVersion) {
        m_glowsVersion = version;
        // The search starts at the parent of the GlowPanel found below this object, or at this
        // object when there is no panel or the panel has no parent.
        engine::GameObject* root = &gameObject();
        if (auto* panel = root->GetComponentInChildren<GlowPanel>(true)) {
            if (engine::Transform* parent = panel->transform().parent()) {
                root = &parent->gameObject();
            }
        }
        m_glows.clear();
        for (TextGlow* glow : root->GetComponentsInChildren<TextGlow>(true)) {
            m_glows.emplace_back(glow);
        }
    }
    for (const engine::Handle<TextGlow>& kept : m_glows) {
        TextGlow* glow = kept.Get();
        // The kept list can hold glows that are gone or switched off since the search, so both are
        // tested on every refill.
        if (glow == nullptr || !glow->isActiveAndEnabled()) {
            continue;
        }
        auto* renderer = glow->GetComponent<engine::rendering::MeshRenderer>();
        if (renderer == nullptr || renderer->sharedMaterials().empty()) {
            continue;
        }
        b.DrawRenderer(*renderer, renderer->sharedMaterials().front().get());
        m_renderers.emplace_back(renderer);
        if (GlowImage* image = glow->glowImage(); image != nullptr && glow->addGlowImage()) {
            image->glowCamera = camera;
            image->SetGlowTexture(m_glowTexture);
        }
    }
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    b.GetTemporaryRT(kTemporaryTarget, m_glowTexture->width, m_glowTexture->height, 0);
    // Each round blurs sideways into the temporary target and then vertically back, because a blit
    // should not read and write one texture. The steps count full-screen pixels, not texels of the
    // reduced texture: with glowDistance 1 and a width of 1920 the horizontal offsets are 1/1920,
    // then 2/1920.
    for (float step : {glowDistance, 2.0f * glowDistance}) {
        b.SetGlobalVector("offsets", Vector4(step / width, 0.0f, 0.0f, 0.0f));
        b.Blit(m_identifier, kTemporaryTarget, material.get());
        b.SetGlobalVector("offsets", Vector4(0.0f, step / height, 0.0f, 0.0f));
        b.SetGlobalFloat("_BlurBrightness", glowBrightness);
        b.Blit(kTemporaryTarget, m_identifier, material.get());
    }
    b.ReleaseTemporaryRT(kTemporaryTarget);
}

}  // namespace kestrow::ui
