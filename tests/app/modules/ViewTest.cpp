// The game view base with its camera-space twin, list items' event routing and counted
// references.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/Reference.h"
#include "app/modules/ModuleComponents.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/modules/View.h"
#include "app/text/GameText.h"
#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// The view under test. It answers a single variable, so a keyed text with two placeholders shows
// both outcomes of a lookup: one filled in, the other left as it was written.
class HallView : public engine::Cloneable<HallView, View> {
public:
    int refreshes = 0;
    int wins = 0;

    // Returning false tells the caller that the key is unknown and leaves `variable` untouched.
    // The redraw test relies on this: in "Wins: {wins} {losses}" only the first placeholder
    // becomes a number, and "{losses}" stays in the text.
    bool GetVariable(std::string_view key, std::string& variable) const override {
        if (key != "wins") {
            return false;
        }
        variable = std::to_string(wins);
        return true;
    }

protected:
    void OnRefresh() override { ++refreshes; }
};

// Records the name of each UI event that reaches it, so a test can check which route delivered a
// click. Names outside its two registered handlers count as unknown, which the relay test uses
// with "OnNothing".
class HallMediator : public framework::UIMediator<HallView> {
public:
    explicit HallMediator(HallView* view) : UIMediator(view) {
        RegisterUIHandler("OnClickModel", [this](framework::UIArgs) { clicks.push_back("OnClickModel"); });
        RegisterUIHandler("OnClickRow", [this](framework::UIArgs) { clicks.push_back("OnClickRow"); });
    }
    std::vector<std::string> clicks;
};

// A list row with handlers of its own. They run only when the list has set no callback that takes
// the event, and `calls` shows whether that happened.
class RowItem : public engine::Cloneable<RowItem, EventHandleItem> {
public:
    // The strings are the names OnEvent looks up, so they must match the sender names in the
    // routing cases. "OnClickRow" and "OnClickNowhere" are left out on purpose: the first can be
    // served only by a list callback, the second by nothing.
    RowItem() {
        RegisterHandlers<RowItem>({
            {"OnClickDetail", &RowItem::OnClickDetail},
            {"OnToggleMark", &RowItem::OnToggleMark},
        });
    }
    void OnClickDetail() { calls.push_back("OnClickDetail"); }
    void OnToggleMark() { calls.push_back("OnToggleMark"); }
    std::vector<std::string> calls;
};

// Gives each test a fresh registry holding one module, "Hall", made of a 400 x 200 view and its
// mediator. The view has no UI root above it, so its centre lies at the world origin and expected
// positions can be worked out by hand.
class ViewTest : public ::testing::Test {
protected:
    // The order matters: the registry must exist before the controller is registered, and the view
    // component before the mediator that is built over it.
    void SetUp() override {
        framework::GameFacade::CreateInstance();
        RectTransform& root = RectTransform::Create("HallView");
        root.SetSizeDelta(Vector2(400, 200));  // pivot in the middle: lower-left at (-200, -100)
        view = &root.gameObject().AddComponent<HallView>();
        mediator = framework::MediatorBase::Create<HallMediator>(view);
        framework::GameFacade::instance()->RegisterLogicController("Hall", mediator, 0);
    }
    // Runs while the fixture's members are still alive, so the registry goes before the engine
    // harness does. The harness is declared first among the members and is therefore destroyed
    // last, after the test's own hold on the mediator.
    void TearDown() override { framework::GameFacade::DestroyInstance(); }

    // `at` is relative to the parent, so offsets add up through nesting: Effect at (10, 20) inside
    // Panel at (50, 0) lies at (60, 20) from the centre of the view.
    RectTransform& Child(const std::string& name, RectTransform* parent, Vector2 at) {
        RectTransform& rect = RectTransform::Create(name, parent);
        rect.SetAnchoredPosition(at);
        return rect;
    }

    ::kestrow::testing::EngineHarness harness;
    // Not owned: the component belongs to its game object, and the pointer must not be used once a
    // test has destroyed that object.
    HallView* view = nullptr;
    std::shared_ptr<HallMediator> mediator;
};

