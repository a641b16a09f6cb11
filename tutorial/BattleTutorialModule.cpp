/*
 * Shows the tutorial overlay of a battle and connects it to the tutorial events. The module
 * registers for the events in OnInit, checks the payloads that arrive untyped and passes them to
 * the view, which moves and switches the tips, arrows and drag guide. The view also runs a
 * per-frame update for a teach battle: clock, end-of-time hint, zone progress and drag guide,
 * enabled by Start and reading the battle proxies afresh. The main player's death and revival hide
 * and show the whole module. The two functions at the end register both classes and the view's
 * template fields by name.
 */
#include "tutorial/BattleTutorialModule.h"

#include <any>
#include <cmath>

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/player/LocalPlayer.h"
#include "battle/session/BattleInfoProxy.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/TeachModeData.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "framework/text/FormatInPlace.h"
#include "tutorial/BattleTutorialProxy.h"
#include "ui/UIHelper.h"
#include "ui/effects/EntranceEffects.h"

namespace kestrow::tutorial {
namespace {

namespace names = app::event::names;
using Tutorial = names::BattleTutorialEvent;

// Called when a payload is not of the type its handler expects. The mismatch is logged and the
// handler then does nothing more, so the view keeps its state.
void ReportBattleTutorialBody(std::string_view event) {
    engine::LogWarning(fmt::format("battle tutorial: {} came with a body of another kind", event));
}

// A handle that no longer resolves is skipped, so callers can switch optional template objects
// without checking them first.
void SetObjectActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

void SetRectActive(const engine::Handle<engine::ui::RectTransform>& rect, bool active) {
    if (engine::ui::RectTransform* shown = rect.Get()) {
        shown->gameObject().SetActive(active);
    }
}

// The text of a key; an empty key gives nothing.
std::string TipText(const std::string& key) {
    return key.empty() ? std::string() : app::LT::GetText(key);
}

}  // namespace

// ---- BattleTutorialView ----

battle::BattleInfoProxy* BattleTutorialView::battleInfo() const {
    return context().proxy<battle::BattleInfoProxy>();
}

BattleTutorialProxy* BattleTutorialView::battleTutorialProxy() const {
    return context().proxy<BattleTutorialProxy>();
}

// Null means there is no battle info or the current mode data is not a teach battle's; callers
// must handle both.
data::TeachModeData* BattleTutorialView::teachModeData() const {
    KESTROW_PATCHABLE(BattleTutorialView, teachModeData);
    battle::BattleInfoProxy* info = battleInfo();
    // Checked: any other battle's mode data is of another kind.
    return info != nullptr ? dynamic_cast<data::TeachModeData*>(info->curModeData()) : nullptr;
}

// Null covers three cases that callers treat alike: no local player, no teach data, or no zone
// found at the player's position. The player is asked for on each call instead of being kept
// between frames.
const data::OccupationPointInfo* BattleTutorialView::inZonePointInfo() const {
    KESTROW_PATCHABLE(BattleTutorialView, inZonePointInfo);
    const battle::ILocalPlayer* player = m_mainPlayer();
    const data::TeachModeData* teach = teachModeData();
    if (player == nullptr || teach == nullptr) {
        return nullptr;
    }
    return teach->ZoneAt(player->GetPosition());
}

// Puts the overlay into its idle state: guide, tips and the operation blocker are off until an
// event switches them on. It reads the template fields, including reuseObjects for the handler
// built at the end, so they must be filled in before this runs.
void BattleTutorialView::Awake() {
    SetRectActive(dragArrow, false);
    SetRectActive(dragTarget, false);
    SetObjectActive(topTipGameObj, false);
    SetObjectActive(fullScreenGameObj, false);
    SetObjectActive(forbidOperationGameObj, false);
    if (hall::TutorialMask* mask = arrowMask.Get()) {
        if (engine::GameObject* camera = engine::GameObject::Find(kOverlayCamera)) {
            mask->cam = engine::Handle<engine::Camera>(camera->GetComponent<engine::Camera>());
        }
    }
    // The arrow image lies a quarter turn round, so the width it is stretched to runs along the
    // guide's up (templates hold no rotations).
    if (engine::ui::RectTransform* image = imageArrow.Get()) {
        image->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    engine::ui::SetText(zoneHintText, app::LT::GetText(kZoneHintKey));
    // Without a picture a filled image draws its whole rectangle, whatever the progress.
    if (ui::Image* fill = zoneTime.Get()) {
        fill->SetSprite(std::string(kZoneFillSprite), false);
    }
    m_reuseObjHandler = std::make_unique<hall::TutorialViewReuseObject>(reuseObjects);
}

// Decides once whether the per-frame teaching update will run. Outside a teach battle, or when the
// proxy says teaching is over, it hides the hideInCommonBattle objects and leaves the update off.
// The view still answers the module's calls for tips and arrows. Missing battle info counts as not
// teaching.
void BattleTutorialView::Start() {
    const BattleTutorialProxy* driver = battleTutorialProxy();
    const battle::BattleInfoProxy* info = battleInfo();
    const bool teaching = info != nullptr && info->gameMode() == data::EGameMode::Teach;
    // Must be set before the UpdateTeachBattle call below, which returns at once while this is
    // false. It also keeps an OnUpdate that comes before Start from doing anything.
    m_started = true;
    if ((driver != nullptr && driver->isOverTeachBattle()) || !teaching) {
        // Also set for a battle that was never a teach battle, so read it as "no per-frame
        // teaching here" and not as "teaching was finished".
        m_isOverTeachBattle = true;
        for (const auto& object : hideInCommonBattle) {
            SetObjectActive(object, false);
        }
        return;
    }
    m_isOverTeachBattle = false;
    UpdateTeachBattle();
}

void BattleTutorialView::OnUpdate() {
    UpdateTeachBattle();
}

// Start calls this once so that the first values are in place, then OnUpdate calls it per frame.
// The parts are independent: a missing text or image skips its own part and the rest still runs.
void BattleTutorialView::UpdateTeachBattle() {
    KESTROW_PATCHABLE(BattleTutorialView, UpdateTeachBattle);
    const battle::BattleInfoProxy* info = battleInfo();
    if (!m_started || m_isOverTeachBattle || info == nullptr || info->gameMode() != data::EGameMode::Teach) {
        return;
    }
    // The guide's own active flag is the switch. ShowGuideParticle turns it on and
    // HideGuideParticle turns it off, so no separate state has to be kept in step.
    if (const engine::ui::RectTransform* guide = dragArrow.Get();
        guide != nullptr && guide->gameObject().activeSelf()) {
        UpdateDragArrow();
    }
    // The clock: whole minutes and the seconds within the minute; zero before the battle begins.
    const data::BattleTimeData& time = info->timeData();
    // Written only when the second changes: the clock is redrawn once a second.
    const int minutes = time.minutes();
    const int seconds = time.seconds();
    // Both values are compared because the seconds alone can match across a jump of a whole
    // minute. The shown values are stored even if a text is missing.
    if (minutes != m_shownMinutes || seconds != m_shownSeconds) {
        m_shownMinutes = minutes;
        m_shownSeconds = seconds;
        if (engine::ui::Text* text = timeMinute.Get()) {
            // m_clockText is one buffer shared by both clock texts, so it has to be handed to
            // SetText before the next format overwrites it.
            framework::FormatInPlace(m_clockText, "{0}", minutes);
            text->SetText(m_clockText);
        }
        if (engine::ui::Text* text = timeSecond.Get()) {
            // Seconds are padded to two digits and minutes are not: 3 minutes 5 seconds shows as
            // "3" and "05".
            framework::FormatInPlace(m_clockText, "{0:D2}", seconds);
            text->SetText(m_clockText);
        }
    }
    // The end-of-time hint, once a second through the last 15.
    const float now = engine::Time::unscaledTime();
    // Only once the battle runs: before its clock is set the time left reads 0.
    const float remain = time.remain();
    if (time.GetCurrentTimeState() == data::EBattleTimeState::STARTED && remain < kEndHintSeconds) {
        // Rounding up makes the number count down at whole seconds: 9.3 left shows 10, and it
        // turns to 9 when exactly 9.0 is left. m_lastTime then limits the text change to one per
        // number.
        const int shown = static_cast<int>(std::ceil(remain));
        if (shown != m_lastTime) {
            m_lastTime = shown;
            if (engine::ui::Text* hint = battleHint.Get()) {
                const framework::FormatArg args[] = {shown};
                app::LT::GetText(m_hintText, kEndHintKey, args);
                hint->SetText(m_hintText);
                hint->gameObject().SetActive(true);
                // Each new number moves the hide time forward, so the hint goes away
                // kEndHintDuration after the last change. The time is unscaled, so a slowed or
                // paused game clock does not hold the hint on screen.
                m_hintHideAt = now + kEndHintDuration;
            }
        }
    }
    // A negative m_hintHideAt means no hide is pending. Resetting it to -1 makes the hide happen
    // once instead of on each later frame.
    if (m_hintHideAt >= 0.0f && now >= m_hintHideAt) {
        m_hintHideAt = -1.0f;
        if (engine::ui::Text* hint = battleHint.Get()) {
            hint->gameObject().SetActive(false);
        }
    }
    // The zone group: shown once on entering a zone, hidden once on leaving or when it is taken.
    const data::TeachModeData* teach = teachModeData();
    // Without teach data the fill falls back to 0, and the zone lookup below then gives null too,
    // so an open zone group fades out.
    const float fill = teach != nullptr ? teach->zoneProcess() : 0.0f;
    if (ui::Image* image = zoneTime.Get()) {
        image->SetFillAmount(fill);
    }
    // A fill of 1 counts as taken and hides the group even while the player stands in the zone.
    // m_isInConflictZone remembers the last state, so a fade starts only on a change and is not
    // restarted per frame.
    if (fill < 1.0f && inZonePointInfo() != nullptr) {
        if (!m_isInConflictZone) {
            m_isInConflictZone = true;
            FadeZoneGroup(true);
        }
    } else if (m_isInConflictZone) {
        m_isInConflictZone = false;
        FadeZoneGroup(false);
    }
}

// The group is activated before it fades in. On the way out this method starts the fade but does
// not switch the object off itself.
void BattleTutorialView::FadeZoneGroup(bool in) {
    engine::GameObject* group = zoneTimeAlphaGO.Get();
    if (group == nullptr) {
        return;
    }
    if (in) {
        group->SetActive(true);
        ui::UIHelper::FadeShow(*group, kZoneFadeTime);
    } else {
        ui::UIHelper::FadeDisapear(*group, kZoneFadeTime);
    }
}

// Places the marker on the target and stretches and turns the arrow towards it. The marker's
// anchored position is used as a vector from its anchor, so its length is the distance to cover.
// With the target at (300, 400) and a disOffset of 40, the distance is 500, the image becomes 460
// wide and the guide turns by about -36.9 degrees.
void BattleTutorialView::UpdateDragArrow() {
    KESTROW_PATCHABLE(BattleTutorialView, UpdateDragArrow);
    engine::ui::RectTransform* target = dragTarget.Get();
    engine::ui::RectTransform* guide = dragArrow.Get();
    if (target == nullptr || guide == nullptr) {
        return;
    }
    // Worked out again on each update, because the same battle position can land elsewhere on
    // screen once the view of it changes. The previous result is passed back in.
    m_lastDragScreenPos = app::UIScreenSpace::GetScreenPosition(m_dragPosition, m_lastDragScreenPos);
    target->SetAnchoredPosition(m_lastDragScreenPos);
    const float distance = m_lastDragScreenPos.magnitude();
    if (engine::ui::RectTransform* image = imageArrow.Get()) {
        // Only the width changes; the image keeps its own height. The width runs along the guide's
        // up because of the quarter turn set in Awake.
        image->SetSizeDelta({distance - disOffset, image->sizeDelta().y});
    }
    guide->transform().SetLocalEulerAngles({0.0f, 0.0f, DragArrowAngle(m_lastDragScreenPos)});
}

// Gives the z rotation, in degrees, that turns an upward arrow towards the target. A target at (1,
// 0) gives -90, one at (-1, 0) gives 90, and one straight below gives -180.
float BattleTutorialView::DragArrowAngle(engine::Vector2 target) {
    KESTROW_PATCHABLE_STATIC(BattleTutorialView, DragArrowAngle, target);
    const float length = target.magnitude();
    // A target on the origin has no direction; returning here avoids dividing by zero below.
    if (length <= 0.0f) {
        return 0.0f;
    }
    const engine::Vector2 dir{target.x / length, target.y / length};
    // The angle between up and the direction, positive when the target lies left of up.
    const float cosine = std::clamp(dir.y, -1.0f, 1.0f);
    // acos is defined only from -1 to 1, and rounding in the division can step just past that,
    // hence the clamp. The factor turns radians into degrees.
    const float degrees = std::acos(cosine) * 57.29578f;
    // The z part of the cross product of up (0, 1) and the direction, which comes down to -dir.x.
    // acos alone gives no side, so this sign supplies it.
    const float crossZ = 0.0f * dir.y - 1.0f * dir.x;
    return crossZ > 0.0f ? degrees : -degrees;
}

// Stores the position and switches the guide on, nothing more. The placing is left to
// UpdateDragArrow, which the teaching update calls while the guide is active.
void BattleTutorialView::ShowGuideParticle(const engine::Vector3& pos) {
    KESTROW_PATCHABLE(BattleTutorialView, ShowGuideParticle, pos);
    m_dragPosition = pos;
    SetRectActive(dragArrow, true);
    SetRectActive(dragTarget, true);
}

void BattleTutorialView::HideGuideParticle() {
    KESTROW_PATCHABLE(BattleTutorialView, HideGuideParticle);
    SetRectActive(dragArrow, false);
    SetRectActive(dragTarget, false);
}

void BattleTutorialView::ForbidOperation(bool isForbid) {
    KESTROW_PATCHABLE(BattleTutorialView, ForbidOperation, isForbid);
    SetObjectActive(forbidOperationGameObj, isForbid);
}

// An empty key still shows the tip object, but with its text cleared.
void BattleTutorialView::ShowTopTip(const std::string& key) {
    KESTROW_PATCHABLE(BattleTutorialView, ShowTopTip, key);
    SetObjectActive(topTipGameObj, true);
    engine::ui::SetText(topTip, TipText(key));
}

// The full-screen tip replaces the top tip. HideFullScreenTip does not bring the top tip back;
// that takes another ShowTopTip.
void BattleTutorialView::ShowFullScreenTip(const std::string& key) {
    KESTROW_PATCHABLE(BattleTutorialView, ShowFullScreenTip, key);
    SetObjectActive(topTipGameObj, false);
    SetObjectActive(fullScreenGameObj, true);
    engine::ui::SetText(fullScreenTip, TipText(key));
}

void BattleTutorialView::HideFullScreenTip() {
    KESTROW_PATCHABLE(BattleTutorialView, HideFullScreenTip);
    SetObjectActive(fullScreenGameObj, false);
}

// Sets the text and leaves visibility alone, so it can be called before or after the full-screen
// tip is shown.
void BattleTutorialView::ShowFullScreenBottomTip(const std::string& key) {
    KESTROW_PATCHABLE(BattleTutorialView, ShowFullScreenBottomTip, key);
    engine::ui::SetText(fullScreenBottomTip, TipText(key));
}

// Has two separate paths. A hole request goes entirely to the ArrowHole object and leaves the
// plain arrow as it was; otherwise the mask and the animated arrow are set up here. HideArrow
// switches off the objects of both paths.
void BattleTutorialView::ShowArrow(const app::event::ArrowParameter& parameter) {
    KESTROW_PATCHABLE(BattleTutorialView, ShowArrow, parameter);
    if (parameter.isHole) {
        if (hall::ArrowHole* hole = arrowHole.Get()) {
            hole->gameObject().SetActive(true);
            hole->ShowArrow(parameter);
        }
        return;
    }
    SetObjectActive(arrow, true);
    hall::TutorialMask* mask = arrowMask.Get();
    if (mask != nullptr) {
        mask->gameObject().SetActive(parameter.isUseArrowMask);
        mask->enableClick = parameter.enableClick;
        mask->enableDrag = parameter.enableDrag;
        mask->followOnUpdate = parameter.followOnUpdate;
        // The target can be null here, the same call RemoveArrowForbid uses to clear it. The mask
        // is configured even when isUseArrowMask has just switched it off.
        mask->SetTarget(parameter.rectTransform.Get(), nullptr, false);
    }
    engine::ui::RectTransform* anim = arrowAnim.Get();
    if (anim == nullptr) {
        return;
    }
    anim->gameObject().SetActive(parameter.isShowArrow);
    const engine::ui::RectTransform* target = parameter.rectTransform.Get();
    // Without a target there is nothing to place the arrow by, so it keeps its last position and
    // rotation.
    if (target == nullptr) {
        return;
    }
    const ArrowPlacement placed =
        PlaceArrow(app::UIScreenSpace::GetWorldAnchorPos(*target), target->rect().height, parameter.dir);
    anim->SetAnchoredPosition(placed.position);
    anim->transform().SetLocalEulerAngles({0.0f, 0.0f, placed.rotation});
}

// Works out position and rotation from the arguments alone. For an anchor at (200, 300) and a
// height of 100, h is 50 + ARROW_OFFSET; "up" gives (200, 300 - h) turned by 180, and "left" gives
// (200 + h, 300) turned by 270.
BattleTutorialView::ArrowPlacement BattleTutorialView::PlaceArrow(engine::Vector2 anchor, float targetHeight,
                                                                  app::event::ArrowDir dir) {
    KESTROW_PATCHABLE_STATIC(BattleTutorialView, PlaceArrow, anchor, targetHeight, dir);
    // One offset for every direction: half the target's height and the gap.
    const float h = targetHeight * 0.5f + ARROW_OFFSET;
    struct Row {
        engine::Vector2 step;
        float rotation;
    };
    // Indexed by the numeric value of ArrowDir, so the rows must stay in the order of that enum.
    static constexpr Row kRows[] = {
        {{0.0f, -1.0f}, 180.0f},  // up: below the target, pointing up
        {{0.0f, 1.0f}, 0.0f},     // down
        {{1.0f, 0.0f}, 270.0f},   // left: right of the target
        {{-1.0f, 0.0f}, 90.0f},   // right
    };
    const auto index = static_cast<std::size_t>(dir);
    // A value outside the table falls back to the first row. A negative one becomes a huge index
    // in the unsigned cast, so the single comparison covers it too.
    const Row& row = index < std::size(kRows) ? kRows[index] : kRows[0];
    return {{anchor.x + row.step.x * h, anchor.y + row.step.y * h}, row.rotation};
}

void BattleTutorialView::HideArrow() {
    KESTROW_PATCHABLE(BattleTutorialView, HideArrow);
    SetObjectActive(arrow, false);
    if (hall::ArrowHole* hole = arrowHole.Get()) {
        hole->gameObject().SetActive(false);
    }
}

// Clears the mask's target but leaves the arrow visible, unlike HideArrow, which hides the arrow
// and does not touch the target.
void BattleTutorialView::RemoveArrowForbid() {
    KESTROW_PATCHABLE(BattleTutorialView, RemoveArrowForbid);
    if (hall::TutorialMask* mask = arrowMask.Get()) {
        mask->SetTarget(nullptr, nullptr, false);
    }
}

void BattleTutorialView::OnClickFullScreenTip() {
    KESTROW_PATCHABLE(BattleTutorialView, OnClickFullScreenTip);
    HideFullScreenTip();
}

// ---- BattleTutorialModule ----

void BattleTutorialModule::OnInit() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnInit);
    StackMediator::OnInit();
    using Self = BattleTutorialModule;
    // Without an observer nothing below is registered, including the click handler and the death
    // and revive events.
    framework::IEventObserver* observer = eventObserver();
    if (observer == nullptr) {
        return;
    }
    // The callbacks here hold a plain pointer to this module, so the registrations must not
    // outlive it.
    observer->RegisterT<engine::Vector3>(
        Tutorial::SHOW_DRAG_GUIDE,
        framework::Callback<const engine::Vector3&>::Bind<&Self::OnShowDragGuide>(this));
    observer->Register(Tutorial::HIDE_DRAG_GUIDE, framework::Callback<>::Bind<&Self::OnHideDragGuide>(this));
    observer->RegisterT<bool>(Tutorial::FORBID_OPERATION,
                              framework::Callback<const bool&>::Bind<&Self::OnForbidOperation>(this));
    observer->Register(Tutorial::SHOW_TOP_TIP,
                       framework::Callback<const framework::Body&>::Bind<&Self::OnShowTopTip>(this));
    observer->Register(Tutorial::SHOW_FULL_SCREEN_TIP,
                       framework::Callback<const framework::Body&>::Bind<&Self::OnShowFullScreenTip>(this));
    observer->Register(
        Tutorial::SHOW_FULL_SCREEN_BOTTOM_TIP,
        framework::Callback<const framework::Body&>::Bind<&Self::OnShowFullScreenBottomTip>(this));
    observer->Register(Tutorial::SET_ARROW,
                       framework::Callback<const framework::Body&>::Bind<&Self::OnSetArrow>(this));
    observer->Register(Tutorial::HIDE_ARROW, framework::Callback<>::Bind<&Self::OnHideArrow>(this));
    observer->Register(Tutorial::REMOVE_ARROW_FORBID,
                       framework::Callback<>::Bind<&Self::OnRemoveArrowForbid>(this));
    RegisterUIHandler("OnClickFullScreenTip", [this](framework::UIArgs) {
        if (BattleTutorialView* view = innerView()) {
            view->OnClickFullScreenTip();
        }
    });
    const auto* players = context().get<data::GameDataManager>();
    // The id is read once and becomes part of the event names below, so these two registrations
    // stay tied to the player known at this moment. Without the data manager it is 0.
    const auto mainId = static_cast<int>(players != nullptr ? players->mainPlayerBattleUID : 0);
    using Internal = names::Battle::PlayerInternal;
    // Both carry the player's event object; the tutorial needs only the moment.
    observer->Register(
        Internal::DEAD.At(data::kEntityTypePlayer, mainId),
        framework::Callback<const framework::Body&>([this](const framework::Body&) { OnMainPlayerDead(); }));
    observer->Register(Internal::REVIVE.At(data::kEntityTypePlayer, mainId),
                       framework::Callback<const framework::Body&>(
                           [this](const framework::Body&) { OnMainPlayerReborn(); }));
}

