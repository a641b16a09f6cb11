/*
 * Turns battle events into on-screen hints: rows in the side, team and centre lists, damage
 * numbers, countdowns, tips and sounds. The module registers the events in OnInit and either
 * passes them straight to the view or first works out what they mean for the main player. The view
 * looks up players through the scene proxy, builds the translated text and adds the row. Awake
 * prepares the lists and the number pool, but side and team hints are dropped until both row
 * templates have loaded. Each frame the view also polls health, ammunition and battle time for
 * hints that no event brings.
 */
#include "battle/hud/GameplayHintModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Assist.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/DestructibleItemProxy.h"
#include "battle/session/SuppliesItem.h"
#include "config/constants/UIConfigExt.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerDataFace.h"
#include "data/battle/PlayerRecords.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SummonedData.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/text/Format.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::battle {

namespace {

// Drop rows whose pick-up shows as a zoom hint with the amount.
constexpr std::int32_t kZoomDropRows[] = {4, 9};
// The multi-kill sounds: 14000 + kills, at most 14010.
constexpr int kMultiKillAudioBase = 14000;
constexpr int kMultiKillAudioMax = 14010;
// An object destroyed by damage, the only end the hints name.
constexpr std::int32_t kDeadTypeDamage = 3;
constexpr float kSideSwaySpeed = 5.0f;
// Height in world units added to the hit point before it is projected, so the number appears a
// little above the hit.
constexpr float kHitFlyLift = 0.5f;

bool IsZoomDrop(std::int32_t rowId) {
    return std::find(std::begin(kZoomDropRows), std::end(kZoomDropRows), rowId) != std::end(kZoomDropRows);
}

// The texts of the add-score kinds; any other value reads as the unknown kind.
const char* AddScoreKey(AddScoreType type) {
    switch (type) {
        case AddScoreType::ADD_SCORE_KILL:
            return "ADD_SCORE_KILL";
        case AddScoreType::ADD_SCORE_CONQUER_OCCUPIED:
            return "ADD_SCORE_CONQUER_OCCUPIED";
        default:
            return "ADD_SCORE_UNKNOWN";
    }
}

// Gives a text key, not a text: the caller translates it and sets it into the sentence. Any value
// other than win or lose reads as a draw.
const char* BattleResultKey(EBattleResult result) {
    switch (result) {
        case EBattleResult::win:
            return "WIN";
        case EBattleResult::lose:
            return "LOSE";
        default:
            return "DRAW";
    }
}

}  // namespace

// --- view ---

BattleSceneProxy* GameplayHintView::World() const {
    return context().proxy<BattleSceneProxy>();
}

BattleInfoProxy* GameplayHintView::BattleInfo() const {
    return context().proxy<BattleInfoProxy>();
}

// Without a scene proxy this gives the no-player id. The handlers compare event ids with it to
// pick out what concerns the main player.
int GameplayHintView::mainPlayerID() const {
    KESTROW_PATCHABLE(GameplayHintView, mainPlayerID);
    const auto* world = World();
    return world != nullptr ? world->MainPlayerID() : BattleSceneProxy::kNoMainPlayerID;
}

