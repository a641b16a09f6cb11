// The squad screen in the whole client on the sample content against the loopback hall server:
// the build's profession with its guns and chips, the consumable slots (two consumables: the third
// slot hidden), equipping one through the server, buying one, and starting while in a team.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Shop.pb.h"
#include "SyncInfo.pb.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/social/TeamServices.h"
#include "framework/registry/GameFacade.h"
#include "hall/shop/SquadModule.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;

// Boots the client against a loopback server, presses widgets by their path and checks both ends:
// the requests the server received and the account data and widgets after its answer. Start has to
// succeed first, as it enters the hall, shows the screen and sets the view that the tests read.
// Replies arrive while frames run, so a test waits with UntilServer for the data to change before
// it looks at what depends on it. A failed assertion inside Start leaves only Start, which is why
// each test wraps the call.
class SquadLoopbackTest : public ::testing::Test {
protected:
    // Runs the client to the hall and opens the squad screen over it; `view` is null when that fails.
    void Start(bool inTeam = false) {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = kestrow::testing::HallTestServer::NamedSnapshot("hall"),
                        .inTeam = inTeam,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
        // The squad screen is shown over the hall, so the hall has to be reached first; the frames
        // after each step give the screens time to settle.
        ASSERT_TRUE(loopback.EnterHall());
        Frames(5);
        loopback.registry().ShowModule("Squad");
        Frames(3);
        auto* module = loopback.Module<SquadModule>("Squad");
        ASSERT_NE(module, nullptr);
        // Set before any press, so `toasts` catches everything the screen says during the test,
        // already as finished text.
        module->SetToast([this](const std::string& text) { toasts.push_back(text); });
        view = module->innerView();
        ASSERT_NE(view, nullptr);
    }
    void Frames(int n) { loopback.Frames(n); }
    bool UntilServer(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Press(std::string_view path) { return loopback.Press(path); }
    std::vector<kestrow::testing::LoopbackPeer::Received> Requests(int msgType) {
        return loopback.Requests(msgType);
    }
    // Looks at the whole chain of parents, so a widget that is on inside a hidden panel counts as
    // hidden. A handle that points to nothing counts as hidden too, so a false result does not
    // prove that the widget exists.
    static bool Active(const engine::Handle<engine::GameObject>& obj) {
        return obj.Get() != nullptr && obj.Get()->activeInHierarchy();
    }
    template <class C>
    static bool Active(const engine::Handle<C>& part) {
        return part.Get() != nullptr && part.Get()->gameObject().activeInHierarchy();
    }
    void Picture(std::string_view moduleID) { loopback.Picture(moduleID); }

    // Borrowed from the module that `loopback` keeps running; it stays null until Start has got
    // through all its steps.
    SquadView* view = nullptr;
    std::vector<std::string> toasts;
    kestrow::testing::LoopbackHallClient loopback;
};

TEST_F(SquadLoopbackTest, ShowsTheBuildsProfessionAndHidesTheSlotsNoConsumableFills) {
    ASSERT_NO_FATAL_FAILURE(Start());
    using Fixture = kestrow::testing::HallTestServer::ArsenalFixture;
    EXPECT_EQ(view->curProfessionID(), 1);
    ASSERT_TRUE(view->primGun && view->sndGun);
    ASSERT_NE(view->primGun->gun(), nullptr);
    EXPECT_EQ(view->primGun->gun()->uid(), Fixture::kPrimaryGun);
    EXPECT_EQ(view->sndGun->gun(), nullptr);
    EXPECT_TRUE(Active(view->sndGun->attention)) << "the empty secondary slot asks for a gun";
    EXPECT_EQ(view->sndGun->attention->text(), "Tap to add a secondary gun");
    EXPECT_TRUE(Active(view->chips)) << "profession 1 carries a chip";
    EXPECT_FALSE(Active(view->noChipsObj));
    // Two consumables in the sample content: two slots shown, the third hidden.
    EXPECT_TRUE(Active(view->consumable1));
    EXPECT_TRUE(Active(view->consumable2));
    EXPECT_FALSE(Active(view->consumable3));
    EXPECT_FALSE(Active(view->consumeableBuyPanel));
    // The second consumable needs a season level the account has not reached.
    SquadConsumableItem& locked = *view->consumable2;
    // Asserted first, because the checks after it describe the locked look and mean nothing for an
    // unlocked slot.
    ASSERT_TRUE(locked.data()->isLock());
    EXPECT_TRUE(Active(locked.lockMask));
    EXPECT_FALSE(Active(locked.buyBtn));
    EXPECT_FALSE(Active(locked.removeBtn));
    EXPECT_NE(locked.unlockText->text().find("Unlocked at "), std::string::npos);
    // Longer than the bare prefix, so something follows "Unlocked at "; the level itself is left
    // open and may change with the content.
    EXPECT_GT(locked.unlockText->text().size(), std::string("Unlocked at ").size())
        << "names the season level";
    Picture("Squad");
}

TEST_F(SquadLoopbackTest, EquippingAConsumableGoesThroughTheServerAndMarksTheOtherSlots) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The wait below ends when this id is no longer 0, so starting from 0 is what makes it prove a
    // change.
    ASSERT_EQ(data::OwnAccount()->build().consumableID(), 0);
    SquadConsumableItem& first = *view->consumable1;
    EXPECT_TRUE(Active(first.equipBtn)) << "owned and nothing equipped";
    EXPECT_FALSE(Active(first.removeBtn));
    ASSERT_TRUE(Press("Consumable1/BtnEquip"));
    ASSERT_TRUE(UntilServer([] { return data::OwnAccount()->build().consumableID() != 0; }));
    // The account data has changed by now; these frames let the slots redraw from it before their
    // buttons are checked.
    Frames(2);
    const auto requests = Requests(ids::ChangeBattleBuildRequest);
    ASSERT_EQ(requests.size(), 1u);
    const auto request = kestrow::testing::Parse<message::ChangeBattleBuildRequest>(requests[0]);
    // The request carries the whole build, not just the changed slot, so the profession has to be
    // sent along unchanged.
    EXPECT_EQ(request.buildinfo().consumableid(), first.data()->id());
    EXPECT_EQ(request.buildinfo().professionid(), 1) << "the build keeps its profession";
    EXPECT_TRUE(Active(first.removeBtn));
    EXPECT_TRUE(Active(first.equipedTag));
    EXPECT_FALSE(Active(first.equipBtn));
    SquadConsumableItem& second = *view->consumable2;
    // The other slot shows that it cannot be equipped only if it is unlocked; a locked one has its
    // own mask.
    if (!second.data()->isLock()) {
        EXPECT_TRUE(Active(second.cantEquipMask));
        EXPECT_FALSE(Active(second.equipBtn));
    }
    // Removing sends consumable 0.
    ASSERT_TRUE(Press("Consumable1/BtnRemove"));
    // Waits for the id to return to 0. The equip request is still in the list, so the last entry
    // is the one to read.
    ASSERT_TRUE(UntilServer([] { return data::OwnAccount()->build().consumableID() == 0; }));
    EXPECT_EQ(kestrow::testing::Parse<message::ChangeBattleBuildRequest>(
                  Requests(ids::ChangeBattleBuildRequest).back())
                  .buildinfo()
                  .consumableid(),
              0);
}

