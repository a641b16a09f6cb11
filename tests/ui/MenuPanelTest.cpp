// The menu panel: tabs built from titles or typed values, the selected title style, the title
// that shrinks to fit, the underline around the selected tab, refills that keep the selection;
// and the radio displays that show one state by index.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/GameText.h"
#include "app/ui/UIColors.h"
#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/Radio.h"
#include "ui/UiKitTemplateTypes.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// A 1200-unit panel centred on the virtual screen (its world origin is the screen's centre
// while no UI root exists) with 200-unit tabs spaced 10 apart.
class MenuPanelTest : public ::testing::Test {
protected:
    // The order matters: template types are registered before the first SetData copies the tab,
    // and the resolution is set before the UI configuration updates its screen parameters.
    MenuPanelTest() {
        // A copy of the tab takes what the client's template types register.
        auto& types = harness.engine().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterUiKitTemplateTypes(types);
        engine::Screen::SetResolution(1920, 1080);
        app::UIConfig::CheckUpdateScreenParameters();
        RectTransform& panelRect = RectTransform::Create("Panel");
        panelRect.SetSizeDelta({1200, 100});
        // The panel and the group are built inactive so that their components wake at the two
        // SetActive(true) calls at the end, once the group, the template, both lines and the
        // handler are in place. The group has its own inactive flag, so waking the panel does not
        // wake it: the panel goes first and the group second.
        panelRect.gameObject().SetActive(false);
        RectTransform& groupRect = RectTransform::Create("Group", &panelRect);
        groupRect.gameObject().SetActive(false);
        group = &groupRect.gameObject().AddComponent<SelectButtonGroup>();
        groupRect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(10);

        // The template tab hangs under the panel, not under the group, so it takes no slot in the
        // group's horizontal layout.
        RectTransform& tab = RectTransform::Create("Tab", &panelRect);
        tab.SetSizeDelta({200, 80});
        auto& select = tab.gameObject().AddComponent<SelectButtonItem>();
        select.button = &tab.gameObject().AddComponent<Button>();
        auto& item = tab.gameObject().AddComponent<MenuPanelItem>();
        item.selectBtnItem = &select;
        item.title = &tab.gameObject().AddComponent<app::GameText>();

        panel = &panelRect.gameObject().AddComponent<MenuPanel>();
        panel->group = group;
        panel->itemTemplate = &item;
        panel->lineLeft = &RectTransform::Create("LineLeft", &panelRect);
        panel->lineRight = &RectTransform::Create("LineRight", &panelRect);
        // The width of 10 is a placeholder that selecting replaces; the height of 4 has to
        // survive, which the underline test checks.
        panel->lineLeft->SetSizeDelta({10, 4});
        panel->lineRight->SetSizeDelta({10, 4});
        panel->SetOnSelect([this](int index) { selections.push_back(index); });
        panelRect.gameObject().SetActive(true);
        groupRect.gameObject().SetActive(true);
    }
    // Counts by the active flag and not by the length of items(), so a tab that a shorter refill
    // leaves in the list but switched off is not counted.
    int ActiveTabs() const {
        int n = 0;
        for (const auto& tab : panel->items()) {
            n += tab->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    // Reads the tab's own button state, which can disagree with panel->selectedIndex(): after a
    // refill from three tabs to two the index is still 2 while neither tab is selected. The index
    // is not checked, so i must lie within items().
    bool TabSelected(int i) const { return panel->items()[i]->selectBtnItem->isSelected(); }

    testing::EngineHarness harness;
    testing::RegistryScope registry;
    // Neither pointer owns anything; the components belong to the game objects built in the
    // constructor. A test that destroys the panel must not use this pointer afterwards.
    SelectButtonGroup* group = nullptr;
    MenuPanel* panel = nullptr;
    std::vector<int> selections;
};

TEST_F(MenuPanelTest, TheUnderlineLeavesAGapUnderTheSelectedTab) {
    panel->SetData(std::vector<std::string>{"A", "B", "C"});
    panel->Select(2);
    EXPECT_FLOAT_EQ(panel->lineLeft->sizeDelta().x, 780);
    EXPECT_FLOAT_EQ(panel->lineLeft->anchoredPosition().x, -360);
    EXPECT_FLOAT_EQ(panel->lineRight->sizeDelta().x, 965);
    EXPECT_FLOAT_EQ(panel->lineRight->anchoredPosition().x, 360);
    EXPECT_FLOAT_EQ(panel->lineLeft->sizeDelta().y, 4);  // heights are kept

    // An index of -1 selects no tab, so there is no gap to leave and the lines split the 1200-unit
    // panel evenly, 600 apiece.
    panel->Select(-1);
    EXPECT_FLOAT_EQ(panel->lineLeft->sizeDelta().x, 600);
    EXPECT_FLOAT_EQ(panel->lineRight->sizeDelta().x, 600);
    EXPECT_TRUE(selections.empty());  // selections from code are silent
}

TEST_F(MenuPanelTest, TheSelectedTitleHasItsOwnStyleAndAClickReportsThroughThePanel) {
    panel->SetData(std::vector<std::string>{"A", "B"});
    panel->Select(0);
    const app::GameText& selected = *panel->items()[0]->title;
    const app::GameText& normal = *panel->items()[1]->title;
    EXPECT_EQ(selected.fontSize(), 46);
    EXPECT_EQ(selected.fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_EQ(selected.color(), app::UIColors::FormatColor("3e5464"));
    EXPECT_EQ(normal.fontSize(), 42);
    EXPECT_EQ(normal.color(), app::UIColors::FormatColor("647a8c"));

    // Fires the tab's button as a user's click would, unlike panel->Select. The earlier Select(0)
    // recorded nothing, so the list must hold exactly the one clicked index.
    panel->items()[1]->selectBtnItem->button->onClick().Invoke();
    EXPECT_EQ(selections, std::vector<int>{1});
    EXPECT_EQ(panel->items()[1]->title->fontSize(), 46);  // the tabs follow the new selection
    EXPECT_EQ(panel->items()[0]->title->fontSize(), 42);
}

TEST_F(MenuPanelTest, RefillsKeepTheSelectedIndexAndReportNothing) {
    struct Page {
        int id;
        std::string key;
    };
    const auto fill = [this](const std::vector<Page>& pages) {
        panel->SetData(pages, [](int, MenuPanelItem::Data& data, const Page& page) {
            data.title = page.key;
            // Written for both outcomes, because a tab's data may still hold the flag of an
            // earlier fill. Tab 1 shows this: id 2 sets it, id 5 must clear it, and the last fill
            // sets it again.
            data.isSale = page.id == 2;
        });
    };
    fill({{1, "a"}, {2, "b"}, {3, "c"}});
    panel->Select(2);
    // Same length but different pages: the selection is kept by position, not by content, so tab 2
    // stays selected although it now shows "f" instead of "c".
    fill({{4, "d"}, {5, "e"}, {6, "f"}});
    EXPECT_TRUE(TabSelected(2));
    EXPECT_EQ(panel->items()[1]->data()->isSale, false);
    // Two tabs remain, with indexes 0 and 1, while the kept index is 2. It is neither clamped to 1
    // nor reset to -1.
    fill({{1, "a"}, {2, "b"}});
    EXPECT_EQ(ActiveTabs(), 2);
    EXPECT_EQ(panel->selectedIndex(), 2);  // past the last tab: nothing shows selected
    EXPECT_FALSE(TabSelected(0));
    EXPECT_FALSE(TabSelected(1));
    EXPECT_TRUE(panel->items()[1]->data()->isSale);
    EXPECT_TRUE(selections.empty());
}

TEST_F(MenuPanelTest, AGroupOutlivingItsPanelStillReportsToItsOtherHandlers) {
    panel->SetData(std::vector<std::string>{"A", "B"});
    // Destroys the panel component alone. Its game object, the group and the tabs live on, and the
    // group still holds the handler that was installed while the panel existed.
    engine::Object::DestroyImmediate(panel);
    std::vector<int> seen;
    // Wraps the existing handler instead of replacing it, so the click below runs the panel's
    // leftover handler first and then the new one. The old handler is captured by value because
    // the local variable ends with the test.
    auto previous = std::move(group->OnChanged);
    group->OnChanged = [&, previous](int index) {
        previous(index);
        seen.push_back(index);
    };
    // The leftover handler must return quietly with its panel gone: the index reaches seen, and
    // nothing reaches selections.
    group->OnButtonClick(1);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(selections.empty());
}

TEST(MenuPanelItemTest, AWideTitleShrinksItsFontToFit) {
    struct Case {
        int size;
        float width;
        int fitted;
    };
    // The results match size * 260 / width, rounded down and capped at the given size. 42 * 260 /
    // 390 is 28, and 46 * 260 / 300 is 39.9, which becomes 39. A width of exactly 260 already
    // fits, and a width of 100 does not enlarge the font.
    for (const Case& c : {Case{42, 390, 28}, Case{42, 260, 42}, Case{46, 300, 39}, Case{42, 100, 42}}) {
        EXPECT_EQ(MenuPanelItem::FitFontSize(c.size, c.width), c.fitted) << c.width;
    }
}

TEST(RadioTest, RadioObjectsShowExactlyTheObjectOfTheIndex) {
    testing::EngineHarness harness;
    GameObject& go = GameObject::Create("Radio");
    // Kept inactive until the list is filled, so that waking finds the entries it has to switch.
    go.SetActive(false);
    auto& radio = go.AddComponent<RadioObjects>();
    std::vector<GameObject*> objects;
    radio.gameObjects.clear();
    for (int i = 0; i < 3; ++i) {
        objects.push_back(&GameObject::Create("State" + std::to_string(i)));
        radio.gameObjects.emplace_back(objects.back());
    }
    radio.gameObjects.emplace_back();  // a missing entry is skipped
    go.SetActive(true);                // waking applies index 0
    const auto shown = [&] {
        std::vector<bool> out;
        for (auto* o : objects) {
            out.push_back(o->activeSelf());
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // A bool serves as an index here: true picks entry 1 and false entry 0.
    radio.Radio(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(radio.index(), 1);
    radio.Radio(false);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // An index past the list matches no entry, so the objects are all switched off; it does not
    // fall back to the last or the first one.
    radio.Radio(7);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST(RadioTest, ARadioRectangleTakesTheLayoutOfTheIndexWhereOneIsGiven) {
    testing::EngineHarness harness;
    RectTransform& rect = RectTransform::Create("Rect");
    rect.SetSizeDelta({50, 50});
    auto& radio = rect.gameObject().AddComponent<RadioRectTransform>();
    radio.rectTransform = &rect;
    radio.useSizeDelta = true;
    radio.useAnchorPos = true;
    // The two lists differ in length on purpose: index 1 has a size but no position, so the two
    // properties must be looked up separately.
    radio.sizeDelta = {{100, 10}, {200, 20}};
    radio.anchorPosition = {{1, 1}};
    radio.Radio(1);
    EXPECT_EQ(rect.sizeDelta(), (Vector2{200, 20}));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, 0}));  // no position for index 1
    radio.Radio(0);
    EXPECT_EQ(rect.sizeDelta(), (Vector2{100, 10}));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{1, 1}));
    // Past the end of both lists the rectangle keeps what index 0 gave it. RadioObjects differs
    // here, as an index out of range hides its objects.
    radio.Radio(4);
    EXPECT_EQ(rect.sizeDelta(), (Vector2{100, 10}));
}

}  // namespace
}  // namespace kestrow::ui