// As in the other handlers, an event that arrives while there is no inner view is dropped; nothing
// is kept for a view created later.
void BattleTutorialModule::OnShowDragGuide(const engine::Vector3& pos) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnShowDragGuide, pos);
    if (BattleTutorialView* view = innerView()) {
        view->ShowGuideParticle(pos);
    }
}

void BattleTutorialModule::OnHideDragGuide() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnHideDragGuide);
    if (BattleTutorialView* view = innerView()) {
        view->HideGuideParticle();
    }
}

void BattleTutorialModule::OnForbidOperation(const bool& isForbid) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnForbidOperation, isForbid);
    if (BattleTutorialView* view = innerView()) {
        view->ForbidOperation(isForbid);
    }
}

void BattleTutorialModule::OnShowTopTip(const framework::Body& body) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnShowTopTip, body);
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a body holding a const char* or a string_view is reported, not converted.
    const auto* key = std::any_cast<std::string>(&body);
    if (key == nullptr) {
        ReportBattleTutorialBody(Tutorial::SHOW_TOP_TIP);
    } else if (BattleTutorialView* view = innerView()) {
        view->ShowTopTip(*key);
    }
}

void BattleTutorialModule::OnShowFullScreenTip(const framework::Body& body) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnShowFullScreenTip, body);
    const auto* key = std::any_cast<std::string>(&body);
    if (key == nullptr) {
        ReportBattleTutorialBody(Tutorial::SHOW_FULL_SCREEN_TIP);
    } else if (BattleTutorialView* view = innerView()) {
        view->ShowFullScreenTip(*key);
    }
}

