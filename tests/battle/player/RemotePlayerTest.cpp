// Remote players: the move-frame queue with its staleness check, the interpolated walk and snap,
// the display velocity, death and revival of the mover, and the camera's line of sight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/player/NetPlayerCtrl.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventManager.h"
#include "tests/battle/player/PlayerFixture.h"

namespace kestrow::battle {
namespace {

using data::ECamp;
using engine::Vector3;

PlayerMoveFrame Frame(std::int64_t id, float serverTime, Vector3 position = Vector3()) {
    PlayerMoveFrame frame;
    frame.clientFrameId = id;
    frame.serverTime = serverTime;
    frame.position = position;
    frame.hasPosition = true;
    return frame;
}

class RemotePlayerTest : public ::testing::Test {
protected:
    RemotePlayerTest() {
        f.registry->Add(1, ECamp::TeamA, true);
        player = &f.Make(5, ECamp::TeamB);
        mover = player->netPlayerMove();
    }
    std::vector<std::int64_t> QueuedIds() const {
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < mover->frameCount(); ++i) {
            ids.push_back(mover->frameAt(i).clientFrameId);
        }
        return ids;
    }
    // One rendered frame at `serverTime` of the battle clock.
    void Render(float serverTime) {
        f.serverTime = serverTime;
        f.fixture.engine().Step();
        player->UpdateNetMove(engine::Time::deltaTime());
    }

