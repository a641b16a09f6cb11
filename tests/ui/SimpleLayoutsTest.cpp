// The kit's grid with its data binding, the row laid out last first, typed item lists over a
// template given or loaded, and the typed instance of a placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/PrefabInstantiate.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"
#include "ui/layouts/ItemList.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Stands in for a real item component. The fill callbacks write the bound string into shown, so a
// test can read back which datum landed on which item.
struct Tile : engine::Cloneable<Tile> {
    std::string shown;
};

class SimpleLayoutsTest : public engine::ui::testing::UiTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from its own template
    // and no text bound by another test can show up in it.
    SimpleLayoutsTest() {
        GameObject& templ = GameObject::CreateTemplate("Tile");
        templ.AddComponent<RectTransform>();
        tile = &templ.AddComponent<Tile>();
    }
    // Counts direct children by their own active flag. Compared with childCount, it tells an item
    // that was hidden from one that was destroyed.
    static int Active(const engine::Transform& parent) {
        int n = 0;
        for (engine::Transform* child : parent.children()) {
            n += child->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    Tile* tile = nullptr;
};

TEST_F(SimpleLayoutsTest, TheGridKeepsItsItemsAndHidesThoseBeyondTheData) {
    RectTransform& holder = Child("Grid", {500, 500});
    auto& grid = holder.gameObject().AddComponent<GridLayoutGroup>();
    const std::vector<std::string> eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    const std::vector<std::string> five{"v", "w", "x", "y", "z"};
    auto fill = [](int, Tile& t, const std::string& s) { t.shown = s; };
    grid.SetData<Tile>(*tile, &eight, fill);
    EXPECT_EQ(Active(holder.transform()), 8);
    // Five strings over eight items: all eight children stay, the first five are bound again to v
    // to z, and the last three are hidden. So child 4 reads "z".
    grid.SetData<Tile>(*tile, &five, fill);
    ASSERT_EQ(holder.transform().childCount(), 8);
    EXPECT_EQ(Active(holder.transform()), 5);
    EXPECT_EQ(holder.transform().GetChild(4).gameObject().GetComponent<Tile>()->shown, "z");
    // A bare nullptr has no element type for the call to work with, so the cast names one. Null
    // data counts as an empty list: every item is hidden.
    grid.SetData<Tile>(*tile, static_cast<const std::vector<std::string>*>(nullptr), fill);
    EXPECT_EQ(Active(holder.transform()), 0);
    // The template-less form needs the grid's own template.
    grid.SetData<Tile>(&five, fill);
    // Without an itemTemplate the call shows nothing, although the grid still has children from
    // the earlier calls. Once the handle is set, the same call shows five.
    EXPECT_EQ(Active(holder.transform()), 0);
    grid.itemTemplate = engine::Handle<engine::Component>(tile);
    grid.SetData<Tile>(&five, fill);
    EXPECT_EQ(Active(holder.transform()), 5);
}

TEST_F(SimpleLayoutsTest, AFlippedRowPlacesTheLastChildFirst) {
    RectTransform& row = Child("Row", {400, 50});
    row.SetPivot({0, 1});
    auto& layout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    EXPECT_TRUE(layout.childControlWidth() && layout.childControlHeight() && layout.childForceExpandWidth() &&
                layout.childForceExpandHeight());
    EXPECT_EQ(layout.spacing(), 0.0f);
    EXPECT_FALSE(layout.flip());
    // The children and gaps take 10 + 20 + 30 + 2 × 5 = 70 of the 400 units. With expansion on,
    // the other 330 would be shared out and the positions below would not hold.
    layout.SetChildForceExpandWidth(false);
    layout.SetSpacing(5);
    layout.SetFlip(true);
    std::vector<RectTransform*> children;
    for (float width : {10.0f, 20.0f, 30.0f}) {
        RectTransform& child = Child("W" + std::to_string(static_cast<int>(width)), {0, 0}, &row);
        auto& element = child.gameObject().AddComponent<engine::ui::LayoutElement>();
        // Minimum and preferred width are equal, so each child keeps exactly this width however
        // much room the row has.
        element.SetMinWidth(width);
        element.SetPreferredWidth(width);
        children.push_back(&child);
    }
    Update();
    // Turns the pivot position into the left edge. Taking off half the width is right only while a
    // child's pivot is in its middle.
    auto left = [](const RectTransform* rt) { return rt->anchoredPosition().x - rt->rect().width * 0.5f; };
    // Flipped, the widest child comes first: 30 wide at 0, then 20 wide at 30 + 5 = 35, then 10
    // wide at 35 + 20 + 5 = 60.
    EXPECT_FLOAT_EQ(left(children[2]), 0.0f);
    EXPECT_FLOAT_EQ(left(children[1]), 35.0f);
    EXPECT_FLOAT_EQ(left(children[0]), 60.0f);
    layout.SetFlip(false);
    Update();
    EXPECT_FLOAT_EQ(left(children[0]), 0.0f);
    // In normal order the children start at 0, at 10 + 5 = 15 and at 15 + 20 + 5 = 40. The flip
    // changes positions only, so the children vector keeps its order of creation.
    EXPECT_FLOAT_EQ(left(children[2]), 40.0f);
}

TEST_F(SimpleLayoutsTest, AnItemListBindsOnlyOnceItsTemplateIsThere) {
    RectTransform& root = Child("Root", {100, 100});
    ItemList<Tile, std::string> list;
    const std::vector<std::string> five{"a", "b", "c", "d", "e"};
    const std::vector<std::string> three{"x", "y", "z"};
    int calls = 0;
    auto fill = [&](Tile& t, const std::string& s) {
        t.shown = s;
        ++calls;
    };
    EXPECT_FALSE(list.isItemLoaded());
    // Before Init the content is dropped, not kept for later: the fill never runs, and the call
    // has to be repeated once the template is there.
    list.SetContent(&five, fill);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(root.transform().childCount(), 0);
    list.Init(*tile, &root.transform());
    list.SetContent(&five, fill);
    list.SetContent(&three, fill);
    EXPECT_EQ(list.items().size(), 5u);
    EXPECT_EQ(Active(root.transform()), 3);
    // Five fills for the first list and three for the second. The two items left over are hidden
    // without being filled, yet they stay in items().
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(list.items()[2].Get()->shown, "z");
}

TEST_F(SimpleLayoutsTest, GetInsMakesTheInstanceOnceAndRefusesAnotherType) {
    GameObject& holder = GameObject::Create("Holder");
    auto& placeholder = holder.AddComponent<app::PrefabInstantiate>();
    placeholder.rawPrefab = engine::Handle<engine::Component>(tile);
    Tile* first = placeholder.GetIns<Tile>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(placeholder.GetIns<Tile>(), first);
    EXPECT_EQ(holder.transform().childCount(), 1);
    // The instance already made is a Tile, so asking for another type throws instead of returning
    // null or making a second instance.
    EXPECT_THROW(placeholder.GetIns<RectTransform>(), std::bad_cast);
    app::PrefabInstantiate& empty = GameObject::Create("Empty").AddComponent<app::PrefabInstantiate>();
    // With no rawPrefab there is nothing to instantiate, and the answer is null, not an exception.
    // Callers have to check for it.
    EXPECT_EQ(empty.GetIns<Tile>(), nullptr);
}

}  // namespace
}  // namespace kestrow::ui
