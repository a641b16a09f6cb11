#pragma once
// A fill bar that follows another bar's fill with an eased delay, optionally tinted by colour
// stops around the shown fill.

#include <functional>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class ImageFillAmountGradient : public engine::Cloneable<ImageFillAmountGradient> {
public:
    struct FillAmountGradient {
        engine::Color color = engine::Color::white();
        float fillAmount = 0.0f;
    };

    ImageFillAmountGradient() { KESTROW_PATCHABLE_CONSTRUCTOR(ImageFillAmountGradient); }

    engine::Handle<engine::ui::Image> targetImg;
    bool useColor = false;
    engine::Color baseColor = engine::Color::white();
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::white();
    float duration = 1.0f;  // seconds per whole fill
    std::vector<FillAmountGradient> fillAmountGradients;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float startFillAmount = 0.0f;
    float endFillAmount = 1.0f;
    float lastFillAmount = 0.0f;
    float usedFillAmount = 0.0f;
    float trueTime = 0.0f;
    float moveTime = 0.0f;
    bool isInit = false;
    std::function<void(ImageFillAmountGradient&)> StartChange;
    std::function<void(ImageFillAmountGradient&)> ChangeDone;

    // The own image, forced to the filled type.
    engine::ui::Image* img();
    // Starts following: the shown fill jumps to the target's.
    void Init();

protected:
    void Update() override;

private:
    void ApplyColor(engine::ui::Image& own);

    engine::Handle<engine::ui::Image> _img;
};

}  // namespace kestrow::ui
