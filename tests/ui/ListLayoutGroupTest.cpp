// The recycling list: the children that exist for a view, what a scroll rebinds, transposed data
// with an incomplete last line, template changes, empty and short data, and scrolling to an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/modules/LuaModule.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "scripting/LuaEnv.h"
#include "scripting/LuaSupport.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// Fills a recycling list from plain data and checks which rows exist, which are shown and which
// are bound again. Bind gives the list a template, the data and a callback; the callback stores
// the entry's index in the Row and appends index and text to binds. ScrollTo moves the content and
// runs the frames in which the list notices the move and applies its queued work. Tests clear
// binds before the step they examine, so what it holds afterwards is the work of that step alone.
struct Row : engine::Cloneable<Row> {
    int index = -1;
};

// A vertical scroll view 400 x 350 (3.5 lines of 100) whose content carries the list.
class ListLayoutGroupTest : public engine::ui::testing::UiTest {
protected:
    // The initialisers depend on each other: the scroll view is added to view and content becomes
    // its child, so view must stay the first of the three reference members.
    ListLayoutGroupTest()
        : view(Child("View", {400, 350})),
          scroll(view.gameObject().AddComponent<engine::ui::ScrollRect>()),
          content(Child("Content", {400, 2000}, &view)) {
        // Anchors and pivot are at the top left, so an anchored y of 0 is the start of the list
        // and a positive y is the distance scrolled down.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetAnchoredPosition({0, 0});
        scroll.SetContent(&content);
        scroll.horizontal = false;
        scroll.movementType = engine::ui::ScrollRect::MovementType::Clamped;
        list = &content.gameObject().AddComponent<ListLayoutGroup>();
        list->SetCellSize({200, 100});
        rowTemplate = &MakeTemplate("Row");
    }

    // The returned Row component stands for the whole template: it is what SetData receives.
    Row& MakeTemplate(const std::string& name) {
        GameObject& templ = GameObject::CreateTemplate(name);
        templ.AddComponent<RectTransform>();
        return templ.AddComponent<Row>();
    }

    // The form without a template keeps the view where it is.
    template <class Range>
    void Rebind(const Range& data) {
        // Relies on a template given earlier, so a test calls Bind before it.
        list->SetData<Row>(data, [this](int index, Row& row, const auto& entry) {
            row.index = index;
            binds.emplace_back(index, Entry(entry));
        });
    }
    template <class Range>
    void Bind(const Range& data, Row* templ = nullptr) {
        // A null template means the fixture's own Row. Besides binding the data, this form takes
        // the view back to the start of the list.
        list->SetData<Row>(*(templ != nullptr ? templ : rowTemplate), data,
                           [this](int index, Row& row, const auto& entry) {
                               row.index = index;
                               binds.emplace_back(index, Entry(entry));
                           });
    }
    static std::string Entry(const std::string& s) { return s; }
    // With the string overload above, lets one callback record both number and text data in the
    // same form.
    static std::string Entry(int i) { return std::to_string(i); }

    // Returns hidden children too, in sibling order. That is not the order of the entries, so a
    // row's index has to be read from the Row.
    std::vector<Row*> Children() const {
        std::vector<Row*> rows;
        for (engine::Transform* child : content.transform().children()) {
            rows.push_back(child->gameObject().GetComponent<Row>());
        }
        return rows;
    }
    // Counts the rows' own switches, so the result does not depend on whether the view itself is
    // visible.
    int ActiveChildren() const {
        int n = 0;
        for (Row* row : Children()) {
            n += row->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    void ScrollTo(float y) {
        content.SetAnchoredPosition({0, y});
        Update();  // the scroll view reports the move; the list relays out and queues
        Update();  // the queues are applied
    }

    RectTransform& view;
    engine::ui::ScrollRect& scroll;
    RectTransform& content;
    ListLayoutGroup* list = nullptr;
    Row* rowTemplate = nullptr;
    // Holds bind calls in the order they were made; it keeps growing until a test clears it.
    std::vector<std::pair<int, std::string>> binds;
};

// Gives 0 to n - 1, so that an entry's value equals its index; 0 gives an empty list.
std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(i);
    }
    return v;
}

