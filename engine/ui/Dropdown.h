#pragma once
// A drop-down list: a caption shows the chosen option; pressing the control shows the list, and
// choosing an option (SelectOption, what a tap on a list row does) sets the value and hides it.
// Headless, the shown list is a state (`isShown`); no rows are built.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::ui {

class Dropdown : public Cloneable<Dropdown, Selectable>,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    Dropdown() = default;

    const std::vector<OptionData>& options() const { return m_options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();
    // Kept within the options (0 with none); a change is reported.
    int value() const { return m_value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    Text* captionText() const { return m_captionText.Get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return m_captionImage.Get(); }
    void SetCaptionImage(Image* i);
    UIEvent<int>& onValueChanged() { return m_onValueChanged; }
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    bool isShown() const { return m_shown; }
    void Show();
    void Hide();
    void SelectOption(int index);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool sendCallback);

    std::vector<OptionData> m_options;
    int m_value = 0;
    Handle<Text> m_captionText;
    Handle<Image> m_captionImage;
    UIEvent<int> m_onValueChanged;
    bool m_shown = false;
};

}  // namespace kestrow::engine::ui
