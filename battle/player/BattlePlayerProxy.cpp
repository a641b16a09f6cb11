/*
 * Takes the battle's player packets and spreads each over three places: the stored record in the
 * data manager, the live entity in the scene, and events for other listeners. OnInit binds the
 * packets to handlers, and the join and reconnect paths all meet in OnNetPlayerJoined, which
 * checks the id, refreshes the record and then updates or creates the entity. The local player is
 * recognised by comparing with the manager's main player record, so OnInitPlayerList has to move
 * that record to its room id before the room's rows are read. Single joins that arrive before
 * SetSceneLoaded are held and applied there in order. Id 0 is kept for the replay copy, which
 * follows the local player's weapons and slots.
 */
#include "battle/player/BattlePlayerProxy.h"

#include <cmath>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_CancelRecoveryResource.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerBornProtectStop.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerResourcePointUpdate.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RecoveryResource.pb.h"
#include "SCP_RecoveryResourceOver.pb.h"
#include "SCP_ReviveStop.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SendRobotDebugInfo.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/util/Utility.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerOperators.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "battle/session/ReplayManager.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/RobotDebugViewer.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace ids = protocol::ids;
using Log = framework::LogComponent;
using PlayerNames = app::event::names::Battle::Player;

namespace {

// Thousandths to whole points, halves to the even neighbour.
float RoundThousandths(std::int32_t value) {
    // std::nearbyint follows the current floating-point rounding mode, and the halves-to-even
    // result holds under the default one: 2500 gives 2.5 and then 2, while 3500 gives 3.5 and then
    // 4.
    return std::nearbyint(static_cast<float>(value) * 0.001f);
}

bool IsUtf8Continuation(unsigned char c) {
    // In UTF-8 the bytes after a character's first one have 10 as their top two bits. For the pair
    // C3 A9, A9 & C0 is 80, a continuation, while C3 & C0 is C0, a lead byte.
    return (c & 0xC0) == 0x80;
}

// The room status: the local player's row at dispatch, the other rows at the status's server
// time (under player 0, not kept in the replay).
class RoomStatusOp final : public net::PacketOp<message::SCP_RoomStatusUpdate> {
public:
    explicit RoomStatusOp(BattlePlayerProxy& proxy) : m_proxy(proxy) {}
    // Splits one status over two moments: the local row goes out now, and the queued frame brings
    // the same message back to DoExecute for the others. Both halves pick rows with
    // IsMainPlayerId, so a row is sent by one half only as long as the local id stays the same in
    // between.
    void ProcessMsg() override {
        if (!msg) {
            return;
        }
        m_proxy.OnStatusUpdateMainPlayer(*msg);
        AddPendingFrame(msg->servertime(), BattlePlayerProxy::kReplayCopyId, false);
    }
    void DoExecute(const std::shared_ptr<const message::SCP_RoomStatusUpdate>& obj) override {
        if (obj) {
            m_proxy.OnStatusUpdateNetPlayer(*obj);
        }
    }

private:
    // The proxy unregisters this operator when it goes; a queued status does nothing after.
    BattlePlayerProxy& m_proxy;
};

}  // namespace

// The byte at `end` is the first one cut off. While it is a continuation byte the cut would fall
// inside a character, so `end` steps back until it stands on a lead byte. With 63 ASCII bytes, one
// two-byte character and a limit of 64, name[64] is a continuation, `end` becomes 63 and the whole
// character is dropped. Reading name[maxBytes] is in range because shorter names have already
// returned.
std::string ClampPlayerName(const std::string& name, std::size_t maxBytes) {
    if (name.size() <= maxBytes) {
        return name;
    }
    std::size_t end = maxBytes;
    while (end > 0 && IsUtf8Continuation(static_cast<unsigned char>(name[end]))) {
        --end;
    }
    return name.substr(0, end);
}

BattlePlayerProxy::BattlePlayerProxy(Services services) : m_services(std::move(services)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(BattlePlayerProxy, services);
    // OnMoveSync uses the pool without a null check, so one has to exist from construction on.
    if (!m_services.frames) {
        m_services.frames = PlayerMoveFramePool::Make();
    }
    // The capacity only saves early reallocations; it is no limit, and further held joins still
    // grow the vector.
    m_cachedMessages.reserve(kCachedCapacity);
}

BattlePlayerProxy::~BattlePlayerProxy() = default;

