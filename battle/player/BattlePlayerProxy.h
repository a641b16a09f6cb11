#pragma once
// The battle's data proxy for players: turns the room's player lists (join reply, load-end
// snapshot, single joins, reconnect snapshot) into every player's battle data and entities,
// applies the players' status, score, slot, bullet and resource packets, and turns move packets
// into pooled move frames for the players' entities.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CSP_FireSync.pb.h"
#include "CSP_MoveSync.pb.h"
#include "CustomEnum.pb.h"
#include "SCP_CancelRecoveryResource.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerBornProtectStop.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "SCP_PlayerResourcePointUpdate.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RecoveryResource.pb.h"
#include "SCP_RecoveryResourceOver.pb.h"
#include "SCP_ReviveStop.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SendRobotDebugInfo.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "battle/player/LocalMoveSample.h"
#include "battle/player/PlayerMoveFrame.h"
#include "battle/player/THitInfo.h"
#include "battle/session/BattleContext.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/TGunInfo.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class BattleSceneProxy;
class ReplayManager;
class PlayerEntity;

struct MainPlayerHoldRiotInfo {
    bool isMainPlayerHoldRiot = false;
    std::int32_t riotUid = 0;
};

class BattlePlayerProxy : public app::Proxy {
public:
    // Player id 0 is the replay copy of the local player.
    static constexpr std::int32_t kReplayCopyId = 0;
    // Longer names are cut (at a character boundary) before they are stored.
    static constexpr std::size_t kMaxNameBytes = 64;
    // Without a room rule, the most players a room may list.
    static constexpr std::size_t kDefaultMaxPlayers = 16;
    static constexpr std::size_t kCachedCapacity = 10;
    static constexpr int kRiotItemType = 8;

    struct Services {
        std::weak_ptr<data::GameDataManager> players;
        std::weak_ptr<ReplayManager> replay;
        // The battle clock the sent packets carry.
        BattleContextHandle battle;
        std::shared_ptr<PlayerMoveFramePool> frames;
        // The item type of a summoned object's row by its id (8: riot shield); without it no
        // shield is restored after a reconnect.
        std::function<int(int summonedId)> summonedItemType;
        // Where the local player's exit reply returns the game to the hall.
        app::GameStatesHandle gameStates;
        // Whether the local player aims down the sight now (stamped on its fire reports).
        std::function<bool()> mainPlayerAimMode;
        // Runs one buff of a joining player's snapshot as the buff packet runs; without it the
        // snapshot's buffs are dropped.
        std::function<void(const message::SCP_SkillSynchronization&)> queueBuff;
    };

