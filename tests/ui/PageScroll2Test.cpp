// The paging scroll view under scripted drags on the manual clock: page geometry, the snap after
// a drag for pages as large as the view and for small ones, page steps and recycle mode, the
// page tabs and the page timer; and where the delayed scroll-to-item lands.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/UIScrollRect.h"
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/layouts/ScrollToItemRoutine.h"
#include "ui/widgets/PageScroll2.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// A horizontal view `view` wide at the screen's centre; its content holds `cells` cells of
// `cell` units hung from the content's left edge.
class PageScroll2Test : public engine::ui::testing::UiTest {
protected:
    // Scripted touches need the whole input chain: a raycaster on the canvas to find what lies
    // under the finger, and an event system with its input module to turn touches into drags.
    PageScroll2Test() {
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& es = engine::GameObject::Create("EventSystem");
        es.AddComponent<engine::ui::StandaloneInputModule>();
        es.AddComponent<engine::ui::EventSystem>();
    }

    // `addLayout` puts a layout group on the content before the pager wakes.
    PageScroll2& Build(int cells, float cell, float view, int combine = 1,
                       const std::function<void(RectTransform&)>& addLayout = nullptr) {
        RectTransform& viewRect = Child("View", {view, 200});
        // The view stays inactive while it is put together, so its components wake only after the
        // content, the layout and the pager's fields are in place.
        viewRect.gameObject().SetActive(false);
        // The image gives the raycaster something to hit, so that a touch on the view starts a
        // drag.
        viewRect.gameObject().AddComponent<engine::ui::Image>();
        RectTransform& content = Child("Content", {cell * static_cast<float>(cells), 200}, &viewRect);
        // Anchor and pivot both sit on the left edge, so an anchored x of 0 shows page 0, and
        // later pages come into view as the content moves left.
        content.SetAnchorMin({0, 0.5f});
        content.SetAnchorMax({0, 0.5f});
        content.SetPivot({0, 0.5f});
        content.SetAnchoredPosition({0, 0});
        for (int i = 0; i < cells; ++i) {
            Child("Cell", {cell, 200}, &content);
        }
        if (addLayout) {
            addLayout(content);
        }
        scroll = &viewRect.gameObject().AddComponent<ScrollRect>();
        scroll->SetContent(&content);
        scroll->vertical = false;
        // With inertia off, nothing but the pager moves the content once the finger is lifted, so
        // the final position is the snap's alone. A test that needs drift turns inertia on after
        // Build.
        scroll->inertia = false;
        scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
        PageScroll2& pages = viewRect.gameObject().AddComponent<PageScroll2>();
        pages.contentRoot = &content;
        pages.combineCount = combine;
        // Each pager built in a test reports into the same list, so tests clear it before the part
        // they check.
        pages.onPageChanged().Add(framework::Callback<int>([this](int page) { changes.push_back(page); }));
        viewRect.gameObject().SetActive(true);
        // One frame lets the layout settle and the pager count its pages before a test reads them.
        Update();
        return pages;
    }

    // A finger put down at the centre, moved past the drag threshold, then `units` forward (to
    // the left, towards later pages) and lifted.
    void DragForward(float units) {
        // Each touch event gets its own Update, so the press, the start of the drag, the move and
        // the release are handled in separate frames.
        harness.input().TouchDown(1, {960, 540});
        Update();
        harness.input().TouchMove(1, {935, 540});
        Update();
        // The distance counts from 935, where the drag begins, not from the press at 960; the
        // first 25 units only pass the threshold.
        harness.input().TouchMove(1, {935 - units, 540});
        Update();
        harness.input().TouchUp(1, {935 - units, 540});
        Update();
    }

    // Set by Build, so after several builds it is the scroll view of the latest one.
    ScrollRect* scroll = nullptr;
    std::vector<int> changes;
};

// The scroll range is content less view: 5 x 400 - 400 = 1600. Page 2 starts at 800, so its
// normalised position is 0.5. With three cells to a page, seven cells round up to three pages of
// 300, 300 and 100 units.
TEST_F(PageScroll2Test, PagesAreCountedAndPlacedFromTheirCells) {
    PageScroll2& pages = Build(5, 400, 400);
    EXPECT_EQ(pages.pageCount(), 5);
    EXPECT_FLOAT_EQ(pages.scrollTotalSize(), 1600);
    EXPECT_FLOAT_EQ(pages.GetPageNormalPosition(2, false), 0.5f);
    EXPECT_FLOAT_EQ(pages.GetPageNormalPosition(4, true), 1.0f);
    pages.GotoPage(2, true);
    EXPECT_FLOAT_EQ(pages.normalizedPosition(), 0.5f);
    EXPECT_EQ(pages.currentPage(), 2);

    PageScroll2& grouped = Build(7, 100, 400, 3);
    EXPECT_EQ(grouped.pageCount(), 3);
    EXPECT_FLOAT_EQ(grouped.GetPageSize(2), 100);  // the last page holds one cell
    EXPECT_FLOAT_EQ(grouped.GetPageSize(0), 300);
}

