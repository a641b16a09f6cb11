/*
 * Turns the battle server's packets into the state the rest of the battle reads. A join snapshot
 * or an accepted reconnect reply rebuilds the score records and sets the clock and the seed; later
 * packets change parts of that state. The mode object is made in OnInit when a mode is already
 * selected, otherwise by the battle start push, and SetModeData then feeds it. Update drives that
 * object and the HUD marks while the gameplay state is current. Changes go out as registry events,
 * and nothing is sent when there is no registry.
 */
#include "battle/session/BattleInfoProxy.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "battle/session/AttackDefenceModeData.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/PlayerData.h"
#include "data/battle/TeachModeData.h"
#include "data/battle/ZoneModeData.h"
#include "framework/log/LogComponent.h"
#include "net/clock/GameTimer.h"

namespace kestrow::battle {

namespace ids = protocol::ids;
using data::EGameMode;
namespace info = app::event::names::Battle;

BattleInfoProxy::BattleInfoProxy(BattleInfoServices services) : m_services(std::move(services)) {
    // timeData() and the handlers dereference this pointer without a check, so a record is made
    // here when the services bring none. It starts with an empty timer; OnInit gives it one from
    // the context.
    if (!m_services.timeData) {
        m_services.timeData = std::make_unique<data::BattleTimeData>(std::weak_ptr<const net::GameTimer>());
        m_ownTimeData = true;
    }
    // This is room made in advance, not a limit: ScoreRecord accepts new players up to kMaxScores,
    // which is 64.
    m_scores.Reserve(20);
    if (m_services.zoneEffects) {
        m_services.modeContext.effects = m_services.zoneEffects;
    }
    if (const BattleContext* battle = m_services.battle.Get()) {
        m_services.modeContext.battleClock = battle->clock();
    }
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleInfoProxy);
}

BattleInfoProxy::~BattleInfoProxy() = default;

void BattleInfoProxy::OnInit() {
    KESTROW_PATCHABLE(BattleInfoProxy, OnInit);
    Proxy::OnInit();
    // Only a record made by this proxy is given the registry's timer. One handed in by the
    // services keeps the timer it came with.
    if (m_ownTimeData) {
        m_services.timeData->SetTimer(context().managerHandle<net::GameTimer>());
    }
    m_belongGameModeDict = {{static_cast<int>(EGameMode::Conquer), "ConquerMode"},
                            {static_cast<int>(EGameMode::Conflict), "OccupationMode"},
                            {static_cast<int>(EGameMode::Resource), "ResourceMode"},
                            {static_cast<int>(EGameMode::Time), "TimeMode"},
                            {static_cast<int>(EGameMode::Kill), "KillMode"},
                            {static_cast<int>(EGameMode::AttackDefense), "AttackAndDefenceMode"},
                            {static_cast<int>(EGameMode::Teach), ""}};
    // With no mode selected yet, no mode object is made here. OnInfoPush makes it later from the
    // room type of the start push.
    if (gameMode() != EGameMode::None) {
        InitModeData(gameMode());
    }
    using Row = app::HandlerRow<BattleInfoProxy>;
    // Only the start push names its connection, the gateway; the other rows leave it to the row's
    // default.
    static const Row kHandlers[] = {
        {ids::SCP_PlayerJoinLoadEnd, &BattleInfoProxy::OnPostInitBattleInfo},
        {EConnection::Gateway, ids::BattleStartInfoPush, &BattleInfoProxy::OnInfoPush},
        {ids::SCP_PlayerJoinOther, &BattleInfoProxy::OnNetPlayerJoined},
        {ids::SCP_RoomStatusUpdate, &BattleInfoProxy::OnStatusUpdate},
        {ids::SCP_ReconnectBattle, &BattleInfoProxy::OnBattleReconnected},
        {ids::SCP_BattleReadyBegin, &BattleInfoProxy::OnBattleReadyBegin},
        {ids::SCP_BattleScorePanel, &BattleInfoProxy::OnUpdateScores},
    };
    RegisterHandlers(*this, kHandlers);
    // The ended flag is kept twice, here and in the clock record. Both are reset together, just as
    // SetBattleEnd sets both, or their readers would disagree.
    m_isBattleEnd = false;
    m_services.timeData->isBattleEnd(false);
}

void BattleInfoProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattleInfoProxy, OnDestroy);
    Proxy::OnDestroy();
    // OnInit does not reset this flag, so it is cleared here; otherwise the next battle would
    // count as begun before its ready packet came.
    m_isBattleReadyBegin = false;
}

void BattleInfoProxy::Update() {
    KESTROW_PATCHABLE(BattleInfoProxy, Update);
    // An unset function counts as not being in gameplay. The return comes before Proxy::Update, so
    // the base class's frame work pauses as well.
    if (!m_services.inGameplayState || !m_services.inGameplayState()) {
        return;
    }
    Proxy::Update();
    if (m_curModeData) {
        m_curModeData->Update();
    }
    UpdateSkillHUDItem();
}

float BattleInfoProxy::ServerTime() const {
    KESTROW_PATCHABLE(BattleInfoProxy, ServerTime);
    return m_services.battle.ServerTime();
}

void BattleInfoProxy::SetBattleEnd() {
    KESTROW_PATCHABLE(BattleInfoProxy, SetBattleEnd);
    m_isBattleEnd = true;
    m_services.timeData->isBattleEnd(true);
}

EGameMode BattleInfoProxy::gameMode() const {
    KESTROW_PATCHABLE(BattleInfoProxy, gameMode);
    auto selection = m_services.selection.lock();
    // The selection is held weakly; once it is gone the mode reads as None, which InitModeData
    // ignores.
    return selection ? selection->gameMode() : EGameMode::None;
}

std::string BattleInfoProxy::currentModeModule() const {
    KESTROW_PATCHABLE(BattleInfoProxy, currentModeModule);
    auto it = m_belongGameModeDict.find(static_cast<int>(gameMode()));
    // A mode without an entry, such as PickWeapon or None, gets "TimeMode". Before OnInit has
    // filled the table, that holds for every mode.
    return it != m_belongGameModeDict.end() ? it->second : std::string("TimeMode");
}

std::string BattleInfoProxy::GetSkillHUDItemSprite(ESkillHUDItem item) const {
    KESTROW_PATCHABLE(BattleInfoProxy, GetSkillHUDItemSprite, item);
    return std::string(SkillHUDItemSprite(item, hudItemMark(item)));
}

std::int32_t BattleInfoProxy::hudItemMark(ESkillHUDItem item) const {
    KESTROW_PATCHABLE(BattleInfoProxy, hudItemMark, item);
    const auto index = static_cast<std::size_t>(item);
    // The cast to an unsigned index makes a negative item a huge number, so this one comparison
    // refuses values on both sides of the table.
    return index < m_hudItemType.size() ? m_hudItemType[index] : 0;
}

void BattleInfoProxy::UpdateSkillHUDItem() {
    KESTROW_PATCHABLE(BattleInfoProxy, UpdateSkillHUDItem);
    const auto* world = context().proxy<BattleSceneProxy>();
    const data::IPlayerDataRegistry* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const auto* own =
        players != nullptr ? dynamic_cast<const data::PlayerData*>(players->mainPlayerData()) : nullptr;
    // If the world, the registry or the main player's data is missing, the marks of the last
    // computed frame stay as they are.
    if (own == nullptr) {
        return;
    }
    ComputeSkillHUDMarks(own->skillBuffData(), m_hudItemType);
}

