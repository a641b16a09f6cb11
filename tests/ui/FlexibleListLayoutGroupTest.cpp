// The variable-size list: running positions and the content length, the children a view needs,
// entries added one at a time, hiding past the end, and entries of no extent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/layouts/FlexibleListLayoutGroup.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// The component on the entry template. It keeps the height passed to the bind callback, so a test
// can tell which entry a child shows.
struct Line : engine::Cloneable<Line> {
    float height = 0.0f;
};

// A vertical view 400 x 300; entries are their own heights.
class FlexibleListLayoutGroupTest : public engine::ui::testing::UiTest {
protected:
    FlexibleListLayoutGroupTest()
        : view(Child("View", {400, 300})),
          scroll(view.gameObject().AddComponent<engine::ui::ScrollRect>()),
          content(Child("Content", {400, 3000}, &view)) {
        // Anchors and pivot are at the top left, so scrolling down is a positive y of the content
        // and entries lie at negative y below its top edge.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        scroll.SetContent(&content);
        list = &content.gameObject().AddComponent<FlexibleListLayoutGroup>();
        list->SetScrollRect(&scroll);
        line = &MakeLine("Line");
    }

    static Line& MakeLine(const std::string& name) {
        GameObject& templ = GameObject::CreateTemplate(name);
        templ.AddComponent<RectTransform>();
        return templ.AddComponent<Line>();
    }