TEST_F(ListLayoutGroupTest, ALongListHasTheLinesOfTheViewPlusOneAndAScrollRebindsOnlyTheLineThatLeft) {
    list->SetConstraintCount(2);
    Bind(Range(20));
    EXPECT_TRUE(scroll.vertical);
    EXPECT_FALSE(scroll.horizontal);
    // 350 / 100 is 3.5 lines, rounded up to 4, plus one spare line to cover a partly scrolled
    // view. Two columns make 10 children for 20 entries.
    EXPECT_EQ(list->displayListCount(), 5);
    ASSERT_EQ(Children().size(), 10u);
    EXPECT_EQ(binds.size(), 10u);
    EXPECT_EQ(ActiveChildren(), 10);
    // The content is sized for the whole data: 10 lines of 100.
    Update();
    EXPECT_FLOAT_EQ(list->preferredHeight(), 1000.0f);
    EXPECT_FLOAT_EQ(list->preferredWidth(), 400.0f);

    const Row* first = Children()[2];  // entry 0 sits in the child of slot class 0
    const Row* second = Children()[3];
    EXPECT_EQ(first->index, 0);
    binds.clear();
    ScrollTo(100);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0], (std::pair<int, std::string>{10, "10"}));
    EXPECT_EQ(binds[1], (std::pair<int, std::string>{11, "11"}));
    // The pointer was taken before the scroll, so this shows the same object being reused rather
    // than a new row.
    EXPECT_EQ(first->index, 10);
    EXPECT_EQ(second->index, 11);
    // Entry 10 lies in line 5, 500 below the top, in the left column.
    const engine::Rect cell = first->gameObject().GetComponent<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(cell.width, 200.0f);
    EXPECT_FLOAT_EQ(first->gameObject().GetComponent<RectTransform>()->anchoredPosition().y, -500.0f - 50.0f);

    binds.clear();
    ScrollTo(100);  // no move: nothing rebinds
    EXPECT_TRUE(binds.empty());
}

TEST_F(ListLayoutGroupTest, AHorizontalViewScrollsByColumnsOfConstraintCountRows) {
    RectTransform& wide = Child("Wide", {350, 400});
    auto& across = wide.gameObject().AddComponent<engine::ui::ScrollRect>();
    across.vertical = false;
    RectTransform& strip = Child("Strip", {3000, 400}, &wide);
    strip.SetAnchorMin({0, 1});
    strip.SetAnchorMax({0, 1});
    strip.SetPivot({0, 1});
    across.SetContent(&strip);
    auto& row = strip.gameObject().AddComponent<ListLayoutGroup>();
    row.SetCellSize({100, 200});
    // In a view that scrolls sideways this count means rows per column.
    row.SetConstraintCount(2);
    std::vector<int> bound;
    row.SetData<Row>(*rowTemplate, Range(20), [&](int index, Row& r, int) {
        r.index = index;
        bound.push_back(index);
    });
    // The test sets no constraint itself; the list took it from the direction of its scroll view.
    EXPECT_EQ(row.constraint(), ListLayoutGroup::Constraint::FixedColumnCount);
    ASSERT_EQ(strip.transform().childCount(), 10);  // ceil(350 / 100) + 1 columns of 2
    bound.clear();
    // Content moves left to show later columns, so the sign is the opposite of the vertical case.
    strip.SetAnchoredPosition({-100, 0});
    Update();
    Update();
    EXPECT_EQ(bound, (std::vector<int>{10, 11}));
    // Entry 11 is the second row of column 5.
    const RectTransform* cell = nullptr;
    for (engine::Transform* child : strip.transform().children()) {
        if (child->gameObject().GetComponent<Row>()->index == 11) {
            cell = child->gameObject().GetComponent<RectTransform>();
        }
    }
    ASSERT_NE(cell, nullptr);
    // Cell centre again: 5 x 100 + 50 = 550 across, and 200 + 100 = 300 down for the second row.
    EXPECT_TRUE(engine::ui::testing::Near({550, -300}, cell->anchoredPosition()));
    Update();
    // Twenty entries in columns of two make 10 columns of 100; the height is two rows of 200.
    EXPECT_FLOAT_EQ(row.preferredWidth(), 1000.0f);
    EXPECT_FLOAT_EQ(row.preferredHeight(), 400.0f);
}