void BattleInfoProxy::InitModeData(EGameMode mode) {
    KESTROW_PATCHABLE(BattleInfoProxy, InitModeData, mode);
    // None leaves an existing mode object in place; any other mode replaces it, and the state of
    // the old object is lost.
    if (mode == EGameMode::None) {
        return;
    }
    // A copy is filled in and then moved into the mode object, so the services' own context stays
    // intact for a later call with another mode.
    data::ModeDataContext context = m_services.modeContext;
    context.gameMode = mode;
    context.registry = this->context();
    // The mode's timetable runs on the battle clock this proxy keeps.
    if (context.clock.expired()) {
        context.clock = m_services.timeData;
    }
    auto selection = m_services.selection.lock();
    context.roomRule = selection ? selection->tableRoomRule() : nullptr;
    switch (mode) {
        case EGameMode::Conflict:
            m_curModeData = std::make_unique<data::OccupationPointData>(std::move(context), 0);
            break;
        case EGameMode::Resource:
            m_curModeData = std::make_unique<data::ResourceModeData>(std::move(context));
            break;
        case EGameMode::AttackDefense:
            m_curModeData = std::make_unique<AttackDefenceModeData>(std::move(context));
            break;
        case EGameMode::Conquer:
            m_curModeData = std::make_unique<data::ConquerModeData>(std::move(context));
            break;
        case EGameMode::PickWeapon:
            m_curModeData = std::make_unique<data::PickWeaponModeData>(std::move(context));
            break;
        case EGameMode::Teach:
            m_curModeData = std::make_unique<data::TeachModeData>(std::move(context));
            break;
        // Time, Kill and any value without a case of its own get the base class. That includes an
        // unknown room type cast to the enum in OnInfoPush.
        default:
            m_curModeData = std::make_unique<data::ModeDataBase>(std::move(context));
            break;
    }
}

void BattleInfoProxy::SetModeData(float serverTime, const message::BattleModeInfo& battleModeInfo) {
    KESTROW_PATCHABLE(BattleInfoProxy, SetModeData, serverTime, battleModeInfo);
    if (m_curModeData) {
        m_curModeData->SetData(serverTime, battleModeInfo);
    }
    // The event goes out even when there is no mode object to take the data, so a listener must be
    // ready for curModeData() being null.
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(app::event::names::BattleTutorialEvent::BATTLE_MODE_CHANGE);
    }
}

void BattleInfoProxy::SendInit(bool isBegin) {
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT<bool>(info::Info::INIT, isBegin);
    }
}

void BattleInfoProxy::SendSeed(std::int64_t seed) {
    if (auto* registry = context().registryOrNull()) {
        // The seed travels in the event body and the field is written only after the send. A
        // listener should therefore take the seed from the body and not from curAimRandomSeed().
        registry->SendEvent(info::Info::INIT_RANDOM_SEED, framework::Body(seed));
    }
    m_curAimRandomSeed = seed;
}

void BattleInfoProxy::OnPostInitBattleInfo(const message::SCP_PlayerJoinLoadEnd& end) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnPostInitBattleInfo, end);
    InitBattleScorePanel(end);
    if (m_curModeData) {
        // The mode object enters the battle before it receives the snapshot's mode data, so what
        // SetData applies comes on top of what OnEnterBattle sets up.
        m_curModeData->OnEnterBattle();
    }
    // A snapshot without mode information leaves the mode state as it is.
    if (end.has_battlemodeinfo()) {
        SetModeData(end.servertime(), end.battlemodeinfo());
    }
    m_services.timeData->Init(end.battlebegintime(), end.battleendtime(), end.isbegin());
    // INIT is sent only for a battle that has begun. For one still waiting, OnBattleReadyBegin
    // sends it later.
    if (end.isbegin()) {
        SendInit(true);
    }
    SendSeed(end.randomseed());
}

void BattleInfoProxy::OnInfoPush(const message::BattleStartInfoPush& push) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnInfoPush, push);
    // An existing mode object is kept, so a repeated push does not throw away the state already
    // collected.
    if (push.has_battleserverinfo() && !m_curModeData) {
        InitModeData(static_cast<EGameMode>(push.battleserverinfo().roomtype()));
    }
}

void BattleInfoProxy::OnNetPlayerJoined(const message::SCP_PlayerJoinOther& other) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnNetPlayerJoined, other);
    PlayerScore* record = ScoreRecord(other.playerid());
    if (record == nullptr) {
        return;
    }
    // Only the identity is written. Kills, deaths and assists already recorded for this player
    // stay, whichever of the two packets arrives first.
    record->uid = other.playeruid();
    record->avatarID = other.avatarid();
    record->playerName = other.playename();
}