TEST_F(PageScroll2Test, ADragPastAPageEndTurnsThePageOnlyBeyondTheSensitivity) {
    struct Case {
        float units;
        int page;
        float position;
    };
    // A page as large as the view: the threshold is 0.2 of the view (80 units).
    for (const Case& c : {Case{100, 2, 0.5f}, Case{60, 1, 0.25f}}) {
        SCOPED_TRACE(c.units);
        PageScroll2& pages = Build(5, 400, 400);
        pages.GotoPage(1, true);
        // Drops the report of the jump to page 1, so that only what the drag causes is left.
        changes.clear();
        DragForward(c.units);
        EXPECT_EQ(pages.currentPage(), c.page);
        EXPECT_TRUE(pages.scrolling());
        // Long enough for the glide to finish; just after the release the pager is still scrolling
        // in both cases, even when it returns to the page it started on.
        harness.StepSeconds(1.1);
        EXPECT_FALSE(pages.scrolling());
        EXPECT_FLOAT_EQ(pages.normalizedPosition(), c.position);
        // Gliding back to the same page reports no change, unlike GotoPage called with the current
        // page.
        EXPECT_EQ(changes, c.page == 1 ? std::vector<int>{} : std::vector<int>{c.page});
    }
}

// The range is 2000 - 800 = 1200 and page 3 starts at 600. A drag of 30 leaves the content at 630,
// under the 40-unit limit, and it returns to page 3; a drag of 50 passes the limit and settles on
// page 4 at 800 / 1200.
TEST_F(PageScroll2Test, SmallPagesSnapToTheFirstPageTheDragHasNotLeftFarEnough) {
    struct Case {
        float units;
        int page;
    };
    // Ten cells of 200 in an 800 view: a page changes after 0.2 of a cell (40 units).
    for (const Case& c : {Case{30, 3}, Case{50, 4}}) {
        SCOPED_TRACE(c.units);
        PageScroll2& pages = Build(10, 200, 800);
        pages.GotoPage(3, true);
        DragForward(c.units);
        harness.StepSeconds(1.1);
        EXPECT_EQ(pages.currentPage(), c.page);
        EXPECT_FLOAT_EQ(pages.normalizedPosition(), pages.GetPageNormalPosition(c.page, false));
    }
}

// Without recycling, a step before page 0 does nothing and reports nothing. With it, a step off
// either end lands on the other end at once, though no immediate flag is passed, while a step
// between neighbours still glides.
TEST_F(PageScroll2Test, PageStepsIgnoreMissingPagesAndRecycleModeWrapsWithAJump) {
    PageScroll2& pages = Build(4, 400, 400);
    pages.PrePage();  // nothing before page 0
    EXPECT_EQ(pages.currentPage(), 0);
    EXPECT_FALSE(pages.scrolling());
    pages.GotoPage(0);  // the current page still reports
    EXPECT_EQ(changes, std::vector<int>{0});

    pages.isRecycle = true;
    pages.GotoPage(3, true);
    pages.NextPage();
    EXPECT_EQ(pages.currentPage(), 0);
    EXPECT_FALSE(pages.scrolling());  // the wrap is immediate
    EXPECT_FLOAT_EQ(pages.normalizedPosition(), 0);
    pages.PrePage();
    EXPECT_EQ(pages.currentPage(), 3);
    EXPECT_FLOAT_EQ(pages.normalizedPosition(), 1);
    // Moves off the ends first, so that the step back is an ordinary one and not a wrap.
    pages.GotoPage(2, true);
    pages.PrePage();
    EXPECT_EQ(pages.currentPage(), 1);
    EXPECT_TRUE(pages.scrolling());  // one step back animates
    harness.StepSeconds(1.1);
    // Page 1 starts at 400 of a 1200-unit range. The position is read back through the content, so
    // a small rounding error is allowed.
    EXPECT_NEAR(pages.normalizedPosition(), 1.0f / 3.0f, 1e-5f);
}

