#pragma once
// The options screen's title bar: its sound, music and language buttons double as a hidden tap
// code. One code shows the developer button group (after a box with the device's hardware
// description), the other lifts the device's graphics quality limit for the options screen (the
// app's quality-limit switch). A release build has no codes: the group only hides.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/base/QualityLimitSwitch.h"
#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace kestrow::engine::ui {
class InputField;
}

namespace kestrow::diagnostics {

class OptionTitle final : public engine::Cloneable<OptionTitle, app::EventHandleItem>,
                          public app::IQualityLimitSwitch {
public:
    enum class Tap { Sound, Music, Language };
    // The two codes, tap by tap.
    static constexpr std::array<Tap, 5> kGroupCode = {Tap::Sound, Tap::Sound, Tap::Music, Tap::Music,
                                                      Tap::Language};
    static constexpr std::array<Tap, 4> kQualityCode = {Tap::Language, Tap::Language, Tap::Music, Tap::Sound};

    OptionTitle();

    engine::Handle<engine::GameObject> btnGroup;
    engine::Handle<engine::ui::InputField> inputField;
    // Raised when full quality is switched on (the options screen refreshes).
    std::function<void()> needRefreshCallback;

    void OnClickSound() { OnTap(Tap::Sound); }
    void OnClickMusic() { OnTap(Tap::Music); }
    void OnClickLanguage() { OnTap(Tap::Language); }
    // Bound, does nothing.
    void OnClickQuickCheat() {}
    // The typed command, checked and sent by the cheat command proxy (developer builds).
    void OnClickCheat();
    // The grant-all batch of this press.
    void OnClickHappy();

    void EnableBtnGroup();
    void EnableFullQuality();
    bool isFullQualityEnabled() const override { return m_isFullQualityEnabled; }
    int currentStep() const { return m_currentStep; }
    // The device description the group's box shows.
    static std::string HardwareText(int qualityLevel);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTap(Tap tap);

    int m_currentStep{0};
    int m_code{-1};  // which code the taps so far follow, -1 none
    bool m_isFullQualityEnabled{false};
    std::shared_ptr<int> m_alive;
};

}  // namespace kestrow::diagnostics