const data::PlayerDataFace* GameplayHintView::OwnFace() const {
    const auto* world = World();
    const data::IPlayerDataRegistry* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

data::PlayerData* GameplayHintView::OwnData() const {
    // The cast gives null when there is no own player or when the face is not a full PlayerData.
    // The const is removed only to fit the return type; both callers in this file hold the result
    // as const.
    return dynamic_cast<data::PlayerData*>(const_cast<data::PlayerDataFace*>(OwnFace()));
}

// Null for an id the scene does not know, such as a player who has already gone. Most handlers
// drop their hint in that case.
const data::PlayerDataFace* GameplayHintView::PlayerFace(int id) const {
    const auto* world = World();
    const PlayerEntity* player = world != nullptr ? world->GetPlayer(id) : nullptr;
    return player != nullptr ? player->playerData() : nullptr;
}

// The name comes back raw, and empty for an unknown player. Escape it before putting it into rich
// text.
std::string GameplayHintView::PlayerName(int id) const {
    const data::PlayerDataFace* face = PlayerFace(id);
    return face != nullptr ? face->name() : std::string();
}

void GameplayHintView::Awake() {
    GameplayView::Awake();
    auto hideWhenEmpty = [](const engine::Handle<ui::RollGroup>& group) {
        if (ui::RollGroup* rolls = group.Get()) {
            rolls->ReserveMotions();
            rolls->gameObject().SetActive(false);
            // The callback stays with the list after Awake returns, so it holds a handle and
            // checks it instead of keeping a raw pointer.
            rolls->onAllDisappear = [handle = group] {
                if (ui::RollGroup* g = handle.Get()) {
                    g->gameObject().SetActive(false);
                }
            };
        }
    };
    if (ui::RollGroup* side = sideHintRollGroup.Get()) {
        // The rest position has to be read now, because UpdatePanel3D moves this same transform
        // every frame and measures its target from the value kept here.
        const engine::Vector3 local = side->transform().localPosition();
        m_sideHintCentre = {local.x, local.y};
        const app::TRect rect = app::UIConfig::sideHintPanel3DRect();
        m_sideHintSize = {rect.width, rect.height};
    }
    hideWhenEmpty(sideHintRollGroup);
    LoadRowTemplate(UI_SIDE_HINT_ITEM_PREFAB_PATH, true);
    hideWhenEmpty(teamHintRollGroup);
    LoadRowTemplate(UI_TEAM_HINT_ITEM_PREFAB_PATH, false);
    hideWhenEmpty(centerHintRollGroup);
    if (const HitFlyItem* fly = hitFlyTemplate.Get()) {
        // Without a separate root the numbers are placed directly under the view.
        engine::Transform* parent =
            hitFlyRoot.Get() != nullptr ? &hitFlyRoot.Get()->transform() : &transform();
        for (int i = 0; i < kHitFlyCount; ++i) {
            engine::GameObject& copy = engine::Object::Instantiate(fly->gameObject(), parent);
            // A copy that is switched off counts as free in ShowHitFly, so the whole pool starts
            // out available. The template itself is switched off after the loop and never joins
            // the pool.
            copy.SetActive(false);
            m_hitFlyItems.emplace_back(copy.GetComponent<HitFlyItem>());
        }
        fly->gameObject().SetActive(false);
    }
    for (const auto* hidden : {&battleEndTipsRoot, &visorEffect, &killObj}) {
        if (engine::GameObject* object = hidden->Get()) {
            object->SetActive(false);
        }
    }
    // Starting from the largest value lets a view that first sees 8 seconds left still count as
    // crossing the 10 second mark and start the countdown.
    m_lastBattleTimeRemain = std::numeric_limits<float>::max();
}

// Loads the row of one list and keeps an inactive copy under that list as the template for later
// rows. The centre list needs no load, as the view already holds its row.
void GameplayHintView::LoadRowTemplate(const char* path, bool side) {
    const auto* world = World();
    if (world == nullptr || world->assets() == nullptr) {
        return;
    }
    const engine::Handle<ui::RollGroup> group = side ? sideHintRollGroup : teamHintRollGroup;
    // Raised before the request, so that a load which answers at once cannot take the count below
    // zero.
    ++m_pendingRowLoads;
    // The load may finish after the view is gone. The handles let the callback notice this and
    // leave without touching it.
    world->assets()->LoadTemplate(path, [self = engine::Handle<GameplayHintView>(this), group, path,
                                         side](engine::Handle<engine::GameObject> templ) {
        GameplayHintView* view = self.Get();
        if (view == nullptr) {
            return;
        }
        // Lowered before the result is checked, so a failed load still counts as finished and
        // cannot hold IsReady at false.
        --view->m_pendingRowLoads;
        ui::RollGroup* rolls = group.Get();
        if (rolls == nullptr || !templ) {
            engine::LogWarning(std::string("Hints: the row template ") + path +
                               " did not load; its hints stay off");
            return;
        }
        engine::GameObject& copy = engine::Object::Instantiate(*templ, &rolls->transform());
        copy.SetActive(false);
        if (side) {
            view->m_sideHintItemTemplate = engine::Handle<SideHintItem>(copy.GetComponent<SideHintItem>());
        } else {
            view->m_teamHintItemTemplate = engine::Handle<TeamHintItem>(copy.GetComponent<TeamHintItem>());
        }
    });
}

// Says that no load is pending, not that the loads succeeded. Ask RowsLoaded before using a
// template.
bool GameplayHintView::IsReady() const {
    KESTROW_PATCHABLE(GameplayHintView, IsReady);
    return m_pendingRowLoads == 0;
}

bool GameplayHintView::RowsLoaded() const {
    KESTROW_PATCHABLE(GameplayHintView, RowsLoaded);
    // Both templates are needed for either list: if one fails to load, side and team hints both
    // stay off.
    return m_sideHintItemTemplate && m_teamHintItemTemplate;
}

// Runs after a side row has been added, so that the new row's text is among those found.
void GameplayHintView::CollectSideTexts() {
    if (ui::GetMaxWidthText* widest = sideHintMaxWidthText.Get()) {
        widest->FindTexts();
    }
}

// A hint that is already on show is not added twice: its row gets a fresh lifetime instead. The
// background counts too, so the same text as a gain and as a loss makes two rows.
void GameplayHintView::AddSideHint(const std::string& text, bool isIncr) {
    KESTROW_PATCHABLE(GameplayHintView, AddSideHint, text, isIncr);
    ui::RollGroup* rolls = sideHintRollGroup.Get();
    if (!RowsLoaded() || rolls == nullptr) {
        return;
    }
    // Rows give back the text they display, so the key has to be translated before the two can be
    // compared.
    const std::string shown = app::LT::GetText(text);
    for (const ui::RollGroup::RollItem& item : rolls->items()) {
        // The standing state hint and rows that are already finished must not absorb a new hint:
        // the first follows its own rules, and the second is about to go.
        if (item.isPermanent || item.isFinished || !item.transform) {
            continue;
        }
        const SideHintItem* row = item.transform->gameObject().GetComponent<SideHintItem>();
        if (row == nullptr || row->isIncr != isIncr) {
            continue;
        }
        if (row->textStr() == shown) {
            item.ResetLifeTime();
            return;
        }
    }
    // The list switches itself off when its last row disappears, so it has to be switched on again
    // before a row is added.
    rolls->gameObject().SetActive(true);
    // The row gets the text as it came in, since SideHintItem::SetData does its own lookup.
    rolls->Add<SideHintItem, std::string>(
        m_sideHintItemTemplate.Get(), text,
        [isIncr](SideHintItem& row, const std::string& hint) { row.SetData(hint, isIncr); }, 0, false);
    CollectSideTexts();
}

void GameplayHintView::AddTeamHint(const std::string& text) {
    KESTROW_PATCHABLE(GameplayHintView, AddTeamHint, text);
    ui::RollGroup* rolls = teamHintRollGroup.Get();
    if (!RowsLoaded() || rolls == nullptr) {
        return;
    }
    rolls->gameObject().SetActive(true);
    if (rolls->laterWhenFull) {
        // A queued row is filled when it shows: it keeps its own copy of the text.
        rolls->Add<TeamHintItem, std::string>(
            m_teamHintItemTemplate.Get(), text,
            [](TeamHintItem& row, const std::string& shown) { row.SetData(shown); }, 0, false);
        return;
    }
    // Shown at once or dropped: the new row is filled here, so no copy of the text and no filling
    // call is kept for it (a kill brings one in a full room every few seconds).
    const int id = rolls->Add<TeamHintItem, int>(m_teamHintItemTemplate.Get(), 0, nullptr, 0, false);
    for (const ui::RollGroup::RollItem& item : rolls->items()) {
        // The id returned by Add is matched against the row's sequence. If the row was dropped
        // because the list is full, nothing matches and the text is simply not shown.
        if (item.sequence != id || item.isFinished || !item.transform) {
            continue;
        }
        if (TeamHintItem* row = item.transform->gameObject().GetComponent<TeamHintItem>()) {
            row->SetData(text);
        }
        break;
    }
}

// `ownID` is the id of the killer, as OnPlayerBeKilled passes it, not that of the main player. It
// serves to find out which side the killer is on.
void GameplayHintView::AddTeamKillHint(const std::string& killer, const std::string& dead, int ownID) {
    KESTROW_PATCHABLE(GameplayHintView, AddTeamKillHint, killer, dead, ownID);
    const data::PlayerDataFace* killerFace = PlayerFace(ownID);
    // The two names always take opposite colours: a friendly killer means an enemy victim, and the
    // other way round. A killer who cannot be found is coloured as an enemy.
    const bool isFriend = killerFace != nullptr && killerFace->isFriend(OwnFace());
    const std::string& killerColor = isFriend ? teamHintFriendColorCode : teamHintEnemyColorCode;
    const std::string& deadColor = isFriend ? teamHintEnemyColorCode : teamHintFriendColorCode;
    // A kill every few seconds in a full room: the text is written into the kept one, not built
    // from a string per part.
    if (m_killIconTag.empty()) {
        m_killIconTag = app::LT::FormatKeepRateSpriteString(kKillTypeIcon);
    }
    std::string& text = m_teamKillHint;
    // Clearing keeps the string's storage in practice, which is what makes the kept string worth
    // having.
    text.clear();
    text.append("<color=").append(killerColor).append(">");
    // Names are escaped so that markup typed into a player name shows as text and cannot break the
    // colour tags around it.
    app::AppendEscapedRichText(text, killer);
    text.append(" </color> ").append(m_killIconTag).append(" <color=").append(deadColor).append("> ");
    app::AppendEscapedRichText(text, dead);
    text.append("</color>");
    AddTeamHint(text);
}

void GameplayHintView::AddCenterHint(const std::string& text, float delay) {
    KESTROW_PATCHABLE(GameplayHintView, AddCenterHint, text, delay);
    // A delayed hint only waits in the queue here. OnUpdate counts it down and calls this method
    // again with a delay of 0, which takes the direct path below.
    if (delay > 0) {
        m_delayedCenterHints.push_back({text, delay});
        return;
    }
    ui::RollGroup* rolls = centerHintRollGroup.Get();
    if (rolls == nullptr) {
        return;
    }
    rolls->gameObject().SetActive(true);
    rolls->Add<CenterHintItem, std::string>(
        centerHintItem.Get(), text, [](CenterHintItem& row, const std::string& hint) { row.SetData(hint); },
        0, false);
}

void GameplayHintView::AddZoomHint(const std::string& content, const std::string& icon,
                                   EZoomHintType hintType) {
    KESTROW_PATCHABLE(GameplayHintView, AddZoomHint, content, icon, hintType);
    AddSideHint(content, true);
}

void GameplayHintView::AddMainPlayerScoreHint(const std::string& text, float delay) {
    KESTROW_PATCHABLE(GameplayHintView, AddMainPlayerScoreHint, text, delay);
}

// Shows a number at a world position, using the first free item of the pool. `offset` is added in
// virtual screen units after the projection.
void GameplayHintView::ShowHitFly(const engine::Vector3& position, float dmg, EHitFlyType type,
                                  const engine::Vector2& offset) {
    KESTROW_PATCHABLE(GameplayHintView, ShowHitFly, position, dmg, type, offset);
    const auto* quality = context().get<presentation::QualityManager>();
    // The setting is read on every call. The finite check also protects the cast to an integer
    // below, which is undefined for NaN or infinity.
    if (quality == nullptr || !quality->ShowHitNumber() || !std::isfinite(dmg)) {
        return;
    }
    HitFlyItem* free = nullptr;
    for (const auto& handle : m_hitFlyItems) {
        if (HitFlyItem* item = handle.Get(); item != nullptr && !item->showing()) {
            free = item;
            break;
        }
    }
    // With every item in use the new number is dropped. A number already on screen is never cut
    // short for it.
    if (free == nullptr) {
        return;
    }
    // Without a camera there is nothing to project with, so the number appears at the bare offset.
    engine::Vector2 ui = offset;
    auto* assist = context().get<Assist>();
    if (engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr) {
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(position + engine::Vector3{0, kHitFlyLift, 0});
        const engine::Vector2 virt = app::UIScreenSpace::FormatToVirtual(engine::Vector2{screen.x, screen.y});
        const app::TRect screenRect = app::UIScreenSpace::GetVirtualScreenRect();
        // Taking off the origin of the virtual screen rectangle makes the point relative to it: a
        // point at 300, 200 with an origin of 100, 50 gives 200, 150 before the offset.
        ui = engine::Vector2{virt.x - screenRect.x, virt.y - screenRect.y} + offset;
    }
    // The cast cuts off the fraction, so 37.9 shows as 37.
    free->Show(ui, static_cast<std::int64_t>(dmg), type);
}

void GameplayHintView::ShowCountDown(float countDown) {
    KESTROW_PATCHABLE(GameplayHintView, ShowCountDown, countDown);
    if (CountDownHint* hint = countDownHint.Get()) {
        hint->ShowCountDown(countDown);
    }
}

void GameplayHintView::Reset() {
    KESTROW_PATCHABLE(GameplayHintView, Reset);
    const data::PlayerDataFace* own = OwnFace();
    // Takes the present health as the new baseline, so the jump from a revive is not shown as
    // healing.
    m_lastHp = own != nullptr ? own->hp() : 0.0f;
    if (TaskHint* task = taskHint.Get()) {
        // The mode may not have been known when the task hint started, so its text is worked out
        // again here.
        task->SetText();
    }
}

// Only the root object is switched off. Rows, waiting centre hints and the remembered state hint
// are left as they are for Show.
void GameplayHintView::Hide() {
    KESTROW_PATCHABLE(GameplayHintView, Hide);
    if (engine::Transform* root = cachedTransform.Get()) {
        root->gameObject().SetActive(false);
    }
}

void GameplayHintView::Show() {
    KESTROW_PATCHABLE(GameplayHintView, Show);
    if (engine::Transform* root = cachedTransform.Get()) {
        root->gameObject().SetActive(true);
    }
}

void GameplayHintView::ShowBattleEndTips(EBattleResult battleResult) {
    KESTROW_PATCHABLE_OVERLOAD(
        GameplayHintView,
        static_cast<void (GameplayHintView::*)(EBattleResult)>(&GameplayHintView::ShowBattleEndTips),
        "ShowBattleEndTips", battleResult);
    // Two lookups: the inner one translates the word for the result, the outer one sets that word
    // into the sentence.
    ShowBattleEndTipsText(
        app::LT::GetText("BATTLE_END_TIPS", {app::LT::GetText(BattleResultKey(battleResult))}));
}

void GameplayHintView::ShowBattleEndTipsText(const std::string& text) {
    KESTROW_PATCHABLE(GameplayHintView, ShowBattleEndTipsText, text);
    if (engine::GameObject* root = battleEndTipsRoot.Get()) {
        root->SetActive(true);
    }
    engine::ui::SetText(battleEndTipsText, text);
}

// An empty text is the way to hide these tips, and the module calls it like that once the game has
// started.
void GameplayHintView::ShowBattleJoinTips(const std::string& text) {
    KESTROW_PATCHABLE(GameplayHintView, ShowBattleJoinTips, text);
    if (engine::GameObject* tips = battleJoinTips.Get()) {
        tips->SetActive(!text.empty());
    }
    engine::ui::SetText(battleJoinTipsText, text);
}

void GameplayHintView::ShowVisorEffect(bool show) {
    KESTROW_PATCHABLE(GameplayHintView, ShowVisorEffect, show);
    engine::GameObject* effect = visorEffect.Get();
    if (effect == nullptr) {
        return;
    }
    effect->SetActive(show);
    if (show) {
        // Played after the activation, and only when showing; hiding just switches the object off.
        presentation::ParticleComponent::Play(effect, false);
    }
}

void GameplayHintView::PlayUIAudio(int id) {
    // Remembered even when there is no audio manager, so it tells which sound was asked for, not
    // that it was heard.
    m_lastUIAudio = id;
    if (auto* audio = context().get<presentation::AudioManager>()) {
        audio->PlayUIAudio(id);
    }
}

// --- handlers ---

void GameplayHintView::OnMainPlayerMultiKill(int kills) {
    KESTROW_PATCHABLE(GameplayHintView, OnMainPlayerMultiKill, kills);
    if (kills < 0) {
        return;
    }
    if (engine::GameObject* marks = killObj.Get()) {
        // If this activation is what wakes KillImgHint, its Awake still finds it idle and switches
        // the object off again. ShowMultiKill then sets the phase first and activates it for good,
        // so it has to come after this line.
        marks->SetActive(true);
        if (KillImgHint* hint = marks->GetComponent<KillImgHint>()) {
            hint->ShowMultiKill(kills);
        }
    }
    // 3 kills play 14003, while 10 kills and more all play 14010.
    PlayUIAudio(std::min(kMultiKillAudioBase + kills, kMultiKillAudioMax));
}

void GameplayHintView::ShowPlayerJoinOrExit(int id, bool isJoin) {
    KESTROW_PATCHABLE(GameplayHintView, ShowPlayerJoinOrExit, id, isJoin);
    if (isJoin) {
        return;
    }
    const data::PlayerDataFace* face = PlayerFace(id);
    if (face == nullptr) {
        return;
    }
    // Packs the name and camp into the same record that the exit event brings, so both ways share
    // one set of rules.
    ShowPlayerExit(PlayerExitInfo{id, face->name(), face->camp()});
}

// Works from the name and camp in the record instead of looking the player up, so the hint can
// still be shown after the player has left the scene.
void GameplayHintView::ShowPlayerExit(const PlayerExitInfo& exit) {
    KESTROW_PATCHABLE(GameplayHintView, ShowPlayerExit, exit);
    const data::PlayerDataFace* own = OwnFace();
    if (own == nullptr || exit.camp == data::ECamp::NoTeam || exit.playerId == mainPlayerID()) {
        return;
    }
    // Index 0 is the text for someone of the main player's own camp, index 1 the text for any
    // other camp.
    const int index = exit.camp == own->camp() ? 0 : 1;
    AddTeamHint(app::LT::GetText(exitRoomHint[index], {exit.RichTextName()}));
}

// The main player gets a personal hint for whatever was taken. For other players only resource and
// super drops are announced, in the team list, and other kinds stay silent.
void GameplayHintView::OnPlayerEatItem(const SuppliesItem& item) {
    KESTROW_PATCHABLE(GameplayHintView, OnPlayerEatItem, item);
    const auto& row = item.itemTable;
    const int taker = static_cast<int>(item.eatedByPlayerID);
    const data::PlayerDataFace* face = PlayerFace(taker);
    if (row == nullptr || face == nullptr) {
        return;
    }
    if (taker == mainPlayerID()) {
        m_lastPickup = app::LT::GetText(row->nameId);
        ++m_pickupCount;
        if (IsZoomDrop(row->id)) {
            // The same table row holds two amounts, and where the item came from decides which one
            // applies.
            const int amount = item.isAirDropedItem() ? row->airDropValue : row->deadDropValue;
            AddZoomHint(app::LT::GetText(row->nameId) + framework::Format(" +{0}", amount),
                        row->battleHintImageId, EZoomHintType::GetProps);
        } else {
            AddSideHint(
                app::LT::GetText("IN_BATTLE_MSG_GET_SUPPLY", {std::string(), app::LT::GetText(row->nameId)}),
                true);
        }
        return;
    }
    // The escaped name is needed by both team texts, which go into rich text.
    const std::string name = app::EscapeRichText(face->name());
    if (row->type == config::TableBattleDrop::kResource) {
        AddTeamHint(app::LT::GetText("PLAYER_TAKE_RESOURCE", {name}));
    } else if (row->type == config::TableBattleDrop::kSuper) {
        AddTeamHint(app::LT::GetText("IN_BATTLE_MSG_GET_SUPPLY", {name, app::LT::GetText(row->nameId)}));
    }
}

void GameplayHintView::OnPlayerUseActiveSkillFailed() {
    KESTROW_PATCHABLE(GameplayHintView, OnPlayerUseActiveSkillFailed);
    AddSideHint(app::LT::GetText("GAMEPLAY_PLAYER_USE_ACTIVESKILL_FAILED"), true);
}

void GameplayHintView::OnPlayerCastSkillError() {
    KESTROW_PATCHABLE(GameplayHintView, OnPlayerCastSkillError);
    AddSideHint(app::LT::GetText("GAMEPLAY_PLAYER_USE_HUNT_FAILED"), true);
}

// Only buffs put on the main player give hints. Each text of the row becomes its own side row, on
// the gain background for buff type 1 and on the loss background for the others.
void GameplayHintView::OnBuffAdd(const data::battle::TSkillInfoFull& info) {
    KESTROW_PATCHABLE(GameplayHintView, OnBuffAdd, info);
    if (info.targetPlayerUID != mainPlayerID()) {
        return;
    }
    const auto row = config::TableSkillBuff::Get(info.skillInfo.buffID);
    if (row == nullptr) {
        return;
    }
    for (const std::string& hint : row->buffHintText) {
        // The hint is passed on as the table gives it, because AddSideHint does the lookup.
        AddSideHint(hint, row->buffType == 1);
    }
}

void GameplayHintView::SummonedKilledByMainPlayer(int summonedUID) {
    const auto* world = World();
    const data::battle::SummonedDataBase* summoned =
        world != nullptr ? world->GetSummonedData(summonedUID) : nullptr;
    // The owner and table id are read from the scene's data, so the object must still be
    // registered when its event arrives. Otherwise no hint is shown.
    if (summoned == nullptr) {
        return;
    }
    const std::string owner = app::EscapeRichText(PlayerName(summoned->ownerPlayerID));
    const auto row = config::TableSummoned::Get(summoned->summonedTableID);
    // A missing table row leaves the object's name blank, but the hint is still shown.
    const std::string objectName = row != nullptr ? app::LT::GetText(row->nameID) : std::string();
    AddSideHint(app::LT::GetText("SUMMONED_KILLED_BY_YOU", {owner, objectName}), true);
}

// An object may end by exploding or by dying, and both handlers use the same test and the same
// text. Should both events come for one object, AddSideHint finds the first row still up and only
// renews it.
void GameplayHintView::OnSummonedExplode(const SummonedExplodeInfo& info) {
    KESTROW_PATCHABLE(GameplayHintView, OnSummonedExplode, info);
    if (info.killerUID == mainPlayerID() && info.deadType == kDeadTypeDamage) {
        SummonedKilledByMainPlayer(info.summonedUID);
    }
}

void GameplayHintView::OnSummonedDead(const SummonedDeadInfo& info) {
    KESTROW_PATCHABLE(GameplayHintView, OnSummonedDead, info);
    if (info.killerUID == mainPlayerID() && info.deadType == kDeadTypeDamage) {
        SummonedKilledByMainPlayer(info.summonedUID);
    }
}

// The main player is not left out here, so a recycle of one's own is announced in the team list as
// well.
void GameplayHintView::OnAnyRecycleSuccess(const RecoveryResourcesEventInfo& info) {
    KESTROW_PATCHABLE(GameplayHintView, OnAnyRecycleSuccess, info);
    const data::PlayerDataFace* face = PlayerFace(info.playerID);
    if (face == nullptr) {
        return;
    }
    AddTeamHint(app::LT::GetText("PLAYER_RESOURCE_RECYCLE_SUCCESS", {app::EscapeRichText(face->name())}));
}

void GameplayHintView::OnDestructibleItemDead(const DestructibleItemDeadInfo& info) {
    KESTROW_PATCHABLE(GameplayHintView, OnDestructibleItemDead, info);
    // An object without a name key gives no hint, since there would be nothing to put into the
    // sentence.
    if (info.damagePlayerUID != mainPlayerID() || info.nameID.empty()) {
        return;
    }
    AddSideHint(app::LT::GetText("DESTRUCTIBLE_DESTROYED_BY_YOU", {app::LT::GetText(info.nameID)}), true);
}

// Handles the deaths of other players; the module deals with the main player's own death by hiding
// the view. Killer and victim must both be found, or the kill leaves no trace here, not even in
// the count.
void GameplayHintView::OnPlayerBeKilled(const data::PlayerDeadInfo& deadInfo) {
    KESTROW_PATCHABLE(GameplayHintView, OnPlayerBeKilled, deadInfo);
    const data::PlayerDataFace* killer = PlayerFace(deadInfo.hurtFromId);
    const data::PlayerDataFace* victim = PlayerFace(deadInfo.hurtId);
    if (killer == nullptr || victim == nullptr) {
        return;
    }
    if (m_killNotices.size() < kKeptKillNotices) {
        m_killNotices.push_back({killer->name(), victim->name()});
    } else {
        // Full: the notices move up one in place and the oldest's strings take the new names, so
        // the feed allocates no deque block or string once it holds as many as it keeps.
        std::rotate(m_killNotices.begin(), m_killNotices.begin() + 1, m_killNotices.end());
        m_killNotices.back().killer.assign(killer->name());
        m_killNotices.back().victim.assign(victim->name());
    }
    // Counts kills that have already dropped out of the kept list too, so it can grow past the
    // list's size.
    ++m_killNoticeCount;
    AddTeamKillHint(killer->name(), victim->name(), deadInfo.hurtFromId);
    // The main player's own kill is shown twice, as a team row like any other and as a centre
    // hint.
    if (deadInfo.hurtFromId == mainPlayerID()) {
        AddCenterHint(
            framework::Format("{0} <color=#CF2C29>{1}</color>", app::LT::GetText("BATTLE_INFO_MINE_KILL"),
                              app::EscapeRichText(victim->name())),
            0);
    }
}

void GameplayHintView::OnPlayerBeHit(const data::PlayerHurtInfo& hurt) {
    KESTROW_PATCHABLE(GameplayHintView, OnPlayerBeHit, hurt);
    const float damage = hurt.damage();
    // Written as a negation so that a NaN damage is turned away as well as zero and negative ones.
    if (!(damage > 0)) {
        return;
    }
    const auto* world = World();
    BattleEntity* source = world != nullptr ? world->GetEntity(hurt.hurtFromId) : nullptr;
    const data::EntityData* sourceData = source != nullptr ? source->data.get() : nullptr;
    // Hits from a source that is already dead, or no longer in the scene, give neither number nor
    // sound.
    if (sourceData == nullptr || !sourceData->isAlive()) {
        return;
    }
    const int own = mainPlayerID();
    // Lets through hits by the main player and by entities the main player owns. Hits between
    // others end here.
    if (hurt.hurtFromId != own && sourceData->ownerID() != own) {
        return;
    }
    const bool head = hurt.hurtPart == data::EHitPart::Head;
    // A head hit takes the critical kind too, so both share one look. Only the sound below still
    // tells them apart.
    const EHitFlyType kind = head || hurt.isCrit ? EHitFlyType::Crit : EHitFlyType::Hit;
    const data::PlayerData* ownData = OwnData();
    // The sound comes from the weapon held when the hit is reported, also when the hit was made by
    // an owned entity.
    const data::battle::GunData* gun = ownData != nullptr ? ownData->GetCurrentWeaponData() : nullptr;
    if (gun != nullptr) {
        if (const auto gunRow = config::TableGun::Get(gun->info().gunID)) {
            if (const auto audio = presentation::TableGunAudio::Get(gunRow->gunAudioID)) {
                // Only the body part decides: a critical hit to the body still plays the body
                // sound.
                PlayUIAudio(head ? audio->headShot : audio->bodyShot);
            }
        }
    }
    ShowHitFly(hurt.hitPos, damage, kind, engine::Vector2{});
}

// --- per frame ---

void GameplayHintView::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    // The index moves on only past hints that keep waiting. After an erase the next hint has slid
    // into the same place and must be looked at too.
    for (std::size_t i = 0; i < m_delayedCenterHints.size();) {
        m_delayedCenterHints[i].left -= dt;
        if (m_delayedCenterHints[i].left > 0) {
            ++i;
            continue;
        }
        // The text is taken out before its entry is erased. Adding it with a delay of 0 never
        // appends to this queue, so the loop stays valid.
        const std::string text = std::move(m_delayedCenterHints[i].text);
        m_delayedCenterHints.erase(m_delayedCenterHints.begin() + static_cast<std::ptrdiff_t>(i));
        AddCenterHint(text, 0);
    }
    UpdateHpAddHitFly();
    UpdateCheckPlayerStatus();
    UpdatePanel3D();
    UpdateCheckBattleTime();
}

