// The grid pager under scripted drags: a short drag glides back, a long one one page on and
// never more, the dots follow the page, and a dot jumps to its page at once.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/ScrollRect.h"
#include "ui/widgets/PageScroll.h"

namespace kestrow::ui {
namespace {

using engine::ui::RectTransform;

// A 400-unit view over one row of five 400-unit cells, with a row of page dots.
class PageScrollTest : public engine::ui::testing::UiTest {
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
        auto& grid = content.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
        grid.SetCellSize({400, 200});
        grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
        grid.SetConstraintCount(1);
        for (int i = 0; i < 5; ++i) {
            Child("Cell", {400, 200}, &content);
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

TEST_F(PageScrollTest, ADragGlidesOnePageOnOrBackToWhereItBegan) {
    EXPECT_EQ(pager->GetPageCount(), 5);
    EXPECT_EQ(dots->pageCount(), 5);
    EXPECT_EQ(DotOn(), 0);
    struct Case {
        float units;
        float target;
    };
    // A page is a fifth of the content; a drag must cover 0.2 of it.
    for (const Case& c : {Case{50, 0.0f}, Case{100, 0.2f}, Case{1500, 0.2f}}) {
        SCOPED_TRACE(c.units);
        pager->SetNormalizedPosition(0);
        Update();
        DragForward(c.units);
        EXPECT_TRUE(pager->scrolling());
        harness.StepSeconds(1.1);
        EXPECT_FALSE(pager->scrolling());
        EXPECT_FLOAT_EQ(pager->normalizedPosition(), c.target);
    }
    EXPECT_EQ(pager->GetCurrentPage(), 1);
    EXPECT_EQ(DotOn(), 1);
}

TEST_F(PageScrollTest, ADragThatEndsOnItsTargetStartsNoGlide) {
    harness.input().TouchDown(1, {960, 540});
    Update();
    harness.input().TouchMove(1, {935, 540});
    Update();
    harness.input().TouchUp(1, {935, 540});
    Update();
    EXPECT_FALSE(pager->scrolling());
}

TEST_F(PageScrollTest, ADotJumpsToItsPageAtOnce) {
    dots->toggleList()[3]->SetIsOn(true);
    EXPECT_FALSE(pager->scrolling());
    EXPECT_FLOAT_EQ(pager->normalizedPosition(), 0.6f);
    Update();
    EXPECT_EQ(DotOn(), 3);
}

}  // namespace
}  // namespace kestrow::ui
