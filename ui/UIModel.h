#pragma once
// The UI's marks for 3D models: `UIModel` on a UI rectangle chooses what the showcase shows behind
// it and adds touch rotation; `UIAvatarTransfer` maps the rectangle's place and height to the
// avatar's position, depth and turn on the stage.

#include <cstdint>
#include <functional>
#include <optional>

#include "config/rows/ArsenalRows.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "scripting/PatchSlot.h"
#include "ui/Showcase.h"

namespace kestrow::ui {

class UIAvatarTransfer final : public engine::Cloneable<UIAvatarTransfer> {
public:
    static constexpr float FIX_RATIO = 0.76f;
    static constexpr float ROT_RANGE = 65.0f;
    static constexpr float ROT_OFFSET = 177.5f;
    static constexpr float kMinHeight = 0.1f;

    UIAvatarTransfer() { KESTROW_PATCHABLE_CONSTRUCTOR(UIAvatarTransfer); }

    AvatarModel* avatar() const {
        KESTROW_PATCHABLE(UIAvatarTransfer, avatar);
        return m_avatar;
    }
    std::function<void()> onCompleteCallback;

    void Show(std::int32_t professionID, std::int32_t gunID, std::int32_t gunPromote, bool isShowScene);
    void Hide();
    void OnComplete();

    // The model row of a profession: its skin 1. The one look-up of it the showcase makes.
    static config::TableProfessionModel::RowPtr ProfessionModelRow(std::int32_t professionID);
    // Where the avatar stands for a rectangle at `p` (centred virtual units) of height `height`,
    // with `ratio` UI units per world unit at depth 1.
    struct Placement {
        engine::Vector3 position;
        float turn = 0.0f;
    };
    static Placement Place(engine::Vector2 p, float height, float ratio);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdatePosAndRot();

    // The pool's model, valid while the pool holds it: the pool lives for the hall and this
    // rectangle gives it back in Hide.
    AvatarModel* m_avatar{nullptr};
    float m_modelTransferRatio{1.0f};
    engine::Vector2 m_lastPos;
    float m_lastHeight{-1.0f};
};

// The picture of a camera's target behind a view (the weapon camera's, for guns).
class RenderTextureImage final : public engine::Cloneable<RenderTextureImage, engine::ui::RawImage> {
public:
    RenderTextureImage() { KESTROW_PATCHABLE_CONSTRUCTOR(RenderTextureImage); }

    const std::shared_ptr<engine::rendering::RenderTexture>& renderTexture() const {
        KESTROW_PATCHABLE(RenderTextureImage, renderTexture);
        return m_renderTexture;
    }
    void SetRenderTexture(std::shared_ptr<engine::rendering::RenderTexture> target);

private:
    std::shared_ptr<engine::rendering::RenderTexture> m_renderTexture;
};

class UIModel final : public engine::Cloneable<UIModel> {
public:
    enum class ModelType : std::int32_t { None = 0, Avatar = 1, Weapon = 2, ShowSceneOnly = 3 };

    static constexpr std::string_view kRenderTextureName = "UIModelRenderTexture";

    UIModel() { KESTROW_PATCHABLE_CONSTRUCTOR(UIModel); }

    ModelType modelType = ModelType::None;
    bool showScene = false;
    bool rotater = false;
    bool autoRotate = false;
    float autoRotateSpeed = 20.0f;
    float autoRotateDelay = 3.0f;
    // For guns: the weapon camera's picture in a raw image behind the view.
    bool renderTexture = false;
    bool useDelay = true;

    void ShowAvatar(std::int32_t professionID, std::int32_t gunID, std::int32_t gunPromote,
                    std::function<void()> callback);
    // Puts the showcase in weapon mode (with the picture when `renderTexture`); the gun screens'
    // weapon placement takes the gun from there. `callback` runs once the mode is set.
    void ShowWeapon(std::int32_t gunID, std::int32_t gunPromote, std::function<void()> callback);
    // The picture made for `renderTexture`, or null.
    RenderTextureImage* renderTextureImage() const {
        KESTROW_PATCHABLE(UIModel, renderTextureImage);
        return m_renderTextureImage.Get();
    }
    void PlayAvatarUpgrade();
    void OnRotate(float angle);
    UIAvatarTransfer& avatarTransfer();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pending {
        bool weapon = false;
        std::int32_t professionID = 0;
        std::int32_t gunID = 0;
        std::int32_t gunPromote = 0;
        std::function<void()> callback;
    };
    void RunShow(Pending request);
    void Request(Pending request);
    void ShowRenderTexture();

    std::optional<Pending> m_pending;
    engine::Handle<RenderTextureImage> m_renderTextureImage;
    int m_delayFrames{0};
};

}  // namespace kestrow::ui