void BattleTutorialModule::OnShowFullScreenBottomTip(const framework::Body& body) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnShowFullScreenBottomTip, body);
    const auto* key = std::any_cast<std::string>(&body);
    if (key == nullptr) {
        ReportBattleTutorialBody(Tutorial::SHOW_FULL_SCREEN_BOTTOM_TIP);
    } else if (BattleTutorialView* view = innerView()) {
        view->ShowFullScreenBottomTip(*key);
    }
}

void BattleTutorialModule::OnSetArrow(const framework::Body& body) {
    KESTROW_PATCHABLE(BattleTutorialModule, OnSetArrow, body);
    const app::event::ArrowParameter* p = nullptr;
    // Senders may pass the parameter by pointer or by value, and both end up in p. A null pointer
    // in the body is reported like a wrong type.
    if (auto* const* pointer = std::any_cast<app::event::ArrowParameter*>(&body)) {
        p = *pointer;
    } else {
        p = std::any_cast<app::event::ArrowParameter>(&body);
    }
    if (p == nullptr) {
        ReportBattleTutorialBody(Tutorial::SET_ARROW);
    } else if (BattleTutorialView* view = innerView()) {
        view->ShowArrow(*p);
    }
}

void BattleTutorialModule::OnHideArrow() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnHideArrow);
    if (BattleTutorialView* view = innerView()) {
        view->HideArrow();
    }
}