TEST_F(ListLayoutGroupTest, AFingerDragOfOneLineRebindsOneLine) {
    // A touch needs this whole chain to reach the scroll view: the raycaster on the canvas, the
    // input module and the event system.
    canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    GameObject& events = GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::StandaloneInputModule>();
    events.AddComponent<engine::ui::EventSystem>();
    view.gameObject().AddComponent<engine::ui::Image>();  // what the finger lands on
    // Without this the content could glide on after the finger lifts, and the final offset would
    // not be exactly one line.
    scroll.inertia = false;
    list->SetConstraintCount(2);
    Bind(Range(20));
    Update();
    binds.clear();
    // Down at the view's centre, past the drag threshold, then one line (100) further up.
    harness.input().TouchDown(1, {960, 540});
    Update();
    harness.input().TouchMove(1, {960, 565});
    Update();
    // From 565 to 665 is 100. The first 25, used up in passing the threshold, are not added, as
    // the final offset of 100 shows.
    harness.input().TouchMove(1, {960, 665});
    Update();
    harness.input().TouchUp(1, {960, 665});
    Update();
    Update();
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 100.0f);
    EXPECT_EQ(binds, (std::vector<std::pair<int, std::string>>{{10, "10"}, {11, "11"}}));
}

TEST_F(ListLayoutGroupTest, LinesNeededRoundUpOnlyPastAWholeLine) {
    struct Case {
        int count;
        int columns;
        int lines;
    };
    // Lines are count / columns rounded up: 21 in 2 columns needs 11, 5 in 4 needs 2, and no data
    // needs none.
    for (const Case c : {Case{0, 2, 0}, Case{20, 2, 10}, Case{21, 2, 11}, Case{3, 1, 3}, Case{5, 4, 2}}) {
        SCOPED_TRACE(c.count);
        list->SetConstraintCount(c.columns);
        Bind(Range(c.count));
        EXPECT_EQ(list->GetMaxListCount(), c.lines);
    }
    // A count of zero is raised to one, which keeps it usable as a divisor for the line count.
    list->SetConstraintCount(0);
    EXPECT_EQ(list->constraintCount(), 1);
}

// Five entries in two columns need three lines. Filled down the columns, the first holds a, b, c
// and the second d, e; read across the lines, that gives a, d, b, e, c. The gap falls at the end
// of the last line, so the shown indices stay continuous.
TEST_F(ListLayoutGroupTest, DataLaidDownColumnsIsTransposedWholeWithAnIncompleteLastLine) {
    list->SetConstraintCount(2);
    list->autoSetConstraint = false;
    list->SetDataConstraint(ListLayoutGroup::Constraint::FixedColumnCount);
    struct Case {
        std::vector<std::string> data;
        std::vector<std::string> shown;  // in entry order
    };
    const Case cases[] = {
        // Read down the columns: a b c | d e.
        {{"a", "b", "c", "d", "e"}, {"a", "d", "b", "e", "c"}},
        {{"a", "b", "c", "d", "e", "f"}, {"a", "d", "b", "e", "c", "f"}},
        {{"a"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        binds.clear();
        Bind(c.data);
        // Placed by index, so the order of the bind calls does not matter. No case needs more than
        // three lines, so every entry has a row and is bound.
        std::vector<std::string> shown(c.data.size());
        for (const auto& [index, entry] : binds) {
            shown[static_cast<std::size_t>(index)] = entry;
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ListLayoutGroupTest, EmptyAndShortDataHideTheChildrenBeyondTheEntries) {
    list->SetConstraintCount(2);
    list->SetSpacing({0, 10});
    list->SetPadding({5, 5, 20, 30});
    Bind(Range(20));
    ASSERT_EQ(Children().size(), 10u);  // ceil(350 / 110) + 1 lines
    Bind(Range(3));
    // The ten children stay and the seven without an entry are only hidden, ready for longer data.
    EXPECT_EQ(ActiveChildren(), 3);
    Bind(std::vector<int>{});
    EXPECT_EQ(ActiveChildren(), 0);
    Update();
    // The height is lines x (cell + spacing) - spacing + padding. With no lines that leaves the
    // padding of 20 + 30 less one spacing of 10.
    EXPECT_FLOAT_EQ(list->preferredHeight(), 50.0f - 10.0f);
}

// A scroll queues a row's hiding that no frame applies (the list is hidden, as a screen waiting
// for its data hides it); a bind that shows the row again before any frame keeps it shown.
TEST_F(ListLayoutGroupTest, ABindShowsARowWhoseHidingAnEarlierScrollLeftQueued) {
    list->SetConstraintCount(1);
    Bind(Range(3));
    ASSERT_EQ(ActiveChildren(), 3);
    // Only the content is moved and no frame runs; the drag call below makes the list lay itself
    // out again without applying its queue.
    content.SetAnchoredPosition({0, 100});
    list->OnDrag({0, -1});  // the row of entry 0 now stands for entry 5: its hiding is queued
    content.SetAnchoredPosition({0, 0});
    // Back at the start, the same row stands for entry 0 again. Binding has to overrule the hiding
    // still queued for it.
    Rebind(Range(3));
    EXPECT_EQ(ActiveChildren(), 3);
    // The frame applies whatever is left in the queue; a hiding that survived the bind would take
    // effect here and leave two rows.
    Update();
    EXPECT_EQ(ActiveChildren(), 3);
}

TEST_F(ListLayoutGroupTest, ShrunkDataScrolledPastItsEndStartsAgainAtTheTop) {
    list->SetConstraintCount(1);
    Bind(Range(30));
    ScrollTo(1500);
    binds.clear();
    Rebind(Range(4));
    // The form without a template does not move the content, yet the rows are bound from entry 0
    // on, so a list that shrank does not come up empty.
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 1500.0f);
    std::vector<int> bound;
    for (const auto& b : binds) {
        bound.push_back(b.first);
    }
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ActiveChildren(), 4);
}

TEST_F(ListLayoutGroupTest, TheSameTemplateKeepsTheChildrenAndAnotherReplacesThemAtOnce) {
    list->SetConstraintCount(1);
    Bind(Range(10));
    // Kept as pointers, so the comparison below tells reuse from rebuilding.
    const std::vector<Row*> before = Children();
    ScrollTo(300);
    Bind(Range(8));
    EXPECT_EQ(Children(), before);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);  // the view is back at its start
    Row& other = MakeTemplate("Other");
    Bind(Range(8), &other);
    // Read without running a frame first: the old children must already be gone, not just marked
    // for removal.
    const std::vector<Row*> after = Children();
    ASSERT_EQ(after.size(), before.size());
    for (Row* row : after) {
        EXPECT_EQ(row->gameObject().name(), "Other");
    }
}

TEST_F(ListLayoutGroupTest, ItemsThatBindThemselvesGetTheirEntry) {
    struct SelfRow : engine::Cloneable<SelfRow>, IListItem {
        std::string shown;
        void SetContent(int, const framework::Body& data) override {
            // The body holds a pointer to the entry. The cast yields a pointer to that pointer,
            // hence the two dereferences; it must name exactly const std::string*, or the cast
            // gives null.
            shown = **std::any_cast<const std::string*>(&data);
        }
    };
    GameObject& templ = GameObject::CreateTemplate("SelfRow");
    templ.AddComponent<RectTransform>();
    auto& self = templ.AddComponent<SelfRow>();
    list->SetConstraintCount(1);
    list->SetDataForListItem(self, std::vector<std::string>{"x", "y"});
    ASSERT_GE(content.transform().childCount(), 2);
    std::vector<std::string> shown;
    for (engine::Transform* child : content.transform().children()) {
        // Spare children hold no entry and are hidden, so only active ones are read.
        if (child->gameObject().activeSelf()) {
            shown.push_back(child->gameObject().GetComponent<SelfRow>()->shown);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"x", "y"}));
}

