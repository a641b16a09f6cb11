/*
 * Places a HUD marker for a world target and fades, scales and wall-tests it; the health and
 * shield bars at the end take their colours from the player's camp. Awake prepares the marker and
 * leaves it hidden. On each late frame the target is projected to the screen, a frame with little
 * movement is mostly skipped, and otherwise the marker is positioned first, then faded, scaled and
 * tested. Position and scale are linked through shared state: the scale computed in one pass is
 * what the next pass applies.
 */
#include "battle/hud/UIPerceptionItemBase.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UIShowQueue.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// The environment's layers, for the wall test.
constexpr int kPerceptionEnvironmentMask = 273;

// Guards numbers from the settings: an infinite cool-down would never run out, and a NaN threshold
// would fail every comparison, so the marker would never move.
float MarkerFiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

// --- creation ---

void UIPerceptionItemBase::Awake() {
    // Set first, because the engine lookup below and the proxy lookups of derived markers go
    // through it.
    m_client = framework::ContextOf(*this);
    screenCenterOffestRadius = MarkerFiniteOr(config::UIConfigExt::perceptionScreenCenterOffset(), 0.0f);
    uiPosOffset = config::UIConfigExt::perceptionUIPosOffset();
    // Spreads the first wall tests of many markers over the interval, by the client's draws
    // (not the marker's address, which two runs of one seed do not share).
    engine::Engine* engine = m_client.engine();
    // The remainder runs from 0 to 1023, so the share covers 0 to 1 with both ends included. A
    // draw of 1023 waits the whole interval and a draw of 0 tests at once.
    const float spread =
        static_cast<float>((engine != nullptr ? engine->NewDrawSeed() : 0u) % 1024) / 1023.0f;
    m_rayCastCoolDown =
        std::max(0.0f, MarkerFiniteOr(config::UIConfigExt::perceptionBlockCheckInterval(), 0.0f)) * spread;
    // Counts as blocked until the first wall test has run.
    m_isBlocked = true;
    // Runs the derived marker's Init. Hiding comes afterwards, so the marker starts hidden
    // whatever that Init did.
    Init();
    HideImmediately();
}

