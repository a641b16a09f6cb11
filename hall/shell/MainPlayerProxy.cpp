/*
 * Holds the player's own account on the client and applies what the server sends: player records,
 * gains and costs, build, avatars, level chests and tutorial steps. OnInit adds an observer that
 * feeds player records from dispatched messages to UpdateData, and publishes the proxy under
 * several interfaces for other code. The login reply has to set the uid first, because UpdateData
 * ignores records until then. Where a change is announced, the data is stored before the event is
 * sent, so listeners read the new values. Requests leave the stored data alone until their reply
 * arrives. Level-ups from records and from experience gains share two marks, the last level and
 * the announced level.
 */
#include "hall/shell/MainPlayerProxy.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "KickOutPlayerReply.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/login/HallSync.h"
#include "app/net/PingProxy.h"
#include "config/rows/AccountRows.h"
#include "data/goods/GoodsServices.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "protocol/hall/PlayerInfoFields.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using app::event::MessageBox;
using EConnection = net::EConnection;
using GainsType = message::Const::GainsType;

// The dispatch observer's identity, so the removal removes exactly what was added.
const char kCaptureTag = 0;

// The body carries a pointer to the box, so a receiver has to cast it to MessageBox*, and the box
// must stay alive while the event is being handled. Without a registry no box is shown.
void ShowBox(const framework::Context& context, MessageBox& box) {
    if (auto* facade = context.registryOrNull()) {
        facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

}  // namespace

// The macro is given m_states because the parameter has already been moved from.
MainPlayerProxy::MainPlayerProxy(app::GameStatesHandle states) : m_states(std::move(states)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(MainPlayerProxy, m_states);
}

MainPlayerProxy::~MainPlayerProxy() = default;

// The proxy must already be owned by a shared_ptr. Otherwise shared_from_this below throws
// std::bad_weak_ptr, so this work cannot move into the constructor.
void MainPlayerProxy::OnInit() {
    KESTROW_PATCHABLE(MainPlayerProxy, OnInit);
    Proxy::OnInit();
    // The rows hold member pointers and no instance, so one static table serves any proxy; the
    // instance is supplied in the call below.
    static const app::GatewayRow<MainPlayerProxy> kHandlers[] = {
        {ids::PlayerLoginReply, &MainPlayerProxy::OnPlayerLoginReply},
        {ids::KickOutPlayerReply, &MainPlayerProxy::OnKickOutReply},
        {ids::PlayerTutorialStepUpdateReply, &MainPlayerProxy::OnTutorialStepReply},
        {ids::GainModelPush, &MainPlayerProxy::OnGainModelPush},
    };
    app::RegisterHandlers(*this, kHandlers);
    // Player records can sit inside many kinds of replies. Observing the dispatch collects them in
    // one place, so the handlers here do not have to pass them on.
    if (auto* network = GetNetworkManager()) {
        std::weak_ptr<framework::ProxyBase> weak = weak_from_this();
        network->AddDispatchObserver(net::NetworkManager::DispatchObserver::WithIdentity(
            this, reinterpret_cast<std::uintptr_t>(&kCaptureTag),
            [weak](EConnection kind, const net::NetworkMessage& msg) {
                // Two things can be absent: the body pointer itself and the message it points to.
                const net::MessagePtr* body = msg.Body();
                if (body == nullptr || !*body) {
                    return;
                }
                // The observer holds a weak pointer so that the network does not keep the proxy
                // alive. The locked pointer then keeps it alive until the message has been
                // handled.
                if (auto alive = weak.lock()) {
                    static_cast<MainPlayerProxy&>(*alive).OnMessageDispatched(kind, **body);
                }
            }));
    }
    // The levels read the account's standing through its face: published first.
    auto self = std::static_pointer_cast<MainPlayerProxy>(shared_from_this());
    data::SetOwnAccount(std::static_pointer_cast<const data::IOwnAccount>(self));
    // Both tables come from the configuration and may turn out empty at this point; ConnectHub
    // then builds them again.
    BuildLevelList();
    BuildLockFunctions();
    SetLevelUpNotice(std::static_pointer_cast<const ILevelUpNotice>(self));
    app::SetPurse(std::static_pointer_cast<const app::IPurse>(self));
    data::SetMatchPlayerState(std::static_pointer_cast<data::IMatchPlayerState>(self));
    // The chip lock is a separate object, not an interface of the proxy, so OnDestroy compares it
    // with m_chipLock and not with this.
    data::SetChipFunctionLock(std::static_pointer_cast<const data::IChipFunctionLock>(m_chipLock));
}

void MainPlayerProxy::OnDestroy() {
    KESTROW_PATCHABLE(MainPlayerProxy, OnDestroy);
    Proxy::OnDestroy();
    if (auto* network = GetNetworkManager()) {
        // No function is passed here: the object and the tag's address are the whole identity, and
        // both must equal those given in OnInit.
        network->RemoveDispatchObserver(net::NetworkManager::DispatchObserver::WithIdentity(
            this, reinterpret_cast<std::uintptr_t>(&kCaptureTag)));
    }
    // Only our own faces: a later proxy may already have set its own.
    if (app::FindFace<const data::IOwnAccount>() == static_cast<const data::IOwnAccount*>(this)) {
        data::SetOwnAccount({});
    }
    // If proxy B was set up before proxy A is destroyed, the lookup yields B, the comparison in A
    // fails and B stays published. The same reasoning holds for the other faces tested here.
    if (app::Purse() == static_cast<const app::IPurse*>(this)) {
        app::SetPurse({});
    }
    if (app::FindFace<data::IMatchPlayerState>() == static_cast<data::IMatchPlayerState*>(this)) {
        data::SetMatchPlayerState({});
    }
    if (data::ChipFunctionLock() == m_chipLock.get()) {
        data::SetChipFunctionLock({});
    }
}

// --- queries ---

const data::MainPlayerData& MainPlayerProxy::data() const {
    // This is a reference to the live record, which later messages change in place. Copy a value
    // that has to survive an update.
    KESTROW_PATCHABLE(MainPlayerProxy, data);
    return m_data;
}
const data::MainPlayerBuildData& MainPlayerProxy::build() const {
    KESTROW_PATCHABLE(MainPlayerProxy, build);
    return m_build;
}
// The span looks into m_levelList, highest level first. BuildLevelList clears that list, so a span
// must not be kept across a rebuild.
std::span<const std::shared_ptr<data::MainPlayerLevelData>> MainPlayerProxy::levelList() const {
    KESTROW_PATCHABLE(MainPlayerProxy, levelList);
    return m_levelList;
}
// Returns null for an id that is not in the table. The pointer leads into the table and ends with
// it when BuildLockFunctions clears it.
const data::LockFunctionData* MainPlayerProxy::GetLockFunction(std::int32_t id) const {
    KESTROW_PATCHABLE(MainPlayerProxy, GetLockFunction, id);
    const auto it = m_lockFunctions.find(id);
    return it != m_lockFunctions.end() ? &it->second : nullptr;
}
// The writable counterpart of GetLockFunction, over the same entries: a change made through this
// pointer shows in later queries.
data::LockFunctionData* MainPlayerProxy::FindLockFunction(std::int32_t id) {
    KESTROW_PATCHABLE(MainPlayerProxy, FindLockFunction, id);
    const auto it = m_lockFunctions.find(id);
    return it != m_lockFunctions.end() ? &it->second : nullptr;
}
std::int64_t MainPlayerProxy::GetCurrencyAmount(app::CurrencyType type) const {
    KESTROW_PATCHABLE(MainPlayerProxy, GetCurrencyAmount, type);
    return m_data.GetCurrencyAmount(type);
}
const data::RecordData& MainPlayerProxy::battleStatisticsData() const {
    KESTROW_PATCHABLE(MainPlayerProxy, battleStatisticsData);
    return m_battleStatisticsData;
}
const data::AvatarData& MainPlayerProxy::avatar() const {
    KESTROW_PATCHABLE(MainPlayerProxy, avatar);
    return m_avatar;
}
// Computed from two levels, not kept as a flag. With a last level of 12 and a current level of 13
// it stays true until SetLastLevel is called with 13 or more.
bool MainPlayerProxy::isLevelUpPending() const {
    KESTROW_PATCHABLE(MainPlayerProxy, isLevelUpPending);
    return lastLevelData().level() < m_data.level();
}

const data::MainPlayerLevelData& MainPlayerProxy::lastLevelData() const {
    KESTROW_PATCHABLE(MainPlayerProxy, lastLevelData);
    return m_lastLevelData;
}
// Searches the list from the top and returns null if no entry has this level. The result shares
// ownership, so unlike the span from levelList it stays valid after a rebuild.
std::shared_ptr<data::MainPlayerLevelData> MainPlayerProxy::GetLevelData(std::int32_t level) const {
    KESTROW_PATCHABLE(MainPlayerProxy, GetLevelData, level);
    const auto it = std::find_if(m_levelList.begin(), m_levelList.end(),
                                 [level](const auto& entry) { return entry->level() == level; });
    return it != m_levelList.end() ? *it : nullptr;
}
// Also false when the game states no longer exist. As isInHall is false then too, "not in battle"
// must not be read as "in the hall".
bool MainPlayerProxy::isInBattle() const {
    KESTROW_PATCHABLE(MainPlayerProxy, isInBattle);
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle();
}

bool MainPlayerProxy::isInHall() const {
    KESTROW_PATCHABLE(MainPlayerProxy, isInHall);
    auto states = m_states.lock();
    return states != nullptr && states->isInHall();
}

// --- the account's records ---

void MainPlayerProxy::OnMessageDispatched(net::EConnection kind, const google::protobuf::Message& message) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnMessageDispatched, kind, message);
    // Messages from connections other than the gateway are dropped before they are searched for
    // records.
    if (kind != EConnection::Gateway) {
        return;
    }
    // A message can hold several records, and each passes the uid test in UpdateData on its own.
    protocol::hall::ForEachPlayerInfo(message, [this](const message::PlayerInfo& info) { UpdateData(info); });
}