    void Init(const std::vector<float>& heights) {
        data = heights;
        // The list is given the address of data, a member of the fixture, so the vector outlives
        // the call. The first callback notes which entries are bound and the second counts how
        // often a size is asked for.
        list->Init<Line>(
            *line, &data,
            [this](int index, Line& l, float h) {
                l.height = h;
                bound.push_back(index);
            },
            [this](int, float h) {
                ++sizeAsks;
                return Vector2(380, h);
            });
    }
    // Counts only the active children, since the list hides a child it has no entry for and keeps
    // it under the content.
    int Active() const {
        int n = 0;
        for (engine::Transform* child : content.transform().children()) {
            n += child->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }

    RectTransform& view;
    engine::ui::ScrollRect& scroll;
    RectTransform& content;
    FlexibleListLayoutGroup* list = nullptr;
    Line* line = nullptr;
    std::vector<float> data;
    std::vector<int> bound;
    int sizeAsks = 0;
};

TEST_F(FlexibleListLayoutGroupTest, PositionsRunOnFromEachExtentAndTheContentSpansThem) {
    list->SetSpacing(10);
    list->SetPadding({0, 0, 7, 3});
    Init({40, 100, 60});
    // Each start is the previous start plus extent plus spacing: 0, 40 + 10 = 50, 50 + 100 + 10 =
    // 160, 160 + 60 + 10 = 230. There is one value more than there are entries, and the last still
    // includes a trailing gap.
    EXPECT_EQ(list->positionList(), (std::vector<float>{0, 50, 160, 230}));
    Update();
    // The trailing gap is taken off, 230 - 10 = 220, and the top and bottom padding, 7 + 3 = 10,
    // is added.
    EXPECT_FLOAT_EQ(list->preferredHeight(), 10.0f + 220.0f);
    EXPECT_FLOAT_EQ(list->preferredWidth(), 380.0f);
    // The second entry sits 50 below the top padding with its own height.
    GameObject& second = content.transform().GetChild(1).gameObject();
    ASSERT_EQ(second.GetComponent<Line>()->height, 100.0f);
    // 7 is the top padding, the first 50 the entry's start, and the second 50 half of its height
    // of 100, from its top edge down to its pivot.
    EXPECT_FLOAT_EQ(second.GetComponent<RectTransform>()->anchoredPosition().y, -(7.0f + 50.0f + 50.0f));
}

TEST_F(FlexibleListLayoutGroupTest, TheSmallestEntryDecidesHowManyChildrenTheViewNeeds) {
    struct Case {
        std::vector<float> heights;
        float spacing;
        int children;
    };
    // The count is the view's 300 divided by the smallest extent plus spacing, rounded up. 300 /
    // 310 gives 1, and 300 / 400 also gives 1, which is raised to 2 because there are two entries.
    const Case cases[] = {
        {{40, 100, 60, 80, 90, 70, 120, 40}, 10, 6},  // ceil(300 / 50)
        {{300}, 10, 1},                               // one entry may have a single child
        {{400, 500}, 0, 2},                           // more than one entry: at least 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        line = &MakeLine("Line" + std::to_string(c.children));  // a new template: no children left over
        list->SetSpacing(c.spacing);
        Init(c.heights);
        EXPECT_EQ(list->displayListCount(), c.children);
        EXPECT_EQ(content.transform().childCount(), c.children);
    }
}

TEST_F(FlexibleListLayoutGroupTest, AnAddedEntryIsTheOnlyOneWhoseSizeIsAsked) {
    Init({40, 40});
    EXPECT_EQ(sizeAsks, 2);
    list->AddLast(60.0f);
    EXPECT_EQ(sizeAsks, 3);
    EXPECT_EQ(list->positionList(), (std::vector<float>{0, 40, 80, 140}));
    // Only the new first entry is measured; removing one needs no size. The heights are now 10,
    // 40, 40, and the later starts shift by 10.
    list->AddFirst(10.0f);
    list->RemoveLast();
    EXPECT_EQ(sizeAsks, 4);
    EXPECT_EQ(list->positionList(), (std::vector<float>{0, 10, 50, 90}));
    // Each of the three calls below is refused with a log line of its own, and neither the count
    // nor the number of size requests moves.
    testing::LogCapture log;
    list->Insert(5.0f, 9);  // out of range: ignored
    list->RemoveData(-1);
    list->AddLast(5.0);  // a double in a list of floats
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(sizeAsks, 4);
    EXPECT_EQ(log.CountContaining("FlexibleListLayoutGroup"), 3u);
}

TEST_F(FlexibleListLayoutGroupTest, ScrollingPastTheLastEntryHidesTheChildrenWithoutOne) {
    Init({100, 100, 100, 100, 100});  // 3 children
    ASSERT_EQ(content.transform().childCount(), 3);
    Update();
    EXPECT_EQ(Active(), 3);
    // Cleared so that only the bindings caused by the scroll are compared.
    bound.clear();
    // With entries of 100, a scroll of 350 passes three whole entries, so the first child shows
    // entry 3. Of the 3 children the last would need entry 5, which does not exist, so it is
    // hidden and never bound.
    content.SetAnchoredPosition({0, 350});  // entry 3 at the top: entries 3, 4 and none
    list->OnDrag({0, 0});
    Update();
    EXPECT_EQ(bound, (std::vector<int>{3, 4}));
    EXPECT_EQ(Active(), 2);
}

TEST_F(FlexibleListLayoutGroupTest, EntriesOfNoExtentWithNoSpacingGetOneChildAndOneLogLine) {
    testing::LogCapture log;
    Init({0, 0, 0});
    EXPECT_EQ(list->displayListCount(), 2);  // one per view, raised to 2 for several entries
    // The added entry has no extent either, so the list works out its count from zero again, but
    // the line must not be logged a second time.
    list->AddLast(0.0f);
    EXPECT_EQ(log.CountContaining("no extent"), 1u);
}

TEST_F(FlexibleListLayoutGroupTest, InitWithoutASizeCallbackIsRefusedWithOneLine) {
    testing::LogCapture log;
    data = {100, 100};
    list->Init<Line>(
        *line, &data, [](int, Line&, float) {}, nullptr);
    // The drag and the update must cope with a list whose Init was refused: there is no data and
    // no child to place.
    list->OnDrag({0, 0});
    Update();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(content.transform().childCount(), 0);
    EXPECT_EQ(log.CountContaining("size callback"), 1u);
}

TEST_F(FlexibleListLayoutGroupTest, AnotherTemplateReplacesTheChildren) {
    Init({100, 100});
    Line& otherLine = MakeLine("Other");
    list->Init<Line>(
        otherLine, &data, [](int, Line&, float) {}, [](int, float) { return Vector2(1, 100); });
    // Without this check the loop below would pass on an empty content. The names then show that
    // no child made from the first template is left.
    ASSERT_GT(content.transform().childCount(), 0);
    for (engine::Transform* child : content.transform().children()) {
        EXPECT_EQ(child->gameObject().name(), "Other");
    }
}

}  // namespace
}  // namespace kestrow::ui
