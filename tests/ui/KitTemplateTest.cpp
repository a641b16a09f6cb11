// The kit's components as templates hold them: fields read, references pointed at the copy.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/Button.h"
#include "ui/Fade.h"
#include "ui/ScreenAdapters.h"
#include "ui/Toggles.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/UIScrollRect.h"
#include "ui/UiKitTemplateTypes.h"
#include "ui/visuals/Gradients.h"

namespace kestrow::ui {
namespace {

// Reads JSON texts into templates, instantiates them and compares the copies' components with what
// the text says. Both sets of component types have to be registered before ReadTemplate, because
// the text names its components by type. An id marks an object or a component, and a ref elsewhere
// in the text becomes a pointer to it, which after Instantiate must lead into the copy. The last
// test also feeds in a spoilt text and expects an exception.
constexpr std::string_view kStars = R"({"template": 1, "root": {"name": "Stars", "components": [
    {"type": "RectTransform"},
    {"type": "UIRepeat", "fields": {"template": {"ref": 1}, "space": [40, 0], "align": 1,
                                    "useTemplate": true}},
    {"type": "ResizeByRectTransform", "fields": {"targetRectTransform": {"ref": 2}, "isResetPos": true}},
    {"type": "LiuhaiAdapter", "fields": {"liuhaiOffset": 4}}],
  "children": [{"id": 1, "name": "Star", "components": [{"type": "RectTransform", "id": 2}]}]}})";

TEST(KitTemplates, FieldsAreReadAndReferencesPointIntoTheCopy) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& types = engine::Engine::Current().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    RegisterUiKitTemplateTypes(types);
    engine::GameObject& templ = engine::templates::ReadTemplate(kStars, "Stars", types);
    engine::GameObject& copy = engine::Object::Instantiate(templ);
    // The child is looked up in the copy, so comparing pointers with it later shows that a
    // reference no longer leads to the template's own child.
    engine::GameObject* star =
        copy.transform().Find("Star") != nullptr ? &copy.transform().Find("Star")->gameObject() : nullptr;
    ASSERT_NE(star, nullptr);

    auto* repeat = copy.GetComponent<UIRepeat>();
    ASSERT_NE(repeat, nullptr);
    // Ref 1 names an object, so the field holds the child itself; ref 2 further down names a
    // component on it.
    EXPECT_EQ(repeat->templateObject.Get(), star);
    EXPECT_TRUE(repeat->useTemplate);
    repeat->SetRepeatCount(3);
    // The size is asserted because the loop below indexes three items.
    ASSERT_EQ(repeat->items().size(), 3u);
    EXPECT_EQ(repeat->items()[0].Get(), star);  // the template is the first copy
    for (int i = 0; i < 3; ++i) {
        // The row is centred on zero: three items 40 apart span 80, so they stand at -40, 0 and
        // 40.
        EXPECT_FLOAT_EQ(repeat->items()[i]->transform().localPosition().x, -40.0f + 40.0f * i);
    }
    auto* resize = copy.GetComponent<ResizeByRectTransform>();
    ASSERT_NE(resize, nullptr);
    // The id belongs to the RectTransform inside the child, so the field must equal that component
    // of the copy.
    EXPECT_EQ(resize->targetRectTransform.Get(), star->GetComponent<engine::ui::RectTransform>());
    EXPECT_TRUE(resize->isResetPos);
    EXPECT_FLOAT_EQ(copy.GetComponent<LiuhaiAdapter>()->liuhaiOffset, 4.0f);
}

// Most refs here point forward: the row's holder names ids 2 and 3, which appear later among the
// children, and the button names its own child 1. Reading therefore cannot resolve a ref at the
// moment it meets it. Enum fields are written as numbers and checked below by their names.
constexpr std::string_view kShopRow = R"({"template": 1, "root": {"name": "Row", "components": [
    {"type": "RectTransform"},
    {"type": "ImageTextHolder", "fields": {"image": {"ref": 2}, "text": {"ref": 3}}},
    {"type": "FadeAlpha", "fields": {"from": 0.25, "to": 0.75, "fadeInDuration": 0.4, "autoFadeOut": true}}],
  "children": [
    {"name": "Buy", "components": [{"type": "RectTransform"},
      {"type": "ImageButton", "id": 4, "fields": {"interactable": false, "clickType": 2, "event": "Buy",
        "spriteName": "btn_green", "disabledObject": {"ref": 1}, "disableObject": true}},
      {"type": "BuyButton", "fields": {"btn": {"ref": 4}, "priceType": 4, "price": 600}}],
     "children": [{"id": 1, "name": "Grey", "components": [{"type": "RectTransform"}]}]},
    {"name": "Icon", "components": [{"type": "RectTransform"},
      {"type": "MultiStateImage", "id": 2, "fields": {"transition": 2, "spriteNamePressed": "icon_on",
        "disabledColor": [0.5, 0.5, 0.5, 1], "pooled": false}}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "id": 3}]},
    {"name": "List", "components": [{"type": "RectTransform"},
      {"type": "GameScrollRect", "fields": {"event": "Goods", "vertical": false}}]},
    {"name": "Sound", "components": [{"type": "RectTransform"},
      {"type": "GameToggle", "fields": {"isOn": true, "event": "Sound", "duration": 0.3}}]}]}})";