void MainPlayerProxy::UpdateData(const message::PlayerInfo& info) {
    KESTROW_PATCHABLE(MainPlayerProxy, UpdateData, info);
    // Messages may carry another player's record (a look-up, a legion member): only ours counts.
    if (m_data.id() == 0 || info.playeruid() != m_data.id()) {
        // Before the login reply has set the uid, our own record ends here as well, and the log
        // then shows own uid 0.
        engine::LogWarning(fmt::format("Own account: a record of player {} ignored (own uid {})",
                                       info.playeruid(), m_data.id()));
        return;
    }
    // The first record sets the starting point before the data is stored. An account that arrives
    // at level 12 gets both marks at 12, so AnnounceLevelUp stays silent instead of reporting a
    // rise from nothing to 12.
    if (m_data.level() < 1) {
        SetLastLevel(info.player_level());
    }
    m_data.SetData(info);
    // Here INFO_UPDATE goes out before LEVEL_UP. In a gain the order is the reverse, because
    // GainData announces the level before the caller sends INFO_UPDATE.
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
    AnnounceLevelUp();
}

// Moves both marks together. Called with the current level it ends a pending level-up, and the
// next LEVEL_UP then needs a higher level.
void MainPlayerProxy::SetLastLevel(std::int32_t level) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetLastLevel, level);
    m_lastLevelData.SetData(level);
    m_announcedLevel = level;
}