// A page as large as the view has a single resting place. Page 1 rests at 400 / 1600 = 0.25; the
// drift to 0.3 puts the content at 480, and one Update must bring it back without turning the
// page.
TEST_F(PageScroll2Test, WithInertiaTheViewIsHeldInsideALargePage) {
    PageScroll2& pages = Build(5, 400, 400);
    scroll->inertia = true;
    pages.GotoPage(1, true);
    Update();
    scroll->SetHorizontalNormalizedPosition(0.3f);  // drifted past the page's end
    Update();
    EXPECT_FLOAT_EQ(pages.normalizedPosition(), 0.25f);
    EXPECT_EQ(pages.currentPage(), 1);
}

TEST_F(PageScroll2Test, ThePageButtonsAreInteractableOnlyWhereAPageLiesAndEnablingReturnsToTheFirst) {
    PageScroll2& pages = Build(3, 400, 400);
    // The pager is switched off while its buttons are assigned, so that the enable below finds
    // them and sets their state at once, with no frame in between.
    pages.gameObject().SetActive(false);
    Button& pre = Child("Pre", {50, 50}).gameObject().AddComponent<Button>();
    Button& next = Child("Next", {50, 50}).gameObject().AddComponent<Button>();
    pages.prePageButton = &pre;
    pages.nextPageButton = &next;
    pages.activeToFirstPage = true;
    pages.gameObject().SetActive(true);
    EXPECT_FALSE(pre.interactable());
    EXPECT_TRUE(next.interactable());
    // Two immediate steps reach page 2, the last of three, where the two buttons must have swapped
    // states.
    pages.NextPage(true);
    pages.NextPage(true);
    Update();
    EXPECT_TRUE(pre.interactable());
    EXPECT_FALSE(next.interactable());
    pages.gameObject().SetActive(false);
    pages.gameObject().SetActive(true);  // back to the first page on every enable
    EXPECT_EQ(pages.currentPage(), 0);
    EXPECT_FLOAT_EQ(pages.normalizedPosition(), 0);
}

// With content and view both 400 wide the scroll range is 0. The position must come out as 0, and
// a turn asked for without the immediate flag has nothing to glide over.
TEST_F(PageScroll2Test, ContentNoLargerThanTheViewNeverAnimates) {
    PageScroll2& pages = Build(1, 400, 400);
    EXPECT_FLOAT_EQ(pages.GetPageNormalPosition(0, true), 0);  // no division by an empty range
    pages.GotoPage(0);
    Update();
    EXPECT_FALSE(pages.scrolling());
}

// Checks both directions of the link: a page turn moves the selected tab, and a tab click turns
// the page. The number of tabs follows the number of pages.
TEST_F(PageScroll2Test, TabsFollowThePagesAndATabClickTurnsThePage) {
    PageScroll2& pages = Build(3, 400, 400);
    RectTransform& strip = Child("Tabs", {300, 50});
    strip.gameObject().SetActive(false);
    auto& group = strip.gameObject().AddComponent<SelectButtonGroup>();
    RectTransform& tabTemplate = Child("Tab", {50, 50}, &strip);
    auto& templ = tabTemplate.gameObject().AddComponent<SelectButtonItem>();
    pages.gameObject().SetActive(false);
    auto& tabs = pages.gameObject().AddComponent<PageScrollTabs>();
    tabs.selectionGroup = &group;
    tabs.selectionTemplate = &templ;
    // The strip wakes before the pager, so the button group is ready when the tabs component
    // starts to fill it.
    strip.gameObject().SetActive(true);
    pages.gameObject().SetActive(true);
    Update();
    ASSERT_EQ(group.selectButtonItemList().size(), 3u);
    EXPECT_EQ(group.selectedIndex(), 0);

    pages.GotoPage(2, true);
    Update();
    EXPECT_EQ(group.selectedIndex(), 2);
    group.OnButtonClick(1);
    // The current page changes as soon as the turn is asked for, so no time has to pass before
    // this check.
    EXPECT_EQ(pages.currentPage(), 1);

    // One page needs no tabs.
    for (int i = 0; i < 2; ++i) {
        // Hiding two of the three cells leaves one page; the next Update recounts and clears the
        // tabs.
        pages.contentRoot->transform().GetChild(i).gameObject().SetActive(false);
    }
    Update();
    EXPECT_TRUE(group.selectButtonItemList().empty());
}