    testing::PlayerFixture f;
    NetPlayerCtrl* player = nullptr;
    NetPlayerMove* mover = nullptr;
};

TEST_F(RemotePlayerTest, AFrameOlderThanTheReferenceEmptiesTheQueue) {
    ASSERT_NE(mover, nullptr);
    for (std::int64_t id : {10, 12}) {
        player->netPlayerMove()->addMoveFrame(Frame(id, static_cast<float>(id)));
    }
    EXPECT_EQ(QueuedIds(), (std::vector<std::int64_t>{10, 12}));
    mover->addMoveFrame(Frame(11, 11));
    EXPECT_TRUE(QueuedIds().empty());
    // The reference is held by value: emptying the queue does not lose it.
    ASSERT_TRUE(mover->lastRecvFrame().has_value());
    EXPECT_EQ(mover->lastRecvFrame()->clientFrameId, 12);
    mover->addMoveFrame(Frame(12, 12.5f));  // an equal id passes
    EXPECT_EQ(QueuedIds(), std::vector<std::int64_t>{12});
}

TEST_F(RemotePlayerTest, TheMoveSyncEventQueuesACopySoThePooledFrameCanGoBack) {
    auto pool = PlayerMoveFramePool::Make(2);
    PooledMoveFrame frame = pool->Create();
    frame->clientFrameId = 7;
    frame->serverTime = 1.5f;
    frame->hasPosition = true;
    MoveSyncEvent evt{5, &frame};
    framework::EventManager::instance()->Send(PlayerInternal::MOVE_SYNC.At(data::kEntityTypePlayer, 5),
                                              framework::Body(&evt));
    frame.reset();
    EXPECT_EQ(pool->idleCount(), pool->madeCount());  // the entity kept no pooled frame
    EXPECT_EQ(QueuedIds(), std::vector<std::int64_t>{7});
    EXPECT_FLOAT_EQ(mover->frameAt(0).serverTime, 1.5f);
}

TEST_F(RemotePlayerTest, TheQueueHoldsAtMostThirtyOneFrames) {
    for (std::int64_t id = 1; id <= 40; ++id) {
        mover->addMoveFrame(Frame(id, static_cast<float>(id)));
    }
    const auto ids = QueuedIds();
    ASSERT_EQ(ids.size(), NetPlayerMove::kQueueLimit + 1);
    EXPECT_EQ(ids.front(), 10);
    EXPECT_EQ(ids.back(), 40);
}

TEST_F(RemotePlayerTest, WhileTheLocalPlayerIsDeadTheReferenceStays) {
    mover->addMoveFrame(Frame(10, 1));
    f.values(1).SetIsAlive(false);
    mover->addMoveFrame(Frame(20, 2));
    EXPECT_EQ(QueuedIds(), (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(mover->lastRecvFrame()->clientFrameId, 10);
}

TEST_F(RemotePlayerTest, ADeadPlayerIgnoresItsFramesUntilRevived) {
    mover->addMoveFrame(Frame(10, 1));
    f.values(5).SetIsAlive(false);
    mover->addMoveFrame(Frame(11, 1.1f));
    EXPECT_TRUE(QueuedIds().empty());
    EXPECT_EQ(mover->deadFrameID(), 11);
    f.values(5).SetIsAlive(true);
    mover->addMoveFrame(Frame(11, 1.1f));  // the frame that came while dead stays dropped
    mover->addMoveFrame(Frame(12, 1.2f));
    EXPECT_EQ(QueuedIds(), std::vector<std::int64_t>{12});
}

TEST_F(RemotePlayerTest, FarTargetsSnapAndNearOnesAreWalkedToAtNineMetresASecond) {
    struct Row {
        float distance;
        float expectedX;  // after one frame of 1/30 s
    };
    const std::vector<Row> rows{{8.5f, 8.5f}, {3.0f, 9.0f / 30.0f}};
    for (const Row& row : rows) {
        player->transform().SetPosition(Vector3());
        mover->ClearFrame();
        const float t = f.serverTime + 1.0f;
        mover->addMoveFrame(Frame(static_cast<std::int64_t>(t * 100), t, Vector3(row.distance, 0, 0)));
        Render(t + 0.5f);
        EXPECT_NEAR(player->transform().position().x, row.expectedX, 1e-3f) << row.distance;
    }
}

TEST_F(RemotePlayerTest, TheEntityBlendsBetweenFramesAndHoldsItsVelocityBriefly) {
    player->transform().SetPosition(Vector3(0, 0, 0));
    mover->addMoveFrame(Frame(1, 1.0f, Vector3(0, 0, 0)));
    mover->addMoveFrame(Frame(2, 1.2f, Vector3(2, 0, 0)));
    Render(1.1f);  // halfway: target 1 m, reached within the frame at 9 m/s? no: 0.3 m
    EXPECT_NEAR(player->transform().position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(player->displayVelocity().x, 10.0f, 1e-3f);  // between the two frames
    EXPECT_NEAR(player->moveSpeed(), 10.0f, 1e-3f);

    // Past the newest frame with no newer one: the entity settles on it.
    for (int i = 0; i < 30; ++i) {
        Render(1.3f);
    }
    EXPECT_NEAR(player->transform().position().x, 2.0f, 1e-3f);

    // Only the newest frame is left: the velocity comes from the last step and is held for
    // 0.1 s past that frame's time, then it is zero.
    mover->ClearFrame();
    mover->addMoveFrame(Frame(3, 2.0f, Vector3(2.3f, 0, 0)));
    Render(2.02f);
    const float moving = player->displayVelocity().x;
    EXPECT_GT(moving, 0.0f);
    Render(2.05f);  // reached: standing, inside the hold
    EXPECT_FLOAT_EQ(player->displayVelocity().x, moving);
    Render(2.15f);
    EXPECT_EQ(player->displayVelocity(), Vector3::zero());
}

TEST_F(RemotePlayerTest, AHookedPlayerShowsNoVelocityWhileItMoves) {
    mover->addMoveFrame(Frame(1, 1.0f, Vector3(0, 0, 0)));
    PlayerMoveFrame hooked = Frame(2, 1.2f, Vector3(2, 0, 0));
    hooked.actMark = PackMsgOffset::HookPlayer;
    mover->addMoveFrame(hooked);
    Render(1.1f);
    EXPECT_GT(player->transform().position().x, 0.0f);
    EXPECT_EQ(player->displayVelocity(), Vector3::zero());
}

TEST_F(RemotePlayerTest, TheActionBitsPlayOnTheirEdges) {
    auto& display = f.display(5);
    const auto update = [&](std::int32_t bits) {
        PlayerMoveFrame frame = Frame(1, 1.0f);
        frame.actMark = bits;
        player->UpdateState(false, frame, frame, 0, 1.0f);
    };
    struct Row {
        std::vector<std::int32_t> updates;
        std::vector<std::string> played;
    };
    const std::int32_t fall = PackMsgOffset::FreeFall;
    const std::vector<Row> rows{
        {std::vector<std::int32_t>(10, PackMsgOffset::Reload), {"reload"}},  // held: plays once
        {{PackMsgOffset::Jump | fall, 0}, {"jump", "land"}},                 // the jump, not the fall
        {{fall, fall | PackMsgOffset::FreeFall2, 0}, {"fall 1", "fall 2", "land"}},
        {{PackMsgOffset::Rush, PackMsgOffset::Rush, 0}, {"rush", "rushEnd"}},
    };
    for (const Row& row : rows) {
        update(0);
        const std::size_t before = display.calls.size();
        for (std::int32_t bits : row.updates) {
            update(bits);
        }
        EXPECT_EQ(display.Since(before), row.played) << row.updates.front();
    }
    update(PackMsgOffset::isSquat | PackMsgOffset::ZoomIn);
    EXPECT_TRUE(display.squatting);
    EXPECT_TRUE(player->isSquat());
    EXPECT_EQ(f.values(5).aimMode, data::EAimMode::SightMode);
}

// Each interpolated frame hands the display its animation record and runs its per-frame update
// (looks, skinning by distance, the movement blend); a dead player's display gets neither.
TEST_F(RemotePlayerTest, EachFrameUpdatesTheDisplayAfterItsAnimationRecord) {
    auto& display = f.display(5);
    PlayerMoveFrame frame = Frame(1, 1.0f);
    frame.lastMoveSpeed = 3;
    player->UpdateState(false, frame, frame, 0, 1.0f);
    EXPECT_EQ(display.animation.lastMoveSpeed, 3);
    EXPECT_EQ(display.updates, 1);
    f.values(5).SetIsAlive(false);
    player->UpdateState(false, frame, frame, 0, 1.1f);
    EXPECT_EQ(display.updates, 1);
}

TEST_F(RemotePlayerTest, TurningIdleStartsTheCombatReadyPose) {
    f.fixture.engine().StepSeconds(20);
    PlayerMoveFrame moving = Frame(1, 1.0f);
    moving.actMark = PackMsgOffset::Rush;
    player->UpdateState(false, moving, moving, 0, 1.0f);
    player->OnUpdate();
    EXPECT_FALSE(player->isReadyForBattle());
    PlayerMoveFrame idle = Frame(2, 1.1f);
    player->UpdateState(false, idle, idle, 0, 1.1f);
    player->OnUpdate();
    EXPECT_TRUE(player->isReadyForBattle());
}

TEST_F(RemotePlayerTest, DeathEmptiesTheQueueAndStopsTheInterpolation) {
    mover->addMoveFrame(Frame(1, 1.0f, Vector3(3, 0, 0)));
    player->BeDead(KillType::Body, KillWay::killByGun, Vector3(), nullptr, Vector3(), 0, 0, 0);
    EXPECT_EQ(mover->frameCount(), 0u);
    player->transform().SetPosition(Vector3());
    Render(2.0f);
    EXPECT_EQ(player->transform().position(), Vector3::zero());
}

// A camera standing still at one point.
class CameraAt final : public IPlayerCamera {
public:
    explicit CameraAt(Vector3 at) : m_at(at) {}
    std::optional<Vector3> Position() const override { return m_at; }
    Vector3 WorldToScreen(const Vector3& point) const override { return point; }

private:
    Vector3 m_at;
};

TEST_F(RemotePlayerTest, TheCameraSeesThePlayerUnlessTheEnvironmentIsBetween) {
    auto services = std::make_shared<PlayerServices>(*f.services);
    services->camera = std::make_shared<CameraAt>(Vector3(0, 1, -10));
    f.services = services;
    auto& seen = f.Make(6, ECamp::TeamB);
    f.display(6).head = Vector3(0, 1, 10);

    engine::GameObject& wall = engine::GameObject::Create("wall");
    wall.AddComponent<engine::physics::BoxCollider>().size = Vector3(10, 10, 1);
    struct Row {
        int layer;
        bool blocked;
    };
    // Layers 0, 4 and 8 are the environment; a player on layer 9 does not hide another.
    const std::vector<Row> rows{{0, true}, {4, true}, {8, true}, {9, false}, {2, false}};
    for (const Row& row : rows) {
        wall.SetLayer(row.layer);
        f.fixture.engine().Step();
        seen.OnUpdate();
        EXPECT_EQ(f.values(6).isBlockedByCamera, row.blocked) << "layer " << row.layer;
    }
}

}  // namespace
}  // namespace kestrow::battle
