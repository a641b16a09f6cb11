// The pooled grid: a grid that fits gets an item per entry and no scrolling; a longer one keeps
// items only in the cells inside the view while it scrolls; moving to an entry's line; the
// items-ready report; the first handler stays.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/layouts/GridLayoutGroupNew.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

struct Cell : engine::Cloneable<Cell> {
    int index = -1;
};

// A vertical view 400 x 250 (two and a half lines of 100) over a 4-column grid.
class GridLayoutGroupNewTest : public engine::ui::testing::UiTest {
protected:
    GridLayoutGroupNewTest()
        : view(Child("View", {400, 250})),
          scroll(view.gameObject().AddComponent<engine::ui::ScrollRect>()),
          content(Child("Content", {400, 1000}, &view)) {
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        scroll.SetContent(&content);
        scroll.horizontal = false;
        scroll.movementType = engine::ui::ScrollRect::MovementType::Clamped;
        grid = &content.gameObject().AddComponent<GridLayoutGroupNew>();
        grid->SetConstraint(GridLayoutGroupNew::Constraint::FixedColumnCount);
        grid->SetConstraintCount(4);
        GameObject& templ = GameObject::CreateTemplate("Cell");
        templ.AddComponent<RectTransform>();
        cell = &templ.AddComponent<Cell>();
    }

    void Bind(int count) {
        std::vector<int> data;
        for (int i = 0; i < count; ++i) {
            data.push_back(i);
        }
        grid->SetData<Cell>(
            *cell, data,
            [this](int index, Cell& c, int) {
                c.index = index;
                ++binds;
            },
            [this] { ++ready; });
    }
    // The entries whose records hold an active item.
    std::set<int> Shown() const {
        std::set<int> shown;
        const auto& records = grid->records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const engine::Component* item = records[i]->item.Get();
            if (item != nullptr && item->gameObject().activeSelf()) {
                shown.insert(static_cast<int>(i));
            }
        }
        return shown;
    }
    int ActiveChildren() const {
        int n = 0;
        for (engine::Transform* child : content.transform().children()) {
            n += child->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    static std::set<int> Lines(int first, int last) {
        std::set<int> entries;
        for (int i = first * 4; i < (last + 1) * 4; ++i) {
            entries.insert(i);
        }
        return entries;
    }

    RectTransform& view;
    engine::ui::ScrollRect& scroll;
    RectTransform& content;
    GridLayoutGroupNew* grid = nullptr;
    Cell* cell = nullptr;
    int binds = 0;
    int ready = 0;
};

TEST_F(GridLayoutGroupNewTest, OnlyTheCellsInsideTheViewHoldItemsWhileItScrolls) {
    Bind(40);  // 10 lines
    EXPECT_EQ(grid->useState(), GridLayoutGroupNew::UseState::Scroll);
    // One line more than fits, times the columns, made up front.
    EXPECT_EQ(content.transform().childCount(), 16);
    EXPECT_EQ(Shown(), Lines(0, 2));
    for (float y : {160.0f, 430.0f, 750.0f, 0.0f}) {
        SCOPED_TRACE(y);
        content.SetAnchoredPosition({0, y});
        Update();  // the view reports; cells out of view give their items back
        const int first = static_cast<int>(y / 100.0f);
        const int last = std::min(9, static_cast<int>(std::ceil((y + 250.0f) / 100.0f)) - 1);
        EXPECT_EQ(Shown(), Lines(first, last));
        Update();  // items given back are inactive one frame later
        EXPECT_EQ(ActiveChildren(), static_cast<int>(Lines(first, last).size()));
    }
    EXPECT_EQ(content.transform().childCount(), 16);  // scrolling made no new items
    EXPECT_TRUE(scroll.enabled());
}

TEST_F(GridLayoutGroupNewTest, AGridThatFitsGetsAnItemPerEntryAndNoScrolling) {
    Bind(6);  // 2 lines of 100 in a view of 250
    EXPECT_EQ(grid->useState(), GridLayoutGroupNew::UseState::ListLayout);
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ready, 0);
    Update();
    EXPECT_FALSE(scroll.enabled());
    EXPECT_EQ(ready, 0);
    Update();
    EXPECT_EQ(ready, 1);  // two frames after the last item left the pool, once
    Update();
    Update();
    EXPECT_EQ(ready, 1);
    // The cells are laid out as the engine's grid lays them: entry 5 in line 1, column 1.
    const auto* rt = grid->records()[5]->item.Get()->gameObject().GetComponent<RectTransform>();
    EXPECT_TRUE(engine::ui::testing::Near({150, -150}, rt->anchoredPosition()));
}

TEST_F(GridLayoutGroupNewTest, MoveToIndexBringsTheEntrysLineIntoView) {
    Bind(40);
    int done = 0;
    grid->MoveToIndex(13, [&] { ++done; });  // line 3 of 10: 300 of a hidden 750
    Update();
    EXPECT_EQ(done, 0);
    Update();
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 300.0f / 750.0f, 1e-4f);
    Update();
    EXPECT_TRUE(Shown().count(13) == 1 && Shown().count(12) == 1);
    EXPECT_EQ(*Shown().begin(), 12);

    grid->MoveToIndex(0, [&] { ++done; });
    Update();
    Update();
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
    grid->MoveToData(std::any(99), [&] { ++done; });  // not bound: nothing
    Update();
    Update();
    EXPECT_EQ(done, 2);
}

TEST_F(GridLayoutGroupNewTest, TheFirstHandlerStaysInForce) {
    Bind(8);
    const int first = binds;
    int second = 0;
    std::vector<int> data{1, 2, 3};
    grid->SetData<Cell>(*cell, data, [&](int, Cell&, int) { ++second; });
    EXPECT_EQ(second, 0);
    EXPECT_EQ(binds, first + 3);
}

}  // namespace
}  // namespace kestrow::ui
