// The event system: raycast order and filters, click on release, the drag threshold from the dpi,
// enter and exit, the wheel, selection and navigation keys, multi-clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui {
namespace {

// Writes "<object>:<event>" for every event it gets.
class Recorder final : public UIBehaviour,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public ISelectHandler,
                       public IDeselectHandler,
                       public ISubmitHandler,
                       public IMoveHandler {
public:
    // The vector belongs to the caller and is held by bare pointer. Recorders and Draggers of one
    // test share it, so its lines stand in the order in which the events were dispatched across
    // all objects.
    explicit Recorder(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    // The click count is kept in a field and not in the journal, so tests that compare journals
    // need not know it and the multi-click test can read the number directly.
    void OnPointerClick(PointerEventData& e) override {
        Note("Click");
        lastClickCount = e.clickCount;
    }
    void OnSelect(BaseEventData&) override { Note("Select"); }
    void OnDeselect(BaseEventData&) override { Note("Deselect"); }
    void OnSubmit(BaseEventData&) override { Note("Submit"); }
    // The direction is written as its enum number, so a changed order of the direction values
    // would change the expected text, such as "A:Move3" in the selection test.
    void OnMove(AxisEventData& e) override { Note("Move" + std::to_string(static_cast<int>(e.moveDir))); }
    int lastClickCount = 0;

private:
    void Note(const std::string& what) { m_journal->push_back(gameObject().name() + ":" + what); }
    std::vector<std::string>* m_journal;
};

// Takes drags, drops and the wheel but no enter, press or click. An object with only a Dragger
// therefore lets presses on its children stay with those children, while a drag that starts on
// them can still climb to it.
class Dragger final : public UIBehaviour,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler,
                      public IScrollHandler {
public:
    explicit Dragger(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Note("Drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }
    void OnScroll(PointerEventData& e) override {
        // The cast drops any fraction, so a wheel step of 3 reads "Scroll3" and one of 0.5 would
        // read "Scroll0".
        Note("Scroll" + std::to_string(static_cast<int>(e.scrollDelta.y)));
    }
    Vector2 lastDelta;

private:
    void Note(const std::string& what) { m_journal->push_back(gameObject().name() + ":" + what); }
    std::vector<std::string>* m_journal;
};

// The canvas spans the 1920 x 1080 screen in pixels: a child at the centre anchored position
// (x, y) covers screen points around (960 + x, 540 + y).
class EventSystemTest : public testing::UiTest {
protected:
    // The canvas needs a raycaster before its graphics can be hit, and touches need both the input
    // module and the event system. The closing Update() runs one frame with these in place before
    // a test adds its own objects.
    EventSystemTest() {
        canvas.gameObject().AddComponent<GraphicRaycaster>();
        GameObject& go = GameObject::Create("EventSystem");
        go.AddComponent<StandaloneInputModule>();
        eventSystem = &go.AddComponent<EventSystem>();
        Update();
    }
    // Adds an Image without a sprite, which takes raycasts over its whole rect by default. The
    // centre is an anchored position, so {300, 0} on the canvas is screen point (1260, 540).
    Image& Target(const std::string& name, Vector2 centre, Vector2 size, RectTransform* parent = nullptr) {
        RectTransform& rt = Child(name, size, parent);
        rt.SetAnchoredPosition(centre);
        return rt.gameObject().AddComponent<Image>();
    }
    Recorder& Record(Component& c) { return c.gameObject().AddComponent<Recorder>(&journal); }
    // Asks the event system directly, with no input and no frame. It sees graphics as the last
    // Update() left them, so tests call Update() after building objects. The names keep the order
    // of the results, front first.
    std::vector<std::string> Hits(Vector2 screen) {
        PointerEventData data(eventSystem);
        data.position = screen;
        std::vector<RaycastResult> results;
        eventSystem->RaycastAll(data, results);
        std::vector<std::string> names;
        for (const auto& r : results) {
            names.push_back(r.gameObject->name());
        }
        return names;
    }
    // One frame with a touch event.
    void Down(int id, Vector2 p) {
        // The touch is set first and then the frame reads it. With one event to a frame, a test
        // can call Take() between steps and see exactly what that step caused.
        harness.input().TouchDown(id, p);
        Update();
    }
    void Move(int id, Vector2 p) {
        harness.input().TouchMove(id, p);
        Update();
    }
    void Up(int id, Vector2 p) {
        harness.input().TouchUp(id, p);
        Update();
    }
    // Hands over the lines and leaves the journal empty, so the next check sees only newer events.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    EventSystem* eventSystem = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(EventSystemTest, RaycastsFrontFirstAndOnlyTargetsThatTakeThem) {
    // Siblings created later lie in front. Back covers x from 860 to 1060 and Front from 910 to
    // 1110, so 960 hits both, 880 only Back and 1500 neither. Ghost lies in front of both at 960
    // but is no raycast target.
    Target("Back", {0, 0}, {200, 200});
    Target("Front", {50, 0}, {200, 200});
    Target("Ghost", {0, 0}, {50, 50}).SetRaycastTarget(false);
    Update();
    EXPECT_EQ(Hits({960, 540}), (Journal{"Front", "Back"}));
    EXPECT_EQ(Hits({880, 540}), (Journal{"Back"}));
    EXPECT_EQ(Hits({1500, 540}), (Journal{}));

    // A group that does not block raycasts hides its subtree.
    RectTransform& group = Child("Group", {400, 400});
    group.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Target("InGroup", {0, 0}, {100, 100}, &group);
    // A canvas drawn later wins over the first, whatever the depth.
    Canvas& top = Canvas::Create("Top");
    top.SetSortingOrder(5);
    top.gameObject().AddComponent<GraphicRaycaster>();
    // Only 10 x 10 in size, but it covers the tested centre point. InGroup covers that point too
    // and comes after Front among the siblings, so without its group's setting it would be listed
    // before Front.
    Target("OnTop", {0, 0}, {10, 10}, &top.rectTransform());
    Update();
    EXPECT_EQ(Hits({960, 540}), (Journal{"OnTop", "Front", "Back"}));
}

// A raycaster with a hook after the base raycast, and a graphic that draws nothing.
class HookedRaycaster final : public Cloneable<HookedRaycaster, GraphicRaycaster> {
public:
    // Shows that the event system reached this override and not just the base raycast, which would
    // give the same hits.
    int calls = 0;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) override {
        // The base goes first, so code placed after it finds the hits of this canvas already in
        // the results.
        GraphicRaycaster::Raycast(e, results);
        ++calls;
    }
};
class Invisible final : public Cloneable<Invisible, MaskableGraphic> {
protected:
    // Leaves the mesh without vertices. Hits are decided by the rect and not by the mesh, so the
    // object still blocks what lies below it.
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

TEST_F(EventSystemTest, RaycastersCanBeExtendedAndGraphicsCanLeaveRaycasts) {
    Canvas& popup = Canvas::Create("Popup");
    popup.SetSortingOrder(1);
    auto& hooked = popup.gameObject().AddComponent<HookedRaycaster>();
    RectTransform& area = Child("Blocker", {300, 300}, &popup.rectTransform());
    area.gameObject().AddComponent<Invisible>();
    Image& under = Target("Under", {0, 0}, {100, 100});
    Update();
    EXPECT_EQ(Hits({960, 540}), (Journal{"Blocker", "Under"}));  // the invisible graphic takes touches
    EXPECT_GT(hooked.calls, 0);
    // Takes the graphic off the canvas's list that raycasts go through, while the component stays
    // enabled. The next check sees this without an Update().
    GraphicRegistry::UnregisterGraphicForCanvas(&canvas, under);
    EXPECT_EQ(Hits({960, 540}), (Journal{"Blocker"}));
    // Switching the component off and on registers it with its canvas again, which undoes the call
    // above.
    under.SetEnabled(false);
    under.SetEnabled(true);
    Update();
    EXPECT_EQ(Hits({960, 540}).size(), 2u);
}

TEST_F(EventSystemTest, MasksClipRaycastsOfTheirChildren) {
    // Both halves use a child of 400 x 400 under a clip of 100 x 100. Mask covers x from 910 to
    // 1010 and Inner from 760 to 1160, so 1110 lies in Inner but is clipped away. Mask has an
    // Image of its own and is hit as well.
    Image& mask = Target("Mask", {0, 0}, {100, 100});
    mask.gameObject().AddComponent<Mask>();
    Target("Inner", {0, 0}, {400, 400}, &mask.rectTransform());
    RectTransform& clip = Child("Clip", {100, 100});
    // Moves the second clip to screen x 1410 to 1510, well away from the first. Clip has no
    // graphic, so only its child shows up in the hits. Point 1610 is inside Clipped, which reaches
    // 1660, but outside the clip.
    clip.SetAnchoredPosition({500, 0});
    clip.gameObject().AddComponent<RectMask2D>();
    Target("Clipped", {0, 0}, {400, 400}, &clip);
    Update();
    EXPECT_EQ(Hits({960, 540}), (Journal{"Inner", "Mask"}));
    EXPECT_EQ(Hits({960 + 150, 540}), (Journal{}));
    EXPECT_EQ(Hits({1460, 540}), (Journal{"Clipped"}));
    EXPECT_EQ(Hits({1460 + 150, 540}), (Journal{}));
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
    Record(Target("A", {0, 0}, {100, 100}));
    Record(Target("B", {300, 0}, {100, 100}));
    Update();  // drawn, so raycasts see them
    Down(1, {960, 540});
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down"}));
    // A lifted touch no longer points at anything, so Exit follows the click in the same frame.
    Up(1, {960, 540});
    EXPECT_EQ(Take(), (Journal{"A:Up", "A:Click", "A:Exit"}));

    Down(1, {960, 540});
    // The pointer crosses from A to B while the press stays with A. Enter and Exit follow the
    // pointer, Up goes to the pressed object, and since the release is over B neither of them gets
    // a click.
    Move(1, {1260, 540});
    Up(1, {1260, 540});
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up", "B:Exit"}));
}

TEST_F(EventSystemTest, PressesWalkUpToTheFirstHandler) {
    Image& parent = Target("Parent", {0, 0}, {300, 300});
    Record(parent);
    // Child is the front hit but has no handlers, so the events climb to Parent. The click counts
    // too, because press and release lead to the same handler.
    Target("Child", {0, 0}, {50, 50}, &parent.rectTransform());
    Update();  // drawn, so raycasts see them
    Down(1, {960, 540});
    Up(1, {960, 540});
    EXPECT_EQ(Take(), (Journal{"Parent:Enter", "Parent:Down", "Parent:Up", "Parent:Click", "Parent:Exit"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdFromTheDpiAndCancelsTheClick) {
    // 320 dpi: a sixteenth of an inch is 20 pixels.
    EXPECT_EQ(eventSystem->pixelDragThreshold(), 20);
    Image& list = Target("List", {0, 0}, {600, 600});
    // List has no Recorder and Button has no drag handler, so one touch on Button is split: the
    // press goes to Button, the drag to List.
    list.gameObject().AddComponent<Dragger>(&journal);
    Record(Target("Button", {0, 0}, {100, 100}, &list.rectTransform()));
    Image& bin = Target("Bin", {250, 0}, {50, 50});
    bin.gameObject().AddComponent<Dragger>(&journal);

    Update();  // drawn, so raycasts see them
    Down(1, {960, 540});
    Move(1, {975, 540});  // 15 pixels: not yet
    EXPECT_EQ(Take(), (Journal{"Button:Enter", "Button:Down"}));
    // Now 25 pixels from the press, past the threshold of 20. Button gets its Up right after
    // BeginDrag, which ends the press early, so the later release gives no click. The first Drag
    // comes in the same frame.
    Move(1, {985, 540});
    EXPECT_EQ(Take(), (Journal{"List:BeginDrag", "Button:Up", "List:Drag"}));
    // This is the centre of Bin, at 960 + 250. Button is left behind, yet the drag stays with
    // List, where it began.
    Move(1, {1210, 540});
    EXPECT_EQ(Take(), (Journal{"Button:Exit", "List:Drag"}));
    // The object under the pointer gets Drop before the dragged one gets EndDrag, so a drop
    // handler runs while the drag is still open.
    Up(1, {1210, 540});
    EXPECT_EQ(Take(), (Journal{"Bin:Drop", "List:EndDrag"}));

    // With a threshold of 100 a 40 pixel move is no drag. Button reaches from 910 to 1010, so the
    // release at 1000 is still over it and clicks.
    eventSystem->SetPixelDragThreshold(100);
    Down(1, {960, 540});
    Move(1, {1000, 540});  // 40 pixels, still on the button
    Up(1, {1000, 540});
    EXPECT_EQ(Take(), (Journal{"Button:Enter", "Button:Down", "Button:Up", "Button:Click", "Button:Exit"}));
}

TEST_F(EventSystemTest, MouseHoversAndTheWheelScrollsTheHandlerAbove) {
    Image& list = Target("List", {0, 0}, {600, 600});
    list.gameObject().AddComponent<Dragger>(&journal);
    Record(Target("Item", {0, 0}, {100, 100}, &list.rectTransform()));
    Update();  // drawn, so raycasts see them
    harness.input().SetMousePosition({960, 540});
    Update();
    EXPECT_EQ(Take(), (Journal{"Item:Enter"}));
    // Item is under the pointer but takes no scroll events, so the wheel climbs to List. The mouse
    // has not moved, so no Enter is repeated.
    harness.input().SetMouseScrollDelta({0, 3});
    Update();
    EXPECT_EQ(Take(), (Journal{"List:Scroll3"}));
    // List ends at x = 1260, so the mouse is now over nothing at all.
    harness.input().SetMousePosition({1500, 540});
    Update();
    EXPECT_EQ(Take(), (Journal{"Item:Exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, SelectionMovesAndKeysGoToTheSelectedObject) {
    Recorder& a = Record(Target("A", {0, 0}, {100, 100}));
    Record(Target("B", {300, 0}, {100, 100}));
    Update();  // drawn, so raycasts see them
    eventSystem->SetSelectedGameObject(&a.gameObject());
    eventSystem->SetSelectedGameObject(&a.gameObject());  // no change, no events
    EXPECT_EQ(Take(), (Journal{"A:Select"}));
    // Both keys are down in the same frame. Return is pressed first here, yet Move is sent before
    // Submit, so the journal shows the order of the module and not that of the keys.
    harness.input().PressKey(KeyCode::Return);
    harness.input().PressKey(KeyCode::DownArrow);
    Update();
    EXPECT_EQ(Take(), (Journal{"A:Move3", "A:Submit"}));
    // Pressing something else that takes selections deselects A; it is up to B to select itself.
    Down(1, {1260, 540});
    // Deselect comes first, before the Enter and Down of the newly pressed object. Recorder only
    // writes down events and never selects itself, so the selection ends up null.
    EXPECT_EQ(Take(), (Journal{"A:Deselect", "B:Enter", "B:Down"}));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, QuickPressesOnOneObjectCountUp) {
    Recorder& a = Record(Target("A", {0, 0}, {100, 100}));
    Update();  // drawn, so raycasts see them
    // The presses are only frames apart and hit the same object, so each one adds to the count
    // that its click reports.
    for (int expected : {1, 2, 3}) {
        Down(1, {960, 540});
        Up(1, {960, 540});
        EXPECT_EQ(a.lastClickCount, expected);
    }
    // A pause of one second is too long for a multi-click, so the next press starts again at 1.
    harness.StepSeconds(1.0);
    Down(1, {960, 540});
    Up(1, {960, 540});
    EXPECT_EQ(a.lastClickCount, 1);
}

TEST_F(EventSystemTest, ADestroyedTargetEndsThePressQuietly) {
    Image& a = Target("A", {0, 0}, {100, 100});
    Record(a);
    Update();  // drawn, so raycasts see them
    Down(1, {960, 540});
    // Destroy takes effect at the end of a frame, so the Update() below lets A go before the touch
    // is lifted. The release then finds no pressed object and writes no Up, Click or Exit.
    Object::Destroy(&a.gameObject());
    Update();
    Up(1, {960, 540});
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down"}));
}

}  // namespace
}  // namespace kestrow::engine::ui
