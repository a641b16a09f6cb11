#pragma once
// The battle's hint layer (module "GameplayHint"): a team feed (kills, other players' pick-ups and
// hand-ins, leaves), a side list of the player's own events with one standing state hint (low hit
// points, reload), a centre list of the player's kills and score gains, damage and healing numbers,
// the start and end countdown, the mode's task, the tactical visor, the multi-kill marks, and the
// battle-end and waiting-for-players texts. The module turns battle events into calls on the view.
//
// Player names reach the rich text of the rows escaped. The mode HUDs add hints through the view's
// Add… functions and their own BattleHintItem line.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/GameplayHintItems.h"
#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"
#include "ui/TextEffects.h"
#include "ui/widgets/RollGroup.h"

namespace kestrow::data {
class PlayerDataFace;
struct PlayerDeadInfo;
struct PlayerHurtInfo;
}  // namespace kestrow::data
namespace kestrow::data::battle {
struct TSkillInfoFull;
}

namespace kestrow::battle {

class BattleInfoProxy;
class BattleSceneProxy;
class SuppliesItem;
struct PlayerExitInfo;
struct RecoveryResourcesEventInfo;
struct SummonedDeadInfo;
struct SummonedExplodeInfo;
struct DestructibleItemDeadInfo;

enum class EBattleResult : std::int32_t { draw = 0, win = 1, lose = 2 };

class GameplayHintView final : public engine::Cloneable<GameplayHintView, GameplayView> {
public:
    static constexpr const char* UI_TEAM_HINT_ITEM_PREFAB_PATH = "UI/Prefabs/HUD/Items/TeamHintItem";
    static constexpr const char* UI_SIDE_HINT_ITEM_PREFAB_PATH = "UI/Prefabs/HUD/Items/SideHintItem";
    static constexpr float s_hpAddCheckInterval = 0.5f;
    static constexpr int kHitFlyCount = 10;
    static constexpr const char* kKillTypeIcon = "team_hint_kill_type_icon_bullet";

    GameplayHintView() { KESTROW_PATCHABLE_CONSTRUCTOR(GameplayHintView); }

    // Set on the template.
    engine::Handle<engine::Transform> cachedTransform;
    engine::Handle<engine::ui::RectTransform> hitFlyRoot;
    engine::Handle<HitFlyItem> hitFlyTemplate;
    engine::Handle<CountDownHint> countDownHint;
    engine::Handle<TaskHint> taskHint;
    engine::Handle<ui::RollGroup> teamHintRollGroup;
    engine::Handle<ui::RollGroup> sideHintRollGroup;
    engine::Handle<ui::RollGroup> centerHintRollGroup;
    engine::Handle<ui::GetMaxWidthText> sideHintMaxWidthText;
    engine::Handle<CenterHintItem> centerHintItem;
    engine::Handle<engine::GameObject> visorEffect;
    engine::Handle<engine::GameObject> killObj;
    engine::Handle<engine::GameObject> battleEndTipsRoot;
    engine::Handle<engine::GameObject> battleJoinTips;
    engine::Handle<engine::ui::Text> battleEndTipsText;
    engine::Handle<engine::ui::Text> battleJoinTipsText;
    std::string teamHintFriendColorCode = "#3FA9F5";
    std::string teamHintEnemyColorCode = "#E8473C";

    // Text keys by 0 teammate, 1 enemy.
    static constexpr const char* joinRoomHint[2] = {"IN_BATTLE_MSG_KILL_JOIN_GAME_TEAMMATE",
                                                    "IN_BATTLE_MSG_KILL_JOIN_GAME_ENEMY"};
    static constexpr const char* exitRoomHint[2] = {"IN_BATTLE_MSG_KILL_EXIT_GAME_TEAMMATE",
                                                    "IN_BATTLE_MSG_EXIT_GAME_ENEMY"};

    // --- what the module and the mode HUDs call ---
    // Ready once both row templates' loads have answered, so a missing one cannot hold up battle
    // loading; side and team hints are dropped until both are present (RowsLoaded).
    bool IsReady() const override;
    KESTROW_BASE_CALL(GameplayView, IsReady)
    bool RowsLoaded() const;
    void AddSideHint(const std::string& text, bool isIncr);
    void AddTeamHint(const std::string& text);
    // `killer` and `dead` are the players' names as the server gave them.
    void AddTeamKillHint(const std::string& killer, const std::string& dead, int ownID);
    void AddCenterHint(const std::string& text, float delay);
    void AddZoomHint(const std::string& content, const std::string& icon, EZoomHintType hintType);
    // `offset` is added in virtual UI units to where the world point lands.
    void ShowHitFly(const engine::Vector3& position, float dmg, EHitFlyType type,
                    const engine::Vector2& offset);
    // Shows nothing: the score hints are built but not shown.
    void AddMainPlayerScoreHint(const std::string& text, float delay);
    void ShowCountDown(float countDown);
    void Reset();
    void Hide();
    void Show();
    void ShowBattleEndTips(EBattleResult battleResult);
    void ShowBattleEndTipsText(const std::string& text);
    void ShowBattleJoinTips(const std::string& text);
    void ShowVisorEffect(bool show);

