// Red dots: stored counts and their totals, the key rules, and badges fed by the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/Reddot.h"
#include "hall/shell/ShellModuleClasses.h"
#include "tests/hall/shell/ShellFixture.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using Key = Reddot::Key;

// Wires a real module to the fixture's bus and records each answer it sends as
// "id:module,name=count", so tests compare whole sequences, order included.
class ReddotTest : public ::testing::Test {
protected:
    ReddotTest() {
        // What registering it gives it: the context of the fixture's registry.
        module->SetContext(framework::GameFacade::instance()->context());
        // Comes after SetContext(), since the module has to know its registry before it starts.
        module->OnInit();
        fx.bus().Register(names::Reddot::_SET_COUNT,
                          ReddotHandler(framework::Callback<const Reddot&>([this](const Reddot& r) {
                              sent.push_back(r.module.ToString() + "=" + std::to_string(r.count));
                          })));
    }
    // The destructor body runs before any member is destroyed, so the module shuts down while the
    // fixture and its bus still exist.
    ~ReddotTest() override { module->OnDestroy(); }

    // Goes through the bus and does not call the module directly. The answers are already in sent
    // when this returns, as the tests read them without stepping a frame.
    void Send(framework::EventId<framework::Body> event, const Reddot& payload) {
        SendReddotEvent(fx.bus(), event, payload);
    }

    // What badges reported; they outlive the engine's objects, which report as they go.
    std::vector<int> shown;
    std::vector<int> hidden;
    testing::ShellFixture fx;
    std::shared_ptr<ReddotModule> module = std::make_shared<ReddotModule>();
    std::vector<std::string> sent;
};

TEST(ReddotKeyTest, KeysCompareByValueAndTheIntIdIsNegated) {
    // The two-argument form with a plain int stores the negative, so 5 is kept as -5, while the
    // three-argument form keeps its id as given.
    EXPECT_EQ(Key("Chat", 5), Key("Chat", "", -5));
    EXPECT_NE(Key("Chat", 5), Key("Chat", "", 5));
    // An id that is left out counts as -1, with or without a name. The module totals below carry
    // that same id.
    EXPECT_EQ(Key("Menu"), Key("Menu", "", -1));
    EXPECT_EQ(Key("Menu", "Mail"), Key("Menu", "Mail", -1));
    EXPECT_EQ(Key("Announce", "", 2).ToString(), "2:Announce,");
    EXPECT_EQ(Key("a", "b", 3).GetHashCode(), Key(std::string("a"), std::string("b"), 3).GetHashCode());
    const Reddot single = Reddot::Single("Mail", 4);
    EXPECT_TRUE(single.singleLevel);
    EXPECT_EQ(single.module, Key("Mail"));
    // The 64-bit type picks the form that keeps the sign, giving 9 and not -9. That is why the
    // tests write std::int64_t{...} for their ids.
    EXPECT_EQ(Reddot::Get("Chat", std::int64_t{9}, 1).module, Key("Chat", "", 9));
}

// One row per sequence of events: the SetCount answers, in order.
struct Case {
    const char* what;
    std::vector<std::pair<framework::EventId<framework::Body>, Reddot>> events;
    // An empty list means that the events must bring no answer at all.
    std::vector<std::string> answers;
};