// Covers both ways an object can enter the twin: a direct child of the view keeps its local
// layout, while a deeper one has its position recomputed because its old parent no longer
// contributes an offset.
TEST_F(ViewTest, ObjectsMoveIntoOneTwinKeepingTheirPlace) {
    RectTransform& viewRect = *view->gameObject().GetComponent<RectTransform>();
    RectTransform& model = Child("Model", &viewRect, Vector2(30, 40));
    RectTransform& panel = Child("Panel", &viewRect, Vector2(50, 0));
    RectTransform& effect = Child("Effect", &panel, Vector2(10, 20));
    GameObject& spark = Child("Spark", &effect, Vector2(0, 0)).gameObject();
    // Inactive on purpose, and never passed to AddToCameraSpace itself: the layer check at the end
    // shows that a move also reaches hidden descendants.
    spark.SetActive(false);

    view->AddToCameraSpace(model.gameObject());
    GameObject* twin = view->CameraSpaceRoot();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->name(), "HallView");
    EXPECT_EQ(twin->GetComponent<RectTransform>()->sizeDelta(), Vector2(400, 200));
    // A direct child keeps its local layout.
    EXPECT_EQ(model.transform().parent(), &twin->transform());
    EXPECT_EQ(model.anchoredPosition(), Vector2(30, 40));

    // A grandchild keeps its place on the screen: its UI-space position from the lower-left
    // corner (the view, without a UI root, sits at the world origin, the screen's centre).
    engine::Screen::SetResolution(1920, 1080);
    // Has to follow SetResolution, so that the conversion below works with half of 1920 x 1080,
    // that is (960, 540), as the distance from the corner to the centre.
    UIConfig::CheckUpdateScreenParameters();
    view->AddToCameraSpace(effect.gameObject());
    // The second move reuses the twin made by the first one; a view has one twin however many
    // objects it hands over.
    EXPECT_EQ(view->CameraSpaceRoot(), twin);
    EXPECT_EQ(effect.transform().parent(), &twin->transform());
    // Both anchors at (0, 0) make the anchored position count from the twin's lower-left corner.
    // Effect was (60, 20) from the centre, so it ends at (1020, 560).
    EXPECT_EQ(effect.anchorMin(), Vector2(0, 0));
    EXPECT_EQ(effect.anchorMax(), Vector2(0, 0));
    EXPECT_EQ(effect.anchoredPosition(), Vector2(60 + 960, 20 + 540));
    for (GameObject* obj : {&model.gameObject(), &effect.gameObject(), &spark}) {
        EXPECT_EQ(obj->layer(), View::kCameraSpaceLayer) << obj->name();
    }
}

// The twin is a separate object outside the view's hierarchy, so activity, events and destruction
// have to be carried over to it explicitly; the three parts of the test check one each.
TEST_F(ViewTest, TheTwinFollowsTheViewAndPassesItsEventsToTheMediator) {
    RectTransform& viewRect = *view->gameObject().GetComponent<RectTransform>();
    view->AddToCameraSpace(Child("Model", &viewRect, Vector2(0, 0)).gameObject());
    // A handle rather than a plain pointer, because the last check asks about the twin after it is
    // destroyed: the handle then reads null, where a pointer would dangle.
    engine::Handle<GameObject> twin(view->CameraSpaceRoot());

    mediator->Close();
    EXPECT_FALSE(twin->activeSelf());
    mediator->Open();
    EXPECT_TRUE(twin->activeSelf());

    auto* relay = twin->GetComponent<View3DComponent>();
    ASSERT_NE(relay, nullptr);
    // The relay's result tells whether the mediator had a handler of that name. An unknown name
    // gives false and a log entry that names the template, not an exception.
    EXPECT_TRUE(relay->OnEvent("OnClickModel", {}));
    EXPECT_EQ(mediator->clicks, (std::vector<std::string>{"OnClickModel"}));
    ::kestrow::testing::LogCapture log;
    EXPECT_FALSE(relay->OnEvent("OnNothing", {}));  // not in the mediator's table
    EXPECT_TRUE(log.Contains("no UI handler named 'OnNothing' (called from the template HallView)"));

    // Only the view's object is destroyed here. The twin has to go with it, and the check comes
    // after a frame step so that the destruction has been carried out.
    engine::Object::Destroy(&view->gameObject());
    harness.Step();
    EXPECT_EQ(twin.Get(), nullptr);
}

// The relay is added by hand and given no view, so it has nobody to pass the event to and must
// report it as not handled.
TEST_F(ViewTest, ARelayWhoseViewIsGoneDoesNothing) {
    GameObject& orphan = GameObject::Create("Orphan");
    EXPECT_FALSE(orphan.AddComponent<View3DComponent>().OnEvent("OnClickModel", {}));
}

