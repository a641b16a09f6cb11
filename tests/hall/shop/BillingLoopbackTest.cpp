// The shop and the event mode end to end against the loopback hall server on the sample tables,
// with the order server as a loopback HTTP endpoint and a scripted billing service: a purchase
// for in-game currency, a real-money purchase confirmed and consumed, a purchase still owned
// after a restart, a verdict that keeps it and a confirmation that times out, and entering the
// event mode alone or from a team.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Order.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "config/rows/GoodsRows.h"
#include "data/battle/MatchServices.h"
#include "data/social/TeamServices.h"
#include "engine/Assets.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/OpenChestModule.h"
#include "hall/shop/ActivityModule.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/IAPBase.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopModule.h"
#include "hall/shop/ShopProxy.h"
#include "net/codec/NetworkMessage.h"
#include "net/http/UrlPolicy.h"
#include "net/manager/NetworkManager.h"
#include "tests/hall/shop/FakeBilling.h"
#include "tests/net/support/HttpEndpointPeer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using engine::ui::RectTransform;
using kestrow::testing::HttpEndpointPeer;
using testing::Order;
using Strings = std::vector<std::string>;

constexpr std::int32_t kGemsGoods = 1201;  // 60 diamonds for 0.99 USD, shop 12
constexpr std::int32_t kChestGoods = 10103;
// Goods ids and item ids are separate: buying this goods entry adds one of the item kMedkit.
constexpr std::int32_t kMedkitGoods = 10102;
constexpr std::int32_t kMedkit = 2001;
constexpr std::int32_t kSoldOutGoods = 10105;
constexpr const char* kGemsProduct = "kestrow.diamond.60";

// The row type names its own file under xml/, which must be present in the sample content.
template <class Row>
void LoadBillingSample(const engine::ContentFolder& content) {
    config::TableManager::LoadOneTableByContent<Row>(*content.ReadBytes("xml/" + std::string(Row::kName)));
}

// The order server: every confirmation recorded, each answered by the verdict the test scripted
// (a stall holds the answer until the peer stops).
class OrderServer {
public:
    OrderServer() {
        // The post is an envelope whose body holds the order. The order is recorded before the
        // answer is chosen, so stalled and refused confirmations appear in Orders() as well.
        m_peer.SetAnswer([this](const HttpEndpointPeer::Post& post) {
            net::RawMessage request;
            request.ParseFromString(post.body);
            message::OrderConsumeRequest order;
            order.ParseFromString(request.messagebody());
            std::lock_guard guard(m_lock);
            m_orders.push_back(order.orderinfos());
            // A stall goes before a bad answer, and a bad answer before the verdict.
            if (m_stall) {
                return HttpEndpointPeer::Answer{200, "", true};
            }
            if (m_bad) {
                return *m_bad;
            }
            message::OrderConsumeReply reply;
            reply.set_orderconsumeenum(m_verdict);
            reply.set_orderid(order.orderinfos().orderid());
            reply.set_productid(order.orderinfos().productid());
            net::RawMessage answer;
            answer.set_messagetype(ids::OrderConsumeReply);
            // The reply carries the id of its request, which ties it to the confirmation it
            // answers.
            answer.set_requestid(request.requestid());
            answer.set_messagebody(reply.SerializeAsString());
            return HttpEndpointPeer::Answer{200, answer.SerializeAsString()};
        });
    }
    std::string Url() const { return m_peer.Url("/order"); }
    // Also ends a stall for later confirmations, but leaves an answer set by AnswerBadly in force.
    void Answer(message::OrderConsumeEnum verdict) {
        std::lock_guard guard(m_lock);
        m_verdict = verdict;
        m_stall = false;
    }
    void Stall() {
        std::lock_guard guard(m_lock);
        m_stall = true;
    }
    // Every confirmation answered so: a refusal or a body that is no envelope.
    void AnswerBadly(HttpEndpointPeer::Answer answer) {
        // Nothing takes this back, so it holds for the rest of the test; a second call replaces
        // the answer.
        std::lock_guard guard(m_lock);
        m_bad = std::move(answer);
    }
    // Returns a copy made under the lock, so the caller can read it while further posts arrive.
    std::vector<message::OrderInfo> Orders() const {
        std::lock_guard guard(m_lock);
        return m_orders;
    }
    // Counts the posts at the peer and not the recorded orders.
    std::size_t Posts() const { return m_peer.Posts().size(); }

private:
    // Guards the records and the scripted answers, which the peer's handler and the test both use;
    // mutable so that the const Orders() can take it.
    mutable std::mutex m_lock;
    std::vector<message::OrderInfo> m_orders;
    message::OrderConsumeEnum m_verdict = message::OrderConsume_success;
    bool m_stall = false;
    std::optional<HttpEndpointPeer::Answer> m_bad;
    HttpEndpointPeer m_peer;  // last: stopped before the records its handler writes
};

