#pragma once
// The gun shown on the showcase's weapon stage: `WeaponModel` loads and poses one gun model,
// `WeaponContainer` owns every model and applies their poses once a frame, `UIWeaponTransfer`
// ties a model to a place of a screen and `WeaponPosConfig` holds editor-set poses.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/rows/ArsenalRows.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/Context.h"
#include "framework/util/SingletonBehaviour.h"
#include "ui/Showcase.h"

namespace kestrow::hall {

class WeaponContainer;

class WeaponModel {
public:
    static constexpr int kWeaponLayer = 12;

    explicit WeaponModel(WeaponContainer& owner) : m_owner(&owner) {}
    WeaponModel(const WeaponModel&) = delete;
    WeaponModel& operator=(const WeaponModel&) = delete;

    // Root of the instantiated model; empty before the first load.
    engine::Handle<engine::Transform> weaponTrans;
    engine::Handle<engine::Transform> rotateTrans;

    // The showcase's weapon root, or null without a showcase.
    engine::Transform* weaponRootTrans() const;

    // Loads the model of the gun's row for that promotion. A request during a load waits and is
    // applied when the load ends; only the latest waiting request is kept.
    void Show(std::int32_t gunID, std::int32_t promote, std::function<void()> callback);
    void SetModelPosAndRot(engine::Vector3 pos, engine::Vector3 rotEuler, bool isImmediate,
                           bool overrideOrigin);
    void SetModelPos(engine::Vector3 pos, bool isImmediate);
    void SetModelRot(engine::Vector3 euler, bool isImmediate);
    // Turns about the weapon root's vertical axis; drags accumulate.
    void RotateModel(float angle);
    void ResetModelRot();
    void ResetModelPos();
    void ResetPosAndRot();
    void Update();
    void Destroy();

    const std::string& currentModelPath() const { return m_currentWeaponModelPath; }
    bool isLoading() const { return m_isResLoading; }
    // A handle that reads empty once the container dropped this model.
    std::weak_ptr<WeaponModel> handle() const { return m_self; }
    bool isDestroyed() const { return m_isDestoried; }
    engine::Quaternion targetRotation() const { return m_modelTargetRot; }
    const config::TableGunModel::RowPtr& tableGunModel() const { return m_tableGunModel; }

private:
    friend class WeaponContainer;
    struct Request {
        std::int32_t gunID = 0;
        std::int32_t promote = 0;
        std::function<void()> callback;
    };
    void SetStandaloneWeaponModel(const std::string& path);
    void OnLoaded(engine::GameObject* instance);
    void RunWaiting();

    WeaponContainer* m_owner;
    std::weak_ptr<WeaponModel> m_self;
    std::string m_currentWeaponModelPath;
    engine::Quaternion m_modelOriginRot = engine::Quaternion::identity();
    engine::Quaternion m_modelTargetRot = engine::Quaternion::identity();
    engine::Vector3 m_modelOriginPos;
    engine::Vector3 m_modelTargetPos;
    bool m_isDirty = false;
    bool m_isDestoried = false;
    bool m_isResLoading = false;
    config::TableGunModel::RowPtr m_tableGunModel;
    std::function<void()> m_completedCallback;
    std::optional<Request> m_waiting;
};

class WeaponContainer final
    : public engine::Cloneable<WeaponContainer, framework::SingletonBehaviour<WeaponContainer>> {
public:
    WeaponContainer() = default;

    // Where models load from; set before the first request.
    void SetAssets(std::weak_ptr<ui::IShowcaseAssets> assets) { m_assets = std::move(assets); }
    ui::IShowcaseAssets* assets() const { return m_assets.lock().get(); }

    // The client whose scene holds the container, and its showcase: what its models work in.
    framework::Context context() const;
    ui::Exhibition* showcase() const;

    WeaponModel& NewWeapon();
    // Null does nothing.
    void DestroyAvatar(WeaponModel* avatar);
    std::size_t count() const { return m_weapons.size(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::weak_ptr<ui::IShowcaseAssets> m_assets;
    // Shared so that a load finishing after its model went finds it gone.
    std::vector<std::shared_ptr<WeaponModel>> m_weapons;
};

class UIWeaponTransfer final : public engine::Cloneable<UIWeaponTransfer> {
public:
    static constexpr float FIX_RATIO = 0.76f;
    static constexpr float ROT_RANGE = 65.0f;
    static constexpr float ROT_OFFSET = 177.5f;

    UIWeaponTransfer() = default;

    std::function<void()> onCompleteCallback;

    // The container's model this rectangle shows, or null.
    WeaponModel* weapon() const { return m_weapon.lock().get(); }
    void Show(std::int32_t gunID, std::int32_t gunPromote);
    void Hide();
    // Places the loaded model at once, then calls `onCompleteCallback`.
    void OnComplete();
    // UI units per world unit at depth 1 as the weapon camera sees it; 1 without the camera.
    float modelTransferRatio() const { return m_modelTransferRatio; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The model follows the rectangle: placed again whenever the rectangle's place or height, or
    // the camera's ratio, changed since the last placement.
    void LateUpdate() override;

private:
    // The container of the client whose scene holds this rectangle.
    WeaponContainer* Container() const;
    float CurrentRatio() const;
    void UpdatePosAndRot();

    std::weak_ptr<WeaponModel> m_weapon;
    engine::Handle<engine::ui::RectTransform> m_rectTrans;
    float m_modelTransferRatio{1.0f};
    engine::Vector2 m_lastPos;
    float m_lastHeight{-1.0f};
    float m_lastRatio{0.0f};
};

class WeaponPosConfig final : public engine::Cloneable<WeaponPosConfig> {
public:
    engine::Vector3 posCenter, posPart1, posPart2, posPart3;
    engine::Vector3 rotCenter, rotPart1, rotPart2, rotPart3;

    // Centre, part 1, part 2, part 3 for indexes 0 to 3; the centre otherwise.
    engine::Vector3 GetPos(int index) const;
    engine::Vector3 GetRot(int index) const;
};

}  // namespace kestrow::hall
