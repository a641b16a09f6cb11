// The exclusive switch items: binding by the group, the last of several selected children, a
// click on the selected item, and clicks before any binding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineHarness.h"
#include "ui/widgets/SwitchItem.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;

// A hero entry that records every look it was asked to draw.
class HeroEntry final : public engine::Cloneable<HeroEntry, SwitchItem<int>> {
public:
    std::vector<bool> looks;
    void SetSelect(bool isSelected) override { looks.push_back(isSelected); }
};

class SwitchItemGroupTest : public ::testing::Test {
protected:
    SwitchItemGroupTest() : group(GameObject::Create("Heroes").AddComponent<SwitchItemGroup<int>>()) {
        group.onChange = [this](const int& value) { reports.push_back(value); };
        for (int i = 0; i < 3; ++i) {
            GameObject& child = GameObject::Create("Hero", &group.transform());
            child.SetActive(false);
            auto& entry = child.AddComponent<HeroEntry>();
            entry.button = &child.AddComponent<Button>();
            entry.customData = 10 + i;
            child.SetActive(true);
            entries.push_back(&entry);
        }
    }
    void Click(int i) { entries[i]->button->onClick().Invoke(); }

    testing::EngineHarness harness;
    SwitchItemGroup<int>& group;
    std::vector<HeroEntry*> entries;
    std::vector<int> reports;
};

TEST_F(SwitchItemGroupTest, AClickBeforeTheGroupBindsTheItemIsIgnored) {
    Click(0);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(entries[0]->isSelected());
}

TEST_F(SwitchItemGroupTest, AClickMakesTheItemTheOnlySelectedOneAndReportsItsValue) {
    group.Refresh();
    Click(1);
    Click(2);
    EXPECT_EQ(reports, (std::vector<int>{11, 12}));
    EXPECT_FALSE(entries[1]->isSelected());
    EXPECT_TRUE(entries[2]->isSelected());
    entries[2]->looks.clear();
    Click(2);  // the selected one is drawn off and on again and reported again
    EXPECT_EQ(entries[2]->looks, (std::vector<bool>{false, true}));
    EXPECT_EQ(reports.back(), 12);
}

TEST_F(SwitchItemGroupTest, OfSeveralSelectedChildrenTheLastStaysSelected) {
    entries[0]->SetIsSelected(true);
    entries[2]->SetIsSelected(true);
    entries[1]->gameObject().SetActive(false);  // inactive children are bound too
    group.Refresh();
    EXPECT_FALSE(entries[0]->isSelected());
    EXPECT_TRUE(entries[2]->isSelected());
    EXPECT_EQ(group.lastSelectedItem(), entries[2]);
    EXPECT_EQ(group.allItems().size(), 3u);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace kestrow::ui
