/*
 * Checks the facade registry by having test proxies, controllers and managers write their
 * lifecycle calls into one shared log, then comparing that log with an exact expected sequence.
 * The fixture makes a fresh process-wide facade before a test and destroys it afterwards, so a
 * test starts with an empty log and no owners of its own. Beyond call order, the tests cover which
 * key an owner is found under, what kept weak handles read after a removal, how tasks end with
 * their owner, and how an event object travels to handlers. One test builds a facade on the stack
 * to watch destruction without a prior destroy call. The last one counts allocations over repeated
 * frames, after a warm-up frame has filled the caches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/Manager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/LogicController.h"
#include "framework/tasks/Tasks.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::framework {
namespace {

using Log = std::vector<std::string>;

// The log is held by reference and must outlive the proxy. In the fixture this holds because
// TearDown destroys the facade, and with it the registered proxies, before the fixture's members
// go.
class NamedProxy : public ProxyBase {
public:
    NamedProxy(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    // The line is written before the hook runs, so anything the hook causes (another proxy's init
    // or destroy) appears after this proxy's own update line.
    void Update() override {
        m_log.push_back("update " + m_name);
        // An empty std::function throws when called, and the hook is unset in most tests, hence
        // the check.
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnInit() override { m_log.push_back("init " + m_name); }
    void OnDestroy() override { m_log.push_back("destroy " + m_name); }
    std::function<void()> onUpdate;

private:
    std::string m_name;
    Log& m_log;
};

// Distinct proxy types, each its own registry key.
template <int N>
class ProxyOf : public NamedProxy {
public:
    using NamedProxy::NamedProxy;
};

// With DerivedProxy this forms a two-level hierarchy, used to tell the type an object is
// registered under from the type it really has.
class BaseProxy : public NamedProxy {
public:
    using NamedProxy::NamedProxy;
};
class DerivedProxy : public BaseProxy {
public:
    using BaseProxy::BaseProxy;
};

class NamedController : public LogicController {
public:
    // Passing true for manual holds OnInit back at registration; it then runs when InitAll is
    // called.
    NamedController(std::string name, Log& log, bool manual = false)
        : m_name(std::move(name)), m_log(log), m_manual(manual) {}
    bool ManualInit() const override { return m_manual; }
    void OnInit() override { m_log.push_back("init " + m_name); }
    // The order matters to the group test: own log line first, then the base class's cleanup, then
    // the hook. A hook that unregisters another controller therefore logs that one's destroy line
    // after this one's.
    void OnDestroy() override {
        m_log.push_back("destroy " + m_name);
        LogicController::OnDestroy();
        if (onDestroy) {
            onDestroy();
        }
    }
    void Invalidate() override { m_log.push_back("invalidate " + m_name); }
    std::function<void()> onDestroy;

    using LogicController::eventSender;

private:
    std::string m_name;
    Log& m_log;
    bool m_manual;
};

class GameFacadeTest : public ::testing::Test {
protected:
    // The facade pointer is a plain borrowed pointer to the process-wide instance. It dangles as
    // soon as a test calls DestroyInstance itself, so such tests go through the static accessors
    // from then on.
    void SetUp() override {
        GameFacade::CreateInstance();
        facade = GameFacade::instance();
    }
    // Runs also after tests that have already destroyed the facade, so DestroyInstance has to
    // accept being called with no instance left.
    void TearDown() override { GameFacade::DestroyInstance(); }

    // Fits types constructible from a name and a log. A controller that needs the manual flag is
    // built with make_shared directly.
    template <class T>
    std::shared_ptr<T> Make(const std::string& name) {
        return std::make_shared<T>(name, log);
    }

    GameFacade* facade = nullptr;
    Log log;
};

TEST_F(GameFacadeTest, InitRegistersTheSchedulerAndTheBus) {
    ASSERT_NE(facade->GetManager<TaskManager>(), nullptr);
    // The bus's static accessor and the registry lookup must give the same object, or handlers
    // registered through one would miss events sent through the other.
    EXPECT_EQ(facade->GetManager<EventManager>(), EventManager::instance());
    EXPECT_TRUE(facade->IsInMainThread());
    GameFacade::CreateInstance();  // harmless a second time
    // The same pointer shows that the second call kept the existing facade instead of replacing
    // it.
    EXPECT_EQ(GameFacade::instance(), facade);
}

// Slots by number: a, b and c take 0, 1 and 2. Replacing b keeps slot 1 for b2, removing a frees
// slot 0, and d moves into it. The update order is thus d, b2, c, although d was registered last.
TEST_F(GameFacadeTest, ProxiesUpdateInSlotOrder) {
    facade->RegisterProxy<ProxyOf<1>>(Make<ProxyOf<1>>("a"));
    facade->RegisterProxy<ProxyOf<2>>(Make<ProxyOf<2>>("b"));
    facade->RegisterProxy<ProxyOf<3>>(Make<ProxyOf<3>>("c"));
    // Drops the three init lines so that the next comparison holds just the replacement.
    log.clear();
    // A replacement ends the old proxy before the new one starts, and takes its place.
    facade->RegisterProxy<ProxyOf<2>>(Make<ProxyOf<2>>("b2"));
    EXPECT_EQ(log, (Log{"destroy b", "init b2"}));
    // A new type takes the slot freed most recently.
    facade->UnRegisterProxy<ProxyOf<1>>();
    facade->RegisterProxy<ProxyOf<4>>(Make<ProxyOf<4>>("d"));
    log.clear();
    facade->Update();
    EXPECT_EQ(log, (Log{"update d", "update b2", "update c"}));
}

TEST_F(GameFacadeTest, RegistrationsDuringAnUpdateCountFromTheNextFrame) {
    auto a = Make<ProxyOf<1>>("a");
    facade->RegisterProxy<ProxyOf<1>>(a);
    facade->RegisterProxy<ProxyOf<2>>(Make<ProxyOf<2>>("b"));
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        facade->RegisterProxy<ProxyOf<3>>(Make<ProxyOf<3>>("late"));
        facade->UnRegisterProxy<ProxyOf<2>>();
    };
    facade->Update();
    facade->Update();
    // In the first frame a's hook registers "late", which is initialised at once but not updated
    // until the second frame. It also unregisters b, whose OnDestroy runs at once, yet b still
    // gets the update it was due in that frame. A proxy must therefore cope with one Update after
    // its OnDestroy. In the second frame b is gone and "late" follows a.
    EXPECT_EQ(log, (Log{"init a", "init b", "update a", "init late", "destroy b", "update b", "update a",
                        "update late"}));
}

TEST_F(GameFacadeTest, ProxiesAreKeyedByTheRegisteringType) {
    // The key is the template argument. Looking up a base of the registered type finds nothing,
    // even though the object could be converted to it.
    facade->RegisterProxy<DerivedProxy>(Make<DerivedProxy>("derived"));
    EXPECT_EQ(facade->GetProxy<BaseProxy>(), nullptr);
    EXPECT_NE(facade->GetProxy<DerivedProxy>(), nullptr);

    // Here the object is a DerivedProxy but the pointer and the template argument say BaseProxy,
    // so BaseProxy is the key. The earlier entry under DerivedProxy is a separate one.
    std::shared_ptr<BaseProxy> asBase = Make<DerivedProxy>("as base");
    facade->RegisterProxy<BaseProxy>(asBase);
    EXPECT_EQ(facade->GetProxy<BaseProxy>(), asBase.get());
    // The text lookup takes the bare class name, without its namespace, and follows the
    // registering type as well.
    EXPECT_EQ(facade->GetProxy("BaseProxy"), asBase.get());
    // Neither entry was registered as NamedProxy, and the lookup does not fall back to a common
    // base.
    EXPECT_EQ(facade->GetProxy("NamedProxy"), nullptr);

    facade->RegisterProxy<ProxyOf<1>>(nullptr);  // ignored
    EXPECT_EQ(facade->GetProxy<ProxyOf<1>>(), nullptr);
}

// A kept handle must read empty once the registry drops its target, never dangle.
TEST_F(GameFacadeTest, KeptHandlesReadEmptyOnceTheRegistryDropsTheTarget) {
    facade->RegisterProxy<BaseProxy>(Make<DerivedProxy>("first"));
    // A weak handle adds no ownership. Make's temporary was handed over, so the registry holds the
    // object and dropping it there is enough to expire the handle.
    std::weak_ptr<BaseProxy> proxy = facade->GetProxyHandle<BaseProxy>();
    EXPECT_EQ(proxy.lock().get(), facade->GetProxy<BaseProxy>());
    EXPECT_TRUE(facade->GetProxyHandle<DerivedProxy>().expired());  // keyed by the registering type
    // A handle belongs to the object and not to the key: after a replacement it reads empty
    // instead of moving on to the new proxy, and must be fetched again.
    facade->RegisterProxy<BaseProxy>(Make<BaseProxy>("replacement"));
    EXPECT_TRUE(proxy.expired());
    proxy = facade->GetProxyHandle<BaseProxy>();
    facade->UnRegisterProxy<BaseProxy>();
    EXPECT_TRUE(proxy.expired());

    facade->RegisterLogicController("C", Make<NamedController>("c"), 0);
    std::weak_ptr<ControllerBase> controller = facade->GetControllerHandle("C");
    EXPECT_EQ(controller.lock().get(), facade->GetController("C"));
    EXPECT_TRUE(facade->GetControllerHandle("missing").expired());
    // Removal by group has to release its controllers just as removal by name does, or the kept
    // handle would still lock.
    facade->UnRegisterLogicControllerByGroup(0);
    EXPECT_TRUE(controller.expired());

    std::weak_ptr<TaskManager> tasks = facade->GetManagerHandle<TaskManager>();
    EXPECT_EQ(tasks.lock().get(), facade->GetManager<TaskManager>());
    // Registering over an existing manager type replaces it, and with no other owner the old task
    // manager is freed at once.
    facade->RegisterManager<TaskManager>(std::make_shared<TaskManager>());
    EXPECT_TRUE(tasks.expired());
}

TEST_F(GameFacadeTest, ControllersReplaceInitAndGroup) {
    facade->RegisterLogicController("A", Make<NamedController>("a"), 0);
    facade->RegisterLogicController("A", Make<NamedController>("a2"), 0);
    // The controller being replaced ends before its successor starts, the same order as for
    // proxies.
    EXPECT_EQ(log, (Log{"init a", "destroy a", "init a2"}));
    // A null controller is turned down with a null result, and the one already registered under
    // that name stays.
    EXPECT_EQ(facade->RegisterLogicController("A", nullptr, 0), nullptr);
    EXPECT_NE(facade->GetController("A"), nullptr);
    // The object was constructed with the name "a2", so its ID comes from the name given at
    // registration.
    EXPECT_EQ(facade->GetController("A")->ID(), "A");

    log.clear();
    facade->RegisterLogicController("M", std::make_shared<NamedController>("m", log, true), 1);
    EXPECT_TRUE(log.empty());
    facade->InitAll();
    // InitAll reaches the held-back controller m and does not initialise a2 a second time.
    EXPECT_EQ(log, (Log{"init m"}));

    // L in group -1 and Login in group 3 are bystanders: removing group 1 must leave both
    // registered.
    facade->RegisterLogicController("L", Make<NamedController>("l"), -1);
    facade->RegisterLogicController("Login", Make<NamedController>("login"), 3);
    auto b = Make<NamedController>("b");
    b->onDestroy = [&] { facade->UnRegisterLogicController("A"); };  // drops another one mid-walk
    facade->RegisterLogicController("B", b, 1);
    log.clear();
    facade->UnRegisterLogicControllerByGroup(1);
    // m and b are in group 1 and end in registration order. While b is ending, its hook removes A
    // from group 0, which puts "destroy a2" last. The walk has to survive the registry changing
    // under it.
    EXPECT_EQ(log, (Log{"destroy m", "destroy b", "destroy a2"}));
    EXPECT_EQ(facade->GetController("M"), nullptr);
    EXPECT_NE(facade->GetController("L"), nullptr);
    EXPECT_NE(facade->GetController("Login"), nullptr);

    log.clear();
    facade->ShowModule("L");  // a logic controller: nothing
    facade->HideModule("nothing");
    facade->UnRegisterLogicController("nothing");
    facade->InvalidateAll();
    // Only the two survivors are invalidated, and the log holds nothing from the three calls
    // before, which had no target to act on.
    EXPECT_EQ(log, (Log{"invalidate l", "invalidate login"}));
}

// The proxy is registered first but ends second, so the order follows the kind of owner, not the
// time of registration. Controllers can therefore still use proxies while they shut down.
TEST_F(GameFacadeTest, DestroyEndsControllersThenProxiesThenManagers) {
    facade->RegisterProxy<ProxyOf<1>>(Make<ProxyOf<1>>("p"));
    facade->RegisterLogicController("C", Make<NamedController>("c"), 0);
    log.clear();
    GameFacade::DestroyInstance();
    EXPECT_EQ(log, (Log{"destroy c", "destroy p"}));
    EXPECT_EQ(GameFacade::instance(), nullptr);
    // The managers write no log line, so the bus's empty accessor stands as the evidence that they
    // are gone.
    EXPECT_EQ(EventManager::instance(), nullptr);
}

// The counters belong to the object, not the class, because the singleton test compares two
// instances. The Manager base supplies the static create, access and destroy calls.
struct CountedManager : Manager<CountedManager> {
    void OnInit() override { ++inits; }
    void OnDestroy() override { ++destroys; }
    int inits = 0;
    int destroys = 0;
};

// A registry freed with its owners still registered (left to the exit handlers, no Destroy):
// a proxy's destructor still finds the live managers, and a manager's finds no proxy.
class LookingProxy : public ProxyBase {
public:
    LookingProxy(const GameFacade& registry, Log& log) : m_registry(registry), m_log(log) {}
    // The lookup sits in the destructor and not in OnDestroy, since it is the freeing of the
    // tables that is being observed.
    ~LookingProxy() override {
        m_log.push_back(m_registry.GetManager<TaskManager>() != nullptr ? "proxy sees tasks"
                                                                        : "proxy sees none");
    }

private:
    const GameFacade& m_registry;
    Log& m_log;
};

class LookingManager : public AbstractManager {
public:
    LookingManager(const GameFacade& registry, Log& log) : m_registry(registry), m_log(log) {}
    void OnInit() override {}
    void OnDestroy() override {}
    ~LookingManager() override {
        m_log.push_back(m_registry.GetProxy<LookingProxy>() != nullptr ? "manager sees proxy"
                                                                       : "manager sees none");
    }

private:
    const GameFacade& m_registry;
    Log& m_log;
};

TEST(GameFacadeTeardownTest, AFacadeFreedWithItsOwnersStillRegisteredReadsNoFreedTable) {
    // Declared outside the block so that it is still alive when the destructors write to it at the
    // closing brace.
    Log log;
    {
        GameFacade registry;
        // This facade is a local object made without CreateInstance, so the test calls Init
        // itself. That is what registers the task manager the proxy looks for.
        registry.Init();
        // The temporary shared pointers leave the registry as sole owner, so both destructors run
        // while the registry itself is being freed.
        registry.RegisterManager<LookingManager>(std::make_shared<LookingManager>(registry, log));
        registry.RegisterProxy(std::make_shared<LookingProxy>(registry, log));
    }
    // Proxies are freed while the manager table is still filled, then managers are freed once the
    // proxy table reads empty. The other order would let a proxy look into a table whose entries
    // are gone.
    EXPECT_EQ(log, (Log{"proxy sees tasks", "manager sees none"}));
}

TEST_F(GameFacadeTest, ManagerSingletonsAreTheRegistrysManagers) {
    // The test keeps its own shared pointer, so the counters stay readable after the registry lets
    // go of the object.
    auto first = CountedManager::CreateInstance();
    EXPECT_EQ(CountedManager::CreateInstance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(facade->GetManager<CountedManager>(), first.get());
    facade->RegisterManager<CountedManager>(first);  // already there: nothing happens
    EXPECT_EQ(first->destroys, 0);
    // Replacing destroys the old one; the static instance is the registry's new one.
    auto second = std::make_shared<CountedManager>();
    facade->RegisterManager<CountedManager>(second);
    EXPECT_EQ(first->destroys, 1);
    EXPECT_EQ(CountedManager::instance(), second.get());
    // Goes through the registry: OnDestroy runs on the current instance and the type's entry
    // disappears.
    CountedManager::DestroyInstance();
    EXPECT_EQ(second->destroys, 1);
    EXPECT_EQ(facade->GetManager<CountedManager>(), nullptr);
    // The first object is still held here, so its address cannot be reused and a different pointer
    // proves that a new manager was made.
    EXPECT_NE(CountedManager::CreateInstance(), first);

    // Without a registry there is no instance, and none can be made.
    GameFacade::DestroyInstance();
    EXPECT_EQ(CountedManager::instance(), nullptr);
    CountedManager::DestroyInstance();  // nothing to do
    EXPECT_THROW(CountedManager::CreateInstance(), InvalidOperationError);
}

TEST_F(GameFacadeTest, AnUpdateErrorEndsTheFramesRegistryUpdate) {
    auto a = Make<ProxyOf<1>>("a");
    // This proxy holds the first slot, so the exception strikes before b is reached. Update passes
    // it on to the caller, and the log shows that the walk did not go on to b.
    a->onUpdate = [] { throw std::runtime_error("proxy"); };
    facade->RegisterProxy<ProxyOf<1>>(a);
    facade->RegisterProxy<ProxyOf<2>>(Make<ProxyOf<2>>("b"));
    bool stepped = false;
    facade->StartTask(Task::Updates(2, Callback<>([&] { stepped = true; })));
    log.clear();
    EXPECT_THROW(facade->Update(), std::runtime_error);
    EXPECT_EQ(log, (Log{"update a"}));
    EXPECT_FALSE(stepped);
}

// The virtual destructor and the field give this base storage of its own, which pushes the
// ProxyBase part of OffsetProxy away from the start of the object.
struct FirstBase {
    virtual ~FirstBase() = default;
    int field = 0;
};
class OffsetProxy : public FirstBase, public ProxyBase {};

// The owners' tasks go with them: a pending event task of a destroyed proxy or
// controller is never called afterwards.
TEST_F(GameFacadeTest, TasksDieWithTheirOwner) {
    int calls = 0;
    auto expectNoCall = Callback<const Body&>([&](const Body&) { ++calls; });

    auto proxy = Make<ProxyOf<1>>("p");
    facade->RegisterProxy<ProxyOf<1>>(proxy);
    facade->StartTask(proxy.get(),
                      Task::Event(facade->GetManagerHandle<EventManager>(), "Event.Proxy", expectNoCall));
    // One frame moves the event task from queued to running. The timed task added next stays
    // queued, so removing the proxy has to clear a task in each state.
    facade->Update();  // the proxy's task is running
    facade->StartTask(proxy.get(), Task::Seconds(10, Callback<>([&] { ++calls; })));  // still queued
    facade->UnRegisterProxy<ProxyOf<1>>();
    // The registry has already let go. Dropping the test's pointer frees the proxy, after which a
    // leftover task would point at a dead owner.
    proxy.reset();

    auto controller = Make<NamedController>("c");
    facade->RegisterLogicController("C", controller, 0);
    // No Update comes before the removal here, so the controller's task is dropped without having
    // been picked up.
    facade->StartTask(controller.get(), Task::Event(facade->GetManagerHandle<EventManager>(),
                                                    "Event.Controller", expectNoCall));
    facade->UnRegisterLogicController("C");
    controller.reset();

    // Not registered at all: destroying it is enough.
    auto loose = Make<ProxyOf<2>>("loose");
    facade->StartTask(loose.get(),
                      Task::Event(facade->GetManagerHandle<EventManager>(), "Event.Loose", expectNoCall));
    loose.reset();

    // Started on the task manager itself by a proxy whose base is not its first subobject.
    auto offset = std::make_unique<OffsetProxy>();
    // Checks the premise of this case: if both addresses were equal, the test would pass without
    // proving anything about owner matching.
    ASSERT_NE(static_cast<const void*>(offset.get()),
              static_cast<const void*>(static_cast<ProxyBase*>(offset.get())));
    // The owner is handed over as an OffsetProxy pointer while its ProxyBase part lies at another
    // address. The task must still be matched to its owner when the proxy dies.
    facade->GetManager<TaskManager>()->AddTask(
        offset.get(), Task::Event(facade->GetManagerHandle<EventManager>(), "Event.Offset", expectNoCall));
    offset.reset();

    // Checks two things per event: sending it calls nobody, and no handler remains on the bus, so
    // the subscription itself is gone and not just muted.
    for (const char* name : {"Event.Proxy", "Event.Controller", "Event.Loose", "Event.Offset"}) {
        facade->SendEvent(name);
        EXPECT_FALSE(EventManager::instance()->HasHandlers(name)) << name;
    }
    // Some frames give any surviving queued task the chance to start, which would then show in the
    // running count.
    for (int frame = 0; frame < 3; ++frame) {
        facade->Update();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(facade->GetManager<TaskManager>()->RunningCount(), 0);
}

struct HpChanged : Dispatchable {
    // The base gets the event name, the number 1 and the entity. Together they form the key that
    // the handlers below are registered under.
    HpChanged(std::int32_t entity, int hp) : Dispatchable("Event.Battle.HPChanged", 1, entity), hp(hp) {}
    std::string GetName() const override { return "Event.Battle.HPChanged"; }
    int hp;
};

TEST_F(GameFacadeTest, DispatchableIsSentAsItsOwnBodyUnderItsOwnKey) {
    std::vector<int> seen;
    // Builds a handler that keeps the level by value and the result list by reference. Keyed
    // handlers add 1000, so the results tell which registration was hit and in which order.
    auto record = [&](const char* level) {
        return Callback<const Body&>([&seen, level](const Body& body) {
            // std::any_cast needs the exact stored type, which is Dispatchable* and not
            // HpChanged*. The concrete event is then reached by dynamic_cast.
            auto* evt = dynamic_cast<HpChanged*>(std::any_cast<Dispatchable*>(body));
            seen.push_back(evt->hp + (std::string(level) == "keyed" ? 1000 : 0));
        });
    };
    EventManager::instance()->Register(DispatchableKey(1, 7, "Event.Battle.HPChanged"), record("keyed"));
    EventManager::instance()->Register(DispatchableKey(1, 8, "Event.Battle.HPChanged"), record("keyed"));
    EventManager::instance()->Register("Event.Battle.HPChanged", record("name"));
    HpChanged evt(7, 30);
    facade->SendEvent(evt);
    // The event for entity 7 reaches the handler keyed with 7 first (30 + 1000) and then the one
    // registered by name (30). The handler keyed with 8 stays silent.
    EXPECT_EQ(seen, (std::vector<int>{1030, 30}));
}

class TickingManager : public AbstractManager {
public:
    void OnInit() override {}
    void OnDestroy() override {}
    void OnUpdate() override { ++ticks; }
    int ticks = 0;
};
// A different N makes a different type and so a different registry key, which lets many copies of
// one manager be registered side by side.
template <int N>
class TickingManagerOf : public TickingManager {};

class QuietProxy : public ProxyBase {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
template <int N>
class QuietProxyOf : public QuietProxy {};

// The fold over the comma operator registers N = 0, 1, 2 and so on in order: all proxies first,
// then all managers.
template <int... N>
void RegisterQuiet(GameFacade& facade, std::integer_sequence<int, N...>) {
    (facade.RegisterProxy<QuietProxyOf<N>>(std::make_shared<QuietProxyOf<N>>()), ...);
    (facade.RegisterManager<TickingManagerOf<N>>(std::make_shared<TickingManagerOf<N>>()), ...);
}

// An event object made for each send, as a player's hurt or death is, under a long name.
struct SteadyEvent : Dispatchable {
    static constexpr const char* NAME = "Event.Steady.ObjectLongEnoughToLeaveTheSmallBuffer";
    SteadyEvent() : Dispatchable(NAME, 1, 3) {}
    std::string GetName() const override { return "Steady"; }
};

TEST_F(GameFacadeTest, FrameWalkAndSendsAllocateNothingInSteadyState) {
    RegisterQuiet(*facade, std::make_integer_sequence<int, 8>());
    auto* bus = EventManager::instance();
    int received = 0;
    // Built once, outside the counted loop, so the cost of making a key with a long name is not
    // measured. The event object below is the opposite case.
    const DispatchableKey keyed(1, 2, "Event.Steady.LongEnoughToLeaveTheSmallBuffer");
    bus->Register(keyed, Callback<>([&] { ++received; }));
    bus->Register("Event.Steady.LongEnoughToLeaveTheSmallBuffer", Callback<>([&] { ++received; }));
    bus->RegisterT<int>(keyed, Callback<const int&>([&](const int& v) { received += v; }));
    bus->AddSentObserver(EventManager::SentObserver([&](const DispatchableKeyView&) { ++received; }));
    bus->Register(DispatchableKey(1, 3, SteadyEvent::NAME), Callback<>([&] { ++received; }));
    // Running tasks are stepped by the task manager's part of the walk.
    facade->StartTask(Task::Updates(1000));
    // The limits of 1000 updates and 1000 seconds, and an event that is not sent, keep all three
    // tasks running through the whole test.
    facade->StartTask(Task::Seconds(1000.0f));
    facade->StartTask(Task::Event(facade->GetManagerHandle<EventManager>(), "Event.Steady.Never"));
    facade->Update();  // warm-up: the snapshot is built, the tasks are listed

    // Counting starts after the warm-up frame, so first-time growth of containers is left out.
    testing::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        facade->Update();
        bus->Send(keyed);
        bus->SendT<int>(keyed, 1);
        // Created anew in each counted frame, so constructing it and looking up its key must also
        // work without an allocation.
        SteadyEvent evt;
        facade->SendEvent(evt);
    }
    EXPECT_EQ(counter.Count(), 0);
    // Guards against an empty success: no allocation would mean little if no handler had been
    // called.
    EXPECT_GT(received, 0);
    // One warm-up frame plus ten counted frames make 11 updates.
    EXPECT_EQ(facade->GetProxy<QuietProxyOf<3>>()->updates, 11);
    EXPECT_EQ(facade->GetManager<TaskManager>()->RunningCount(), 3);
}

}  // namespace
}  // namespace kestrow::framework