void MainPlayerProxy::AnnounceLevelUp() {
    const std::int32_t level = m_data.level();
    // The announced level stops repeats. With both marks at 12, a record with level 13 is
    // announced and moves the announced mark to 13. A second record with 13 is silent, although
    // the last level is still 12 and isLevelUpPending stays true.
    if (level <= std::max(m_lastLevelData.level(), m_announcedLevel)) {
        return;
    }
    // Set before sending, so a listener that causes another update during the event does not
    // trigger the same announcement again.
    m_announcedLevel = level;
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<std::int32_t>(names::HallPlayer::LEVEL_UP, level);
    }
}

void MainPlayerProxy::SendPlayerEvent(std::string_view name) {
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(name);
    }
}

// --- gains and costs ---

void MainPlayerProxy::Gain(const google::protobuf::RepeatedPtrField<message::GainModel>& gains) {
    // Gain has three overloads, so the cast is needed to choose which address is taken. Each
    // overload also has its own patch name; here it is "Gain".
    KESTROW_PATCHABLE_OVERLOAD(
        MainPlayerProxy,
        static_cast<void (MainPlayerProxy::*)(const google::protobuf::RepeatedPtrField<message::GainModel>&)>(
            &MainPlayerProxy::Gain),
        "Gain", gains);
    // The whole list is applied before the one INFO_UPDATE, so its listeners do not see a
    // half-applied list. An empty list still sends the event.
    for (const auto& gain : gains) {
        GainData(gain);
    }
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

void MainPlayerProxy::Gain(const google::protobuf::RepeatedPtrField<message::RewardBean>& rewards) {
    KESTROW_PATCHABLE_OVERLOAD(
        MainPlayerProxy,
        static_cast<void (MainPlayerProxy::*)(
            const google::protobuf::RepeatedPtrField<message::RewardBean>&)>(&MainPlayerProxy::Gain),
        "GainRewards", rewards);
    // Rewards are flattened into their gains, and one event covers all of them.
    for (const auto& reward : rewards) {
        for (const auto& gain : reward.gains()) {
            GainData(gain);
        }
    }
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

void MainPlayerProxy::Gain(const message::GainModel& gain) {
    KESTROW_PATCHABLE_OVERLOAD(
        MainPlayerProxy,
        static_cast<void (MainPlayerProxy::*)(const message::GainModel&)>(&MainPlayerProxy::Gain), "GainOne",
        gain);
    GainData(gain);
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

// Changes the data without sending INFO_UPDATE, which is left to the Gain overloads. A new kind of
// gain needs a case here and, if it can be spent, one in CostData.
void MainPlayerProxy::GainData(const message::GainModel& g) {
    switch (g.gainstype()) {
        case message::Const::ITEM:
            m_data.IncreaseItem(g.smalltype(), g.amount());
            break;
        case message::Const::CURRENCY:
            // For a currency the small type is the number of the currency, so it converts straight
            // to the enum.
            m_data.IncreaseCurrency(static_cast<app::CurrencyType>(g.smalltype()), g.amount());
            break;
        case message::Const::Exp:
            // Small type 0 means the account's own experience; another value is passed on as the
            // profession whose experience grows.
            if (g.smalltype() == 0) {
                // The level before the gain becomes the last level. At level 13, a gain that
                // reaches 14 leaves the last level at 13 and announces 14; a gain that stays
                // within 13 announces nothing. An earlier level-up that was still pending is
                // overwritten by this.
                SetLastLevel(m_data.level());
                m_data.IncreaseExp(g.amount());
                AnnounceLevelUp();
            } else if (data::IProfessionExpHolder* professions = data::ProfessionExpHolder()) {
                // Without a holder for profession experience the gain is not applied here.
                professions->AddProfessionExp(g.smalltype(), g.amount());
            }
            break;
        case message::Const::Gun:
            m_data.IncreaseGun(g.uniqueid(), g.smalltype(), {g.extension().begin(), g.extension().end()});
            break;
        case message::Const::PROFESSION_ACCESSORY:
            m_data.IncreaseAccessory(g.uniqueid(), g.smalltype());
            break;
        case message::Const::GUN_PART:
            m_data.IncreasePart(g.uniqueid(), g.smalltype());
            break;
        default:
            break;  // the owners of the other kinds apply them from their own replies
    }
}

// The counterpart of Gain. Amounts are subtracted, so a cost of 30 is listed as 30, not as -30,
// and one INFO_UPDATE follows the whole list.
void MainPlayerProxy::Cost(const google::protobuf::RepeatedPtrField<message::GainModel>& costs) {
    KESTROW_PATCHABLE(MainPlayerProxy, Cost, costs);
    for (const auto& cost : costs) {
        CostData(cost);
    }
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

void MainPlayerProxy::CostData(const message::GainModel& c) {
    switch (c.gainstype()) {
        case message::Const::ITEM:
            m_data.DecreaseItem(c.smalltype(), c.amount());
            break;
        case message::Const::CURRENCY:
            m_data.DecreaseCurrency(static_cast<app::CurrencyType>(c.smalltype()), c.amount());
            break;
        case message::Const::Exp:
            if (c.smalltype() == 0) {
                // The level before the cost becomes the last level. If the level then falls, it is
                // below that mark, so isLevelUpPending is false and nothing is announced.
                SetLastLevel(m_data.level());
                m_data.DecreaseExp(c.amount());
            } else if (data::IProfessionExpHolder* professions = data::ProfessionExpHolder()) {
                professions->RemoveProfessionExp(c.smalltype(), c.amount());
            }
            break;
        case message::Const::Gun:
            // A gun is taken away by its unique id alone, since the account may hold several of
            // the same type.
            m_data.DecreaseGun(c.uniqueid());
            break;
        case message::Const::PROFESSION_ACCESSORY:
            m_data.DecreaseAccessory(c.uniqueid());
            break;
        default:
            break;
    }
}

void MainPlayerProxy::SetEventTicket(std::int64_t count) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetEventTicket, count);
    // Sets the total and does not add to it, unlike the currency case in GainData: passing 5
    // leaves 5 tickets whatever the count was before.
    m_data.SetCurrency(app::CurrencyType::EVENT_TICKET, count);
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

void MainPlayerProxy::SetPlayerState(data::PlayerState state) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetPlayerState, state);
    m_data.SetState(state);
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
}

data::PlayerState MainPlayerProxy::playerState() const {
    KESTROW_PATCHABLE(MainPlayerProxy, playerState);
    return m_data.state();
}

// Both the reply to a build change and the login snapshot end up here, so SQUAD_CHANGED is sent
// for either source.
void MainPlayerProxy::UpdateMainPlayerBuild(const message::BattleBuildInfo& info) {
    KESTROW_PATCHABLE(MainPlayerProxy, UpdateMainPlayerBuild, info);
    m_build.SetData(info);
    SendPlayerEvent(names::HallPlayer::SQUAD_CHANGED);
}

void MainPlayerProxy::UpdateAvatarData(const message::AvatarReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, UpdateAvatarData, reply);
    // The span borrows the reply's own storage, so it is valid only as long as the reply.
    m_avatar.SetData(
        std::span<const std::int32_t>(reply.id().data(), static_cast<std::size_t>(reply.id().size())));
    // The selected id arrives apart from the list of avatars. Both are stored before the event, so
    // listeners see a list and a selection from the same reply.
    m_avatar.SetSelectAvatar(reply.selectedid());
    SendPlayerEvent(names::HallPlayer::AVATAR_CHANGED);
}

