/*
 * Declares the screen state kept per registry and the static class through which it is read, along
 * with the tuning constants of the HUD. The size, centre and rate getters read a cache and do not
 * ask the device, so CheckUpdateScreenParameters has to run after the screen changes and before
 * they are used. Plain numbers and names are compile-time constants, while vectors, rectangles and
 * colours come from functions that build a fresh value per call.
 */
#pragma once
// The live parameters of the virtual screen (1920 units wide up to 16:9, 1080 high from 16:9 on)
// and the HUD's named UI constants. The live state is a service of the registry; without one the
// parameters read zero and the aspect is the screen's.

#include <cstdint>
#include <string_view>

#include "app/ui/Shapes.h"
#include "app/ui/TweenerMethod.h"
#include "engine/Math.h"
#include "framework/util/Singleton.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// One registry's screen state, read through UIConfig.
class UIScreenState : public framework::Singleton<UIScreenState> {
public:
    // Sets the aspect from the current screen, so aspect(), baseWidth() and baseHeight() can
    // answer before the first check.
    UIScreenState();

    // Width over height. It decides which side of the virtual screen stays fixed, see
    // UIConfig::BaseWidthFor.
    float aspect = 0.0f;
    // In device pixels. The centre is half the size, so coordinates count from a corner of the
    // screen and not from its middle.
    engine::Vector2 realScreenSize;
    engine::Vector2 realScreenCenter;
    // In virtual units, with the same corner origin: a 4:3 screen is 1920 x 1440 and its centre is
    // (960, 720).
    engine::Vector2 virtualScreenSize;
    engine::Vector2 virtualScreenCenter;
    // Pixels per virtual unit; realToVirtualRate is the reciprocal. While both are still 0, a
    // conversion that multiplies by them gives 0.
    float virtualToRealRate = 0.0f;
    float realToVirtualRate = 0.0f;
    // The pixel size of the last recomputation, compared on each check. Resetting both to 0 makes
    // the next check recompute for a real screen.
    int lastWidth = 0;
    int lastHeight = 0;
    // 0 means not asked for yet; UIConfig::screenDPI() fills it on the first read.
    float screenDPI = 0.0f;
};

// Has no data of its own: what changes at run time lives in UIScreenState, and the rest is
// constant.
class UIConfig {
public:
    static constexpr float defaultWidth = 1920.0f;
    static constexpr float defaultHeight = 1080.0f;
    // 16:9 as a float. It has to stay equal to defaultWidth / defaultHeight, because BaseWidthFor
    // multiplies by the one and divides by the other to hold the height at 1080.
    static constexpr float defaultAspect = 1.7777778f;
    static engine::Vector2 defaultScreenSize() {
        KESTROW_PATCHABLE_STATIC(UIConfig, defaultScreenSize);
        return {defaultWidth, defaultHeight};
    }

    static float aspect();
    static float baseWidth();
    static float baseHeight();
    // The virtual width and height at an aspect.
    static float BaseWidthFor(float aspect);
    // The aspect is a divisor here, so callers must not pass 0.
    static float BaseHeightFor(float aspect);
    static engine::Vector2 realScreenSize();
    static engine::Vector2 realScreenCenter();
    static engine::Vector2 virtualScreenSize();
    static engine::Vector2 virtualScreenCenter();
    static float virtualToRealRate();
    static float realToVirtualRate();
    // Cached in the live state on the first call; without a registry the device is asked each
    // time.
    static float screenDPI();
    // Recomputes the cached parameters when the screen's pixel size changed.
    static void CheckUpdateScreenParameters();