// One redraw is checked against texts that are easy to miss or that take another path: keys with
// and without the # marks, a key with no table row, an unknown colour, a hidden parent and a label
// moved to the twin.
TEST_F(ViewTest, ARedrawFillsTheKeyedTextsOfTheViewAndItsTwin) {
    testing::SampleLanguage language;
    ASSERT_TRUE(language.ready);
    RectTransform& viewRect = *view->gameObject().GetComponent<RectTransform>();
    // Every text starts as "as made", so one that the redraw passes over can be told from one that
    // it filled.
    auto text = [&](const std::string& name, RectTransform* parent, const std::string& key) -> GameText& {
        GameText& t = Child(name, parent, Vector2(0, 0)).gameObject().AddComponent<GameText>();
        t.SetText("as made");
        t.SetTextKey(key);
        return t;
    };
    GameText& title = text("Title", &viewRect, "#GENRAL_OK#");
    GameText& wins = text("Wins", &viewRect, "Wins: {wins} {losses}");  // no row: the key is the template
    GameText& plain = text("Plain", &viewRect, "");
    GameText& tinted = text("Tinted", &viewRect, "GENRAL_CANCEL");
    tinted.SetTextColorId(21);
    GameText& badTint = text("BadTint", &viewRect, "GENRAL_OK");
    badTint.SetTextColorId(999);
    RectTransform& hidden = Child("Hidden", &viewRect, Vector2(0, 0));
    GameText& inHidden = text("InHidden", &hidden, "GENRAL_CANCEL");
    // Hidden only after its label is made. The label must still be filled, otherwise it would show
    // stale text when its parent is turned on later.
    hidden.gameObject().SetActive(false);
    RectTransform& model = Child("Model", &viewRect, Vector2(0, 0));
    GameText& inTwin = text("Label", &model, "MATCHING_SEARCHING");
    // Takes the label out of the view's own hierarchy, so a redraw that walked only the view's
    // children would no longer find it.
    view->AddToCameraSpace(model.gameObject());

    ::kestrow::testing::LogCapture log;
    view->wins = 12;
    mediator->Open();
    // Redraws within the call, so the texts can be read on the next line; Invalidate, used further
    // down, needs a frame step first.
    view->InvalidateNow();
    EXPECT_EQ(title.text(), "OK");
    EXPECT_EQ(wins.text(), "Wins: 12 {losses}");
    EXPECT_EQ(plain.text(), "as made");
    EXPECT_EQ(tinted.text(), "Cancel");
    EXPECT_EQ(tinted.color(), config::TableTextColor::Get(21)->value);
    EXPECT_EQ(badTint.text(), "OK");  // an unknown colour is reported, the text still filled
    EXPECT_TRUE(log.Contains("no TableTextColor row 999"));
    EXPECT_EQ(inHidden.text(), "Cancel");
    EXPECT_EQ(inTwin.text(), "Searching for players...");

    // Each redraw reads the values again.
    view->wins = 13;
    // The text now reads "Wins: 12 {losses}", without the {wins} placeholder. Getting 13 proves
    // that each redraw starts again from the key and not from the text it last produced.
    view->Invalidate();
    harness.Step();
    EXPECT_EQ(wins.text(), "Wins: 13 {losses}");
}

