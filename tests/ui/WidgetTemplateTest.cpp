// The selection, paging and small widgets as templates hold them: fields read, references
// pointed at the copy.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/UiKitTemplateTypes.h"
#include "ui/widgets/FlappyGroup.h"
#include "ui/widgets/PageScroll2.h"
#include "ui/widgets/RollGroup.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::ui {
namespace {

// Template ids are local to this text. The pager's contentRoot names id 2 before the child that
// carries it appears, so the reader has to resolve forward references. Id 1 marks a game object
// and id 2 a component on it, which covers both kinds of target.
constexpr std::string_view kPager = R"({"template": 1, "root": {"name": "Pager", "components": [
    {"type": "RectTransform"},
    {"type": "PageScroll2", "fields": {"contentRoot": {"ref": 2}, "combineCount": 2, "scrollMethod": 9,
                                       "isRecycle": true}},
    {"type": "RollGroup", "fields": {"maxItemCount": 2, "cellSize": [0, 40, 0], "laterWhenFull": true}},
    {"type": "FlappyGroup", "fields": {"flappyType": 3, "itemEase": 5, "offset": [10, 20]}}],
  "children": [
    {"id": 1, "name": "Content", "components": [{"type": "RectTransform", "id": 2}]},
    {"name": "Tab", "components": [{"type": "RectTransform"},
      {"type": "SelectButtonItem", "fields": {"selectedTag": {"ref": 1}, "normalSpriteName": ["a", "b"],
                                              "selectedColor": [0, 1, 0, 1]}}]}]}})";

TEST(WidgetTemplates, FieldsAreReadAndReferencesPointIntoTheCopy) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& types = engine::Engine::Current().templateTypes();
    // Both registrations come before the read, since the text names its components by type.
    engine::ui::RegisterUiTemplateTypes(types);
    RegisterUiKitTemplateTypes(types);
    engine::GameObject& templ = engine::templates::ReadTemplate(kPager, "Pager", types);
    engine::GameObject& copy = engine::Object::Instantiate(templ);
    // Looked up under the copy, so the reference checks below fail if a reference still points
    // into the template.
    engine::GameObject& content = copy.transform().Find("Content")->gameObject();

    const auto* pages = copy.GetComponent<PageScroll2>();
    // Stops the test here, because the next lines dereference the pointer.
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->contentRoot.Get(), engine::ui::RectTransformOf(content));
    EXPECT_EQ(pages->combineCount, 2);
    // Enumerations stand in the text as numbers: 9 has to arrive as CubicEaseOut here, and
    // flappyType 3 as PositionX below.
    EXPECT_EQ(pages->scrollMethod, app::TweenerMethod::CubicEaseOut);
    EXPECT_TRUE(pages->isRecycle);
    const auto* roll = copy.GetComponent<RollGroup>();
    EXPECT_EQ(roll->maxItemCount, 2);
    // The second element of [0, 40, 0] is y.
    EXPECT_FLOAT_EQ(roll->cellSize.y, 40);
    EXPECT_TRUE(roll->laterWhenFull);
    const auto* flappy = copy.GetComponent<FlappyGroup>();
    EXPECT_EQ(flappy->flappyType, FlappyType::PositionX);
    EXPECT_EQ(flappy->offset, (engine::Vector2{10, 20}));
    const auto* tab = copy.transform().Find("Tab")->gameObject().GetComponent<SelectButtonItem>();
    // Reference 1 is the object itself, whereas contentRoot above takes the RectTransform on that
    // same object.
    EXPECT_EQ(tab->selectedTag.Get(), &content);
    EXPECT_EQ(tab->normalSpriteName, (std::vector<std::string>{"a", "b"}));
    // The array [0, 1, 0, 1] is read as red, green, blue, alpha.
    EXPECT_EQ(tab->selectedColor, engine::Color::green());
}

}  // namespace
}  // namespace kestrow::ui
