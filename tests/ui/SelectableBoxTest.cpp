// Drop-down boxes: heights from the list's cells, the header's text, folding by the header, an
// entry and the cancel mask, menu mode, and a group that keeps one box open.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/UIScrollRect.h"
#include "ui/UIText.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Cells of 40 with spacing 10 and paddings 5 and 5: n entries need 10 (n - 1) + 10 + 40 n.
class SelectableBoxTest : public engine::ui::testing::UiTest {
protected:
    // The template is built once per test and given to the list of every box that MakeBox creates,
    // so two boxes in one test share it.
    SelectableBoxTest() {
        GameObject& itemTemplate = GameObject::CreateTemplate("Item");
        itemTemplate.AddComponent<RectTransform>();
        item = &itemTemplate.AddComponent<SelectableItem>();
    }

    // The scene owns these objects; the pointers are borrowed and hold only while the box exists.
    struct Parts {
        SelectableBox* box = nullptr;
        Text* header = nullptr;
        RectTransform* view = nullptr;
        GameObject* mask = nullptr;
    };
    // The box is assembled while its root is inactive and activated last, so that it wakes with
    // the list, header, view and mask handles already set. A new part has to be wired before that
    // activation.
    Parts MakeBox(const std::string& name, RectTransform* parent = nullptr) {
        RectTransform& root = Child(name, {300, 50}, parent);
        root.gameObject().SetActive(false);
        Parts parts;
        parts.header = &Child("Header", {300, 50}, &root).gameObject().AddComponent<Text>();
        // The view starts with height 0, which is also the height a folded box returns to.
        parts.view = &Child("Scroll", {300, 0}, &root);
        auto& scroll = parts.view->gameObject().AddComponent<ScrollRect>();
        RectTransform& content = Child("List", {300, 0}, parts.view);
        scroll.SetContent(&content);
        auto& list = content.gameObject().AddComponent<ListLayoutGroup>();
        list.SetCellSize({300, 40});
        list.SetSpacing({0, 10});
        // The last two values are the vertical paddings; they add the fixed 10 to every expected
        // height.
        list.SetPadding({0, 0, 5, 5});
        list.SetConstraintCount(1);
        list.SetObjectTemplate(item);
        parts.mask = &GameObject::Create("Mask", &root.transform());
        parts.box = &root.gameObject().AddComponent<SelectableBox>();
        parts.box->listLayout = engine::Handle<ListLayoutGroup>(&list);
        parts.box->selectedText = engine::Handle<Text>(parts.header);
        parts.box->scrollViewTrans = engine::Handle<RectTransform>(parts.view);
        parts.box->cancelMask = engine::Handle<GameObject>(parts.mask);
        root.gameObject().SetActive(true);
        return parts;
    }
    // Only entry 2 has two texts, so it alone can show which of them goes to the header.
    static SelectableBox::Entries Weapons() {
        return {{1, {"Rifle"}}, {2, {"Pistol", "Sidearm"}}, {3, {"Knife"}}};
    }
    // Folding and unfolding change the view's height over time. Tests wait here before they
    // compare it with a final value.
    void Settle() { harness.StepSeconds(0.3); }

    SelectableItem* item = nullptr;
};

TEST_F(SelectableBoxTest, TheHeaderShowsTheSelectedEntryAndTheHeightFollowsTheEntries) {
    Parts p = MakeBox("Box");
    // The limit can be read before any data is set, since it depends on the cells and not on the
    // entries.
    EXPECT_FLOAT_EQ(p.box->maxHeight(), 40.0f + 10.0f + 200.0f);  // five entries
    struct Case {
        SelectableBox::Entries entries;
        int selected;
        std::string header;
        float height;
    };
    // Three entries need 20 + 10 + 120 = 150. Seven would need 60 + 10 + 280 = 350 and are held at
    // the limit of 250. An empty list keeps its paddings, 10, and does not subtract a gap for the
    // missing first entry.
    const Case cases[] = {
        {Weapons(), 2, "Sidearm", 20.0f + 10.0f + 120.0f},  // the second text heads
        {Weapons(), 3, "Knife", 150.0f},
        {Weapons(), 9, "", 150.0f},  // no such entry
        {{}, 1, "", 10.0f},
        {{{1, {"a"}}, {2, {"b"}}, {3, {"c"}}, {4, {"d"}}, {5, {"e"}}, {6, {"f"}}, {7, {"g"}}},
         1,
         "a",
         250.0f},
    };
    // One box serves all the cases, so the empty header expected for id 9 also proves that the
    // earlier "Knife" is removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        p.box->SetData(c.entries, c.selected, nullptr);
        EXPECT_EQ(p.header->text(), c.header);
        EXPECT_FLOAT_EQ(p.box->unfoldedHeight(), c.height);
    }
}

TEST_F(SelectableBoxTest, TheHeaderIsRichTextSoAnEntrysSpriteTagBecomesAnImage) {
    Parts p = MakeBox("Box");
    // The second text is the one shown in the header, so the tag is put there; the first is plain.
    p.box->SetData(SelectableBox::Entries{{1, {"Gold", "Gold <quad name=coin />"}}}, 1, nullptr);
    ASSERT_EQ(p.header->spriteTagList().size(), 1u);
    EXPECT_EQ(p.header->spriteTagList()[0].name, "coin");
}