void MainPlayerProxy::UpdateLevelChest(
    const google::protobuf::RepeatedPtrField<message::PlayerLevelChest>& chests) {
    KESTROW_PATCHABLE_OVERLOAD(MainPlayerProxy,
                               static_cast<void (MainPlayerProxy::*)(
                                   const google::protobuf::RepeatedPtrField<message::PlayerLevelChest>&)>(
                                   &MainPlayerProxy::UpdateLevelChest),
                               "UpdateLevelChests", chests);
    // Levels that are not in the list of chests keep what they have; this is not a reset of all
    // levels.
    for (const auto& chest : chests) {
        UpdateLevelChest(
            chest.playerlevelid(),
            std::span<const std::int32_t>(chest.receivedchestindex().data(),
                                          static_cast<std::size_t>(chest.receivedchestindex().size())));
    }
}

void MainPlayerProxy::UpdateLevelChest(std::int32_t playerLevelID, std::span<const std::int32_t> received) {
    KESTROW_PATCHABLE_OVERLOAD(
        MainPlayerProxy,
        static_cast<void (MainPlayerProxy::*)(std::int32_t, std::span<const std::int32_t>)>(
            &MainPlayerProxy::UpdateLevelChest),
        "UpdateLevelChest", playerLevelID, received);
    // A level id that is not in m_levelList changes nothing and gives no message. The list must
    // therefore have been built before chest data arrives, which ConnectHub takes care of if
    // OnInit found no rows.
    for (const auto& level : m_levelList) {
        if (level->level() == playerLevelID) {
            level->SetChest(received);
        }
    }
}

