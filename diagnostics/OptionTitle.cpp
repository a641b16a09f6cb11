/*
 * Matches taps on the title bar's buttons against two fixed sequences and runs the action of the
 * one that is completed. The click handlers feed OnTap, which keeps its place in m_code and
 * m_currentStep and ends in EnableBtnGroup or EnableFullQuality. Awake offers this object to the
 * registry as the quality-limit switch and OnDestroy withdraws it. Without developer tools the
 * taps, the cheat handlers and the registration do nothing.
 */
#include "diagnostics/OptionTitle.h"

#include <span>

#include "app/events/MessageBox.h"
#include "app/ui/Toast.h"
#include "app/ui/UIHelperState.h"
#include "diagnostics/CheatProxy.h"
#include "engine/Device.h"
#include "engine/ui/InputField.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/OptionModule.h"

namespace kestrow::diagnostics {

OptionTitle::OptionTitle() {
    RegisterHandlers<OptionTitle>({
        {"OnClickSound", &OptionTitle::OnClickSound},
        {"OnClickMusic", &OptionTitle::OnClickMusic},
        {"OnClickLanguage", &OptionTitle::OnClickLanguage},
        {"OnClickQuickCheat", &OptionTitle::OnClickQuickCheat},
        {"OnClickCheat", &OptionTitle::OnClickCheat},
        {"OnClickHappy", &OptionTitle::OnClickHappy},
    });
}

// Passes the field's text on exactly as typed. A missing registry, proxy or input field makes the
// click do nothing.
void OptionTitle::OnClickCheat() {
#if KESTROW_DEVELOPER_TOOLS
    auto* registry = framework::ContextOf(*this).registryOrNull();
    auto* cheat = registry != nullptr ? registry->GetProxy<app::CheatProxy>() : nullptr;
    const engine::ui::InputField* field = inputField.Get();
    if (cheat != nullptr && field != nullptr) {
        cheat->SendCheatCode(field->text());
    }
#endif
}

void OptionTitle::OnClickHappy() {
#if KESTROW_DEVELOPER_TOOLS
    auto* registry = framework::ContextOf(*this).registryOrNull();
    if (auto* cheat = registry != nullptr ? registry->GetProxy<app::CheatProxy>() : nullptr) {
        cheat->OnClickHappy();
    }
#endif
}

void OptionTitle::Awake() {
    // Hiding the group stands outside the developer-tools condition, so it starts hidden in every
    // build.
    if (engine::GameObject* group = btnGroup.Get()) {
        group->SetActive(false);
    }
#if KESTROW_DEVELOPER_TOOLS
    // The pointer given to the registry shares m_alive's count but points at this object. Letting
    // it go therefore frees only the int, never the component, which no shared_ptr owns.
    m_alive = std::make_shared<int>(0);
    app::SetQualityLimitSwitch(framework::ContextOf(*this).registryOrNull(),
                               std::shared_ptr<const app::IQualityLimitSwitch>(
                                   m_alive, static_cast<const app::IQualityLimitSwitch*>(this)));
#endif
}

void OptionTitle::OnDestroy() {
    framework::RegistryBase* registry = framework::ContextOf(*this).registryOrNull();
    // Clears the registry's switch only while it is still this object, so a title bar that
    // registered itself later keeps its place.
    if (app::FindFace<const app::IQualityLimitSwitch>(registry) == this) {
        app::SetQualityLimitSwitch(registry, {});
    }
    m_alive.reset();
}

// The two codes begin with different taps, so the first tap settles which one is followed; Music
// begins neither. Sound, Sound, Music, Music, Language counts steps 1 to 4, and the fifth tap
// completes code 0.
void OptionTitle::OnTap(Tap tap) {
#if KESTROW_DEVELOPER_TOOLS
    const std::span<const Tap> codes[] = {kGroupCode, kQualityCode};
    // The test for a negative code must come first, since m_code is -1 between codes and would
    // index outside the array.
    const auto follows = [&](int code, int step) {
        return code >= 0 && static_cast<std::size_t>(step) < codes[code].size() && codes[code][step] == tap;
    };
    if (!follows(m_code, m_currentStep)) {
        // A tap that does not continue the code starts again: as the first tap of a code, or at 0.
        m_code = -1;
        m_currentStep = 0;
        // The tap that broke the sequence is tried as a first tap, so it is not lost: after
        // Language, Language, Sound the state is code 0 at step 1. Earlier taps are not
        // reconsidered, so Sound, Sound, Sound also leaves step 1.
        for (int code = 0; code < 2 && m_code < 0; ++code) {
            if (follows(code, 0)) {
                m_code = code;
            }
        }
        if (m_code < 0) {
            return;
        }
    }
    ++m_currentStep;
    if (static_cast<std::size_t>(m_currentStep) == codes[m_code].size()) {
        // The finished code is remembered and the state reset before the action runs, so the next
        // tap starts afresh.
        const int done = m_code;
        m_code = -1;
        m_currentStep = 0;
        if (done == 0) {
            EnableBtnGroup();
        } else {
            EnableFullQuality();
        }
    }
#else
    (void)tap;
#endif
}

// Builds four lines, each ending in a newline. Placeholders go by index, not position: in the
// resolution line {5}, the last argument, prints ahead of the safe area's {3} and {4}.
std::string OptionTitle::HardwareText(int qualityLevel) {
    const engine::DeviceInfo& d = engine::Device::info();
    const engine::Rect safe = engine::Screen::safeArea();
    std::string text;
    text += framework::Format("cpu:{0},freq:{1},m:{2}", d.processorType, d.processorFrequency,
                              d.systemMemorySize) +
            "\n";
    text += framework::Format("gpu:{0},gm:{1}", d.graphicsDeviceName, d.graphicsMemorySize) + "\n";
    // The headless engine scales nothing: the fixed-DPI factor is 1.
    text +=
        framework::Format("res:{0}x{1},dpi:{2},f:{5},sa:{3}x{4}", engine::Screen::width(),
                          engine::Screen::height(), engine::Screen::dpi(), safe.width, safe.height, 1.0f) +
        "\n";
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    text += framework::Format("it:{0},sl:{1},mt:{2},q:{3}", flag(d.supportsInstancing), d.graphicsShaderLevel,
                              flag(d.supportsMultithreadedRendering), qualityLevel) +
            "\n";
    return text;
}

void OptionTitle::EnableBtnGroup() {
    const framework::Context context = framework::ContextOf(*this);
    const app::UIHelperState* ui = app::UIHelperState::In(context.registryOrNull());
    // Level 0 is also what the box shows when there is no UI state or it holds no quality level.
    const int level = ui != nullptr ? ui->qualityLevel.value_or(0) : 0;
    app::event::MessageBox::Show(context, "", HardwareText(level), app::event::EMessageBoxStyle::OKClose, {});
    if (engine::GameObject* group = btnGroup.Get()) {
        group->SetActive(true);
    }
}

void OptionTitle::EnableFullQuality() {
    const framework::Context context = framework::ContextOf(*this);
    if (app::Toast* toast = context.get<app::Toast>()) {
        toast->ShowStandalone("Enable Full Quality", false);
    }
    // Set before the callback and the view's refresh, so code that asks isFullQualityEnabled
    // during either already reads true. Nothing in this class sets it back.
    m_isFullQualityEnabled = true;
    if (needRefreshCallback) {
        needRefreshCallback();
    }
    // The options screen the title bar sits on offers the levels above the limit at once.
    if (auto* view = GetComponentInParent<hall::OptionView>(true)) {
        view->Invalidate();
    }
}

}  // namespace kestrow::diagnostics
