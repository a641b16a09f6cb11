// Select buttons and their group: the click rule with its options, selections set from code,
// re-collection, insertion and removal, performed clicks, pointer feedback on the looks, the
// sprite slots of a look, and the navigation bar's item count.

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::ui {
namespace {

using engine::Color;
using engine::GameObject;

// Drives a group of select buttons through its methods and through its buttons' click events, then
// compares the selected index, the state of the items and the indices reported. Group returns an
// inactive tree; activating it collects the children and applies the default selection, so options
// belong before that call. Indices passed to OnChanged pile up in reports, which a test clears
// when it wants to look at one action alone. Later tests leave the group aside and check the looks
// of a single item and the child count of the navigation bar.
class SelectButtonGroupTest : public ::testing::Test {
protected:
    // A group with `count` items, each with a button; made inactive so its fields are set
    // before it wakes.
    SelectButtonGroup& Group(int count) {
        GameObject& go = GameObject::Create("Tabs");
        go.SetActive(false);
        for (int i = 0; i < count; ++i) {
            GameObject& child = GameObject::Create("Tab" + std::to_string(i), &go.transform());
            auto& item = child.AddComponent<SelectButtonItem>();
            item.button = &child.AddComponent<Button>();
        }
        // The group joins an object that is still inactive and already has its children, so waking
        // it finds them in place.
        auto& group = go.AddComponent<SelectButtonGroup>();
        group.OnChanged = [this](int index) { reports.push_back(index); };
        return group;
    }
    // The list is filled when the group wakes, so this may be called only after activation and
    // with an index inside the list; the handle is dereferenced unchecked.
    static SelectButtonItem& Item(SelectButtonGroup& group, int i) {
        return *group.selectButtonItemList()[i].Get();
    }

    testing::EngineHarness harness;
    std::vector<int> reports;
};

TEST_F(SelectButtonGroupTest, TheClickRuleFollowsTheGroupsOptions) {
    // Here -1 means that nothing is selected, both as a starting state and as the index clicked.
    struct Case {
        bool switchOff, repeated;
        int selected, click;
        int after;
        std::vector<int> reports;
    };
    // A click on a different index changes the selection whatever the options are. A click on the
    // current index switches it off if switchOff is set, even with repeated set too; otherwise it
    // is reported again only with repeated. Clicking -1 while nothing is selected follows the same
    // repeat rule.
    const Case cases[] = {
        {false, true, 0, 1, 1, {1}},   // another item: selected and reported
        {false, true, 0, 0, 0, {0}},   // the selected one is reported again
        {true, true, 0, 0, -1, {-1}},  // switching off
        {false, false, 0, 0, 0, {}},   // no repeat, no switch-off: silent
        {false, true, -1, -1, -1, {-1}}, {false, false, -1, -1, -1, {}},
        {false, false, 1, -1, -1, {-1}},  // clearing is a change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.switchOff << c.repeated << c.selected << c.click);
        // Each case gets a new group because the default selection is applied on waking, after the
        // options have been set.
        SelectButtonGroup& group = Group(3);
        group.defaultSelectIndex = c.selected;
        group.isEnableAllSwitchOff = c.switchOff;
        group.enableRepeatedTrigger = c.repeated;
        group.gameObject().SetActive(true);
        EXPECT_EQ(group.selectedIndex(), c.selected);  // waking selects without a report
        // The vector is shared by all the cases, so whatever the previous case reported has to go
        // before this click.
        reports.clear();
        group.OnButtonClick(c.click);
        EXPECT_EQ(group.selectedIndex(), c.after);
        EXPECT_EQ(reports, c.reports);
        // All three items are checked so that one left selected by mistake shows up. When after is
        // -1 no i matches, and every item must be unselected.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Item(group, i).isSelected(), i == c.after);
        }
    }
}

TEST_F(SelectButtonGroupTest, ADefaultBeyondTheItemsIsRecordedButSelectsNothing) {
    SelectButtonGroup& group = Group(2);
    group.defaultSelectIndex = 5;
    group.gameObject().SetActive(true);
    // The index is stored as given, without clamping to the two items. Code that needs an item
    // must therefore test selectedItem for null and not rely on selectedIndex being in range.
    EXPECT_EQ(group.selectedIndex(), 5);
    EXPECT_EQ(group.selectedItem(), nullptr);
    EXPECT_FALSE(Item(group, 0).isSelected());
    EXPECT_FALSE(Item(group, 1).isSelected());
}

TEST_F(SelectButtonGroupTest, ReCollectionTakesActiveChildrenWithItemsInChildOrder) {
    SelectButtonGroup& group = Group(3);
    // Tab1 is skipped because it is inactive, and Decoration because it has no item. Tab2 thus
    // moves from child position 2 to item index 1.
    group.transform().GetChild(1).gameObject().SetActive(false);
    GameObject::Create("Decoration", &group.transform());
    group.gameObject().SetActive(true);
    ASSERT_EQ(group.selectButtonItemList().size(), 2u);
    EXPECT_EQ(Item(group, 1).name(), "Tab2");
    EXPECT_EQ(Item(group, 1).index(), 1);
    // A click of the later item reports its new position.
    Item(group, 1).button->onClick().Invoke();
    EXPECT_EQ(reports, std::vector<int>{1});
}

TEST_F(SelectButtonGroupTest, InsertionRenumbersEveryItemAndRemovalKeepsTheLaterIndices) {
    SelectButtonGroup& group = Group(3);
    group.gameObject().SetActive(true);
    GameObject& extra = GameObject::Create("Extra");
    auto& inserted = extra.AddComponent<SelectButtonItem>();
    inserted.button = &extra.AddComponent<Button>();
    // The new item takes 0 and the three old ones move up by one, so the indices run from 0 to 3
    // without a gap.
    group.Insert(0, inserted);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(group, i).index(), i);
    }
    // The reference is taken before the removal because positions in the list shift: afterwards
    // this item stands at position 2 but still carries index 3.
    SelectButtonItem& last = Item(group, 3);
    group.RemoveAt(1);
    EXPECT_EQ(last.index(), 3);
    inserted.button->onClick().Invoke();
    last.button->onClick().Invoke();
    // A button reports the index stored in its item, not its current place in the list, hence 3
    // although three items are left.
    EXPECT_EQ(reports, (std::vector<int>{0, 3}));
    // A removed item keeps its group but its clicks no longer reach it.
    group.Remove(inserted);
    reports.clear();
    inserted.button->onClick().Invoke();
    EXPECT_TRUE(reports.empty());
}

