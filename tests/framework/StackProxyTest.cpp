/*
 * Drives the UI module stack through events sent on the facade and checks which open and close
 * events come back, in what order and with what data. Each test starts with a new facade holding a
 * stack proxy and its controller, and listeners turn the stack's Open and Close events into log
 * lines that are compared with the expected sequence. The second group registers screens backed by
 * game objects, so the same stack must also switch their visibility and hand saved state back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackMediator.h"
#include "framework/ui/StackProxy.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::framework {
namespace {

using Log = std::vector<std::string>;

class StackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameFacade::CreateInstance();
        facade = GameFacade::instance();
        facade->RegisterProxy<StackProxy>(std::make_shared<StackProxy>());
        facade->RegisterLogicController("UIStack", std::make_shared<StackController>(), -1);
        stack = facade->GetProxy<StackProxy>();
        auto* bus = EventManager::instance();
        bus->Register(UIStackEvents::Open,
                      Callback<const Body&>([this](const Body& body) { Record("open", body); }));
        bus->Register(UIStackEvents::Close,
                      Callback<const Body&>([this](const Body& body) { Record("close", body); }));
    }
    void TearDown() override { GameFacade::DestroyInstance(); }

    // Builds entries such as "open B last=A data=2". An absent last module drops the " last="
    // part, while a present but empty one still writes it, so the log tells the two apart. Data
    // that is set must be an int, because any_cast throws on another type.
    void Record(const char* what, const Body& body) {
        const StackEvent* e = StackEvent::From(body);
        std::string entry = std::string(what) + " " + e->moduleId;
        if (e->lastModuleId) {
            entry += " last=" + *e->lastModuleId;
        }
        if (e->data.has_value()) {
            entry += " data=" + std::to_string(std::any_cast<int>(e->data));
        }
        log.push_back(entry);
    }
    void Push(const std::string& id, int data, bool bottom = false, bool backToBottom = false) {
        facade->SendEvent(UIStackEvents::Push, StackEvent(id, Body(data), bottom, backToBottom).AsBody());
    }
    void Pop(const std::string& id, bool backToBottom = false) {
        facade->SendEvent(UIStackEvents::Pop, StackEvent(id, Body(), false, backToBottom).AsBody());
    }
    // Lists the ids from the bottom of the stack to its top.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& item : stack->Items()) {
            ids.push_back(item.moduleId);
        }
        return ids;
    }

    GameFacade* facade = nullptr;
    StackProxy* stack = nullptr;
    Log log;
};

TEST_F(StackFixture, PushCoversAndPopUncovers) {
    Push("A", 1, true);
    Push("B", 2);
    Push("C", 3);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log, (Log{"open A last= data=1", "close A data=1", "open B last=A data=2", "close B data=2",
                        "open C last=B data=3"}));
    log.clear();
    // Uncovering B announces it with the data it was pushed with, 2, and names the popped C as the
    // last module.
    Pop("C");
    EXPECT_EQ(log, (Log{"close C data=3", "open B last=C data=2"}));
    EXPECT_EQ(stack->GetTopModule(), "B");
}

TEST_F(StackFixture, BackToBottomClosesEverythingAboveTheBottom) {
    Push("A", 1, true);
    Push("B", 2);
    Push("C", 3);
    log.clear();
    // With backToBottom set the id need not match the top. It is only passed on as the last module
    // when A opens.
    Pop("anything", true);
    EXPECT_EQ(log, (Log{"close C data=3", "close B data=2", "open A last=anything data=1"}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A"}));

    // Popping the bottom removes nothing; it only re-announces it.
    log.clear();
    facade->SendEvent(UIStackEvents::Pop);
    EXPECT_EQ(log, (Log{"open A last=A data=1"}));
}

TEST_F(StackFixture, PushingABottomModuleReplacesTheWholeStack) {
    Push("A", 1, true);
    Push("B", 2);
    Push("C", 3);
    log.clear();
    Push("Home", 4, true);
    // Only the top, C, is closed: B already got its close when C covered it. Home opens with an
    // empty last module, just as the first push onto an empty stack does.
    EXPECT_EQ(log, (Log{"close C data=3", "open Home last= data=4"}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Home"}));
}

TEST_F(StackFixture, PushingTheTopOrALowerModule) {
    Push("A", 1, true);
    Push("B", 2);
    log.clear();
    Push("B", 9);  // already on top: open only, new data, no last module, stack unchanged
    EXPECT_EQ(log, (Log{"open B data=9"}));
    // The 9 went out with the open event only; the stored item keeps the data of its first push.
    EXPECT_EQ(std::any_cast<int>(stack->Items().back().data), 2);
    Push("A", 5);  // below the top: pushed again
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(StackFixture, RequestsThatDoNotApplyAreIgnored) {
    facade->SendEvent(UIStackEvents::Pop);  // empty stack
    Push("A", 1, true);
    Push("B", 2);
    log.clear();
    Pop("A");  // not on top
    // A body of another type is dropped without an error and without touching the stack.
    facade->SendEvent(UIStackEvents::Push, Body(std::string("not a stack event")));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B"}));
    // Clear empties the stack silently: neither A nor B gets a close event.
    stack->Clear();
    EXPECT_EQ(stack->GetTopModule(), "");
    EXPECT_TRUE(log.empty());
}

// --- screens ---

struct ScrollContext : StackContext {
    explicit ScrollContext(int p) : position(p) {}
    int position;
};

class ScreenView : public ViewBase {};

class Screen : public StackMediator<ScreenView> {
public:
    Screen(ScreenView* view, bool bottom) : StackMediator<ScreenView>(view) { SetIsBottomModule(bottom); }
    StackContextPtr GetContext() override { return std::make_shared<ScrollContext>(scroll); }
    // The cast is unchecked, so it relies on getting back a context that GetContext of this class
    // made.
    void SetContext(const StackContextPtr& context) override {
        restored = std::static_pointer_cast<ScrollContext>(context)->position;
    }
    int scroll = 0;
    // Starts at -1 so that a screen that was never restored differs from one restored to position
    // 0.
    int restored = -1;
};

class StackScreenTest : public StackFixture {
protected:
    // Registers the screen under the same id the stack events use, which is how they find it. The
    // object starts inactive, so a screen seen active later must have been opened.
    std::shared_ptr<Screen> AddScreen(const std::string& id, bool bottom = false) {
        auto& object = engine::GameObject::Create(id);
        auto& view = object.AddComponent<ScreenView>();
        object.SetActive(false);
        auto screen = MediatorBase::Create<Screen>(&view, bottom);
        facade->RegisterLogicController(id, screen, 0);
        return screen;
    }

    testing::EngineHarness harness;
};

TEST_F(StackScreenTest, AMissingViewIsReportedUnderTheScreensOwnType) {
    try {
        MediatorBase::Create<Screen>(static_cast<ScreenView*>(nullptr), false);
        FAIL();
    } catch (const NullReferenceError& e) {
        // The message names Screen, the type asked for, and not its StackMediator base.
        EXPECT_EQ(std::string(e.what()), "View is Null :" + FullTypeName(typeid(Screen)));
    }
}

TEST_F(StackScreenTest, ACoveredScreenGetsItsStateBack) {
    auto home = AddScreen("Home", true);
    auto a = AddScreen("A");
    auto b = AddScreen("B");
    home->Open();
    a->Open(Body(11));
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(home->IsActive());
    // Differs from the initial 0, so the 42 found in restored below can only have travelled
    // through GetContext and SetContext.
    a->scroll = 42;
    b->Open(Body(12));
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());

    b->Close();
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(a->restored, 42);
    EXPECT_EQ(log.back(), "open A last=B data=11");

    home->Close();  // not on top: ignored
    EXPECT_TRUE(a->IsActive());
}

TEST_F(StackScreenTest, ShowWithoutStackBypassesTheStackOnce) {
    auto a = AddScreen("A");
    // Has to precede the Open it affects. The Close that follows bypasses the stack as well, so
    // both log and stack stay empty.
    facade->SendEvent(UIStackEvents::ShowWithoutStack, StackEvent("A", Body(), false, false).AsBody());
    a->Open(Body(1));
    EXPECT_TRUE(a->IsActive());
    a->Close();
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(stack->Items().empty());

    a->Open(Body(2));  // through the stack again
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(a->IsActive());
}

TEST_F(StackScreenTest, AnUnregisteredScreenInTheStackIsReachedByNobody) {
    auto a = AddScreen("A", true);
    auto b = AddScreen("B");
    a->Open();
    b->Open();
    // A keeps its place in the stack but has no controller left. Closing B must still pop normally
    // and leave A as the only entry.
    facade->UnRegisterLogicController("A");
    b->Close();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(b->IsActive());
}

}  // namespace
}  // namespace kestrow::framework