// Runs for the first snapshot and does nothing on later ones, so lock states changed in between
// are not reset.
void MainPlayerProxy::ResetLockFunctionOnce() {
    KESTROW_PATCHABLE(MainPlayerProxy, ResetLockFunctionOnce);
    if (m_isFirstResetLockDone) {
        return;
    }
    for (auto& [id, lock] : m_lockFunctions) {
        lock.ResetLockState();
    }
    // Set even if the table was empty. The table has to be filled before the first call, because
    // locks built later are not reset by this method.
    m_isFirstResetLockDone = true;
}

void MainPlayerProxy::SendNewFunctionUnlock(std::int32_t id) {
    KESTROW_PATCHABLE(MainPlayerProxy, SendNewFunctionUnlock, id);
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<std::int32_t>(names::HallPlayer::NEW_FUNCTION_UNLOCK, id);
    }
}

void MainPlayerProxy::BuildLevelList() {
    m_levelList.clear();
    // Without configuration rows the list stays empty, and that is what ConnectHub tests to decide
    // on a second build.
    if (const auto* rows = config::TablePlayerLevel::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            auto level = std::make_shared<data::MainPlayerLevelData>();
            level->SetData(id);
            m_levelList.push_back(std::move(level));
        }
    }
    // The comparison puts the higher level first: for a = 5 and b = 3 it asks whether 3 < 5 and so
    // places 5 ahead of 3.
    std::stable_sort(m_levelList.begin(), m_levelList.end(),
                     [](const auto& a, const auto& b) { return b->level() < a->level(); });
}

void MainPlayerProxy::BuildLockFunctions() {
    m_lockFunctions.clear();
    if (const auto* rows = config::TableFunctionUnlock::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            // The index operator creates the entry if it is absent, and SetData then fills it from
            // the same id.
            m_lockFunctions[id].SetData(id);
        }
    }
}

// --- requests ---

