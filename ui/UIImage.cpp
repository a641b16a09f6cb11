/*
 * Shows sprites, downloaded textures and masks, and ties their loading to whether the component is
 * enabled. A sprite name goes from the image to its adapter component, and the delivered sprite
 * comes back through the adapter, which writes it into the image and switches the image on. The
 * multi-state image picks a look by state index and applies a colour or uses that same name path.
 * The texture image requests its stored URL and compares it again when the answer arrives. The
 * rectangular mask writes its world corners to a global shader vector while a channel is set.
 */
#include "ui/UIImage.h"

#include "app/assets/NetImageProxy.h"
#include "app/ui/SpriteProxy.h"
#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "presentation/scene/ShaderTool.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

Image::Image() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Image);
}

// Null until CreatePool has found or added an adapter; reading it does not create one.
PooledImage* Image::pooledImage() const {
    KESTROW_PATCHABLE(Image, pooledImage);
    return m_pooledImage.Get();
}

bool Image::Pooled() const {
    KESTROW_PATCHABLE(Image, Pooled);
    return m_pooled;
}

void Image::SetPooled(bool pooled) {
    KESTROW_PATCHABLE(Image, SetPooled, pooled);
    m_pooled = pooled;
}

// Finds or adds the adapter. One already on the object is taken without further checks and turns
// pooling on. Otherwise one is added when forced, or when pooling is on and the current sprite
// passes CanPool. If neither holds, the stored handle becomes null.
void Image::CreatePool(bool bForce) {
    KESTROW_PATCHABLE(Image, CreatePool, bForce);
    PooledImage* adapter = gameObject().GetComponent<PooledImage>();
    if (adapter != nullptr) {
        m_pooled = true;
    } else if (bForce || (m_pooled && PooledImage::CanPool(*this))) {
        adapter = &gameObject().AddComponent<PooledImage>();
    }
    m_pooledImage = adapter;
    if (adapter != nullptr) {
        adapter->SetEnabled(true);
    }
}

void Image::SetSprite(const std::string& spriteName, bool isSetNativeSize) {
    KESTROW_PATCHABLE_OVERLOAD(Image,
                               static_cast<void (Image::*)(const std::string&, bool)>(&Image::SetSprite),
                               "SetSprite", spriteName, isSetNativeSize);
    // Creation is forced because the image may not hold a sprite yet; the unforced path would then
    // fail CanPool and add nothing.
    if (!m_pooledImage) {
        CreatePool(true);
    }
    // Set here because the forced branch of CreatePool adds an adapter without touching this flag,
    // and IsComponentAvailable rejects the image while it is false.
    m_pooled = true;
    if (PooledImage* adapter = m_pooledImage.Get()) {
        adapter->SetSprite(spriteName, isSetNativeSize);
    }
}

// Takes the same route as the by-name setter, including the forced adapter; only the final adapter
// call differs.
void Image::SetSpriteByGUID(const std::string& guid, bool isSetNativeSize) {
    KESTROW_PATCHABLE(Image, SetSpriteByGUID, guid, isSetNativeSize);
    if (!m_pooledImage) {
        CreatePool(true);
    }
    m_pooled = true;
    if (PooledImage* adapter = m_pooledImage.Get()) {
        adapter->SetSpriteByGUID(guid, isSetNativeSize);
    }
}

void Image::SetNativeSize() {
    KESTROW_PATCHABLE(Image, SetNativeSize);
    // The override sprite is measured, which is why _OnSetSprite sets it before asking for the
    // native size. Without one the current size stays.
    const engine::ui::Sprite* s = overrideSprite().get();
    if (s == nullptr) {
        return;
    }
    engine::ui::RectTransform& rt = rectTransform();
    // The anchors must coincide before the size is set, because a size delta is added to the
    // distance between them. A 200 by 100 sprite at 2 pixels per unit and a rate of 1.5 then
    // becomes 150 by 75.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(s->size() / pixelsPerUnit() * nativeSizeRate);
    SetAllDirty();
}

void Image::SetAlpha(float alpha) {
    KESTROW_PATCHABLE(Image, SetAlpha, alpha);
    engine::Color c = color();
    c.a = alpha;
    SetColor(c);
}

PooledImage::PooledImage() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PooledImage);
}

void PooledImage::GetComponent() {
    KESTROW_PATCHABLE(PooledImage, GetComponent);
    // The lookup is kept once it succeeds and is repeated while the handle is empty.
    if (!m_image) {
        m_image = gameObject().GetComponent<Image>();
    }
}

// Requires an image whose pooling flag is on, and with checkSprite also a sprite currently set.
// Calling SetPooled(false) therefore makes the image unavailable here without removing the
// adapter.
bool PooledImage::IsComponentAvailable(bool checkSprite) {
    KESTROW_PATCHABLE(PooledImage, IsComponentAvailable, checkSprite);
    const Image* image = m_image.Get();
    return image != nullptr && image->Pooled() && (!checkSprite || image->sprite() != nullptr);
}