TEST_F(SquadLoopbackTest, BuyingAConsumableSendsOnePurchaseAndKeepsThePanelOpen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SquadConsumableItem& first = *view->consumable1;
    // Taken before the purchase, so that the check at the end compares against the account's own
    // stock and not a fixed number.
    const std::int64_t owned = first.data()->amount();
    ASSERT_TRUE(Press("Consumable1/BtnBuy"));
    ASSERT_TRUE(Active(view->consumeableBuyPanel));
    ASSERT_TRUE(Press("ConsumeableBuyPanel/BtnPlus"));
    // The panel opens with a count of 1, so one press on plus makes 2.
    EXPECT_EQ(view->consumeableBuyPanel->purchaseCount, 2);
    ASSERT_TRUE(Press("ConsumeableBuyPanel/BtnPurchaseSure"));
    ASSERT_TRUE(UntilServer([this] { return !Requests(ids::ShopPurchaseRequest).empty(); }));
    const auto purchase =
        kestrow::testing::Parse<message::ShopPurchaseRequest>(Requests(ids::ShopPurchaseRequest)[0]);
    EXPECT_EQ(purchase.goodsid(), 1401);
    EXPECT_EQ(purchase.goodsamount(), 2);
    // Resetting the count keeps a second press on the purchase button from repeating the larger
    // amount.
    EXPECT_EQ(view->consumeableBuyPanel->purchaseCount, 1) << "the count goes back to 1";
    // The request reaching the server is not the end: the stock grows with the reply, by the 2
    // that were asked for.
    ASSERT_TRUE(UntilServer([&first, owned] { return first.data()->amount() == owned + 2; }));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SquadLoopbackTest, StartingInATeamOnlySaysSo) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // The team arrives from the server after the hall is entered; pressing start before that would
    // test a player without a team.
    ASSERT_TRUE(UntilServer([] { return data::TeamParty() != nullptr && data::TeamParty()->isTeamBuilt(); }));
    ASSERT_TRUE(Press("BtnStartBattle"));
    EXPECT_EQ(toasts, std::vector<std::string>{"Your party starts its battles from the squad screen."});
}

}  // namespace
}  // namespace kestrow::hall