void BattlePlayerProxy::OnInit() {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnInit);
    Proxy::OnInit();
    // With both flags down and the cache empty, single joins are held again until the next
    // SetSceneLoaded.
    m_isSceneLoaded = false;
    m_isPlayerDataLoaded = false;
    m_cachedMessages.clear();
    using Row = app::HandlerRow<BattlePlayerProxy>;
    // The rows hold member pointers and constants but no instance, so one static table can serve
    // every proxy; the instance comes in through RegisterHandlers. A new packet handled by this
    // class needs its row here.
    static const Row kHandlers[] = {
        {ids::SCP_PlayerJoinRoom, &BattlePlayerProxy::OnInitPlayerList},
        {ids::SCP_PlayerJoinLoadEnd, &BattlePlayerProxy::OnPostInitPlayerList},
        {ids::SCP_PlayerJoinOther, &BattlePlayerProxy::OnJoinOther},
        {ids::SCP_MoveSync, &BattlePlayerProxy::OnMoveSync},
        Row::Operator<RoomStatusOp>(ids::SCP_RoomStatusUpdate),
        {ids::SCP_ReconnectBattle, &BattlePlayerProxy::OnBattleReconnected},
        {ids::SCP_PlayerResourcePointUpdate, &BattlePlayerProxy::OnResourcePoints},
        {ids::SCP_RecoveryResource, &BattlePlayerProxy::OnRecoveryResource},
        {ids::SCP_CancelRecoveryResource, &BattlePlayerProxy::OnCancelRecoveryResource},
        {ids::SCP_RecoveryResourceOver, &BattlePlayerProxy::OnRecoveryResourceOver},
        {ids::SCP_PlayerScoreUpdate, &BattlePlayerProxy::OnScoreUpdate},
        {ids::SCP_UpdateSlotInfo, &BattlePlayerProxy::OnSlotInfo},
        {ids::SCP_PlayerAddBullet, &BattlePlayerProxy::OnAddBullet},
        {ids::SCP_PlayerBornProtectStop, &BattlePlayerProxy::OnBornProtectStop},
        {ids::SCP_MultiKill, &BattlePlayerProxy::OnMultiKill},
        // The own rockets at dispatch, the others' at their server time under the replay copy.
        {ids::SCP_RpgFire, &BattlePlayerProxy::OnRpgFire, app::kAtServerTime,
         &BattlePlayerProxy::IsOwnRpgFire, kReplayCopyId},
        {ids::SCP_ReviveStop, &BattlePlayerProxy::OnReviveStop},
        {ids::SCP_PlayerStatusUpdate, &BattlePlayerProxy::OnStatusPacket},
        // The player packets of the gameplay proxy's table.
        {ids::SCP_PlayerDead, &BattlePlayerProxy::MakePlayerOperator<SC_PlayerDead>},
        {ids::SCP_PlayerRevive, &BattlePlayerProxy::MakePlayerOperator<SC_PlayerRevive>},
        {ids::SCP_PlayerExitOther, &BattlePlayerProxy::MakePlayerOperator<SC_PlayerExitOther>},
        {ids::SCP_PlayerExitReply, &BattlePlayerProxy::MakePlayerOperator<SC_PlayerExitReply>},
        {ids::SCP_PlayerWeaponInfo, &BattlePlayerProxy::MakePlayerOperator<SC_PlayerGunUpdate>},
        {ids::SCP_ReviveNow, &BattlePlayerProxy::MakePlayerOperator<SC_ReviveNow>},
        {ids::SCP_PlayerAddScore, &BattlePlayerProxy::OnAddScore},
        {ids::SCP_SendRobotDebugInfo, &BattlePlayerProxy::OnRobotDebugInfo},
    };
    RegisterHandlers(*this, kHandlers);
}

template <class Op>
std::shared_ptr<net::IPacketOP> BattlePlayerProxy::MakePlayerOperator() {
    return std::make_shared<Op>(PlayerOperatorServices{m_services.replay, m_services.gameStates, context()});
}

// --- packets handled in place ---

void BattlePlayerProxy::OnJoinOther(const message::SCP_PlayerJoinOther& m) {
    // The handler gets a plain reference, but the join may wait in m_cachedMessages until the
    // scene is loaded, so it is copied into shared ownership first.
    OnPlayerJoinOther(std::make_shared<const message::SCP_PlayerJoinOther>(m));
}

// Only records that already exist are changed: a row for an unknown player is skipped and creates
// nothing.
void BattlePlayerProxy::OnResourcePoints(const message::SCP_PlayerResourcePointUpdate& m) {
    auto* players = Players();
    for (const auto& point : m.resourcepoint()) {
        if (auto* data =
                players != nullptr ? players->GetPlayerData(std::int64_t{point.playeruid()}) : nullptr) {
            data->SetPlayerResourcesScore(point.carryresourcepoint());
        }
    }
}

// Starts the local player's hand-in. SubmitResource(true) here is matched by SubmitResource(false)
// in OnCancelRecoveryResource or OnRecoveryResourceOver. A result other than 1, or another
// player's id, changes nothing.
void BattlePlayerProxy::OnRecoveryResource(const message::SCP_RecoveryResource& m) {
    if (!IsMainPlayerId(m.playeruid()) || m.result() != 1) {
        return;
    }
    if (auto* world = World(); world != nullptr && world->mainPlayer() != nullptr) {
        world->mainPlayer()->SubmitResource(true);
    }
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT<float>(kRecoveryResourceBeginEvent, m.servertime());
    }
}