// Notes what would have begun and starts nothing, so the test can check the competition and mode
// without a battle.
struct RecordingMatchService : data::IMatchService {
    void BeginMatch(data::ECompetition competition, data::EGameMode mode) override {
        begun.emplace_back(competition, mode);
    }
    std::vector<std::pair<data::ECompetition, data::EGameMode>> begun;
};

class BillingLoopbackTest : public ::testing::Test {
protected:
    // The client is already running here, started by the initialiser of facade, but it has not
    // logged in. Tables, address policy, billing service and event listeners must be in place
    // before ReachHall, because the login itself can set off a purchase pass.
    BillingLoopbackTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        LoadBillingSample<config::TableItem>(content);
        LoadBillingSample<config::TableItemConsumable>(content);
        LoadBillingSample<config::TableCurrency>(content);
        LoadBillingSample<config::TableShop>(content);
        LoadBillingSample<config::TableShopGoods>(content);
        LoadBillingSample<config::TableShopGoodsDiscount>(content);
        LoadBillingSample<config::TableShopGoodsState>(content);
        LoadBillingSample<config::TableChest>(content);
        LoadBillingSample<config::TablePurchase>(content);
        LoadBillingSample<config::TableDeathEliminationWar>(content);
        // The hall server is given the order server's address, and the policy below must allow
        // both its scheme and its host for the client to connect.
        server.SetOrderServerUrl(orders.Url());
        net::UrlPolicy policy;
        policy.orderSchemes = {"http"};  // as the tests' configuration sets it for loopback
        policy.hosts = {"127.0.0.1"};
        network->SetUrlPolicy(policy);
        app::SetBillingService(billing);
        app::SetActionLog(tags);
        billing->products = {{kGemsProduct, "US$0.99"}};
        auto& bus = *framework::EventManager::sharedInstance();
        bus.Register(
            app::event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                const auto* box = std::any_cast<app::event::MessageBox*>(body);
                boxes.emplace_back(box->message, box->callback);
                // A box of this style gets its id within the event, before the sender goes on.
                // Other boxes wait in the list until the test calls their callback.
                if (box->style == app::event::EMessageBoxStyle::ReturnID && box->callback) {
                    box->callback(app::event::MessageBoxResult(7, app::event::EMessageBoxResult::ID, 1));
                }
            }));
        bus.Register(app::event::MessageBox::EVENT_HIDE, framework::Callback<const framework::Body&>(
                                                             [this](const framework::Body&) { ++hidden; }));
        bus.RegisterT<ShopPurchasedData>(names::Shop::PURCHASED,
                                         framework::Callback<const ShopPurchasedData&>(
                                             [this](const ShopPurchasedData& p) { purchases.push_back(p); }));
    }
    // The services are global and the pending flag is a stored preference, so both would outlive
    // the test and the next one could find a purchase it never made.
    ~BillingLoopbackTest() override {
        app::SetBillingService({});
        app::SetActionLog({});
        engine::PlayerPrefs::DeleteKey(IAPBase::PURCHASING);
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    void Frames(int n) { loopback.Frames(n); }
    // Logs in and waits for the shops and the order endpoint.
    void ReachHall() {
        // Serve the gateway before calling this. The shop proxy, a loaded diamond shop and the
        // connection to the order server must all be there, since a confirmation needs each of
        // them. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(loopback.EnterHall([this] {
            return Shops() != nullptr && Shops()->GetShop(data::ShopType::Diamond) != nullptr &&
                   network->IsConnected(net::EConnection::IAP);
        }));
    }
    // The shop screen over a bare view, open, and the chest opening beside it.
    void OpenShopScreen() {
        RectTransform& root = RectTransform::Create("ShopView", &canvas.rectTransform());
        auto& view = root.gameObject().AddComponent<ShopView>();
        shop = framework::MediatorBase::Create<ShopModule>(&view);
        shop->enableUIStack = false;
        facade->RegisterLogicController("Shop", shop, 0);
        RectTransform& chestRoot = RectTransform::Create("OpenChestView", &canvas.rectTransform());
        chest = framework::MediatorBase::Create<OpenChestModule>(
            &chestRoot.gameObject().AddComponent<OpenChestView>());
        chest->enableUIStack = false;
        facade->RegisterLogicController("OpenChest", chest, 0);
        // Hidden after registration, so a later IsActive() shows that a purchase opened it.
        chestRoot.gameObject().SetActive(false);
        shop->Open(framework::Body(data::ShopType::Material));
    }
    int Sent(int msgType) { return static_cast<int>(loopback.Requests(msgType).size()); }
    // A purchase the store still holds after a restart: owned, and the pending flag kept.
    void OwnedFromTheLastRun(const std::string& orderId) {
        // Both halves are needed to look like a restart: the store's record of the order and the
        // flag the last run left. Before login the pass at login finds them; afterwards a test has
        // to start a pass itself.
        billing->owned.push_back(Order(orderId, kGemsProduct));
        engine::PlayerPrefs::SetInt(IAPBase::PURCHASING, 1);
    }
    bool Pending() { return engine::PlayerPrefs::HasKey(IAPBase::PURCHASING); }
    // Keeps the order in which the boxes were shown, so back() is the latest text.
    Strings BoxTexts() const {
        Strings texts;
        for (const auto& [text, callback] : boxes) {
            texts.push_back(text);
        }
        return texts;
    }
    // Call this last: a request the server could not handle need not disturb the other checks, and
    // here it fails the test with its message type.
    void ExpectEveryRequestHandled() {
        for (const auto& unhandled : server.Unhandled()) {
            ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
        }
    }
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    ShopProxy* Shops() { return facade->GetProxy<ShopProxy>(); }
    // Looks the goods up again on each call, so a check after a purchase reads the current state.
    // The shop must be loaded and must hold the id.
    const data::ShopGoodsData& Goods(data::ShopType type, std::int32_t id) {
        return *Shops()->GetShop(type)->GetShopGoods(id);
    }

    std::vector<ShopPurchasedData> purchases;  // before the client: its tear-down may still send
    std::vector<std::pair<std::string, app::event::MessageBox::ResultCallback>> boxes;
    int hidden = 0;
    std::shared_ptr<testing::FakeBillingService> billing = std::make_shared<testing::FakeBillingService>();
    std::shared_ptr<testing::TagRecorder> tags = std::make_shared<testing::TagRecorder>();
    OrderServer orders;
    kestrow::testing::LoopbackHallClient loopback;
    // This initialiser starts the client, so loopback has to be declared above it, and the members
    // below may rely on a running client.
    framework::GameFacade* facade = &loopback.Start({}).registry();
    kestrow::testing::HallTestServer& server = loopback.server();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    engine::ui::Canvas& canvas;
    std::shared_ptr<ShopModule> shop;
    std::shared_ptr<OpenChestModule> chest;
};