    // --- event handlers ---
    void OnMainPlayerMultiKill(int kills);
    void ShowPlayerJoinOrExit(int id, bool isJoin);
    // The leave hint from the leave's own body: the player's data is gone by then.
    void ShowPlayerExit(const PlayerExitInfo& exit);
    void OnPlayerEatItem(const SuppliesItem& item);
    void OnPlayerUseActiveSkillFailed();
    void OnBuffAdd(const data::battle::TSkillInfoFull& info);
    void OnSummonedExplode(const SummonedExplodeInfo& info);
    void OnSummonedDead(const SummonedDeadInfo& info);
    void OnAnyRecycleSuccess(const RecoveryResourcesEventInfo& info);
    void OnDestructibleItemDead(const DestructibleItemDeadInfo& info);
    void OnPlayerBeKilled(const data::PlayerDeadInfo& deadInfo);
    void OnPlayerBeHit(const data::PlayerHurtInfo& hurt);
    void OnPlayerCastSkillError();

    // --- state, for the module and tests ---
    int mainPlayerID() const;
    const std::string& lastStateHintStr() const {
        KESTROW_PATCHABLE(GameplayHintView, lastStateHintStr);
        return m_lastStateHintStr;
    }
    const std::vector<engine::Handle<HitFlyItem>>& hitFlyItems() const {
        KESTROW_PATCHABLE(GameplayHintView, hitFlyItems);
        return m_hitFlyItems;
    }
    // The last hit sound asked for; 0 before any.
    int lastUIAudio() const {
        KESTROW_PATCHABLE(GameplayHintView, lastUIAudio);
        return m_lastUIAudio;
    }
    // The kill notices the feed took, as the names the server gave: the last kKeptKillNotices of
    // them, oldest first, and how many in all, so a reader that looks once a frame misses none.
    struct KillNotice {
        std::string killer;
        std::string victim;
    };
    static constexpr std::size_t kKeptKillNotices = 8;
    const std::deque<KillNotice>& killNotices() const {
        KESTROW_PATCHABLE(GameplayHintView, killNotices);
        return m_killNotices;
    }
    std::int64_t killNoticeCount() const {
        KESTROW_PATCHABLE(GameplayHintView, killNoticeCount);
        return m_killNoticeCount;
    }
    // The name of the last drop the local player took, and how many it took in all.
    const std::string& lastPickup() const {
        KESTROW_PATCHABLE(GameplayHintView, lastPickup);
        return m_lastPickup;
    }
    std::int64_t pickupCount() const {
        KESTROW_PATCHABLE(GameplayHintView, pickupCount);
        return m_pickupCount;
    }

protected:
    void Awake() override;
    void OnUpdate() override;

private:
    void LoadRowTemplate(const char* path, bool side);
    void UpdateHpAddHitFly();
    void UpdateCheckPlayerStatus();
    void UpdatePanel3D();
    void UpdateCheckBattleTime();
    void SummonedKilledByMainPlayer(int summonedUID);
    void PlayUIAudio(int id);
    void CollectSideTexts();
    const data::PlayerDataFace* PlayerFace(int id) const;
    // The main player's data as the world's player registry holds it.
    const data::PlayerDataFace* OwnFace() const;
    data::PlayerData* OwnData() const;
    std::string PlayerName(int id) const;
    BattleSceneProxy* World() const;
    BattleInfoProxy* BattleInfo() const;

    engine::Handle<TeamHintItem> m_teamHintItemTemplate;
    engine::Handle<SideHintItem> m_sideHintItemTemplate;
    // Row template loads asked for and not answered yet.
    int m_pendingRowLoads{0};
    engine::Vector2 m_sideHintCentre;
    engine::Vector2 m_sideHintSize;
    std::vector<engine::Handle<HitFlyItem>> m_hitFlyItems;
    float m_lastHp{0};
    float m_hpAddCheckCD{0};
    float m_lastBattleTimeRemain{0};
    std::string m_lastStateHintStr;
    const char* m_stateHintKey{nullptr};
    int m_stateHintID{-1};
    int m_lastUIAudio{0};
    struct DelayedCenterHint {
        std::string text;
        float left = 0;
    };
    std::vector<DelayedCenterHint> m_delayedCenterHints;
    std::deque<KillNotice> m_killNotices;
    std::int64_t m_killNoticeCount{0};
    // The team kill hint's text, rebuilt in place for each kill, and the kill icon's tag, made at
    // the first kill.
    std::string m_teamKillHint;
    std::string m_killIconTag;
    std::string m_lastPickup;
    std::int64_t m_pickupCount{0};
};

class GameplayHintModule final : public HUDMediator<GameplayHintView> {
public:
    explicit GameplayHintModule(GameplayHintView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GameplayHintModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<GameplayHintView>, OnInit)
    void OnOpen(const framework::Body& data) override;
    KESTROW_BASE_CALL(HUDMediator<GameplayHintView>, OnOpen)

    void ShowPlayerJoin();
    void OnGameEntered(const bool& evt);
    void OnPlayerJoined(const message::SCP_PlayerJoinOther& evt);
    void OnPlayerDead(const framework::Body& evt);
    void OnMainPlayerRevive(const framework::Body& evt);
    void OnMainPlayerAddScore(const framework::Body& evt);
    void OnMainPlayerScore(const message::SCP_PlayerScoreUpdate& evt);
    void ShowBattleEndTips(const int& winTeam);
    // The text of a score update's entries, one per entry: the score's name and its points.
    static std::vector<std::string> ScoreHintTexts(const message::SCP_PlayerScoreUpdate& evt);
};

}  // namespace kestrow::battle
