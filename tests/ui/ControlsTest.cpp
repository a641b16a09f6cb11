// The game's bar and text entry: the bar's fill length for plain and relative ranges, and the
// characters the entry refuses, a character beyond the first plane always whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineHarness.h"
#include "ui/Controls.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;

// The tests set values on a bar and type text into an entry field, then compare what is shown with
// what is stored. For the bar, Shown() turns the fill's size back into a fraction, because the
// displayed length and value() can differ. For the field, a table pairs typed text with the text
// that is kept, and single UTF-16 units are then passed to the check directly.
class SimpleSliderTest : public ::testing::Test {
protected:
    SimpleSliderTest() {
        GameObject& bar = GameObject::Create("Bar");
        bar.AddComponent<engine::ui::RectTransform>().SetSizeDelta({200.0f, 20.0f});
        fill = &GameObject::Create("Fill", &bar.transform()).AddComponent<engine::ui::Image>();
        slider = &bar.AddComponent<SimpleSlider>();
        slider->targetGraphic = engine::Handle<engine::ui::Image>(fill);
    }
    // The fill's sizeDelta.x is read as its difference from the bar's width: 0 is full, -140 is
    // (−140 + 200) / 200 = 0.3, and -200 is empty. The 200 must match the width set in the
    // constructor.
    float Shown() const { return (fill->rectTransform().sizeDelta().x + 200.0f) / 200.0f; }

    testing::EngineHarness harness;
    engine::ui::Image* fill = nullptr;
    SimpleSlider* slider = nullptr;
};

TEST_F(SimpleSliderTest, TheFillShowsTheValueWithinItsRange) {
    // Shown and value are separate columns because they part in two cases: a relative 0 shows 0.2
    // but stays 0, and disableOnMin empties the fill while the value stays at the minimum of 0.2.
    struct Case {
        bool relative;
        bool disableOnMin;
        float set;
        float shown;
        float value;
    };
    const Case cases[] = {
        {false, false, 1.5f, 1.0f, 1.0f},                                   // clamped to the range
        {false, false, 0.3f, 0.3f, 0.3f}, {true, false, 0.5f, 0.5f, 0.5f},  // 0.2 + 0.5 x 0.6
        {true, false, 0.0f, 0.2f, 0.0f},  {true, true, 0.0f, 0.0f, 0.0f},   // at the minimum: no fill
        {false, false, 0.1f, 0.2f, 0.2f},                                   // below the range
        {false, true, 0.1f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        slider->relativeValue = c.relative;
        slider->disableOnMin = c.disableOnMin;
        // The range follows from the case: 0.2 to 0.8 for relative ones, 0.2 to 1 where the value
        // set is below 0.2, and 0 to 1 for the rest.
        slider->minValue = c.relative || c.set < 0.2f ? 0.2f : 0.0f;
        slider->maxValue = c.relative ? 0.8f : 1.0f;
        slider->Set(c.set);
        EXPECT_NEAR(Shown(), c.shown, 1e-5f);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_EQ(fill->rectTransform().sizeDelta().y, 0.0f);
    }
}

TEST_F(SimpleSliderTest, AuthoredRangesAreCorrectedAndNoFillMeansNoChange) {
    // The maximum is limited to 1 first and the minimum then to the maximum, so 1.5 and 2.0 both
    // become 1. The 0.5 is clamped into that single point.
    slider->maxValue = 1.5f;
    slider->minValue = 2.0f;
    slider->Set(0.5f);
    EXPECT_FLOAT_EQ(slider->maxValue, 1.0f);
    EXPECT_FLOAT_EQ(slider->minValue, 1.0f);
    slider->targetGraphic = {};
    slider->Set(0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(InputFieldTest, RefusesControlsMarkupSymbolsAndWholeSurrogatePairs) {
    testing::EngineHarness harness;
    GameObject& object = GameObject::Create("Field");
    object.SetActive(false);
    auto& field = object.AddComponent<InputField>();
    auto& label = GameObject::Create("Label", &object.transform()).AddComponent<engine::ui::Text>();
    // Rich text is switched on beforehand, so the check below proves that the field turned it off.
    label.SetSupportRichText(true);
    field.SetTextComponent(&label);
    object.SetActive(true);
    EXPECT_FALSE(label.supportRichText());
    field.ActivateInputField();
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The strings are UTF-8 bytes. Only the angle brackets go from a tag, not its letters, and the
    // delete character \x7f is refused like the tab.
    const Case cases[] = {
        {"a<b>c", "abc"},
        {"tab\there\x7f", "tabhere"},
        {"\xe2\x98\x80sun\xe2\x9e\xbf", "sun"},                        // U+2600, U+27BF
        {"\xf0\x9f\x98\x80x\xf0\xa0\x80\x80", "x"},                    // U+1F600, U+20000: both halves out
        {"\xd0\x96\xe4\xb8\xad\xe2\x9c\x80", "\xd0\x96\xe4\xb8\xad"},  // Cyrillic, CJK pass; U+2700 not
    };
    for (const Case& c : cases) {
        // Append adds to the text already there, so each case starts by clearing it.
        field.SetText("");
        field.Append(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
    }
    // The check sees one UTF-16 unit at a time and answers u'\0' to refuse it. A surrogate half
    // alone is no character, so keeping one would leave malformed text.
    EXPECT_EQ(field.OnValidateEmoji(u"", 0, u'\xDC00'), u'\0') << "a lone low half";
    EXPECT_EQ(field.OnValidateEmoji(u"", 0, u'\xD800'), u'\0') << "a lone high half outside the emoji block";
}

}  // namespace
}  // namespace kestrow::ui