std::string PooledImage::GetComponentSpriteName() {
    KESTROW_PATCHABLE(PooledImage, GetComponentSpriteName);
    const Image* image = m_image.Get();
    return image != nullptr && image->sprite() ? image->sprite()->name : std::string();
}

void PooledImage::DisableComponent() {
    KESTROW_PATCHABLE(PooledImage, DisableComponent);
    if (Image* image = m_image.Get()) {
        // The sprite reference is dropped as well as the drawing, so the disabled image does not
        // hold on to it.
        image->SetSprite(nullptr);
        image->SetEnabled(false);
    }
}

void PooledImage::SetSpriteForEditor() {
    KESTROW_PATCHABLE(PooledImage, SetSpriteForEditor);
}

void PooledImage::_OnSetSprite(const engine::ui::SpritePtr& spr) {
    Image* image = m_image.Get();
    if (image == nullptr) {
        return;
    }
    // This one-argument overload is inherited from the engine's image and sets the sprite
    // directly. The by-name overload would send a new request back to this adapter.
    image->SetSprite(spr);
    image->SetOverrideSprite(spr);
    // The adapter's own active state counts too, so a delivery that arrives after it was disabled
    // does not turn the image on. A null delivery hides the image.
    image->SetEnabled(isActiveAndEnabled() && spr != nullptr);
    // Other image types keep their present size even when the native size was requested.
    if (m_isSetNativeSize && image->type() == engine::ui::Image::Type::Simple) {
        image->SetNativeSize();
    }
    // Runs last so the handler sees the final sprite, enabled state and size. It also runs for a
    // null delivery.
    if (image->OnSetSpriteHandler) {
        image->OnSetSpriteHandler();
    }
}

bool PooledImage::CanPool(const Image& image) {
    KESTROW_PATCHABLE_STATIC(PooledImage, CanPool, image);
    if (!image.sprite()) {
        return false;
    }
    return SpritePoolBase::CanPool(framework::ContextOf(image).get<app::SpriteProxy>(), image.sprite()->name);
}

MultiStateImage::MultiStateImage() {
    KESTROW_PATCHABLE_CONSTRUCTOR(MultiStateImage);
}

MultiStateImage::State MultiStateImage::state() const {
    KESTROW_PATCHABLE(MultiStateImage, state);
    return m_state;
}

void MultiStateImage::SetState(State value) {
    KESTROW_PATCHABLE(MultiStateImage, SetState, value);
    // Setting the state already held does nothing, so a look stored for the current state is not
    // applied this way; UpdateState applies it directly.
    if (value != m_state) {
        m_state = value;
        UpdateState();
    }
}

void MultiStateImage::UpdateState() {
    KESTROW_PATCHABLE(MultiStateImage, UpdateState);
    // With Transition::None neither branch runs: the state is recorded but the look stays.
    if (m_transition == Transition::Sprite) {
        UpdateStateSprite();
    } else if (m_transition == Transition::Color) {
        UpdateStateColor();
    }
}

void MultiStateImage::UpdateStateSprite() {
    // The cast to an unsigned type turns a negative state into a huge index, so the single upper
    // check covers both ends of the range.
    const auto i = static_cast<std::size_t>(m_state);
    if (i < 3) {
        SetSprite(m_spriteNames[i], autoSetNativeSize);
    }
}

void MultiStateImage::UpdateStateColor() {
    const auto i = static_cast<std::size_t>(m_state);
    if (i < 3) {
        SetColor(m_colors[i]);
    }
}

void MultiStateImage::SetStateSprite(State state, const std::string& spriteName) {
    KESTROW_PATCHABLE(MultiStateImage, SetStateSprite, state, spriteName);
    const auto i = static_cast<std::size_t>(state);
    if (i < 3) {
        m_spriteNames[i] = spriteName;
    }
}

// A state outside the three reads as Normal.
const std::string& MultiStateImage::stateSprite(State state) const {
    KESTROW_PATCHABLE(MultiStateImage, stateSprite, state);
    const auto i = static_cast<std::size_t>(state);
    return m_spriteNames[i < 3 ? i : 0];
}

const engine::Color& MultiStateImage::stateColor(State state) const {
    KESTROW_PATCHABLE(MultiStateImage, stateColor, state);
    const auto i = static_cast<std::size_t>(state);
    return m_colors[i < 3 ? i : 0];
}

void MultiStateImage::SetSprites(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled) {
    KESTROW_PATCHABLE(MultiStateImage, SetSprites, normal, pressed, disabled);
    // The array order follows the numeric values of State, which the other methods use directly as
    // indices.
    m_spriteNames[0] = normal;
    m_spriteNames[1] = pressed;
    m_spriteNames[2] = disabled;
}

void MultiStateImage::SetStateColor(State state, const engine::Color& color) {
    KESTROW_PATCHABLE(MultiStateImage, SetStateColor, state, color);
    const auto i = static_cast<std::size_t>(state);
    if (i < 3) {
        m_colors[i] = color;
    }
}

void MultiStateImage::SetColors(const engine::Color& normal, const engine::Color& pressed,
                                const engine::Color& disabled) {
    KESTROW_PATCHABLE(MultiStateImage, SetColors, normal, pressed, disabled);
    m_colors[0] = normal;
    m_colors[1] = pressed;
    m_colors[2] = disabled;
}

