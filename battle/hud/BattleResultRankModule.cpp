/*
 * Fills the rank screen from the held battle result and supplies the rows for both columns. A
 * refresh of the view hands the result proxy to the panel; ShowUI then writes the titles and team
 * scores and fills each column through CreateAndSetItemData, which passes every player's score
 * down to the one side of the row that is shown. The row template may arrive after the first fill,
 * so the panel remembers that it was shown and fills again from the load callback. The next screen
 * is chosen when the module closes, not in the button's handler.
 */
#include "battle/hud/BattleResultRankModule.h"

#include <string>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/modules/Modules.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultProxy.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using protocol::hall::EWinState;

// A handle can give null, and then nothing is switched, so callers pass parts of the screen
// without testing them first.
void RankShow(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

// Switches the whole game object the component sits on, so its children appear and vanish with it.
template <class C>
void RankShowComponent(const engine::Handle<C>& component, bool shown) {
    if (C* target = component.Get()) {
        target->gameObject().SetActive(shown);
    }
}

}  // namespace

// --- a row's side ---

void BattleResultRankPlayerInfo::SetCommon(bool isOwnRow, bool isMainPlayerTeam, std::int32_t avatarId,
                                           std::string_view name, std::int32_t kills, std::int32_t deaths,
                                           std::int32_t assists) {
    // The held scoreboard refills a row on every score change: the texts are made in room kept
    // for the thread, so a refill takes no memory once the room has grown.
    thread_local std::string s_rankText;
    // Only the own row changes its background here: blue when it stands in the own team's column,
    // red otherwise.
    if (ui::Image* background = bg.Get(); background != nullptr && isOwnRow) {
        // Built once and kept, so later refills construct no new strings for the two names.
        static const std::string kBlue(kOwnRowBlue);
        static const std::string kRed(kOwnRowRed);
        background->SetSprite(isMainPlayerTeam ? kBlue : kRed, true);
    }
    if (ui::Image* head = headIcon.Get()) {
        head->SetSprite(app::UIQualityTables::GetAvatarIcon(avatarId), true);
    }
    // Names are the players' own text.
    s_rankText.clear();
    // The helper appends, so without the clear before it the name would follow the text of the
    // last row filled. Escaping keeps markup characters in a name from being read as rich text.
    app::AppendEscapedRichText(s_rankText, name);
    engine::ui::SetText(playerName, s_rankText);
    const framework::FormatArg record[] = {kills, deaths, assists};
    // The record reuses the buffer that held the name, so the name has to be handed to its text
    // before this call. The order of the arguments is fixed by the localized form: 7 kills, 2
    // deaths and 5 assists go in as arguments 0, 1 and 2.
    app::LT::GetText(s_rankText, "BATTLE_RESULT_RECORD", record);
    engine::ui::SetText(killsInfo, s_rankText);
    // Reports are made from the hall's player pages; the row offers none.
    RankShowComponent(report, false);
}

// The own row is found by account uid here, while the running-score overload compares player ids;
// the two kinds of id must not be mixed.
void BattleResultRankPlayerInfo::SetPlayerScore(const message::BattleResultPlayerScore& score,
                                                bool isMainPlayerTeam, std::int64_t ownUid) {
    SetCommon(score.playeruid() == ownUid, isMainPlayerTeam, score.avatarid(), score.playername(),
              score.killcount(), score.deadcount(), score.assistscount());
    if (ui::Image* mvp = mvpImage.Get()) {
        // Both cases write the image, since a refilled row may have shown another player before.
        if (score.ismvp()) {
            mvp->SetSprite(isMainPlayerTeam ? kMvpOwnTeam : kMvpEnemyTeam, true);
        } else {
            mvp->SetSprite(std::string(), false);
        }
    }
}

// A running score sets no MVP sprite; the row's SetPlayerScore hides that image when it is told
// that the battle is still on.
void BattleResultRankPlayerInfo::SetPlayerScore(const PlayerScore& score, bool isMainPlayerTeam,
                                                int mainPlayerId) {
    SetCommon(score.playerId == mainPlayerId, isMainPlayerTeam, score.avatarID, score.playerName, score.kill,
              score.dead, score.assist);
}

// --- row ---

BattleResultRankPlayerInfo* BattleResultRankItem::SetPlayerScore(bool isFriend, int rank, bool isINBattle) {
    // Both sides are switched on every fill, because a row that is used again may have shown the
    // other side last.
    RankShowComponent(teamAPlayerInfo, isFriend);
    RankShowComponent(teamBPlayerInfo, !isFriend);
    // Ranks count from 0 and rows grow downwards from the column's origin: rank 0 lies at y = 0,
    // rank 3 at -357.
    transform().SetLocalPosition({0.0f, -kRowHeight * static_cast<float>(rank), 0.0f});
    BattleResultRankPlayerInfo* side = isFriend ? teamAPlayerInfo.Get() : teamBPlayerInfo.Get();
    if (side != nullptr) {
        RankShowComponent(side->mvpImage, !isINBattle);
    }
    // Null when the shown side is not set; both overloads below test for it and then fill nothing,
    // though the row is already placed.
    return side;
}

