/*
 * Keeps a chosen index within an option list and mirrors that option's text and sprite into the
 * caption widgets, if set. Apart from a clear, value changes go through Set, which clamps,
 * refreshes the caption and may fire the change event. Input events open or close the list, and
 * SelectOption works only while it is open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace kestrow::engine::ui {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    m_options = std::move(options);
    // Clamps the old index before the refresh reads it: index 4 with three new options becomes 2
    // and is reported. When the index still fits, Set returns early, so the separate refresh is
    // needed.
    Set(m_value, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
        m_options.push_back({text, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    // Written directly, so listeners are not told.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* t) {
    m_captionText = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    m_captionImage = i;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool sendCallback) {
    const int clamped = m_options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(m_options.size()) - 1);
    if (clamped == m_value) {
        return;
    }
    m_value = clamped;
    RefreshShownValue();
    if (sendCallback) {
        m_onValueChanged.Invoke(m_value);
    }
}

void Dropdown::RefreshShownValue() {
    const OptionData* option = m_options.empty() ? nullptr : &m_options[static_cast<std::size_t>(m_value)];
    if (Text* caption = m_captionText.Get()) {
        caption->SetText(option != nullptr ? option->text : std::string());
    }
    if (Image* image = m_captionImage.Get()) {
        image->SetSprite(option != nullptr ? option->image : nullptr);
        // An option without a sprite disables the image component.
        image->SetEnabled(option != nullptr && option->image != nullptr);
    }
}

void Dropdown::Show() {
    if (IsActive() && IsInteractable() && !m_options.empty()) {
        m_shown = true;
    }
}

void Dropdown::Hide() {
    m_shown = false;
}

void Dropdown::SelectOption(int index) {
    if (!m_shown) {
        return;
    }
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        m_shown ? Hide() : Show();
    }
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace kestrow::engine::ui