// Compares health with the last check at a fixed interval and shows the gain as a healing number.
// Losses and gains between two checks are netted: 30 lost and 20 regained shows nothing.
void GameplayHintView::UpdateHpAddHitFly() {
    m_hpAddCheckCD += engine::Time::deltaTime();
    if (m_hpAddCheckCD < s_hpAddCheckInterval) {
        return;
    }
    // Subtracting instead of resetting to zero carries the surplus over, so late frames do not
    // stretch the average interval.
    m_hpAddCheckCD -= s_hpAddCheckInterval;
    const data::PlayerDataFace* own = OwnFace();
    if (own == nullptr) {
        return;
    }
    // Whole points only: going from 50.0 to 62.7 shows 12. A loss gives a negative value and no
    // number.
    const float gain = std::trunc(own->hp() - m_lastHp);
    if (gain > 0) {
        const auto* world = World();
        BattleEntity* entity = world != nullptr ? world->GetEntity(mainPlayerID()) : nullptr;
        if (engine::Transform* lock = entity != nullptr ? entity->lockTransform() : nullptr) {
            ShowHitFly(lock->position(), gain, EHitFlyType::Buf, engine::Vector2{});
        }
    }
    // Moves down on a loss as well, so healing counts from the low point: 100, then 70, then 85
    // shows 15.
    m_lastHp = own->hp();
}