void BattleTutorialModule::OnRemoveArrowForbid() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnRemoveArrowForbid);
    if (BattleTutorialView* view = innerView()) {
        view->RemoveArrowForbid();
    }
}

// Hides the module while the tutorial is still in progress. Once the proxy reports it over, or if
// there is no proxy, death changes nothing here.
void BattleTutorialModule::OnMainPlayerDead() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnMainPlayerDead);
    const BattleTutorialProxy* driver = context().proxy<BattleTutorialProxy>();
    if (driver != nullptr && !driver->isOver()) {
        if (auto* facade = context().registryOrNull()) {
            facade->HideModule(std::string(app::Modules::BattleTutorial));
        }
    }
}

// Shows the module again if the proxy still answers CanEnter and this is not a teach battle.
// Missing battle info counts as not teaching, but a missing proxy prevents the showing.
void BattleTutorialModule::OnMainPlayerReborn() {
    KESTROW_PATCHABLE(BattleTutorialModule, OnMainPlayerReborn);
    const BattleTutorialProxy* driver = context().proxy<BattleTutorialProxy>();
    const auto* info = context().proxy<battle::BattleInfoProxy>();
    const bool teaching = info != nullptr && info->gameMode() == data::EGameMode::Teach;
    if (driver != nullptr && driver->canEnterTutorialTip() == CanEnterTutorialTip::CanEnter && !teaching) {
        if (auto* facade = context().registryOrNull()) {
            facade->ShowModule(std::string(app::Modules::BattleTutorial));
        }
    }
}

