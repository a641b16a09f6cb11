#pragma once
// The HUD layout editor's elements: one `CustomUIEdit` per movable control of the editor's HUD
// mock-up, which the player drags, scales and fades, and the `CustomUIEditGroup` that keeps one
// element selected and is the face the hall's layout screen works through. Each element keeps
// its layout in its own file of the local data store and publishes it to the client's map,
// which the battle's readers apply.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/hud/CustomUIData.h"
#include "data/battle/HudLayoutEditor.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/base/Callback.h"
#include "ui/UIEventListener.h"

namespace kestrow::battle {

class CustomUIEditGroup;

class CustomUIEdit final : public engine::Cloneable<CustomUIEdit> {
public:
    CustomUIEdit() = default;

    std::string id;
    engine::Handle<engine::ui::RectTransform> targetRect;
    engine::Handle<engine::ui::Graphic> targetGraphic;
    engine::Handle<engine::ui::Graphic> targetGraphicExt;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    engine::Handle<engine::GameObject> selectedObj;
    bool findGroupInParent = false;
    engine::Handle<CustomUIEditGroup> group;
    engine::Handle<ui::UUIEventListener> listener;
    engine::Handle<engine::ui::Slider> scaleSlider;
    float scaleMin = 0.5f;
    float scaleMax = 2.0f;
    engine::Handle<engine::ui::Slider> alphaSlider;
    float alphaMin = 0.0f;
    float alphaMax = 1.0f;
    CustomUIData defaultSetting;
    CustomUIData currentSetting;

    // The layout file, made once from the id and the configured version; empty when either is
    // not a safe name (the element then neither reads nor writes a file).
    const std::string& filePath() const { return m_filePath; }
    engine::Vector2 size() const { return m_size; }

    bool isEdit() const;
    engine::Vector2 uiAnchorPos() const;
    engine::Vector2 uiAnchorMin() const;
    engine::Vector2 uiAnchorMax() const;
    float uiScale() const;
    void SetUiScale(float value);
    float uiAlpha() const;
    void SetUiAlpha(float value);
    float scaleSliderFixed() const;
    void SetScaleSliderFixed(float value);
    float alphaSliderFixed() const;
    void SetAlphaSliderFixed(float value);

    void SetSettings();
    void UseSetting(const CustomUIData& setting);
    void OnAlphaChanged(float value);
    void OnScaleChanged(float value);
    void OnDown(ui::UUIEventListener& listener);
    void OnDrag(ui::UUIEventListener& listener);
    void OnSelectChanged();
    void Save();
    bool CheckChanged() const;
    void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Moves the anchored position by `delta` plus what keeps the scaled control on the screen.
    void KeepInside(engine::Vector2 delta);
    void SetSlider(engine::ui::Slider* slider, float value, float min, float max);
    float SliderValue(const engine::ui::Slider* slider, float min, float max) const;

    engine::Vector2 m_size;
    std::string m_filePath;
    framework::Callback<ui::UUIEventListener&> m_down, m_drag;
    int m_scaleToken{0};
    int m_alphaToken{0};
    engine::Handle<ui::UUIEventListener> m_boundListener;
    engine::Handle<engine::ui::Slider> m_boundScale, m_boundAlpha;
};

class CustomUIEditGroup final : public engine::Cloneable<CustomUIEditGroup>, public data::IHudLayoutEditor {
public:
    CustomUIEditGroup() = default;

    // For the hosting screen: called with the newly selected element (or null).
    std::function<void(CustomUIEdit*)> onSelected;

    CustomUIEdit* current() const { return m_current.Get(); }
    const std::vector<engine::Handle<CustomUIEdit>>& items() const { return m_items; }

    void RegisterItem(CustomUIEdit& edit);
    void NotifySelect(CustomUIEdit* edit);
    void SelectItem(CustomUIEdit* edit);
    void Select(int index);
    void Select(std::string_view id) override;
    void ResetAll() override;
    void SaveAll() override;
    bool CheckChanged() const override;

private:
    engine::Handle<CustomUIEdit> m_current;
    std::vector<engine::Handle<CustomUIEdit>> m_items;
};

}  // namespace kestrow::battle