// Keeps at most one standing row in the side list, for low health or for a magazine that needs
// reloading. Low health wins when both apply.
void GameplayHintView::UpdateCheckPlayerStatus() {
    ui::RollGroup* rolls = sideHintRollGroup.Get();
    // Nothing is remembered while the templates are missing, so a state that already holds gets
    // its row on the first update after they load.
    if (!RowsLoaded() || rolls == nullptr) {
        return;
    }
    // Keyed by the text key, so a frame whose hint stays the same makes no text.
    const char* wanted = nullptr;
    const data::PlayerDataFace* own = OwnFace();
    if (own != nullptr) {
        const data::PlayerData* values = OwnData();
        const data::battle::GunData* gun = values != nullptr ? values->GetCurrentWeaponData() : nullptr;
        // The test for a positive maximum also guards the division.
        if (own->maxHP() > 0 && own->hp() / own->maxHP() < config::UIConfigExt::showHpLowHintRatio()) {
            wanted = "HINT_LOW_HP";
        } else if (gun != nullptr && !gun->isSpecialGun()) {
            const int bullets = gun->remainMagazineBullets();
            // The threshold is cut to a whole number: a ratio of 0.3 with 25 rounds gives 7, so
            // the hint comes at 6 or fewer.
            const int low = static_cast<int>(config::UIConfigExt::showHpLowMagazineRatio() *
                                             static_cast<float>(gun->magazineCapacity()));
            const auto* assist = context().get<Assist>();
            const bool reloading = assist != nullptr && assist->actionState() == EActionState::Reload;
            // The test for one round or none covers small magazines, whose threshold can come out
            // as 0. While a reload is running the hint is held back.
            if ((bullets < low || bullets <= 1) && !reloading) {
                wanted = "HINT_RELOAD";
            }
        }
    }
    // Null stands for no state and is a change like any other: it removes the old row and adds
    // none.
    if (wanted == m_stateHintKey) {
        return;
    }
    m_stateHintKey = wanted;
    // The old row goes before a new one comes, and -1 marks that there is none, so the same id is
    // never removed twice.
    if (m_stateHintID >= 0) {
        rolls->RemoveItem(m_stateHintID);
        m_stateHintID = -1;
    }
    m_lastStateHintStr = wanted != nullptr ? app::LT::GetText(wanted) : std::string();
    if (!m_lastStateHintStr.empty()) {
        rolls->gameObject().SetActive(true);
        m_stateHintID = rolls->Add<SideHintItem, std::string>(
            m_sideHintItemTemplate.Get(), m_lastStateHintStr,
            [](SideHintItem& row, const std::string& shown) { row.SetRawData(shown); }, 1, true);
        CollectSideTexts();
    }
}