// The event's name decides which callbacks are considered: with the same two click callbacks set,
// "OnClickRow" goes to onClick, while "OnToggleMark" ignores both and falls through to the item's
// handler.
TEST_F(ViewTest, ListItemsRouteByHandlerName) {
    struct Case {
        const char* name;
        bool withOnClick, withOnClickEvent, withOnToggleEvent;
        const char* sender;
        // The expected result of OnEvent: true only when the item's own handler ran. An event
        // taken by a list callback gives false, just as an unknown name does, so false alone does
        // not mean that the event was lost.
        bool reported;
        std::vector<std::string> seen;  // list callbacks, then the item's own handlers
    };
    const Case cases[] = {
        {"onClick wins", true, true, false, "OnClickRow", false, {"onClick"}},
        {"onClickEvent with the name", false, true, false, "OnClickRow", false, {"onClickEvent OnClickRow"}},
        {"no callback: the item's handler", false, false, false, "OnClickDetail", true, {"OnClickDetail"}},
        {"toggle callback", true, true, true, "OnToggleMark", false, {"onToggleEvent OnToggleMark"}},
        {"no toggle callback: the item's handler", true, true, false, "OnToggleMark", true, {"OnToggleMark"}},
        {"unknown name", false, false, false, "OnClickNowhere", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each case, so neither callbacks nor recorded calls carry over from the
        // case before.
        RowItem& item = GameObject::Create("Row").AddComponent<RowItem>();
        std::vector<std::string> seen;
        if (c.withOnClick) {
            item.onClick = framework::Callback<>([&seen] { seen.push_back("onClick"); });
        }
        if (c.withOnClickEvent) {
            item.onClickEvent = framework::Callback<const std::string&>(
                [&seen](const std::string& name) { seen.push_back("onClickEvent " + name); });
        }
        if (c.withOnToggleEvent) {
            item.onToggleEvent = framework::Callback<const std::string&>(
                [&seen](const std::string& name) { seen.push_back("onToggleEvent " + name); });
        }
        EXPECT_EQ(item.OnEvent(c.sender, {}), c.reported);
        // Joining both records in one vector also catches an event that is delivered twice: a
        // callback and the item's handler both running would leave two entries where one is
        // expected.
        seen.insert(seen.end(), item.calls.begin(), item.calls.end());
        EXPECT_EQ(seen, c.seen);
    }
}

// Wires a row the way a list would, by forwarding the name to the mediator. The row has no
// "OnClickRow" handler, so the recorded click can only have come through the callback.
TEST_F(ViewTest, AListItemsClickReachesItsMediatorsHandler) {
    RowItem& item = GameObject::Create("Row").AddComponent<RowItem>();
    item.onClickEvent = framework::Callback<const std::string&>(
        [this](const std::string& name) { mediator->Invoke(name, {}); });
    item.OnEvent("OnClickRow", {});
    EXPECT_EQ(mediator->clicks, (std::vector<std::string>{"OnClickRow"}));
}

// The callback stands for freeing the resource and `removed` counts its runs. The count goes 0, 1,
// 0 and triggers it once.
TEST(ReferenceTest, RemovalFollowsTheCountUnlessKept) {
    int removed = 0;
    Reference<int> atlas("Common", 7, [&removed](Reference<int>&) { ++removed; });
    atlas.Increase();
    atlas.Decrease();
    EXPECT_EQ(removed, 1);
    atlas.Decrease();  // a surplus release at 0 must not remove a second time
    EXPECT_EQ(atlas.ReferenceCount(), 0);
    EXPECT_EQ(removed, 1);

    // With the flag set, a count that returns to 0 removes nothing. An explicit Remove still does:
    // it drops the remaining reference, sets the count to 0 and runs the callback, which makes the
    // second removal. Name and value stay readable afterwards.
    atlas.neverRemove = true;
    atlas.Increase();
    atlas.Decrease();
    EXPECT_EQ(removed, 1);
    atlas.Increase();
    atlas.Remove();
    EXPECT_EQ(atlas.ReferenceCount(), 0);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(atlas.name(), "Common");
    EXPECT_EQ(atlas.value, 7);
}

}  // namespace
}  // namespace kestrow::app

namespace kestrow::app {
namespace {

// Runs the same closer without and with a delay. At 1/30 s a frame, 0.5 s is 15 frames; one more
// is expected before the module is seen closed, hence 16, with a frame of tolerance.
TEST_F(ViewTest, AutoCloseClosesTheModuleOnItsEvent) {
    struct Case {
        float delay;
        int framesToClose;  // 0: in the dispatch that sends the event
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 16}}) {
        SCOPED_TRACE(c.delay);
        // The previous pass ended with the module closed, so each pass has to open it again.
        mediator->Open();
        GameObject& closer = GameObject::Create("Closer");
        // The component is given just an event name and a delay; its place under the view is the
        // only link to the Hall module that the test sets up.
        closer.transform().SetParent(&view->transform(), false);
        auto& autoClose = closer.AddComponent<AutoCloseModule>();
        autoClose.eventName = "Event.Mail.MailRead";
        autoClose.delay = c.delay;
        harness.Step();  // its first frame subscribes
        auto* bus = framework::EventManager::instance();
        bus->Send("Event.Mail.Other");
        EXPECT_TRUE(mediator->IsActive());
        bus->Send("Event.Mail.MailRead");
        int frames = 0;
        // With no delay the module is already closed here and the loop body never runs. The limit
        // of 100 frames turns a module that never closes into a failed check instead of a hang.
        while (mediator->IsActive() && frames < 100) {
            harness.Step();  // 1/30 s
            ++frames;
        }
        EXPECT_FALSE(mediator->IsActive());
        EXPECT_NEAR(frames, c.framesToClose, 1);
        // The closer must be gone before the next pass: the one without delay would otherwise
        // answer the same event at once and spoil the count for the delayed one.
        engine::Object::Destroy(&closer);
        harness.Step();
    }
    mediator->Open();
    framework::EventManager::instance()->Send("Event.Mail.MailRead");  // the closers are gone
    EXPECT_TRUE(mediator->IsActive());
}

