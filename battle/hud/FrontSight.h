#pragma once
// The crosshair HUD's widgets: the crosshair shapes, the crosshair itself (sized each frame to the
// circle the next bullet lands in, with the magazine arc, centre dot and reload mark), the hit and
// kill marker, the skill and shield arc, and the sniper scope overlay. Each reads the shot
// resolution, the aim assist and the main player's state of its client when asked.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/visuals/ImageEffects.h"

namespace kestrow::data {
class PlayerData;
namespace battle {
class GunData;
}
}  // namespace kestrow::data

namespace kestrow::battle {

class Aim;
class Assist;
class MainPlayerState;

// One crosshair shape, serving the crosshair types it lists.
class Crosshair final : public engine::Cloneable<Crosshair> {
public:
    Crosshair() = default;

    engine::Handle<engine::GameObject> aimedObj;
    engine::Handle<engine::GameObject> aimedAwayObj;
    std::vector<std::int32_t> crosshairTypes;
    bool isAimTarget{false};

    void AimedTarget();
    void AimedAway();
    // A shot changes nothing on the shape.
    void Shoot() {}
    bool IsType(std::int32_t type) const;
};

// The magazine arc for a magazine capacity and the share of it left: the arc of the capacity, the
// arc of what is left (each shown 0 at or below the minimum and 1 at or above the maximum) and the
// arc's turn in degrees.
struct MagazineArc {
    static constexpr float magazineRotAngle = 36.5f;
    static constexpr float magazineMinFill = 0.22f;
    static constexpr float magazineMaxFill = 0.78f;
    static constexpr int uiMagazineCapacity = 10;

    float sizeFill = 0;
    float leftFill = 0;
    float turn = 0;

    // A percent that is not finite counts as 0; it is kept within 0..1.
    static MagazineArc Of(std::int32_t magazineCapacity, float percent);
    static float Shown(float fill);
};

class FrontSight final : public engine::Cloneable<FrontSight> {
public:
    static constexpr float kHideGraceTime = 0.04f;
    static constexpr float kWriteThreshold = 0.5f;

    FrontSight() = default;

    engine::Handle<engine::Transform> posTrans;
    engine::Handle<engine::GameObject> reloadGo;
    engine::Handle<engine::Transform> magazineTrans;
    engine::Handle<engine::ui::Image> magazineBgImage;
    engine::Handle<engine::ui::Image> magazineImage;
    engine::Handle<engine::GameObject> aimPointRedObj;
    engine::Handle<engine::GameObject> aimPointNormalObj;
    std::vector<engine::Handle<Crosshair>> gunAims;
    engine::Handle<Crosshair> defaultGunAim;

    void Init();
    void ActiveUpdate();
    void SetCurGunAim();
    void SetCurSkillAim();
    void SetCurCrosshair(std::int32_t crosshairType);
    void OnFireOneBullet();

    Crosshair* curGunAim() const { return m_curGunAim.Get(); }
    float hideGraceTime() const { return m_hideFrontSightLineCD; }

    // --- what the crosshair shows, read each time ---
    bool usingSkill() const;
    bool useFrontSight() const;
    bool sniper() const;
    bool aiming() const;
    bool reloading() const;
    bool isShow() const;
    bool showMagazine() const;
    bool showAimPoint() const;
    bool showReload() const;
    bool aimedRed() const;

protected:
    void Awake() override;

private:
    void UpdateCoolDown();
    void UpdateShowHide();
    void UpdateMagazine();
    void UpdateAimPoint();
    void UpdateReload();
    void UpdateAimState();
    const MainPlayerState* PlayerState() const;
    const data::battle::GunData* CurrentGun() const;
    const framework::Context& Client() const;

    mutable framework::Context m_client;
    engine::Handle<Crosshair> m_curGunAim;
    engine::Handle<engine::ui::RectTransform> m_curGunAimRect;
    float m_hideFrontSightLineCD{0.0f};
};

// Plays the hit mark (element 0) or the kill mark (element 1) with the marker's tweens.
class FrontSightHit final : public engine::Cloneable<FrontSightHit> {
public:
    FrontSightHit() = default;

    engine::Handle<ui::RadioObjects> killRadio;

    void Play(bool isKill);
    int playCount() const { return m_playCount; }
    bool lastWasKill() const { return m_lastWasKill; }

protected:
    void Awake() override;

private:
    int m_playCount{0};
    bool m_lastWasKill{false};
};

// The arc and number of the riot shield the main player holds (its hit points), else of the main
// player's own running buff of the listed kinds (the later kind wins; the number is the seconds
// the buff has left).
class FrontSightSkillProgress final : public engine::Cloneable<FrontSightSkillProgress> {
public:
    FrontSightSkillProgress() = default;

    engine::Handle<ui::RectArcFill> fill;
    engine::Handle<engine::ui::Text> text;
    std::vector<std::string> enableEffects{"Tactical_Visor", "Precise_Strike", "Adrenaline"};

    // The arc's fill and number of a buff `remaining` seconds short of its end, out of `duration`.
    static float BuffFill(float remaining, float duration);
    static std::string BuffText(float remaining);

protected:
    void Awake() override;
    void Update() override;

private:
    framework::Context m_client;
    bool m_shown{true};
    std::int32_t m_shownSeconds{-1};  // the number written last (seconds or hit points)
    bool m_shownRiot{false};
};

// The scope overlay of a sniper rifle in scope view: four brackets at the aim circle and a wheel
// that turns with the camera.
class AimSniperUI final : public engine::Cloneable<AimSniperUI> {
public:
    AimSniperUI() = default;

    std::vector<engine::Handle<ui::Image>> frontSight;
    engine::Handle<engine::Transform> wheelTrans;
    float wheelRotSpeed{60.0f};
    engine::Handle<engine::ui::Text> releaseHint;

    void Show();
    void Hide();
    void Reset();
    void UpdateWheel();
    void UpdatePosition();
    void ActiveUpdate();

protected:
    void Awake() override;

private:
    const framework::Context& Client() const;

    mutable framework::Context m_client;
    float m_rawWheelRotY{0.0f};
    bool m_isLastAimMode{false};
};

}  // namespace kestrow::battle