// Eases the side list towards a point inside its panel rectangle, chosen by the hang values of
// Assist.
void GameplayHintView::UpdatePanel3D() {
    ui::RollGroup* rolls = sideHintRollGroup.Get();
    const auto* assist = context().get<Assist>();
    if (rolls == nullptr || assist == nullptr) {
        return;
    }
    const engine::Vector2 hang = assist->hangLerp();
    // A hang of 0.5 is the rest position. With a centre of 100 and a width of 40, a hang of 0
    // gives 80 and a hang of 1 gives 120.
    const engine::Vector3 target{m_sideHintCentre.x - m_sideHintSize.x / 2 + m_sideHintSize.x * hang.x,
                                 m_sideHintCentre.y - m_sideHintSize.y / 2 + m_sideHintSize.y * hang.y, 0};
    const engine::Vector3 from = rolls->transform().localPosition();
    // The share of the remaining way covered this frame: 0.1 for a frame of 0.02 seconds. The
    // clamp makes a frame of 0.2 seconds or longer land on the target instead of beyond it.
    const float t = std::clamp(engine::Time::deltaTime() * kSideSwaySpeed, 0.0f, 1.0f);
    rolls->transform().SetLocalPosition(from + (target - from) * t);
}

void GameplayHintView::UpdateCheckBattleTime() {
    const BattleInfoProxy* info = BattleInfo();
    if (info == nullptr) {
        return;
    }
    const float remain = info->timeData().remain();
    // True only on the frame that crosses the mark, such as from 10.02 to 9.99, so the countdown
    // is not restarted every frame. If the time left rises above 10 again, the next crossing
    // starts a new one.
    if (remain <= 10 && m_lastBattleTimeRemain > 10) {
        ShowCountDown(remain);
    }
    m_lastBattleTimeRemain = remain;
}