void BattleResultRankItem::SetPlayerScore(const message::BattleResultPlayerScore& score, data::ECamp camp,
                                          int rank, bool isINBattle, const BattleResultProxy& result) {
    // The side follows from comparing camps, not from the column the row was created in: a score
    // of camp 2 goes to the A side when the main player's camp is 2, else to the B side.
    const bool isFriend = static_cast<std::int32_t>(camp) == result.mainPlayerCamp();
    if (BattleResultRankPlayerInfo* side = SetPlayerScore(isFriend, rank, isINBattle)) {
        side->SetPlayerScore(score, isFriend, result.ownUid());
    }
}

void BattleResultRankItem::SetPlayerScore(const PlayerScore& score, bool isFriend, int rank, bool isINBattle,
                                          int mainPlayerId) {
    if (BattleResultRankPlayerInfo* side = SetPlayerScore(isFriend, rank, isINBattle)) {
        side->SetPlayerScore(score, isFriend, mainPlayerId);
    }
}

// --- panel ---

void BattleResultPrefabView::Awake() {
    // A template that is already set needs no load, and without the own column there is no parent
    // to load it under.
    if (resultRankItemTemplate || !teamARoot) {
        return;
    }
    auto* loader = app::FindFace<app::ResourceManager>(framework::ContextOf(transform()).registryOrNull());
    if (loader == nullptr) {
        return;
    }
    // The load can finish after the panel is gone, so the callback holds a handle and asks it
    // again instead of keeping a bare pointer.
    const engine::Handle<BattleResultPrefabView> self(this);
    app::SceneObjectHelper::AddChildAsync<BattleResultRankItem>(
        *loader, teamARoot, kRowTemplate,
        framework::Callback<BattleResultRankItem*>([self](BattleResultRankItem* arrived) {
            BattleResultPrefabView* panel = self.Get();
            if (panel == nullptr) {
                return;
            }
            if (arrived == nullptr) {
                // Lets IsReady turn true after a failed load, so that whoever waits for the panel
                // does not wait forever.
                panel->m_rowTemplateMissing = true;
                return;
            }
            // The template is itself a child of the own column and would show there as an extra,
            // unfilled row.
            arrived->gameObject().SetActive(false);
            panel->resultRankItemTemplate = arrived;
            // The rows may have been asked for before their template arrived.
            if (panel->m_shown) {
                panel->ShowScores();
            }
        }));
}

// Only the pointer is kept and the panel does not own the result. It must stay valid as long as a
// fill can happen, including the one made by the late template callback.
void BattleResultPrefabView::SetResult(const BattleResultProxy* result) {
    KESTROW_PATCHABLE(BattleResultPrefabView, SetResult, result);
    m_result = result;
}

bool BattleResultPrefabView::IsReady() const {
    KESTROW_PATCHABLE(BattleResultPrefabView, IsReady);
    return resultRankItemTemplate.Get() != nullptr || m_rowTemplateMissing;
}

// The two fields come first: SetResultTitle and ShowScores read isInBattle, and m_shown tells the
// template callback to repeat ShowScores if the template is not there yet.
void BattleResultPrefabView::ShowUI(bool inBattle) {
    KESTROW_PATCHABLE(BattleResultPrefabView, ShowUI, inBattle);
    isInBattle = inBattle;
    m_shown = true;
    SetResultTitle();
    ShowScores();
    RankShow(continueButton, !inBattle);
}

void BattleResultPrefabView::SetResultTitle() {
    KESTROW_PATCHABLE(BattleResultPrefabView, SetResultTitle);
    // Each step passes a null on, so a missing result or a missing team ends as a score of 0
    // rather than a failed access.
    const data::BattleResultData* score = m_result != nullptr ? &m_result->scoreData() : nullptr;
    const message::BattleResultTeamScore* own = score != nullptr ? score->teammateScore() : nullptr;
    const message::BattleResultTeamScore* enemy = score != nullptr ? score->enemyScore() : nullptr;
    engine::ui::SetText(team1Score, std::to_string(own != nullptr ? own->teambattlescore() : 0));
    engine::ui::SetText(team2Score, std::to_string(enemy != nullptr ? enemy->teambattlescore() : 0));
    // A running battle has no outcome yet, so the method ends before it reads the win state.
    if (isInBattle) {
        engine::ui::SetText(resultTitle, "");
        return;
    }
    // No result counts as a draw, which agrees with the 0 to 0 written above.
    const EWinState state = m_result != nullptr ? m_result->winState() : EWinState::Draw;
    RankShow(winObj, state == EWinState::Win);
    RankShow(loseObj, state == EWinState::Lose);
    RankShow(drawObj, state == EWinState::Draw);
    // The three titles are separate texts. One of them is shown for the state, and the switch
    // below writes just that one.
    RankShowComponent(resultTitle, state == EWinState::Win);
    RankShowComponent(resultTitleLose, state == EWinState::Lose);
    RankShowComponent(resultTitleDraw, state == EWinState::Draw);
    switch (state) {
        case EWinState::Win:
            engine::ui::SetText(resultTitle, app::LT::GetText("BATTLE_RESULT_WIN"));
            break;
        case EWinState::Lose:
            engine::ui::SetText(resultTitleLose, app::LT::GetText("BATTLE_RESULT_LOSE"));
            break;
        case EWinState::Draw:
            engine::ui::SetText(resultTitleDraw, app::LT::GetText("BATTLE_RESULT_DRAW"));
            break;
    }
}

