#pragma once
// The full-screen loading screen: a progress bar the loading code drives through the loading
// event (`event::GameState`), the text of the current step, a background picture (the map's
// while a battle that found its match loads, the splash picture otherwise), the splash title on
// the first loading after start, and the matchmaking cancel button while a match is being made.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace event {
class GameState;
}

class LoadingView final : public engine::Cloneable<LoadingView, View> {
public:
    static constexpr std::string_view kDefaultBgPath = "Texture/Single/Splash/splash_bg";
    static constexpr std::string_view kSplashTextPath = "Texture/Single/Splash/splash_text_en";

    LoadingView() { KESTROW_PATCHABLE_CONSTRUCTOR(LoadingView); }

    // References set in the template.
    engine::Handle<engine::ui::Slider> processBar;
    engine::Handle<engine::ui::Text> label;
    engine::Handle<engine::ui::RawImage> bgImage;
    // Over the background while a battle loads once the teaching battle is over.
    engine::Handle<engine::ui::RawImage> bgMaskImage;
    engine::Handle<engine::ui::RawImage> splashTextImage;
    engine::Handle<engine::GameObject> cancelButton;

    float target = 1.0f;  // where the bar runs to
    float speed = 0.1f;   // bar units per second
    // Seconds a new label fades in over, when its object has an alpha fade.
    float labelFadeTime = 0.3f;
    engine::Color battleLoadingColor = engine::Color::white();
    engine::Color hallLoadingColor = engine::Color::white();
    framework::Callback<> onFinishedCallBack;

    float progress() const;
    void SetProgress(float value);
    // A new text fades in through an alpha fade on the label's object, when it has one.
    void SetLabel(std::string_view text);
    // Runs and drops the pending callback.
    void OnFinished();
    // Seconds of frame time until the bar reaches the target a callback waits for; none when no
    // callback waits or the screen does not update (hidden).
    std::optional<float> SecondsToTarget() const;

    // The battle loading state is the current state.
    bool isBattleLoading() const;
    // The picture the background should show now.
    std::string GetBgPath() const;
    // Shows the mask by the tutorial and loads the background the state asks for, when it is not
    // the one shown (or on its way).
    void AutoSetBG();
    void ReleaseBG();
    // Drops the splash title; only during the first loading, which it ends.
    void ReleaseSplashText();
    void SetCancelShown(bool shown);

    const std::string& bgPath() const {
        KESTROW_PATCHABLE(LoadingView, bgPath);
        return m_bgPath;
    }
    const std::string& splashTextPath() const {
        KESTROW_PATCHABLE(LoadingView, splashTextPath);
        return m_splashTextPath;
    }
    bool isFirstLoading() const {
        KESTROW_PATCHABLE(LoadingView, isFirstLoading);
        return m_isFirstLoading;
    }
    // The background and, during the first loading, the title are not on their way.
    bool IsReady() const override;
    KESTROW_BASE_CALL(View, IsReady)

protected:
    void Awake() override;
    void OnUpdate() override;

private:
    void ChangeImage(const std::string& path);
    void LoadSplashText();

    std::string m_bgPath;
    // The background asked for and not yet arrived; only the latest request applies.
    std::string m_pendingBgPath;
    std::uint32_t m_bgRequest = 0;
    std::string m_splashTextPath;
    bool m_splashTextPending = false;
    bool m_isFirstLoading = true;
    bool m_lastIsBattle = false;
    // Asked for before the asset loader was there; asked again once it is.
    bool m_waitingForLoader = false;
    bool m_splashTextWaitingForLoader = false;
    mutable std::int32_t m_reportedMapID = -1;  // the map last said to have no picture
};

class LoadingModule final : public framework::StackMediator<LoadingView> {
public:
    static constexpr std::string_view kNoCancelRight = "TOAST_TEAM_NO_CANCEL_RIGHT";

    explicit LoadingModule(LoadingView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LoadingModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<LoadingView>, OnInit)

    // The match is made: no more cancelling, and the map's picture.
    void OnSetBG();
    void OnClickCancel();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    void OnSetProgress(const framework::Body& body);

    bool m_shown = false;
};

}  // namespace kestrow::app
