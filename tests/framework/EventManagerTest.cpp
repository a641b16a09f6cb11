/*
 * Checks how an event bus hands events to handlers and how registrations are undone. The fixture
 * gives each test a bus and a log that its handlers append to, so the expected log spells out
 * which handlers ran and in what order. A keyed send passes through two levels: handlers under the
 * full key run first, then those under the name alone. Sent observers are told after the handlers,
 * so an exception at either level keeps them silent. Later tests cover the handler list, where a
 * send works on a snapshot, and an observer that records registrations so it can take them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::framework {
namespace {

// The value a key part has when none is given: a key made from a name alone equals one made with
// D, D and that name.
constexpr std::int32_t D = DispatchableKey::defaultKey;

// The hash is the second number combined with the first shifted left by 8, then XORed with the
// name's hash if there is one. Keys 1 and 2 without a name give 2 | 256 = 258. The D row writes
// the shifted part as zero, which is what a value with its low 24 bits clear leaves.
TEST(DispatchableKeyTest, HashShiftsKeyAndMixesName) {
    struct Case {
        DispatchableKey key;
        std::int32_t expected;
    };
    // Computed here rather than written as a number, because std::hash may give different values
    // on different standard libraries.
    const auto nameHash = static_cast<std::uint32_t>(std::hash<std::string_view>{}("Event.A"));
    const Case cases[] = {
        {DispatchableKey(1, 2), 2 | (1 << 8)},
        // The top 8 bits of key are shifted out.
        {DispatchableKey(0x01000003, 0), 3 << 8},
        {DispatchableKey(D, D), static_cast<std::int32_t>(static_cast<std::uint32_t>(D) | (0u << 8))},
        {DispatchableKey(1, 2, "Event.A"), static_cast<std::int32_t>((2u | (1u << 8)) ^ nameHash)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.GetHashCode(), c.expected) << c.key.EventName();
    }
}

TEST(DispatchableKeyTest, InequalityAndKeyedness) {
    EXPECT_FALSE(DispatchableKey(3, 4) != DispatchableKey(3, 4));  // two absent names
    EXPECT_TRUE(DispatchableKey(3, 4) != DispatchableKey(3, 4, ""));
    EXPECT_TRUE(DispatchableKey(3, 4, "a") != DispatchableKey(3, 5, "a"));
    EXPECT_TRUE(DispatchableKey("a") != DispatchableKey("A"));
    EXPECT_FALSE(DispatchableKey("a") != DispatchableKey(D, D, "a"));
    // A null C string is an absent name, in the view as in the owning key.
    const char* const none = nullptr;
    EXPECT_FALSE(DispatchableKeyView(none).hasName);
    EXPECT_FALSE(DispatchableKeyView(none) != DispatchableKey(D, D));

    // A name alone is not keyed; one part that differs from D, in either position, is enough to
    // make it so.
    EXPECT_FALSE(DispatchableKey("a").IsKeyed());
    EXPECT_TRUE(DispatchableKey(D, 5, "a").IsKeyed());
    EXPECT_TRUE(DispatchableKey(5, D, "a").IsKeyed());
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { bus = EventManager::sharedInstance(); }

    // Each call wraps a new lambda, so two results with the same entry are still different
    // handlers. A test that wants to move or unregister a handler must keep the callback it
    // registered.
    Callback<> Log(std::string entry) {
        return Callback<>([this, entry] { log.push_back(entry); });
    }

    // Members are built in order and destroyed in reverse, so the registry exists before the bus
    // is fetched in SetUp and outlives the fixture's pointer to it.
    testing::RegistryScope registry;  // serves the bus
    std::shared_ptr<EventManager> bus;
    std::vector<std::string> log;
};

// The list goes [a], [a, b], [b, a]: the second registration of a moves its entry, so it still
// runs once per send.
TEST_F(EventManagerTest, RegisteringAgainMovesHandlerToTheEnd) {
    auto a = Log("a");
    bus->Register("E", a);
    bus->Register("E", Log("b"));
    bus->Register("E", a);
    bus->Send("E");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

// Duplicates are dropped within one key, not across levels: h is listed under both the full key
// and the name, so one keyed send runs it twice.
TEST_F(EventManagerTest, KeyedSendFallsThroughToNameOnlyHandlers) {
    auto h = Log("h");
    bus->Register(DispatchableKey(1, 2, "E"), h);
    bus->Register("E", h);
    bus->Register(DispatchableKey(1, 3, "E"), Log("other key"));
    bus->Register(DispatchableKey(1, 2, "F"), Log("other name"));
    bus->Register("E", Log("name"));

    bus->Send(DispatchableKeyView(1, 2, "E"));
    EXPECT_EQ(log, (std::vector<std::string>{"h", "h", "name"}));

    log.clear();
    bus->Send("E");  // name-only sends reach no keyed handler
    EXPECT_EQ(log, (std::vector<std::string>{"h", "name"}));
}

TEST_F(EventManagerTest, SentObserversAreToldTwiceForKeyedSends) {
    std::vector<std::string> told;
    bus->AddSentObserver(EventManager::SentObserver([&](const DispatchableKeyView& k) {
        told.push_back(std::string(k.eventName) + ":" + std::to_string(k.key));
    }));
    int runs = 0;
    bus->Register("E", Callback<>([&] { ++runs; }));
    // No handler is listed under this key, yet the observer is told for both levels while the name
    // handler runs once. In this untyped send both reports carry the name-only key.
    bus->Send(DispatchableKeyView(7, D, "E"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"E:" + std::to_string(D), "E:" + std::to_string(D)}));

    told.clear();
    bus->SendT<int>(DispatchableKeyView(7, D, "E"), 1);  // typed: the keyed level reports the sent key
    // The name level reports before the keyed one, because the keyed level falls through to it
    // before making its own report.
    EXPECT_EQ(told, (std::vector<std::string>{"E:" + std::to_string(D), "E:7"}));

    told.clear();
    bus->Send("E");
    EXPECT_EQ(told.size(), 1u);
}

// Unlike sent observers, a send hook hears of a keyed send once and gets the key unchanged. It is
// told even for names without handlers, as all three are here. Removal needs a callback equal to
// the one added, hence the named hook.
TEST_F(EventManagerTest, TheSendHookIsToldOncePerSendWithTheKeyAsSent) {
    std::vector<std::string> told;
    const EventManager::SentObserver hook([&](const DispatchableKeyView& k) {
        told.push_back(std::string(k.eventName) + ":" + std::to_string(k.key));
    });
    bus->AddSendHook(hook);
    bus->Send(DispatchableKeyView(7, D, "E"));
    bus->SendT<int>(DispatchableKeyView(7, D, "T"), 1);
    bus->Send("N");
    EXPECT_EQ(told, (std::vector<std::string>{"E:7", "T:7", "N:" + std::to_string(D)}));

    bus->RemoveSendHook(hook);
    bus->Send("N");
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(EventManagerTest, BodiesReachOnlyHandlersOfTheirExactType) {
    int objectRuns = 0, intRuns = 0, plainRuns = 0;
    bus->Register("O", Callback<const Body&>([&](const Body&) { ++objectRuns; }));
    bus->RegisterT<int>("I", Callback<const int&>([&](const int& v) { intRuns += v; }));
    bus->Register("O", Callback<>([&] { ++plainRuns; }));

    // The handler under "O" takes a Body, so an int body is refused with an exception rather than
    // skipped. The match is exact: long does not convert to the int that "I" carries.
    EXPECT_THROW(bus->SendT<int>("O", 3), InvalidCastError);
    EXPECT_THROW(bus->SendT<long>("I", 3), InvalidCastError);
    bus->SendT<int>("I", 3);
    bus->Send("O", Body(5));
    bus->Send("I");  // a parameterless send never reaches typed handlers
    // The handler adds the value it gets, so 3 shows that it ran for one send and that neither the
    // refused long nor the parameterless send reached it.
    EXPECT_EQ(intRuns, 3);
    EXPECT_EQ(objectRuns, 1);
    EXPECT_EQ(plainRuns, 0);
}

// The body type is checked level by level, so the keyed int handler has already run when the name
// level, which carries Body, throws. That run is not rolled back, and no observer is told, not
// even for the keyed level.
TEST_F(EventManagerTest, MismatchAtNameLevelStopsAfterKeyedHandlersRan) {
    std::vector<std::string> told;
    bus->AddSentObserver(
        EventManager::SentObserver([&](const DispatchableKeyView&) { told.push_back("sent"); }));
    int keyed = 0;
    bus->RegisterT<int>(DispatchableKey(1, 1, "E"), Callback<const int&>([&](const int&) { ++keyed; }));
    bus->Register("E", Callback<const Body&>([&](const Body&) { FAIL(); }));
    EXPECT_THROW(bus->SendT<int>(DispatchableKeyView(1, 1, "E"), 1), InvalidCastError);
    EXPECT_EQ(keyed, 1);
    EXPECT_TRUE(told.empty());
}

TEST_F(EventManagerTest, KeyLifetimes) {
    auto plain = Log("p");
    bus->Register("P", plain);
    bus->UnRegister("P", plain);
    EXPECT_FALSE(bus->HasHandlers("P"));

    Callback<const int&> typed([](const int&) {});
    // A typed signal outlives its last handler, so "T" stays bound to int. Registering or
    // unregistering with float throws until ClearAll drops the signal, after which the name can
    // take a new type.
    bus->RegisterT<int>("T", typed);
    bus->UnRegisterT<int>("T", typed);
    EXPECT_TRUE(bus->HasSignal("T"));  // the signal keeps its body type
    EXPECT_THROW(bus->RegisterT<float>("T", Callback<const float&>([](const float&) {})), InvalidCastError);
    EXPECT_THROW(bus->UnRegisterT<float>("T", Callback<const float&>()), InvalidCastError);
    bus->ClearAll();
    EXPECT_NO_THROW(bus->RegisterT<float>("T", Callback<const float&>([](const float&) {})));
}

TEST_F(EventManagerTest, ChangesDuringASendCountFromTheNextLevel) {
    // Declared before it is assigned so that the lambda can capture it by reference and, when it
    // runs, pass its own finished callback to UnRegister.
    Callback<> self;
    auto late = Log("late");
    auto victim = Log("victim");
    self = Callback<>([&] {
        log.push_back("self");
        bus->UnRegister("E", self);
        bus->UnRegister("E", victim);  // its turn has not come: it still runs in this level
        bus->Register("E", late);
        bus->Register(DispatchableKey("Name"), Log("name-level"));
    });
    bus->Register(DispatchableKey(1, 1, "Name"), Log("keyed"));
    bus->Register("E", self);
    bus->Register("E", victim);
    // This send runs the handlers listed when its level began, self and victim, although self
    // removes both and adds late. The next send finds just late.
    bus->Send("E");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "victim"}));
    log.clear();
    bus->Send("E");
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));

    // The name-only level looks its handlers up after the keyed handlers ran.
    log.clear();
    bus->Register(DispatchableKey(2, 2, "Name"), Callback<>([&] { bus->Register("Name", Log("added")); }));
    bus->Send(DispatchableKeyView(2, 2, "Name"));
    EXPECT_EQ(log, (std::vector<std::string>{"name-level", "added"}));
}

// An exception from a handler reaches the sender and stops what would follow: the next handler of
// the same level, the name level and the sent observers.
TEST_F(EventManagerTest, AThrowingHandlerEndsTheSend) {
    bool told = false;
    bus->AddSentObserver(EventManager::SentObserver([&](const DispatchableKeyView&) { told = true; }));
    bus->Register(DispatchableKey(1, 1, "E"), Callback<>([] { throw std::runtime_error("boom"); }));
    bus->Register(DispatchableKey(1, 1, "E"), Log("after"));
    bus->Register("E", Log("name"));
    EXPECT_THROW(bus->Send(DispatchableKeyView(1, 1, "E")), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(told);
}

struct Target {
    int calls = 0;
    void OnEvent() { ++calls; }
};

// Bound callbacks are equal when both object and method match, so a freshly bound one can move or
// remove an earlier registration. The first send calls a and b once each; after a is removed, the
// second brings b to 2.
TEST_F(EventManagerTest, HandlerIdentityIsTargetAndOperation) {
    Target a, b;
    bus->Register("E", Callback<>::Bind<&Target::OnEvent>(&a));
    bus->Register("E", Callback<>::Bind<&Target::OnEvent>(&b));
    bus->Register("E", Callback<>::Bind<&Target::OnEvent>(&a));  // same as the first: moved, not added
    bus->Send("E");
    EXPECT_EQ(a.calls, 1);
    bus->UnRegister("E", Callback<>::Bind<&Target::OnEvent>(&a));
    bus->Send("E");
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);

    // Lambdas are the same only as their own copies.
    auto lambda = Log("l");
    bus->Register("L", lambda);
    // This handler does the same thing as the registered one but comes from another lambda, so it
    // matches nothing and the registration stays.
    bus->UnRegister("L", Log("l"));
    EXPECT_TRUE(bus->HasHandlers("L"));
    auto copy = lambda;
    bus->UnRegister("L", copy);
    EXPECT_FALSE(bus->HasHandlers("L"));
}

TEST_F(EventManagerTest, ClearAllDropsSentObservers) {
    bool told = false;
    bus->AddSentObserver(EventManager::SentObserver([&](const DispatchableKeyView&) { told = true; }));
    bus->ClearAll();
    bus->Send("E");
    EXPECT_FALSE(told);
}

TEST(HandlerListTest, ConcurrentAddsAreNotLost) {
    HandlerList<> list;
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                list.Add(Callback<>([] {}));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Every pass adds a separately made callback, so 4 threads with 200 adds each must leave 800
    // entries; two adds overwriting each other's change would leave fewer.
    EXPECT_EQ(list.Snapshot()->size(), static_cast<std::size_t>(kThreads * kEach));
}

// Changes made while no send holds the list edit it in place: a snapshot taken before them must
// keep the handlers it had, and the list its order through removals and moves.
TEST(HandlerListTest, ASnapshotKeepsItsHandlersWhileTheListChanges) {
    using Log = std::vector<std::string>;
    HandlerList<Log&> list;
    auto named = [](const char* name) { return Callback<Log&>([name](Log& log) { log.push_back(name); }); };
    auto a = named("a"), b = named("b"), c = named("c");
    list.Add(a);
    list.Add(b);
    // From here the snapshot stays [a, b] while the list itself goes on to [b, c]; the removed a
    // must still be callable through it.
    auto held = list.Snapshot();
    list.Remove(a);
    list.Add(c);
    Log log;
    for (const auto& handler : *held) {
        (*handler)(log);
    }
    EXPECT_EQ(log, (Log{"a", "b"}));
    // Releasing the snapshot lets the changes below run with no reader holding the list, the case
    // where it is edited in place.
    held.reset();

    // The list goes from [b, c] to [c, b], [b], [b, a], [b, a, c] and back to [b, a]. Invoke then
    // returns 2, the number of handlers it ran.
    list.MoveToEnd(b);
    list.Remove(c);
    list.Add(a);
    list.Add(c);
    list.Remove(c);
    log.clear();
    EXPECT_EQ(list.Invoke(log), 2u);
    EXPECT_EQ(log, (Log{"b", "a"}));
    list.Remove(b);
    list.Remove(a);
    EXPECT_TRUE(list.Empty());
}

// Adds nothing to the fixture; it gives the observer tests a suite name of their own.
class CommonEventObserverTest : public EventManagerTest {};

TEST_F(CommonEventObserverTest, ClearAllUnregistersEveryRecordedHandler) {
    CommonEventObserver observer;
    auto h = Log("h");
    observer.Register("E", h);
    observer.Register("E", h);  // listed once in the bus, recorded twice
    observer.RegisterT<int>("T", Callback<const int&>([&](const int&) { log.push_back("t"); }));
    // Two records for h and one for the typed handler. Undoing the second record of h finds it
    // already gone from the bus, which must be harmless, as must the repeated ClearAll below.
    EXPECT_EQ(observer.RecordedCount(), 3u);
    bus->Send("E");
    bus->SendT<int>("T", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"h", "t"}));

    observer.ClearAll();
    observer.ClearAll();
    log.clear();
    bus->Send("E");
    bus->SendT<int>("T", 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(bus->HasHandlers("E"));
}

// An owner that forgets ClearAll must not leave handlers into itself in the bus.
TEST_F(CommonEventObserverTest, DestroyedObserverTakesItsHandlersWithIt) {
    {
        CommonEventObserver observer;
        observer.Register("E", Log("h"));
        observer.RegisterT<int>("T", Callback<const int&>([&](const int&) { log.push_back("t"); }));
    }
    bus->Send("E");
    bus->SendT<int>("T", 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(bus->HasHandlers("E"));
}

// The bus holds a single entry for h however many observers register it, so clearing the first
// observer also silences the handler for the second.
TEST_F(CommonEventObserverTest, HandlersAreIdentifiedByTargetNotObserver) {
    CommonEventObserver first, second;
    auto h = Log("h");
    first.Register("E", h);
    second.Register("E", h);
    first.ClearAll();
    bus->Send("E");
    EXPECT_TRUE(log.empty());
}

// Registering while no bus exists does not fail and is still recorded. ClearAll works on the bus
// present when it is called, so it removes h although h was put there directly.
TEST_F(CommonEventObserverTest, RegistrationsWithoutBusAreUndoneOnceABusExists) {
    EventManager::DestroyInstance();
    CommonEventObserver observer;
    auto h = Log("h");
    observer.Register("E", h);
    bus = EventManager::CreateInstance();
    bus->Register("E", h);
    observer.ClearAll();
    EXPECT_FALSE(bus->HasHandlers("E"));
}

TEST_F(CommonEventObserverTest, BodyMismatchPassesThroughAndRecordsNothing) {
    CommonEventObserver observer;
    observer.RegisterT<int>("T", Callback<const int&>([](const int&) {}));
    // The bus's exception passes through the observer, and the refused handler is not recorded:
    // the count stays at 1, with nothing extra to undo later.
    EXPECT_THROW(observer.Register("T", Callback<const Body&>([](const Body&) {})), InvalidCastError);
    EXPECT_EQ(observer.RecordedCount(), 1u);
}

TEST_F(CommonEventObserverTest, OneBodyMismatchStillUndoesTheOtherRecords) {
    CommonEventObserver observer;
    Callback<const int&> a([&](const int&) { log.push_back("a"); });
    Callback<const int&> b([&](const int&) { log.push_back("b"); });
    observer.RegisterT<int>("A", a);
    observer.RegisterT<int>("B", b);
    bus->ClearAll();  // "A" now carries another body type; "B" is listed again
    bus->RegisterT<float>("A", Callback<const float&>([](const float&) {}));
    bus->RegisterT<int>("B", b);

    // Undoing "A" throws because that signal now carries float, but the exception surfaces after
    // "B" has been undone too. The records are dropped despite the failure, so the destructor has
    // nothing left to undo.
    EXPECT_THROW(observer.ClearAll(), InvalidCastError);
    EXPECT_EQ(observer.RecordedCount(), 0u);
    bus->SendT<int>("B", 1);
    EXPECT_TRUE(log.empty());
}

// Even ClearAll with nothing registered throws on the plain base, so it cannot serve as an
// observer that does nothing.
TEST(EventObserverBaseTest, EveryOperationIsNotImplemented) {
    EventObserverBase base;
    EXPECT_THROW(base.Register("E", Callback<>()), NotImplementedError);
    EXPECT_THROW(base.Register("E", Callback<const Body&>()), NotImplementedError);
    EXPECT_THROW(base.RegisterT<int>("E", Callback<const int&>()), NotImplementedError);
    EXPECT_THROW(base.ClearAll(), NotImplementedError);
}

}  // namespace
}  // namespace kestrow::framework