// Unlike the end of a hand-in, a cancel only stops the entity's submitting and sends no event from
// here.
void BattlePlayerProxy::OnCancelRecoveryResource(const message::SCP_CancelRecoveryResource& m) {
    if (IsMainPlayerId(m.playeruid()) && m.result() == 1) {
        if (auto* world = World(); world != nullptr && world->mainPlayer() != nullptr) {
            world->mainPlayer()->SubmitResource(false);
        }
    }
}

void BattlePlayerProxy::OnRecoveryResourceOver(const message::SCP_RecoveryResourceOver& m) {
    auto* players = Players();
    data::PlayerData* data =
        players != nullptr ? players->GetPlayerData(std::int64_t{m.playeruid()}) : nullptr;
    if (data == nullptr) {
        return;
    }
    // Built before ClearOwnResources, so both events below carry the score the player held when
    // the hand-in ended and not what is left after the clearing.
    RecoveryResourcesEventInfo info{m.playeruid(), m.result() == 1, data->ownResourcesScore()};
    auto* registry = context().registryOrNull();
    // Success is announced for every player with a record; a failed hand-in leaves the carried
    // resources alone.
    if (info.isSucceed) {
        data->ClearOwnResources();
        if (registry != nullptr) {
            registry->SendEventT(kAnyRecoveryResourceSuccessEvent, info);
        }
    }
    // The local player stops submitting whatever the result was, and the end event goes out for
    // failures too, so its listeners have to read isSucceed.
    if (IsMainPlayerId(m.playeruid())) {
        if (auto* world = World(); world != nullptr && world->mainPlayer() != nullptr) {
            world->mainPlayer()->SubmitResource(false);
        }
        if (registry != nullptr) {
            registry->SendEventT(kRecoveryResourceEndEvent, info);
        }
    }
}

void BattlePlayerProxy::OnScoreUpdate(const message::SCP_PlayerScoreUpdate& m) {
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT(kMainPlayerScoreEvent, m);
    }
}

void BattlePlayerProxy::OnSlotInfo(const message::SCP_UpdateSlotInfo& m) {
    // An entity, where there is one, takes the slots itself; the stored record is written directly
    // only while the player has no entity.
    auto apply = [&](std::int32_t id) {
        auto* world = World();
        if (PlayerEntity* player = world != nullptr ? world->GetPlayer(id) : nullptr) {
            player->UpdateSlot(m.slotinfo(), m.servertime());
        } else if (auto* players = Players()) {
            if (auto* data = players->GetPlayerData(std::int64_t{id})) {
                data->SetSlotInfo(m.slotinfo(), m.servertime());
            }
        }
    };
    apply(m.playerid());
    // The replay copy has its own entity or record under id 0, so the local player's slots are
    // applied a second time to keep the two alike.
    if (IsMainPlayerId(m.playerid())) {
        apply(kReplayCopyId);
    }
}

// The bullets go to the local player's gun with the packet's gun id; if that player does not have
// the gun, nothing happens.
void BattlePlayerProxy::OnAddBullet(const message::SCP_PlayerAddBullet& m) {
    auto* players = Players();
    data::PlayerData* main = players != nullptr ? players->mainPlayerData() : nullptr;
    if (data::battle::GunData* gun = main != nullptr ? main->GetWeaponData(m.gunid()) : nullptr) {
        gun->IncreaseBulletNum(m.addbulletnum());
    }
}

void BattlePlayerProxy::OnBornProtectStop(const message::SCP_PlayerBornProtectStop& m) {
    // The key joins the player id with the event name, so the event reaches listeners registered
    // for this one player.
    if (auto* events = context().events()) {
        events->Send(
            PlayerEventKey(m.playerid(), app::event::names::Battle::PlayerInternal::BORN_PROTECT_STOP));
    }
}

void BattlePlayerProxy::OnRobotDebugInfo(const message::SCP_SendRobotDebugInfo& m) {
    if (data::IRobotDebugViewer* viewer = data::FindRobotDebugViewer(context().registryOrNull())) {
        viewer->UpdateDebugInfo(m);
    }
}

void BattlePlayerProxy::OnMultiKill(const message::SCP_MultiKill& m) {
    // Stored before the event is sent, so a listener that asks mainPlayerMultiKills() already gets
    // the new count.
    m_mainPlayerMultiKills = m.multnum();
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(app::event::names::Battle::PlayerInternal::MAIN_PLAYER_MULTI_KILL,
                            framework::Body(static_cast<std::int32_t>(m.multnum())));
    }
}

void BattlePlayerProxy::OnRpgFire(const message::SCP_RpgFire& m) {
    if (auto* registry = context().registryOrNull()) {
        // The body is built from a pointer to the caller's message, so a listener that needs the
        // data later has to copy it.
        registry->SendEventT<framework::Body>(
            PlayerEventKey(m.motioninfo().ownerplayeruid(),
                           app::event::names::Battle::PlayerInternal::RPG_FIRESYNC),
            framework::Body(&m));
    }
}

// Chooses the route of the rocket's row in OnInit's table. While there is no main player record it
// is false, and the rocket is treated as another player's.
bool BattlePlayerProxy::IsOwnRpgFire(const message::SCP_RpgFire& m) const {
    return IsMainPlayerId(m.motioninfo().ownerplayeruid());
}

