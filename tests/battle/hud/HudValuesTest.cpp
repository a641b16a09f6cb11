// Bad server values across the open battle HUD: life values, revive times, slots and the revive
// reply that are not finite, negative, zero or huge, the reply out of turn, and deaths naming
// absent killers or rows, each followed by frames; every graphic keeps finite fills, sizes and
// positions, and the death screen keeps a countdown it can show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/battle/hud/HudValuesRoom.h"

namespace kestrow::battle::testing {
namespace {

namespace valueIds = ::kestrow::protocol::ids;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The negation of this still fits an int32, so -kHuge is a legal field value; negating the type's
// minimum would overflow.
constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();

// Each test gets a room of its own with the HUD already open, since the room's constructor fills
// in the ten players and runs the opening.
class HudValuesTest : public ::testing::Test {
protected:
    // Hands the network an already built message on the gameplay connection, so the handlers see
    // exactly the numbers set here, NaN included, with no decoding from bytes before them.
    void Deliver(int id, std::shared_ptr<google::protobuf::Message> body) {
        net::NetworkMessage msg;
        msg.msgType = id;
        msg.message = net::MessagePtr(std::move(body));
        room.network->HandleMsg(net::EConnection::Gameplay, msg);
    }
    // Each step adds 0.1 to the server time but moves the engine clock by 1/30 s: Frames(3) is 0.3
    // on the one and 0.1 s on the other.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            room.Act(HudValuesRoom::Step, 0.1f);
        }
    }
    static std::shared_ptr<message::SCP_PlayerStatusUpdate> Life(int player, std::int32_t hp,
                                                                 std::int32_t shield) {
        auto status = std::make_shared<message::SCP_PlayerStatusUpdate>();
        status->set_playerid(player);
        status->mutable_changelifeinfo()->set_currenthp(hp);
        status->mutable_changelifeinfo()->set_currentshield(shield);
        return status;
    }
    // The victim is player 1, the local one, because the death screen under test is the local
    // player's. Killers 1 to 10 are in the room; 99 names nobody.
    static std::shared_ptr<message::SCP_PlayerDead> Death(int killer, int item, int way, float reviveTime) {
        auto dead = std::make_shared<message::SCP_PlayerDead>();
        dead->set_playeruuid(1);
        dead->set_fireplayeruuid(killer);
        dead->set_useitemid(item);
        dead->set_killway(static_cast<message::CustomEnum::KillWayEnum>(way));
        dead->set_revivetime(reviveTime);
        return dead;
    }