// --- module ---

void GameplayHintModule::OnInit() {
    KESTROW_PATCHABLE(GameplayHintModule, OnInit);
    HUDMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    GameplayHintView* view = innerView();
    // Without an observer or a view nothing is registered, so the handlers below can count on both
    // having existed at this point.
    if (observer == nullptr || view == nullptr) {
        return;
    }
    using Self = GameplayHintModule;
    using View = GameplayHintView;
    using BodyHandler = framework::Callback<const framework::Body&>;
    namespace names = app::event::names;
    // The view's handlers read their payload from the body each sender gives.
    observer->Register(names::Battle::PlayerInternal::MAIN_PLAYER_MULTI_KILL,
                       BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                           const auto* kills = framework::BodyOf<std::int32_t>(body);
                           if (View* hints = handle.Get(); hints != nullptr && kills != nullptr) {
                               hints->OnMainPlayerMultiKill(*kills);
                           }
                       }));
    observer->Register(MessageDefine::playerExit,
                       BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                           // The pointer form of any_cast gives null on a type mismatch instead of
                           // throwing.
                           const auto* exit = std::any_cast<PlayerExitInfo>(&body);
                           if (View* hints = handle.Get(); hints != nullptr && exit != nullptr) {
                               hints->ShowPlayerExit(*exit);
                           }
                       }));
    observer->Register(MessageDefine::eatItemSucceed,
                       BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                           const auto* item = std::any_cast<engine::Handle<SuppliesItem>>(&body);
                           View* hints = handle.Get();
                           // Three things are checked: the view, the payload type, and the item
                           // behind the handle, which may be gone by now.
                           if (hints != nullptr && item != nullptr && item->Get() != nullptr) {
                               hints->OnPlayerEatItem(*item->Get());
                           }
                       }));
    observer->Register(MessageDefine::useActiveSkillFailed,
                       framework::Callback<>::Bind<&View::OnPlayerUseActiveSkillFailed>(view));
    observer->RegisterT<data::battle::TSkillInfoFull>(
        MessageDefine::refreshBuff,
        framework::Callback<const data::battle::TSkillInfoFull&>::Bind<&View::OnBuffAdd>(view));
    observer->Register(MessageDefine::summonedExplode,
                       BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                           const auto* info = std::any_cast<SummonedExplodeInfo>(&body);
                           if (View* hints = handle.Get(); hints != nullptr && info != nullptr) {
                               hints->OnSummonedExplode(*info);
                           }
                       }));
    observer->Register(MessageDefine::summonedDead,
                       BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                           const auto* info = std::any_cast<SummonedDeadInfo>(&body);
                           if (View* hints = handle.Get(); hints != nullptr && info != nullptr) {
                               hints->OnSummonedDead(*info);
                           }
                       }));
    observer->RegisterT<RecoveryResourcesEventInfo>(
        kAnyRecoveryResourceSuccessEvent,
        framework::Callback<const RecoveryResourcesEventInfo&>::Bind<&View::OnAnyRecycleSuccess>(view));
    observer->RegisterT<DestructibleItemDeadInfo>(
        DestructibleItemProxy::kDeadEvent,
        framework::Callback<const DestructibleItemDeadInfo&>::Bind<&View::OnDestructibleItemDead>(view));
    observer->RegisterT<message::SCP_PlayerScoreUpdate>(
        kMainPlayerScoreEvent,
        framework::Callback<const message::SCP_PlayerScoreUpdate&>::Bind<&Self::OnMainPlayerScore>(this));
    // Registered for every player, unlike the two main-player events after it: OnPlayerDead needs
    // the deaths of others for the kill rows.
    observer->Register(PlayerInternal::DEAD, BodyHandler::Bind<&Self::OnPlayerDead>(this));
    RegisterMainPlayerEvent(PlayerInternal::REVIVE, BodyHandler::Bind<&Self::OnMainPlayerRevive>(this));
    RegisterMainPlayerEvent(PlayerInternal::ADD_SCORE, BodyHandler::Bind<&Self::OnMainPlayerAddScore>(this));
    const auto* quality = context().get<presentation::QualityManager>();
    // Read once, at this moment. With the setting off the hurt event is not registered at all, so
    // the hit sounds stay away together with the numbers.
    if (quality != nullptr && quality->ShowHitNumber()) {
        observer->Register(PlayerInternal::HURT,
                           BodyHandler([handle = engine::Handle<View>(view)](const framework::Body& body) {
                               const PlayerInternal* event = PlayerInternal::From(body);
                               if (View* hints = handle.Get(); hints != nullptr && event != nullptr) {
                                   hints->OnPlayerBeHit(event->hitInfo);
                               }
                           }));
    }
    observer->Register(MessageDefine::mainPlayerTurnOnTacticalVisor,
                       framework::Callback<>([handle = engine::Handle<View>(view)] {
                           if (View* hints = handle.Get()) {
                               hints->ShowVisorEffect(true);
                           }
                       }));
    observer->Register(MessageDefine::mainPlayerTurnOffTacticalVisor,
                       framework::Callback<>([handle = engine::Handle<View>(view)] {
                           if (View* hints = handle.Get()) {
                               hints->ShowVisorEffect(false);
                           }
                       }));
    observer->RegisterT<int>(MessageDefine::showBattleEndTips,
                             framework::Callback<const int&>::Bind<&Self::ShowBattleEndTips>(this));
    observer->Register(MessageDefine::playerCastSkillError,
                       framework::Callback<>::Bind<&View::OnPlayerCastSkillError>(view));
    observer->RegisterT<bool>(names::Battle::Login::ENTER_GAMEPLAY,
                              framework::Callback<const bool&>::Bind<&Self::OnGameEntered>(this));
    observer->RegisterT<bool>(names::Battle::Info::INIT,
                              framework::Callback<const bool&>::Bind<&Self::OnGameEntered>(this));
    // The module handles a join itself, because the tip shows a count from the scene and the room
    // rule, not the player who joined.
    observer->Register(names::Battle::Player::JOIN, BodyHandler([this](const framework::Body& body) {
                           if (const auto* join = framework::BodyOf<message::SCP_PlayerJoinOther>(body)) {
                               OnPlayerJoined(*join);
                           }
                       }));
}