TEST_F(SelectButtonGroupTest, BadIndicesAndForeignItemsChangeNothingAndAreLoggedOnce) {
    SelectButtonGroup& group = Group(2);
    group.gameObject().SetActive(true);
    GameObject& stranger = GameObject::Create("Stranger");
    auto& foreign = stranger.AddComponent<SelectButtonItem>();
    foreign.button = &stranger.AddComponent<Button>();
    // The capture starts after the setup, so the count at the end covers just the six calls below.
    // With two items 3, -1 and 2 are out of range, and the other three calls name an item that the
    // group does not hold.
    testing::LogCapture log;
    group.Insert(3, foreign);
    group.RemoveAt(-1);
    group.RemoveAt(2);
    group.Remove(foreign);
    group.Select(foreign);
    group.PerformClick(foreign, true);
    EXPECT_EQ(group.selectButtonItemList().size(), 2u);
    // Index 0 is the selection made on waking, since the test leaves the default index alone.
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_FALSE(foreign.group);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(log.lines.size(), 6u) << ::testing::PrintToString(log.lines);
}

TEST_F(SelectButtonGroupTest, APerformedClickWithItsHandlerRunsEveryListenerOfTheButton) {
    SelectButtonGroup& group = Group(2);
    group.gameObject().SetActive(true);
    int other = 0;
    Item(group, 1).button->onClick().Add(framework::Callback<>([&] { ++other; }));
    // With true the click goes through the button's event, so the counting listener runs next to
    // the group's own, and the group still reports the index once. With false the group selects
    // directly and the listener stays at 1.
    group.PerformClick(1, true);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(group.selectedIndex(), 1);
    group.PerformClick(Item(group, 0), false);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(reports, (std::vector<int>{1, 0}));

    group.defaultSelectIndex = 1;
    // DelaySet only schedules the default selection: nothing is reported before the next step.
    // Unlike the selection made on waking, this one does report.
    group.DelaySet();
    EXPECT_EQ(reports.size(), 2u);
    harness.Step();
    EXPECT_EQ(reports.back(), 1);
}