void UIPerceptionItemBase::Init() {
    m_rootRectTransform =
        engine::Handle<engine::ui::RectTransform>(engine::ui::RectTransformOf(gameObject()));
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    // An existing group is reused, and one is added otherwise, since fading works through its
    // alpha.
    if (group == nullptr) {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    // Keeps the marker from catching touches meant for what lies under it.
    group->blocksRaycasts = false;
    m_canvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
    // The default bound is set just once, and not at all after SetScreenMargin, so a repeated Init
    // does not discard configured margins.
    if (!m_initialised) {
        m_initialised = true;
        m_bound = BoundOf({}, app::UIConfig::baseWidth(), app::UIConfig::baseHeight());
    }
}

void UIPerceptionItemBase::OnDisable() {
    // Also drops a fade in progress, so a marker enabled again starts hidden with no leftover
    // cool-down.
    HideImmediately();
}

// --- geometry ---

app::TRect UIPerceptionItemBase::BoundOf(std::span<const float> margins, float width, float height) {
    if (margins.size() < 4) {
        return {engine::Vector2{width / 2, height / 2},
                engine::Vector2{width - kDefaultBoundInset, height - kDefaultBoundInset}};
    }
    // The rectangle is kept as centre and size. For 1920 by 1080 with margins 100, 50, 200, 40 the
    // centre is (1040, 515) and the size 1680 by 930, which spans x from 200 to 1880 and y from 50
    // to 980.
    const float top = margins[0], bottom = margins[1], left = margins[2], right = margins[3];
    return {engine::Vector2{(left + width - right) / 2, (bottom + height - top) / 2},
            engine::Vector2{width - left - right, height - top - bottom}};
}

float UIPerceptionItemBase::ScaleOf(float standardDist, float distance, float minScale, float maxScale,
                                    float* raw) {
    // With a standard distance of 20, a target at 40 gives 0.5 and one at 10 gives 2, before the
    // limits apply. Distance 0 gives infinity, which ends as the largest scale.
    const float unclamped = standardDist / distance;
    // Receives the quotient before the checks, so it can be infinite or NaN.
    if (raw != nullptr) {
        *raw = unclamped;
    }
    // 0 / 0 (a target at the standard distance 0) is no number: the largest scale, as a target at 0.
    if (!std::isfinite(unclamped)) {
        return maxScale;
    }
    // std::clamp is undefined when its lower limit exceeds the upper one; taking the smaller of
    // the two rules that out.
    return std::clamp(unclamped, std::min(minScale, maxScale), maxScale);
}

void UIPerceptionItemBase::SetScreenMargin(std::span<const float> margins) {
    // Tells a later Init that the bound is already chosen.
    m_initialised = true;
    m_bound = BoundOf(margins, app::UIConfig::baseWidth(), app::UIConfig::baseHeight());
}

engine::Vector2 UIPerceptionItemBase::GetUIDir(const engine::Vector3& mainPlayerPos,
                                               const engine::Vector3& targetPos) {
    engine::Camera* camera = app::UIScreenSpace::battleCamera();
    if (camera == nullptr) {
        // Without a battle camera the direction is straight up.
        return {0.0f, 1.0f};
    }
    engine::Vector3 s = camera->WorldToScreenPoint(targetPos + engine::Vector3::up() * kDirHeight);
    if (s.z <= 0) {
        s = s * -1.0f;
    }
    const engine::Vector2 a = (engine::Vector2{s.x, s.y} - app::UIConfig::realScreenCenter()).normalized();
    // The second direction is taken in the camera's own axes, with ahead mapped to screen up: a
    // local offset of 3 right and 4 ahead gives (0.6, 0.8). Adding it to the screen direction
    // blends both, so (1, 0) and (0, 1) give about (0.71, 0.71).
    const engine::Vector3 w = camera->transform().InverseTransformDirection(targetPos - mainPlayerPos);
    const engine::Vector2 b = engine::Vector2{w.x, w.z}.normalized();
    return (a + b).normalized();
}

engine::Transform* UIPerceptionItemBase::rotateTransform() {
    // By default the whole marker turns; a derived class may return a part of it, or null for
    // none.
    return &transform();
}

app::TRect UIPerceptionItemBase::_objRect() const {
    return app::UIScreenSpace::GetObjectScreenRect(objCenterPos(), objWidth(), objHeight());
}

app::TRect UIPerceptionItemBase::_uiRect() const {
    const engine::Vector3 at = transform().localPosition();
    return app::UIScreenSpace::FormatToReal(
        app::TRect{engine::Vector2{at.x, at.y}, engine::Vector2{kUIRectWidth, kUIRectHeight} * m_curScale});
}

void UIPerceptionItemBase::UpdateRect() {
    uiRect = _uiRect();
    objRect = _objRect();
}

bool UIPerceptionItemBase::GetIsBlocked() const {
    return app::UIScreenSpace::IsBlocked(GetBlockCheckPos(), kPerceptionEnvironmentMask);
}

PlayerEntity* UIPerceptionItemBase::mainPlayer() const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    return world != nullptr ? world->mainPlayer() : nullptr;
}

float UIPerceptionItemBase::DeltaTime() {
    return engine::Time::deltaTime();
}

// --- shown and hidden ---

float UIPerceptionItemBase::alpha() const {
    const engine::ui::CanvasGroup* group = m_canvasGroup.Get();
    // Without a group the marker counts as fully opaque, so Hide starts from the full duration.
    return group != nullptr ? group->alpha() : 1.0f;
}

void UIPerceptionItemBase::Show() {
    m_isShowing = true;
    // The marker returns at full alpha with no fade in. A hide cool-down still running does no
    // harm, as the frame uses it just while hidden and the next Hide overwrites it.
    if (auto* group = m_canvasGroup.Get(); group != nullptr && group->alpha() < 0.99f) {
        group->SetAlpha(1.0f);
    }
    ShowTransform(true);
}

