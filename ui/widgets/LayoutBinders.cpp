/*
 * Four small components that place or size rects. BoundInScreen queues a check on each late update
 * and shifts its rect back inside the UI area once the check comes due. The position and size
 * binders copy from a target rect every frame, writing only when a value differs.
 * RectTransPosAdaptar picks one of three fixed positions from a count, and moves only when SetPos
 * or SetRectPos is called.
 */
#include "ui/widgets/LayoutBinders.h"

#include <algorithm>

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {
namespace {

// The shift that brings [low, high] inside [0, limit] with the margins; the low side wins when
// the span is larger than the room.
float Shift(float low, float high, float marginLow, float marginHigh, float limit) {
    // A low edge at -30 with a margin of 10 gives -40, so the span moves up by 40.
    const float a = low - marginLow;
    if (a < 0.0f) {
        return -a;
    }
    if (high + marginHigh > limit) {
        // A high edge at 1950 with a margin of 10 and a limit of 1920 gives -40.
        return limit - (high + marginHigh);
    }
    return 0.0f;
}

}  // namespace

// --- BoundInScreen

BoundInScreen::BoundInScreen() {
    KESTROW_PATCHABLE_CONSTRUCTOR(BoundInScreen);
}

engine::ui::RectTransform* BoundInScreen::rectTrans() {
    if (!m_rectTrans) {
        // Resolved on first use, so Bound and DoBound can be called without an Awake having run.
        m_rectTrans = engine::ui::RectTransformOf(gameObject());
    }
    return m_rectTrans.Get();
}

void BoundInScreen::LateUpdate() {
    // A frame has ended since the last late update for every check still waiting.
    for (int& frames : m_waiting) {
        --frames;
    }
    // Queued after the countdown above, so a new check does not lose a frame at once. With a wait
    // of 2 it runs on the second late update after this one.
    WaitFramesDoBound(waitFramesDoBound);
    std::erase_if(m_waiting, [this](int frames) {
        if (frames > 0) {
            return false;
        }
        // Runs while m_waiting is being filtered, so nothing reached from DoBound may add to that
        // list.
        DoBound();
        return true;
    });
}

void BoundInScreen::WaitFramesDoBound(int n) {
    KESTROW_PATCHABLE(BoundInScreen, WaitFramesDoBound, n);
    if (n <= 0) {
        DoBound();
        return;
    }
    m_waiting.push_back(n);
}

void BoundInScreen::DoBound() {
    KESTROW_PATCHABLE(BoundInScreen, DoBound);
    engine::ui::RectTransform* rect = rectTrans();
    if (rect == nullptr) {
        return;
    }
    const engine::Vector3 position = transform().position();
    const engine::Vector2 size{rect->rect().width, rect->rect().height};
    // An unchanged rect is skipped, which also means that a new margin takes effect only after the
    // next move or resize.
    if (position == m_lastPos && size == m_lastSize) {
        return;
    }
    Bound();
    // Read again because Bound may have moved the rect; with the old value its own shift would
    // count as a move next time.
    m_lastPos = transform().position();
    m_lastSize = size;
}

void BoundInScreen::Bound() {
    KESTROW_PATCHABLE(BoundInScreen, Bound);
    engine::ui::RectTransform* rect = rectTrans();
    if (rect == nullptr) {
        return;
    }
    const float w = rect->rect().width;
    const float h = rect->rect().height;
    const engine::Vector2 pivot = rect->pivot();
    const engine::Vector2 at = app::UIScreenSpace::GetUIPosition(transform());
    // The edges follow from the pivot: a width of 200 with pivot 0.5 at x 50 spans -50 to 150, so
    // with no left margin dx is 50.
    const float dx = Shift(at.x - w * pivot.x, at.x + w * (1.0f - pivot.x), marginLeft, marginRight,
                           app::UIConfig::baseWidth());
    const float dy = Shift(at.y - h * pivot.y, at.y + h * (1.0f - pivot.y), marginBottom, marginTop,
                           app::UIConfig::baseHeight());
    if (dx != 0.0f || dy != 0.0f) {
        // Both axes are applied in one write, and a rect that already fits is not written at all.
        rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{dx, dy});
    }
}