void MainPlayerProxy::ChangeName(std::string_view name, std::function<void()> succeedCallback) {
    KESTROW_PATCHABLE(MainPlayerProxy, ChangeName, name, succeedCallback);
    message::ChangeNameRequest request;
    request.set_userid(m_data.id());
    request.set_name(std::string(name));
    // Nothing is stored yet. The callback moves into the reply handler and waits there, so the
    // name on display stays the old one until the server agrees.
    Ask<message::ChangeNameReply>(
        ids::ChangeNameRequest, request, ids::ChangeNameReply,
        [this, succeedCallback = std::move(succeedCallback)](const message::ChangeNameReply& reply) {
            OnChangeNameReply(reply, succeedCallback);
        });
}

void MainPlayerProxy::OnChangeNameReply(const message::ChangeNameReply& reply,
                                        const std::function<void()>& succeedCallback) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnChangeNameReply, reply, succeedCallback);
    // A refused rename keeps the old name and never reports success.
    if (reply.result() != 0) {
        engine::LogWarning(fmt::format("Own account: rename refused ({})", reply.result()));
        return;
    }
    // The name is taken from the reply, not from the request, so the stored name is the one the
    // server reports.
    m_data.SetName(reply.name());
    m_data.changeNameTimes = reply.changenametimes();
    SendPlayerEvent(names::HallPlayer::INFO_UPDATE);
    // Runs last, when the new name is stored and listeners have been told. The test is needed
    // because calling an empty std::function throws std::bad_function_call.
    if (succeedCallback) {
        succeedCallback();
    }
}

// Called directly or as the follow-up that ConnectHub hands to the hub. The record is replaced
// when the reply comes, and BATTLE_RECORD_REPLY tells screens to read it.
void MainPlayerProxy::BattleRecordRequest() {
    KESTROW_PATCHABLE(MainPlayerProxy, BattleRecordRequest);
    Ask<message::BattleRecordReply>(
        ids::BattleRecordRequest, message::BattleRecordRequest(), ids::BattleRecordReply,
        [this](const message::BattleRecordReply& reply) { OnBattleRecordReply(reply); });
}

void MainPlayerProxy::OnBattleRecordReply(const message::BattleRecordReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnBattleRecordReply, reply);
    m_battleStatisticsData.SetData(&reply);
    SendPlayerEvent(names::Season::BATTLE_RECORD_REPLY);
}

// The request names the profession and the consumable together. The stored build changes in the
// reply handler, not here.
void MainPlayerProxy::ChangeMainPlayerBuild(std::int32_t professionID, std::int32_t consumableID) {
    KESTROW_PATCHABLE(MainPlayerProxy, ChangeMainPlayerBuild, professionID, consumableID);
    message::ChangeBattleBuildRequest request;
    request.mutable_buildinfo()->set_consumableid(consumableID);
    request.mutable_buildinfo()->set_professionid(professionID);
    Ask<message::ChangeBattleBuildReply>(
        ids::ChangeBattleBuildRequest, request, ids::ChangeBattleBuildReply,
        [this](const message::ChangeBattleBuildReply& reply) { OnChangeBattleBuildReply(reply); });
}

// Fills in the half that is not changing from the stored build. With profession 3 and consumable 7
// stored, a change to consumable 9 sends 3 and 9. ChangeBattleBuildProfession does the same the
// other way round.
void MainPlayerProxy::ChangeBattleBuildConsumable(std::int32_t consumableID) {
    KESTROW_PATCHABLE(MainPlayerProxy, ChangeBattleBuildConsumable, consumableID);
    ChangeMainPlayerBuild(m_build.professionID(), consumableID);
}

void MainPlayerProxy::ChangeBattleBuildProfession(std::int32_t professionID) {
    KESTROW_PATCHABLE(MainPlayerProxy, ChangeBattleBuildProfession, professionID);
    ChangeMainPlayerBuild(professionID, m_build.consumableID());
}

void MainPlayerProxy::OnChangeBattleBuildReply(const message::ChangeBattleBuildReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnChangeBattleBuildReply, reply);
    // A reply without the build says nothing about it: the stored one stays.
    if (!reply.has_buildinfo()) {
        engine::LogWarning("Own account: a build reply without the build kept the stored build");
        return;
    }
    // Goes through the common update, so a changed build is announced just like one from a
    // snapshot.
    UpdateMainPlayerBuild(reply.buildinfo());
}

void MainPlayerProxy::ChangeAvatar(std::int32_t id) {
    KESTROW_PATCHABLE(MainPlayerProxy, ChangeAvatar, id);
    message::AvatarSelectRequest request;
    request.set_id(id);
    Ask<message::AvatarSelectReply>(
        ids::AvatarSelectRequest, request, ids::AvatarSelectReply,
        [this](const message::AvatarSelectReply& reply) { OnAvatarSelectReply(reply); });
}