void UIPerceptionItemBase::Hide() {
    // Callers may hide on each frame; without this return the fade would start again each time.
    if (!m_isShowing) {
        return;
    }
    // The cool-down is shortened to match the present alpha. With a duration of 0.4 and alpha 0.5
    // it starts at 0.2, and 0.2 / 0.4 continues from 0.5 without a jump.
    m_hideTransformAlphaCd = alpha() * MarkerFiniteOr(config::UIConfigExt::perceptionHideDuration(), 0.0f);
    m_isShowing = false;
}

void UIPerceptionItemBase::HideImmediately() {
    ShowTransform(false);
    m_isShowing = false;
    m_hideTransformAlphaCd = 0.0f;
}

void UIPerceptionItemBase::ShowTransform(bool show) {
    // Hidden means a scale of zero, and showing restores the scale of the latest pass.
    app::UIShowQueue::ShowTransform(transform(), show ? curScaleVec3 : engine::Vector3::zero());
}

void UIPerceptionItemBase::SetCanUpdate(bool value) {
    ShowTransform(value);
    m_canUpdate = value;
}

void UIPerceptionItemBase::SetActive(engine::GameObject* object, bool active) {
    // Null is ignored, so a marker without the part needs no check of its own.
    if (object != nullptr) {
        app::UIShowQueue::ShowTransform(object->transform(), active);
    }
}

// --- the frame ---

void UIPerceptionItemBase::OnLateUpdate() {
    if (mainPlayer() == nullptr) {
        return;
    }
    const engine::Vector3 p = app::UIScreenSpace::WorldToUIPos(m_targetPos);
    const float moved = (m_lastUIPos - p).sqrMagnitude();
    // Stored even on skipped frames, so the movement measured is that of a single frame.
    // UpdatePosition reads this value too, so it must be set before that call.
    m_lastUIPos = p;
    // A target in front of the camera that moved far enough is handled at once. One that is still,
    // or behind the camera, waits for the next multiple of kIdleFrameInterval.
    if (!(p.z >= 0 && moved > kMovedSqrThreshold) && engine::Time::frameCount() % kIdleFrameInterval != 0) {
        return;
    }
    UpdatePosition();
    // UpdatePosition has already hidden the marker here, so fading, scaling and the wall test are
    // skipped.
    if (m_isOutOfSight && HideWhenOutofSight()) {
        return;
    }
    const float dt = DeltaTime();
    m_hideTransformAlphaCd = std::max(0.0f, m_hideTransformAlphaCd - dt);
    m_rayCastCoolDown = std::max(0.0f, m_rayCastCoolDown - dt);
    if (!m_isShowing) {
        auto* group = m_canvasGroup.Get();
        if (m_hideTransformAlphaCd > 0) {
            const float duration = MarkerFiniteOr(config::UIConfigExt::perceptionHideDuration(), 0.0f);
            if (group != nullptr && duration > 0) {
                // Alpha follows the part of the cool-down that is left: 0.1 of 0.5 gives 0.2. The
                // minimum keeps a fading marker from growing brighter.
                group->SetAlpha(std::min(group->alpha(), m_hideTransformAlphaCd / duration));
            }
        } else {
            if (group != nullptr) {
                // Once the fade is over the marker is made transparent and then scaled to zero.
                group->SetAlpha(0.0f);
            }
            ShowTransform(false);
        }
    }
    float scale = 1.0f;
    if (m_isUsingScale) {
        scale = ScaleOf(config::UIConfigExt::standardDist(), distToTarget, minScale, maxScale,
                        &static_cast<float&>(m_curRawScale));
    }
    m_curScale = scale;
    curScaleVec3 = engine::Vector3{scale, scale, scale};
    // The wall test runs just when its cool-down is used up, which limits how often each marker
    // pays for it.
    if (m_isUsingBlockCheck && m_rayCastCoolDown <= 0) {
        m_isBlocked = GetIsBlocked();
        m_rayCastCoolDown = MarkerFiniteOr(config::UIConfigExt::perceptionBlockCheckInterval(), 0.0f);
    }
}