TEST_F(ListLayoutGroupTest, ScrollMoveToBringsTheEntrysLineToTheTopTwoFramesLater) {
    list->SetConstraintCount(2);
    Bind(Range(20));
    int done = 0;
    // Neither an index equal to the count nor a negative one is accepted, and the callback of a
    // refused request is not called even after two frames.
    list->ScrollMoveTo(20, [&] { ++done; });  // index = count
    list->ScrollMoveTo(-1, [&] { ++done; });
    Update();
    Update();
    EXPECT_EQ(done, 0);

    // Content 2000 in a view of 350: entry 10 is line 5, 500 from the top.
    list->ScrollMoveTo(10, [&] { ++done; });
    Update();
    EXPECT_EQ(done, 0);
    Update();
    EXPECT_EQ(done, 1);
    // The normalized position is 1 at the top and 0 at the bottom. The content can travel 2000 -
    // 350 = 1650, of which 500 are used.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 500.0f / 1650.0f, 1e-4f);

    // Content no larger than its view: the start, not a division by a range of zero or less.
    content.SetSizeDelta({400, 300});
    Update();
    // The content is now 50 shorter than the view, so there is nothing to travel. The request
    // still completes and calls back, with the content at its start.
    list->ScrollMoveTo(19, [&] { ++done; });
    Update();
    Update();
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
}