void GameplayHintModule::OnOpen(const framework::Body& data) {
    KESTROW_PATCHABLE(GameplayHintModule, OnOpen, data);
    HUDMediator::OnOpen(data);
    GameplayHintView* view = innerView();
    if (view == nullptr) {
        return;
    }
    if (const BattleInfoProxy* info = context().proxy<BattleInfoProxy>()) {
        if (!info->timeData().isGameStarted()) {
            // The start countdown takes the elapsed time with its sign turned: an elapse of -8
            // gives 8 seconds.
            view->ShowCountDown(-info->timeData().elapse());
            ShowPlayerJoin();
        }
    }
    // Runs whether or not the game has started, so that health already present at opening is not
    // taken for healing.
    view->Reset();
}

// Shows how many have joined out of the room's capacity while the game has not started, and clears
// the tip once it has.
void GameplayHintModule::ShowPlayerJoin() {
    KESTROW_PATCHABLE(GameplayHintModule, ShowPlayerJoin);
    GameplayHintView* view = innerView();
    const auto* selection = context().get<data::BattleSelection>();
    const auto rule = selection != nullptr ? selection->tableRoomRule() : nullptr;
    if (view == nullptr || rule == nullptr) {
        return;
    }
    const BattleInfoProxy* info = context().proxy<BattleInfoProxy>();
    if (info != nullptr && info->timeData().isGameStarted()) {
        view->ShowBattleJoinTips(std::string());
        return;
    }
    // Negative table values count as 0, which also keeps the upper bound of the clamp below from
    // falling under its lower one. Two teams of 5 give 10.
    const int capacity = std::max(0, rule->teamNum) * std::max(0, rule->teamSize);
    const auto* world = context().proxy<BattleSceneProxy>();
    const int count = world != nullptr ? world->GetPlayerCount() : 0;
    // One is taken off the scene's count, so 4 players in that room read as 3/10. The clamp turns
    // the -1 of an empty or missing scene into 0.
    const int joined = std::clamp(count - 1, 0, capacity);
    view->ShowBattleJoinTips(framework::Format("{0}/{1}", joined, capacity));
}