// --- RawImage

RawImage::RawImage() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RawImage);
}

void RawImage::SetTextureFromURL(const std::string& url) {
    KESTROW_PATCHABLE(RawImage, SetTextureFromURL, url);
    m_imgSrc = url;
    // From here on the component drops its texture when disabled and requests it again when
    // enabled.
    downloadFromNetwork = true;
    SetTexture();
}

void RawImage::SetTexture() {
    KESTROW_PATCHABLE(RawImage, SetTexture);
    // The old picture goes first, so it is not shown while the new request runs, and an empty URL
    // simply leaves the image cleared.
    RemoveTexture();
    auto* images = framework::ContextOf(*this).get<app::NetImageProxy>();
    if (m_imgSrc.empty() || images == nullptr) {
        return;
    }
    // The answer may come after this component is gone, so the callback holds a handle and looks
    // the component up instead of capturing a raw pointer.
    engine::Handle<RawImage> self(this);
    images->GetImage(m_imgSrc, [self](const std::string& url, const engine::TexturePtr& texture) {
        if (RawImage* image = self.Get()) {
            image->OnGetImage(url, texture);
        }
    });
}

void RawImage::OnGetImage(const std::string& url, const engine::TexturePtr& texture) {
    KESTROW_PATCHABLE(RawImage, OnGetImage, url, texture);
    // An answer that arrives while the component is disabled is dropped without calling
    // onTextureResult. If the URL went from A to B during loading, A's answer fails the comparison
    // and B's is still accepted.
    if (!isActiveAndEnabled() || url != m_imgSrc) {
        return;
    }
    // The UI draws texture records; the downloaded picture gives the record its size and pixels,
    // the URL its name. A failed download shows nothing.
    engine::ui::TexturePtr shown;
    if (texture) {
        shown = std::make_shared<const engine::ui::Texture>(engine::ui::Texture{
            url, texture->width(), texture->height(), engine::ui::TextureFormat::RGBA32, texture});
    }
    // The qualified name reaches the engine's setter; this class's own SetTexture takes no
    // arguments and starts a request.
    engine::ui::RawImage::SetTexture(std::move(shown));
    if (onTextureResult) {
        onTextureResult(texture != nullptr);
    }
}

void RawImage::RemoveTexture() {
    KESTROW_PATCHABLE(RawImage, RemoveTexture);
    engine::ui::RawImage::SetTexture(nullptr);
}

void RawImage::OnEnable() {
    engine::ui::RawImage::OnEnable();
    if (downloadFromNetwork) {
        SetTexture();
    }
}

void RawImage::OnDisable() {
    engine::ui::RawImage::OnDisable();
    if (downloadFromNetwork) {
        RemoveTexture();
    }
}

// --- RectMask2D

RectMask2D::RectMask2D() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RectMask2D);
}

RectMask2D::MaskChannel RectMask2D::channel() const {
    KESTROW_PATCHABLE(RectMask2D, channel);
    return m_Channel;
}

void RectMask2D::SetChannel(MaskChannel value) {
    KESTROW_PATCHABLE(RectMask2D, SetChannel, value);
    if (value == m_Channel) {
        return;
    }
    m_Channel = value;
    UpdateChannel(value != MaskChannel::None);
}

void RectMask2D::UpdateChannel(bool enable) {
    KESTROW_PATCHABLE(RectMask2D, UpdateChannel, enable);
    // Enabling publishes this element's own corners. Disabling publishes those of the parent
    // canvas instead, so the area widens to the whole canvas. If no canvas is found, the corners
    // last stored in wc are used again.
    if (enable) {
        wc = GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    } else if (auto* canvas = GetComponentInParent<engine::ui::Canvas>()) {
        if (auto* rect = canvas->GetComponent<engine::ui::RectTransform>()) {
            wc = rect->GetWorldCorners();
        }
    }
    // Corners run bottom-left, top-left, top-right, bottom-right.
    const engine::Vector4 bounds(wc[0].x, wc[0].y, wc[2].x, wc[2].y);
    const std::string_view name = m_Channel == MaskChannel::C1 ? presentation::ShaderTool::GlobalMaskChannel1
                                                               : presentation::ShaderTool::GlobalMaskChannel0;
    engine::rendering::Shader::SetGlobalVector(name, bounds);
}

void RectMask2D::Update() {
    // Publishing on each update lets the shader value follow an element that moves or resizes.
    if (m_Channel != MaskChannel::None) {
        UpdateChannel(true);
    }
}

void RectMask2D::OnDisable() {
    engine::ui::RectMask2D::OnDisable();
    // The channel setting itself is kept, so Update publishes the element's own rectangle again
    // after the component is re-enabled.
    if (m_Channel != MaskChannel::None) {
        UpdateChannel(false);
    }
}

// --- Mask, ImageTextHolder

Mask::Mask() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Mask);
}

ImageTextHolder::ImageTextHolder() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ImageTextHolder);
}

}  // namespace kestrow::ui