TEST_F(ListLayoutGroupTest, AShortListIsCentredOnlyWhenItFitsTheView) {
    list->SetConstraintCount(1);
    list->centerPrior = true;
    Bind(Range(2));  // 2 lines in 3.5: shifted by half the free 150
    // Two lines take 200 of the 350, and half of the remaining 150 goes above them.
    EXPECT_FLOAT_EQ(list->centerPriorPadding().y, 75.0f);
    const Row* top = Children()[1];
    // Checks which child carries entry 0 before its position is measured, since sibling order
    // alone does not tell.
    ASSERT_EQ(top->index, 0);
    EXPECT_FLOAT_EQ(top->gameObject().GetComponent<RectTransform>()->anchoredPosition().y, -75.0f - 50.0f);
    Bind(Range(10));
    // Ten lines do not fit, so the shift returns to zero and the first entry is not pushed down.
    EXPECT_FLOAT_EQ(list->centerPriorPadding().y, 0.0f);
}

TEST_F(ListLayoutGroupTest, AnUnrestrictedViewRepeatsTheListBeforeItsStart) {
    list->SetConstraintCount(1);
    scroll.movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    // Five lines exist, so entries 0 to 4 are bound at first and entry 5 has no row yet.
    Bind(Range(6));
    binds.clear();
    ScrollTo(-100);  // one line above the first entry
    std::vector<int> bound;
    for (const auto& b : binds) {
        bound.push_back(b.first);
    }
    // The line above entry 0 has index -1, which wraps to the last of the six entries. The row
    // that left at the bottom is reused for it.
    EXPECT_EQ(bound, (std::vector<int>{5}));
}

TEST_F(ListLayoutGroupTest, BadInputChangesNothingCallsNothingAndLogsOneLine) {
    list->SetConstraintCount(1);
    Bind(Range(5));
    // Starts after the first bind and is cleared before each case, so the count of one line
    // belongs to that case.
    kestrow::testing::LogCapture log;
    int done = 0;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The data is 0 to 4, so index 5 is just past the end, 42 is not among the entries, and a text
    // does not match the number type the list was bound with.
    const Case cases[] = {
        {"replace before the first", [&] { list->ReplaceData(-1, std::any(1)); }},
        {"replace past the last", [&] { list->ReplaceData(5, std::any(1)); }},
        {"replace with a text", [&] { list->ReplaceData(0, std::any(std::string("x"))); }},
        {"scroll past the last", [&] { list->ScrollMoveTo(5, [&] { ++done; }); }},
        {"scroll to a missing entry", [&] { list->ScrollMoveToData(std::any(42), [&] { ++done; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        binds.clear();
        log.Clear();
        c.act();
        // Two frames pass before the check, since a wrongly accepted scroll or bind might only
        // show once the queues are applied.
        Update();
        Update();
        EXPECT_TRUE(binds.empty());
        EXPECT_EQ(log.CountContaining("ListLayoutGroup"), 1u);
    }
    EXPECT_EQ(done, 0);
    list->ReplaceData(2, std::any(20));  // every shown child is bound again, at once
    // Replacing one entry binds all five shown rows again, without waiting for a frame.
    EXPECT_EQ(binds.size(), 5u);
    EXPECT_NE(std::find(binds.begin(), binds.end(), std::pair<int, std::string>{2, "20"}), binds.end());
}

TEST_F(ListLayoutGroupTest, AScriptBindsItsArrayThroughTheList) {
    list->SetConstraintCount(1);
    // The script passes only data and a function, so the template has to be set beforehand.
    list->SetObjectTemplate(rowTemplate);
    auto env = std::make_shared<scripting::LuaEnv>();
    lua_State* L = env->state();
    app::PushComponent(L, list);
    // Takes the pushed component off the stack and names it for the script.
    lua_setglobal(L, "list");
    env->RunChunk(
        "seen = {}\n"
        "list:SetData({'a', 'b', 7}, function(position, item, entry) seen[#seen + 1] = position .. '=' .. "
        "tostring(entry) end)\n"
        "result = table.concat(seen, ',')",
        "test");
    lua_getglobal(L, "result");
    // Positions reach the script counted from 1, as Lua arrays are, while the C++ callbacks count
    // from 0. The chunk joins its results right after SetData, so the rows must be bound inside
    // that call. Texts and numbers may be mixed in one array.
    EXPECT_EQ(std::string(scripting::lua::ToView(L, -1)), "1=a,2=b,3=7");
    lua_pop(L, 1);
    EXPECT_EQ(ActiveChildren(), 3);
    // Entries a script cannot hand over are refused whole; the list keeps what it shows.
    EXPECT_THROW(env->RunChunk("list:SetData({{}})", "test"), std::exception);
    // The refusal comes before anything is changed, so the three rows of the earlier data are
    // still shown.
    EXPECT_EQ(ActiveChildren(), 3);
}

}  // namespace
}  // namespace kestrow::ui
