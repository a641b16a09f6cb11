// The attack-defence and resource modes of the loopback battle server.
//
// Attack-defence: the own camp (1) defends. Site A is captured over the first five seconds and
// falls at the sixth; the fight moves to site B, which the attackers capture from the twelfth
// second, with overtime from the fourteenth, and which falls at the seventeenth.
//
// Resource: the first wave's countdown runs at the load end; at the first second the wave comes
// (the state turns to picking): a resource drop appears (21), is made available (66) and is picked
// up by the own player (22), who then carries kCarried points (95); from the third second recovery
// zone 0 (around the own spawn) is open. A hand-in (91) is
// answered at once (92) and ends with the points handed in (93) kRecoverySeconds later; a cancel
// (89) is answered (90) and ends the hand-in. Until points are handed in, a new wave brings the
// points again every kWaveSeconds (a death on the way loses them). A destructible object is
// damaged (87) at the second second and destroyed (88) at the third.
#include <optional>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_CancelRecoveryResource.pb.h"
#include "SCP_DestructibleItemDead.pb.h"
#include "SCP_DestructibleItemStatusUpdate.pb.h"
#include "SCP_ItemDropChangeState.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PlayerResourcePointUpdate.pb.h"
#include "SCP_RecoveryResource.pb.h"
#include "SCP_RecoveryResourceOver.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/ModeScripts.h"

namespace kestrow::testing {

namespace {

namespace modeIds = ::kestrow::protocol::ids;

constexpr std::int32_t kModeOwnPlayer = kSampleOwnPlayerId;
constexpr std::int32_t kModeRemotePlayer = 2;

// --- attack-defence ---

struct SiteStep {
    int fromSecond;
    std::int32_t area;
    bool occupying;
    // Capture progress at the step's first second, and per second after it.
    std::int32_t progress;
    std::int32_t progressPerSecond;
    bool overtime;
};

// The fight, a row from each second on until the next row.
constexpr SiteStep kSiteSteps[] = {
    {0, 0, false, 0, 0, false},   {1, 0, true, 20, 20, false}, {6, 1, false, 0, 0, false},
    {12, 1, true, 20, 20, false}, {14, 1, true, 60, 20, true}, {17, 2, false, 0, 0, false},
};

class AttackDefenceRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return StateAt(clock); }
    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& /*out*/) override {
        state = StateAt(clock);
    }

private:
    static message::BattleModeInfo StateAt(const ModeClock& clock) {
        const SiteStep* step = &kSiteSteps[0];
        for (const SiteStep& row : kSiteSteps) {
            if (clock.second >= row.fromSecond) {
                step = &row;
            }
        }
        message::BattleModeInfo state;
        auto& info = *state.mutable_atkdefmodeinfo();
        info.set_atkdefareaid(step->area);
        info.set_defteam(message::CustomEnum::teamA);
        info.set_state(step->occupying ? message::CustomEnum::atkDef_occupying
                                       : message::CustomEnum::atkDef_noOccupy);
        const std::int32_t progress =
            step->progress + step->progressPerSecond * (clock.second - step->fromSecond);
        info.set_occupyingprogress(progress > 100 ? 100 : progress);
        info.set_isovertime(step->overtime);
        info.set_overtimeendtime(step->overtime ? clock.now + 20.0f : 0.0f);
        info.add_areateam(step->area > 0 ? message::CustomEnum::teamB : message::CustomEnum::teamA);
        info.add_areateam(step->area > 1 ? message::CustomEnum::teamB : message::CustomEnum::teamA);
        // The remote attacker stands in the site while it is being captured.
        info.set_teambplayerinzonecount(step->occupying ? 1 : 0);
        info.set_teamaplayerinzonecount(0);
        return state;
    }
};

// --- resource ---

constexpr std::int32_t kCarried = 35;
constexpr float kRecoverySeconds = 3.0f;
constexpr int kWaveSeconds = 20;
constexpr std::int32_t kResourceDropId = 5001;
constexpr std::int32_t kResourceDropRow = 3;
constexpr std::int32_t kDestructibleId = 1;
// TableDestructibleItem's fuel barrel: its life, and the hit it takes.
constexpr std::int32_t kDestructibleLife = 200000;
constexpr std::int32_t kDestructibleHit = 40000;

class ResourceRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return State(clock); }

    // The object the second and third seconds damage and destroy, standing in the snapshot.
    std::vector<message::DestructibleItemInfo> Destructibles() const override {
        if (m_destroyed) {
            return {};
        }
        message::DestructibleItemInfo item;
        item.set_id(kDestructibleId);
        item.set_hp(m_damaged ? kDestructibleLife - kDestructibleHit : kDestructibleLife);
        return {item};
    }

    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& out) override {
        if (clock.second == 1) {
            Drops(clock.now, out);
            Carry(kCarried, out);
        } else if (clock.second % kWaveSeconds == 1 && m_handedIn == 0 && !m_handInSince) {
            Carry(kCarried, out);
        } else if (clock.second == 2) {
            message::SCP_DestructibleItemStatusUpdate hit;
            hit.set_servertime(clock.now);
            hit.set_id(kDestructibleId);
            hit.set_damage(kDestructibleHit);
            m_damaged = true;
            out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_DestructibleItemStatusUpdate, hit));
        } else if (clock.second == 3) {
            message::SCP_DestructibleItemDead dead;
            dead.set_servertime(clock.now);
            dead.set_destructibleitemid(kDestructibleId);
            dead.set_damageplayeruid(kModeRemotePlayer);
            m_destroyed = true;
            out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_DestructibleItemDead, dead));
        }
        if (m_handInSince && clock.now - *m_handInSince >= kRecoverySeconds) {
            m_handInSince.reset();
            message::SCP_RecoveryResourceOver over;
            over.set_result(message::CustomEnum::sucess);
            over.set_servertime(clock.now);
            over.set_playeruid(kModeOwnPlayer);
            out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_RecoveryResourceOver, over));
            m_handedIn += m_carried;
            m_carried = 0;
        }
        state = State(clock);
    }

    bool Answer(const ModeClock& clock, const ModePacketIn& in, ModeAnswers& out) override {
        if (in.msgType == modeIds::CSP_RecoveryResource) {
            message::SCP_RecoveryResource reply;
            const bool accepted = m_carried > 0 && !m_handInSince;
            reply.set_result(accepted ? message::CustomEnum::sucess : message::CustomEnum::failed);
            reply.set_servertime(clock.now);
            reply.set_playeruid(kModeOwnPlayer);
            if (accepted) {
                m_handInSince = clock.now;
            }
            out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_RecoveryResource, reply));
            return true;
        }
        if (in.msgType == modeIds::CSP_CancelRecoveryResource) {
            message::SCP_CancelRecoveryResource reply;
            reply.set_result(m_handInSince ? message::CustomEnum::sucess : message::CustomEnum::failed);
            reply.set_servertime(clock.now);
            reply.set_playeruid(kModeOwnPlayer);
            m_handInSince.reset();
            out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_CancelRecoveryResource, reply));
            return true;
        }
        return false;
    }

private:
    message::BattleModeInfo State(const ModeClock& clock) const {
        message::BattleModeInfo state;
        state.mutable_resourcemodeinfo()->set_state(clock.second < 1 ? message::CustomEnum::resource_refresh
                                                    : clock.second < 3
                                                        ? message::CustomEnum::resource_pick
                                                        : message::CustomEnum::resource_recovery);
        state.mutable_resourcemodeinfo()->set_recoveryareaid(0);
        state.set_teamascore(m_handedIn);
        state.set_teambscore(10);
        return state;
    }

    // A resource drop appears beside the own player, becomes available and is picked up.
    static void Drops(float now, ModeAnswers& out) {
        message::SCP_ItemDropped dropped;
        dropped.set_servertime(now);
        dropped.set_dropid(kResourceDropId);
        dropped.set_dropitemid(kResourceDropRow);
        dropped.set_dropstate(message::CustomEnum::item_notActive);
        dropped.mutable_itempos()->set_x(2);
        dropped.set_createtime(now);
        out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_ItemDropped, dropped));
        message::SCP_ItemDropChangeState active;
        active.set_dropid(kResourceDropId);
        active.set_dropstate(message::CustomEnum::item_active);
        active.set_servertime(now);
        out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_ItemDropChangeState, active));
        message::SCP_ItemDropDelete taken;
        taken.set_dropid(kResourceDropId);
        taken.set_playerid(kModeOwnPlayer);
        taken.set_servertime(now + 0.5f);
        out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_ItemDropDelete, taken));
    }

    void Carry(std::int32_t points, ModeAnswers& out) {
        m_carried = points;
        message::SCP_PlayerResourcePointUpdate update;
        auto* own = update.add_resourcepoint();
        own->set_playeruid(kModeOwnPlayer);
        own->set_carryresourcepoint(points);
        auto* remote = update.add_resourcepoint();
        remote->set_playeruid(kModeRemotePlayer);
        remote->set_carryresourcepoint(5);
        out.push_back(LoopbackPeer::Answer::Of(modeIds::SCP_PlayerResourcePointUpdate, update));
    }

    std::int32_t m_carried = 0;
    std::int32_t m_handedIn = 0;
    bool m_damaged = false;
    bool m_destroyed = false;
    std::optional<float> m_handInSince;
};

}  // namespace

std::unique_ptr<ModeRun> StartAttackDefenceMode() {
    return std::make_unique<AttackDefenceRun>();
}

std::unique_ptr<ModeRun> StartResourceMode() {
    return std::make_unique<ResourceRun>();
}

}  // namespace kestrow::testing
