/*
 * Plays a staggered entrance for a group's children. Enabling the group makes it transparent and
 * starts a small state machine: Update waits out the optional delay, LateUpdate counts frames, and
 * StartChildren then starts one tween per child. Child positions are read only at that last point,
 * so moves made during the wait still shape the wave. Each FlappyItem puts its object in the
 * starting state at once and tweens it after its own delay. The group becomes visible again last,
 * when the children are already in their starting states.
 */
#include "ui/widgets/FlappyGroup.h"

#include <algorithm>

#include "app/ui/UITransforms.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "scripting/PatchSlot.h"
#include "ui/Tweener.h"

namespace kestrow::ui {

// --- FlappyItem

FlappyItem::FlappyItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FlappyItem);
}

bool FlappyItem::delayInactive() const {
    KESTROW_PATCHABLE(FlappyItem, delayInactive);
    return m_delayInactive;
}

void FlappyItem::SetDelayInactive(bool value) {
    KESTROW_PATCHABLE(FlappyItem, SetDelayInactive, value);
    m_delayInactive = value;
}

bool FlappyItem::reactive() const {
    KESTROW_PATCHABLE(FlappyItem, reactive);
    return m_reactive;
}

void FlappyItem::SetReactive(bool value) {
    KESTROW_PATCHABLE(FlappyItem, SetReactive, value);
    m_reactive = value;
}

void FlappyItem::DelayShow(bool isShow) {
    KESTROW_PATCHABLE(FlappyItem, DelayShow, isShow);
    // Hides by scale and leaves the object active, so its components keep running while it waits.
    transform().SetLocalScale(isShow ? engine::Vector3::one() : engine::Vector3::zero());
}

void FlappyItem::ReActive() {
    KESTROW_PATCHABLE(FlappyItem, ReActive);
    // Switching off and on again makes the object's enable logic run anew, here at the moment its
    // motion begins.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

// Called by the tween once its delay is over, not by SetData, so both options act when the child
// starts to move.
void FlappyItem::OnMotionBegins() {
    if (m_delayInactive) {
        DelayShow(true);
    }
    if (m_reactive) {
        ReActive();
    }
}

void FlappyItem::SetData(FlappyType flappyType, float duration, float delay, float posFrom, float posTo,
                         engine::tween::Ease ease) {
    KESTROW_PATCHABLE(FlappyItem, SetData, flappyType, duration, delay, posFrom, posTo, ease);
    // Read right here, while m_reactive is read when the motion begins; both setters therefore
    // belong before SetData.
    if (m_delayInactive) {
        DelayShow(false);
    }
    if (!m_rectTransform) {
        m_rectTransform = engine::ui::RectTransformOf(gameObject());
    }
    const engine::Handle<FlappyItem> self(this);
    // The tween can outlive the item, so the closure holds a handle and does nothing once it stops
    // resolving.
    auto begins = [self] {
        if (FlappyItem* item = self.Get()) {
            item->OnMotionBegins();
        }
    };
    // RawDelay goes below zero for some positions, for example above the origin with factorY
    // reversed; those children start at once.
    const float wait = std::max(delay, 0.0f);
    engine::ui::RectTransform* rect = m_rectTransform.Get();
    switch (flappyType) {
        case FlappyType::Fade: {
            engine::ui::CanvasGroup& group =
                app::UITransforms::GetOrAddComponent<engine::ui::CanvasGroup>(gameObject());
            m_canvasGroup = &group;
            // Applied now and not when the tween starts, or the child would show at full alpha
            // during its delay.
            group.SetAlpha(0.0f);
            engine::tween::Fade(group, 1.0f, duration).SetDelay(wait).SetEase(ease).OnStart(begins);
            break;
        }
        case FlappyType::Scale:
            transform().SetLocalScale(engine::Vector3::zero());
            engine::tween::Scale(transform(), 1.0f, duration).SetDelay(wait).SetEase(ease).OnStart(begins);
            break;
        case FlappyType::PositionX:
        case FlappyType::PositionY: {
            if (rect == nullptr) {
                break;
            }
            const int axis = flappyType == FlappyType::PositionX ? 0 : 1;
            // Only the sliding coordinate is replaced by posFrom; the other keeps its place in the
            // layout.
            engine::Vector2 start = rect->anchoredPosition();
            (axis == 0 ? start.x : start.y) = posFrom;
            rect->SetAnchoredPosition(start);
            const engine::Handle<engine::ui::RectTransform> handle(rect);
            engine::tween::To(
                [handle, axis] {
                    const engine::ui::RectTransform* r = handle.Get();
                    // The tween may ask for a value after the rect is gone, so it gets a harmless
                    // zero.
                    return r == nullptr ? 0.0f
                           : axis == 0  ? r->anchoredPosition().x
                                        : r->anchoredPosition().y;
                },
                [handle, axis](float value) {
                    if (engine::ui::RectTransform* r = handle.Get()) {
                        // Reads the position afresh at each step, so a change made elsewhere to
                        // the other coordinate is not undone.
                        engine::Vector2 p = r->anchoredPosition();
                        (axis == 0 ? p.x : p.y) = value;
                        r->SetAnchoredPosition(p);
                    }
                },
                posTo, duration)
                .SetTarget(engine::Handle<engine::Object>(rect))
                .SetDelay(wait)
                .SetEase(ease)
                .OnStart(begins);
            break;
        }
        case FlappyType::None:
            break;
    }
}

// --- FlappyGroup

FlappyGroup::FlappyGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FlappyGroup);
}