TEST_F(ReddotTest, CountsAndTotalsFollowTheKeyRules) {
    // A change is answered first for its own key, then for the module total, then for the total of
    // the name if there is one. Announce 2=3 gives a total of 3, and 5=1 raises it to 4.
    const Case cases[] = {
        {"per-type announcements sum into the module total",
         {{names::Reddot::SET, Reddot::Get("Announce", std::int64_t{2}, 3)},
          {names::Reddot::SET, Reddot::Get("Announce", std::int64_t{5}, 1)}},
         {"2:Announce,=3", "-1:Announce,=3", "5:Announce,=1", "-1:Announce,=4"}},
        {"ids under one name also give the name's total",
         {{names::Reddot::SET, Reddot::Event("Chat", "Friend", 7, 2)},
          {names::Reddot::SET, Reddot::Event("Chat", "Friend", 8, 1)}},
         {"7:Chat,Friend=2", "-1:Chat,=2", "-1:Chat,Friend=2", "8:Chat,Friend=1", "-1:Chat,=3",
          "-1:Chat,Friend=3"}},
        {"single level: no total", {{names::Reddot::SET, Reddot::Single("Mail", 2)}}, {"-1:Mail,=2"}},
        {"the module-only key without the single-level flag is ignored",
         {{names::Reddot::SET, Reddot::Event("Mail", "", -1, 2)},
          {names::Reddot::ADD, Reddot::Event("Mail", "", -1, 2)},
          {names::Reddot::REMOVE, Reddot::Event("Mail", "", -1, 2)}},
         {}},
        {"remove never goes below 0",
         {{names::Reddot::SET, Reddot::Single("Friends", 3)},
          {names::Reddot::REMOVE, Reddot::Single("Friends", 5)}},
         {"-1:Friends,=3", "-1:Friends,=0"}},
        {"add sums onto the stored count",
         {{names::Reddot::ADD, Reddot::Single("Daily", 2)}, {names::Reddot::ADD, Reddot::Single("Daily", 3)}},
         {"-1:Daily,=2", "-1:Daily,=5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the record is cleared. The stored counts carry over from row to row, so a row that
        // reuses a module name would build on earlier counts.
        sent.clear();
        for (const auto& [event, payload] : c.events) {
            Send(event, payload);
        }
        EXPECT_EQ(sent, c.answers);
    }
    // Friends went from 3 to 0 when 5 were removed. Mail still holds the 2 of its single-level
    // row; that the later Mail events were ignored is shown by their empty answers.
    EXPECT_EQ(module->StoredCount(Key("Friends")), 0);
    EXPECT_EQ(module->StoredCount(Key("Mail")), 2);
}

TEST_F(ReddotTest, RegisteringAnswersTheStoredCountElseTheModuleTotal) {
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{2}, 3));
    // An explicit 0 is stored as an entry of its own, which matters for the first registration
    // below.
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{5}, 0));
    sent.clear();
    // Id 5 has a stored 0 and gets it, not the total of 3. Id 9 has nothing stored and gets the
    // total under id -1. Unknown has neither and gets 0. The count of 1 in these payloads plays no
    // part.
    Send(names::Reddot::_REGISTER, Reddot::Get("Announce", std::int64_t{5}, 1));
    Send(names::Reddot::_REGISTER, Reddot::Get("Announce", std::int64_t{9}, 1));
    Send(names::Reddot::_REGISTER, Reddot::Single("Unknown", 1));
    EXPECT_EQ(sent, (std::vector<std::string>{"5:Announce,=0", "-1:Announce,=3", "-1:Unknown,=0"}));
}

// Adds badges that log to shown and hidden, shared by every badge of a test, so the order of
// reports across badges can be checked too.
class ReddotBadgeTest : public ReddotTest {
protected:
    // The callbacks and the badge object are set before the key, as a template has them.
    ReddotComponent& Badge(std::string_view key, std::int64_t id, bool pooled = false) {
        auto& owner = engine::ui::RectTransform::Create("Badge");
        engine::GameObject& dot = engine::ui::RectTransform::Create("Dot", &owner).gameObject();
        dot.SetActive(false);
        // Add() has to take up this component and not attach a second one, as the tests read
        // reddotObject and expect these callbacks through the reference it returns.
        auto& unkeyed = owner.gameObject().AddComponent<ReddotComponent>();
        unkeyed.reddotObject = &dot;
        unkeyed.onAdd = [this](int count) { shown.push_back(count); };
        unkeyed.onRemove = [this](int count) { hidden.push_back(count); };
        return ReddotComponent::Add(owner.gameObject(), &owner, pooled, false, key, "", id);
    }
};