// Follows component fields from template text through parsing and instantiation, including a
// reference from one component to another object of the same template.
TEST_F(ViewTest, ModuleComponentsComeFromTemplates) {
    auto& types = harness.engine().templateTypes();
    // Must come before ReadTemplate, which looks up each component by the type name given in the
    // text.
    RegisterModuleTemplateTypes(types);
    GameObject& templ =
        engine::templates::ReadTemplate(R"({"template": 1, "root": {"name": "Mail", "components": [
        {"type": "AutoCloseModule", "fields": {"eventName": "Event.Mail.MailRead", "delay": 2.5}}],
        "children": [{"name": "Spinner", "components": [{"type": "UIWaitForAsyncResource",
            "fields": {"imageTransform": {"ref": 7}}}],
            "children": [{"name": "Image", "transform": {"id": 7}}]},
          {"name": "Label", "components": [{"type": "GameText",
            "fields": {"text": "Mail", "fontSize": 30, "textKey": "#MAIL_TITLE#", "textColor": 21}}]}]}})",
                                        "Mail", types);
    // The checks read the copy, not the template, so they cover both the parsing of the fields and
    // their copying.
    GameObject& copy = engine::Object::Instantiate(templ);
    auto* autoClose = copy.GetComponent<AutoCloseModule>();
    ASSERT_NE(autoClose, nullptr);
    EXPECT_EQ(autoClose->eventName, "Event.Mail.MailRead");
    EXPECT_EQ(autoClose->delay, 2.5f);
    auto* spinner = copy.GetComponentInChildren<UIWaitForAsyncResource>(true);
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(spinner->imageTransform.Get(), nullptr);
    EXPECT_EQ(spinner->imageTransform->gameObject().name(), "Image");
    // The reference to id 7 has to be redirected on instantiation: it must lead to the Image under
    // this copy and not to the one in the template.
    EXPECT_TRUE(spinner->imageTransform->IsChildOf(copy.transform()));
    auto* label = copy.GetComponentInChildren<GameText>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textKey(), "#MAIL_TITLE#");
    // Nothing has redrawn the label, so it still shows its authored text while the key is merely
    // stored beside it.
    EXPECT_EQ(label->text(), "Mail");
    EXPECT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->textColor(), 21);
}

TEST_F(ViewTest, TheSpinnerTurnsUntilHiddenOrTimedOut) {
    GameObject& spinnerObj = GameObject::Create("Spinner");
    GameObject& image = GameObject::Create("Image");
    image.transform().SetParent(&spinnerObj.transform(), false);
    auto& spinner = spinnerObj.AddComponent<UIWaitForAsyncResource>();
    // Set before the first frame step, so the component has its image by the time it first runs.
    spinner.imageTransform = &image.transform();
    harness.Step();  // hides itself on its first frame
    EXPECT_FALSE(spinner.IsShow());
    EXPECT_FALSE(spinnerObj.activeSelf());

    // The position is applied to the image and not to the spinner's own object, as the check on
    // localPosition shows.
    spinner.Show(engine::Vector3(5, 6, 0), 0.0f);  // never times out
    for (int i = 0; i < 300 + 8; ++i) {            // ten whole turns, then 8 frames of 12 degrees
        harness.Step();
    }
    EXPECT_TRUE(spinner.IsShow());
    // At 12 degrees a frame a turn takes 30 frames, so 300 frames cancel out and the last 8 leave
    // 96 degrees. Turning clockwise lowers z, which gives 264.
    EXPECT_NEAR(image.transform().localEulerAngles().z, 360.0f - 96.0f, 0.5f);  // clockwise
    EXPECT_EQ(image.transform().localPosition(), engine::Vector3(5, 6, 0));
    spinner.Hide();
    EXPECT_FALSE(spinnerObj.activeSelf());
    // Hiding also resets the angle, so the next Show starts from an upright image.
    EXPECT_EQ(image.transform().localRotation(), engine::Quaternion::identity());

    spinner.Show(1.0f);
    int frames = 0;
    while (spinner.IsShow() && frames < 100) {
        harness.Step();
        ++frames;
    }
    EXPECT_FALSE(spinner.IsShow());
    EXPECT_NEAR(frames, 31, 1);  // 1 s of 1/30 s frames, then the hiding frame
}

}  // namespace
}  // namespace kestrow::app