void FlappyGroup::HideAll() {
    KESTROW_PATCHABLE(FlappyGroup, HideAll);
    if (engine::ui::CanvasGroup* group = m_canvasGroup.Get()) {
        // Works on the group's alpha, leaving the scale and active state of the children alone.
        group->SetAlpha(0.0f);
    }
}

void FlappyGroup::ShowAll() {
    KESTROW_PATCHABLE(FlappyGroup, ShowAll);
    if (engine::ui::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(1.0f);
    }
}

void FlappyGroup::DelayShowAll(bool isShow) {
    KESTROW_PATCHABLE(FlappyGroup, DelayShowAll, isShow);
    const engine::Transform& self = transform();
    // Inactive children are scaled too; the filter by activity is applied later, in StartChildren.
    for (int i = 0; i < self.childCount(); ++i) {
        self.GetChild(i).SetLocalScale(isShow ? engine::Vector3::one() : engine::Vector3::zero());
    }
}

// Turns a position into seconds, with pixelPerUnit as a divisor that must not be zero. With the
// default factors and a zero offset, a fading child at (250, -250) gets 0.5 * 0.1 + (-0.5) *
// (-0.1) = 0.1. With PositionX the same child gets only the y part, 0.05.
float FlappyGroup::RawDelay(engine::Vector2 anchoredPosition) const {
    KESTROW_PATCHABLE(FlappyGroup, RawDelay, anchoredPosition);
    const engine::Vector2 p = anchoredPosition + offset;
    const float fx = factorXReverse ? -factorX : factorX;
    const float fy = factorYReverse ? -factorY : factorY;
    // A slide along one axis is staggered by the other axis only.
    switch (flappyType) {
        case FlappyType::PositionX:
            return p.y / pixelPerUnit * fy;
        case FlappyType::PositionY:
            return p.x / pixelPerUnit * fx;
        default:
            return p.x / pixelPerUnit * fx + p.y / pixelPerUnit * fy;
    }
}

void FlappyGroup::Awake() {
    m_rectTransform = engine::ui::RectTransformOf(gameObject());
    // Must be in place before OnEnable, as HideAll does nothing without the canvas group.
    m_canvasGroup = &app::UITransforms::GetOrAddComponent<engine::ui::CanvasGroup>(gameObject());
}

void FlappyGroup::OnEnable() {
    HideAll();
    // A negative delay also takes this branch, but the first Update finds the wait already over.
    if (delay != 0.0f) {
        if (delayHideAll) {
            DelayShowAll(false);
        }
        m_phase = Phase::Delay;
        m_waitSeconds = delay;
    } else {
        m_phase = Phase::Frame;
    }
}

void FlappyGroup::OnDisable() {
    // Cancels a start that is still pending; tweens that are already running are not touched here.
    m_phase = Phase::Idle;
}

void FlappyGroup::Update() {
    if (m_phase == Phase::Delay) {
        m_waitSeconds -= engine::Time::deltaTime();
        if (m_waitSeconds > 0.0f) {
            return;
        }
    } else if (m_phase != Phase::Frame) {
        return;
    }
    // Brings every child back to full scale in both phases, before SetData may shrink some again.
    // This also recovers children left at zero when the group was disabled during its delay.
    DelayShowAll(true);
    m_phase = Phase::FrameEnds;
    m_waitFrameEnds = waitForFrames;
}

void FlappyGroup::LateUpdate() {
    if (m_phase != Phase::FrameEnds) {
        return;
    }
    // With waitForFrames at 2, the first late update leaves 1 and returns, and the second starts
    // the children. Values of 1 or less start them on the first.
    if (m_waitFrameEnds-- > 1) {
        return;
    }
    m_phase = Phase::Idle;
    StartChildren();
}

void FlappyGroup::StartChildren() {
    const engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.GetChild(i).gameObject();
        // With includeInacitve an inactive child gets its tween as well, but nothing here
        // activates it.
        if (!child.activeSelf() && !includeInacitve) {
            continue;
        }
        // Added on the first run and reused on later ones.
        FlappyItem& item = app::UITransforms::GetOrAddComponent<FlappyItem>(child);
        const engine::ui::RectTransform* rect = engine::ui::RectTransformOf(child);
        const float t = RawDelay(rect != nullptr ? rect->anchoredPosition() : engine::Vector2{});
        // The raw delay passes through the curve first; SetData then clamps a negative result.
        const float d = Tweener::GetCurrentValue(flappyEase, t, 0.0f, 1.0f, 1.0f);
        item.SetDelayInactive(itemDelayHide);
        item.SetReactive(itemReactive);
        item.SetData(flappyType, duration, d, positionFrom, positionTo, itemEase);
    }
    // Must stay after the loop: shown earlier, the children would flash in their final look.
    ShowAll();
}

}  // namespace kestrow::ui
