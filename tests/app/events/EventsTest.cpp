#include <gtest/gtest.h>

#include <any>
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

TEST(EventVocabularyTest, HoldsEveryNameOnceWithItsUse) {
    auto all = EventVocabulary();
    std::set<std::string_view> names, holders;
    int declared = 0, listened = 0;
    for (const EventInfo& e : all) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        holders.insert(e.holder);
        declared += e.use == EventUse::Declared;
        listened += e.use == EventUse::Listened;
        EXPECT_EQ(FindEvent(e.name), &e);
    }
    EXPECT_EQ(all.size(), 229u);
    EXPECT_EQ(holders.size(), 41u);
    EXPECT_EQ(declared, 41);
    EXPECT_EQ(listened, 19);
    EXPECT_EQ(FindEvent("Event.Layout.Own"), nullptr);
}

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
    EXPECT_EQ(names::Battle::FireSummonedSync::FireSummoned, "Event.Battle.Sync.FireSummoned");
    EXPECT_EQ(names::BattleTutorialEvent::STORAGE_VIEW_CONTENT_PART, "Event.Tutorial_StorageViewContentPart");
}

class PayloadTest : public ::testing::Test {
protected:
    framework::EventManager& Bus() { return *framework::EventManager::instance(); }
    framework::Context Here() { return registry.registry().context(); }
    kestrow::testing::RegistryScope registry;
};

TEST_F(PayloadTest, EachMessageBoxReceiverSeesItsOwnRequest) {
    std::vector<std::string> seen;
    Bus().Register(MessageBox::EVENT_SHOW, framework::Callback<const Body&>([&](const Body& body) {
                       auto* box = std::any_cast<MessageBox*>(body);
                       seen.push_back(box->title + "|" + box->message + "|" + std::to_string(box->id) + "/" +
                                      std::to_string(box->generation));
                       EXPECT_EQ(box->style, EMessageBoxStyle::OKClose);
                       EXPECT_FALSE(box->callback);
                       EXPECT_EQ(box->textAlignment, engine::ui::TextAnchor::MiddleCenter);
                   }));
    MessageBox::Update(7, 3);
    MessageBox::Show(Here(), "", "first");
    MessageBox::Show(Here(), "TITLE", "second");
    MessageBox::Show(framework::Context(), "TITLE", "nowhere");  // no registry: nobody sees it
    EXPECT_EQ(seen, (std::vector<std::string>{"COMMON_MESSAGE_TITLE|first|-1/0", "TITLE|second|-1/0"}));
}

TEST_F(PayloadTest, PriceAndResultCodeBoxes) {
    MessageBox& buy = MessageBox::Get("T", "C", 2, 150, nullptr);
    EXPECT_EQ(buy.style, EMessageBoxStyle::BuyCancelClose);
    EXPECT_EQ(buy.priceType, 2);
    EXPECT_EQ(buy.price, 150);

    // The next fill resets the price and keeps the placeholders nobody fills.
    buy.placeHolder.emplace_back(3);
    MessageBox& code = MessageBox::Get(40417);
    EXPECT_EQ(code.message, "40417");
    EXPECT_EQ(code.title, "COMMON_MESSAGE_TITLE");
    EXPECT_EQ(code.type, EMessageBoxType::Image);
    EXPECT_EQ(code.price, 0);
    EXPECT_EQ(code.placeHolder.size(), 1u);
    EXPECT_EQ(MessageBox::Get(40417, "GIVEN").title, "GIVEN");
}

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
    EXPECT_FALSE(GameState::SetLoadProgress(Here(), "", "", 0.1f)->Step());

    // The jump keeps the speed of the last move.
    answerAtOnce = false;
    GameState::SetLoadProgressImmediately(Here(), "LOADING_UI", "x", 0.9f);
    EXPECT_TRUE(pending->immediately);
    EXPECT_FLOAT_EQ(pending->begin, -1.0f);
    EXPECT_FLOAT_EQ(pending->speed, 0.5f);

    // A move kept past its registry sends nothing: it ends only when answered.
    pending = nullptr;
    EXPECT_TRUE(GameState::SetLoadProgress(framework::Context(), "", "", 0.1f)->Step());
    EXPECT_EQ(pending, nullptr);
}

TEST_F(PayloadTest, HitPointsTravelKeyedToTheEntity) {
    std::vector<float> forEntity, forAll;
    Bus().Register(framework::DispatchableKey(3, 12, Battle::HPChanged::CURRENT),
                   framework::Callback<const Body&>([&](const Body& b) {
                       auto* evt =
                           static_cast<Battle::HPChanged*>(std::any_cast<framework::Dispatchable*>(b));
                       forEntity.push_back(evt->hp);
                   }));
    Bus().Register(framework::DispatchableKey(Battle::HPChanged::CURRENT),
                   framework::Callback<const Body&>(
                       [&](const Body&) { forAll.push_back(Battle::HPChanged::changed().hp); }));
    GameFacade::instance()->SendEvent(Battle::HPChanged::Changed(3, 12, 40.0f, 100.0f));
    GameFacade::instance()->SendEvent(Battle::HPChanged::Changed(3, 13, 30.0f, 100.0f));
    EXPECT_EQ(forEntity, (std::vector<float>{40.0f}));
    EXPECT_EQ(forAll, (std::vector<float>{40.0f, 30.0f}));
}

TEST(SharedPayloadTest, TheSharedInstancesLiveAndGoWithTheRegistry) {
    EXPECT_THROW(MessageBox::Instance(), framework::InvalidOperationError);
    {
        kestrow::testing::RegistryScope registry;
        MessageBox::Get("TITLE", "TEXT");
        GameState::SetLoadProgressImmediately(registry.registry().context(), "KEY", "", 0.5f);
        EXPECT_EQ(&MessageBox::Instance(), &SharedPayloads::Get().messageBox);
        EXPECT_EQ(GameState::loadingEvent().target, 0.5f);
    }
    kestrow::testing::RegistryScope next;
    EXPECT_EQ(MessageBox::Instance().title, "") << "a new registry starts with fresh payloads";
    EXPECT_EQ(GameState::loadingEvent().target, -1.0f);
}

TEST(UpgradeDialogTest, CanUpgradeWhenEveryCostIsCovered) {
    UpgradeDialog dialog;
    EXPECT_TRUE(dialog.canUpgrade());
    dialog.AddRequrie("gold", 10, 10, "icon");
    EXPECT_TRUE(dialog.canUpgrade());
    dialog.AddRequrie("chips", 1, 2, "icon", false);
    EXPECT_FALSE(dialog.canUpgrade());
    const std::int32_t ids[] = {4, 5};
    dialog.AddApproach(3);
    dialog.AddApproach(ids);
    EXPECT_EQ(dialog.approaches, (std::vector<std::int32_t>{3, 4, 5}));
    dialog.Close();  // no callback set: nothing happens

    Network lost(net::EConnection::Gateway, net::EConnectionError::ReceiveFailed, true);
    EXPECT_TRUE(lost.forceFail);
}

}  // namespace
}  // namespace kestrow::app::event
