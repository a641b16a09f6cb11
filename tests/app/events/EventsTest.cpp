/*
 * Checks the table of event names, the bus that holds registrations and sends against it, and the
 * shared payload objects that travel as event bodies. A row fixes the form of body its event
 * carries; typed names enforce that at compile time, and plain names are checked by the bus once
 * UseTable has been called. Payloads are filled in place and sent as pointers, so a receiver has
 * to read them before the next fill. They belong to the current registry: a test needs a registry
 * scope before it touches them, and they start afresh with the next one.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/events/Payloads.h"
#include "app/events/SharedPayloads.h"
#include "framework/base/Errors.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/TaskManager.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app::event {
namespace {

using framework::Body;
using framework::GameFacade;

// Walks the whole table once. The totals at the end are exact, so adding, removing or
// reclassifying one of the game's events means changing them here.
TEST(EventVocabularyTest, HoldsEveryNameOnceWithItsUse) {
    auto all = EventVocabulary();
    std::set<std::string_view> names, holders;
    int declared = 0, listened = 0;
    std::size_t game = 0;
    for (const EventInfo& e : all) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        // Compares addresses, so the lookup has to return the row in the table itself and not a
        // copy or a second row of the same name.
        EXPECT_EQ(FindEvent(e.name), &e);
        // The framework's and the battle's own names sit in the table too, beside the game's.
        if (e.holder == "Framework" || e.holder == "Battle.Message") {
            // These rows have already passed the checks for a unique name and for lookup; they are
            // only left out of the totals.
            continue;
        }
        ++game;
        holders.insert(e.holder);
        // The comparison adds 1 or 0.
        declared += e.use == EventUse::Declared;
        listened += e.use == EventUse::Listened;
    }
    EXPECT_EQ(game, 229u);
    EXPECT_EQ(holders.size(), 41u);
    EXPECT_EQ(declared, 41);
    EXPECT_EQ(listened, 21);
    EXPECT_EQ(FindEvent("Event.Layout.Own"), nullptr);
}

// Samples rows across the uses and the three body forms. A keyed row also describes its key in
// words, and the other rows leave that text empty.
TEST(EventVocabularyTest, RowsCarryTheirBodies) {
    struct Case {
        std::string_view name;
        EventUse use;
        EventBody body;
        std::string_view key;
    };
    const Case cases[] = {
        {names::GameState::STATE_CHANGED, EventUse::Sent, EventBody::Object, ""},
        {names::Shop::PURCHASED, EventUse::Sent, EventBody::Typed, ""},
        {names::Battle::PlayerInternal::DEAD, EventUse::Keyed, EventBody::Object, "1, player id"},
        {names::Battle::PlayerInternal::BORN_PROTECT_STOP, EventUse::Keyed, EventBody::None, "1, player id"},
        {names::Account::BIND, EventUse::Listened, EventBody::Typed, ""},
        {names::Network::MESSAGE_SENT, EventUse::Declared, EventBody::None, ""},
        {names::BattleTutorialEvent::STORAGE_VIEW_CONTENT_PART, EventUse::Sent, EventBody::Typed, ""},
    };
    for (const Case& c : cases) {
        const EventInfo* e = FindEvent(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->use, c.use) << c.name;
        EXPECT_EQ(e->body, c.body) << c.name;
        EXPECT_EQ(e->key, c.key) << c.name;
    }
    // Pins the spelling of two names as plain strings. The second one uses an underscore after
    // "Tutorial" where the first has dots, so a name cannot be derived from its holder and
    // constant.
    EXPECT_EQ(names::Battle::FireSummonedSync::FireSummoned, "Event.Battle.Sync.FireSummoned");
    EXPECT_EQ(names::BattleTutorialEvent::STORAGE_VIEW_CONTENT_PART, "Event.Tutorial_StorageViewContentPart");
}

// The table's typed names: a send of another form than the row's does not compile.
template <class Id>
concept SendsWithoutBody = requires(framework::IEventSender& bus, Id id) {
    bus.Send(id);
};
// Holds when a send with an object body compiles for this kind of name. The requires expression is
// never run, so a default Body is enough.
template <class Id>
concept SendsObject = requires(framework::IEventSender& bus, Id id) {
    bus.Send(id, Body());
};
// Asks the same of the facade, which must not offer a way round the check on the bus.
template <class Id>
concept FacadeSendsWithoutBody = requires(framework::GameFacade& facade, Id id) {
    facade.SendEvent(id);
};
static_assert(SendsWithoutBody<decltype(names::Login::SUCCEEDED)>);
static_assert(!SendsWithoutBody<decltype(names::GameState::STATE_CHANGED)>);
// LEVEL_UP carries a typed body, so it must refuse both the send without a body here and the
// object send below.
static_assert(!SendsWithoutBody<decltype(names::HallPlayer::LEVEL_UP)>);
static_assert(SendsObject<decltype(names::GameState::STATE_CHANGED)>);
static_assert(!SendsObject<decltype(names::Login::SUCCEEDED)>);
static_assert(!SendsObject<decltype(names::HallPlayer::LEVEL_UP)>);
// Adding a key with At must keep the form of the row; otherwise a keyed send could leave its body
// out.
static_assert(!SendsWithoutBody<decltype(names::Battle::PlayerInternal::DEAD.At(1, 7))>);
static_assert(!FacadeSendsWithoutBody<decltype(names::Battle::PlayerInternal::REVIVE)>);

// The bus holds every registration and send against the table: the form its row gives is admitted,
// any other (or a name without a row) is refused with a line naming the event, the row's form and the
// caller's, and reaches nobody.
TEST(EventTableCheckTest, TheRowsFormIsAdmittedAndEveryOtherRefusedWithItsLine) {
    // One action on a bus of its own, with the exact refusal line it should leave behind.
    struct Case {
        const char* what;
        std::function<void(framework::EventManager&)> act;
        std::string line;  // empty when admitted
    };
    // A plain key, as a script or a layout names the event: the check happens at run time.
    const framework::DispatchableKeyView dead(1, 7, names::Battle::PlayerInternal::DEAD.name);
    // One handler of each form, made once and shared by the cases that register.
    const auto none = framework::Callback<>([] {});
    const auto object = framework::Callback<const Body&>([](const Body&) {});
    const Case cases[] = {
        {"a body-less handler of a body-less event",
         [&](auto& bus) { bus.Register("Event.Login.Succeeded", none); }, ""},
        {"an object handler of an object event, keyed",
         [&](auto& bus) { bus.Register(framework::DispatchableKey(dead), object); }, ""},
        {"a typed send of its row's type",
         [](auto& bus) { bus.template SendT<std::int32_t>("Event.HallPlayer.LevelUp", 3); }, ""},
        {"body-less handler of an object event",
         [&](auto& bus) { bus.Register(framework::DispatchableKey(dead), none); },
         "event 'Kestrow.Event.Battle.PlayerInternal.Dead' refused: its row carries an object body, the "
         "caller is a "
         "handler without a body"},
        {"body-less send of an object event", [](auto& bus) { bus.Send("Event.GameState.StateChanged"); },
         "event 'Event.GameState.StateChanged' refused: its row carries an object body, the caller is a send "
         "without "
         "a body"},
        {"object send of a body-less event", [](auto& bus) { bus.Send("Event.Login.Succeeded", Body(1)); },
         "event 'Event.Login.Succeeded' refused: its row carries no body, the caller is a send with an "
         "object body"},
        {"typed handler of a body-less event",
         [](auto& bus) {
             // The parameter is declared auto, so the type of bus is dependent and the template
             // keyword is needed to call RegisterT with an explicit type.
             bus.template RegisterT<bool>("Event.Login.Succeeded",
                                          framework::Callback<const bool&>([](const bool&) {}));
         },
         "event 'Event.Login.Succeeded' refused: its row carries no body, the caller is a handler of a typed "
         "body of "
         "bool"},
        {"typed send of another type",
         [](auto& bus) { bus.template SendT<std::int64_t>("Event.HallPlayer.LevelUp", 3); },
         "event 'Event.HallPlayer.LevelUp' refused: its row carries a typed body of std::int32_t, the caller "
         "is a send "
         "with a typed body of long"},
        {"a name without a row", [](auto& bus) { bus.Send("Event.Nobody.Knows"); },
         "event 'Event.Nobody.Knows' refused: the event table has no row for it (a send without a body)"},
        {"a family name", [](auto& bus) { bus.Send("Kestrow.Event.Battle.PlayerInternal"); },
         "event 'Kestrow.Event.Battle.PlayerInternal' refused: its row is a family name that names no event "
         "(a send "
         "without a body)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new bus, so the count of refusals is 0 or 1 for that case alone. The
        // table has to be set before the action for the check to apply.
        framework::EventManager bus;
        bus.UseTable(EventKindTable());
        c.act(bus);
        EXPECT_EQ(bus.refusals(), c.line.empty() ? 0u : 1u);
        EXPECT_EQ(bus.TakeRefusal(), c.line);
        EXPECT_EQ(bus.TakeRefusal(), "") << "a refusal is taken once";
    }
}

// Mixes refused and admitted calls on one bus and then compares what the handlers saw with what
// the bus counted.
TEST(EventTableCheckTest, ARefusedFormReachesNobodyAndTheTallyCountsWhatWasHeard) {
    framework::EventManager bus;
    bus.UseTable(EventKindTable());
    int bodyless = 0, objects = 0;
    // A plain key, as a script or a layout names the event: the check happens at run time.
    const framework::DispatchableKeyView dead(1, 7, names::Battle::PlayerInternal::DEAD.name);
    bus.Register(framework::DispatchableKey(dead), framework::Callback<>([&] { ++bodyless; }));
    // Registered under the name alone, while the key above names one player. A keyed send has to
    // reach this level as well.
    bus.Register(names::Battle::PlayerInternal::DEAD,
                 framework::Callback<const Body&>([&](const Body&) { ++objects; }));
    bus.Send(dead);           // refused: the row carries a body
    bus.Send(dead, Body(7));  // the keyed level has no object handler; the name's level has one
    bus.Send(names::Battle::PlayerInternal::REVIVE, Body(7));  // sent, heard by nobody
    EXPECT_EQ(bodyless, 0);
    EXPECT_EQ(objects, 1);
    // One refused registration and one refused send. The send nobody hears is not a refusal, as
    // its form is right.
    EXPECT_EQ(bus.refusals(), 2u);

    // Tallies are stored in the order of the table's rows, so the index of a row finds its tally.
    // The row is used without a null test, so this suits only names the table holds.
    const auto tally = [&](std::string_view name) {
        const framework::EventKindRow* row = bus.table()->Find(name);
        return bus.tallies()[bus.table()->IndexOf(*row)];
    };
    const framework::EventTally deadTally = tally(names::Battle::PlayerInternal::DEAD);
    // Two sends were tried for this event, but the refused one does not count as sent.
    EXPECT_EQ(deadTally.sent, 1u);
    EXPECT_EQ(deadTally.heard, 1u);
    EXPECT_EQ(deadTally.registered, 1u) << "the refused registration is not counted";
    EXPECT_EQ(deadTally.reached, 1u);
    const framework::EventTally revive = tally(names::Battle::PlayerInternal::REVIVE);
    EXPECT_EQ(revive.sent, 1u);
    // Sent but not heard: the difference between the two counters shows an event without a
    // listener.
    EXPECT_EQ(revive.heard, 0u);
}

// Gives each test a registry of its own. Here() hands out that registry's context, which the
// senders need to reach the bus; a default Context reaches nobody.
class PayloadTest : public ::testing::Test {
protected:
    framework::EventManager& Bus() { return *framework::EventManager::instance(); }
    framework::Context Here() { return registry.registry().context(); }
    kestrow::testing::RegistryScope registry;
};

TEST_F(PayloadTest, EachMessageBoxReceiverSeesItsOwnRequest) {
    std::vector<std::string> seen;
    Bus().Register(MessageBox::EVENT_SHOW, framework::Callback<const Body&>([&](const Body& body) {
                       // The body holds a pointer to the box, so the handler copies the text out
                       // at once and does not keep the pointer.
                       auto* box = std::any_cast<MessageBox*>(body);
                       seen.push_back(box->title + "|" + box->message + "|" + std::to_string(box->id) + "/" +
                                      std::to_string(box->generation));
                       EXPECT_EQ(box->style, EMessageBoxStyle::OKClose);
                       EXPECT_FALSE(box->callback);
                       EXPECT_EQ(box->textAlignment, engine::ui::TextAnchor::MiddleCenter);
                   }));
    // Update is given 7 and 3, yet both boxes below arrive with -1/0, so values from an earlier
    // update must not leak into a new request. It adds no entry to the list either, so it does not
    // send EVENT_SHOW.
    MessageBox::Update(7, 3);
    // An empty title is replaced by the key of the common title, as the expected list shows.
    MessageBox::Show(Here(), "", "first");
    MessageBox::Show(Here(), "TITLE", "second");
    MessageBox::Show(framework::Context(), "TITLE", "nowhere");  // no registry: nobody sees it
    EXPECT_EQ(seen, (std::vector<std::string>{"COMMON_MESSAGE_TITLE|first|-1/0", "TITLE|second|-1/0"}));
}

TEST_F(PayloadTest, PriceAndResultCodeBoxes) {
    // Get fills the one shared box and returns a reference to it. The checks on buy therefore have
    // to come before the next Get, which overwrites the same object.
    MessageBox& buy = MessageBox::Get("T", "C", 2, 150, nullptr);
    EXPECT_EQ(buy.style, EMessageBoxStyle::BuyCancelClose);
    EXPECT_EQ(buy.priceType, 2);
    EXPECT_EQ(buy.price, 150);

    // The next fill resets the price and keeps the placeholders nobody fills.
    buy.placeHolder.emplace_back(3);
    // The number becomes the message text. The price falls from 150 back to 0, while the
    // placeholder added just before is still there.
    MessageBox& code = MessageBox::Get(40417);
    EXPECT_EQ(code.message, "40417");
    EXPECT_EQ(code.title, "COMMON_MESSAGE_TITLE");
    EXPECT_EQ(code.type, EMessageBoxType::Image);
    EXPECT_EQ(code.price, 0);
    EXPECT_EQ(code.placeHolder.size(), 1u);
    EXPECT_EQ(MessageBox::Get(40417, "GIVEN").title, "GIVEN");
}

// Plays the part of the loading bar: the handler keeps the event, and the test decides when the
// bar has arrived by calling onFinishedCallBack.
TEST_F(PayloadTest, LoadProgressEndsWhenTheBarArrives) {
    GameState* pending = nullptr;
    bool answerAtOnce = false;
    Bus().Register(GameState::LOADING_PROGRESS, framework::Callback<const Body&>([&](const Body& body) {
                       pending = std::any_cast<GameState*>(body);
                       if (answerAtOnce || pending->immediately)
                           pending->onFinishedCallBack();
                   }));

    auto task =
        GameState::SetLoadProgress(Here(), "LOADING_PREPARE", "", LoadingProgress::PREPARE, 0.0f, 0.25f);
    // True means the task is still waiting. The first step sends the event; further steps do not
    // end the task until the bar answers, which is why the step after the answer is the first to
    // return false.
    EXPECT_TRUE(task->Step());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->descKey, "LOADING_PREPARE");
    EXPECT_FLOAT_EQ(pending->target, 0.1f);
    EXPECT_FLOAT_EQ(pending->begin, 0.0f);
    EXPECT_FLOAT_EQ(pending->speed, 0.25f);
    EXPECT_FALSE(pending->immediately);
    EXPECT_TRUE(task->Step());
    pending->onFinishedCallBack();
    EXPECT_FALSE(task->Step());

    // A bar already at its target answers inside the send: done in the first step.
    answerAtOnce = true;
    // The answer comes before the send returns, so the task must notice it within the same step.
    // If it looked only on the next one, it would lose a frame.
    EXPECT_FALSE(GameState::SetLoadProgress(Here(), "", "", 0.1f)->Step());

    // The jump keeps the speed of the last move.
    answerAtOnce = false;
    GameState::SetLoadProgressImmediately(Here(), "LOADING_UI", "x", 0.9f);
    EXPECT_TRUE(pending->immediately);
    EXPECT_FLOAT_EQ(pending->begin, -1.0f);
    // The move before gave no speed and so ran at the default of 0.5. That value stays, and not
    // the 0.25 of the first move.
    EXPECT_FLOAT_EQ(pending->speed, 0.5f);

    // A move kept past its registry sends nothing: it ends only when answered.
    pending = nullptr;
    // The pointer was cleared first, so an old event cannot be taken for a new one. Without a
    // registry there is no bar to answer, and the task goes on waiting.
    EXPECT_TRUE(GameState::SetLoadProgress(framework::Context(), "", "", 0.1f)->Step());
    EXPECT_EQ(pending, nullptr);
}

// One handler listens for a single entity, the other for the event's name. A send keyed to an
// entity reaches both levels, so the second handler sees each change.
TEST_F(PayloadTest, HitPointsTravelKeyedToTheEntity) {
    std::vector<float> forEntity, forAll;
    Bus().Register(Battle::HPChanged::CURRENT.At(3, 12), framework::Callback<const Body&>([&](const Body& b) {
                       // std::any_cast needs the exact type that was stored, which is the base
                       // pointer. Only then can it be cast down to the event.
                       auto* evt =
                           static_cast<Battle::HPChanged*>(std::any_cast<framework::Dispatchable*>(b));
                       forEntity.push_back(evt->hp);
                   }));
    Bus().Register(framework::DispatchableKey(Battle::HPChanged::CURRENT),
                   framework::Callback<const Body&>(
                       [&](const Body&) { forAll.push_back(Battle::HPChanged::changed().hp); }));
    // The first send is keyed 3 and 12 and reaches both handlers. The second is keyed 3 and 13, so
    // its 30 reaches only the handler for the name.
    GameFacade::instance()->SendEvent(Battle::HPChanged::Changed(3, 12, 40.0f, 100.0f));
    GameFacade::instance()->SendEvent(Battle::HPChanged::Changed(3, 13, 30.0f, 100.0f));
    EXPECT_EQ(forEntity, (std::vector<float>{40.0f}));
    EXPECT_EQ(forAll, (std::vector<float>{40.0f, 30.0f}));
}

TEST(SharedPayloadTest, TheSharedInstancesLiveAndGoWithTheRegistry) {
    // With no registry in place there is nothing to hold the payloads, so asking for one throws
    // instead of creating it.
    EXPECT_THROW(MessageBox::Instance(), framework::InvalidOperationError);
    {
        // The scope ends with this block and takes the filled payloads with it, so the title and
        // the target of 0.5 must not be seen in the next one.
        kestrow::testing::RegistryScope registry;
        MessageBox::Get("TITLE", "TEXT");
        GameState::SetLoadProgressImmediately(registry.registry().context(), "KEY", "", 0.5f);
        EXPECT_EQ(&MessageBox::Instance(), &SharedPayloads::Get().messageBox);
        EXPECT_EQ(GameState::loadingEvent().target, 0.5f);
    }
    kestrow::testing::RegistryScope next;
    EXPECT_EQ(MessageBox::Instance().title, "") << "a new registry starts with fresh payloads";
    // -1 is the target of an event that nobody has filled yet.
    EXPECT_EQ(GameState::loadingEvent().target, -1.0f);
}

// A dialog without costs can upgrade. Gold at 10 and 10 is covered, so equal amounts pass; the
// chips row with 1 and 2 is not, and one such row is enough to block the upgrade.
TEST(UpgradeDialogTest, CanUpgradeWhenEveryCostIsCovered) {
    UpgradeDialog dialog;
    EXPECT_TRUE(dialog.canUpgrade());
    dialog.AddRequrie("gold", 10, 10, "icon");
    EXPECT_TRUE(dialog.canUpgrade());
    dialog.AddRequrie("chips", 1, 2, "icon", false);
    EXPECT_FALSE(dialog.canUpgrade());
    const std::int32_t ids[] = {4, 5};
    dialog.AddApproach(3);
    // Takes a whole array where the call before takes a single id. Both append, so the order of
    // the calls is kept.
    dialog.AddApproach(ids);
    EXPECT_EQ(dialog.approaches, (std::vector<std::int32_t>{3, 4, 5}));
    dialog.Close();  // no callback set: nothing happens

    // The last constructor argument has to arrive in forceFail.
    Network lost(net::EConnection::Gateway, net::EConnectionError::ReceiveFailed, true);
    EXPECT_TRUE(lost.forceFail);
}

}  // namespace
}  // namespace kestrow::app::event
