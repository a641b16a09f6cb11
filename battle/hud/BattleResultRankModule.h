#pragma once
// The result rank screen (module "BattleResultRank"), after the end screen: both teams' final
// scores, the win, lose or draw title and one row per player. Its close opens the reward screen
// after a season battle, else goes home. The row type also serves the in-battle scoreboard.

#include <cstdint>
#include <vector>

#include "Battle.pb.h"
#include "battle/hud/GameplayView.h"
#include "battle/session/BattleInfoProxy.h"
#include "data/battle/EntityData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "framework/registry/UIMediator.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class BattleResultProxy;

// One side of a row: the own team's (A) or the enemy's (B).
class BattleResultRankPlayerInfo final : public engine::Cloneable<BattleResultRankPlayerInfo> {
public:
    static constexpr const char* kOwnRowBlue = "battle_result_blue_bt_02";
    static constexpr const char* kOwnRowRed = "battle_result_red_bt_02";
    static constexpr const char* kMvpOwnTeam = "icon_mvp_tag";
    static constexpr const char* kMvpEnemyTeam = "icon_mvp_tag_1";

    BattleResultRankPlayerInfo() = default;

    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> headIcon;
    engine::Handle<ui::Button> report;
    engine::Handle<engine::ui::Text> killsInfo;
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<ui::Image> mvpImage;

    // A hall score; `ownUid` marks the account's own row.
    void SetPlayerScore(const message::BattleResultPlayerScore& score, bool isMainPlayerTeam,
                        std::int64_t ownUid);
    // A running score; `mainPlayerId` marks the main player's own row.
    void SetPlayerScore(const PlayerScore& score, bool isMainPlayerTeam, int mainPlayerId);

private:
    void SetCommon(bool isOwnRow, bool isMainPlayerTeam, std::int32_t avatarId, std::string_view name,
                   std::int32_t kills, std::int32_t deaths, std::int32_t assists);
};

// One row of a column; the A side for the own team, the B side for the enemy.
class BattleResultRankItem final : public engine::Cloneable<BattleResultRankItem> {
public:
    // The height of a row.
    static constexpr float kRowHeight = 119.0f;

    BattleResultRankItem() = default;

    engine::Handle<BattleResultRankPlayerInfo> teamAPlayerInfo;
    engine::Handle<BattleResultRankPlayerInfo> teamBPlayerInfo;

    // Shows the side and places the row; the shown side, or null.
    BattleResultRankPlayerInfo* SetPlayerScore(bool isFriend, int rank, bool isINBattle);
    // A hall score of the team `camp`, against the held score's own camp.
    void SetPlayerScore(const message::BattleResultPlayerScore& score, data::ECamp camp, int rank,
                        bool isINBattle, const BattleResultProxy& result);
    // A running score of the in-battle scoreboard.
    void SetPlayerScore(const PlayerScore& score, bool isFriend, int rank, bool isINBattle, int mainPlayerId);
};

// The two-column score panel of the rank screen.
class BattleResultPrefabView final : public engine::Cloneable<BattleResultPrefabView> {
public:
    // The row template, loaded under the own column when the panel has none.
    static constexpr const char* kRowTemplate = "UI/Prefabs/Others/Items/BattleResultRankItem";

    BattleResultPrefabView() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultPrefabView); }

    engine::Handle<engine::ui::Text> resultTitle;
    engine::Handle<engine::ui::Text> resultTitleLose;
    engine::Handle<engine::ui::Text> resultTitleDraw;
    engine::Handle<engine::GameObject> winObj;
    engine::Handle<engine::GameObject> loseObj;
    engine::Handle<engine::GameObject> drawObj;
    engine::Handle<engine::ui::Text> team1Score;
    engine::Handle<engine::ui::Text> team2Score;
    engine::Handle<engine::Transform> teamARoot;
    engine::Handle<engine::Transform> teamBRoot;
    engine::Handle<engine::GameObject> continueButton;
    engine::Handle<BattleResultRankItem> resultRankItemTemplate;
    std::vector<engine::Handle<BattleResultRankItem>> m_teamAItemList;
    std::vector<engine::Handle<BattleResultRankItem>> m_teamBItemList;
    bool isInBattle{false};

    // The result the panel shows; none: nothing is filled.
    void SetResult(const BattleResultProxy* result);
    bool IsReady() const;
    void ShowUI(bool inBattle);
    void SetResultTitle();
    void ShowScores();
    void CreateAndSetItemData(engine::Transform* root, const message::BattleResultTeamScore* data,
                              std::vector<engine::Handle<BattleResultRankItem>>& list);

protected:
    void Awake() override;

private:
    const BattleResultProxy* m_result{nullptr};
    bool m_shown{false};
    // The row template did not load (its own line says why): the panel is ready without rows.
    bool m_rowTemplateMissing{false};
};

class BattleResultRankView final : public engine::Cloneable<BattleResultRankView, GameplayView> {
public:
    BattleResultRankView() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultRankView); }

    engine::Handle<BattleResultPrefabView> view;

    bool IsReady() const override;
    KESTROW_BASE_CALL(GameplayView, IsReady)
    void OnRefresh() override;
    KESTROW_BASE_CALL(GameplayView, OnRefresh)
};

class BattleResultRankModule final : public framework::UIMediator<BattleResultRankView> {
public:
    explicit BattleResultRankModule(BattleResultRankView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultRankModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<BattleResultRankView>, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::UIMediator<BattleResultRankView>, OnDestroy)
    void OnClickContinue();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;
};

}  // namespace kestrow::battle
