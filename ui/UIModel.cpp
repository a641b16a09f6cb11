/*
 * Shows character models at the place of a UI element and weapons through a render texture, both
 * on the shared Exhibition stage. A show call on UIModel becomes a request that runs at once or
 * after a short frame delay. Avatar requests go to the UIAvatarTransfer on the same object, which
 * takes an avatar from AvatarContainer and places it when showing completes. After that, late
 * updates compare the element's position and height with the last ones and move the model when
 * either changed. Disabling drops a waiting request and hides the content according to the model
 * type.
 */
#include "ui/UIModel.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>

#include "app/modules/View.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/Device.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIComponents.h"

namespace kestrow::ui {

// Only rows with skin 1 match. When there is no such row, Show falls back to model id 0.
config::TableProfessionModel::RowPtr UIAvatarTransfer::ProfessionModelRow(std::int32_t professionID) {
    KESTROW_PATCHABLE_STATIC(UIAvatarTransfer, ProfessionModelRow, professionID);
    return config::TableProfessionModel::Get([professionID](const config::TableProfessionModel& row) {
        return row.professionID == professionID && row.skinID == 1;
    });
}

// Maps the element's height to 1.8 units, so half the height doubles the depth z. In x and y the
// ratio and FIX_RATIO cancel out, leaving p * 1.8 / h, and y is then lowered by half of that span.
// With a height of 900, if that is above kMinHeight, and p at (100, 50), x is 0.2 and y is 0.1 -
// 0.9 = -0.8.
UIAvatarTransfer::Placement UIAvatarTransfer::Place(engine::Vector2 p, float height, float ratio) {
    KESTROW_PATCHABLE_STATIC(UIAvatarTransfer, Place, p, height, ratio);
    // Both values are used as divisors. The floor replaces the height 0 that callers pass for an
    // element without a rect, and a zero ratio is replaced by 1.
    const float h = std::max(height, kMinHeight);
    const float r = ratio != 0.0f ? ratio : 1.0f;
    const float z = r / h * 1.8f * FIX_RATIO;
    Placement placement;
    placement.position = {p.x / r * z / FIX_RATIO, p.y / r * z / FIX_RATIO - 0.9f, z};
    // At the screen centre the turn is just ROT_OFFSET; an element half a base width to the right
    // adds half of ROT_RANGE.
    placement.turn = p.x / app::UIConfig::baseWidth() * ROT_RANGE + ROT_OFFSET;
    return placement;
}

void UIAvatarTransfer::Show(std::int32_t professionID, std::int32_t gunID, std::int32_t gunPromote,
                            bool isShowScene) {
    KESTROW_PATCHABLE(UIAvatarTransfer, Show, professionID, gunID, gunPromote, isShowScene);
    const auto modelRow = ProfessionModelRow(professionID);
    const auto gunRow = config::TableGunModel::Get([gunID, gunPromote](const config::TableGunModel& row) {
        return row.gunID == gunID && row.promote == gunPromote;
    });
    const std::int32_t modelID = modelRow ? modelRow->id : 0;
    const std::int32_t gunModelID = gunRow ? gunRow->id : 0;
    // The same model and gun already on show need no work, which avoids hiding the avatar only to
    // fetch it again.
    if (m_avatar != nullptr && m_avatar->isShow() && m_avatar->modelID() == modelID &&
        m_avatar->gunModelID() == gunModelID) {
        return;
    }
    AvatarContainer* pool = framework::ContextOf(*this).get<AvatarContainer>();
    if (m_avatar != nullptr && pool != nullptr) {
        // Done before GetAvatar, so the outgoing avatar is already hidden when the pool picks one.
        pool->HideAvatar(*m_avatar);
    }
    if (Exhibition* stage = framework::ContextOf(*this).get<Exhibition>()) {
        stage->SetForAvatar(isShowScene);
    }
    m_avatar = pool != nullptr ? pool->GetAvatar(modelID, gunModelID) : nullptr;
    if (m_avatar == nullptr) {
        return;  // the pool logged that it is full
    }
    // Showing can complete after this component is destroyed; the handle then yields null and the
    // callback does nothing.
    const engine::Handle<UIAvatarTransfer> self(this);
    m_avatar->ShowAvatar(modelID, gunModelID, [self] {
        if (UIAvatarTransfer* transfer = self.Get()) {
            transfer->OnComplete();
        }
    });
}

void UIAvatarTransfer::Hide() {
    KESTROW_PATCHABLE(UIAvatarTransfer, Hide);
    AvatarContainer* pool = framework::ContextOf(*this).get<AvatarContainer>();
    if (pool == nullptr) {
        return;
    }
    if (m_avatar != nullptr) {
        // The pointer is kept after hiding, which is why the placement methods test isShow as well
        // as null.
        pool->HideAvatar(*m_avatar);
    }
    // The stage is shared with other elements, so it is cleared only once the pool has no avatar
    // left on show.
    if (!pool->AnyShown()) {
        if (Exhibition* stage = framework::ContextOf(*this).get<Exhibition>()) {
            stage->SetHideAll();
        }
    }
}

void UIAvatarTransfer::OnComplete() {
    KESTROW_PATCHABLE(UIAvatarTransfer, OnComplete);
    // The value -1 marks the placement as stale. If the update below returns early, the next
    // LateUpdate sees a different height and tries again.
    m_lastHeight = -1.0f;
    UpdatePosAndRot();
    if (onCompleteCallback) {
        onCompleteCallback();
    }
}

void UIAvatarTransfer::OnDestroy() {
    // Hide needs the avatar pointer, so it has to run before the pointer is cleared.
    Hide();
    m_avatar = nullptr;
}

void UIAvatarTransfer::UpdatePosAndRot() {
    if (m_avatar == nullptr || !m_avatar->isShow() ||
        framework::ContextOf(*this).get<AvatarContainer>() == nullptr) {
        return;
    }
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (const Exhibition* stage = framework::ContextOf(*this).get<Exhibition>();
        stage != nullptr && stage->avatarCamera) {
        // The screen height of a fixed world point gives the ratio that Place uses for depth.
        // Without a camera the previous ratio stays in use.
        engine::Vector3 point = stage->avatarCamera->WorldToScreenPoint({0, 1, 1});
        // A camera that draws into a texture reports points in that texture's pixels, so they are
        // rescaled to the screen: y of 500 in a texture 1000 high becomes 1000 on a screen 2000
        // high.
        if (const auto& texture = stage->avatarCamera->targetTexture; texture && texture->height > 0) {
            point =
                point * (static_cast<float>(engine::Screen::height()) / static_cast<float>(texture->height));
        }
        m_modelTransferRatio = app::UIScreenSpace::FormatToVirtual(point.y);
    }
    // Measured from the centre of the virtual screen, so an element in the middle gives zero.
    const engine::Vector2 p =
        app::UIScreenSpace::GetUIPosition(transform()) - app::UIConfig::virtualScreenCenter();
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    const Placement placement = Place(p, height, m_modelTransferRatio);
    m_avatar->ResetPosAndRot(placement.position, engine::Vector3(0, placement.turn, 0));
    m_lastPos = p;
    m_lastHeight = height;
}

void UIAvatarTransfer::LateUpdate() {
    if (m_avatar == nullptr || !m_avatar->isShow()) {
        return;
    }
    auto* rect = GetComponent<engine::ui::RectTransform>();
    const engine::Vector2 p =
        app::UIScreenSpace::GetUIPosition(transform()) - app::UIConfig::virtualScreenCenter();
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    // The camera projection and placement are skipped while the element has neither moved nor
    // changed height.
    if (p != m_lastPos || height != m_lastHeight) {
        UpdatePosAndRot();
    }
}

UIAvatarTransfer& UIModel::avatarTransfer() {
    KESTROW_PATCHABLE(UIModel, avatarTransfer);
    // Created on first use, so callers such as OnRotate get a valid component, though its avatar
    // can still be null.
    if (auto* transfer = GetComponent<UIAvatarTransfer>()) {
        return *transfer;
    }
    return gameObject().AddComponent<UIAvatarTransfer>();
}

void UIModel::ShowAvatar(std::int32_t professionID, std::int32_t gunID, std::int32_t gunPromote,
                         std::function<void()> callback) {
    KESTROW_PATCHABLE(UIModel, ShowAvatar, professionID, gunID, gunPromote, callback);
    Request(Pending{false, professionID, gunID, gunPromote, std::move(callback)});
}

void UIModel::ShowWeapon(std::int32_t gunID, std::int32_t gunPromote, std::function<void()> callback) {
    KESTROW_PATCHABLE(UIModel, ShowWeapon, gunID, gunPromote, callback);
    // The image is prepared right away even when useDelay is set; only the switch of the stage
    // waits.
    ShowRenderTexture();
    Request(Pending{true, 0, gunID, gunPromote, std::move(callback)});
}

void RenderTextureImage::SetRenderTexture(std::shared_ptr<engine::rendering::RenderTexture> target) {
    KESTROW_PATCHABLE(RenderTextureImage, SetRenderTexture, target);
    // An unchanged target returns early so the material is not marked dirty for nothing.
    if (m_renderTexture == target) {
        return;
    }
    m_renderTexture = std::move(target);
    SetMaterialDirty();
}

void UIModel::ShowRenderTexture() {
    RenderTextureImage* image = m_renderTextureImage.Get();
    // With the option off, an image created earlier is hidden and kept for later use.
    if (!renderTexture) {
        if (image != nullptr) {
            image->gameObject().SetActive(false);
        }
        return;
    }
    if (image == nullptr) {
        // Behind everything of the nearest view, filling it.
        auto* view = GetComponentInParent<app::View>(true);
        engine::Transform* parent = view != nullptr ? &view->transform() : transform().parent();
        auto& rect = engine::ui::RectTransform::Create(std::string(kRenderTextureName));
        if (rect.transform().parent() != parent) {
            rect.transform().SetParent(parent, false);
        }
        rect.transform().SetAsFirstSibling();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        image = &rect.gameObject().AddComponent<RenderTextureImage>();
        // The image fills its parent, so as a raycast target it could take input meant for other
        // elements.
        image->SetRaycastTarget(false);
        m_renderTextureImage = engine::Handle<RenderTextureImage>(image);
    }
    const Exhibition* stage = framework::ContextOf(*this).get<Exhibition>();
    const auto texture = stage != nullptr ? stage->weaponRenderTexture() : nullptr;
    image->SetRenderTexture(texture);
    // Without a stage or a texture the object is switched off, so no empty image covers the view.
    image->gameObject().SetActive(texture != nullptr);
}

void UIModel::Request(Pending request) {
    if (!useDelay) {
        RunShow(std::move(request));
        return;
    }
    // A later request replaces a pending one.
    m_pending = std::move(request);
    // Update decrements before it tests: the first one leaves 1 and waits, the second reaches 0
    // and runs the request. A replacing request starts the count again.
    m_delayFrames = 2;
}

void UIModel::RunShow(Pending request) {
    if (request.weapon) {
        if (Exhibition* stage = framework::ContextOf(*this).get<Exhibition>()) {
            stage->SetForWeapon();
        }
        if (request.callback) {
            // The weapon path waits for nothing here, so the callback runs within the same call.
            request.callback();
        }
        return;
    }
    UIAvatarTransfer& transfer = avatarTransfer();
    // Installed before Show so that it is already in place if showing completes during that call.
    transfer.onCompleteCallback = std::move(request.callback);
    transfer.Show(request.professionID, request.gunID, request.gunPromote, showScene);
}

void UIModel::Update() {
    if (!m_pending || --m_delayFrames > 0) {
        return;
    }
    // Taken out and cleared before it runs, so a new request made from a callback is not wiped by
    // the reset.
    Pending request = std::move(*m_pending);
    m_pending.reset();
    RunShow(std::move(request));
}

void UIModel::PlayAvatarUpgrade() {
    KESTROW_PATCHABLE(UIModel, PlayAvatarUpgrade);
    if (modelType != ModelType::Avatar) {
        return;
    }
    if (AvatarModel* avatar = avatarTransfer().avatar()) {
        avatar->avatarAnimation().PlayUpgrade();
    }
}

void UIModel::OnRotate(float angle) {
    KESTROW_PATCHABLE(UIModel, OnRotate, angle);
    if (modelType == ModelType::Avatar) {
        if (AvatarModel* avatar = avatarTransfer().avatar()) {
            avatar->RotateModel(angle);
        }
    }
}

void UIModel::OnEnable() {
    if (modelType == ModelType::ShowSceneOnly) {
        if (Exhibition* stage = framework::ContextOf(*this).get<Exhibition>()) {
            stage->SetForAvatar(true);
        }
    }
    if (rotater) {
        // Pointer events reach an object through a graphic, so one is added for the rotator when
        // the object has none.
        if (GetComponent<engine::ui::Graphic>() == nullptr) {
            gameObject().AddComponent<NonDrawingGraphic>();
        }
        // This runs at each activation, so an existing rotator is reused. Copying the settings
        // again picks up changes made while the object was disabled.
        auto* rotator = GetComponent<AvatarRotator>();
        if (rotator == nullptr) {
            rotator = &gameObject().AddComponent<AvatarRotator>();
        }
        rotator->SetEnabled(true);
        rotator->autoRotate = autoRotate;
        rotator->autoRotateDelay = autoRotateDelay;
        rotator->autoRotateSpeedAngle = autoRotateSpeed;
        const engine::Handle<UIModel> self(this);
        rotator->onRotate = [self](float angle) {
            if (UIModel* model = self.Get()) {
                model->OnRotate(angle);
            }
        };
    }
}

void UIModel::OnDisable() {
    // Without this a waiting request would still run after the next activation.
    m_pending.reset();
    if (modelType == ModelType::Avatar) {
        // Looked up directly because avatarTransfer() would add a component only to hide nothing.
        if (auto* transfer = GetComponent<UIAvatarTransfer>()) {
            transfer->Hide();
        }
    } else if (modelType == ModelType::ShowSceneOnly || modelType == ModelType::Weapon) {
        if (Exhibition* stage = framework::ContextOf(*this).get<Exhibition>()) {
            stage->SetHideAll();
        }
    }
}

}  // namespace kestrow::ui