void BattlePlayerProxy::OnReviveStop(const message::SCP_ReviveStop& m) {
    auto* registry = context().registryOrNull();
    if (m.result() == 1 && registry != nullptr) {
        registry->ShowModule(std::string(app::Modules::ChangeHero));
    }
}

void BattlePlayerProxy::OnStatusPacket(const message::SCP_PlayerStatusUpdate& m) {
    // The result ended the room: its players' states are over with it.
    if (const auto* info = GetProxy<BattleInfoProxy>(); info != nullptr && info->isBattleEnd()) {
        engine::LogWarning(fmt::format("SCP_PlayerStatusUpdate: player {} after the battle's result; dropped",
                                       m.playerid()));
        return;
    }
    OnPlayerStateUpdate(&m);
}

void BattlePlayerProxy::OnAddScore(const message::SCP_PlayerAddScore& m) {
    // The player event's own body, which every listener of the key takes.
    PlayerInternal::AddScore(m.fireplayerid(), static_cast<AddScoreType>(m.addscoretype()), m.addscore())
        .Send(context().registryOrNull());
}

void BattlePlayerProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnDestroy);
    // Joins still held for the scene are released here without being applied.
    m_cachedMessages.clear();
    Proxy::OnDestroy();
}

// The locked pointer ends with this call, so the returned raw pointer keeps nothing alive. Callers
// fetch it anew for each packet, test it for null and do not store it.
data::GameDataManager* BattlePlayerProxy::Players() const {
    auto players = m_services.players.lock();
    return players.get();
}

BattleSceneProxy* BattlePlayerProxy::World() const {
    return GetProxy<BattleSceneProxy>();
}

// Also false once the replay manager is gone, so live updates then go to the normal entities.
bool BattlePlayerProxy::ReplayPlaying() const {
    auto replay = m_services.replay.lock();
    return replay && replay->IsPlay();
}

// Without a main player record every id counts as someone else's: OnStatusUpdateMainPlayer then
// sends nothing, and OnStatusUpdateNetPlayer sends all rows.
bool BattlePlayerProxy::IsMainPlayerId(std::int64_t id) const {
    const auto* players = Players();
    const auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
    return main != nullptr && main->id == id;
}

std::size_t BattlePlayerProxy::MaxPlayers() const {
    const auto* selection = context().get<data::BattleSelection>();
    const auto& rule = selection != nullptr ? selection->tableRoomRule() : nullptr;
    // Both numbers must be positive, otherwise the default of 16 applies. Two teams of five give
    // 10. Each factor is widened before the multiplication, so the product is not formed in the
    // narrower type.
    if (rule && rule->teamNum > 0 && rule->teamSize > 0) {
        return static_cast<std::size_t>(rule->teamNum) * static_cast<std::size_t>(rule->teamSize);
    }
    return kDefaultMaxPlayers;
}

// Guards the paths that create records from room lists and joins. A true result also means that
// Players() was not null, which the callers rely on when they use the pointer without testing it
// again.
bool BattlePlayerProxy::AcceptPlayer(std::int32_t id, const char* packet) const {
    const auto* players = Players();
    if (players == nullptr) {
        return false;
    }
    // Besides negative ids this turns away 0, so no listed player can overwrite the replay copy's
    // record.
    if (id <= kReplayCopyId) {
        Log::LogException(nullptr, "{0}: player id {1} is not a room player id; dropped", packet, id);
        return false;
    }
    // A known player passes even when the room is full, since a repeated listing is a refresh and
    // adds nobody. With a limit of 10 and 10 stored players, a listed id is accepted and an
    // eleventh new one is dropped.
    if (players->GetPlayerData(std::int64_t{id}) != nullptr) {
        return true;
    }
    // The replay copy does not count against the room.
    std::size_t count = 0;
    for (const auto* data : players->GetAllPlayerData()) {
        count += data->id != kReplayCopyId ? 1 : 0;
    }
    if (count >= MaxPlayers()) {
        Log::LogException(nullptr, "{0}: player {1} is over the room's {2} players; dropped", packet, id,
                          MaxPlayers());
        return false;
    }
    return true;
}

// --- room lists ---