// Kit components of several kinds in one row: engine fields, kit fields and references.
TEST(KitTemplates, ARowOfKitComponentsReadsItsFields) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& types = engine::Engine::Current().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    RegisterUiKitTemplateTypes(types);
    engine::GameObject& row =
        engine::Object::Instantiate(engine::templates::ReadTemplate(kShopRow, "Row", types));
    // Looks up a direct child of the copied row and dereferences it without a null check, so the
    // name must be one from the text above.
    auto child = [&row](const char* name) -> engine::GameObject& {
        return row.transform().Find(name)->gameObject();
    };

    auto* button = child("Buy").GetComponent<ImageButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    // The text gives 2 for the click type; the kit's event fields are read into the button's
    // eventHandler rather than into the button itself.
    EXPECT_EQ(button->eventHandler.m_clickType, EClickType::SendEvent);
    EXPECT_EQ(button->eventHandler.m_Event, "Buy");
    // The text gives only the base name btn_green; the pressed name is derived by adding _pressed.
    EXPECT_EQ(button->spriteNamePressed(), "btn_green_pressed");
    EXPECT_EQ(button->disabledObject.Get(), &child("Buy").transform().Find("Grey")->gameObject());
    EXPECT_TRUE(button->disableObject);
    auto* buy = child("Buy").GetComponent<BuyButton>();
    // The ref joins two components of the same object, so the price component must hold the copy's
    // own ImageButton.
    EXPECT_EQ(buy->btn.Get(), button);
    EXPECT_EQ(buy->priceType, app::CurrencyType::CNY);
    EXPECT_EQ(buy->price, 600);

    auto* icon = child("Icon").GetComponent<MultiStateImage>();
    EXPECT_EQ(icon->m_transition, MultiStateImage::Transition::Sprite);
    // Here the pressed sprite is named outright in the text and is returned as written, with no
    // suffix added.
    EXPECT_EQ(icon->stateSprite(MultiStateImage::State::Pressed), "icon_on");
    // Exact comparison works for this colour because 0.5 and 1 have exact floating-point forms.
    EXPECT_EQ(icon->stateColor(MultiStateImage::State::Disabled), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(icon->Pooled());
    auto* holder = row.GetComponent<ImageTextHolder>();
    // The field is filled by a MultiStateImage, so the holder accepts this kind of image as well
    // as a plain one.
    EXPECT_EQ(holder->image.Get(), icon);
    EXPECT_EQ(holder->text.Get(), child("Label").GetComponent<engine::ui::Text>());
    // A reference the text does not mention stays null.
    EXPECT_EQ(holder->image2.Get(), nullptr);

    auto* fade = row.GetComponent<FadeAlpha>();
    EXPECT_FLOAT_EQ(fade->from, 0.25f);
    EXPECT_FLOAT_EQ(fade->to, 0.75f);
    EXPECT_FLOAT_EQ(fade->fadeInDuration, 0.4f);
    EXPECT_TRUE(fade->autoFadeOut);
    // The text calls this type GameScrollRect, and the component is found as a ScrollRect; the
    // toggle below follows the same pattern.
    auto* list = child("List").GetComponent<ScrollRect>();
    EXPECT_EQ(list->Event(), "Goods");
    // Horizontal is not mentioned in the text; only the written field is checked.
    EXPECT_FALSE(list->vertical);
    auto* toggle = child("Sound").GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->Event(), "Sound");
    EXPECT_FLOAT_EQ(toggle->duration, 0.3f);
}

// The second stop is an empty object on purpose: it must still count as a stop and take its
// defaults. The material is an object with a name, the form the reader accepts.
constexpr std::string_view kBanner = R"({"template": 1, "root": {"name": "Banner", "components": [
    {"type": "RectTransform"}, {"type": "Image"},
    {"type": "GradientMultiPoint", "fields": {"ratioColors": [{"ratio": 0.25, "color": [0, 0, 1, 1]}, {}]}},
    {"type": "UIMaterialModifier", "fields": {"material": {"name": "UI-Additive"}}}]}})";

// A gradient's stops and a material switch's material as a template names them; a material
// given in another form is refused by name.
TEST(KitTemplates, GradientStopsAndASwitchedMaterialAreRead) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& types = engine::Engine::Current().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    RegisterUiKitTemplateTypes(types);
    engine::GameObject& banner =
        engine::Object::Instantiate(engine::templates::ReadTemplate(kBanner, "Banner", types));
    const auto& stops = banner.GetComponent<GradientMultiPoint>()->ratioColors;
    // Two stops are required before they are indexed; dropping the empty one would fail here.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FLOAT_EQ(stops[0].ratio, 0.25f);
    // The four numbers are red, green, blue and alpha, so 0, 0, 1, 1 is opaque blue.
    EXPECT_EQ(stops[0].color, engine::Color::blue());
    EXPECT_FLOAT_EQ(stops[1].ratio, 0.5f) << "a stop's defaults";
    const auto* modifier = banner.GetComponent<UIMaterialModifier>();
    // Asserted before the name is read through the pointer.
    ASSERT_NE(modifier->material, nullptr);
    EXPECT_EQ(modifier->material->name, "UI-Additive");

    std::string bad(kBanner);
    // Swaps the 23 characters of the material object for the bare quoted name. If the searched
    // text were not in the banner, find would return npos and replace would throw here, outside
    // the try, so a changed banner cannot make the test pass unnoticed.
    bad.replace(bad.find(R"({"name": "UI-Additive"})"), 23, R"("UI-Additive")");
    try {
        engine::templates::ReadTemplate(bad, "Banner", types);
        // Reached only when the reader accepted the bad form without throwing.
        ADD_FAILURE() << "a material as a bare text was read";
    } catch (const std::exception& e) {
        // The message has to mention the field, so that whoever wrote the template can find the
        // mistake; the full text is printed when it does not.
        EXPECT_NE(std::string(e.what()).find("material"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kestrow::ui
