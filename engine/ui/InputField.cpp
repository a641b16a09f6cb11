/*
 * Holds the entered text in two forms, m_text as a byte string and m_text16 as UTF-16 units, and
 * keeps them in step. Typing and Backspace edit m_text16 and rebuild m_text from it, while setting
 * the text goes the other way. Both paths end in Commit, which redraws the label and then, if
 * asked, reports the change. Pressing or selecting the field focuses it, and deselecting,
 * submitting or disabling ends the edit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Utf16.h"

namespace kestrow::engine::ui {

namespace {
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsSurrogate(char16_t c) {
    return IsHighSurrogate(c) || IsLowSurrogate(c);
}
}  // namespace

// A negative limit becomes 0, which is no limit. The current text goes through the setter again,
// so a lower limit cuts it at once and reports the change.
void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(0, limit);
    SetTextInternal(m_text, true);
}

// The text already entered is not checked against the new type; only the label changes, since a
// password is masked.
void InputField::SetContentType(ContentType t) {
    m_contentType = t;
    UpdateLabel();
}

void InputField::SetTextComponent(Text* t) {
    m_textComponent = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    m_placeholder = g;
    UpdateLabel();
}

int InputField::AddValidator(Validator validator) {
    // Tokens count up from 1 and are not reused after a removal, so an old token cannot remove a
    // newer validator.
    m_validators.push_back({++m_lastToken, std::move(validator)});
    return m_lastToken;
}

void InputField::RemoveValidator(int token) {
    std::erase_if(m_validators, [token](const Entry& e) { return e.token == token; });
}

void InputField::SetTextInternal(std::string_view value, bool sendCallback) {
    std::string_view kept = value;
    if (m_characterLimit > 0) {
        kept = Utf16Prefix(value, static_cast<std::size_t>(m_characterLimit));
    }
    // Compared after the cut: with a limit of 3 and "abc" in the field, setting "abcd" changes
    // nothing and reports nothing.
    if (kept == m_text) {
        return;
    }
    m_text.assign(kept);
    // Must come before Commit, because a masked label is counted from m_text16.
    ToUtf16(m_text, m_text16);
    Commit(sendCallback);
}

// The content type's rule for one unit typed at the end of the text.
char16_t InputField::ValidateForType(char16_t c) const {
    const std::size_t at = m_text16.size();
    switch (m_contentType) {
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber: {
            if (IsDigit(c)) {
                return c;
            }
            if (c == u'-' && at == 0) {
                return c;
            }
            if (c == u'.' && m_contentType == ContentType::DecimalNumber &&
                m_text16.find(u'.') == std::u16string::npos) {
                return c;
            }
            return 0;
        }
        case ContentType::Pin:
            return IsDigit(c) ? c : 0;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
        case ContentType::Name:
            // Letters of any script and single spaces or apostrophes between words.
            if (c == u' ' || c == u'\'') {
                // The test for at > 0 comes first because back() must not be called on an empty
                // string.
                return at > 0 && m_text16.back() != u' ' && m_text16.back() != u'\'' ? c : 0;
            }
            // Surrogates are refused, so a character that needs a pair cannot be typed into a
            // name.
            return IsAsciiLetter(c) || (c >= 0x00C0 && !IsSurrogate(c)) ? c : 0;
        case ContentType::EmailAddress: {
            static constexpr std::u16string_view kAllowed = u"!#$%&'*+-/=?^_`{|}~.@";
            return IsDigit(c) || IsAsciiLetter(c) || kAllowed.find(c) != std::u16string_view::npos ? c : 0;
        }
        default:
            return c < 0x20 ? 0 : c;  // no control characters in a single line
    }
}

char16_t InputField::Validate(char16_t c) {
    c = ValidateForType(c);
    const int index = static_cast<int>(m_text16.size());
    // Each validator receives what the one before it returned, and the first 0 ends the chain.
    for (std::size_t i = 0; i < m_validators.size() && c != 0; ++i) {
        c = m_validators[i].validator(m_text16, index, c);
    }
    return c;
}

int InputField::Append(std::string_view typed) {
    if (!m_focused || readOnly) {
        return 0;
    }
    const std::u16string units = ToUtf16(typed);
    int added = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool pair = IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
        const std::size_t length = pair ? 2 : 1;
        // Stops instead of skipping, so nothing after a refused character slips in: with a limit
        // of 5 and 4 units present, a pair would make 6, and a letter typed after it is dropped
        // too.
        if (m_characterLimit > 0 && m_text16.size() + length > static_cast<std::size_t>(m_characterLimit)) {
            break;
        }
        const char16_t first = Validate(units[i]);
        if (!pair) {
            if (first != 0) {
                m_text16.push_back(first);
                ++added;
            }
            continue;
        }
        // Both halves, or neither: the second is validated as if the first were in.
        char16_t second = 0;
        // The first half is put in only while the second is checked, so validators see it in the
        // text and an index one higher. It is taken out again before the decision on both.
        if (first != 0) {
            m_text16.push_back(first);
            second = Validate(units[i + 1]);
            m_text16.pop_back();
        }
        if (first != 0 && second != 0) {
            m_text16.push_back(first);
            m_text16.push_back(second);
            added += 2;
        }
        // Steps over the low half, whether the pair went in or not.
        ++i;
    }
    // One report for the whole typed piece, however many units it added.
    if (added > 0) {
        m_text = FromUtf16(m_text16);
        Commit(true);
    }
    return added;
}

void InputField::Backspace() {
    if (!m_focused || readOnly || m_text16.empty()) {
        return;
    }
    const bool pair = m_text16.size() >= 2 && IsLowSurrogate(m_text16.back()) &&
                      IsHighSurrogate(m_text16[m_text16.size() - 2]);
    m_text16.resize(m_text16.size() - (pair ? 2 : 1));
    m_text = FromUtf16(m_text16);
    Commit(true);
}

void InputField::Commit(bool sendCallback) {
    UpdateLabel();
    if (sendCallback) {
        m_onValueChanged.Invoke(m_text);
    }
}

void InputField::UpdateLabel() {
    if (Text* label = m_textComponent.Get()) {
        if (m_contentType == ContentType::Password) {
            std::size_t characters = 0;
            for (std::size_t i = 0; i < m_text16.size(); ++i) {
                // A low half that follows its high half adds nothing, so a letter and a pair,
                // three units, show as two stars.
                characters +=
                    IsLowSurrogate(m_text16[i]) && i > 0 && IsHighSurrogate(m_text16[i - 1]) ? 0 : 1;
            }
            label->SetText(std::string(characters, '*'));
        } else {
            label->SetText(m_text);
        }
    }
    if (Graphic* placeholder = m_placeholder.Get()) {
        placeholder->SetEnabled(m_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (IsActive() && IsInteractable()) {
        m_focused = true;
    }
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared before the event, so a handler that deactivates the field again returns early and
    // the end of the edit is reported once.
    m_focused = false;
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerEventData::InputButton::Left && IsActive() && IsInteractable()) {
        // A field takes the selection when pressed, so typing reaches it.
        if (EventSystem* es = EventSystem::current();
            es != nullptr && es->currentSelectedGameObject() != &gameObject()) {
            es->SetSelectedGameObject(&gameObject(), eventData);
        }
        // Also needed when the field is already selected: a submit ends the edit without touching
        // the selection, and this press starts it again.
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData&) {
    if (m_focused) {
        // The submit handlers run before the end-of-edit ones, while the field still counts as
        // focused.
        m_onSubmitEvent.Invoke(m_text);
        DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace kestrow::engine::ui
