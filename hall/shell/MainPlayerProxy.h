#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Common.pb.h"
#include "GameServerInfos.pb.h"
#include "Mail.pb.h"
#include "Player.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/GameStates.h"
#include "app/ui/Purse.h"
#include "data/account/AvatarData.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/battle/MatchServices.h"
#include "data/battle/RecordData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "hall/shell/ShellFaces.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace com::vantrell::kestrow::protocol::gm {
class KickOutPlayerReply;
}  // namespace com::vantrell::kestrow::protocol::gm

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The own account in the hall: keeps the account's data in step with every gateway message that
// carries the account's player record, applies the gains and costs other proxies receive, sends
// the account's own requests and announces each change by an event. It is what prices, buttons
// and the data model read the account and the purse through while it is registered.
class MainPlayerProxy : public HallFeatureProxy,
                        public data::IOwnAccount,
                        public app::IPurse,
                        public ILevelUpNotice,
                        public data::IMatchPlayerState {
public:
    // The state machine that says whether the hall or a battle runs; none: neither.
    explicit MainPlayerProxy(app::GameStatesHandle states = {});
    ~MainPlayerProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)

    // --- queries ---
    const data::MainPlayerData& data() const override;
    const data::MainPlayerBuildData& build() const override;
    std::span<const std::shared_ptr<data::MainPlayerLevelData>> levelList() const override;
    const data::LockFunctionData* GetLockFunction(std::int32_t id) const override;
    // The same lock, for the unlock pop-up that resets it once shown.
    data::LockFunctionData* FindLockFunction(std::int32_t id);
    std::int64_t GetCurrencyAmount(app::CurrencyType type) const override;
    const data::RecordData& battleStatisticsData() const;
    const data::AvatarData& avatar() const;
    const data::MainPlayerLevelData& lastLevelData() const;
    // The last level shown is below the account's level.
    bool isLevelUpPending() const override;
    // The first level entry of that level, or null.
    std::shared_ptr<data::MainPlayerLevelData> GetLevelData(std::int32_t level) const;
    bool isInBattle() const;
    // The hall state (or one derived from it) is the current state; false without the states.
    bool isInHall() const;

    // --- changes other code applies ---
    void UpdateData(const message::PlayerInfo& info);
    void Gain(const google::protobuf::RepeatedPtrField<message::GainModel>& gains);
    void Gain(const google::protobuf::RepeatedPtrField<message::RewardBean>& rewards);
    void Gain(const message::GainModel& gain);
    void Cost(const google::protobuf::RepeatedPtrField<message::GainModel>& costs);
    void SetEventTicket(std::int64_t count);
    void SetPlayerState(data::PlayerState state) override;
    data::PlayerState playerState() const override;
    void UpdateMainPlayerBuild(const message::BattleBuildInfo& info);
    void UpdateAvatarData(const message::AvatarReply& reply);
    void UpdateLevelChest(const google::protobuf::RepeatedPtrField<message::PlayerLevelChest>& chests);
    void UpdateLevelChest(std::int32_t playerLevelID, std::span<const std::int32_t> received);
    void ResetLockFunctionOnce();
    void SendNewFunctionUnlock(std::int32_t id);
    // The tutorial's progress as the server confirmed it (the tutorial driver's replies).
    void SetTutorStepFromServer(const google::protobuf::RepeatedPtrField<message::SegmentMsg>& segments);
    // The novice choice the server confirmed; the experienced player's teaching battle reads as
    // finished.
    void SetNoviceState(data::NoviceState state);
    // Re-aims the level last shown (the level-up screen on closing, the battle result before its
    // exp); a later record above it announces the level-up again.
    void SetLastLevel(std::int32_t level);

    // --- requests ---
    void ChangeName(std::string_view name, std::function<void()> succeedCallback = nullptr);
    void BattleRecordRequest();
    void ChangeMainPlayerBuild(std::int32_t professionID, std::int32_t consumableID);
    void ChangeBattleBuildConsumable(std::int32_t consumableID);
    void ChangeBattleBuildProfession(std::int32_t professionID);
    void ChangeAvatar(std::int32_t id);
    void PlayerLevelChestReceiveRequest(std::int32_t playerLevelID, std::int32_t chestIndex);
#if KESTROW_DEVELOPER_TOOLS
    // A developer command as it was typed (the caller checks it); `needLog` is carried only.
    void SendCheatCode(std::string_view cheatCode, bool needLog);
#endif

    // --- replies and pushes ---
    void OnChangeNameReply(const message::ChangeNameReply& reply,
                           const std::function<void()>& succeedCallback);
    void OnBattleRecordReply(const message::BattleRecordReply& reply);
    void OnChangeBattleBuildReply(const message::ChangeBattleBuildReply& reply);
    void OnAvatarSelectReply(const message::AvatarSelectReply& reply);
    void OnLevelChestReply(const message::PlayerLevelChestReceiveRep& reply);
#if KESTROW_DEVELOPER_TOOLS
    // A refusal code shows its box; otherwise the lists go to their owners in the order of
    // `CheatOwner` (each owner takes its list, empty or not).
    void OnCheatReply(const message::CheatReply& reply);
#endif
    void OnPlayerLoginReply(const message::PlayerLoginReply& reply);
    void OnTutorialStepReply(const message::PlayerTutorialStepUpdateReply& reply);
    void OnGainModelPush(const message::GainModelPush& push);
    void OnKickOut();
    // Every received message, before its handlers: the account's records it carries directly.
    void OnMessageDispatched(net::EConnection kind, const google::protobuf::Message& message);

    // Reads its tables should they have come after it, and takes the battle record follow-up.
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)
    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotTutorialSegments(const message::SyncInfoReply& reply);
    void OnSnapshotBattleBuild(const message::SyncInfoReply& reply);
    void OnSnapshotAvatars(const message::SyncInfoReply& reply);
    void OnSnapshotLevelChests(const message::SyncInfoReply& reply);
    void OnSnapshotResetFunctionLocks(const message::SyncInfoReply& reply);

    // Who takes a developer command reply's lists, in this order (only developer builds send one).
    enum class CheatOwner : std::size_t { Professions, Guns, Items, Count };
    using CheatReceiver = std::function<void(const message::CheatReply&)>;
    void SetCheatReceiver(CheatOwner owner, CheatReceiver receiver);

private:
    void OnKickOutReply(const message::KickOutPlayerReply& reply);
    void GainData(const message::GainModel& gain);
    void CostData(const message::GainModel& cost);
    void SendPlayerEvent(std::string_view name);
    void AnnounceLevelUp();
    void BuildLevelList();
    void BuildLockFunctions();

    app::GameStatesHandle m_states;
    data::MainPlayerData m_data;
    data::RecordData m_battleStatisticsData;
    data::MainPlayerBuildData m_build;
    std::vector<std::shared_ptr<data::MainPlayerLevelData>> m_levelList;
    std::map<std::int32_t, data::LockFunctionData> m_lockFunctions;
    // The chips' view of the chip function's lock, read through the locks above.
    std::shared_ptr<const data::AccessoryFunctionLock> m_chipLock =
        std::make_shared<const data::AccessoryFunctionLock>();
    data::AvatarData m_avatar;
    data::MainPlayerLevelData m_lastLevelData;
    // The highest level announced since the last level was re-aimed: each new level once.
    std::int32_t m_announcedLevel = 0;
    bool m_isFirstResetLockDone = false;
    std::array<CheatReceiver, static_cast<std::size_t>(CheatOwner::Count)> m_cheatReceivers;
};

}  // namespace kestrow::hall