TEST_F(SelectButtonGroupTest, PointerFeedbackShowsThePressedLookWhileHeld) {
    GameObject& go = GameObject::Create("Tab");
    // The object stays inactive until the targets and colours are set, so that waking shows the
    // normal look with them and hides the tag.
    go.SetActive(false);
    auto& item = go.AddComponent<SelectButtonItem>();
    auto& button = go.AddComponent<Button>();
    auto& text = go.AddComponent<Text>();
    GameObject& tag = GameObject::Create("Tag", &go.transform());
    item.button = &button;
    item.targetText = &text;
    item.selectedTag = &tag;
    item.normalColor = Color::white();
    item.pressedColor = Color::red();
    item.selectedColor = Color::green();
    go.SetActive(true);
    EXPECT_FALSE(tag.activeSelf());

    struct Step {
        void (SelectButtonItem::*event)();
        Color color;
    };
    // Leaving drops the pressed look but not the hold, so entering again brings red back. OnUp
    // ends the hold, and the last OnEnter therefore stays white.
    const Step steps[] = {
        {&SelectButtonItem::OnDown, Color::red()},  {&SelectButtonItem::OnExit, Color::white()},
        {&SelectButtonItem::OnEnter, Color::red()},  // still held
        {&SelectButtonItem::OnUp, Color::white()},  {&SelectButtonItem::OnEnter, Color::white()},
    };
    for (const Step& s : steps) {
        (item.*s.event)();
        EXPECT_EQ(text.color(), s.color);
    }
    item.SetIsSelected(true);
    EXPECT_EQ(text.color(), Color::green());
    EXPECT_TRUE(tag.activeSelf());
    // Pressing takes precedence over the selected look and hides the tag too, but the item remains
    // selected: OnUp returns to green.
    item.OnDown();
    EXPECT_EQ(text.color(), Color::red());
    EXPECT_FALSE(tag.activeSelf());
    item.OnUp();
    EXPECT_EQ(text.color(), Color::green());
}

// The rig takes the place of the fixture. The index and the atlas are written before Start and
// know only tab_on, so the normal look names a sprite that cannot be found.
TEST(SelectButtonItemSpriteTest, ASlotWithAnUnknownSpriteIsHiddenInThatLookOnly) {
    testing::SpriteRig rig;
    rig.WriteIndex({"g1.tab_on.tabs.8.8"});
    rig.WriteAtlas("tabs", 64, 64, {"tab_on"});
    rig.Start();
    GameObject& go = GameObject::Create("Tab");
    auto& item = go.AddComponent<SelectButtonItem>();
    GameObject& imageObject = GameObject::Create("Icon", &go.transform());
    item.targetGraphic = &imageObject.AddComponent<Image>();
    item.normalSpriteName = {"missing"};
    item.selectedSpriteName = {"tab_on"};
    item.SetNormal();
    EXPECT_FALSE(imageObject.activeSelf());
    // The same image object is shown again when the look changes to one whose sprite exists, so
    // hiding it is not final.
    item.SetIsSelected(true);
    EXPECT_TRUE(imageObject.activeSelf());
    // The name comes from the look being shown, here the selected one.
    EXPECT_EQ(item.GetSprite(0), "tab_on");
    EXPECT_EQ(item.GetSprite(1), "");  // no slot 1 in any look
}

TEST_F(SelectButtonGroupTest, TheNavigationBarMakesAndDestroysItemsToItsCount) {
    GameObject& go = GameObject::Create("Bar");
    auto& bar = go.AddComponent<NavigationBar>();
    bar.SetCount(3);  // no template: the first item is made, then copied
    EXPECT_EQ(go.transform().childCount(), 3);
    EXPECT_EQ(go.transform().GetChild(0).gameObject().name(), "Item");
    // The child count and Count part ways here: one child survives while the bar reports 0. It is
    // used again on the next growth, so SetCount(2) ends with two children and not three.
    bar.SetCount(0);
    EXPECT_EQ(go.transform().childCount(), 1);  // one is kept
    EXPECT_EQ(bar.Count(), 0);
    bar.SetCount(2);
    EXPECT_EQ(go.transform().childCount(), 2);

    // A bar that never made an item has nothing to keep, so a count of 0 creates no child.
    GameObject& empty = GameObject::Create("Empty");
    auto& none = empty.AddComponent<NavigationBar>();
    none.SetCount(0);
    EXPECT_EQ(empty.transform().childCount(), 0);
}

}  // namespace
}  // namespace kestrow::ui