// The timer goes on from the last page to the first although isRecycle is not set here. A manual
// turn starts its interval again.
TEST_F(PageScroll2Test, TheTimerTurnsThePagesAndAManualTurnPostponesIt) {
    PageScroll2& pages = Build(3, 400, 400);
    auto& timer = pages.gameObject().AddComponent<PageScrollAutoChange>();
    timer.interval = 5;
    // The timer was added to an active pager, so it woke before the interval was set. Switching
    // the pager off and on starts it afresh with five seconds.
    pages.gameObject().SetActive(false);
    pages.gameObject().SetActive(true);
    changes.clear();
    // The extra 0.05 puts each later check just past a turn: the clock stands at 5.05, 10.05 and
    // 15.05 for turns due at 5, 10 and 15.
    harness.StepSeconds(5.05);
    harness.StepSeconds(5.0);
    harness.StepSeconds(5.0);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));
    harness.StepSeconds(3.0);
    pages.GotoPage(2);
    // Seven seconds since the last timed turn but four since the manual one; a timer that had not
    // started again would have left page 2 by now. The 1.1 seconds that follow make 5.1.
    harness.StepSeconds(4.0);
    EXPECT_EQ(changes.back(), 2);  // five seconds have not passed since the manual turn
    harness.StepSeconds(1.1);
    EXPECT_EQ(changes.back(), 0);
}

// The view is horizontal, so only values along x count: the left padding of 5 and the horizontal
// spacing of 12. The other numbers, 9 and 7, differ from these so that a wrong side or axis shows.
// A column's spacing runs vertically and therefore reads 0, while its left padding still applies.
TEST_F(PageScroll2Test, SpacingAndPaddingComeFromTheContentsLayout) {
    const engine::ui::RectOffset pad{5, 0, 9, 0};
    struct Case {
        const char* layout;
        // Null in the last case; Build then adds no layout group, and both values must fall back
        // to 0.
        std::function<void(RectTransform&)> add;
        float spacing, padding;
    };
    const Case cases[] = {
        {"recycling list",
         [&](RectTransform& c) {
             auto& list = c.gameObject().AddComponent<ListLayoutGroup>();
             list.SetSpacing({12, 7});
             list.SetPadding(pad);
         },
         12, 5},
        {"kit row",
         [&](RectTransform& c) {
             auto& row = c.gameObject().AddComponent<HorizontalLayoutGroup>();
             row.SetSpacing(12);
             row.SetPadding(pad);
         },
         12, 5},
        {"kit column in a horizontal view",
         [&](RectTransform& c) {
             auto& column = c.gameObject().AddComponent<VerticalLayoutGroup>();
             column.SetSpacing(12);
             column.SetPadding(pad);
         },
         0, 5},
        {"grid",
         [&](RectTransform& c) {
             auto& grid = c.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
             grid.SetSpacing({12, 7});
             grid.SetPadding(pad);
         },
         12, 5},
        {"none", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const PageScroll2& pages = Build(3, 400, 400, 1, c.add);
        EXPECT_FLOAT_EQ(pages.spacing(), c.spacing);
        EXPECT_FLOAT_EQ(pages.padding(), c.padding);
    }
}

// The position is offset / (list - view), held to 0..1: 300 / 600 = 0.5, while 900 / 600 = 1.5 is
// cut to 1 and -10 is raised to 0. Where the list is no longer than the view the divisor would be
// 0 or negative, and the result is 0.
TEST(ScrollToItemRoutineTest, TheItemLandsAtTheViewStartAndShortContentStaysAtTheStart) {
    struct Case {
        float offset, list, view, position;
    };
    for (const Case& c : {Case{300, 1000, 400, 0.5f}, Case{900, 1000, 400, 1.0f}, Case{-10, 1000, 400, 0.0f},
                          Case{100, 400, 400, 0.0f}, Case{100, 300, 400, 0.0f}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_FLOAT_EQ(ScrollToItemRoutine::PositionFor(c.offset, c.list, c.view), c.position);
    }
}

// Step is called by hand, once for each frame end. The first call only waits; the second scrolls
// to 800 / 1600 = 0.5, reports once and ends the routine.
TEST_F(PageScroll2Test, TheDelayedScrollWaitsTwoFrameEndsThenScrollsAndReports) {
    Build(5, 400, 400);
    ScrollToItemRoutine routine;
    int done = 0;
    routine.Start(
        engine::Handle<engine::ui::ScrollRect>(scroll), scroll->content(), true, [] { return 800.0f; },
        [&] { ++done; });
    routine.Step();
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    routine.Step();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
    EXPECT_FALSE(routine.running());
}

}  // namespace
}  // namespace kestrow::ui