void BattlePlayerProxy::OnInitPlayerList(const message::SCP_PlayerJoinRoom& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnInitPlayerList, msg);
    auto* players = Players();
    if (players == nullptr) {
        return;
    }
    // No holder means the id is free, and the main record as holder means it is already in place;
    // both may go on to the move. With any other holder the main record keeps its old id, and the
    // rows below are still applied.
    const data::PlayerData* holder = players->GetPlayerData(std::int64_t{msg.playerid()});
    if (holder != nullptr && holder != players->mainPlayerData()) {
        // Moving there would orphan the data another player's entity reads.
        Log::LogException(
            nullptr, "SCP_PlayerJoinRoom: local player id {0} belongs to another player; kept {1}",
            msg.playerid(), players->mainPlayerData() != nullptr ? players->mainPlayerData()->id : -1);
    } else if (msg.playerid() > kReplayCopyId) {
        // This has to come before the rows. SyncPlayerData creates records for ids it does not
        // find, so the local player's row would otherwise make a second record, which would not be
        // recognised as the main one and would not fill the replay copy.
        players->MoveMainPlayerTo(msg.playerid());
    } else {
        Log::LogException(nullptr, "SCP_PlayerJoinRoom: local player id {0} is not a room player id",
                          msg.playerid());
    }
    for (const auto& info : msg.playerinfolist()) {
        SyncPlayerData(info, 0);
    }
    // Set once the list has been gone through, even if some rows were refused; without a data
    // manager the method has returned earlier and the flag stays down.
    m_isPlayerDataLoaded = true;
}

// Fills the stored record only and creates no entity; that is left to OnNetPlayerJoined, which
// gets the fuller join message.
void BattlePlayerProxy::SyncPlayerData(const message::RoomPlayerInfo& info, float serverTime) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SyncPlayerData, info, serverTime);
    if (!AcceptPlayer(info.playerid(), "RoomPlayerInfo")) {
        return;
    }
    // Not null here: AcceptPlayer refuses every id while there is no data manager.
    auto* players = Players();
    data::PlayerData& data = players->CreateAndGetPlayerData(info.playerid());
    data.id = info.playerid();
    data.SetName(ClampPlayerName(info.playername(), kMaxNameBytes));
    data.SetCamp(static_cast<data::ECamp>(info.teamside()));
    auto profession = std::make_unique<data::battle::ProfessionData>();
    profession->SetProfessionData(info.professionpromoteid(), info.professionlevelid(),
                                  {info.rigsuitlist().begin(), info.rigsuitlist().end()});
    data.SetProfessionData(std::move(profession));
    data.SetIsRobot(info.robot());
    const auto guns = TranslateToGunInfoList(info.weaponlist());
    data.SetCarriedWeaponsInfo(guns, info.useweaponid());
    SetPlayerSlots(info.playerid(), info.slotinfo(), serverTime);
    // Compares addresses and not ids, so only the very record the manager holds as main is copied.
    if (&data == players->mainPlayerData()) {
        data::PlayerData& copy = players->CreateAndGetPlayerData(kReplayCopyId);
        copy.CopyDataForm(data);
        // The flag and the id are set after CopyDataForm, so whatever it brought over, the copy
        // ends up as a non-main player with id 0. The guns are then set from the same list as the
        // original's.
        copy.SetIsMain(false);
        copy.id = kReplayCopyId;
        copy.SetCarriedWeaponsInfo(guns, info.useweaponid());
    }
}

// Writes the stored record even when the player has an entity, unlike OnSlotInfo.
// CreateAndGetPlayerData makes a record for an unknown id, so the id has to be checked by the
// caller, as both callers here do through AcceptPlayer. The local player's slots go to the replay
// copy as well.
void BattlePlayerProxy::SetPlayerSlots(std::int64_t id,
                                       const google::protobuf::RepeatedPtrField<message::SlotInfo>& slots,
                                       float serverTime) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SetPlayerSlots, id, slots, serverTime);
    auto* players = Players();
    if (players == nullptr) {
        return;
    }
    data::PlayerData& data = players->CreateAndGetPlayerData(id);
    data.SetSlotInfo(slots, serverTime);
    if (&data == players->mainPlayerData()) {
        players->CreateAndGetPlayerData(kReplayCopyId).SetSlotInfo(slots, serverTime);
    }
}

void BattlePlayerProxy::OnPostInitPlayerList(const message::SCP_PlayerJoinLoadEnd& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnPostInitPlayerList, msg);
    // These players are applied at once, whether or not the scene is loaded, and no JOIN event is
    // sent for them.
    for (const auto& info : msg.playerinfolist()) {
        OnNetPlayerJoined(info);
    }
}

void BattlePlayerProxy::OnPlayerJoinOther(const std::shared_ptr<const message::SCP_PlayerJoinOther>& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnPlayerJoinOther, msg);
    if (!msg) {
        return;
    }
    // Held in order of arrival; SetSceneLoaded plays them back. Sharing the pointer keeps the
    // message alive until then.
    if (!m_isSceneLoaded) {
        m_cachedMessages.push_back(msg);
        return;
    }
    if (auto* world = World(); world != nullptr && world->GetPlayer(msg->playerid()) != nullptr) {
        Log::LogException(nullptr, "SCP_PlayerJoinOther: player {0} joined twice; applied as a refresh",
                          msg->playerid());
    }
    // The record and entity are updated before JOIN is sent, so listeners on this path can look
    // the player up.
    OnNetPlayerJoined(*msg);
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(PlayerNames::JOIN,
                            framework::Body(static_cast<const message::SCP_PlayerJoinOther*>(&*msg)));
    }
}

