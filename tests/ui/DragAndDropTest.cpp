// Drag and drop between an element and the areas it passes: one finger owns a drag, the element
// snaps back on release, and only the area it was released over (and still listed in) gets it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "ui/widgets/DragAndDrop.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

// The tests call the pointer handlers directly, so each test decides which area is entered or left
// and in what order. The element starts at (5, 5) rather than at the origin, so a snap back to the
// start can be told from a reset to zero.
class DragAndDropTest : public ::testing::Test {
protected:
    DragAndDropTest()
        : element(Make<DragAndDrop>("Element")),
          areaA(Make<DropableArea>("AreaA")),
          areaB(Make<DropableArea>("AreaB")) {
        element.transform().SetLocalPosition({5, 5, 0});
        for (DropableArea* area : {&areaA, &areaB}) {
            // The position is read inside the callback, which lets a test tell whether the element
            // had already snapped back when the area was notified.
            area->onDrop = [this, area](DragAndDrop& item) {
                drops.push_back(area);
                droppedAt = {item.transform().localPosition().x, item.transform().localPosition().y};
            };
        }
    }
    template <class T>
    T& Make(const char* name) {
        RectTransform& rect = RectTransform::Create(name);
        rect.gameObject().AddComponent<engine::ui::Image>();
        return rect.gameObject().AddComponent<T>();
    }
    PointerEventData Finger(int id, Vector2 delta = {}) {
        PointerEventData data;
        data.pointerId = id;
        data.delta = delta;
        data.pointerDrag = &element.gameObject();
        return data;
    }
    void Begin(int id) {
        auto data = Finger(id);
        element.OnBeginDrag(data);
    }
    void Drag(int id, Vector2 delta) {
        auto data = Finger(id, delta);
        element.OnDrag(data);
    }
    void End(int id) {
        auto data = Finger(id);
        element.OnEndDrag(data);
    }
    // Enter and Exit act for finger 1, so they belong to a drag started with Begin(1).
    void Enter(DropableArea& area) {
        auto data = Finger(1);
        area.OnPointerEnter(data);
    }
    void Exit(DropableArea& area) {
        auto data = Finger(1);
        area.OnPointerExit(data);
    }
    Vector2 Position() const {
        return {element.transform().localPosition().x, element.transform().localPosition().y};
    }

    // Declared first because members are initialised in declaration order: the harness has to
    // exist before Make creates objects for the references below.
    testing::EngineHarness harness;
    DragAndDrop& element;
    DropableArea& areaA;
    DropableArea& areaB;
    std::vector<DropableArea*> drops;
    Vector2 droppedAt;
};

TEST_F(DragAndDropTest, OneFingerOwnsTheDragAndTheElementSnapsBack) {
    const auto& graphic = *element.gameObject().GetComponent<engine::ui::Image>();
    Begin(1);
    EXPECT_TRUE(element.isDragging());
    EXPECT_FALSE(graphic.raycastTarget());  // areas under it get the pointer
    // A second finger goes through a whole gesture while the first holds the element. Neither its
    // movement nor its release may count.
    Begin(2);
    Drag(2, {100, 100});
    End(2);
    EXPECT_TRUE(element.isDragging());
    EXPECT_EQ(element.dragFinggerID(), 1);
    Drag(1, {10, -3});
    Drag(1, {10, -3});
    // From (5, 5) two moves of (10, -3) give 5 + 20 = 25 and 5 - 6 = -1; the (100, 100) of finger
    // 2 is not in the sum.
    EXPECT_EQ(Position(), (Vector2{25, -1}));
    End(1);
    EXPECT_FALSE(element.isDragging());
    EXPECT_EQ(element.dragFinggerID(), DragAndDrop::kNoFinger);
    EXPECT_TRUE(graphic.raycastTarget());
    EXPECT_EQ(Position(), (Vector2{5, 5}));
    EXPECT_TRUE(drops.empty());  // released outside every area
}

TEST_F(DragAndDropTest, ReleasingOverAnAreaSnapsBackFirstAndThenDrops) {
    Begin(1);
    Drag(1, {40, 0});
    Enter(areaA);
    EXPECT_TRUE(areaA.isDragEnter());
    harness.Step();
    EXPECT_EQ(areaA.gameObject().GetComponent<engine::ui::Image>()->color(), engine::Color::red());
    End(1);
    EXPECT_EQ(drops, std::vector<DropableArea*>{&areaA});
    // The drag had taken the element to (45, 5), so (5, 5) proves that the snap back came before
    // the callback.
    EXPECT_EQ(droppedAt, (Vector2{5, 5}));
    EXPECT_FALSE(areaA.isDragEnter());
    EXPECT_FALSE(element.onDropItemForDropArea());
    harness.Step();
    EXPECT_EQ(areaA.gameObject().GetComponent<engine::ui::Image>()->color(), engine::Color::white());
}

TEST_F(DragAndDropTest, LeavingAnAreaOrEitherOfTwoOverlappingOnesCancelsTheDrop) {
    Begin(1);
    Enter(areaA);
    Exit(areaA);
    End(1);
    EXPECT_TRUE(drops.empty());

    // areaB is entered last and never left, yet the release drops nothing, because leaving areaA
    // has already cancelled the drop.
    Begin(1);
    Enter(areaA);
    Enter(areaB);
    Exit(areaA);  // clears the element's callback, whichever area set it
    End(1);
    EXPECT_TRUE(drops.empty());

    // A new drag over areaB works although its previous enter had no matching exit. The single
    // entry in drops also confirms that the two earlier rounds added none.
    Begin(1);
    Enter(areaB);
    End(1);
    EXPECT_EQ(drops, std::vector<DropableArea*>{&areaB});
}

TEST_F(DragAndDropTest, AnAreaEnabledAgainForgetsTheElementsOverIt) {
    Begin(1);
    Enter(areaA);
    // The area is switched off and on in mid-drag, with no pointer exit. The release must then
    // find no area to drop on.
    areaA.SetEnabled(false);
    areaA.SetEnabled(true);
    EXPECT_FALSE(areaA.isDragEnter());
    End(1);
    EXPECT_TRUE(drops.empty());
}

}  // namespace
}  // namespace kestrow::ui
