#pragma once
// The base of every marker drawn over the battle world (players, summoned objects, drops, hurt
// directions, the modes' objectives). Each late update its owner hands it a world point; the
// base projects it onto the virtual UI screen, decides whether it is in sight and, when not,
// places the marker by its out-of-sight style (a ring round the screen centre, the edge of its
// area, the edge turned toward the target, or hidden). It scales by distance, tests walls, fades
// when hidden, and skips transform writes below the configured thresholds. Shows and hides are
// deferred scale requests: the last request of a frame wins.

#include <array>
#include <cstdint>
#include <span>

#include "app/ui/Shapes.h"
#include "battle/hud/HeadBar.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/Context.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class PlayerEntity;

class UIPerceptionItemBase : public engine::Cloneable<UIPerceptionItemBase> {
public:
    enum class OutSightStyle : std::int32_t {
        ScreenCenter = 0,
        ScreenEdge = 1,
        ScreenEdgeRotate = 2,
        Hide = 3
    };
    enum class InSightStyle : std::int32_t { TargetUIPos = 0, AsOutSight = 1 };

    // The marker's rectangle before scaling, virtual units.
    static constexpr float kUIRectWidth = 60.0f;
    static constexpr float kUIRectHeight = 30.0f;
    // The default area keeps this far from each edge of the virtual screen.
    static constexpr float kDefaultBoundInset = 40.0f;
    // Projections that moved less than this (squared) are placed every fifth frame only.
    static constexpr float kMovedSqrThreshold = 0.0001f;
    static constexpr int kIdleFrameInterval = 5;
    // A target behind the camera is pushed this far from the centre along its direction.
    static constexpr float kBehindPush = 10000.0f;
    // The direction to a target is read this far above it.
    static constexpr float kDirHeight = 1.8f;

    UIPerceptionItemBase() = default;

    // --- what subclasses override ---
    virtual engine::Transform* rotateTransform();
    virtual app::TRect _objRect() const;
    virtual float GetDistToTarget() const { return kNoDistance; }
    virtual float objWidth() const { return 0.5f; }
    virtual float objHeight() const { return 0.5f; }
    virtual engine::Vector3 objBottomPos() const { return {}; }
    virtual void Init();
    virtual void ActivetUpdatePos(const engine::Vector3& targetPos) { m_targetPos = targetPos + posOffset; }
    virtual void OnLateUpdate();
    virtual bool GetIsBlocked() const;
    virtual engine::Vector3 GetBlockCheckPos() const { return m_targetPos; }
    virtual bool HideWhenOutofSight() const { return false; }
    virtual void Hide();
    virtual void Show();
    // Objective markers that stand for one of several points learn their point's index.
    virtual void SetPointIndex(std::int32_t /*index*/) {}

    // The area of margins (top, bottom, left, right) on a base screen of width × height: a list
    // shorter than four leaves the default area.
    static app::TRect BoundOf(std::span<const float> margins, float width, float height);
    // Unclamped standard ÷ distance, clamped into [min, max]; a value that is not finite (a
    // distance of 0) is `max`.
    static float ScaleOf(float standardDist, float distance, float minScale, float maxScale,
                         float* raw = nullptr);
    // The screen direction (x right, y up) from the main player's position toward the target.
    static engine::Vector2 GetUIDir(const engine::Vector3& mainPlayerPos, const engine::Vector3& targetPos);

    void SetScreenMargin(std::span<const float> margins);
    void UpdateRect();
    void UpdateDistance() { distToTarget = GetDistToTarget(); }
    void HideImmediately();
    void ShowTransform(bool show);
    bool canUpdate() const { return m_canUpdate; }
    void SetCanUpdate(bool value);
    // Deferred scale one or zero for one of the marker's parts.
    static void SetActive(engine::GameObject* object, bool active);
    static void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
        SetActive(object.Get(), active);
    }

    engine::ui::RectTransform* rootRectTransform() const { return m_rootRectTransform.Get(); }
    engine::ui::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }
    float alpha() const;
    app::TRect _uiRect() const;
    engine::Vector3 objCenterPos() const {
        return objBottomPos() + engine::Vector3::up() * (objHeight() * 0.5f);
    }
    bool isOutOfSight() const { return m_isOutOfSight; }
    bool isShowing() const { return m_isShowing; }
    bool isBlocked() const { return m_isBlocked; }
    float curScale() const { return m_curScale; }
    float curRawScale() const { return m_curRawScale; }
    const app::TRect& bound() const { return m_bound; }
    const engine::Vector3& targetPos() const { return m_targetPos; }
    const engine::Vector3& lastUIPos() const { return m_lastUIPos; }
    // The world's local player; none before it exists.
    PlayerEntity* mainPlayer() const;

    static constexpr float kNoDistance = 3.4028235e38f;

    float distToTarget{kNoDistance};
    app::TRect uiRect;
    app::TRect objRect;
    float maxScale{1.0f};
    float minScale{0.5f};
    float screenCenterOffestRadius{0.0f};
    engine::Vector2 uiPosOffset;
    engine::Vector3 posOffset;
    bool isUIBlocked{false};
    bool m_isUsingScale{false};
    bool m_isUsingBlockCheck{false};
    OutSightStyle m_outSightStyle{OutSightStyle::Hide};
    InSightStyle m_inSightStyle{InSightStyle::TargetUIPos};

protected:
    void Awake() override;
    void OnDisable() override;

    void UpdatePosition();
    void SetUITransWithThreshold(const engine::Vector3& pos, const engine::Vector3& scale,
                                 const engine::Quaternion& rotation);
    // The frame step's time, from the engine's clock.
    static float DeltaTime();

    framework::Context m_client;
    engine::Handle<engine::ui::RectTransform> m_rootRectTransform;
    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
    bool m_isOutOfSight{false};
    app::TRect m_bound;
    float m_curScale{1.0f};
    engine::Vector3 curScaleVec3;
    float m_curRawScale{1.0f};
    bool m_isShowing{false};
    bool m_isBlocked{true};
    engine::Vector3 m_targetPos;
    engine::Vector3 m_lastUIPos;
    float m_hideTransformAlphaCd{0.0f};
    float m_rayCastCoolDown{0.0f};
    bool m_thresholdInit{false};
    float m_tPos{0.0f};
    float m_tScale{0.0f};
    float m_tQuaAngle{0.0f};
    bool m_canUpdate{false};
    bool m_initialised{false};
};

// The hit-point bar of a player marker, in the perception colours.
class UIPerceptionHpBar : public engine::Cloneable<UIPerceptionHpBar, HeadBar> {
public:
    UIPerceptionHpBar() = default;

    engine::Handle<ui::Image> headImage;
    engine::Color enemyColor = engine::Color::white();
    engine::Color teammateColor = engine::Color::white();

    void SetBelongPlayer(std::int64_t guid) override;

protected:
    void Awake() override;
    void ApplyColor(const engine::Color& c, const char* headSprite);
    bool IsTeammate(std::int64_t guid) const;
};

// The shield bar of a player marker: the player's shield against its maximum (1 without one).
class UIPerceptionShieldBar final : public engine::Cloneable<UIPerceptionShieldBar, UIPerceptionHpBar> {
public:
    static constexpr float kColorAlpha = 0.5f;

    UIPerceptionShieldBar() = default;

    void SetBelongPlayer(std::int64_t guid) override;
    float GetCurrentValue() const override;
    float GetMaxValue() const override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace kestrow::battle