void BattlePlayerProxy::SetSceneLoaded() {
    KESTROW_PATCHABLE(BattlePlayerProxy, SetSceneLoaded);
    // The flag goes up and the cache is moved to a local before the loop, so a join that arrives
    // while a listener runs is applied directly and cannot grow the vector being walked.
    m_isSceneLoaded = true;
    auto cached = std::move(m_cachedMessages);
    m_cachedMessages.clear();
    for (const auto& msg : cached) {
        if (auto* registry = context().registryOrNull()) {
            // For held joins JOIN goes out before the data is applied, the other way round from
            // OnPlayerJoinOther, so listeners should rely on the message body and not on the
            // stored record.
            registry->SendEvent(PlayerNames::JOIN,
                                framework::Body(static_cast<const message::SCP_PlayerJoinOther*>(&*msg)));
        }
        OnNetPlayerJoined(*msg);
    }
}

// Applies one full snapshot, for a new player as well as for a known one. The record is written
// first and the entity is handled last, so InitData or InstantiatePlayer runs when the record is
// complete. Calling it again for the same id refreshes the player and adds no second one.
void BattlePlayerProxy::OnNetPlayerJoined(const message::SCP_PlayerJoinOther& info) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnNetPlayerJoined, info);
    const std::int32_t id = info.playerid();
    if (!AcceptPlayer(id, "SCP_PlayerJoinOther")) {
        return;
    }
    auto* players = Players();
    data::PlayerData& data = players->CreateAndGetPlayerData(id);
    data.id = id;
    auto* registry = context().registryOrNull();
    // The frame id matters for the local player only: it is the last client frame named by the
    // server, stored and passed on to FRAME_UPDATE listeners.
    if (&data == players->mainPlayerData()) {
        data.lastClientFrameId = info.lastclientframeid();
        if (registry != nullptr) {
            registry->SendEventT<std::int64_t>(PlayerNames::FRAME_UPDATE, info.lastclientframeid());
        }
    }
    data.playerOrdinal = id;
    data.SetName(ClampPlayerName(info.playename(), kMaxNameBytes));
    // Comes after the record is created, because a state for a player with neither entity nor
    // record is dropped. A snapshot without a state passes null, which leaves the current state as
    // it is.
    OnPlayerStateUpdate(info.has_state() ? &info.state() : nullptr);
    // An existing profession object is kept and refilled, so a new one is made only for a player
    // that has none yet.
    if (data.professionData() == nullptr) {
        data.SetProfessionData(std::make_unique<data::battle::ProfessionData>());
    }
    data.professionData()->SetProfessionData(info.professionpromoteid(), info.professionlevelid(),
                                             {info.rigsuitlist().begin(), info.rigsuitlist().end()});
    data.SetIsRobot(info.robot());
    data.SetCamp(static_cast<data::ECamp>(info.teamside()));
    // Clearing first means that the carried points left in the record are the snapshot's.
    data.ClearOwnResources();
    data.SetPlayerResourcesScore(info.carryresourcepoint());

    auto* world = World();
    PlayerEntity* entity = world != nullptr ? world->GetPlayer(id) : nullptr;
    const auto guns = TranslateToGunInfoList(info.weaponinfo());
    // Looks for a gun that is not null and not just for a non-empty list, since entries can be
    // null. Guns set earlier by SyncPlayerData count, so a snapshot that finds them replaces
    // nothing here; only a player without guns takes the snapshot's list directly.
    const bool carries = std::any_of(data.carriedGunDatas().begin(), data.carriedGunDatas().end(),
                                     [](const auto& gun) { return gun != nullptr; });
    if (carries) {
        // The entity merges; without one the carried guns stay as they are.
        if (entity != nullptr) {
            entity->UpdateGun(guns, info.useweaponid());
        }
    } else {
        data.SetCarriedWeaponsInfo(guns, info.useweaponid());
    }
    const bool isDead = info.has_state() && info.state().state() == message::CustomEnum::state_dead;
    // Maximum shield and armor lose their fraction, while the current shield keeps its own and is
    // capped in the Reset call. If both shields are 75900, the maximum becomes 75 and the current
    // 75.9 is brought down to 75, so it cannot exceed the maximum.
    const float maxShield = std::trunc(static_cast<float>(info.maxshield()) * 0.001f);
    const float armor = std::trunc(static_cast<float>(info.currentarmor()) * 0.001f);
    const float currentShield = static_cast<float>(info.currentshield()) * 0.001f;
    data.Reset(app::Utility::ToVec3(info.position()), app::Utility::ToVec3(info.direction()),
               static_cast<float>(info.currenthp()) * 0.001f, static_cast<float>(info.maxhp()) * 0.001f,
               std::min(currentShield, maxShield), maxShield, armor, info.useweaponid(), isDead,
               info.isrecovery());
    // Energy and rush power are rounded here, so 99600 is stored as 100. SendStatus passes the
    // same kinds of values on with their fraction.
    data.SetCurrentEnergy(RoundThousandths(info.currentenergy()));
    data.maxEnergy = RoundThousandths(info.maxenergy());
    data.SetCurrentRushPower(RoundThousandths(info.currentrushpower()));
    data.SetMaxRushPower(RoundThousandths(info.maxrushpower()));
    data.SetReviveTime(info.revivetime() * 0.001f);
    // The snapshot's buffs are queued as the buff packets are; the clearing below comes first, so
    // they land on a player without the buffs it had.
    if (m_services.queueBuff) {
        for (const auto& buff : info.bufflist()) {
            m_services.queueBuff(buff);
        }
    }
    // The snapshot's slots are stamped with the battle clock's present time, where the first room
    // list uses 0.
    const float now = m_services.battle.ServerTime();
    SetPlayerSlots(id, info.slotinfo(), now);

    // A known entity is brought up to date: old buffs go, a dead player is put into death, and
    // InitData comes last. Without an entity the scene creates one, and without a scene only the
    // record is left.
    if (entity != nullptr) {
        entity->ClearBuffs();
        if (isDead) {
            PlayerDeath death;
            // The snapshot is not a hit and gives no shot direction, so the player's own facing is
            // used.
            death.fireDirection = app::Utility::ToVec3(info.direction());
            entity->BeDead(death);
        }
        entity->InitData();
    } else if (world != nullptr) {
        world->InstantiatePlayer(id, nullptr);
    }
}

