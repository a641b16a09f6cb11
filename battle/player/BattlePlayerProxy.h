#pragma once
// The battle's data proxy for players: turns the room's player lists (join reply, load-end
// snapshot, single joins, reconnect snapshot) into every player's battle data and entities,
// applies the players' status, score, slot, bullet and resource packets, and turns move packets
// into pooled move frames for the players' entities.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SCP_MoveSync.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "battle/player/PlayerMoveFrame.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/TGunInfo.h"
#include "protocol/MessageNamespace.h"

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
        std::function<float()> serverTime;
        // Seconds since the game started, stamped on each move frame.
        std::function<float()> frameClock;
        std::shared_ptr<PlayerMoveFramePool> frames;
        // The item type of a summoned object's row by its id (8: riot shield); without it no
        // shield is restored after a reconnect.
        std::function<int(int summonedId)> summonedItemType;
        // Where the local player's exit reply returns the game to the hall.
        app::GameStatesHandle gameStates;
    };

    explicit BattlePlayerProxy(Services services);
    ~BattlePlayerProxy() override;

    void OnInit() override;
    void OnDestroy() override;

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

    static data::TGunInfo TranslateToGunInfo(const message::SCP_PlayerWeaponInfo& info);
    static std::vector<data::TGunInfo> TranslateToGunInfoList(
        const google::protobuf::RepeatedPtrField<message::SCP_PlayerWeaponInfo>& list);

private:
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
};

// Cuts a server name to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string ClampPlayerName(const std::string& name, std::size_t maxBytes);

}  // namespace kestrow::battle
