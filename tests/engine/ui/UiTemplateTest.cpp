// UI components in templates, and the UI's tweens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui::testing {
namespace {

namespace tpl = engine::templates;
namespace tw = engine::tween;

class UiTemplateTest : public UiTest {
protected:
    // The base constructor has already built the harness, so the engine's type table exists here.
    // The UI types must be in it before a test writes or reads a template that holds them.
    UiTemplateTest() { RegisterUiTemplateTypes(harness.engine().templateTypes()); }
    tpl::TemplateTypes& types() { return harness.engine().templateTypes(); }
};

TEST_F(UiTemplateTest, APanelRoundTripsAndLandsUnderTheCanvas) {
    GameObject& panel = GameObject::CreateTemplate("Panel");
    auto& rect = panel.AddComponent<RectTransform>();
    // The anchors span the parent's whole bottom edge, so the x of the size delta is added to the
    // parent's width: -40 means 40 narrower than the parent. Both y anchors are 0, so there 200 is
    // the height itself.
    rect.SetAnchorMin(Vector2(0, 0));
    rect.SetAnchorMax(Vector2(1, 0));
    rect.SetPivot(Vector2(0.5f, 0));
    rect.SetSizeDelta(Vector2(-40, 200));
    rect.SetAnchoredPosition(Vector2(0, 30));
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& layout = panel.AddComponent<HorizontalLayoutGroup>();
    layout.SetPadding({4, 4, 8, 8});
    layout.SetSpacing(12.0f);
    layout.SetChildAlignment(TextAnchor::MiddleCenter);
    GameObject& icon = GameObject::Create("Icon", &panel.transform());
    icon.AddComponent<RectTransform>().SetSizeDelta(Vector2(64, 64));
    auto& image = icon.AddComponent<Image>();
    image.SetColor(Color(1, 0.5f, 0.25f, 1));
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.25f);
    icon.AddComponent<LayoutElement>().SetPreferredWidth(80.0f);
    GameObject& label = GameObject::Create("Label", &panel.transform());
    label.AddComponent<RectTransform>();
    auto& caption = label.AddComponent<Text>();
    caption.SetText("<b>Ready</b>");
    caption.SetFontSize(28);
    caption.SetAlignment(TextAnchor::MiddleRight);

    // Equal text after write, read and write shows that reading loses nothing that was written. It
    // cannot show a field that is never written, as both texts would lack it; the checks on the
    // copy further down cover that for the fields they name.
    const std::string text = tpl::WriteTemplate(panel, types());
    GameObject& read = tpl::ReadTemplate(text, "UI/Panel", types());
    EXPECT_EQ(tpl::WriteTemplate(read, types()), text);
    EXPECT_TRUE(Near(Vector2(0, 30), read.GetComponent<RectTransform>()->anchoredPosition()));

    RectTransform& copy = *Object::Instantiate(read, &canvas.transform()).GetComponent<RectTransform>();
    Update();
    EXPECT_TRUE(Near(Vector2(-40, 200), copy.sizeDelta()));
    // The width is 1920 - 40 = 1880, and a pivot x of 0.5 puts the left edge at -940. With the
    // pivot y at 0 the rect starts at 0 and rises 200.
    EXPECT_TRUE(NearRect(Rect(-940, 0, 1880, 200), copy.rect()));  // 1920 wide less 40, pivot at the bottom
    EXPECT_EQ(copy.GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_EQ(copy.GetComponent<HorizontalLayoutGroup>()->padding().top, 8);
    // Children are looked up by index: the icon was created before the label, so the copy must
    // keep them in that order as 0 and 1.
    const Image& copied = *copy.transform().GetChild(0).gameObject().GetComponent<Image>();
    EXPECT_EQ(copied.color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(copied.fillAmount(), 0.25f);
    const Text& copiedCaption = *copy.transform().GetChild(1).gameObject().GetComponent<Text>();
    EXPECT_EQ(copiedCaption.text(), "<b>Ready</b>");
    EXPECT_EQ(copiedCaption.fontSize(), 28);
    EXPECT_EQ(copiedCaption.alignment(), TextAnchor::MiddleRight);

    // Padding takes four numbers, as in the panel above; a list of three must be refused with an
    // error, not filled up.
    EXPECT_THROW(tpl::ReadTemplate(R"({"template": 1, "root": {"components": [
        {"type": "HorizontalLayoutGroup", "fields": {"padding": [1, 2, 3]}}]}})",
                                   "UI/Bad", types()),
                 tpl::TemplateError);
}