void MainPlayerProxy::OnAvatarSelectReply(const message::AvatarSelectReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnAvatarSelectReply, reply);
    // The selection is taken from the reply's id. The list of avatars is not touched.
    m_avatar.SetSelectAvatar(reply.id());
    SendPlayerEvent(names::HallPlayer::AVATAR_CHANGED);
}

void MainPlayerProxy::PlayerLevelChestReceiveRequest(std::int32_t playerLevelID, std::int32_t chestIndex) {
    KESTROW_PATCHABLE(MainPlayerProxy, PlayerLevelChestReceiveRequest, playerLevelID, chestIndex);
    message::PlayerLevelChestReceiveReq request;
    request.set_playerlevelid(playerLevelID);
    request.set_chestindex(chestIndex);
    Ask<message::PlayerLevelChestReceiveRep>(
        ids::PlayerLevelChestReceiveReq, request, ids::PlayerLevelChestReceiveRep,
        [this](const message::PlayerLevelChestReceiveRep& reply) { OnLevelChestReply(reply); });
}

void MainPlayerProxy::OnLevelChestReply(const message::PlayerLevelChestReceiveRep& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnLevelChestReply, reply);
    const auto& chest = reply.receivedchest();
    // The reply lists the chests already received for that level, and the same path as for the
    // snapshot stores them.
    UpdateLevelChest(chest.playerlevelid(), std::span<const std::int32_t>(
                                                chest.receivedchestindex().data(),
                                                static_cast<std::size_t>(chest.receivedchestindex().size())));
    // Chest state and gains are both in place before ON_RECEIVE_CHEST is sent, so a listener that
    // opens a reward view reads the new amounts. INFO_UPDATE has gone out by then as well.
    Gain(reply.gains());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::PlayerLevelChestReceiveRep>(names::HallPlayer::ON_RECEIVE_CHEST, reply);
    }
}

#if KESTROW_DEVELOPER_TOOLS
void MainPlayerProxy::SendCheatCode(std::string_view cheatCode, bool needLog) {
    KESTROW_PATCHABLE(MainPlayerProxy, SendCheatCode, cheatCode, needLog);
    message::CheatRequest request;
    request.set_cheatcode(std::string(cheatCode));
    Ask<message::CheatReply>(ids::CheatRequest, request, ids::CheatReply,
                             [this](const message::CheatReply& reply) { OnCheatReply(reply); });
}

void MainPlayerProxy::OnCheatReply(const message::CheatReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnCheatReply, reply);
    if (reply.result() != 0) {
        // A refused code shows a box looked up by the result number, and the receivers are not
        // called.
        ShowBox(context(), MessageBox::Get(reply.result()));
        return;
    }
    // The reply's player record reached the account through the capture.
    for (const CheatReceiver& receiver : m_cheatReceivers) {
        // Receivers are kept in one slot per owner, and slots that were not set are empty. The
        // test skips them.
        if (receiver) {
            receiver(reply);
        }
    }
}

#endif

void MainPlayerProxy::SetCheatReceiver(CheatOwner owner, CheatReceiver receiver) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetCheatReceiver, owner, receiver);
    // A second call for the same owner replaces the first receiver, and an empty function removes
    // it. The enum value is used directly as the index, so a new owner needs a slot in
    // m_cheatReceivers. This stays outside the developer switch, so callers can register in any
    // build.
    m_cheatReceivers[static_cast<std::size_t>(owner)] = std::move(receiver);
}

// --- handlers ---

void MainPlayerProxy::OnPlayerLoginReply(const message::PlayerLoginReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnPlayerLoginReply, reply);
    // A refused login names no account of ours.
    if (reply.result() != 0) {
        return;
    }
    // From here on UpdateData accepts records, and only those with this uid.
    m_data.SetID(reply.playeruid());
}

void MainPlayerProxy::OnTutorialStepReply(const message::PlayerTutorialStepUpdateReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnTutorialStepReply, reply);
    m_data.SetTutorStepFromServer(&reply.segmentinfo());
}

void MainPlayerProxy::OnGainModelPush(const message::GainModelPush& push) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnGainModelPush, push);
    // Pushes of other types are ignored completely: their gains are not applied and no box
    // appears.
    if (push.type() != message::Const::PURCHASE) {
        return;
    }
    // Applied before the box is shown, so the account already has the new amounts when the player
    // reads it.
    Gain(push.gains());
    ShowBox(context(), MessageBox::Get("", "PURCHASE_CONFIRM_MESSAGE_ENERGY"));
}