void BattleInfoProxy::SetScoreName(int playerId, std::string_view name) {
    KESTROW_PATCHABLE(BattleInfoProxy, SetScoreName, playerId, name);
    if (PlayerScore* found = m_scores.Find(playerId); found != nullptr && found->playerName != name) {
        found->playerName = std::string(name);
    }
}

PlayerScore* BattleInfoProxy::ScoreRecord(int playerId) {
    // The lookup comes before the limit, so known players are still updated when the table is
    // full. With 64 records, player 7 already among them is found, while a 65th id is logged and
    // gets null.
    if (PlayerScore* found = m_scores.Find(playerId)) {
        return found;
    }
    if (m_scores.Count() >= kMaxScores) {
        framework::LogComponent::LogException(nullptr, "Score of player {0} dropped: too many players",
                                              playerId);
        return nullptr;
    }
    PlayerScore made;
    made.playerId = playerId;
    return &m_scores.Set(playerId, std::move(made));
}

void BattleInfoProxy::OnStatusUpdate(const message::SCP_RoomStatusUpdate& status) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnStatusUpdate, status);
    if (status.has_battlemodeinfo()) {
        SetModeData(status.servertime(), status.battlemodeinfo());
    }
}

void BattleInfoProxy::OnBattleReconnected(const message::SCP_ReconnectBattle& reconnect) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnBattleReconnected, reconnect);
    // Only response code 1 carries a battle to take over; any other code leaves the present state
    // untouched.
    if (reconnect.responsecode() != 1) {
        return;
    }
    const auto& battle = reconnect.battleinfo();
    InitBattleScorePanel(battle);
    m_services.timeData->Init(battle.battlebegintime(), battle.battleendtime(), battle.isbegin());
    // Unlike the join snapshot, a reconnect sends INIT with false as well, so listeners also learn
    // that the battle is still waiting.
    SendInit(battle.isbegin());
    SendSeed(battle.randomseed());
    if (battle.has_battlemodeinfo()) {
        // This mode data is stamped with the battle clock read here, whereas the join snapshot and
        // the status update pass the server time of their packet.
        SetModeData(ServerTime(), battle.battlemodeinfo());
    }
}

void BattleInfoProxy::OnBattleReadyBegin(const message::SCP_BattleReadyBegin& ready) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnBattleReadyBegin, ready);
    m_isBattleReadyBegin = true;
    // The round's begin and end times replace the ones the snapshot gave, and the clock is marked
    // as begun.
    m_services.timeData->Init(ready.roundbegintime(), ready.roundendtime(), true);
    SendInit(true);
}

void BattleInfoProxy::OnUpdateScores(const message::SCP_BattleScorePanel& panel) {
    KESTROW_PATCHABLE(BattleInfoProxy, OnUpdateScores, panel);
    // A panel overwrites the records of the players it names and leaves the others alone. The
    // event follows the loop, so listeners see the whole panel applied.
    for (const auto& s : panel.playerscores()) {
        SetScore(s);
    }
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(info::Info::BATTLE_RECORD_REPLY);
    }
}

void BattleInfoProxy::InitBattleScorePanel(const message::SCP_PlayerJoinLoadEnd& end) {
    KESTROW_PATCHABLE(BattleInfoProxy, InitBattleScorePanel, end);
    // Clearing first drops players who left before a rejoin. The player list is then read ahead of
    // the scores, so the board's order follows that list.
    m_scores.Clear();
    for (const auto& other : end.playerinfolist()) {
        OnNetPlayerJoined(other);
    }
    for (const auto& s : end.playerscores()) {
        SetScore(s);
    }
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(info::Info::BATTLE_RECORD_REPLY);
    }
}

void BattleInfoProxy::SetScore(const message::PlayerScorePanel& s) {
    KESTROW_PATCHABLE(BattleInfoProxy, SetScore, s);
    // A score may arrive before its player's join packet. It then creates a record without a name,
    // which OnNetPlayerJoined or SetScoreName fills in later.
    PlayerScore* record = ScoreRecord(s.playeridinroom());
    if (record == nullptr) {
        return;
    }
    record->isMvp = s.ismvp();
    record->kill = s.killcount();
    record->dead = s.deadcount();
    record->assist = s.assistscount();
}

}  // namespace kestrow::battle