// Controls hold their parts behind getters and setters; each copy gets its own parts.
TEST_F(UiTemplateTest, ControlsOfACopyWorkTheCopysParts) {
    GameObject& root = GameObject::CreateTemplate("Options");
    root.AddComponent<RectTransform>();
    auto& group = root.AddComponent<ToggleGroup>();
    // Each toggle refers to an Image on its own object and to the group on the root. The test thus
    // covers references within one object as well as references up the tree.
    auto makeToggle = [&](const char* name, bool on) -> Toggle& {
        GameObject& go = GameObject::Create(name, &root.transform());
        go.AddComponent<RectTransform>();
        Image& check = go.AddComponent<Image>();
        Toggle& toggle = go.AddComponent<Toggle>();
        toggle.SetGraphic(&check);
        toggle.SetGroup(&group);
        toggle.SetIsOnWithoutNotify(on);
        return toggle;
    };
    makeToggle("Low", true);
    makeToggle("High", false);
    GameObject& volume = GameObject::Create("Volume", &root.transform());
    volume.AddComponent<RectTransform>();
    GameObject& fill = GameObject::Create("Fill", &volume.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    auto& slider = volume.AddComponent<Slider>();
    slider.SetFillRect(&fillRect);
    slider.SetMaxValue(10.0f);
    // The value is set after the maximum, so 4 is below the upper limit of 10 when it arrives.
    slider.SetValueWithoutNotify(4.0f);
    GameObject& list = GameObject::Create("List", &root.transform());
    list.AddComponent<RectTransform>();
    GameObject& content = GameObject::Create("Content", &list.transform());
    auto& contentRect = content.AddComponent<RectTransform>();
    GameObject& bar = GameObject::Create("Bar", &list.transform());
    bar.AddComponent<RectTransform>();
    auto& scrollbar = bar.AddComponent<Scrollbar>();
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetVerticalScrollbar(&scrollbar);

    const std::string text = tpl::WriteTemplate(root, types());
    GameObject& read = tpl::ReadTemplate(text, "UI/Options", types());
    EXPECT_EQ(tpl::WriteTemplate(read, types()), text);

    GameObject& copy = Object::Instantiate(read, &canvas.transform());
    Update();
    // Finds an object by its path below the copy, such as "Volume/Fill". The result of Find is
    // used unchecked, so each path must name an object built above.
    auto part = [&](const char* path) { return &copy.transform().Find(path)->gameObject(); };
    const auto* copiedGroup = copy.GetComponent<ToggleGroup>();
    const Toggle& low = *part("Low")->GetComponent<Toggle>();
    const Toggle& high = *part("High")->GetComponent<Toggle>();
    // These compare addresses. A reference carried over unchanged would still point at the
    // template's group and fail here, even though both groups look alike.
    EXPECT_EQ(low.group(), copiedGroup);
    EXPECT_EQ(high.group(), copiedGroup);
    // The Image is found through its base type Graphic, the same type the toggle's getter gives.
    EXPECT_EQ(low.graphic(), part("Low")->GetComponent<Graphic>());
    EXPECT_TRUE(low.isOn());
    EXPECT_FALSE(high.isOn());
    EXPECT_EQ(copiedGroup->GetFirstActiveToggle(), &low);

    const Slider& copiedSlider = *part("Volume")->GetComponent<Slider>();
    EXPECT_EQ(copiedSlider.fillRect(), part("Volume/Fill")->GetComponent<RectTransform>());
    EXPECT_EQ(copiedSlider.value(), 4.0f);
    const ScrollRect& copiedScroll = *part("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(copiedScroll.content(), part("List/Content")->GetComponent<RectTransform>());
    EXPECT_EQ(copiedScroll.verticalScrollbar(), part("List/Bar")->GetComponent<Scrollbar>());
    // A part of the wrong kind is refused with its place.
    EXPECT_THAT(
        [&] {
            // Id 4 belongs to the RectTransform, component 0. The Button is component 1 and asks
            // for a Graphic, so the reference resolves to an object but has the wrong type, and
            // the message must name the path to the field.
            tpl::ReadTemplate(R"({"template": 1, "root": {"components": [{"type": "RectTransform", "id": 4},
            {"type": "Button", "fields": {"targetGraphic": {"ref": 4}}}]}})",
                              "UI/Bad", types());
        },
        ::testing::ThrowsMessage<tpl::TemplateError>(
            ::testing::HasSubstr("/root/components/1/fields/targetGraphic: id 4 is not a Graphic")));
    // The template keeps its own parts.
    EXPECT_EQ(read.transform().Find("Low")->gameObject().GetComponent<Toggle>()->group(),
              read.GetComponent<ToggleGroup>());
}