TEST_F(BillingLoopbackTest, BuyingForInGameCurrencyPaysGivesAndOpensABoughtChest) {
    server.ServeGateway();
    ReachHall();
    OpenShopScreen();
    const std::int64_t diamonds = Account().data().diamond();
    const std::int64_t medkits = facade->GetProxy<ItemProxy>()->GetItemAmount(kMedkit);
    const std::int32_t left = Goods(data::ShopType::Material, kMedkitGoods).purchaseTimesLeft();

    // The medkit costs 20 diamonds and the chest 60, hence the balance of 20 less and then 80 less
    // than at the start.
    Shops()->SendPurchase(Goods(data::ShopType::Material, kMedkitGoods), 0);
    // Waits for the purchased event and not for the request, so the checks see the state after the
    // reply.
    ASSERT_TRUE(Until([this] { return purchases.size() == 1; }));
    EXPECT_EQ(Sent(ids::ShopPurchaseRequest), 1);
    EXPECT_EQ(Account().data().diamond(), diamonds - 20);
    EXPECT_EQ(facade->GetProxy<ItemProxy>()->GetItemAmount(kMedkit), medkits + 1);
    EXPECT_EQ(Goods(data::ShopType::Material, kMedkitGoods).purchaseTimesLeft(), left - 1);
    EXPECT_FALSE(chest->IsActive()) << "an item flies to its place, no chest opens";

    Shops()->SendPurchase(Goods(data::ShopType::Material, kChestGoods), 0);
    ASSERT_TRUE(Until([this] { return purchases.size() == 2; }));
    EXPECT_EQ(Account().data().diamond(), diamonds - 80);
    EXPECT_TRUE(chest->IsActive()) << "the bought chest opens";
    // One purchase uses up the chest's limit, while the medkit's counter merely dropped by one.
    EXPECT_TRUE(Goods(data::ShopType::Material, kChestGoods).isSoldOut());
    EXPECT_TRUE(Goods(data::ShopType::Material, kSoldOutGoods).isSoldOut())
        << "the snapshot's sold-out goods";
    // Purchases for in-game currency go to the hall server alone and leave no order to confirm.
    EXPECT_TRUE(orders.Orders().empty());
    ExpectEveryRequestHandled();
}