void BattlePlayerProxy::OnBattleReconnected(const message::SCP_ReconnectBattle& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnBattleReconnected, msg);
    // Any other response code leaves players and entities untouched.
    if (msg.responsecode() != 1) {
        return;
    }
    MainPlayerHoldRiotInfo riot;
    // The summoned objects are searched before the player list, because OnMainPlayerReconnect
    // needs to know about the shield when it reaches the local player's row. If several shields
    // belong to the local player, the last one in the list counts.
    for (const auto& motion : msg.battleinfo().motioninfolist()) {
        if (!IsMainPlayerId(motion.ownerplayeruid())) {
            continue;
        }
        if (m_services.summonedItemType && m_services.summonedItemType(motion.id()) == kRiotItemType) {
            riot.isMainPlayerHoldRiot = true;
            riot.riotUid = motion.uid();
        }
    }
    for (const auto& info : msg.battleinfo().playerinfolist()) {
        if (IsMainPlayerId(info.playerid())) {
            OnMainPlayerReconnect(info, riot);
        } else {
            OnNetPlayerJoined(info);
        }
    }
}

void BattlePlayerProxy::OnMainPlayerReconnect(const message::SCP_PlayerJoinOther& info,
                                              MainPlayerHoldRiotInfo riot) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnMainPlayerReconnect, info, riot);
    // The snapshot goes first because it refreshes or creates the entity whose stance is set
    // below.
    OnNetPlayerJoined(info);
    if (auto* world = World(); world != nullptr && world->mainPlayer() != nullptr) {
        if (riot.isMainPlayerHoldRiot) {
            world->mainPlayer()->ChangeToHoldRiot(riot.riotUid);
        } else {
            // Set explicitly, so a shield stance from before the disconnect does not outlast a
            // snapshot without a shield.
            world->mainPlayer()->ChangeToRiotIdle();
        }
    }
    // Sent last, when the local player's data and stance have been restored. Players further down
    // the reconnect list are not yet applied at this point.
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(app::event::names::Battle::Info::RECONNECT);
    }
}

// --- status ---

void BattlePlayerProxy::OnPlayerStateUpdate(const message::SCP_PlayerStatusUpdate* status) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnPlayerStateUpdate, status);
    if (status == nullptr) {
        return;
    }
    auto* world = World();
    PlayerEntity* entity = world != nullptr ? world->GetPlayer(status->playerid()) : nullptr;
    // While a replay plays, the local player's live state goes to the entity with id 0 and not to
    // the main one. If that copy does not exist, the update is dropped and the stored record is
    // not touched either.
    if (entity != nullptr && ReplayPlaying() && world->IsMainPlayerEntity(*entity)) {
        entity = world->GetPlayer(kReplayCopyId);
        if (entity == nullptr) {
            return;
        }
    }
    // With an entity, applying the state is left to it; the record's playerState is written here
    // only for a player without one.
    if (entity != nullptr) {
        entity->OnPlayerStateUpdate(*status);
        return;
    }
    auto* players = Players();
    data::PlayerData* data =
        players != nullptr ? players->GetPlayerData(std::int64_t{status->playerid()}) : nullptr;
    if (data == nullptr) {
        // A state for nobody the room listed: making data for it would leave a half-made player.
        Log::LogException(nullptr, "SCP_PlayerStatusUpdate: player {0} has not joined; dropped",
                          status->playerid());
        return;
    }
    data->playerState = static_cast<data::EPlayerState>(status->state());
}

void BattlePlayerProxy::SendStatus(const message::PlayerStatus& row) const {
    auto* registry = context().registryOrNull();
    if (registry == nullptr) {
        return;
    }
    // The player's entity reads the event object, as for every player event.
    PlayerInternal::StatusUpdate(row.playeruid(), static_cast<float>(row.extrahp()) * 0.001f,
                                 static_cast<float>(row.currentenergy()) * 0.001f,
                                 static_cast<float>(row.currentrushpower()) * 0.001f, row.modebufflevel())
        .Send(registry);
}

