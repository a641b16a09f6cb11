#pragma once
// The game's image: a sprite is set by name, through a PooledImage adapter that fetches it from
// the sprite atlas service and gives it back when the image is disabled or the name changes.

#include <array>
#include <functional>
#include <string>

#include "app/ui/SpritePoolBase.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class PooledImage;

class Image : public engine::Cloneable<Image, engine::ui::Image> {
public:
    Image();

    using engine::ui::Image::SetSprite;
    // Shown once the atlas service delivers it; hidden until then and for an unknown name.
    void SetSprite(const std::string& spriteName, bool isSetNativeSize);
    void SetSpriteByGUID(const std::string& guid, bool isSetNativeSize);
    void CreatePool(bool bForce);
    bool Pooled() const;
    void SetPooled(bool pooled);
    // The sprite's size in canvas units times nativeSizeRate, the anchors collapsed to a point.
    void SetNativeSize();
    void SetAlpha(float alpha);
    PooledImage* pooledImage() const;

    // Called after every sprite delivery through the adapter.
    std::function<void()> OnSetSpriteHandler;

private:
    engine::Handle<PooledImage> m_pooledImage;
    bool m_pooled = true;

public:
    float nativeSizeRate = 1.0f;
};

class PooledImage final : public engine::Cloneable<PooledImage, app::SpritePoolBase> {
public:
    PooledImage();

    void GetComponent() override;
    KESTROW_BASE_CALL(app::SpritePoolBase, GetComponent)
    bool IsComponentAvailable(bool checkSprite) override;
    KESTROW_BASE_CALL(app::SpritePoolBase, IsComponentAvailable)
    std::string GetComponentSpriteName() override;
    KESTROW_BASE_CALL(app::SpritePoolBase, GetComponentSpriteName)
    void DisableComponent() override;
    KESTROW_BASE_CALL(app::SpritePoolBase, DisableComponent)
    void SetSpriteForEditor() override;
    KESTROW_BASE_CALL(app::SpritePoolBase, SetSpriteForEditor)
    // The image holds a sprite the atlas service lists.
    static bool CanPool(const Image& image);

protected:
    void _OnSetSprite(const engine::ui::SpritePtr& spr) override;

private:
    engine::Handle<Image> m_image;
};

// An image with a normal, pressed and disabled look (colour or sprite).
class MultiStateImage final : public engine::Cloneable<MultiStateImage, Image> {
public:
    enum class State { Normal = 0, Pressed = 1, Disabled = 2 };
    enum class Transition { None = 0, Color = 1, Sprite = 2 };

    MultiStateImage();

    State state() const;
    void SetState(State value);
    void UpdateState();
    // Stored only: the shown look changes at the next state change.
    void SetStateSprite(State state, const std::string& spriteName);
    void SetSprites(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void SetStateColor(State state, const engine::Color& color);
    void SetColors(const engine::Color& normal, const engine::Color& pressed, const engine::Color& disabled);
    const std::string& stateSprite(State state) const;
    const engine::Color& stateColor(State state) const;

    Transition m_transition = Transition::Color;
    bool autoSetNativeSize = true;

private:
    void UpdateStateSprite();
    void UpdateStateColor();

    State m_state = State::Normal;
    std::string m_spriteNames[3];
    engine::Color m_colors[3] = {engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1),
                                 engine::Color(1, 1, 1, 1)};
};

// A texture shown from a URL through the remote image service; an answer for an older URL is
// dropped.
class RawImage final : public engine::Cloneable<RawImage, engine::ui::RawImage> {
public:
    RawImage();

    bool downloadFromNetwork = false;
    std::string m_imgSrc;
    // Told after each answer for the current URL whether a picture came.
    std::function<void(bool loaded)> onTextureResult;

    void SetTextureFromURL(const std::string& url);
    void SetTexture();
    void OnGetImage(const std::string& url, const engine::TexturePtr& texture);
    void RemoveTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A rectangular mask that also publishes its world rectangle to shaders on a channel.
class RectMask2D final : public engine::Cloneable<RectMask2D, engine::ui::RectMask2D> {
public:
    enum class MaskChannel : std::int32_t { None = 0, C0 = 1, C1 = 2 };

    RectMask2D();

    MaskChannel channel() const;
    void SetChannel(MaskChannel value);
    void UpdateChannel(bool enable);

    MaskChannel m_Channel = MaskChannel::None;

protected:
    void OnDisable() override;
    void Update() override;

private:
    std::array<engine::Vector3, 4> wc{};
};

class Mask final : public engine::Cloneable<Mask, engine::ui::Mask> {
public:
    Mask();
};

// References a list row fills with an icon and a label.
class ImageTextHolder final : public engine::Cloneable<ImageTextHolder> {
public:
    ImageTextHolder();

    engine::Handle<Image> image;
    engine::Handle<Image> image2;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::ui::Text> text2;
};

}  // namespace kestrow::ui