TEST_F(BillingLoopbackTest, ACurrencyBoughtThroughBillingIsConfirmedThenConsumedOnce) {
    server.ServeGateway();
    ReachHall();
    // Scripts the order the billing service hands out when the purchase starts.
    billing->WillSell(Order("L-1", kGemsProduct));
    Shops()->Purchase(kGemsGoods);
    ASSERT_TRUE(Until([this] { return billing->consumed.count("L-1") != 0; }));
    // Further frames give a second consumption the time to show up; the map below would then count
    // 2.
    Frames(10);
    EXPECT_EQ(billing->consumed, (std::map<std::string, int>{{"L-1", 1}}));
    // The order of the tags proves the sequence: verification is requested only after the store
    // reports success, and the verdict comes last.
    EXPECT_EQ(tags->categories, (Strings{"order_init", "order_purchase_is_success",
                                         "order_server_request_verify", "OrderConsume_success"}));
    // The flag goes once the purchase is settled, so the next login has nothing to resume.
    EXPECT_FALSE(Pending());
    ASSERT_EQ(orders.Orders().size(), 1u);
    EXPECT_EQ(orders.Orders()[0].orderid(), "L-1");
    EXPECT_EQ(orders.Orders()[0].playeruid(), Account().data().id());
    ExpectEveryRequestHandled();
}

TEST_F(BillingLoopbackTest, APurchaseStillOwnedAfterARestartIsConfirmedAtTheNextLogin) {
    server.ServeGateway();
    // Has to come before the login, because that is when owned purchases are looked for.
    OwnedFromTheLastRun("R-1");
    ReachHall();
    ASSERT_TRUE(Until([this] { return billing->consumed.count("R-1") != 0; }));
    Frames(10);
    ASSERT_EQ(orders.Orders().size(), 1u) << "one confirmation";
    EXPECT_EQ(orders.Orders()[0].orderid(), "R-1");
    // The token comes from the store's record of the purchase, so the confirmation is built from
    // what is owned and not from anything the last run kept in memory.
    EXPECT_EQ(orders.Orders()[0].purchasetoken(), "token-R-1");
    EXPECT_EQ(billing->consumed["R-1"], 1);
    EXPECT_FALSE(Pending());
    EXPECT_GE(hidden, 1) << "the handling box closed";
}

// Neither a verdict of none nor silence settles a purchase, so in both cases it stays owned and
// flagged. Consuming it here would lose the player's claim to goods that were never confirmed.
TEST_F(BillingLoopbackTest, ANoneVerdictThenATimeOutKeepThePurchaseForTheNextPass) {
    server.ServeGateway();
    orders.Answer(message::OrderConsume_none);
    OwnedFromTheLastRun("N-1");
    ReachHall();
    ASSERT_TRUE(Until(
        [this] { return !tags->categories.empty() && tags->categories.back() == "OrderConsume_none"; }));
    EXPECT_TRUE(billing->consumed.empty());
    EXPECT_TRUE(Pending());

    // The app comes back with the shop open: the next pass sends it again, and it times out.
    OpenShopScreen();
    // Must precede the resume event, or the new confirmation would be answered with none again.
    orders.Stall();
    facade->SendEvent(names::Application::RESUME);
    // A stalled confirmation is recorded too, so the second entry shows that it arrived and that
    // the wait for its answer has begun.
    ASSERT_TRUE(Until([this] { return orders.Orders().size() == 2; }));
    EXPECT_EQ(orders.Orders()[1].orderid(), "N-1");
    // One frame is taken as 0.02 s, so the extra second adds 50 frames beyond the time-out.
    Frames(static_cast<int>((ShopProxy::kOrderTimeout + 1.0f) / 0.02f));
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_PURCHASE_TIME_OUT");
    EXPECT_EQ(tags->categories.back(), "order_server_verify_timeout");
    EXPECT_TRUE(billing->consumed.empty());
    EXPECT_TRUE(Pending());
    EXPECT_EQ(Shops()->purchasing(), -1) << "the handling box closed";
}

