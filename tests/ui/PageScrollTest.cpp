// The pager over a grid and over a recycling list, under scripted drags: a short drag glides
// back, a long one one page on and never more, the dots follow the page, and a dot jumps to its
// page at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/UIScrollRect.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/PageScroll.h"

namespace kestrow::ui {
namespace {

using engine::ui::RectTransform;

// A 400-unit view over one row of five pages in a 2000-unit content, with a row of page dots. The
// grid's cells are 400 wide with no spacing; the list's are 390 wide with 20 of spacing and 10 of
// padding before the first, so its pages are 410 apart and page 0 still starts at 0.
struct PagerCase {
    const char* name;
    bool list;
    float page1, page3;  // normalised positions of pages 1 and 3
};

class PageScrollTest : public engine::ui::testing::UiTest, public ::testing::WithParamInterface<PagerCase> {
protected:
    PageScrollTest() {
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& es = engine::GameObject::Create("EventSystem");
        es.AddComponent<engine::ui::StandaloneInputModule>();
        es.AddComponent<engine::ui::EventSystem>();

        RectTransform& viewRect = Child("View", {400, 200});
        viewRect.gameObject().SetActive(false);
        viewRect.gameObject().AddComponent<engine::ui::Image>();
        RectTransform& content = Child("Content", {2000, 200}, &viewRect);
        content.SetAnchorMin({0, 0.5f});
        content.SetAnchorMax({0, 0.5f});
        content.SetPivot({0, 0.5f});
        ListLayoutGroup* list = nullptr;
        if (GetParam().list) {
            list = &content.gameObject().AddComponent<ListLayoutGroup>();
            list->SetCellSize({390, 200});
            list->SetSpacing({20, 0});
            list->SetConstraintCount(1);
            list->SetPadding({10, 0, 0, 0});
        } else {
            auto& grid = content.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
            grid.SetCellSize({400, 200});
            grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
            grid.SetConstraintCount(1);
            for (int i = 0; i < 5; ++i) {
                Child("Cell", {400, 200}, &content);
            }
        }
        scroll = &viewRect.gameObject().AddComponent<ScrollRect>();
        scroll->SetContent(&content);
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;

        RectTransform& dotsRect = Child("Dots", {200, 20});
        dotsRect.gameObject().SetActive(false);
        auto& toggles = dotsRect.gameObject().AddComponent<ToggleGroup>();
        dots = &dotsRect.gameObject().AddComponent<PageIconGroup>();
        dots->parent = &toggles;
        dots->itemTemplate = &Child("Dot", {20, 20}, &dotsRect).gameObject().AddComponent<Toggle>();
        dotsRect.gameObject().SetActive(true);

        pager = &viewRect.gameObject().AddComponent<PageScroll>();
        pager->pageIconGroup = dots;
        viewRect.gameObject().SetActive(true);
        if (list != nullptr) {
            RectTransform& cell = Child("CellTemplate", {390, 200});
            cell.gameObject().SetActive(false);
            list->SetData<engine::ui::Image>(cell.gameObject().AddComponent<engine::ui::Image>(),
                                             std::vector<int>{0, 1, 2, 3, 4}, nullptr);
        }
        Update();
    }

    void DragForward(float units) {
        harness.input().TouchDown(1, {960, 540});
        Update();
        harness.input().TouchMove(1, {935, 540});
        Update();
        harness.input().TouchMove(1, {935 - units, 540});
        Update();
        harness.input().TouchUp(1, {935 - units, 540});
        Update();
    }
    int DotOn() const {
        for (std::size_t i = 0; i < dots->toggleList().size(); ++i) {
            if (dots->toggleList()[i]->gameObject().activeSelf() && dots->toggleList()[i]->isOn()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    ScrollRect* scroll = nullptr;
    PageIconGroup* dots = nullptr;
    PageScroll* pager = nullptr;
};

TEST_P(PageScrollTest, ADragGlidesOnePageOnOrBackToWhereItBegan) {
    EXPECT_EQ(pager->GetPageCount(), 5);
    EXPECT_EQ(dots->pageCount(), 5);
    EXPECT_EQ(DotOn(), 0);
    struct Case {
        float units;
        float target;
    };
    // A page is a fifth of the content; a drag must cover 0.2 of it.
    const float page1 = GetParam().page1;
    for (const Case& c : {Case{50, 0.0f}, Case{100, page1}, Case{1500, page1}}) {
        SCOPED_TRACE(c.units);
        pager->SetNormalizedPosition(0);
        Update();
        DragForward(c.units);
        EXPECT_TRUE(pager->scrolling());
        harness.StepSeconds(1.1);
        EXPECT_FALSE(pager->scrolling());
        EXPECT_NEAR(pager->normalizedPosition(), c.target, 1e-5f);  // through the content's position
    }
    EXPECT_EQ(pager->GetCurrentPage(), 1);
    EXPECT_EQ(DotOn(), 1);
}

TEST_P(PageScrollTest, ADragThatEndsOnItsTargetStartsNoGlide) {
    harness.input().TouchDown(1, {960, 540});
    Update();
    harness.input().TouchMove(1, {935, 540});
    Update();
    harness.input().TouchUp(1, {935, 540});
    Update();
    EXPECT_FALSE(pager->scrolling());
}

TEST_P(PageScrollTest, ADotJumpsToItsPageAtOnce) {
    dots->toggleList()[3]->SetIsOn(true);
    EXPECT_FALSE(pager->scrolling());
    EXPECT_FLOAT_EQ(pager->normalizedPosition(), GetParam().page3);
    Update();
    EXPECT_EQ(DotOn(), 3);
}

INSTANTIATE_TEST_SUITE_P(Contents, PageScrollTest,
                         ::testing::Values(PagerCase{"Grid", false, 0.2f, 0.6f},
                                           PagerCase{"RecyclingList", true, 0.205f, 0.615f}),
                         [](const ::testing::TestParamInfo<PagerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrow::ui