    // Named UI constants of the HUD.
    static constexpr float goldenRatio = 0.618f;
    // A point far outside a virtual screen of 1920 x 1080, the counterpart of the origin that
    // vector3Show() gives.
    static engine::Vector3 vector3Hide() {
        KESTROW_PATCHABLE_STATIC(UIConfig, vector3Hide);
        return {10000, 10000, 10000};
    }
    static engine::Vector3 vector3Show() {
        KESTROW_PATCHABLE_STATIC(UIConfig, vector3Show);
        return {0, 0, 0};
    }
    // UIHelper::GetNearestColorType returns this same id when no named colour is near enough, but
    // from a constant of its own, so the two must be changed together.
    static constexpr std::int32_t textColorNoneID = 1;
    static constexpr std::int32_t textStyleNoneID = 1;
    static constexpr std::int32_t TEXT_CREATE_STYLE_ID_DEFAULT = 30;
    static constexpr float beHitHpWarningTimeIncr = 0.4f;
    static constexpr TweenerMethod lowHpWarnMethod = TweenerMethod::QuadEaseIn;
    static constexpr TweenerMethod damgeItemShowMethod = TweenerMethod::QuadEaseOut;
    static constexpr TweenerMethod damgeItemShowAlphaMethod = TweenerMethod::QuadEaseInOut;
    static constexpr float resourceZoneHintTextShowDuration = 0.8f;
    // The four numbers of these rectangles are x, y, width and height, in that order.
    static TRect topPanel3DRectNormal() {
        KESTROW_PATCHABLE_STATIC(UIConfig, topPanel3DRectNormal);
        return {0, -300, 150, 75};
    }
    static TRect topPanel3DRectSniperAim() {
        KESTROW_PATCHABLE_STATIC(UIConfig, topPanel3DRectSniperAim);
        return {0, -300, 150, 75};
    }
    static TRect normalModeScorePanel3DRect() {
        KESTROW_PATCHABLE_STATIC(UIConfig, normalModeScorePanel3DRect);
        return {870, 15, 0, 0};
    }
    static TRect occupyModeScorePanel3DRect() {
        KESTROW_PATCHABLE_STATIC(UIConfig, occupyModeScorePanel3DRect);
        return {0, -72, 0, 0};
    }
    static TRect sideHintPanel3DRect() {
        KESTROW_PATCHABLE_STATIC(UIConfig, sideHintPanel3DRect);
        return {-600, -13.5f, 150, 75};
    }
    static TRect teamHintPanel3DRect() {
        KESTROW_PATCHABLE_STATIC(UIConfig, teamHintPanel3DRect);
        return {-675, -234, 75, 30};
    }
    static constexpr std::string_view diamondImageName = "icon_diamond";
    static constexpr float resourceWillAppearTime = 10;
    static constexpr float recyclePointWillAppearTime = 10;
    static constexpr float recyclePointWillDisappearTime = 10;
    static constexpr float timeModeEndCountDown = 15;
    static constexpr std::int32_t killModeWillEndKills = 5;
    static constexpr float killHintDuration = 0.3f;
    static constexpr float killHintHideDuration = 0.1f;
    static constexpr float killHintShowDuration = 0.1f;
    static constexpr float hideFrontSightLineCD = 0.04f;
    static constexpr float frontSightHitDuration = 0.3f;
    static constexpr float frontSightHitItemDist = 30;
    static constexpr float hitEnemyFrontSightAlpha = 0.7f;
    static constexpr float hitEnemyFrontSightAlphaNormalDelay = 0.3f;
    static constexpr float frontSightItemMaxLength = 30;
    static constexpr float frontSightItemMinLength = 20;
    static constexpr float frontSightItemWidth = 6;
    static constexpr float frontSightItemLengthMultiFireOnce = 1.1f;
    static constexpr float keepFireInterval = 0.2f;
    static constexpr float frontSightItemLengthReduceDuration = 0.3f;
    static constexpr float sniperUIShowDelay = 0.1f;
    static constexpr float joystickWheelRadius = 120;
    static TRect joystickClickArea() {
        KESTROW_PATCHABLE_STATIC(UIConfig, joystickClickArea);
        return {320, 270, 640, 540};
    }
    static constexpr float battleTimeCountDownRemain = 10;
    static constexpr float gunStorageItemSlideInInterval = 0.05f;
    static engine::Color selfHintSucceedColor();
    static engine::Color selfHintFailedColor();
    static constexpr float nearDeathWarningMinAlpha = 0.5f;
    static constexpr float nearDeathWarningDuration = 0.3f;
    static engine::Color nearDeathEnemyPercetionHpBarColor();
    static engine::Color nearDeathTeammatePercetionHpBarColor();
    static constexpr float perceptionAimedKeepDuration = 1;
    static constexpr float perceptionHitKeepDuration = 1;
    static constexpr float perceptoonSummonedHitKeepDuration = 3;
    static constexpr float perceptoonBeHitMaxKeepDuration = 2;
    static engine::Color hitCheckPlayerColor();
    static engine::Color hitCheckCircleColor();
    static engine::Color hitCheckInsideCircleColor();
    static engine::Color frontSightCircleColor();
    static engine::Color lockCheckCircleColor();
    static engine::Color lockCheckPlayerColor();

private:
    // A copy of the live state. Without a registry it is a newly built one, in which the aspect is
    // the only field set.
    static UIScreenState State();
    // The live state, made on first use; nullptr without a registry.
    static UIScreenState* LiveState();
};

}  // namespace kestrow::app