void BattlePlayerProxy::OnStatusUpdateMainPlayer(const message::SCP_RoomStatusUpdate& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnStatusUpdateMainPlayer, msg);
    for (const auto& row : msg.playerstatuslist()) {
        if (IsMainPlayerId(row.playeruid())) {
            SendStatus(row);
            // Stops at the first match, so at most one row is sent for the local player.
            return;
        }
    }
}

void BattlePlayerProxy::OnStatusUpdateNetPlayer(const message::SCP_RoomStatusUpdate& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnStatusUpdateNetPlayer, msg);
    for (const auto& row : msg.playerstatuslist()) {
        if (!IsMainPlayerId(row.playeruid())) {
            SendStatus(row);
        }
    }
}

// --- moves ---

void BattlePlayerProxy::OnMoveSync(const message::SCP_MoveSync& msg) {
    KESTROW_PATCHABLE(BattlePlayerProxy, OnMoveSync, msg);
    auto* events = context().events();
    // Each move frame is stamped with the client's clock since start-up.
    const float now = context().frameTime().Realtime();
    for (const auto& info : msg.moveinfolist()) {
        // The frame belongs to this loop step. On every way out, including a refused row or
        // missing events, it goes back to the pool unless a receiver has taken it.
        PooledMoveFrame frame = m_services.frames->Create();
        // A row with a value that is not finite is dropped alone; the packet's other rows are
        // still sent.
        if (!frame->SetFrom(info, now)) {
            Log::LogException(nullptr, "SCP_MoveSync: player {0} frame {1} is not finite; dropped",
                              info.playerid(), info.clientframeid());
            continue;
        }
        if (events != nullptr) {
            // The body points at the local handle and not at the frame itself, which lets a
            // receiver move the frame out and keep it. Both the body and the handle end with this
            // loop step, so the pointer must not be kept.
            const MoveSyncEvent body{info.playerid(), &frame};
            events->Send(PlayerEventKey(info.playerid(), MoveSyncEvent::kName), framework::Body(&body));
        }
        // Not taken by a receiver: back to the pool here.
    }
}

// --- guns ---

data::TGunInfo BattlePlayerProxy::TranslateToGunInfo(const message::SCP_PlayerWeaponInfo& info) {
    // Values are taken over without scaling or range checks, and the create type is cast as it
    // comes. A new weapon field has to be added here to reach both the room list and the join
    // snapshot, since both go through TranslateToGunInfoList.
    KESTROW_PATCHABLE_STATIC(BattlePlayerProxy, TranslateToGunInfo, info);
    data::TGunInfo gun;
    gun.gunID = info.weaponid();
    gun.bulletNumInMagazine = info.weaponbulletnum();
    gun.bulletNumInBag = info.weaponbulletbagnum();
    gun.promote = info.promote();
    gun.level = info.level();
    gun.hitValue = info.hitvalue();
    gun.critValue = info.critvale();
    gun.critDamageValue = info.critdamagevalue();
    gun.attack = info.attack();
    gun.fireRate = info.firerate();
    gun.magazineCapacity = info.magazinecapacity();
    gun.oneShotBulletNumber = info.oneshotbulletnumber();
    gun.skillSlotID = info.slotid();
    gun.recoilDesc = info.recoildesc();
    gun.maxAimLength = info.maxaimlength();
    gun.rechargeCd = info.rechargecd();
    gun.weaponCreateType = static_cast<data::WeaponCreateType>(info.weaponcreatetype());
    gun.recoilUp = info.recoilup();
    gun.recoilLeft = info.recoilleft();
    gun.recoilRight = info.recoilright();
    gun.recoilUpSecond = info.recoilupsecond();
    gun.recoilLeftSecond = info.recoilleftsecond();
    gun.recoilRightSecond = info.recoilrightsecond();
    gun.accuracyMinNormal = info.accuracyminnormal();
    gun.accuracyMaxNormal = info.accuracymaxnormal();
    gun.accuracyMinSight = info.accuracyminsight();
    gun.accuracyMaxSight = info.accuracymaxsight();
    return gun;
}

std::vector<data::TGunInfo> BattlePlayerProxy::TranslateToGunInfoList(
    const google::protobuf::RepeatedPtrField<message::SCP_PlayerWeaponInfo>& list) {
    KESTROW_PATCHABLE_STATIC(BattlePlayerProxy, TranslateToGunInfoList, list);
    std::vector<data::TGunInfo> guns;
    guns.reserve(static_cast<std::size_t>(list.size()));
    // Keeps the order and any repeated weapons, one result per entry; an empty list gives an empty
    // vector.
    for (const auto& info : list) {
        guns.push_back(TranslateToGunInfo(info));
    }
    return guns;
}

}  // namespace kestrow::battle
