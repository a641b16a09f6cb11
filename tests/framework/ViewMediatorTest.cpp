#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::framework {
namespace {

class TestView : public engine::Cloneable<TestView, ViewBase> {
public:
    int refreshes = 0;
    int updates = 0;

protected:
    void Refresh() override { ++refreshes; }
    void OnUpdate() override { ++updates; }
};

class TestMediator : public UIMediator<TestView> {
public:
    explicit TestMediator(TestView* view, bool invalidateOnAll = true)
        : UIMediator<TestView>(view), m_invalidateOnAll(invalidateOnAll) {
        RegisterUIHandler<&TestMediator::OnClick>("OnClick", this);
    }
    bool InvalidateWhenInvalidateAll() const override { return m_invalidateOnAll; }
    void OnInit() override {
        eventObserver()->Register("Event.Test.Ping", Callback<>([this] { ++pings; }));
    }

    std::vector<std::string> log;
    int pings = 0;
    std::vector<int> clicks;

protected:
    void OnOpen(const Body& data) override {
        log.push_back("OnOpen " + std::to_string(data.has_value() ? std::any_cast<int>(data) : -1));
    }
    void OnClosed() override { log.push_back("OnClosed"); }

private:
    void OnClick(UIArgs args) {
        for (const Body& arg : args) {
            clicks.push_back(std::any_cast<int>(arg));
        }
    }
    bool m_invalidateOnAll;
};

class ViewMediatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of a view takes its registered settings, as the client's views register them.
        harness.engine()
            .templateTypes()
            .Add<TestView>("TestView")
            .Field("invalidateOnOpenMode", &TestView::invalidateOnOpenMode);
        GameFacade::CreateInstance();
        facade = GameFacade::instance();
        auto* bus = EventManager::instance();
        for (const char* name : {ModuleEvent::Open, ModuleEvent::Close}) {
            bus->RegisterT<std::string>(name,
                                        Callback<const std::string&>([this, name](const std::string& id) {
                                            events.push_back(std::string(name) + " " + id);
                                        }));
        }
    }
    void TearDown() override { GameFacade::DestroyInstance(); }

    // A closed screen with its view, registered under `id`.
    std::shared_ptr<TestMediator> AddModule(const std::string& id,
                                            InvalidateOnOpenMode mode = InvalidateOnOpenMode::None,
                                            bool invalidateOnAll = true) {
        auto& object = engine::GameObject::Create(id + "Root");
        auto& view = object.AddComponent<TestView>();
        view.invalidateOnOpenMode = mode;
        object.SetActive(false);
        auto mediator = MediatorBase::Create<TestMediator>(&view, invalidateOnAll);
        facade->RegisterLogicController(id, mediator, 0);
        return mediator;
    }
    void Frame() { harness.Step(); }

    testing::EngineHarness harness;
    GameFacade* facade = nullptr;
    std::vector<std::string> events;
};

TEST_F(ViewMediatorTest, AMediatorNeedsItsView) {
    try {
        MediatorBase::Create<TestMediator>(static_cast<TestView*>(nullptr));
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_EQ(std::string(e.what()), "View is Null :" + FullTypeName(typeid(TestMediator)));
    }
    // Built directly, the base cannot know the concrete type: refused whatever the view.
    TestView* noView = nullptr;
    EXPECT_THROW(TestMediator direct(noView), InvalidOperationError);
    auto& object = engine::GameObject::Create("DirectRoot");
    EXPECT_THROW(std::make_shared<TestMediator>(&object.AddComponent<TestView>()), InvalidOperationError);
}

TEST_F(ViewMediatorTest, OnlyRealOpeningsAndClosingsAreAnnounced) {
    auto screen = AddModule("Screen");
    screen->Close();  // closed already: nothing
    screen->Open(Body(7));
    screen->Open(Body(8));
    EXPECT_TRUE(screen->IsActive());
    screen->Close();
    screen->Close();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"OnOpen 7", "OnClosed"}));
    EXPECT_EQ(events, (std::vector<std::string>{std::string(ModuleEvent::Open) + " Screen",
                                                std::string(ModuleEvent::Close) + " Screen"}));

    facade->ShowModule("Screen", Body(1));
    EXPECT_TRUE(screen->IsActive());
    facade->HideModule("Screen");
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(ViewMediatorTest, OpenRefreshesByTheViewsMode) {
    struct Case {
        InvalidateOnOpenMode mode;
        int beforeFrame;
        int afterFrame;
    };
    for (const Case c : {Case{InvalidateOnOpenMode::None, 0, 0}, Case{InvalidateOnOpenMode::OnOpen, 0, 1},
                         Case{InvalidateOnOpenMode::OnOpenImmediate, 1, 1}}) {
        auto screen = AddModule("Mode" + std::to_string(static_cast<int>(c.mode)), c.mode);
        screen->Open();
        EXPECT_EQ(screen->innerView()->refreshes, c.beforeFrame) << static_cast<int>(c.mode);
        Frame();
        Frame();
        EXPECT_EQ(screen->innerView()->refreshes, c.afterFrame) << static_cast<int>(c.mode);
    }
}