// The reply's content is not needed, so this just forwards to OnKickOut, which can also be called
// without a message.
void MainPlayerProxy::OnKickOutReply(const message::KickOutPlayerReply& /*reply*/) {
    OnKickOut();
}

void MainPlayerProxy::OnKickOut() {
    KESTROW_PATCHABLE(MainPlayerProxy, OnKickOut);
    if (auto* network = GetNetworkManager()) {
        // The connections are closed at once and do not wait for the player to answer the box.
        network->DisconnectAll();
    }
    // A kicked-out player has no battle to choose a server for.
    if (auto* pings = GetProxy<app::PingProxy>()) {
        pings->StopPings();
    }
    ShowBox(context(),
            MessageBox::Get("MSGBOX_PLAYER_BE_KICKED_OUT_TITLE", "MSGBOX_PLAYER_BE_KICKED_OUT_REPLY",
                            std::nullopt, false, app::event::EMessageBoxType::Normal,
                            app::event::EMessageBoxStyle::OK, engine::ui::TextAnchor::MiddleCenter,
                            MessageBox::ResultCallback([](app::event::MessageBoxResult result) {
                                // The application quits when the result is OK; another result
                                // leaves it running, without its connections.
                                if (result.result == app::event::EMessageBoxResult::OK) {
                                    engine::Application::Quit();
                                }
                            }))
                .EndsRun());
}

// --- the hub ---

void MainPlayerProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(MainPlayerProxy, ConnectHub, hub);
    // The proxy may have been made before the tables were read.
    if (m_levelList.empty()) {
        BuildLevelList();
    }
    // Each table is tested on its own and rebuilt only if empty, so chest and lock states already
    // stored are not wiped.
    if (m_lockFunctions.empty()) {
        BuildLockFunctions();
    }
    // The hub stores this callback, so it holds a weak pointer: the hub does not extend the
    // proxy's life, and a call after the proxy is gone does nothing.
    std::weak_ptr<framework::ProxyBase> weak = weak_from_this();
    hub.SetFollowUp(app::HallInfoProxy::FollowUp::BattleRecord, [weak] {
        if (auto alive = weak.lock()) {
            static_cast<MainPlayerProxy&>(*alive).BattleRecordRequest();
        }
    });
}

void MainPlayerProxy::SetTutorStepFromServer(
    const google::protobuf::RepeatedPtrField<message::SegmentMsg>& segments) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetTutorStepFromServer, segments);
    // Same target as the tutorial reply and the snapshot, for callers that hold just the list of
    // segments. No event is sent on any of the three paths.
    m_data.SetTutorStepFromServer(&segments);
}

void MainPlayerProxy::SetNoviceState(data::NoviceState state) {
    KESTROW_PATCHABLE(MainPlayerProxy, SetNoviceState, state);
    m_data.noviceState = state;
    // The state is stored for all values, but only Old also resets the tutorial data.
    if (state == data::NoviceState::Old) {
        m_data.ResetTutorialFromOldNoviceState();
    }
}

void MainPlayerProxy::OnSnapshotTutorialSegments(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnSnapshotTutorialSegments, reply);
    // A repeated field cannot tell "absent" from "empty", so unlike the build and the avatars
    // there is no presence test here. An empty list is passed on as it is.
    m_data.SetTutorStepFromServer(&reply.segmentinfo());
}

// A snapshot without the build or the avatars says nothing about them: the stored ones stay.
void MainPlayerProxy::OnSnapshotBattleBuild(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnSnapshotBattleBuild, reply);
    if (reply.has_battlebuildinfo()) {
        UpdateMainPlayerBuild(reply.battlebuildinfo());
    }
}

void MainPlayerProxy::OnSnapshotAvatars(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnSnapshotAvatars, reply);
    if (reply.has_avatarinfo()) {
        UpdateAvatarData(reply.avatarinfo());
    }
}

void MainPlayerProxy::OnSnapshotLevelChests(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnSnapshotLevelChests, reply);
    // Goes through the list overload, so levels the snapshot does not mention stay as they are.
    UpdateLevelChest(reply.receivedplayerlevelchests());
}

void MainPlayerProxy::OnSnapshotResetFunctionLocks(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MainPlayerProxy, OnSnapshotResetFunctionLocks, reply);
    // The snapshot serves as the moment for the reset; its content is not read.
    ResetLockFunctionOnce();
}

}  // namespace kestrow::hall