    // Declared before the room, whose constructor reads the HUD templates from it. The catalogue
    // text passed below is a temporary that lasts only through that constructor, which is enough
    // as the rig parses it there and keeps no view of it.
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    HudValuesRoom room{
        *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json"), content};
};

TEST_F(HudValuesTest, TheOpenHudStaysFiniteUnderBadServerValues) {
    // The rig silently skips entries that lack a class or a template, so without this an empty HUD
    // would pass every check below.
    ASSERT_FALSE(room.hud->modules.empty());
    struct Case {
        const char* what;
        std::function<void()> deliver;
    };
    // The cases share one room and run in order, each starting from the state the last one left:
    // the revive click needs the death before it. Reordering them changes what is tested.
    const Case cases[] = {
        {"huge life", [&] { Deliver(valueIds::SCP_PlayerStatusUpdate, Life(1, kHuge, kHuge)); }},
        {"negative life", [&] { Deliver(valueIds::SCP_PlayerStatusUpdate, Life(1, -kHuge, -5)); }},
        {"zero life", [&] { Deliver(valueIds::SCP_PlayerStatusUpdate, Life(1, 0, 0)); }},
        {"a reply out of turn",
         [&] {
             auto reply = std::make_shared<message::SCP_ReviveNow>();
             reply->set_result(1);
             Deliver(valueIds::SCP_ReviveNow, reply);
         }},
        {"a death by an absent killer, revive time NaN",
         [&] { Deliver(valueIds::SCP_PlayerDead, Death(99, 5, 0, kNaN)); }},
        {"a revive click and a refusal",
         [&] {
             room.Act(HudValuesRoom::ReviveClick, 0);
             auto reply = std::make_shared<message::SCP_ReviveNow>();
             reply->set_result(-kHuge);
             Deliver(valueIds::SCP_ReviveNow, reply);
         }},
        {"a death naming no row, revive time infinite",
         [&] { Deliver(valueIds::SCP_PlayerDead, Death(2, 424242, 2, kInf)); }},
        {"a hero change and its confirm",
         [&] {
             // This click also moves the clock on by 3.5 s first. The confirm after it does
             // nothing unless the hero module is active by then.
             room.Act(HudValuesRoom::ChangeHeroClick, 0);
             room.Act(HudValuesRoom::ConfirmClick, 0);
         }},
        {"a slot of bad numbers",
         [&] {
             auto slot = std::make_shared<message::SCP_UpdateSlotInfo>();
             slot->set_playerid(1);
             slot->set_servertime(kNaN);
             slot->mutable_slotinfo()->set_slotid(1);
             Deliver(valueIds::SCP_UpdateSlotInfo, slot);
         }},
        {"a revival with huge life",
         [&] {
             auto revive = std::make_shared<message::SCP_PlayerRevive>();
             revive->set_playerid(1);
             // Current life over a maximum of 0 has no finite quotient, and a shield of -1 over
             // kHuge falls just below 0; as a fill, AllFinite would refuse either.
             revive->set_currenthp(kHuge);
             revive->set_maxhp(0);
             revive->set_currentshield(-1);
             revive->set_maxshield(kHuge);
             Deliver(valueIds::SCP_PlayerRevive, revive);
         }},
        {"a join of bad numbers",
         [&] {
             auto join = std::make_shared<message::SCP_PlayerJoinOther>();
             // One past the room's ten, so this is a newcomer and not an update of a seated
             // player.
             join->set_playerid(11);
             join->set_currenthp(kHuge);
             join->set_maxhp(0);
             join->set_currentshield(-kHuge);
             join->set_revivetime(kNaN);
             Deliver(valueIds::SCP_PlayerJoinOther, join);
         }},
    };
    for (const Case& c : cases) {
        c.deliver();
        Frames(3);
        // Expectations, not assertions, so a failing case is named and the later ones still run.
        EXPECT_TRUE(room.hud->AllFinite()) << c.what;
        const auto* dead = dynamic_cast<MainPlayerDeadModule*>(room.facade->GetController("Dead"));
        if (const DeadUIStateView* view = dead != nullptr ? dead->innerView() : nullptr) {
            EXPECT_TRUE(std::isfinite(view->rebornCountDown()) && view->rebornCountDown() >= 0) << c.what;
        }
    }
}

// The check lists the canvas once and again only when objects change: a value that goes bad on a
// listed rect, a graphic made after the last look and one destroyed since are all seen.
TEST_F(HudValuesTest, TheCheckSeesWhatChangedSinceItsLastLook) {
    // Also makes the first listing, which the checks below reuse or replace.
    ASSERT_TRUE(room.hud->AllFinite());
    // A leaf, so that no layout below it takes the bad size in.
    engine::Transform* leaf = &room.canvas.transform();
    while (leaf->childCount() > 0) {
        leaf = &leaf->GetChild(0);
    }
    auto* listed = leaf->gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(listed, nullptr);
    const engine::Vector2 size = listed->sizeDelta();
    // Changes a value but no object or component, so the node list stays as it is and the check
    // must read the size afresh through it.
    listed->SetSizeDelta(engine::Vector2(kNaN, 0));
    EXPECT_FALSE(room.hud->AllFinite());
    // Restored so that the next failure can come only from the late object.
    listed->SetSizeDelta(size);
    EXPECT_TRUE(room.hud->AllFinite());

    engine::GameObject& late = engine::GameObject::Create("Late");
    late.transform().SetParent(leaf);
    late.AddComponent<engine::ui::RectTransform>().SetSizeDelta(engine::Vector2(kInf, 0));
    EXPECT_FALSE(room.hud->AllFinite());
    // Immediate, as no frame runs before the next check. The list holds raw pointers, so the
    // hierarchy version has to change here or the check would read a destroyed rect.
    engine::Object::DestroyImmediate(&late);
    EXPECT_TRUE(room.hud->AllFinite());
}

}  // namespace
}  // namespace kestrow::battle::testing
