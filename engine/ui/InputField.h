#pragma once
// A single-line text entry. Headless, typing arrives through Append (a platform keyboard or a test
// calls it for each piece of committed text) and Backspace while the field is focused; a field is
// focused when it is selected (pressing it selects it, whatever its navigation).
// Every UTF-16 unit typed passes, in order: the content type's rule, then the validators in the
// order they were added (each may change the unit; 0 refuses it), then the character limit in
// UTF-16 units. A surrogate pair goes through as one character: both halves pass or neither does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::ui {

class InputField : public Cloneable<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISubmitHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    // (text so far as UTF-16, insertion index, the unit typed) -> the unit to insert, 0 to refuse.
    using Validator = std::function<char16_t(std::u16string_view text, int charIndex, char16_t added)>;

    InputField() = default;

    const std::string& text() const { return m_text; }
    // Sets the text (cut to the limit) without validation; reports a change.
    void SetText(std::string_view value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(std::string_view value) { SetTextInternal(value, false); }
    // 0 means no limit; counted in UTF-16 units.
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return m_contentType; }
    void SetContentType(ContentType t);
    Text* textComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* g);
    bool readOnly = false;

    int AddValidator(Validator validator);
    void RemoveValidator(int token);

    UIEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }
    UIEvent<const std::string&>& onSubmit() { return m_onSubmitEvent; }

    bool isFocused() const { return m_focused; }
    // Caret position in UTF-16 units (at the end after typing).
    int caretPosition() const { return static_cast<int>(m_text16.size()); }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing while focused; returns the UTF-16 units that went in.
    int Append(std::string_view typed);
    // Removes the last character (a whole surrogate pair) while focused.
    void Backspace();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTextInternal(std::string_view value, bool sendCallback);
    char16_t ValidateForType(char16_t c) const;
    char16_t Validate(char16_t c);
    void Commit(bool sendCallback);
    void UpdateLabel();

    std::string m_text;
    std::u16string m_text16;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;
    struct Entry {
        int token;
        Validator validator;
    };
    std::vector<Entry> m_validators;
    int m_lastToken = 0;
    bool m_focused = false;
    UIEvent<const std::string&> m_onValueChanged;
    UIEvent<const std::string&> m_onEndEdit;
    UIEvent<const std::string&> m_onSubmitEvent;
};

}  // namespace kestrow::engine::ui