TEST_F(SelectableBoxTest, HeaderEntryAndCancelFoldAsEachShould) {
    Parts p = MakeBox("Box");
    std::vector<std::string> calls;
    p.box->SetOnFold([&](SelectableBox&) { calls.push_back("fold"); });
    p.box->SetOnUnfold([&](SelectableBox&) { calls.push_back("unfold"); });
    // The id passed in is logged next to the box's own selectedID. The later "select 3 3"
    // therefore shows that the selection is stored before the callback runs.
    p.box->SetOnSelect([&](int id) {
        calls.push_back("select " + std::to_string(id) + " " + std::to_string(p.box->selectedID()));
    });
    std::vector<int> bound;
    // Binding may happen more than once per row, which is why the ids are compared as a set
    // further down.
    p.box->SetData(Weapons(), 1, [&](int id, SelectableItem&) { bound.push_back(id); });
    EXPECT_FALSE(p.mask->activeSelf());

    p.box->OnEvent("OnClick", {});  // the header's control
    EXPECT_FALSE(p.box->isFold());
    EXPECT_TRUE(p.mask->activeSelf());
    Settle();
    EXPECT_FLOAT_EQ(p.view->sizeDelta().y, 150.0f);
    // Unfolded, the list lays out its rows again: every entry is bound once in view.
    EXPECT_EQ(std::set<int>(bound.begin(), bound.end()), (std::set<int>{1, 2, 3}));

    p.box->OnClickItem(3);
    EXPECT_TRUE(p.box->isFold());
    EXPECT_EQ(p.header->text(), "Knife");
    EXPECT_TRUE(p.mask->activeSelf());  // only a cancel hides the box's own mask
    Settle();
    EXPECT_FLOAT_EQ(p.view->sizeDelta().y, 0.0f);
    // Choosing an entry reports the selection first and the fold second; a handler for the fold
    // can rely on the new selection.
    EXPECT_EQ(calls, (std::vector<std::string>{"unfold", "select 3 3", "fold"}));

    // Opening again adds the fourth call, "unfold". The cancel after it folds the box and hides
    // the mask but adds nothing.
    p.box->OnClick();
    p.box->OnEvent("OnClickCancel", {});
    EXPECT_TRUE(p.box->isFold());
    EXPECT_FALSE(p.mask->activeSelf());
    EXPECT_EQ(calls.size(), 4u);  // no fold callback for a cancel
}

TEST_F(SelectableBoxTest, AMenuReportsTheEntryAndKeepsItsSelectionAndHeader) {
    Parts p = MakeBox("Menu");
    // The flag is set before SetData, because SetData would otherwise put the text of entry 1 over
    // "Actions".
    p.box->forDropdownMenu = true;
    p.header->SetText("Actions");
    int selected = 0;
    p.box->SetOnSelect([&](int id) { selected = id; });
    p.box->SetData(Weapons(), 1, nullptr);
    p.box->OnClickItem(2);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(p.box->selectedID(), 1);
    EXPECT_EQ(p.header->text(), "Actions");
}

TEST_F(SelectableBoxTest, AnEmptyBoxIgnoresItsHeader) {
    Parts p = MakeBox("Box");
    p.box->SetData(SelectableBox::Entries{}, 1, nullptr);
    // With no entries there is nothing to open, so the click neither unfolds the box nor brings up
    // the mask.
    p.box->OnClick();
    EXPECT_TRUE(p.box->isFold());
    EXPECT_FALSE(p.mask->activeSelf());
}

TEST_F(SelectableBoxTest, AGroupFoldsTheOtherBoxWithoutItsCallback) {
    RectTransform& root = Child("Group", {600, 400});
    // The root stays inactive until both boxes, the shared mask and the group are in place.
    root.gameObject().SetActive(false);
    Parts first = MakeBox("First", &root);
    Parts second = MakeBox("Second", &root);
    GameObject& mask = GameObject::Create("SharedMask", &root.transform());
    auto& group = root.gameObject().AddComponent<SelectableBoxGroup>();
    group.cancelMask = engine::Handle<GameObject>(&mask);
    root.gameObject().SetActive(true);
    first.box->SetData(Weapons(), 1, nullptr);
    second.box->SetData(Weapons(), 1, nullptr);

    first.box->OnClick();
    EXPECT_EQ(group.curUnfoldBox(), first.box);
    EXPECT_TRUE(mask.activeSelf());
    // Opening the second box folds the first silently. A reported fold would clear the group's
    // current box, as the header fold at the end of this test does, and the shared mask would be
    // at risk with it.
    second.box->OnClick();
    EXPECT_TRUE(first.box->isFold());
    EXPECT_EQ(group.curUnfoldBox(), second.box);  // the first fold reported nothing
    EXPECT_TRUE(mask.activeSelf());

    // A cancel on the group reaches the box that is open at the time and hides the shared mask.
    group.OnEvent("OnClickCancel", {});
    EXPECT_TRUE(second.box->isFold());
    EXPECT_FALSE(mask.activeSelf());
    second.box->OnClick();
    second.box->OnClick();  // a fold by the header reaches the group
    EXPECT_EQ(group.curUnfoldBox(), nullptr);
}

TEST_F(SelectableBoxTest, AnItemThatIsNotClickableIgnoresClicks) {
    GameObject& object = GameObject::Create("Item");
    auto& entry = object.AddComponent<SelectableItem>();
    int clicked = 0;
    // The callback receives the id, 4. As clicked starts at 0, a 0 afterwards means that no call
    // was made.
    entry.SetData(4, "four", 0, [&](int id) { clicked = id; });
    entry.clickable = false;
    entry.OnEvent("OnClick", {});
    EXPECT_EQ(clicked, 0);
    // The flag is looked at on each click, so it can be changed after SetData without setting the
    // data again.
    entry.clickable = true;
    entry.OnEvent("OnClick", {});
    EXPECT_EQ(clicked, 4);
}

}  // namespace
}  // namespace kestrow::ui