    explicit BattlePlayerProxy(Services services);
    ~BattlePlayerProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)

    bool IsPlayerDataLoaded() const {
        KESTROW_PATCHABLE(BattlePlayerProxy, IsPlayerDataLoaded);
        return m_isPlayerDataLoaded;
    }
    void SetIsPlayerDataLoaded(bool value) {
        KESTROW_PATCHABLE(BattlePlayerProxy, SetIsPlayerDataLoaded, value);
        m_isPlayerDataLoaded = value;
    }
    int mainPlayerMultiKills() const {
        KESTROW_PATCHABLE(BattlePlayerProxy, mainPlayerMultiKills);
        return m_mainPlayerMultiKills;
    }
    std::size_t cachedMessageCount() const {
        KESTROW_PATCHABLE(BattlePlayerProxy, cachedMessageCount);
        return m_cachedMessages.size();
    }
    const std::shared_ptr<PlayerMoveFramePool>& framePool() const {
        KESTROW_PATCHABLE(BattlePlayerProxy, framePool);
        return m_services.frames;
    }

    void SetSceneLoaded();
    void OnInitPlayerList(const message::SCP_PlayerJoinRoom& msg);
    void OnPostInitPlayerList(const message::SCP_PlayerJoinLoadEnd& msg);
    void OnPlayerJoinOther(const std::shared_ptr<const message::SCP_PlayerJoinOther>& msg);
    void OnNetPlayerJoined(const message::SCP_PlayerJoinOther& info);
    void OnMainPlayerReconnect(const message::SCP_PlayerJoinOther& info, MainPlayerHoldRiotInfo riot);
    void OnBattleReconnected(const message::SCP_ReconnectBattle& msg);
    void SyncPlayerData(const message::RoomPlayerInfo& info, float serverTime);
    void SetPlayerSlots(std::int64_t id, const google::protobuf::RepeatedPtrField<message::SlotInfo>& slots,
                        float serverTime);
    void OnPlayerStateUpdate(const message::SCP_PlayerStatusUpdate* status);
    void OnMoveSync(const message::SCP_MoveSync& msg);
    // The local player's row of a room status at once; the other rows when the queue reaches it.
    void OnStatusUpdateMainPlayer(const message::SCP_RoomStatusUpdate& msg);
    void OnStatusUpdateNetPlayer(const message::SCP_RoomStatusUpdate& msg);

    // --- what the local player sends (all on the battle connection, no reply awaited) ---
    // One move frame from its sample (frame id sent as unsigned 32 bits, yaw in degrees, aim
    // truncated toward zero); the last move speed and next direction are taken and not sent.
    void SyncMove(std::int64_t frameId, const LocalMoveSample& sample);
    // The move frame, then every queued fire report in queue order; the reports go back to
    // their pool.
    void SyncMove(const message::CSP_MoveSync& msg);
    // Queues one fire report of the first `count` hits (clamped to the span); sent behind the
    // next move frame. `attackType` is not used.
    void SendFire(std::int32_t gunID, std::span<const THitInfo> hits, std::int32_t count,
                  const engine::Vector3& firePos, std::int32_t attackType);
    // Empties the report's hit list, its records back to their pool.
    static void ClearHitInfo(message::CSP_FireSync& msg);
    // `motionInfo` and `targetAreaPoint` may be none.
    void SendUseSkill(float serverTime, std::int32_t slotId, std::int32_t skillId,
                      const message::MotionInfo* motionInfo, const message::Vector3Msg* targetAreaPoint,
                      message::CustomEnum::SkillCastType castType, std::int32_t targetPlayerID);
    void SendCancleUseSkill(float serverTime, std::int32_t slotId, std::int32_t skillId,
                            std::int32_t summonedUID);
    void SendRecoveryResource();
    void SendCancleRecoveryResource();
    void SendReviveStop();
    void SendSavePlayer(std::int32_t targetPlayerId);
    void SendExecutePlayer(std::int32_t targetPlayerId);
    std::size_t queuedFireCount() const {
        KESTROW_PATCHABLE(BattlePlayerProxy, queuedFireCount);
        return m_fireMsg.size();
    }

    static data::TGunInfo TranslateToGunInfo(const message::SCP_PlayerWeaponInfo& info);
    static std::vector<data::TGunInfo> TranslateToGunInfoList(
        const google::protobuf::RepeatedPtrField<message::SCP_PlayerWeaponInfo>& list);

private:
    // The packets handled in place, rows of OnInit's table.
    void OnJoinOther(const message::SCP_PlayerJoinOther& m);
    void OnResourcePoints(const message::SCP_PlayerResourcePointUpdate& m);
    void OnRecoveryResource(const message::SCP_RecoveryResource& m);
    void OnCancelRecoveryResource(const message::SCP_CancelRecoveryResource& m);
    void OnRecoveryResourceOver(const message::SCP_RecoveryResourceOver& m);
    void OnScoreUpdate(const message::SCP_PlayerScoreUpdate& m);
    void OnSlotInfo(const message::SCP_UpdateSlotInfo& m);
    void OnAddBullet(const message::SCP_PlayerAddBullet& m);
    void OnBornProtectStop(const message::SCP_PlayerBornProtectStop& m);
    void OnMultiKill(const message::SCP_MultiKill& m);
    void OnRpgFire(const message::SCP_RpgFire& m);
    bool IsOwnRpgFire(const message::SCP_RpgFire& m) const;
    void OnReviveStop(const message::SCP_ReviveStop& m);
    void OnStatusPacket(const message::SCP_PlayerStatusUpdate& m);
    void OnAddScore(const message::SCP_PlayerAddScore& m);
    // The server's robot and waypoint view, for the developer viewer (dropped while none).
    void OnRobotDebugInfo(const message::SCP_SendRobotDebugInfo& m);
    // One of the player packet operators, with the replay and the game states.
    template <class Op>
    std::shared_ptr<net::IPacketOP> MakePlayerOperator();

    data::GameDataManager* Players() const;
    BattleSceneProxy* World() const;
    bool ReplayPlaying() const;
    bool IsMainPlayerId(std::int64_t id) const;
    std::size_t MaxPlayers() const;
    // A player id the room may name: positive and, for a new player, room left under the rule.
    bool AcceptPlayer(std::int32_t id, const char* packet) const;
    void SendStatus(const message::PlayerStatus& row) const;

    Services m_services;
    int m_mainPlayerMultiKills = 0;
    bool m_isSceneLoaded = false;
    bool m_isPlayerDataLoaded = false;
    std::vector<std::shared_ptr<const message::SCP_PlayerJoinOther>> m_cachedMessages;
    // Fire reports waiting for the next move frame, from their shared pool.
    std::vector<std::unique_ptr<message::CSP_FireSync>> m_fireMsg;
};

// Cuts a server name to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string ClampPlayerName(const std::string& name, std::size_t maxBytes);

}  // namespace kestrow::battle