void UIPerceptionItemBase::UpdatePosition() {
    const bool inSight = app::UIScreenSpace::IsPosInCameraSight(m_targetPos + posOffset);
    const float depth = m_lastUIPos.z;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector2 pos = engine::Vector2{m_lastUIPos.x, m_lastUIPos.y} + uiPosOffset * m_curScale;
    // Being before the camera is not enough: a target outside the margins also counts as out of
    // sight, and AsOutSight treats it so in any case.
    const bool out = !(inSight && m_bound.IsOverLapWith(pos)) || m_inSightStyle == InSightStyle::AsOutSight;
    if (out) {
        if (HideWhenOutofSight()) {
            // Set before returning, because OnLateUpdate checks this flag to end its pass.
            m_isOutOfSight = true;
            HideImmediately();
            return;
        }
        const PlayerEntity* main = mainPlayer();
        const engine::Vector3 mainPos = main != nullptr ? main->transform().position() : engine::Vector3{};
        const engine::Vector2 dir = GetUIDir(mainPos, m_targetPos);
        const engine::Vector2 centre = app::UIConfig::virtualScreenCenter();
        // A target behind the camera has no usable screen position, so the marker is pushed from
        // the centre along the direction, and the bound then limits it in the edge styles.
        if (depth < 0) {
            pos = dir * kBehindPush + centre;
        }
        const auto turned = [&dir] {
            // The turn is measured from straight down: direction (0, -1) leaves the part unturned
            // and (1, 0) gives a quarter turn.
            return engine::Quaternion::FromToRotation(engine::Vector3{0, -1, 0},
                                                      engine::Vector3{dir.x, dir.y, 0});
        };
        switch (m_outSightStyle) {
            case OutSightStyle::ScreenCenter:
                // Puts the marker on a circle around the screen centre, still kept within the
                // bound.
                pos = m_bound.LimitInside(dir * screenCenterOffestRadius + centre);
                rotation = turned();
                break;
            case OutSightStyle::ScreenEdge:
                pos = m_bound.LimitInside(pos);
                break;
            case OutSightStyle::ScreenEdgeRotate:
                pos = m_bound.LimitInside(pos);
                rotation = turned();
                break;
            case OutSightStyle::Hide: {
                const engine::Vector3 hide = app::UIConfig::vector3Hide();
                pos = {hide.x, hide.y};
                break;
            }
        }
    } else {
        pos = m_bound.LimitInside(pos);
    }
    // m_isOutOfSight still holds the previous pass here. The first pass out of sight moves a Hide
    // marker away, and later ones leave it where it is.
    const bool parked = out && m_isOutOfSight && m_outSightStyle == OutSightStyle::Hide;
    const engine::Vector3 applyPos = parked ? transform().localPosition() : engine::Vector3{pos.x, pos.y, 0};
    // Otherwise the marker keeps the scale it has, so one that has faded out stays at zero.
    const bool scaled = alpha() > 0 && !m_isOutOfSight && m_outSightStyle != OutSightStyle::Hide;
    const engine::Vector3 applyScale = scaled ? curScaleVec3 : transform().localScale();
    SetUITransWithThreshold(applyPos, applyScale, rotation);
    // Assigned last, since the two choices above need the value of the previous pass.
    m_isOutOfSight = out;
}

