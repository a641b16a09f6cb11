/*
 * Turns pointer and slider events into live changes of a control's position, scale and alpha, and
 * saves them on request. Awake binds the events, joins the group, takes the template's layout as
 * the default and loads the saved one; OnEnable puts currentSetting on the target. Edits change
 * only the target until Save copies them into currentSetting, the file and the published map, then
 * sends the event CustomUIReader listens for. The group's m_current decides which element reacts
 * to drags and sliders, through isEdit.
 */
#include "battle/hud/CustomUIEdit.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventNames.h"
#include "app/ui/Shapes.h"
#include "app/ui/UIScreenSpace.h"
#include "config/constants/CommonConfig.h"
#include "engine/Log.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"
#include "ui/UIHelper.h"

namespace kestrow::battle {

namespace {

namespace names = app::event::names;

// The tolerance is 1e-5 for magnitudes up to 10 and relative beyond: 1.0 and 1.000005 count as
// equal, and around 100 the margin is 1e-4.
bool EditApproximately(float a, float b) {
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

void SetGraphicAlpha(engine::ui::Graphic& graphic, float alpha) {
    engine::Color color = graphic.color();
    color.a = alpha;
    graphic.SetColor(color);
}

}  // namespace

void CustomUIEdit::Awake() {
    if (ui::UUIEventListener* touch = listener.Get()) {
        m_down = framework::Callback<ui::UUIEventListener&>::Bind<&CustomUIEdit::OnDown>(this);
        m_drag = framework::Callback<ui::UUIEventListener&>::Bind<&CustomUIEdit::OnDrag>(this);
        touch->onDown.Add(m_down);
        touch->onDrag.Add(m_drag);
        // Remembers the object that was really bound: `listener` is a public field and may point
        // elsewhere by the time OnDestroy unbinds. The two sliders are kept the same way.
        m_boundListener = touch;
        // The size comes from the touch area, not from targetRect, and is measured only here;
        // KeepInside multiplies it by the current scale.
        if (const auto* area = touch->gameObject().GetComponent<engine::ui::RectTransform>()) {
            m_size = area->rect().size();
        }
    }
    if (engine::ui::Slider* slider = scaleSlider.Get()) {
        m_scaleToken = slider->onValueChanged().AddListener([this](float value) { OnScaleChanged(value); });
        m_boundScale = slider;
    }
    if (engine::ui::Slider* slider = alphaSlider.Get()) {
        m_alphaToken = slider->onValueChanged().AddListener([this](float value) { OnAlphaChanged(value); });
        m_boundAlpha = slider;
    }
    // Replaces any group already set. The search starts at the parent and the nearest group wins;
    // with none found, the element stays without a group and isEdit is true for it.
    if (findGroupInParent) {
        group = nullptr;
        for (engine::Transform* parent = transform().parent(); parent != nullptr; parent = parent->parent()) {
            if (auto* found = parent->gameObject().GetComponent<CustomUIEditGroup>()) {
                group = found;
                break;
            }
        }
    }
    if (CustomUIEditGroup* owner = group.Get()) {
        owner->RegisterItem(*this);
    }
    // The template's own layout is what a reset returns to.
    defaultSetting = CustomUIData{uiAnchorPos(), uiScale(), uiAlpha(), uiAnchorMin(), uiAnchorMax()};
    // Holds when there is no registry, no usable path or no readable file; a saved layout replaces
    // it below.
    currentSetting = defaultSetting;
    framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    if (const auto path = CustomUIFilePath(config::CommonConfig::buttonConfigVersion(), id)) {
        m_filePath = *path;
        if (registry != nullptr) {
            if (auto saved = CustomUISettings::MakeIn(*registry).Load(CustomUIStore(registry), m_filePath)) {
                currentSetting = *saved;
            }
        }
    } else if (registry != nullptr && CustomUISettings::MakeIn(*registry).ReportOnce("id:" + id)) {
        engine::LogWarning("HUD layout of \"" + id + "\" under version \"" +
                           config::CommonConfig::buttonConfigVersion() + "\" refused: not a plain file name");
    }
    // Publishes even the plain template layout, so a CustomUIReader with this id finds an entry in
    // the map. It does not move the target; UseSetting does that.
    SetSettings();
}

// Enabling the element again brings back the last saved or loaded layout, so edits not yet saved
// are lost.
void CustomUIEdit::OnEnable() {
    UseSetting(currentSetting);
}

// The bound handlers hold `this`, so they have to come off here; a later touch or slider event
// would otherwise call into a destroyed element.
void CustomUIEdit::OnDestroy() {
    if (ui::UUIEventListener* touch = m_boundListener.Get()) {
        touch->onDown.Remove(m_down);
        touch->onDrag.Remove(m_drag);
    }
    if (engine::ui::Slider* slider = m_boundScale.Get()) {
        slider->onValueChanged().RemoveListener(m_scaleToken);
    }
    if (engine::ui::Slider* slider = m_boundAlpha.Get()) {
        slider->onValueChanged().RemoveListener(m_alphaToken);
    }
}

// An element without a group is always editable. Within a group only the current one is, and none
// while nothing is selected.
bool CustomUIEdit::isEdit() const {
    const CustomUIEditGroup* owner = group.Get();
    return owner == nullptr || owner->current() == this;
}

engine::Vector2 CustomUIEdit::uiAnchorPos() const {
    const engine::ui::RectTransform* target = targetRect.Get();
    return target != nullptr ? target->anchoredPosition() : engine::Vector2{};
}

engine::Vector2 CustomUIEdit::uiAnchorMin() const {
    const engine::ui::RectTransform* target = targetRect.Get();
    return target != nullptr ? target->anchorMin() : engine::Vector2{};
}

engine::Vector2 CustomUIEdit::uiAnchorMax() const {
    const engine::ui::RectTransform* target = targetRect.Get();
    return target != nullptr ? target->anchorMax() : engine::Vector2{};
}

// The x axis stands for all three, since SetUiScale writes one value to each.
float CustomUIEdit::uiScale() const {
    const engine::ui::RectTransform* target = targetRect.Get();
    return target != nullptr ? target->transform().localScale().x : 1.0f;
}

void CustomUIEdit::SetUiScale(float value) {
    if (engine::ui::RectTransform* target = targetRect.Get()) {
        target->transform().SetLocalScale({value, value, value});
    }
}

// The first target present gives the alpha, in this order, while SetUiAlpha writes to all that are
// present, so they agree after a write.
float CustomUIEdit::uiAlpha() const {
    if (const engine::ui::Graphic* graphic = targetGraphic.Get()) {
        return graphic->color().a;
    }
    if (const engine::ui::Graphic* graphic = targetGraphicExt.Get()) {
        return graphic->color().a;
    }
    if (const engine::ui::CanvasGroup* canvas = canvasGroup.Get()) {
        return canvas->alpha();
    }
    return 1.0f;
}

void CustomUIEdit::SetUiAlpha(float value) {
    if (engine::ui::Graphic* graphic = targetGraphic.Get()) {
        SetGraphicAlpha(*graphic, value);
    }
    if (engine::ui::Graphic* graphic = targetGraphicExt.Get()) {
        SetGraphicAlpha(*graphic, value);
    }
    if (engine::ui::CanvasGroup* canvas = canvasGroup.Get()) {
        canvas->SetAlpha(value);
    }
}

// Maps the slider's normalised position onto the element's own range, whatever the slider's
// limits: halfway between 0.5 and 2.0 gives 1.25. Without a slider the result is `min`.
float CustomUIEdit::SliderValue(const engine::ui::Slider* slider, float min, float max) const {
    const float t = slider != nullptr ? std::clamp(slider->normalizedValue(), 0.0f, 1.0f) : 0.0f;
    return min + (max - min) * t;
}

void CustomUIEdit::SetSlider(engine::ui::Slider* slider, float value, float min, float max) {
    if (slider == nullptr) {
        return;
    }
    // The inverse of SliderValue: 1.25 in 0.5 to 2.0 gives t = 0.5, which is 5 on a slider from 0
    // to 10. A value outside the range parks the slider at an end, and equal bounds would divide
    // by zero without the check.
    const float t = max != min ? std::clamp((value - min) / (max - min), 0.0f, 1.0f) : 0.0f;
    // Moving the slider to the element's value is no edit.
    slider->SetValueWithoutNotify(slider->minValue() + (slider->maxValue() - slider->minValue()) * t);
}

float CustomUIEdit::scaleSliderFixed() const {
    return SliderValue(scaleSlider.Get(), scaleMin, scaleMax);
}

void CustomUIEdit::SetScaleSliderFixed(float value) {
    SetSlider(scaleSlider.Get(), value, scaleMin, scaleMax);
}

float CustomUIEdit::alphaSliderFixed() const {
    return SliderValue(alphaSlider.Get(), alphaMin, alphaMax);
}

void CustomUIEdit::SetAlphaSliderFixed(float value) {
    SetSlider(alphaSlider.Get(), value, alphaMin, alphaMax);
}

void CustomUIEdit::SetSettings() {
    framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    if (registry == nullptr) {
        return;
    }
    // The layout must be in the map before the event goes out: the event carries just the id, and
    // CustomUIReader looks the layout up by it.
    CustomUISettings::MakeIn(*registry).Put(id, currentSetting);
    registry->SendEventT(names::Setting::CUSTOM_UI_SAVE, id);
}

// Changes the target but not currentSetting, so CheckChanged still compares with the last saved
// layout. The sliders follow only for the element being edited; otherwise enabling an unselected
// one would move them away from the selected element's values.
void CustomUIEdit::UseSetting(const CustomUIData& setting) {
    if (engine::ui::RectTransform* target = targetRect.Get()) {
        target->SetAnchorMin(setting.anchorMin);
        target->SetAnchorMax(setting.anchorMax);
        target->SetAnchoredPosition(setting.anchorPos);
    }
    SetUiScale(setting.scale);
    SetUiAlpha(setting.alpha);
    const bool editing = isEdit();
    if (engine::GameObject* frame = selectedObj.Get()) {
        frame->SetActive(editing);
    }
    if (editing) {
        SetScaleSliderFixed(setting.scale);
        SetAlphaSliderFixed(setting.alpha);
    }
}

// The argument is in the slider's own units, so it is ignored and the value read again through
// alphaSliderFixed, which maps it to alphaMin and alphaMax.
void CustomUIEdit::OnAlphaChanged(float /*value*/) {
    if (!isEdit()) {
        return;
    }
    SetUiAlpha(alphaSliderFixed());
}

void CustomUIEdit::OnScaleChanged(float /*value*/) {
    if (!isEdit()) {
        return;
    }
    SetUiScale(scaleSliderFixed());
    // Growing can push the control over the screen edge; a zero delta applies just the correction.
    // The new scale must be set first, because KeepInside reads it.
    KeepInside({});
}

// With a group, the selection goes through it, so the previously selected element also updates its
// frame. Without one, just this element refreshes.
void CustomUIEdit::OnDown(ui::UUIEventListener& /*listener*/) {
    if (CustomUIEditGroup* owner = group.Get()) {
        owner->NotifySelect(this);
    } else {
        OnSelectChanged();
    }
}

void CustomUIEdit::OnDrag(ui::UUIEventListener& touch) {
    if (!isEdit()) {
        return;
    }
    KeepInside(ui::UIHelper::GetListenerVirtualDelta(touch));
}

// Shifts the scaled rectangle by `delta`, has it limited to the virtual screen, and adds the
// distance between the two centres as the correction. If a move of 30 to the right is pulled back
// by 10, the anchored position changes by 20.
void CustomUIEdit::KeepInside(engine::Vector2 delta) {
    engine::ui::RectTransform* target = targetRect.Get();
    if (target == nullptr) {
        return;
    }
    const engine::Vector2 p = app::UIScreenSpace::GetUIPosition(target->transform());
    const app::TRect moved(p + delta, m_size * uiScale());
    const app::TRect inside = app::UIScreenSpace::GetVirtualScreenRect().LimitInside2(moved);
    target->SetAnchoredPosition(target->anchoredPosition() + delta + (inside.center() - moved.center()));
}

// Called for each live item of the group after m_current has changed, since isEdit depends on it.
// The sliders take the target's live values, not currentSetting, so unsaved edits survive a change
// of selection.
void CustomUIEdit::OnSelectChanged() {
    const bool editing = isEdit();
    if (engine::GameObject* frame = selectedObj.Get()) {
        frame->SetActive(editing);
    }
    if (editing) {
        SetScaleSliderFixed(uiScale());
        SetAlphaSliderFixed(uiAlpha());
    }
}

// Compares what the target shows with currentSetting, so it also turns true after a Reset if the
// saved layout differs from the template.
bool CustomUIEdit::CheckChanged() const {
    return !EditApproximately(uiAlpha(), currentSetting.alpha) || uiAnchorPos() != currentSetting.anchorPos ||
           !EditApproximately(uiScale(), currentSetting.scale) || uiAnchorMin() != currentSetting.anchorMin ||
           uiAnchorMax() != currentSetting.anchorMax;
}

// An unchanged element writes no file and sends no event. With an empty m_filePath the layout is
// still published for this run, only not written.
void CustomUIEdit::Save() {
    if (!CheckChanged()) {
        return;
    }
    currentSetting = CustomUIData{uiAnchorPos(), uiScale(), uiAlpha(), uiAnchorMin(), uiAnchorMax()};
    framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    if (registry != nullptr && !m_filePath.empty()) {
        CustomUISettings::MakeIn(*registry).Store(CustomUIStore(registry), m_filePath, currentSetting);
    }
    SetSettings();
}

// Only shows the template layout; it takes a Save to make it the stored one.
void CustomUIEdit::Reset() {
    UseSetting(defaultSetting);
}

// --- group ---

void CustomUIEditGroup::RegisterItem(CustomUIEdit& edit) {
    // Compared by address, so registering twice keeps one entry. The order of registration is the
    // index order that Select uses.
    for (const auto& item : m_items) {
        if (item.Get() == &edit) {
            return;
        }
    }
    m_items.emplace_back(edit);
}

// The callback runs after the items have refreshed. The Select overloads go straight to
// SelectItem, so a selection made through them does not call it.
void CustomUIEditGroup::NotifySelect(CustomUIEdit* edit) {
    SelectItem(edit);
    if (onSelected && m_current) {
        onSelected(m_current.Get());
    }
}

void CustomUIEditGroup::SelectItem(CustomUIEdit* edit) {
    // Set before the walk, because each OnSelectChanged asks isEdit. Null clears the selection and
    // hides the live elements' frames.
    m_current = edit;
    // A handler may change the list: walk a copy.
    const std::vector<engine::Handle<CustomUIEdit>> items = m_items;
    for (const auto& item : items) {
        if (CustomUIEdit* element = item.Get()) {
            element->OnSelectChanged();
        }
    }
}

// With three items, 2 selects the last, 3 changes nothing and -1 clears the selection.
void CustomUIEditGroup::Select(int index) {
    if (index < 0) {
        SelectItem(nullptr);
    } else if (static_cast<std::size_t>(index) < m_items.size()) {
        SelectItem(m_items[static_cast<std::size_t>(index)].Get());
    }
}

// The first live element with the id wins. An unknown id clears the selection, unlike an index
// past the end.
void CustomUIEditGroup::Select(std::string_view id) {
    for (const auto& item : m_items) {
        if (CustomUIEdit* element = item.Get(); element != nullptr && element->id == id) {
            SelectItem(element);
            return;
        }
    }
    SelectItem(nullptr);
}

void CustomUIEditGroup::ResetAll() {
    for (const auto& item : m_items) {
        if (CustomUIEdit* element = item.Get()) {
            element->Reset();
        }
    }
}

// Each element checks itself for changes, so only the edited ones write and publish.
void CustomUIEditGroup::SaveAll() {
    for (const auto& item : m_items) {
        if (CustomUIEdit* element = item.Get()) {
            element->Save();
        }
    }
}

bool CustomUIEditGroup::CheckChanged() const {
    for (const auto& item : m_items) {
        if (const CustomUIEdit* element = item.Get(); element != nullptr && element->CheckChanged()) {
            return true;
        }
    }
    return false;
}

}  // namespace kestrow::battle
