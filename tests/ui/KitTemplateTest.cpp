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
#include "ui/ScreenAdapters.h"
#include "ui/UIComponents.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::ui {
namespace {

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
    engine::GameObject* star =
        copy.transform().Find("Star") != nullptr ? &copy.transform().Find("Star")->gameObject() : nullptr;
    ASSERT_NE(star, nullptr);

    auto* repeat = copy.GetComponent<UIRepeat>();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->templateObject.Get(), star);
    EXPECT_TRUE(repeat->useTemplate);
    repeat->SetRepeatCount(3);
    ASSERT_EQ(repeat->items().size(), 3u);
    EXPECT_EQ(repeat->items()[0].Get(), star);  // the template is the first copy
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(repeat->items()[i]->transform().localPosition().x, -40.0f + 40.0f * i);
    }
    auto* resize = copy.GetComponent<ResizeByRectTransform>();
    ASSERT_NE(resize, nullptr);
    EXPECT_EQ(resize->targetRectTransform.Get(), star->GetComponent<engine::ui::RectTransform>());
    EXPECT_TRUE(resize->isResetPos);
    EXPECT_FLOAT_EQ(copy.GetComponent<LiuhaiAdapter>()->liuhaiOffset, 4.0f);
}

}  // namespace
}  // namespace kestrow::ui