TEST_F(BillingLoopbackTest, ARefusedOrUnreadableConfirmationConsumesNothingAndClosesTheBox) {
    struct Case {
        const char* what;
        HttpEndpointPeer::Answer answer;
    };
    const Case cases[] = {
        {"refused", {500, "no"}},
        {"no envelope", {200, std::string("\xff\xff\xff\x01", 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orders.AnswerBadly(c.answer);
        OwnedFromTheLastRun("B-1");
        // Taken before the pass starts, so the wait below ends on a new post and not on one from
        // the case before.
        const std::size_t posts = orders.Posts();
        // The first case is not logged in yet and gets its pass from the login. The second is
        // already in the hall and starts the pass directly.
        if (Shops() == nullptr) {
            server.ServeGateway();
            ReachHall();
        } else {
            Shops()->CompletePurchases(false);
        }
        ASSERT_TRUE(Until([&] { return orders.Posts() > posts; }));
        // Runs past the time-out, so the checks hold whether the answer or the time-out ended the
        // confirmation.
        Frames(static_cast<int>((ShopProxy::kOrderTimeout + 1.0f) / 0.02f));
        EXPECT_TRUE(billing->consumed.empty());
        EXPECT_TRUE(Pending()) << "kept for the next pass";
        EXPECT_EQ(Shops()->purchasing(), -1) << "the handling box closed";
        // Each case adds its own order, so without this the second would own B-1 twice.
        billing->owned.clear();
    }
}

// Covers both ways in: a team member must first agree to leave, a player without a team enters
// directly.
TEST_F(BillingLoopbackTest, EnteringTheEventModeBeginsItsMatchAndFromATeamOnlyAfterLeaving) {
    server.ServeGateway();
    server.ServeTeamRequests(true);
    auto match = std::make_shared<RecordingMatchService>();
    ReachHall();
    data::SetMatchService(match);
    // Until the team is built the player counts as alone, and the first click would begin the
    // match without asking.
    ASSERT_TRUE(Until([] { return data::TeamParty() != nullptr && data::TeamParty()->isTeamBuilt(); }));
    RectTransform& root = RectTransform::Create("ActivityView", &canvas.rectTransform());
    auto activity =
        framework::MediatorBase::Create<ActivityModule>(&root.gameObject().AddComponent<ActivityView>());
    activity->enableUIStack = false;
    facade->RegisterLogicController("Activity", activity, 0);
    activity->Open();
    ASSERT_TRUE(facade->GetProxy<ActivityProxy>()->data().canEnter()) << "the snapshot's activity is open";

    activity->OnClickEnterActivity();
    ASSERT_EQ(BoxTexts().back(), "MSGBOX_EVENT_NOT_TEAM");
    EXPECT_TRUE(match->begun.empty());
    // Answers the box as the player would with OK. The match begins only after the leaving, so the
    // test waits for it and then checks that one leave request was sent.
    boxes.back().second(app::event::MessageBoxResult(3, app::event::EMessageBoxResult::OK));
    ASSERT_TRUE(Until([&] { return !match->begun.empty(); }));
    EXPECT_EQ(Sent(ids::TeamPlayerLeaveRequest), 1);
    EXPECT_EQ(match->begun[0], std::make_pair(data::ECompetition::Activity, data::EGameMode::PickWeapon));

    // Out of the team, entering begins the match at once.
    activity->OnClickEnterActivity();
    // Checked right after the click with no frame between, since without a team there is no reply
    // to wait for.
    EXPECT_EQ(match->begun.size(), 2u);
    ExpectEveryRequestHandled();
}

}  // namespace
}  // namespace kestrow::hall
