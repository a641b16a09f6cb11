#pragma once
// The state of the running battle as the battle server reports it: the battle clock, the ended
// flag, one score record per player, the current mode's data, the mode HUD table and the random
// seed of the shot rolls. Every change is announced by an event.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Battle.pb.h"
#include "SCP_BattleReadyBegin.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "app/base/Proxy.h"
#include "battle/session/BattleContext.h"
#include "battle/session/SkillHUDItems.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/ModeDataBase.h"
#include "framework/collections/OrderedSlotMap.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

struct PlayerScore {
    std::int64_t uid = 0;
    std::int32_t playerId = 0;
    std::int32_t kill = 0;
    std::int32_t dead = 0;
    std::int32_t assist = 0;
    bool isMvp = false;
    std::int32_t avatarID = 0;
    std::string playerName;
};

struct BattleInfoServices {
    // The battle clock record, owned by the proxy for its life; absent, one on the battle clock
    // of the registry the proxy is registered in.
    std::shared_ptr<data::BattleTimeData> timeData;
    std::weak_ptr<const data::BattleSelection> selection;
    // The battle's clock, which the HUD and the mode data read.
    BattleContextHandle battle;
    // What the mode data objects are made with (their mode, room rule and clock are filled here).
    data::ModeDataContext modeContext;
    // The zone effects the mode data plays through, kept for the battle (the context holds it weakly).
    std::shared_ptr<data::IZoneEffectPlayer> zoneEffects;
    // Whether the battle's gameplay state is the current game state.
    std::function<bool()> inGameplayState;
};

class BattleInfoProxy : public app::Proxy {
public:
    // Score records kept at most; a record for a further player is refused.
    static constexpr std::size_t kMaxScores = 64;

    explicit BattleInfoProxy(BattleInfoServices services);
    ~BattleInfoProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)
    void Update() override;
    KESTROW_BASE_CALL(app::Proxy, Update)

    data::BattleTimeData& timeData() const {
        KESTROW_PATCHABLE(BattleInfoProxy, timeData);
        return *m_services.timeData;
    }
    bool isBattleEnd() const {
        KESTROW_PATCHABLE(BattleInfoProxy, isBattleEnd);
        return m_isBattleEnd;
    }
    void SetBattleEnd();
    // In the order the players' scores were first recorded.
    using ScoreMap = framework::OrderedSlotMap<int, PlayerScore>;
    const ScoreMap& scores() const {
        KESTROW_PATCHABLE(BattleInfoProxy, scores);
        return m_scores;
    }
    data::ModeDataBase* curModeData() const {
        KESTROW_PATCHABLE(BattleInfoProxy, curModeData);
        return m_curModeData.get();
    }
    std::int64_t curAimRandomSeed() const {
        KESTROW_PATCHABLE(BattleInfoProxy, curAimRandomSeed);
        return m_curAimRandomSeed;
    }
    bool isBattleReadyBegin() const {
        KESTROW_PATCHABLE(BattleInfoProxy, isBattleReadyBegin);
        return m_isBattleReadyBegin;
    }
    data::EGameMode gameMode() const;
    std::string currentModeModule() const;
    // The sprite a HUD item shows for the buffs on it; empty while no buff touches it.
    std::string GetSkillHUDItemSprite(ESkillHUDItem item) const;
    // Recomputes the HUD marks from the main player's working buffs (each frame in battle).
    void UpdateSkillHUDItem();
    // 0, 1 (raised) or 2 (lowered).
    std::int32_t hudItemMark(ESkillHUDItem item) const;
    void InitModeData(data::EGameMode mode);
    void SetModeData(float serverTime, const message::BattleModeInfo& battleModeInfo);

    void OnPostInitBattleInfo(const message::SCP_PlayerJoinLoadEnd& end);
    void OnInfoPush(const message::BattleStartInfoPush& push);
    void OnNetPlayerJoined(const message::SCP_PlayerJoinOther& other);
    void OnStatusUpdate(const message::SCP_RoomStatusUpdate& status);
    void OnBattleReconnected(const message::SCP_ReconnectBattle& reconnect);
    void OnBattleReadyBegin(const message::SCP_BattleReadyBegin& ready);
    void OnUpdateScores(const message::SCP_BattleScorePanel& panel);
    void InitBattleScorePanel(const message::SCP_PlayerJoinLoadEnd& end);
    void SetScore(const message::PlayerScorePanel& s);
    // The name the board and the end screen show for a player's score record; none for a player
    // without a record.
    void SetScoreName(int playerId, std::string_view name);
    // The battle clock the HUD reads; 0 without one.
    float ServerTime() const;

private:
    void SendInit(bool isBegin);
    // The record of the player, added last when new; none once kMaxScores are kept.
    PlayerScore* ScoreRecord(int playerId);
    void SendSeed(std::int64_t seed);

    BattleInfoServices m_services;
    // The clock record was made here, and reads the clock of the registry it is registered in.
    bool m_ownTimeData = false;
    bool m_isBattleEnd = false;
    ScoreMap m_scores;
    std::unique_ptr<data::ModeDataBase> m_curModeData;
    std::map<int, std::string> m_belongGameModeDict;
    std::int64_t m_curAimRandomSeed = 0;
    bool m_isBattleReadyBegin = false;
    SkillHUDMarks m_hudItemType{};
};

}  // namespace kestrow::battle