// Serves two events with the same kind of flag: true clears the join tip, false works it out
// again.
void GameplayHintModule::OnGameEntered(const bool& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnGameEntered, evt);
    if (evt) {
        if (GameplayHintView* view = innerView()) {
            view->ShowBattleJoinTips(std::string());
        }
        return;
    }
    ShowPlayerJoin();
}

void GameplayHintModule::OnPlayerJoined(const message::SCP_PlayerJoinOther& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnPlayerJoined, evt);
    ShowPlayerJoin();
}

void GameplayHintModule::OnPlayerDead(const framework::Body& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnPlayerDead, evt);
    const PlayerInternal* event = PlayerInternal::From(evt);
    GameplayHintView* view = innerView();
    if (event == nullptr || view == nullptr) {
        return;
    }
    // The main player's own death hides the whole hint layer and adds no kill row. All other
    // deaths go to the kill list.
    if (event->deadInfo.hurtId == mainPlayerId()) {
        view->Hide();
    } else {
        view->OnPlayerBeKilled(event->deadInfo);
    }
}

void GameplayHintModule::OnMainPlayerRevive(const framework::Body& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnMainPlayerRevive, evt);
    if (GameplayHintView* view = innerView()) {
        // Reset comes before Show, so the health baseline and the task text are already right when
        // the layer appears.
        view->Reset();
        view->Show();
    }
}

void GameplayHintModule::OnMainPlayerAddScore(const framework::Body& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnMainPlayerAddScore, evt);
    const PlayerInternal* event = PlayerInternal::From(evt);
    GameplayHintView* view = innerView();
    if (event == nullptr || view == nullptr) {
        return;
    }
    // The kind of score gives the words and the amount follows in green. There is no delay, so it
    // goes straight to the centre list.
    view->AddCenterHint(
        framework::Format("{0} <color=#50E46A>+{1}</color>",
                          app::LT::GetText(AddScoreKey(event->addScoreType)), event->addScore),
        0);
}

// Builds one text per score entry, in the order of the message: an entry named Kill worth 5 reads
// "Kill  +5". An entry without a table row keeps its amount and has no name.
std::vector<std::string> GameplayHintModule::ScoreHintTexts(const message::SCP_PlayerScoreUpdate& evt) {
    KESTROW_PATCHABLE_STATIC(GameplayHintModule, ScoreHintTexts, evt);
    std::vector<std::string> texts;
    for (const auto& score : evt.battlescore()) {
        const auto row = config::TableBattleScore::Get(score.scorekey());
        const std::string name = row != nullptr ? app::LT::GetText(row->name) : std::string();
        texts.push_back(name + "  +" + std::to_string(score.scorevalue()));
    }
    return texts;
}

void GameplayHintModule::OnMainPlayerScore(const message::SCP_PlayerScoreUpdate& evt) {
    KESTROW_PATCHABLE(GameplayHintModule, OnMainPlayerScore, evt);
    GameplayHintView* view = innerView();
    if (view == nullptr) {
        return;
    }
    for (const std::string& text : ScoreHintTexts(evt)) {
        view->AddMainPlayerScoreHint(text, 0);
    }
}

void GameplayHintModule::ShowBattleEndTips(const int& winTeam) {
    KESTROW_PATCHABLE(GameplayHintModule, ShowBattleEndTips, winTeam);
    GameplayHintView* view = innerView();
    if (view == nullptr) {
        return;
    }
    EBattleResult result = EBattleResult::draw;
    // Team 0 means a draw. Otherwise the number is compared with the main player's camp: a winning
    // team of 2 is a win for camp 2 and a loss for the rest, and also when the own player cannot
    // be found.
    if (winTeam != 0) {
        const auto* world = context().proxy<BattleSceneProxy>();
        const data::IPlayerDataRegistry* players = world != nullptr ? world->playerDataRegistry() : nullptr;
        const data::PlayerDataFace* own = players != nullptr ? players->mainPlayerData() : nullptr;
        result = own != nullptr && static_cast<int>(own->camp()) == winTeam ? EBattleResult::win
                                                                            : EBattleResult::lose;
    }
    view->ShowBattleEndTips(result);
}

}  // namespace kestrow::battle