void UIPerceptionItemBase::SetUITransWithThreshold(const engine::Vector3& pos, const engine::Vector3& scale,
                                                   const engine::Quaternion& rotation) {
    // The thresholds are read once per marker, so a later change of the settings does not reach
    // it.
    if (!m_thresholdInit) {
        m_thresholdInit = true;
        m_tPos = MarkerFiniteOr(config::UIConfigExt::perceptionSetUIPosThreshold(), 0.0f);
        m_tScale = MarkerFiniteOr(config::UIConfigExt::perceptionSetUIScaleThreshold(), 0.0f);
        m_tQuaAngle = MarkerFiniteOr(config::UIConfigExt::perceptionSetUIQuaternionAngleThreshold(), 0.0f);
    }
    engine::Transform& own = transform();
    // Compares squares to avoid a root: with a threshold of 0.5 a step of 0.4 gives 0.16 against
    // 0.25 and is not written. The difference is taken from the transform's present position, so
    // small steps add up until they are applied.
    if ((own.localPosition() - pos).sqrMagnitude() > m_tPos * m_tPos) {
        own.SetLocalPosition(pos);
    }
    if ((own.localScale() - scale).sqrMagnitude() > m_tScale * m_tScale) {
        app::UIShowQueue::ShowTransform(own, scale);
    }
    if (engine::Transform* turning = rotateTransform();
        turning != nullptr && engine::Quaternion::Angle(turning->localRotation(), rotation) > m_tQuaAngle) {
        turning->SetLocalRotation(rotation);
    }
}

// --- the bars ---

void UIPerceptionHpBar::Awake() {
    HeadBar::Awake();
    // Set after the head bar's own Awake, so these values are the ones that stand.
    keepHighMinPercent = 0.0f;
    enemyColor = config::UIConfigExt::enemyNameColor();
    teammateColor = config::UIConfigExt::teammateNameColor();
}

bool UIPerceptionHpBar::IsTeammate(std::int64_t guid) const {
    const auto* players = m_client.get<data::GameDataManager>();
    const data::PlayerData* main = players != nullptr ? players->mainPlayerData() : nullptr;
    const data::PlayerData* other = players != nullptr ? players->GetPlayerData(guid) : nullptr;
    // When either player is unknown the answer is false, and the bar gets the enemy colour.
    return main != nullptr && other != nullptr && main->camp() == other->camp();
}

void UIPerceptionHpBar::ApplyColor(const engine::Color& c, const char* headSprite) {
    // All three state colours become the same, so the bar keeps its camp colour whichever of them
    // is used.
    hitItemColor = highColor = normalColor = c;
    if (ui::Image* head = headImage.Get()) {
        head->SetSprite(headSprite, true);
    }
    if (engine::ui::Image* fill = fillImage.Get()) {
        fill->SetColor(c);
    }
}

void UIPerceptionHpBar::SetBelongPlayer(std::int64_t guid) {
    HeadBar::SetBelongPlayer(guid);
    ApplyColor(IsTeammate(guid) ? teammateColor : enemyColor, "perception_player_bar_head");
}

void UIPerceptionShieldBar::Awake() {
    UIPerceptionHpBar::Awake();
    // Must follow the health bar's Awake, which loads both colours anew and would overwrite the
    // alpha.
    enemyColor.a = kColorAlpha;
    teammateColor.a = kColorAlpha;
}

void UIPerceptionShieldBar::SetBelongPlayer(std::int64_t guid) {
    // Calls the head bar directly, passing over the health bar's version, which would apply that
    // bar's head sprite first.
    HeadBar::SetBelongPlayer(guid);
    const bool teammate = IsTeammate(guid);
    ApplyColor(teammate ? teammateColor : enemyColor,
               teammate ? "perception_player_bar_head_blue" : "perception_player_bar_head_red");
}

float UIPerceptionShieldBar::GetCurrentValue() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->currentShield() : 0.0f;
}

float UIPerceptionShieldBar::GetMaxValue() const {
    const data::PlayerData* data = playerData();
    const float max = data != nullptr ? data->maxShield() : 0.0f;
    // A player without a shield gets a maximum of 1, so current over maximum is 0 / 1, an empty
    // bar, and not a division by zero.
    return max > 0.0f ? max : 1.0f;
}

void UIPerceptionShieldBar::Update() {
    HeadBar::Update();
    if (ui::Image* head = headImage.Get()) {
        // The head is hidden along with an empty bar; the fill is read after the head bar's update
        // has run.
        UIPerceptionItemBase::SetActive(&head->gameObject(), fillValue() > 0.0f);
    }
}

}  // namespace kestrow::battle