// ---- classes and template fields ----

void AddTutorialModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<BattleTutorialView>("BattleTutorialView");
    classes.AddMediator<BattleTutorialModule, BattleTutorialView>("BattleTutorialModule");
}

// The strings are the names templates use for these fields, so renaming a C++ member is harmless
// while its string stays the same. A new field that templates should fill needs its own entry
// here.
void RegisterTutorialTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<BattleTutorialView>("BattleTutorialView")
        .Field("topTip", &BattleTutorialView::topTip)
        .Field("fullScreenTip", &BattleTutorialView::fullScreenTip)
        .Field("fullScreenBottomTip", &BattleTutorialView::fullScreenBottomTip)
        .Field("zoneHintText", &BattleTutorialView::zoneHintText)
        .Field("timeSecond", &BattleTutorialView::timeSecond)
        .Field("timeMinute", &BattleTutorialView::timeMinute)
        .Field("battleHint", &BattleTutorialView::battleHint)
        .Field("topTipGameObj", &BattleTutorialView::topTipGameObj)
        .Field("fullScreenGameObj", &BattleTutorialView::fullScreenGameObj)
        .Field("forbidOperationGameObj", &BattleTutorialView::forbidOperationGameObj)
        .Field("dragArrow", &BattleTutorialView::dragArrow)
        .Field("dragTarget", &BattleTutorialView::dragTarget)
        .Field("imageArrow", &BattleTutorialView::imageArrow)
        .Field("disOffset", &BattleTutorialView::disOffset)
        .Field("arrow", &BattleTutorialView::arrow)
        .Field("reuseObjects", &BattleTutorialView::reuseObjects)
        .Field("arrowMask", &BattleTutorialView::arrowMask)
        .Field("arrowAnim", &BattleTutorialView::arrowAnim)
        .Field("zoneTimeAlphaGO", &BattleTutorialView::zoneTimeAlphaGO)
        .Field("zoneTime", &BattleTutorialView::zoneTime)
        .Field("arrowHole", &BattleTutorialView::arrowHole)
        .Field("hideInCommonBattle", &BattleTutorialView::hideInCommonBattle);
}

}  // namespace kestrow::tutorial