TEST_F(UiTemplateTest, RectGraphicAndGroupTweens) {
    RectTransform& rect = Child("Button", Vector2(100, 50));
    Image& image = rect.gameObject().AddComponent<Image>();
    CanvasGroup& group = rect.gameObject().AddComponent<CanvasGroup>();
    tw::AnchorPos(rect, Vector2(200, -100), 1.0f).SetEase(tw::Ease::Linear);
    tw::SizeDelta(rect, Vector2(300, 150), 1.0f).SetEase(tw::Ease::Linear);
    tw::ColorTo(image, Color(0, 0, 0, 1), 1.0f).SetEase(tw::Ease::Linear);
    tw::Fade(group, 0.0f, 1.0f).SetEase(tw::Ease::Linear);
    // Two frames of 0.25 s bring the linear one-second tweens to their midpoint. The size goes
    // from (100, 50) towards (300, 150) and stands at (200, 100); the position starts at (0, 0)
    // and stands at (100, -50).
    harness.StepFrames(2, 0.25);
    EXPECT_TRUE(Near(Vector2(100, -50), rect.anchoredPosition()));
    EXPECT_TRUE(Near(Vector2(200, 100), rect.sizeDelta()));
    EXPECT_FLOAT_EQ(image.color().r, 0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);

    // Alpha alone leaves the colour; kills by target find the UI component's tweens.
    tw::Kill(image);
    // The killed colour tween leaves red at 0.5, while alpha is still 1 because that tween ended
    // on alpha 1 too. One frame of 0.25 s is half of this fade, so alpha reaches 0.5 and red must
    // not move.
    tw::Fade(image, 0.0f, 0.5f).SetEase(tw::Ease::Linear);
    harness.StepFrames(1, 0.25);
    EXPECT_FLOAT_EQ(image.color().a, 0.5f);
    EXPECT_FLOAT_EQ(image.color().r, 0.5f);
    // At 0.75 s the position and size tweens are both unfinished, which gives 2. The group's fade
    // sits on the same object but has another component as its target, so it is not counted and is
    // left for Complete, which takes alpha straight to its end value.
    EXPECT_EQ(tw::Kill(rect), 2);
    EXPECT_EQ(tw::Complete(group), 1);
    EXPECT_EQ(group.alpha(), 0.0f);

    Text& text = Child("Title", Vector2(300, 40)).gameObject().AddComponent<Text>();
    text.SetText("----");
    // Both texts are four characters long. After 0.5 s of 1 s the first two come from the new text
    // and the rest from the old one, which gives "GO--".
    tw::TextTo(text, "GO!!", 1.0f);
    harness.StepFrames(2, 0.25);
    EXPECT_EQ(text.text(), "GO--");
    harness.StepFrames(2, 0.25);
    EXPECT_EQ(text.text(), "GO!!");
}

}  // namespace
}  // namespace kestrow::engine::ui::testing
