/*
 * Moves the object's own image towards the target's fill and reports start and rest through
 * callbacks. Init has to run with both images present before Update does anything. Update compares
 * three values: the target's fill, the fill the current step began from and the fill shown; when
 * all agree within a small tolerance, the bar is at rest. Colour is worked out from the shown
 * fill, while moving only.
 */
#include "ui/visuals/ImageFillAmountGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"

namespace kestrow::ui {

namespace {
constexpr float kTolerance = 1e-5f;
bool Same(float a, float b) {
    return std::abs(a - b) <= kTolerance;
}
}  // namespace

// Looks the image up once and makes it Filled at that moment, since a fill amount has no effect on
// other types.
engine::ui::Image* ImageFillAmountGradient::img() {
    KESTROW_PATCHABLE(ImageFillAmountGradient, img);
    if (!_img) {
        _img = GetComponent<engine::ui::Image>();
        if (engine::ui::Image* own = _img.Get()) {
            own->SetType(engine::ui::Image::Type::Filled);
        }
    }
    return _img.Get();
}

void ImageFillAmountGradient::Init() {
    KESTROW_PATCHABLE(ImageFillAmountGradient, Init);
    engine::ui::Image* target = targetImg.Get();
    engine::ui::Image* own = img();
    if (target == nullptr || own == nullptr) {
        return;
    }
    // Setting both values equal to the target leaves no movement pending, so the first Update
    // finds the bar at rest.
    lastFillAmount = usedFillAmount = target->fillAmount();
    own->SetFillAmount(usedFillAmount);
    isInit = true;
}

void ImageFillAmountGradient::Update() {
    engine::ui::Image* target = targetImg.Get();
    engine::ui::Image* own = img();
    if (!isInit || target == nullptr || own == nullptr) {
        return;
    }
    const float goal = target->fillAmount();
    if (Same(goal, lastFillAmount) && Same(lastFillAmount, usedFillAmount)) {
        // Runs on each frame at rest, not just on the first, so handlers must bear repeated calls.
        if (ChangeDone) {
            ChangeDone(*this);
        }
        return;
    }
    if (!Same(goal, lastFillAmount)) {
        // Every frame of a movement restarts from what is shown, so a new target mid-way
        // continues from there.
        lastFillAmount = usedFillAmount;
        // Time follows distance: with a duration of 1, a gap of 0.5 takes 0.5 s.
        trueTime = std::abs(usedFillAmount - goal) * duration;
        moveTime = 0.0f;
        if (StartChange) {
            StartChange(*this);
        }
    }
    moveTime = std::min(moveTime + engine::Time::deltaTime(), trueTime);
    // No time to move counts as finished, which also avoids dividing by zero. With the linear
    // curve, a gap of 0.5 and a frame of 0.1 s give e = 0.2, a step of 0.1.
    const float e = trueTime > 0.0f ? std::clamp(curve.Evaluate(moveTime / trueTime), 0.0f, 1.0f) : 1.0f;
    usedFillAmount = lastFillAmount + (goal - lastFillAmount) * e;
    own->SetFillAmount(usedFillAmount);
    if (Same(e, 1.0f)) {
        lastFillAmount = usedFillAmount;
    }
    if (useColor) {
        ApplyColor(*own);
    }
}

void ImageFillAmountGradient::ApplyColor(engine::ui::Image& own) {
    // startColor at 0 and endColor at 1 stand in where no stop lies on that side.
    FillAmountGradient lower{startColor, 0.0f};
    FillAmountGradient upper{endColor, 1.0f};
    bool haveLower = false;
    bool haveUpper = false;
    for (const FillAmountGradient& stop : fillAmountGradients) {
        // Keeps the nearest stop on each side, so the list may be in any order.
        if (stop.fillAmount <= usedFillAmount && (!haveLower || stop.fillAmount > lower.fillAmount)) {
            lower = stop;
            haveLower = true;
        }
        if (stop.fillAmount >= usedFillAmount && (!haveUpper || stop.fillAmount < upper.fillAmount)) {
            upper = stop;
            haveUpper = true;
        }
    }
    startFillAmount = lower.fillAmount;
    endFillAmount = upper.fillAmount;
    // A stop exactly at the shown fill is both lower and upper; the division below would be by
    // zero.
    if (Same(lower.fillAmount, upper.fillAmount)) {
        own.SetColor(lower.color * baseColor);
        return;
    }
    // Between stops at 0.2 and 0.6, a shown fill of 0.3 gives t = 0.25.
    const float t =
        std::clamp((usedFillAmount - lower.fillAmount) / (upper.fillAmount - lower.fillAmount), 0.0f, 1.0f);
    own.SetColor(engine::Color::Lerp(lower.color * baseColor, upper.color * baseColor, t));
}

}  // namespace kestrow::ui
