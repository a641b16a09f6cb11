/*
 * Draws the scoreboard from BattleInfoProxy's running scores and GameDataManager's players. Awake
 * requests the row template, which arrives through a callback; until then ShowScores returns early
 * and only the title can be drawn, and the arrival calls ShowUI to catch up. ShowScores walks the
 * scores, sends each known player to the friend or enemy column and refills only the rows whose
 * ShownRow record differs. The module asks for a redraw on opening and on BATTLE_RECORD_REPLY.
 */
#include "battle/hud/BattleRecordModule.h"

#include <charconv>
#include <string>
#include <utility>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/ModeDataBase.h"
#include "engine/Object.h"
#include "framework/text/Format.h"

namespace kestrow::battle {

namespace {

namespace names = app::event::names;

void RecordScoreText(engine::ui::Text* text, std::int32_t value, bool shown) {
    if (text == nullptr) {
        return;
    }
    // Without a mode the text is emptied, as a 0 would read as a real score.
    if (!shown) {
        text->SetText(std::string_view());
        return;
    }
    // Written in place: a redraw takes no memory once the text has held a score.
    char digits[16];
    // The longest value, -2147483648, takes 11 characters, so 16 always suffice and the error code
    // needs no check. No terminator is written; the view's length comes from written.ptr.
    const auto written = std::to_chars(digits, digits + sizeof(digits), value);
    text->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace

BattleRecordView::BattleRecordView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleRecordView);
}

void BattleRecordView::Awake() {
    GameplayView::Awake();
    // The rows' lists are the view's own (a copy's start empty): room for a full board once.
    m_teamAItemList.reserve(kReservedRows);
    m_teamBItemList.reserve(kReservedRows);
    m_teamAShown.reserve(kReservedRows);
    m_teamBShown.reserve(kReservedRows);
    LoadRowTemplate();
}

// Does nothing when a template is already set, so a view that comes with one loads no second.
void BattleRecordView::LoadRowTemplate() {
    auto* loader = app::FindFace<app::ResourceManager>(context().registryOrNull());
    engine::ui::RectTransform* root = teamARoot.Get();
    if (loader == nullptr || root == nullptr || resultRankItemTemplate) {
        return;
    }
    // The callback may run after the view is gone. It therefore holds a handle and asks it again
    // on arrival, where a raw this could dangle.
    const engine::Handle<BattleRecordView> self(this);
    app::SceneObjectHelper::AddChildAsync<BattleResultRankItem>(
        *loader, engine::Handle<engine::Transform>(&root->transform()), kRowTemplate,
        framework::Callback<BattleResultRankItem*>([self](BattleResultRankItem* arrived) {
            BattleRecordView* view = self.Get();
            if (view == nullptr) {
                return;
            }
            // A failed load still makes IsReady true, so OnUpdateData goes on redrawing the title
            // while ShowScores stops at the absent template.
            if (arrived == nullptr) {
                view->m_rowTemplateMissing = true;
                return;
            }
            // The arrived object stays a hidden child of team A's root and serves only to be
            // copied. It is in neither row list, so ShowScores never fills or shows it.
            arrived->gameObject().SetActive(false);
            view->resultRankItemTemplate = arrived;
            // Scores may have come before the row did.
            view->ShowUI(true);
        }));
}

// An unfilled record never matches, so a new row is always drawn. The main player's id counts
// because SetPlayerScore receives it too. Side and index need no test: each record belongs to one
// position in one column. A further score field that the row should follow has to be compared
// here, or a change in it alone would not reach the row.
bool BattleRecordView::SameRow(const ShownRow& shown, const PlayerScore& score, int mainPlayerId) {
    const PlayerScore& last = shown.score;
    return shown.filled && shown.mainPlayerId == mainPlayerId && last.playerId == score.playerId &&
           last.uid == score.uid && last.kill == score.kill && last.dead == score.dead &&
           last.assist == score.assist && last.isMvp == score.isMvp && last.avatarID == score.avatarID &&
           last.playerName == score.playerName;
}

BattleInfoProxy* BattleRecordView::Info() const {
    return context().proxy<BattleInfoProxy>();
}

bool BattleRecordView::IsReady() const {
    KESTROW_PATCHABLE(BattleRecordView, IsReady);
    return static_cast<bool>(resultRankItemTemplate) || m_rowTemplateMissing;
}

void BattleRecordView::ShowUI(bool isInBattle) {
    KESTROW_PATCHABLE(BattleRecordView, ShowUI, isInBattle);
    SetResultTitle();
    ShowScores();
}

void BattleRecordView::SetResultTitle() {
    KESTROW_PATCHABLE(BattleRecordView, SetResultTitle);
    const BattleInfoProxy* info = Info();
    const data::ModeDataBase* mode = info != nullptr ? info->curModeData() : nullptr;
    RecordScoreText(team1Score.Get(), mode != nullptr ? mode->teammateScore() : 0, mode != nullptr);
    RecordScoreText(team2Score.Get(), mode != nullptr ? mode->enemyScore() : 0, mode != nullptr);
    // Keeps the pair just drawn for OnUpdate to compare with: after 3 and 2, a change to 4 and 2
    // draws the title again.
    m_shownTitle =
        mode != nullptr ? std::optional(std::pair(mode->teammateScore(), mode->enemyScore())) : std::nullopt;
}

void BattleRecordView::OnUpdate() {
    GameplayView::OnUpdate();
    const BattleInfoProxy* info = Info();
    const data::ModeDataBase* mode = info != nullptr ? info->curModeData() : nullptr;
    const auto now =
        mode != nullptr ? std::optional(std::pair(mode->teammateScore(), mode->enemyScore())) : std::nullopt;
    if (now != *m_shownTitle) {
        SetResultTitle();
    }
}

void BattleRecordView::ShowScores() {
    KESTROW_PATCHABLE(BattleRecordView, ShowScores);
    const auto* players = context().get<data::GameDataManager>();
    BattleInfoProxy* info = Info();
    const BattleResultRankItem* templ = resultRankItemTemplate.Get();
    // The main player is needed to tell friend from enemy, and the template to make rows. When one
    // of these is absent, the rows stay as they are.
    if (players == nullptr || info == nullptr || players->mainPlayerData() == nullptr || templ == nullptr) {
        return;
    }
    const data::PlayerData* own = players->mainPlayerData();
    std::size_t a = 0;
    std::size_t b = 0;
    // The names go into the battle's own records: the end screen's showcase reads them there.
    for (const auto& [playerId, score] : info->scores()) {
        if (const data::PlayerData* player = players->GetPlayerData(playerId)) {
            info->SetScoreName(playerId, player->name());
        }
    }
    // A second pass, so that each score read here already carries the name set above; SameRow
    // compares playerName, and a renamed player's row is refilled.
    for (const auto& [playerId, score] : info->scores()) {
        const data::PlayerData* player = players->GetPlayerData(playerId);
        if (player == nullptr) {
            // A skipped player takes no index, so the players after him move up and leave no gap
            // in the column.
            continue;  // left the room
        }
        const bool isFriend = player->isFriend(own);
        engine::ui::RectTransform* root = (isFriend ? teamARoot : teamBRoot).Get();
        auto& rows = isFriend ? m_teamAItemList : m_teamBItemList;
        auto& shown = isFriend ? m_teamAShown : m_teamBShown;
        // A reference to the column's own counter: the increment at the end of the loop moves a or
        // b, and the final values tell how many rows each column uses.
        std::size_t& index = isFriend ? a : b;
        // The row list and its records grow together, so one index serves both. With two rows and
        // index 2, one row is copied and one unfilled record added.
        while (rows.size() <= index) {
            auto& row = engine::Object::Instantiate(*templ, root != nullptr ? &root->transform() : nullptr);
            rows.emplace_back(row);
            shown.emplace_back();
        }
        BattleResultRankItem* row = rows[index].Get();
        if (row == nullptr) {
            continue;
        }
        // Copies of the hidden template, and rows hidden by an earlier redraw, have to be switched
        // on. A hidden row keeps its content and record, so the same player coming back to it
        // needs no refill.
        if (!row->gameObject().activeSelf()) {
            row->gameObject().SetActive(true);
        }
        if (!SameRow(shown[index], score, own->id)) {
            row->SetPlayerScore(score, isFriend, static_cast<int>(index), true, own->id);
            shown[index].filled = true;
            shown[index].mainPlayerId = own->id;
            shown[index].score = score;
        }
        ++index;
    }
    // Rows from the count onward are surplus: with five rows and four players, the row at index 4
    // is hidden. They stay in the list for later use.
    for (auto [rows, from] : {std::pair{&m_teamAItemList, a}, std::pair{&m_teamBItemList, b}}) {
        for (std::size_t i = from; i < rows->size(); ++i) {
            if (BattleResultRankItem* row = (*rows)[i].Get();
                row != nullptr && row->gameObject().activeSelf()) {
                row->gameObject().SetActive(false);
            }
        }
    }
}

void BattleRecordModule::OnInit() {
    KESTROW_PATCHABLE(BattleRecordModule, OnInit);
    HUDMediator::OnInit();
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->Register(names::Battle::Info::BATTLE_RECORD_REPLY,
                           framework::Callback<>::Bind<&BattleRecordModule::OnUpdateData>(this));
    }
}

// Does not wait for IsReady: the title is drawn at once, and the rows follow when the template
// arrives.
void BattleRecordModule::OnOpen(const framework::Body& data) {
    HUDMediator::OnOpen(data);
    if (BattleRecordView* view = innerView()) {
        view->ShowUI(true);
    }
}

void BattleRecordModule::OnUpdateData() {
    KESTROW_PATCHABLE(BattleRecordModule, OnUpdateData);
    // Redrawn while closed too, so the board opens on current values.
    if (BattleRecordView* view = innerView(); view != nullptr && view->IsReady()) {
        view->ShowUI(true);
    }
}

}  // namespace kestrow::battle