TEST_F(ViewMediatorTest, RedrawsAreCollapsedAndWaitForTheViewToOpen) {
    auto screen = AddModule("Screen");
    TestView* view = screen->innerView();
    view->Invalidate();  // closed: kept until it opens
    Frame();
    EXPECT_EQ(view->refreshes, 0);
    EXPECT_EQ(view->updates, 0);

    screen->Open();
    Frame();
    EXPECT_EQ(view->refreshes, 1);

    view->Invalidate();
    view->Invalidate();
    view->Invalidate();
    Frame();
    Frame();
    EXPECT_EQ(view->refreshes, 2);

    view->Invalidate();
    view->InvalidateNow();
    EXPECT_EQ(view->refreshes, 3);
    Frame();
    EXPECT_EQ(view->refreshes, 3);

    int extra = 0;
    view->onUpdate = Callback<>([&] { ++extra; });
    Frame();
    EXPECT_EQ(extra, 1);
}

TEST_F(ViewMediatorTest, InvalidateAllReachesOnlyOpenWillingModules) {
    auto open = AddModule("Open");
    auto closed = AddModule("Closed");
    auto unwilling = AddModule("Unwilling", InvalidateOnOpenMode::None, false);
    open->Open();
    unwilling->Open();
    facade->InvalidateAll();
    EXPECT_TRUE(open->innerView()->IsDirty());
    EXPECT_FALSE(closed->innerView()->IsDirty());
    EXPECT_FALSE(unwilling->innerView()->IsDirty());
}

TEST_F(ViewMediatorTest, DestroyingTheMediatorRemovesItsViewAndHandlersAtOnce) {
    auto screen = AddModule("Screen");
    engine::Handle<engine::GameObject> object = screen->viewComponent()->gameObject().GetHandle();
    EventManager::instance()->Send("Event.Test.Ping");
    EXPECT_EQ(screen->pings, 1);

    facade->UnRegisterLogicController("Screen");
    EXPECT_FALSE(object);
    EXPECT_EQ(screen->viewComponent(), nullptr);
    EXPECT_FALSE(EventManager::instance()->HasHandlers("Event.Test.Ping"));
}

TEST_F(ViewMediatorTest, AViewDestroyedWithItsObjectLeavesAnEmptyHandle) {
    auto screen = AddModule("Screen");
    screen->Open();
    engine::Object::DestroyImmediate(&screen->viewComponent()->gameObject());
    EXPECT_EQ(screen->viewComponent(), nullptr);
    EXPECT_EQ(screen->innerView(), nullptr);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(screen->IsReady());

    events.clear();
    screen->Open();
    screen->Close();
    facade->InvalidateAll();
    EXPECT_TRUE(events.empty());
    facade->UnRegisterLogicController("Screen");
}

TEST_F(ViewMediatorTest, AViewCopiedWithItsTemplateBelongsToNoMediator) {
    auto& object = engine::GameObject::CreateTemplate("RowRoot");
    auto& view = object.AddComponent<TestView>();
    view.invalidateOnOpenMode = InvalidateOnOpenMode::OnOpen;
    auto mediator = MediatorBase::Create<TestMediator>(&view);
    auto* copy = engine::Object::Instantiate(object).GetComponent<TestView>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner(), nullptr);
    EXPECT_EQ(view.owner(), mediator.get());
    EXPECT_EQ(copy->invalidateOnOpenMode, InvalidateOnOpenMode::OnOpen);
    const Body click(3);
    EXPECT_FALSE(copy->OnEvent("OnClick", UIArgs(&click, 1)));  // nobody to forward to
    EXPECT_TRUE(mediator->clicks.empty());
}