// --- RectTransformPosBind

RectTransformPosBind::RectTransformPosBind() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RectTransformPosBind);
}

void RectTransformPosBind::Awake() {
    m_self = engine::ui::RectTransformOf(gameObject());
}

void RectTransformPosBind::Update() {
    const engine::ui::RectTransform* followed = target.Get();
    engine::ui::RectTransform* self = m_self.Get();
    if (followed == nullptr || self == nullptr) {
        return;
    }
    if (worldPos) {
        const engine::Vector3 wanted = followed->transform().position();
        // Writing only on a difference leaves the transform untouched while the target rests.
        if (self->transform().position() != wanted) {
            self->transform().SetPosition(wanted);
        }
    } else if (self->anchoredPosition() != followed->anchoredPosition()) {
        // The numbers are copied as they are, with no conversion between different parents or
        // anchors.
        self->SetAnchoredPosition(followed->anchoredPosition());
    }
}

void RectTransformPosBind::RemapReferences(const engine::InstantiateMap& map) {
    target = map.Remap(target);
}

// --- RectTransformSizeBind

RectTransformSizeBind::RectTransformSizeBind() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RectTransformSizeBind);
}

void RectTransformSizeBind::Update() {
    // Falls back to the component's own rect when none was assigned, or when the assigned one is
    // gone.
    if (!src) {
        src = engine::ui::RectTransformOf(gameObject());
    }
    engine::ui::RectTransform* resized = src.Get();
    const engine::ui::RectTransform* followed = target.Get();
    if (resized == nullptr || followed == nullptr) {
        return;
    }
    const engine::Vector2 current = resized->sizeDelta();
    // With offset 10 and min 100, a target 80 wide gives 100 and one 120 wide gives 130. An axis
    // that is not bound keeps its current size.
    const engine::Vector2 wanted{width ? std::max(followed->rect().width + offset.x, min.x) : current.x,
                                 height ? std::max(followed->rect().height + offset.y, min.y) : current.y};
    if ((width && wanted.x != current.x) || (height && wanted.y != current.y)) {
        resized->SetSizeDelta(wanted);
    }
}

void RectTransformSizeBind::RemapReferences(const engine::InstantiateMap& map) {
    src = map.Remap(src);
    target = map.Remap(target);
}

// --- RectTransPosAdaptar

RectTransPosAdaptar::RectTransPosAdaptar() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RectTransPosAdaptar);
}

int RectTransPosAdaptar::rewardCount() const {
    KESTROW_PATCHABLE(RectTransPosAdaptar, rewardCount);
    return m_rewardCount;
}

void RectTransPosAdaptar::SetRewardCount(int count) {
    KESTROW_PATCHABLE(RectTransPosAdaptar, SetRewardCount, count);
    m_rewardCount = count;
}

void RectTransPosAdaptar::SetCount(int count) {
    KESTROW_PATCHABLE(RectTransPosAdaptar, SetCount, count);
    // Only stores the count; the rect stays put until SetPos or SetRectPos is called.
    m_rewardCount = count;
}

void RectTransPosAdaptar::SetPos() {
    KESTROW_PATCHABLE(RectTransPosAdaptar, SetPos);
    engine::ui::RectTransform* own = rect.Get();
    if (own == nullptr) {
        return;
    }
    // Any count other than 2 or 1, so 3 as well as 0, selects noneReward.
    const engine::Vector3& wanted = m_rewardCount == 2   ? normalPos
                                    : m_rewardCount == 1 ? singleReward
                                                         : noneReward;
    own->SetAnchoredPosition3D(wanted);
}

void RectTransPosAdaptar::SetRectPos() {
    KESTROW_PATCHABLE(RectTransPosAdaptar, SetRectPos);
    SetPos();
}

void RectTransPosAdaptar::Awake() {
    // Before this has run, SetPos returns without moving anything unless rect was assigned by
    // other means.
    rect = engine::ui::RectTransformOf(gameObject());
}

}  // namespace kestrow::ui