// May run more than once for one result, from ShowUI and again when the template arrives. The item
// lists are members so that the rows of an earlier run are known to the next.
void BattleResultPrefabView::ShowScores() {
    KESTROW_PATCHABLE(BattleResultPrefabView, ShowScores);
    const data::BattleResultData* score = m_result != nullptr ? &m_result->scoreData() : nullptr;
    CreateAndSetItemData(teamARoot.Get(), score != nullptr ? score->teammateScore() : nullptr,
                         m_teamAItemList);
    CreateAndSetItemData(teamBRoot.Get(), score != nullptr ? score->enemyScore() : nullptr, m_teamBItemList);
}

void BattleResultPrefabView::CreateAndSetItemData(engine::Transform* root,
                                                  const message::BattleResultTeamScore* data,
                                                  std::vector<engine::Handle<BattleResultRankItem>>& list) {
    KESTROW_PATCHABLE(BattleResultPrefabView, CreateAndSetItemData, root, data, list);
    const BattleResultRankItem* templ = resultRankItemTemplate.Get();
    // A template that is still loading ends the call here; the load callback comes back through
    // ShowScores. Rows from an earlier fill stay as they are.
    if (templ == nullptr || root == nullptr || m_result == nullptr) {
        return;
    }
    // A missing team counts as 0 players, so the row callback, which reads data without a test,
    // has no index to run for.
    const int count = data != nullptr ? data->playerscores_size() : 0;
    app::SceneObjectHelper::CreateListItems<BattleResultRankItem>(
        *templ, root, &list, count, [&](int i, BattleResultRankItem& row) {
            // The index serves as the rank, so the rows keep the order of the received list;
            // nothing is sorted here.
            row.SetPlayerScore(data->playerscores(i), static_cast<data::ECamp>(data->teamid()), i, isInBattle,
                               *m_result);
        });
}

// --- view and module ---

bool BattleResultRankView::IsReady() const {
    KESTROW_PATCHABLE(BattleResultRankView, IsReady);
    const BattleResultPrefabView* panel = view.Get();
    return panel != nullptr && panel->IsReady();
}

void BattleResultRankView::OnRefresh() {
    KESTROW_PATCHABLE(BattleResultRankView, OnRefresh);
    GameplayView::OnRefresh();
    if (BattleResultPrefabView* panel = view.Get()) {
        // The result goes in before ShowUI, which reads it at once. Passing false selects the
        // final form, with the outcome, the MVP marks and the continue button.
        panel->SetResult(context().proxy<BattleResultProxy>());
        panel->ShowUI(false);
    }
}

void BattleResultRankModule::OnInit() {
    KESTROW_PATCHABLE(BattleResultRankModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickContinue", [this](framework::UIArgs) { OnClickContinue(); });
}

void BattleResultRankModule::OnDestroy() {
    KESTROW_PATCHABLE(BattleResultRankModule, OnDestroy);
    UIMediator::OnDestroy();
}

void BattleResultRankModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    // Asks for a refresh on each opening, so the view does not keep the values of an earlier
    // battle.
    Invalidate();
}

void BattleResultRankModule::OnClickContinue() {
    KESTROW_PATCHABLE(BattleResultRankModule, OnClickContinue);
    // Only closes; the way onwards is in OnClosed, so closing by other means leads to the same
    // place.
    Close();
}

void BattleResultRankModule::OnClosed() {
    UIMediator::OnClosed();
    auto* result = GetProxy<BattleResultProxy>();
    // A missing result takes the other branch and goes home, so the player is not left without a
    // next screen.
    if (result != nullptr && result->competition() == data::ECompetition::Season) {
        if (auto* registry = context().registryOrNull()) {
            registry->ShowModule(std::string(app::Modules::BattleResultReward));
        }
    } else {
        BattleEndModule::GoHome(context());
    }
    if (result != nullptr) {
        // Cleared last, after the competition has been read and the next screen asked for.
        result->ClearNeedShow();
    }
}

}  // namespace kestrow::battle