TEST_F(ViewMediatorTest, UIEventsReachOnlyRegisteredHandlers) {
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogSeverity severity, std::string_view message) {
        if (severity == engine::LogSeverity::Error) {
            errors.emplace_back(message);
        }
    });
    auto screen = AddModule("Screen");
    const Body args[] = {Body(4), Body(5)};
    EXPECT_TRUE(screen->viewComponent()->OnEvent("OnClick", args));
    EXPECT_EQ(screen->clicks, (std::vector<int>{4, 5}));

    // Names from a template reach nothing but the table: an unknown name is refused and logged.
    EXPECT_FALSE(screen->viewComponent()->OnEvent("OnDestroy", {}));
    EXPECT_FALSE(screen->viewComponent()->OnEvent("Missing", {}));
    EXPECT_EQ(errors.size(), 2u);
    engine::SetLogSink(nullptr);

    // Every screen answers its template's close control.
    screen->Open(Body(1));
    EXPECT_TRUE(screen->viewComponent()->OnEvent("Close", {}));
    EXPECT_FALSE(screen->IsActive());

    auto& loose = engine::GameObject::Create("Loose").AddComponent<TestView>();
    EXPECT_FALSE(loose.OnEvent("OnClick", args));  // no owner
}

// A mediator whose handlers live elsewhere answers by name itself.
class ForwardingMediator : public UIMediator<TestView> {
public:
    using UIMediator<TestView>::UIMediator;
    bool Invoke(std::string_view methodName, UIArgs args) override {
        calls.push_back(std::string(methodName) + "/" + std::to_string(args.size()));
        return methodName == "Known";
    }
    std::vector<std::string> calls;
};

TEST_F(ViewMediatorTest, AnOverriddenInvokeReceivesTheViewsEvents) {
    auto& object = engine::GameObject::Create("ForwardRoot");
    auto& view = object.AddComponent<TestView>();
    auto mediator = MediatorBase::Create<ForwardingMediator>(&view);
    facade->RegisterLogicController("Forward", mediator, 0);
    const Body args[] = {Body(1)};
    EXPECT_TRUE(view.OnEvent("Known", args));
    EXPECT_FALSE(view.OnEvent("Other", {}));
    EXPECT_EQ(mediator->calls, (std::vector<std::string>{"Known/1", "Other/0"}));
}

TEST_F(ViewMediatorTest, ModulesFoundByViewAndParented) {
    auto child = AddModule("Child");
    auto parent = AddModule("Parent");
    EXPECT_EQ(facade->GetModuleFromView(*child->viewComponent()), "Child");
    auto& loose = engine::GameObject::Create("Loose").AddComponent<TestView>();
    EXPECT_EQ(facade->GetModuleFromView(loose), "");

    parent->viewComponent()->transform().SetLocalPosition(engine::Vector3(10, 0, 0));
    child->viewComponent()->transform().SetLocalPosition(engine::Vector3(1, 2, 3));
    facade->SetParent("Child", "Parent");
    EXPECT_EQ(child->viewComponent()->transform().parent(), &parent->viewComponent()->transform());
    EXPECT_EQ(child->viewComponent()->transform().localPosition().x, 1.0f);
    facade->SetParent("Child", "Nothing");  // unknown: nothing happens

    child->viewComponent()->SetName("Renamed");
    EXPECT_EQ(child->viewComponent()->gameObject().name(), "Renamed");
}

// A screen driven frame by frame on the manual clock: open, refresh, close, destroy.
TEST_F(ViewMediatorTest, SceneDrivesAScreenThroughItsLife) {
    auto screen = AddModule("Screen", InvalidateOnOpenMode::OnOpen);
    TestView* view = screen->innerView();
    engine::Handle<engine::GameObject> object = view->gameObject().GetHandle();

    Frame();  // closed: no per-frame work
    EXPECT_EQ(view->updates, 0);

    facade->ShowModule("Screen");
    EXPECT_EQ(view->refreshes, 0);
    Frame();  // the dirty view refreshes once in its next frame
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_EQ(view->updates, 1);
    Frame();
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_EQ(view->updates, 2);

    facade->InvalidateAll();
    Frame();
    EXPECT_EQ(view->refreshes, 2);

    facade->HideModule("Screen");
    facade->InvalidateAll();
    Frame();
    EXPECT_EQ(view->updates, 3);
    EXPECT_EQ(view->refreshes, 2);

    facade->UnRegisterLogicController("Screen");
    EXPECT_FALSE(object);
    Frame();
    EXPECT_EQ(screen->viewComponent(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(ModuleEvent::Open) + " Screen",
                                                std::string(ModuleEvent::Close) + " Screen"}));
}

}  // namespace
}  // namespace kestrow::framework
