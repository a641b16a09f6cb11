#pragma once
// The options screen (module "Option"): volumes, sensitivities, aim assist, quick aim, graphics
// quality and language, in the hall and in battle. The chosen quality waits for the close.

#include <functional>
#include <string_view>

#include "app/account/SocialButtons.h"
#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "presentation/quality/Quality.h"
#include "scripting/PatchSlot.h"
#include "ui/Toggles.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::hall {

class OptionView final : public engine::Cloneable<OptionView, app::View> {
public:
    OptionView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(OptionView);
    }

    engine::Handle<engine::ui::Slider> musicSlider;
    engine::Handle<engine::ui::Slider> sfxSlider;
    engine::Handle<engine::ui::Slider> moveSensitivitySlider;
    engine::Handle<engine::ui::Slider> aimSensitivitySlider;
    engine::Handle<engine::ui::Slider> sniperSensitivitySlider;
    engine::Handle<engine::ui::Slider> assistSensitivitySlider;
    engine::Handle<ui::SelectableBox> languageBox;
    // Toggles in the order High, Middle, Low.
    engine::Handle<ui::ToggleAGroup> qualityToggleGroup;
    engine::Handle<ui::ToggleAGroup> optionToggleGroup;
    engine::Handle<ui::ToggleSlider> assistToggle;
    engine::Handle<ui::ToggleSlider> quickAimToggle;
    engine::Handle<app::SocialGroup> socialGroup;
    engine::Handle<engine::GameObject> languageObj;
    // The row that opens the HUD layout editor, a hall screen: shown in the hall only.
    engine::Handle<engine::GameObject> customUIObj;
    engine::Handle<engine::ui::Text> ID;
    engine::Handle<engine::ui::Text> version;

    // The level chosen on the screen and not yet applied.
    presentation::Quality cachedQuality{presentation::Quality::Low};

    // The developer switch that lifts the device limit.
    bool forceSetQuality() const;

protected:
    void OnRefresh() override;
};

class OptionModule final : public framework::UIMediator<OptionView> {
public:
    explicit OptionModule(OptionView* view);

    static constexpr std::string_view kBattleNotice = "SETTING_GRAPHIC_NOTICE_TOAST";
    static constexpr std::string_view kLimitMiddle = "MESSAGE_SETING_GRAPH_LIMIT_MEDIUM";
    static constexpr std::string_view kLimitLow = "MESSAGE_SETING_GRAPH_LIMIT_LOW";

    // Shows a toast by text key; by default the scene's toast.
    void SetToast(std::function<void(std::string_view key)> toast);

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<OptionView>, OnInit)

    void OnSliderMusic(float value);
    void OnSliderSfx(float value);
    void OnMoveSliderSensitivity(float value);
    void OnAimSliderSensitivity(float value);
    void OnSniperSliderSensitivity(float value);
    void OnAssistSliderSensitivity(float value);
    void OnToggleQuickAim(bool isOn);
    void OnToggleAssist(bool isOn);
    void OnToggleQualityHigh(bool isOn);
    void OnToggleQualityMiddle(bool isOn);
    void OnToggleQualityLow(bool isOn);
    void OnToggleQuality(presentation::Quality quality);
    void OnSelectLanguage(int index);
    void OnClickClose();
    // The HUD layout editor opens in front of the options, which stay open beneath it.
    void OnClickCustomUI();
    void OnBindFailed();
    void OnBindSucceeded();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    void Toast(std::string_view key) const;
    void ListenToSliders();

    std::function<void(std::string_view)> m_toast;
    bool m_slidersListened = false;
};

}  // namespace kestrow::hall