TEST_F(ReddotBadgeTest, ABadgeShowsOnlyItsKeysChangesAndHidesAtZero) {
    ReddotComponent& announce2 = Badge("Announce", 2);
    ReddotComponent& total = Badge("Announce", -1);
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{2}, 3));
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{5}, 1));
    EXPECT_EQ(announce2.Count(), 3);
    EXPECT_EQ(total.Count(), 4);
    EXPECT_TRUE(announce2.reddotObject->activeSelf());
    // The first 3 is the badge for id 2, the second is the total. The event for id 5 then changes
    // only the total, to 4.
    EXPECT_EQ(shown, (std::vector<int>{3, 3, 4}));

    // 3 to 3 is no change; 3 to 0 hides.
    shown.clear();
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{2}, 3));
    EXPECT_EQ(shown, (std::vector<int>{}));
    // Removing 5 from 3 stops at 0, so the total falls by 3, from 4 to 1, and not by 5. Only the
    // badge that reached 0 reports to hidden.
    Send(names::Reddot::REMOVE, Reddot::Get("Announce", std::int64_t{2}, 5));
    EXPECT_FALSE(announce2.reddotObject->activeSelf());
    EXPECT_EQ(hidden, (std::vector<int>{0}));
    EXPECT_EQ(total.Count(), 1);
}

TEST_F(ReddotBadgeTest, ANewBadgeGetsTheStoredCountAndAGoneBadgeHearsNothing) {
    // Stored before the badge exists, so the badge learns it by registering. Being 0 already, it
    // neither shows nor reports.
    Send(names::Reddot::SET, Reddot::Get("Announce", std::int64_t{2}, 0));
    ReddotComponent& zero = Badge("Announce", 2);
    EXPECT_EQ(zero.Count(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(zero.reddotObject->activeSelf());

    Send(names::Reddot::SET, Reddot::Get("Chat", std::int64_t{4}, 2));
    ReddotComponent& chat = Badge("Chat", 4);
    EXPECT_EQ(chat.Count(), 2);
    EXPECT_TRUE(chat.reddotObject->activeSelf());

    // Destroys the object at once, so the badge is gone before the next event and not only at the
    // end of the frame.
    engine::Object::DestroyImmediate(&chat.gameObject());
    Send(names::Reddot::SET, Reddot::Get("Chat", std::int64_t{4}, 3));  // must not reach the gone badge
    EXPECT_EQ(shown, (std::vector<int>{2}));
}

TEST_F(ReddotBadgeTest, PooledBadgesCarryTheNumberAndGoBackWhileHidden) {
    // The pool copies its template as the client registers it.
    auto& types = fx.engine().engine().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    ui::RegisterUiKitTemplateTypes(types);
    RegisterShellTemplateTypes(types);
    engine::GameObject& poolObject = engine::ui::RectTransform::Create("Pool").gameObject();
    // The pool object stays inactive until its template is assigned, so that it never becomes
    // active without one.
    poolObject.SetActive(false);
    engine::GameObject& templ = engine::ui::RectTransform::Create("Number").gameObject();
    auto& numberText = templ.AddComponent<engine::ui::Text>();
    templ.AddComponent<ReddotItem>().number = &numberText;
    templ.SetActive(false);
    ReddotPool::CreateInstance(poolObject).reddotTemplate = &templ;
    poolObject.SetActive(true);

    ReddotComponent& badge = Badge("Chat", 4, /*pooled=*/true);
    Send(names::Reddot::SET, Reddot::Get("Chat", std::int64_t{4}, 7));
    ASSERT_TRUE(badge.HoldsPooledBadge());
    ASSERT_NE(badge.poolItem(), nullptr);
    EXPECT_EQ(badge.poolItem()->number->text(), "7");
    // The number is moved under the badge that holds it, so it follows the badge on screen.
    EXPECT_EQ(&badge.poolItem()->transform().parent()->gameObject(), &badge.gameObject());

    // Hiding the badge gives its number back to the pool. No event is sent before it is shown
    // again, so the 7 below must come from a count that was kept.
    badge.gameObject().SetActive(false);
    EXPECT_FALSE(badge.HoldsPooledBadge());
    EXPECT_TRUE(ReddotPool::instance()->updated());
    badge.gameObject().SetActive(true);
    ASSERT_TRUE(badge.HoldsPooledBadge());
    EXPECT_EQ(badge.poolItem()->number->text(), "7");
}

}  // namespace
}  // namespace kestrow::hall
