#pragma once
// One movement sample of a player as the battle server relays it, taken from a pool and handed
// to the player's entity with the move-sync event. A frame goes back to its pool, cleared, when
// its holder drops it.

#include <cstdint>
#include <memory>
#include <vector>

#include "SCP_MoveSync.pb.h"
#include "app/events/EventNames.h"
#include "battle/player/PackMsgOffset.h"
#include "engine/Math.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

enum class EMoveDirction : std::int32_t { None = 0, Forward = 1, Backward = 2, Left = 3, Right = 4 };

class PlayerMoveFramePool;

class PlayerMoveFrame {
public:
    std::int32_t actMark = 0;
    // Only meaningful with hasPosition: a record without a position moves nobody.
    bool hasPosition = false;
    engine::Vector3 position;
    engine::Quaternion rotation;
    std::int64_t clientFrameId = 0;
    float aimDirectionForAnimation = 0;
    float clientSendTime = 0;
    float clientRecvTime = 0;
    float moveSpeed = 0;
    std::int32_t currentUsingSkill = 0;
    std::int32_t currentUsingSlot = 0;
    float lastMoveSpeed = 0;
    EMoveDirction nextMoveDirectionType = EMoveDirction::None;
    float serverTime = 0;

    bool Has(std::int32_t bit) const { return (actMark & bit) != 0; }
    bool IsJump() const { return Has(PackMsgOffset::Jump); }
    bool IsReload() const { return Has(PackMsgOffset::Reload); }
    bool isHooked() const { return Has(PackMsgOffset::HookPlayer); }
    bool isStagger() const { return Has(PackMsgOffset::Stagger); }
    bool isAssault() const { return Has(PackMsgOffset::Assault); }
    bool IsZoomIn() const { return Has(PackMsgOffset::ZoomIn); }
    bool EnterAimMode() const { return Has(PackMsgOffset::EnterAimMode); }
    bool ExitAimMode() const { return Has(PackMsgOffset::ExitAimMode); }
    bool IsRoll() const { return Has(PackMsgOffset::Roll); }
    bool IsCastSkill() const { return Has(PackMsgOffset::CastSkill); }
    bool isHoldSkill() const { return Has(PackMsgOffset::HoldSkill); }
    bool IsPressC4Control() const { return Has(PackMsgOffset::PressC4Control); }
    bool IsSpeedVault() const { return Has(PackMsgOffset::SpeedVault); }
    bool IsExecute() const { return Has(PackMsgOffset::Execute); }
    bool isSkillFire() const { return Has(PackMsgOffset::SkillFire); }
    bool IsPreCastSkill() const { return Has(PackMsgOffset::PreCastSkill); }
    bool IsPreCastRiot() const { return Has(PackMsgOffset::PreCastRiot); }
    bool IsHoldRiot() const { return Has(PackMsgOffset::HoldRiot); }
    bool IsDropRiot() const { return Has(PackMsgOffset::DropRiot); }
    bool IsFreeFall() const { return Has(PackMsgOffset::FreeFall); }
    bool IsFreeFall2() const { return Has(PackMsgOffset::FreeFall2); }
    bool IsRush() const { return Has(PackMsgOffset::Rush); }
    bool IsReloadNormal() const { return Has(PackMsgOffset::ReloadNormal); }
    bool IsReloadBegin() const { return Has(PackMsgOffset::ReloadBegin); }
    bool IsReloadEnd() const { return Has(PackMsgOffset::ReloadEnd); }
    bool IsPlaySaving() const { return Has(PackMsgOffset::PlaySaving); }
    bool IsSquat() const { return Has(PackMsgOffset::isSquat); }
    bool isIdle() const { return actMark == 0; }
    bool isUsingSkill() const { return Has(PackMsgOffset::kUsingSkill); }

    // Fills every field the record carries; false (the frame untouched) for a record whose
    // position or time is not finite. A yaw that is not finite faces 0.
    bool SetFrom(const message::MoveInfo& info, float recvTime);
    // Back to a new frame's values; run when the frame returns to its pool.
    void OnRelease() { *this = PlayerMoveFrame(); }
};

// Returns a frame to the pool it came from, or frees it once that pool is gone.
class MoveFrameReturn {
public:
    MoveFrameReturn() = default;
    explicit MoveFrameReturn(std::weak_ptr<PlayerMoveFramePool> pool) : m_pool(std::move(pool)) {}
    void operator()(PlayerMoveFrame* frame) const;

private:
    std::weak_ptr<PlayerMoveFramePool> m_pool;
};

using PooledMoveFrame = std::unique_ptr<PlayerMoveFrame, MoveFrameReturn>;

// The frames of a battle; idle frames are kept, never freed, while the pool lives. Main thread.
class PlayerMoveFramePool : public std::enable_shared_from_this<PlayerMoveFramePool> {
public:
    static std::shared_ptr<PlayerMoveFramePool> Make(std::size_t reserve = 64);

    PooledMoveFrame Create();
    // A pooled frame with every field of `source`.
    PooledMoveFrame Clone(const PlayerMoveFrame& source);

    std::size_t idleCount() const { return m_idle.size(); }
    std::size_t madeCount() const { return m_made; }

private:
    friend class MoveFrameReturn;
    PlayerMoveFramePool() = default;
    void Return(std::unique_ptr<PlayerMoveFrame> frame);

    std::vector<std::unique_ptr<PlayerMoveFrame>> m_idle;
    std::size_t m_made = 0;
};

// The body of the move-sync event: the receiver that keeps the frame moves it out; what is
// left goes back to the pool after the event.
struct MoveSyncEvent {
    static constexpr auto kName = app::event::names::Battle::PlayerInternal::MOVE_SYNC;
    std::int32_t playerId = 0;
    PooledMoveFrame* frame = nullptr;
};

}  // namespace kestrow::battle
