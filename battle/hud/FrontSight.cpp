/*
 * Draws what the player sees around the aim point by reading the client's aim, assist and player
 * state afresh on each update. FrontSight picks one Crosshair shape with SetCurCrosshair, and its
 * ActiveUpdate then sizes, shows or hides that shape and the magazine, centre dot and reload marks
 * from a set of small predicates. AimSniperUI places its brackets on the same aim radius and turns
 * its wheel. Both rely on their owner calling ActiveUpdate, while FrontSightSkillProgress runs
 * from its own Update and FrontSightHit acts only when Play is called. Most writes to widgets are
 * skipped when the value has not changed enough to matter.
 */
#include "battle/hud/FrontSight.h"

#include <algorithm>
#include <cmath>

#include "app/text/LT.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UIShowQueue.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/hud/HeadBar.h"
#include "battle/player/MainPlayerState.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SummonedData.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "net/clock/GameTimer.h"

namespace kestrow::battle {

namespace {

// A rate per second: multiplied by a frame of 1/60 s it moves the wheel 0.25 of the way to its
// target.
constexpr float kSniperWheelFollowSpeed = 15.0f;
// Added after the conversion to virtual units, so the gap between circle and brackets does not
// scale with the radius.
constexpr float kSniperBracketMargin = 50.0f;
constexpr const char* kSniperBracketSprite = "front_sight_aim_mode_down";
constexpr const char* kSniperReleaseHintKey = "HINT_RELEASE_TO_FIRE";
// The brackets' turns: top, bottom, left, right.
constexpr float kSniperBracketTurns[] = {180.0f, 0.0f, 270.0f, 90.0f};

// Accepts null and leaves an object alone that is already in the wanted state, so it can be called
// every frame.
void SightSetActive(engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

float SightFinite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// The aim circle's radius in virtual units; 0 for a radius that is not finite or negative.
float SightAimRadiusVirtual(const Aim* aim) {
    const float radius = aim != nullptr ? aim->aimScreenRadius() : 0.0f;
    const float virtualRadius =
        app::UIScreenSpace::FormatToVirtual(std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f);
    // The converted value is tested again, since a finite radius does not prove a finite result.
    return std::isfinite(virtualRadius) ? virtualRadius : 0.0f;
}

}  // namespace

// --- the shape ---

void Crosshair::AimedTarget() {
    SightSetActive(aimedObj.Get(), true);
    SightSetActive(aimedAwayObj.Get(), false);
    // UpdateAimState compares this flag with the current aim, so it has to change together with
    // the two objects.
    isAimTarget = true;
}

void Crosshair::AimedAway() {
    SightSetActive(aimedObj.Get(), false);
    SightSetActive(aimedAwayObj.Get(), true);
    isAimTarget = false;
}

bool Crosshair::IsType(std::int32_t type) const {
    return std::find(crosshairTypes.begin(), crosshairTypes.end(), type) != crosshairTypes.end();
}

// --- the magazine arc ---

float MagazineArc::Shown(float fill) {
    // The ends snap to empty and full; a fill in between is passed on as it is, so 0.5 stays 0.5.
    if (fill <= magazineMinFill) {
        return 0.0f;
    }
    return fill >= magazineMaxFill ? 1.0f : fill;
}

// Maps the capacity onto the span between the minimum and maximum fill, then the share left onto
// the part the capacity takes. A capacity of 5 with half left gives s = 0.5, sizeFill = 0.22 +
// 0.56 * 0.5 = 0.50, leftFill = 0.22 + 0.28 * 0.5 = 0.36 and a turn of 18.25 degrees.
MagazineArc MagazineArc::Of(std::int32_t magazineCapacity, float percent) {
    const float share = std::clamp(SightFinite(percent), 0.0f, 1.0f);
    // Capacities above 10 look like 10, so a magazine of 30 gets the longest arc and no turn. A
    // negative capacity counts as 0.
    const int n = std::clamp(magazineCapacity, 0, uiMagazineCapacity);
    const float s = static_cast<float>(n) / static_cast<float>(uiMagazineCapacity);
    MagazineArc arc;
    arc.sizeFill = magazineMinFill + (magazineMaxFill - magazineMinFill) * s;
    arc.leftFill = magazineMinFill + (arc.sizeFill - magazineMinFill) * share;
    arc.turn = (1.0f - s) * magazineRotAngle;
    return arc;
}

// --- the crosshair ---

void FrontSight::Awake() {
    Client();
}

const framework::Context& FrontSight::Client() const {
    // The view may ask before this component has woken.
    if (!m_client.valid()) {
        // Looked up again on each call until the context is valid, then kept; m_client is mutable
        // so that the const predicates can do this.
        m_client = framework::ContextOf(*this);
    }
    return m_client;
}

const MainPlayerState* FrontSight::PlayerState() const {
    const auto* assist = Client().get<Assist>();
    return assist != nullptr ? assist->mainPlayerState() : nullptr;
}

const data::battle::GunData* FrontSight::CurrentGun() const {
    const auto* assist = Client().get<Assist>();
    const data::PlayerData* data = assist != nullptr ? assist->mainPlayerData() : nullptr;
    return data != nullptr ? data->GetCurrentWeaponData() : nullptr;
}

bool FrontSight::usingSkill() const {
    const MainPlayerState* state = PlayerState();
    // The riot state does not count as a skill here, so the gun's own rules for crosshair and
    // magazine keep applying during it.
    return state != nullptr && state->isUsingSkill() && !state->isUsingRiot();
}

bool FrontSight::useFrontSight() const {
    const data::battle::GunData* gun = CurrentGun();
    // False without a gun, which also turns off the magazine, centre dot and reload mark, as their
    // predicates all start from this one.
    return gun != nullptr && gun->currentGunAttribute().useFrontSight;
}

bool FrontSight::sniper() const {
    const auto* aim = Client().get<Aim>();
    return aim != nullptr && aim->isUseSniper();
}

bool FrontSight::aiming() const {
    const auto* assist = Client().get<Assist>();
    return assist != nullptr && assist->isAimingMode();
}

bool FrontSight::reloading() const {
    const MainPlayerState* state = PlayerState();
    return state != nullptr && state->actionStateType() == EActionState::Reload;
}

// During a skill only the skill's crosshair type decides, and None hides the shape. Otherwise a
// gun with a front sight shows it except while reloading or while a sniper is aiming.
bool FrontSight::isShow() const {
    if (usingSkill()) {
        const MainPlayerState* state = PlayerState();
        return state != nullptr && state->curSkillCrosshairType() !=
                                       static_cast<std::int32_t>(data::battle::ECrosshairType::None);
    }
    return useFrontSight() && !reloading() && (!sniper() || !aiming());
}

bool FrontSight::showMagazine() const {
    // Reloading is not tested here, unlike in isShow, so the arc stays up during a reload.
    return useFrontSight() && !usingSkill() && (!sniper() || !aiming());
}

bool FrontSight::showAimPoint() const {
    // The one predicate that needs aiming mode; it makes no exception for snipers.
    return useFrontSight() && !reloading() && !usingSkill() && aiming();
}

bool FrontSight::showReload() const {
    return useFrontSight() && reloading() && (!sniper() || !aiming());
}

bool FrontSight::aimedRed() const {
    const auto* aim = Client().get<Aim>();
    // A blocked target does not count even when it is an enemy.
    return aim != nullptr && !aim->isAimTargetBlocked && aim->aimTargetIsEnemy();
}

void FrontSight::Init() {
    // The shape has to be chosen first, because the update sizes and colours the current one.
    SetCurGunAim();
    ActiveUpdate();
}

void FrontSight::ActiveUpdate() {
    // The grace time is reduced before UpdateShowHide reads or restarts it, so a frame that
    // restarts it leaves the full value for the next one.
    UpdateCoolDown();
    UpdateShowHide();
    UpdateMagazine();
    UpdateAimPoint();
    UpdateReload();
    UpdateAimState();
}

void FrontSight::SetCurGunAim() {
    // Without a gun the current shape is kept.
    if (const data::battle::GunData* gun = CurrentGun()) {
        SetCurCrosshair(static_cast<std::int32_t>(gun->currentGunAttribute().crosshairTypeEnum));
    }
}

void FrontSight::SetCurSkillAim() {
    const MainPlayerState* state = PlayerState();
    if (!usingSkill() || state == nullptr) {
        return;
    }
    const std::int32_t type = state->curSkillCrosshairType();
    // None changes no shape: isShow already hides the crosshair for such a skill.
    if (type != static_cast<std::int32_t>(data::battle::ECrosshairType::None)) {
        SetCurCrosshair(type);
    }
}

// Makes the last listed shape that serves the type the current one, else defaultGunAim. When
// neither exists the current shape and its rect become null, and the updates that need them return
// early.
void FrontSight::SetCurCrosshair(std::int32_t crosshairType) {
    Crosshair* previous = m_curGunAim.Get();
    Crosshair* chosen = nullptr;
    for (const auto& handle : gunAims) {
        Crosshair* entry = handle.Get();
        if (entry == nullptr || !entry->IsType(crosshairType)) {
            continue;
        }
        // When several shapes serve the type, an earlier match is switched off as a later one
        // replaces it, so they do not show together.
        if (chosen != nullptr && chosen->gameObject().activeSelf()) {
            chosen->gameObject().SetActive(false);
        }
        chosen = entry;
    }
    if (chosen == nullptr) {
        chosen = defaultGunAim.Get();
    }
    // Choosing the shape already in use touches no object, so repeated calls for the same type are
    // cheap.
    if (chosen != previous) {
        if (previous != nullptr) {
            SightSetActive(&previous->gameObject(), false);
        }
        if (chosen != nullptr) {
            SightSetActive(&chosen->gameObject(), true);
        }
    }
    // The shape and its rect are stored together; UpdateShowHide works on the rect and
    // UpdateAimState on the shape, so both must belong to the same object.
    m_curGunAim = chosen;
    m_curGunAimRect =
        chosen != nullptr ? chosen->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

void FrontSight::OnFireOneBullet() {
    if (Crosshair* shape = m_curGunAim.Get()) {
        shape->Shoot();
    }
}

void FrontSight::UpdateCoolDown() {
    m_hideFrontSightLineCD = std::max(0.0f, m_hideFrontSightLineCD - engine::Time::deltaTime());
}

// Keeps the shape up for a short grace time after isShow turns false, so a brief gap does not make
// it flicker. At 60 frames a second the 0.04 s run down to 0.023, 0.007 and 0, so it can last two
// more frames and goes on the third.
void FrontSight::UpdateShowHide() {
    engine::ui::RectTransform* rect = m_curGunAimRect.Get();
    bool show = false;
    if (isShow()) {
        m_hideFrontSightLineCD = kHideGraceTime;
        show = true;
    } else if (m_hideFrontSightLineCD > 0.0f && rect != nullptr) {
        // In the grace time the shape stays only if its local position is more than about 0.32
        // units from the origin, the square root of 0.1.
        show = rect->transform().localPosition().sqrMagnitude() > 0.1f;
    }
    if (rect == nullptr) {
        return;
    }
    if (!show) {
        app::UIShowQueue::ShowTransform(rect->transform(), false);
        return;
    }
    engine::Transform* pos = posTrans.Get();
    if (auto* anchor =
            pos != nullptr ? pos->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr) {
        // Squared lengths are compared, so the anchor is put back to zero once it is more than 0.5
        // units off.
        if (anchor->anchoredPosition().sqrMagnitude() > kWriteThreshold * kWriteThreshold) {
            anchor->SetAnchoredPosition({});
        }
    }
    app::UIShowQueue::ShowTransform(rect->transform(), true);
    // The rect's side is the circle's diameter: a virtual radius of 60 gives 120 by 120.
    const float side = 2.0f * SightAimRadiusVirtual(Client().get<Aim>());
    const engine::Vector2 size = rect->sizeDelta();
    // Changes of up to 0.5 units are left out, which spares a size write for jitter that can't be
    // seen.
    if (std::abs(size.x - side) > kWriteThreshold || std::abs(size.y - side) > kWriteThreshold) {
        rect->SetSizeDelta({side, side});
    }
}

void FrontSight::UpdateMagazine() {
    engine::Transform* arcRoot = magazineTrans.Get();
    if (arcRoot == nullptr) {
        return;
    }
    if (!showMagazine()) {
        app::UIShowQueue::ShowTransform(*arcRoot, false);
        return;
    }
    app::UIShowQueue::ShowTransform(*arcRoot, true);
    const data::battle::GunData* gun = CurrentGun();
    const auto* assist = Client().get<Assist>();
    if (gun == nullptr || assist == nullptr) {
        return;
    }
    const float percent = assist->magazinePercent();
    const MagazineArc arc = MagazineArc::Of(gun->magazineCapacity(), percent);
    const float lowShare = config::UIConfigExt::weaponMagazineLowPercent();
    // A share exactly at the limit already takes the low colour, and a percent that is not finite
    // counts as 0 here just as it does in MagazineArc::Of.
    engine::Color color = SightFinite(percent) > lowShare ? engine::Color::white()
                                                          : config::UIConfigExt::weaponMagazineLowColor();
    // Set after the colour is chosen, so it replaces the alpha of the configured low colour too.
    color.a = aiming() ? 1.0f : 0.5f;
    if (engine::ui::Image* left = magazineImage.Get()) {
        left->SetFillAmount(MagazineArc::Shown(arc.leftFill));
        left->SetColor(color);
    }
    if (engine::ui::Image* size = magazineBgImage.Get()) {
        size->SetFillAmount(MagazineArc::Shown(arc.sizeFill));
        size->SetColor(color);
    }
    // The turn goes to the root and not to the two images, so they need no rotation of their own.
    arcRoot->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, arc.turn));
}

void FrontSight::UpdateAimPoint() {
    const bool show = showAimPoint();
    // Red and normal exclude each other, and both go off when the point is not shown.
    const bool red = show && aimedRed();
    SightSetActive(aimPointRedObj.Get(), red);
    SightSetActive(aimPointNormalObj.Get(), show && !red);
}

void FrontSight::UpdateReload() {
    SightSetActive(reloadGo.Get(), showReload());
}

void FrontSight::UpdateAimState() {
    Crosshair* shape = m_curGunAim.Get();
    if (shape == nullptr) {
        return;
    }
    // The objects switch only when the aim differs from the shape's own flag. A newly chosen shape
    // brings its old flag along and is corrected here on the next update.
    const bool red = aimedRed();
    if (red && !shape->isAimTarget) {
        shape->AimedTarget();
    } else if (!red && shape->isAimTarget) {
        shape->AimedAway();
    }
}

// --- the hit and kill marker ---

void FrontSightHit::Awake() {
    // Both marks start hidden, so nothing shows until the first Play.
    if (ui::RadioObjects* radio = killRadio.Get()) {
        for (const auto& object : radio->gameObjects) {
            SightSetActive(object.Get(), false);
        }
    }
}

void FrontSightHit::Play(bool isKill) {
    // The count and the kind are recorded even when no radio is set.
    ++m_playCount;
    m_lastWasKill = isKill;
    if (ui::RadioObjects* radio = killRadio.Get()) {
        radio->Radio(isKill ? 1 : 0);
    }
}

// --- the buff arc ---

float FrontSightSkillProgress::BuffFill(float remaining, float duration) {
    // Tested before the division: a buff with no duration shows a full arc. Otherwise 3 seconds
    // left of 12 give 0.25, and a share outside 0..1 is clamped.
    if (duration == 0.0f) {
        return 1.0f;
    }
    const float share = remaining / duration;
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

std::string FrontSightSkillProgress::BuffText(float remaining) {
    // Clamped before the cast, because converting a float beyond the integer's range is undefined.
    // The fraction is cut, so 4.9 reads "4s".
    const float seconds = std::isfinite(remaining) ? std::clamp(remaining, 0.0f, 1e6f) : 0.0f;
    return framework::Format("{0}s", static_cast<std::int32_t>(seconds));
}

void FrontSightSkillProgress::Awake() {
    m_client = framework::ContextOf(*this);
}

void FrontSightSkillProgress::Update() {
    const auto* assist = m_client.get<Assist>();
    const auto* players = m_client.get<data::GameDataManager>();
    const data::battle::BuffInfo* buff = nullptr;
    if (assist != nullptr && players != nullptr) {
        const auto own = static_cast<std::int32_t>(players->mainPlayerBattleUID);
        // The loop does not stop at the first hit, which is what lets a later entry of
        // enableEffects win.
        for (const std::string& effect : enableEffects) {
            if (const data::battle::BuffInfo* found = assist->GetMainPlayerBuff(effect, own)) {
                buff = found;
            }
        }
    }
    // A held shield with hit points shows instead of any buff.
    const data::battle::SummonedDataBase* riot = HeldRiotShield(m_client);
    // Written as a negation so that hit points that are not a number drop the shield as well.
    if (riot != nullptr && !(riot->hp() > 0.0f)) {
        riot = nullptr;
    }
    const bool show = riot != nullptr || buff != nullptr;
    // m_shown starts true, so the first update with nothing to show still hides the arc.
    if (show != m_shown) {
        m_shown = show;
        app::UIShowQueue::ShowTransform(transform(), show);
    }
    if (!show) {
        return;
    }
    if (riot != nullptr) {
        const float max = riot->maxHP();
        // A maximum of zero or one that is not finite gives an empty arc instead of a bad
        // division.
        const float fillAmount = max > 0.0f && std::isfinite(max) ? riot->hp() / max : 0.0f;
        if (ui::RectArcFill* arc = fill.Get()) {
            arc->fillAmount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
        }
        const auto points = static_cast<std::int32_t>(std::clamp(riot->hp(), 0.0f, 1.0e9f));
        // The text is rebuilt only when its number or its kind changes. The kind matters because 5
        // hit points and 5 seconds share the number but read "5" and "5s".
        if (points != m_shownSeconds || !m_shownRiot) {
            m_shownSeconds = points;
            m_shownRiot = true;
            engine::ui::SetText(text, framework::Format("{0}", points));
        }
        // Has to return here: with a shield held, buff may be null and is read below.
        return;
    }
    const auto* timer = m_client.get<net::GameTimer>();
    const float now = timer != nullptr ? timer->ServerTime() : 0.0f;
    // The number tells the seconds the buff has left, as the arc does.
    const float remaining = buff->cooldown(now);
    if (ui::RectArcFill* arc = fill.Get()) {
        arc->fillAmount = BuffFill(remaining, buff->duration);
    }
    // Clamped and cut the same way as in BuffText, so the stored number matches the text on
    // screen.
    const auto seconds =
        static_cast<std::int32_t>(std::isfinite(remaining) ? std::clamp(remaining, 0.0f, 1e6f) : 0.0f);
    if (seconds != m_shownSeconds || m_shownRiot) {
        m_shownSeconds = seconds;
        m_shownRiot = false;
        engine::ui::SetText(text, BuffText(remaining));
    }
}

// --- the scope overlay ---

const framework::Context& AimSniperUI::Client() const {
    if (!m_client.valid()) {
        m_client = framework::ContextOf(*this);
    }
    return m_client;
}

void AimSniperUI::Awake() {
    Client();
    // Replaces any speed set before Awake.
    wheelRotSpeed = 60.0f;
    // Brackets are matched by index in the order top, bottom, left, right, the same order as
    // places in UpdatePosition. Extra entries are ignored and missing ones skipped.
    for (std::size_t i = 0; i < frontSight.size() && i < std::size(kSniperBracketTurns); ++i) {
        if (ui::Image* bracket = frontSight[i].Get()) {
            bracket->SetSprite(kSniperBracketSprite, true);
            bracket->transform().SetLocalRotation(
                engine::Quaternion::Euler(0.0f, 0.0f, kSniperBracketTurns[i]));
        }
    }
    // The HUD's view is not redrawn in a battle, so its keyed texts would stay empty.
    if (engine::ui::Text* hint = releaseHint.Get()) {
        hint->SetText(app::LT::GetText(kSniperReleaseHintKey));
    }
}

void AimSniperUI::Show() {
    SightSetActive(&gameObject(), true);
}

void AimSniperUI::Hide() {
    SightSetActive(&gameObject(), false);
    // Clears the aiming flag, so the wheel takes a new reference yaw the next time aiming is seen.
    Reset();
}

void AimSniperUI::Reset() {
    m_isLastAimMode = false;
    if (engine::Transform* wheel = wheelTrans.Get()) {
        wheel->SetLocalRotation(engine::Quaternion::identity());
    }
}

void AimSniperUI::UpdatePosition() {
    const float maxDist = config::UIConfigExt::sniperFrontSightMaxDist();
    const auto* aim = Client().get<Aim>();
    const float radius = aim != nullptr ? SightFinite(aim->aimScreenRadius()) : 0.0f;
    // The limit applies to the raw radius, before the conversion: 300 with a limit of 200 gives
    // 200. A limit that is not finite leaves the radius as it is.
    const float limited = std::max(0.0f, std::min(radius, std::isfinite(maxDist) ? maxDist : radius));
    // With no aim or a zero radius the brackets still stand 50 units from the centre.
    const float a = SightFinite(app::UIScreenSpace::FormatToVirtual(limited)) + kSniperBracketMargin;
    const engine::Vector2 places[] = {{0, a}, {0, -a}, {-a, 0}, {a, 0}};
    for (std::size_t i = 0; i < frontSight.size() && i < std::size(places); ++i) {
        ui::Image* bracket = frontSight[i].Get();
        auto* rect =
            bracket != nullptr ? bracket->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect != nullptr &&
            (rect->anchoredPosition() - places[i]).magnitude() > FrontSight::kWriteThreshold) {
            rect->SetAnchoredPosition(places[i]);
        }
    }
}

void AimSniperUI::UpdateWheel() {
    const auto* assist = Client().get<Assist>();
    const bool aimingNow = assist != nullptr && assist->isAimingMode();
    engine::Transform* wheel = wheelTrans.Get();
    const engine::Camera* camera = engine::Camera::main();
    const float yaw = camera != nullptr ? camera->transform().localEulerAngles().y : 0.0f;
    // The yaw on the first aiming frame becomes the wheel's zero, so it measures the turn since
    // aiming began and not the camera's heading.
    if (aimingNow && !m_isLastAimMode) {
        m_rawWheelRotY = yaw;
        if (wheel != nullptr) {
            wheel->SetLocalRotation(engine::Quaternion::identity());
        }
    }
    if (wheel != nullptr) {
        const engine::Quaternion target =
            aimingNow ? engine::Quaternion::Euler(0.0f, 0.0f, (yaw - m_rawWheelRotY) * wheelRotSpeed)
                      : engine::Quaternion::identity();
        // The cap keeps a long frame from overshooting: 0.1 s would give 1.5 and lands on the
        // target instead.
        const float t = std::clamp(engine::Time::deltaTime() * kSniperWheelFollowSpeed, 0.0f, 1.0f);
        wheel->SetLocalRotation(engine::Quaternion::Slerp(wheel->localRotation(), target, t));
    }
    // Stored last, since the start of aiming is found by comparing with the previous call's value.
    m_isLastAimMode = aimingNow;
}

void AimSniperUI::ActiveUpdate() {
    UpdateWheel();
    UpdatePosition();
}

}  // namespace kestrow::battle
