/*
 * Keeps the professions and the player's chips, and serves them to other code through the data
 * interfaces registered in OnInit. A request changes no record until its reply handler runs, apart
 * from RefreshAccessory, which empties the chips at once. The handlers apply the server's records,
 * book costs and gains on the account and announce the change with events. m_professions owns the
 * profession objects, while m_byId and m_allData point to them and have to be kept in step. Builds
 * name chips by unique id, so removing a chip also means emptying the slot that carries it.
 */
#include "hall/arsenal/ProfessionProxy.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/ui/Toast.h"
#include "config/constants/CommonConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/goods/GainsToast.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/shell/MainPlayerProxy.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// What scripts may call: the players' requests and plain queries. The record intake, the build
// application and the chip bookkeeping stay with the hall's own code.
KESTROW_SCRIPT_METHOD(ProfessionProxy, ProfessionLevelUp);
KESTROW_SCRIPT_METHOD(ProfessionProxy, ProfessionExpExchange);
KESTROW_SCRIPT_METHOD(ProfessionProxy, UnlockProfession);
KESTROW_SCRIPT_METHOD(ProfessionProxy, ChangeBuildGunPrimary);
KESTROW_SCRIPT_METHOD(ProfessionProxy, ChangeBuildGunSecondary);
KESTROW_SCRIPT_METHOD(ProfessionProxy, ChangeBuildAccessory);
KESTROW_SCRIPT_METHOD(ProfessionProxy, ChangeBuildSkill);
KESTROW_SCRIPT_METHOD(ProfessionProxy, UnlockSkill);
KESTROW_SCRIPT_METHOD(ProfessionProxy, UpgradeAccessory);
// The three queries from here on change no record; the methods listed before them each send a
// request to the server.
KESTROW_SCRIPT_METHOD(ProfessionProxy, GetAccessorySuitSlotCount);
KESTROW_SCRIPT_METHOD(ProfessionProxy, GetIndex);
KESTROW_SCRIPT_METHOD(ProfessionProxy, allUnlockProfTotalCups);

namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using EConnection = net::EConnection;
using BuildType = data::ProfessionBuildType;

using arsenal::Report;

// Without a toast the gains are simply not shown. This is display only: the caller books them on
// the account itself.
void ToastGains(app::Toast* toast, const google::protobuf::RepeatedPtrField<message::GainModel>& gains) {
    if (toast != nullptr) {
        data::GoodsDataCollection goods;
        goods.SetData(gains);
        data::ShowGains(*toast, goods);
    }
}

}  // namespace

ProfessionProxy::ProfessionProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionProxy);
}

ProfessionProxy::~ProfessionProxy() = default;

void ProfessionProxy::OnInit() {
    KESTROW_PATCHABLE(ProfessionProxy, OnInit);
    Proxy::OnInit();
    // shared_from_this() needs a shared_ptr that already owns the proxy and throws otherwise, so
    // this can't move into the constructor.
    auto self = std::static_pointer_cast<ProfessionProxy>(shared_from_this());
    data::SetProfessionStore(std::static_pointer_cast<const data::IProfessionStore>(self));
    data::SetChipHolder(std::static_pointer_cast<data::IChipHolder>(self));
    data::SetChipCarriers(std::static_pointer_cast<const data::IChipCarriers>(self));
    data::SetProfessionExpHolder(std::static_pointer_cast<data::IProfessionExpHolder>(self));
    data::SetProfessionRecords(std::static_pointer_cast<data::IProfessionRecords>(self));
    data::SetProfessionNames(std::static_pointer_cast<const data::IProfessionNames>(self));
    // Fills the lists with the table's defaults, so that the interfaces registered above have
    // professions to offer before a server record arrives.
    InitData();
}

// Each interface is cleared only while it still leads to this object. If another proxy has
// registered itself in the meantime, its registration stays untouched.
void ProfessionProxy::OnDestroy() {
    KESTROW_PATCHABLE(ProfessionProxy, OnDestroy);
    Proxy::OnDestroy();
    if (app::FindFace<const data::IProfessionStore>() == static_cast<const data::IProfessionStore*>(this)) {
        data::SetProfessionStore({});
    }
    if (app::FindFace<data::IChipHolder>() == static_cast<data::IChipHolder*>(this)) {
        data::SetChipHolder({});
    }
    if (app::FindFace<const data::IChipCarriers>() == static_cast<const data::IChipCarriers*>(this)) {
        data::SetChipCarriers({});
    }
    if (app::FindFace<data::IProfessionExpHolder>() == static_cast<data::IProfessionExpHolder*>(this)) {
        data::SetProfessionExpHolder({});
    }
    if (app::FindFace<data::IProfessionRecords>() == static_cast<data::IProfessionRecords*>(this)) {
        data::SetProfessionRecords({});
    }
    if (app::FindFace<const data::IProfessionNames>() == static_cast<const data::IProfessionNames*>(this)) {
        data::SetProfessionNames({});
    }
}

// Starts again from the config table, one default profession per row, which later server records
// overwrite by id. Clearing m_professions destroys the objects, so raw pointers handed out earlier
// are dead from here on. The same holds for those in m_allData until InitAllData rebuilds it, so
// nothing may read that list in between. The chips are not touched. Without a table both lists end
// up empty.
void ProfessionProxy::InitData() {
    KESTROW_PATCHABLE(ProfessionProxy, InitData);
    m_professions.clear();
    m_byId.clear();
    if (const auto* rows = config::TableProfessionData::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            Add(id).SetDataDefault(id);
        }
    }
    InitAllData();
}

// The profession is held by unique_ptr, so its address stays the same as the list grows, which
// m_byId and m_allData rely on. There is no test for a duplicate id: callers make sure that the id
// is new. They also fill the returned object and then call InitAllData, because m_allData does not
// learn of it here.
data::ProfessionData& ProfessionProxy::Add(std::int32_t id) {
    auto& profession = m_professions.emplace_back(std::make_unique<data::ProfessionData>());
    m_byId[id] = profession.get();
    return *profession;
}

// Gives a profession that may be changed, where GetData gives a const one; null for an unknown id.
data::ProfessionData* ProfessionProxy::Find(std::int32_t id) {
    const auto it = m_byId.find(id);
    return it != m_byId.end() ? it->second : nullptr;
}

// Rebuilds the list in show order from the owned professions. It has to run after professions are
// added and filled, since the sort reads their table rows.
void ProfessionProxy::InitAllData() {
    m_allData.clear();
    for (const auto& profession : m_professions) {
        m_allData.push_back(profession.get());
    }
    // A profession without a table row counts as 0: show orders 20, none and 10 come out as none,
    // 10, 20.
    auto order = [](const data::ProfessionData* p) { return p->table() ? p->table()->showOrder : 0; };
    // std::sort is not stable, so professions with equal show orders may come out in either order.
    std::sort(m_allData.begin(), m_allData.end(),
              [&order](const auto* a, const auto* b) { return order(a) < order(b); });
}

// --- queries ---

const data::ProfessionData* ProfessionProxy::GetData(std::int32_t id) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetData, id);
    const auto it = m_byId.find(id);
    return it != m_byId.end() ? it->second : nullptr;
}

std::string ProfessionProxy::ProfessionName(std::int32_t professionId) const {
    KESTROW_PATCHABLE(ProfessionProxy, ProfessionName, professionId);
    const data::ProfessionData* profession = GetData(professionId);
    // An unknown id gives an empty name, so callers get a string in either case.
    return profession != nullptr ? profession->name() : std::string();
}

std::vector<const data::ProfessionData*> ProfessionProxy::GetAllData() const {
    KESTROW_PATCHABLE(ProfessionProxy, GetAllData);
    // A copy of the list with const pointers, in show order. Changing the copy does not affect
    // m_allData, and the professions still belong to the proxy.
    return {m_allData.begin(), m_allData.end()};
}

// Keeps the show order of m_allData and leaves out the locked professions, which are in that list
// as well.
std::vector<const data::ProfessionData*> ProfessionProxy::GetOwnProfessions() const {
    KESTROW_PATCHABLE(ProfessionProxy, GetOwnProfessions);
    std::vector<const data::ProfessionData*> own;
    for (const auto* profession : m_allData) {
        if (!profession->isLocked()) {
            own.push_back(profession);
        }
    }
    return own;
}

// The index counts in show order. An index outside the list, negative ones included, gives null.
const data::ProfessionData* ProfessionProxy::GetDataByIndex(std::int32_t index) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetDataByIndex, index);
    if (index < 0 || static_cast<std::size_t>(index) >= m_allData.size()) {
        return nullptr;
    }
    return m_allData[static_cast<std::size_t>(index)];
}

// The position in m_professions, which is the order of adding, so it need not agree with the show
// order that GetDataByIndex uses. An unknown id gives the size of the list: with 5 professions the
// answer is 5, not -1.
std::int32_t ProfessionProxy::GetIndex(std::int32_t professionID) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetIndex, professionID);
    const auto it = std::find_if(m_professions.begin(), m_professions.end(),
                                 [professionID](const auto& p) { return p->id() == professionID; });
    return static_cast<std::int32_t>(it - m_professions.begin());
}

std::int32_t ProfessionProxy::allUnlockProfTotalCups() const {
    KESTROW_PATCHABLE(ProfessionProxy, allUnlockProfTotalCups);
    // Summed in 64 bits so that the total can't wrap before it is clamped: two unlocked
    // professions with 1,500,000,000 cups each make 3,000,000,000, which is returned as
    // 2,147,483,647. A negative total becomes 0.
    std::int64_t cups = 0;
    for (const auto* profession : m_allData) {
        if (!profession->isLocked()) {
            cups += profession->cups();
        }
    }
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(cups, 0, std::numeric_limits<std::int32_t>::max()));
}

std::unique_ptr<data::ProfessionData> ProfessionProxy::GetBattleData(std::int32_t promoteID,
                                                                     std::int32_t levelID) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetBattleData, promoteID, levelID);
    // A separate object that is not entered in m_professions. The caller owns it, and changing it
    // leaves the player's own record alone.
    auto profession = std::make_unique<data::ProfessionData>();
    profession->SetData(promoteID, levelID);
    return profession;
}

config::TableProfessionModel::RowPtr ProfessionProxy::GetProfessionModelTable(std::int32_t professionID,
                                                                              std::int32_t skinID) {
    KESTROW_PATCHABLE_STATIC(ProfessionProxy, GetProfessionModelTable, professionID, skinID);
    // The table is keyed by row id, so the pair of ids has to be searched for row by row. The
    // first match is returned, and null when there is none or the table is absent.
    if (const auto* rows = config::TableProfessionModel::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            if (row->professionID == professionID && row->skinID == skinID) {
                return row;
            }
        }
    }
    return nullptr;
}

const data::ProfessionSkillGroupData* ProfessionProxy::GetSkillGroup(std::int32_t skillGroupID) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetSkillGroup, skillGroupID);
    // Asks the professions one after another, locked ones included, and stops at the first that
    // has the group.
    for (const auto& profession : m_professions) {
        if (const auto* group = profession->GetSkillGroup(skillGroupID)) {
            return group;
        }
    }
    return nullptr;
}

// The first argument is the id of a skill group and the second that of a skill inside it. A
// missing group and a missing skill are reported separately, and both give null.
const data::ProfessionSkillData* ProfessionProxy::GetProfessionSkillData(std::int32_t professionSkillId,
                                                                         std::int32_t skillId) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetProfessionSkillData, professionSkillId, skillId);
    const auto* group = GetSkillGroup(professionSkillId);
    if (group == nullptr) {
        Report("id={0} ProfessionSkillGroupData is null !!", professionSkillId);
        return nullptr;
    }
    for (const auto& skill : group->skills()) {
        if (skill->id() == skillId) {
            return skill.get();
        }
    }
    Report("id={0} ProfessionSkillData is null !!", professionSkillId);
    return nullptr;
}

// Returns the live map and not a copy: later additions and removals show through the reference,
// and removing a chip invalidates iterators to it.
const std::map<std::int64_t, std::shared_ptr<data::AccessoryData>>& ProfessionProxy::accessories() const {
    KESTROW_PATCHABLE(ProfessionProxy, accessories);
    return m_accessories;
}

// The same chip as GetChip returns, seen through the read-only interface.
std::shared_ptr<const data::IProfessionChip> ProfessionProxy::GetAccessoryData(std::int64_t uniqueId) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetAccessoryData, uniqueId);
    return GetChip(uniqueId);
}

// The result shares ownership, so a caller may go on using the chip after it has left the map.
// Being in the map is what counts as owned here.
std::shared_ptr<data::AccessoryData> ProfessionProxy::GetChip(std::int64_t uniqueId) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetChip, uniqueId);
    const auto it = m_accessories.find(uniqueId);
    return it != m_accessories.end() ? it->second : nullptr;
}

// The map is ordered by unique id, so the chips are copied out and sorted with CompareTo. That
// happens on the concrete type, and the pointers are converted to the interface at the end. Chips
// that compare equal may come out in either order.
std::vector<std::shared_ptr<const data::IProfessionChip>> ProfessionProxy::GetSortedAccessories() const {
    KESTROW_PATCHABLE(ProfessionProxy, GetSortedAccessories);
    std::vector<std::shared_ptr<data::AccessoryData>> chips;
    chips.reserve(m_accessories.size());
    for (const auto& [uid, chip] : m_accessories) {
        chips.push_back(chip);
    }
    std::sort(chips.begin(), chips.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    return {chips.begin(), chips.end()};
}

// Passes the key unchanged to the match function and returns the first profession in show order
// that it accepts, or null.
const data::ProfessionData* ProfessionProxy::FindProfession(ProfessionMatch match, std::int64_t key) const {
    KESTROW_PATCHABLE(ProfessionProxy, FindProfession, match, key);
    for (const auto* profession : m_allData) {
        if (match(*profession, key)) {
            return profession;
        }
    }
    return nullptr;
}

data::GunCarrier ProfessionProxy::CarrierOf(std::int64_t gunUID) const {
    KESTROW_PATCHABLE(ProfessionProxy, CarrierOf, gunUID);
    // Without this test an id of 0 would match a profession whose gun slot also holds 0.
    if (gunUID <= 0) {
        return {};
    }
    for (const auto* profession : m_allData) {
        if (profession->primaryGunUID() == gunUID) {
            // The flag tells the slot: true for the primary gun, false for the secondary. The
            // first carrier in show order wins, and its primary slot is compared before its
            // secondary.
            return {profession->id(), true};
        }
        if (profession->secondaryGunUID() == gunUID) {
            return {profession->id(), false};
        }
    }
    return {};
}

// Builds store chip ids by slot, so the search goes through the slots of the professions until it
// meets the chip. The answer is -1 when no build carries it.
std::int32_t ProfessionProxy::ProfessionCarrying(std::int64_t chipUid) const {
    KESTROW_PATCHABLE(ProfessionProxy, ProfessionCarrying, chipUid);
    for (const auto& profession : m_professions) {
        for (const auto& [slot, uid] : profession->build().accessories()) {
            if (uid == chipUid) {
                return profession->id();
            }
        }
    }
    return -1;
}

// Counts the different slots that the player's chips of the same suit can fill, this chip's own
// slot included, and stops counting at 3. For a chip in slot 1, others of its suit in slots 2 and
// 2 give 2; slots 2 and 3 give 3; slots 2, 3 and 4 still give 3. With no others the answer is 1,
// and so it is for a chip that is not owned.
std::int32_t ProfessionProxy::GetAccessorySuitSlotCount(std::int64_t uid) const {
    KESTROW_PATCHABLE(ProfessionProxy, GetAccessorySuitSlotCount, uid);
    const auto chip = GetChip(uid);
    if (!chip) {
        Report("Chips: suit slots asked for chip {0}, which is not owned: 1", uid);
        return 1;
    }
    std::int32_t firstSlot = -1;
    std::int32_t others = 0;
    bool oneSlot = true;
    for (const auto& [otherUID, other] : m_accessories) {
        // The slot comparison also skips the chip itself, which is in the map being walked.
        if (other->suitID() != chip->suitID() || other->slotID() == chip->slotID()) {
            continue;
        }
        // The first chip found sets the slot that later ones are compared with. One different slot
        // is enough to clear oneSlot, and it stays cleared.
        if (others++ == 0) {
            firstSlot = other->slotID();
        } else if (other->slotID() != firstSlot) {
            oneSlot = false;
        }
    }
    if (others == 0) {
        return 1;
    }
    // Here others is at least 1: if they share one slot, that makes two with the chip's own.
    return others == 1 || oneSlot ? 2 : 3;
}

// Getter and setter share one C++ name, so the patch macros get the exact overload and a separate
// script name for each.
std::int32_t ProfessionProxy::selectedConsumableID() const {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<std::int32_t (ProfessionProxy::*)() const>(&ProfessionProxy::selectedConsumableID),
        "selectedConsumableID");
    return m_selectedConsumableID;
}

// Stores the id as given: it is not checked against the player's items, and no event is sent.
void ProfessionProxy::selectedConsumableID(std::int32_t id) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<void (ProfessionProxy::*)(std::int32_t)>(&ProfessionProxy::selectedConsumableID),
        "setSelectedConsumableID", id);
    m_selectedConsumableID = id;
}

data::ConsumableData* ProfessionProxy::selectedConsumable() const {
    KESTROW_PATCHABLE(ProfessionProxy, selectedConsumable);
    // An id of 0 stands for no selection.
    if (m_selectedConsumableID == 0) {
        return nullptr;
    }
    data::IItemHolder* items = data::ItemHolder();
    // The item is looked up at each call. The cast gives null when the item is not a consumable,
    // so a wrong id behaves like no selection.
    return items != nullptr ? dynamic_cast<data::ConsumableData*>(items->GetItemData(m_selectedConsumableID))
                            : nullptr;
}

std::int32_t ProfessionProxy::selectedConsumableCount() const {
    KESTROW_PATCHABLE(ProfessionProxy, selectedConsumableCount);
    const data::ConsumableData* consumable = selectedConsumable();
    if (consumable == nullptr) {
        return 0;
    }
    // A negative setting is raised to 0 first, because std::clamp is undefined when the upper
    // bound lies below the lower one. With a cap of 5, an amount of 12 is returned as 5 and an
    // amount of 3 as 3.
    const std::int64_t cap = std::max<std::int64_t>(0, config::CommonConfig::consumableMaxNum());
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(consumable->amount(), 0, cap));
}

MainPlayerProxy* ProfessionProxy::mainPlayerProxy() const {
    KESTROW_PATCHABLE(ProfessionProxy, mainPlayerProxy);
    return GetProxy<MainPlayerProxy>();
}

// --- records ---

void ProfessionProxy::SendProfessionEvent(std::string_view name) const {
    // Without a registry the event is dropped and the caller carries on.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(name);
    }
}

// Applies one server record. A known profession is overwritten in place, so pointers to it stay
// valid. An id that has no profession yet gets a new one. INFO_UPDATE is left to the list
// overload, so a caller that passes a single record sends its own event.
void ProfessionProxy::UpdateData(const message::ProfessionInfo& info) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<void (ProfessionProxy::*)(const message::ProfessionInfo&)>(&ProfessionProxy::UpdateData),
        "UpdateData", info);
    data::ProfessionData* profession = Find(info.professionid());
    if (profession == nullptr) {
        Add(info.professionid()).SetData(info);
        // Runs after SetData, because the show order is read from the filled profession. This path
        // returns without a level-up event, as there is no earlier level to compare with.
        InitAllData();
        return;
    }
    // Read before SetData overwrites it. Going from level 4 to 5 sends LEVEL_UP; staying at 5 or
    // dropping to 4 does not.
    const std::int32_t level = profession->level();
    profession->SetData(info);
    if (profession->level() > level) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEventT<std::int32_t>(names::Profession::LEVEL_UP, info.professionid());
        }
    }
}

void ProfessionProxy::UpdateData(const google::protobuf::RepeatedPtrField<message::ProfessionInfo>& infos) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(
                                   const google::protobuf::RepeatedPtrField<message::ProfessionInfo>&)>(
                                   &ProfessionProxy::UpdateData),
                               "UpdateDataList", infos);
    for (const auto& info : infos) {
        UpdateData(info);
    }
    // Sent once after the whole list, even an empty one, so listeners see the finished state. A
    // LEVEL_UP from inside the loop can go out before the later records are applied.
    SendProfessionEvent(names::Profession::INFO_UPDATE);
}

// A profession's properties have to be set again when a chip in its build changes, since the
// chip's record does not pass through the profession. If no build carries the chip, Find is asked
// for -1 and there is nothing to refresh.
void ProfessionProxy::RefreshCarrierOf(std::int64_t chipUID) {
    if (data::ProfessionData* carrier = Find(ProfessionCarrying(chipUID))) {
        carrier->SetProperties();
    }
}

void ProfessionProxy::UpdateAccessoriesData(const message::ProfessionAccessory& info) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(const message::ProfessionAccessory&)>(
                                   &ProfessionProxy::UpdateAccessoriesData),
                               "UpdateAccessoriesData", info);
    // Indexing the map adds an empty pointer for a new id, which is filled at once. A chip already
    // held is changed in place, so code that shares the pointer sees the new values.
    auto& chip = m_accessories[info.uniqueid()];
    if (!chip) {
        chip = data::GoodsFactory::Empty<data::AccessoryData>();
    }
    chip->SetData(info);
    // Has to follow SetData, so that the carrier's properties are set with the chip's new values.
    RefreshCarrierOf(info.uniqueid());
}

// Merges the records into the chips already held: a chip missing from the list is kept. Code that
// wants the list to replace the old chips has to clear the map first, as RefreshAccessory does.
void ProfessionProxy::UpdateAccessoriesData(
    const google::protobuf::RepeatedPtrField<message::ProfessionAccessory>& infos) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(
                                   const google::protobuf::RepeatedPtrField<message::ProfessionAccessory>&)>(
                                   &ProfessionProxy::UpdateAccessoriesData),
                               "UpdateAccessoriesDataList", infos);
    for (int i = 0; i < infos.size(); ++i) {
        // A repeated id is reported but still applied. If uid 7 stands at positions 0 and 2, the
        // report comes at position 2 and that record overwrites the first.
        if (arsenal::UidSeenBefore(infos, i)) {
            Report("Chips: uid {0} comes twice in one list; the later record holds", infos[i].uniqueid());
        }
        UpdateAccessoriesData(infos[i]);
    }
    SendProfessionEvent(names::Profession::ACCESSORY_INFO_UPDATE);
}

// Takes new chips only. For an id already held it reports, leaves the existing chip as it is and
// sends no event, whereas UpdateAccessoriesData would overwrite it.
void ProfessionProxy::AddAccessory(const message::ProfessionAccessory& info) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(const message::ProfessionAccessory&)>(
                                   &ProfessionProxy::AddAccessory),
                               "AddAccessoryRecord", info);
    if (m_accessories.contains(info.uniqueid())) {
        Report("Duplicated Accessory uid: {0}", info.uniqueid());
        return;
    }
    auto chip = data::GoodsFactory::Empty<data::AccessoryData>();
    chip->SetData(info);
    m_accessories.emplace(info.uniqueid(), std::move(chip));
    SendProfessionEvent(names::Profession::ACCESSORY_INFO_UPDATE);
}

// Adds a chip for which there is no server record, built from its unique id and table id.
// Duplicates are refused as in the other overload.
void ProfessionProxy::AddAccessory(std::int64_t uid, std::int32_t tableId) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<void (ProfessionProxy::*)(std::int64_t, std::int32_t)>(&ProfessionProxy::AddAccessory),
        "AddAccessory", uid, tableId);
    if (m_accessories.contains(uid)) {
        Report("Duplicated Accessory uid: {0} and tableID {1}", uid, tableId);
        return;
    }
    m_accessories.emplace(uid, data::GoodsFactory::Create<data::AccessoryData>(uid, tableId, 1));
    SendProfessionEvent(names::Profession::ACCESSORY_INFO_UPDATE);
}

void ProfessionProxy::RemoveAccessory(std::span<const std::int64_t> uids) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(std::span<const std::int64_t>)>(
                                   &ProfessionProxy::RemoveAccessory),
                               "RemoveAccessoryList", uids);
    // Collects the ids that really were erased, so that builds are searched for those alone. An id
    // given twice is erased the first time and reported the second.
    std::vector<std::int64_t> removed;
    for (const std::int64_t uid : uids) {
        if (m_accessories.erase(uid) == 0) {
            Report("Remove Accessory is null with uid: {0}", uid);
        } else {
            removed.push_back(uid);
        }
    }
    // Goes out once, even if nothing was removed, and before the builds are changed. The slots
    // emptied below are announced separately by UpdateBuild.
    SendProfessionEvent(names::Profession::ACCESSORY_INFO_UPDATE);
    // A build naming a chip that is gone would show an empty handle: the slot is emptied here,
    // as the server has done.
    for (const auto& profession : m_professions) {
        for (const std::int64_t uid : removed) {
            // The slot is noted first and emptied after the loop, because UpdateBuild changes the
            // build whose slots are being walked. A value of -1 means that this profession does
            // not carry the chip.
            std::int32_t slot = -1;
            for (const auto& [index, chip] : profession->build().accessories()) {
                if (chip == uid) {
                    slot = index;
                }
            }
            if (slot >= 0) {
                // For a chip removal the slot and the remove flag carry the information; the gun,
                // skill and chip ids are passed as 0.
                UpdateBuild(profession->id(), BuildType::ACCESSORY, true, 0, 0, 0, slot, 0);
            }
        }
    }
}

// An unknown id ends here without an event, whereas the list overload would still send one.
void ProfessionProxy::RemoveAccessory(std::int64_t uid) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<void (ProfessionProxy::*)(std::int64_t)>(&ProfessionProxy::RemoveAccessory),
        "RemoveAccessory", uid);
    if (!m_accessories.contains(uid)) {
        Report("Remove Accessory is null with uid: {0}", uid);
        return;
    }
    // The span refers to this local array, which outlives the call that reads it.
    const std::int64_t one[] = {uid};
    RemoveAccessory(std::span<const std::int64_t>(one));
}

// Changes the local build and tells the listeners; nothing is sent to the server. The type decides
// which part of the build is meant, and callers pass 0 for the values that do not belong to it. A
// profession that is not held is reported and no event follows.
void ProfessionProxy::UpdateBuild(std::int32_t professionID, data::ProfessionBuildType type, bool isRemove,
                                  std::int64_t gunUID, std::int32_t skillGroup, std::int32_t skillID,
                                  std::int32_t chipSlot, std::int64_t chipUID) {
    KESTROW_PATCHABLE(ProfessionProxy, UpdateBuild, professionID, type, isRemove, gunUID, skillGroup, skillID,
                      chipSlot, chipUID);
    data::ProfessionData* profession = Find(professionID);
    if (profession == nullptr) {
        Report("Professions: a build change for profession {0}, which is not held", professionID);
        return;
    }
    profession->UpdateBuild(type, isRemove, gunUID, skillGroup, skillID, chipSlot, chipUID);
    // Both events follow a change of any type, be it a gun, a skill or a chip.
    SendProfessionEvent(names::Profession::BUILD_CHANGED);
    SendProfessionEvent(names::BattleTutorialEvent::GUN_LEVEL_EQUIP);
}

// Selects the given profession if the account's build names one that has no entry here. GetData
// also finds locked professions, so a build that names a locked one counts as chosen and is left
// alone.
void ProfessionProxy::UnlockAutoSelected(std::int32_t professionID) {
    KESTROW_PATCHABLE(ProfessionProxy, UnlockAutoSelected, professionID);
    MainPlayerProxy* account = mainPlayerProxy();
    if (account == nullptr || GetData(account->build().professionID()) != nullptr) {
        return;
    }
    message::BattleBuildInfo build;
    build.set_professionid(professionID);
    // Copied over because a whole new build message is handed to the account; a field left unset
    // would read as 0.
    build.set_consumableid(account->build().consumableID());
    account->UpdateMainPlayerBuild(build);
}

// Changes the local record without a request or an event, so announcing it is up to the caller.
void ProfessionProxy::AddProfessionExp(std::int32_t professionID, std::int64_t exp) {
    KESTROW_PATCHABLE(ProfessionProxy, AddProfessionExp, professionID, exp);
    if (data::ProfessionData* profession = Find(professionID)) {
        profession->AddExp(exp);
    } else {
        Report("Professions: exp {0} for profession {1}, which is not held", exp, professionID);
    }
}

// The counterpart of AddProfessionExp, with the same silence towards listeners. An unknown
// profession is reported and nothing is taken.
void ProfessionProxy::RemoveProfessionExp(std::int32_t professionID, std::int64_t exp) {
    KESTROW_PATCHABLE(ProfessionProxy, RemoveProfessionExp, professionID, exp);
    if (data::ProfessionData* profession = Find(professionID)) {
        profession->DecreaseExp(exp);
    } else {
        Report("Professions: exp {0} taken from profession {1}, which is not held", exp, professionID);
    }
}

// --- requests ---

void ProfessionProxy::ProfessionLevelUp(std::int32_t professionID) {
    KESTROW_PATCHABLE(ProfessionProxy, ProfessionLevelUp, professionID);
    message::ProfessionLevelUpRequest request;
    request.set_professionid(professionID);
    // Names the reply and its handler along with the request. The level does not change here; it
    // changes when OnLevelUpReply gets the new record.
    Ask(ids::ProfessionLevelUpRequest, request, ids::ProfessionLevelUpReply,
        &ProfessionProxy::OnLevelUpReply);
}

void ProfessionProxy::ProfessionExpExchange(std::int32_t professionID) {
    KESTROW_PATCHABLE(ProfessionProxy, ProfessionExpExchange, professionID);
    message::ProfessionExpExchangeRequest request;
    request.set_professionid(professionID);
    Ask(ids::ProfessionExpExchangeRequest, request, ids::ProfessionExpExchangeReply,
        &ProfessionProxy::OnExpExchangeReply);
}

void ProfessionProxy::UnlockProfession(std::int32_t professionID) {
    KESTROW_PATCHABLE(ProfessionProxy, UnlockProfession, professionID);
    message::ProfessionUnlockRequest request;
    request.set_professionid(professionID);
    Ask(ids::ProfessionUnlockRequest, request, ids::ProfessionUnlockReply, &ProfessionProxy::OnUnlockReply);
}

// The common end of the four build requests. The type set in the request says which part is meant,
// and OnBuildChanged handles the reply to all four.
void ProfessionProxy::ChangeBuild(message::ProfessionBuildRequest& request) {
    Ask(ids::ProfessionBuildRequest, request, ids::ProfessionBuildReply, &ProfessionProxy::OnBuildChanged);
}

void ProfessionProxy::ChangeBuildGunPrimary(std::int32_t professionID, std::int64_t primaryGunUID) {
    KESTROW_PATCHABLE(ProfessionProxy, ChangeBuildGunPrimary, professionID, primaryGunUID);
    message::ProfessionBuildRequest request;
    request.set_type(message::Const::PRIM_GUN);
    request.set_professionid(professionID);
    // An id below 1 asks for the slot to be emptied: 0 sets the remove flag and leaves the gun id
    // unset, while 42 sends gun id 42 without the flag.
    if (primaryGunUID < 1) {
        request.set_isremove(true);
    } else {
        request.set_gunid(primaryGunUID);
    }
    ChangeBuild(request);
}

void ProfessionProxy::ChangeBuildGunSecondary(std::int32_t professionID, std::int64_t secondaryGunUID) {
    KESTROW_PATCHABLE(ProfessionProxy, ChangeBuildGunSecondary, professionID, secondaryGunUID);
    message::ProfessionBuildRequest request;
    request.set_type(message::Const::SND_GUN);
    request.set_professionid(professionID);
    // The same rule as for the primary gun; the two requests differ in their type.
    if (secondaryGunUID < 1) {
        request.set_isremove(true);
    } else {
        request.set_gunid(secondaryGunUID);
    }
    ChangeBuild(request);
}

void ProfessionProxy::ChangeBuildAccessory(std::int32_t professionID, std::int32_t slotIndex,
                                           std::int64_t accessoryUid) {
    KESTROW_PATCHABLE(ProfessionProxy, ChangeBuildAccessory, professionID, slotIndex, accessoryUid);
    message::ProfessionBuildRequest request;
    request.set_type(message::Const::ACCESSORY);
    request.set_professionid(professionID);
    // Set for a removal as well, since the server has to know which slot to empty.
    request.set_slotindex(slotIndex);
    if (accessoryUid < 1) {
        request.set_isremove(true);
    } else {
        request.set_chipuid(accessoryUid);
    }
    ChangeBuild(request);
}

void ProfessionProxy::ChangeBuildSkill(std::int32_t professionID, std::int32_t groupID,
                                       std::int32_t skillID) {
    KESTROW_PATCHABLE(ProfessionProxy, ChangeBuildSkill, professionID, groupID, skillID);
    message::ProfessionBuildRequest request;
    request.set_type(message::Const::SKILL);
    request.set_professionid(professionID);
    // The group is sent even when the skill is being removed, because it tells which group's
    // choice is meant.
    request.set_professionskillid(groupID);
    if (skillID < 1) {
        request.set_isremove(true);
    } else {
        request.set_skillid(skillID);
    }
    ChangeBuild(request);
}

void ProfessionProxy::UnlockSkill(std::int32_t skillGroupID, std::int32_t skillID) {
    KESTROW_PATCHABLE(ProfessionProxy, UnlockSkill, skillGroupID, skillID);
    message::ProfessionSkillUnlockRequest request;
    request.set_professionskillid(skillGroupID);
    request.set_skillid(skillID);
    Ask(ids::ProfessionSkillUnlockRequest, request, ids::ProfessionSkillUnlockReply,
        &ProfessionProxy::OnSkillUnlockReply);
}

// The map is cleared first because the reply is merged into it, and chips that the player no
// longer has would otherwise stay. Until the reply arrives no chip is found here, so GetChip gives
// null and the builds name chips that can't be looked up. Pointers that callers already share stay
// valid.
void ProfessionProxy::RefreshAccessory() {
    KESTROW_PATCHABLE(ProfessionProxy, RefreshAccessory);
    m_accessories.clear();
    Ask(ids::ProfessionAccessoriesInfoRequest, message::ProfessionAccessoriesInfoRequest(),
        ids::ProfessionAccessoriesInfoReply, &ProfessionProxy::OnAccessoriesInfoReply);
}

void ProfessionProxy::UpgradeAccessory(std::int64_t uniqueId) {
    KESTROW_PATCHABLE(ProfessionProxy, UpgradeAccessory, uniqueId);
    message::UpgradeProfessionAccessoryRequest request;
    request.set_uniqueid(uniqueId);
    Ask(ids::UpgradeProfessionAccessoryRequest, request, ids::UpgradeProfessionAccessoryReply,
        &ProfessionProxy::OnUpgradeAccessoryReply);
}

// Wraps the single id in a list, so both forms send the same request and end in the same reply
// handler.
void ProfessionProxy::DecomposeAccessory(std::int64_t uid) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionProxy,
        static_cast<void (ProfessionProxy::*)(std::int64_t)>(&ProfessionProxy::DecomposeAccessory),
        "DecomposeAccessory", uid);
    const std::int64_t one[] = {uid};
    DecomposeAccessory(std::span<const std::int64_t>(one));
}

void ProfessionProxy::DecomposeAccessory(std::span<const std::int64_t> uids) {
    KESTROW_PATCHABLE_OVERLOAD(ProfessionProxy,
                               static_cast<void (ProfessionProxy::*)(std::span<const std::int64_t>)>(
                                   &ProfessionProxy::DecomposeAccessory),
                               "DecomposeAccessoryList", uids);
    message::AccessoryDecomposeRequest request;
    // The ids are copied into the request, so the caller's span need not outlive this call.
    // Whether the chips are owned is not tested here; the chips go when the reply names them.
    for (const std::int64_t uid : uids) {
        request.add_uniqueids(uid);
    }
    Ask(ids::AccessoryDecomposeRequest, request, ids::AccessoryDecomposeReply,
        &ProfessionProxy::OnDecomposeAccessoryReply);
}

// --- replies ---

void ProfessionProxy::OnLevelUpReply(const message::ProfessionLevelUpReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnLevelUpReply, reply);
    // Without the record nothing is applied: no cost is booked and no event is sent.
    if (!reply.has_professioninfo()) {
        Report("Professions: a level-up reply without the profession's record");
        return;
    }
    // The record and the cost are applied before the event, so that listeners read the new level
    // and the reduced goods together.
    UpdateData(reply.professioninfo());
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.cost());
    }
    SendProfessionEvent(names::Profession::PROFESSION_LEVEL_UP);
}

void ProfessionProxy::OnExpExchangeReply(const message::ProfessionExpExchangeReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnExpExchangeReply, reply);
    // The same rule as for a level-up: without the record the gains are not booked either.
    if (!reply.has_professioninfo()) {
        Report("Professions: an exp exchange reply without the profession's record");
        return;
    }
    UpdateData(reply.professioninfo());
    if (auto* account = mainPlayerProxy()) {
        account->Gain(reply.gains());
    }
    // Sent last, when both the new exp and the gains are in place.
    SendProfessionEvent(names::Profession::PROFESSION_EXP_EXCHANGE);
}

void ProfessionProxy::OnUnlockReply(const message::ProfessionUnlockReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnUnlockReply, reply);
    if (!reply.has_professioninfo()) {
        Report("Professions: an unlock reply without the profession's record");
        return;
    }
    // Gains and cost are booked ahead of the record, so the account is up to date when UpdateData
    // sends its events.
    if (auto* account = mainPlayerProxy()) {
        account->Gain(reply.gains());
        account->Cost(reply.cost());
    }
    UpdateData(reply.professioninfo());
    // Follows UpdateData, so that the profession being selected already has its unlocked record.
    // UNLOCKED goes out after the selection.
    UnlockAutoSelected(reply.professioninfo().professionid());
    SendProfessionEvent(names::Profession::UNLOCKED);
}

void ProfessionProxy::OnBuildChanged(const message::ProfessionBuildReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnBuildChanged, reply);
    // Applies what the server confirmed and not what was asked for. The cast relies on the values
    // of ProfessionBuildType matching those of the protocol's type field.
    UpdateBuild(reply.professionid(), static_cast<BuildType>(reply.type()), reply.isremove(), reply.gunid(),
                reply.professionskillid(), reply.skillid(), reply.slotindex(), reply.chipuid());
}

void ProfessionProxy::OnSkillUnlockReply(const message::ProfessionSkillUnlockReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnSkillUnlockReply, reply);
    data::ProfessionData* owner = nullptr;
    data::ProfessionSkillGroupData* group = nullptr;
    for (const auto& profession : m_professions) {
        // The assignment inside the condition is meant: the loop stops at the first profession
        // that has the group, so owner and group belong together.
        if ((group = profession->GetSkillGroupToChange(reply.professionskillid())) != nullptr) {
            owner = profession.get();
            break;
        }
    }
    if (group == nullptr) {
        Report("Professions: a skill unlock for group {0}, which no profession has",
               reply.professionskillid());
        return;
    }
    group->SetUnlockSkill(reply.skillid());
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
    }
    SendProfessionEvent(names::Profession::SKILL_UNLOCKED);
    // If the group has no selected skill yet, the new one is selected in the local build, and
    // BUILD_CHANGED follows SKILL_UNLOCKED. A skill chosen earlier is kept. The owner can't be
    // null here, because it was set together with the group.
    if (owner->build().GetSelectedSkillID(reply.professionskillid()) <= 0) {
        UpdateBuild(owner->id(), BuildType::SKILL, false, 0, reply.professionskillid(), reply.skillid(), 0,
                    0);
    }
}

void ProfessionProxy::OnAccessoriesInfoReply(const message::ProfessionAccessoriesInfoReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnAccessoriesInfoReply, reply);
    // Completes RefreshAccessory: the map was emptied when the request was sent, so this merge
    // rebuilds it from the reply.
    UpdateAccessoriesData(reply.allaccessories());
}

void ProfessionProxy::OnUpgradeAccessoryReply(const message::UpgradeProfessionAccessoryReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnUpgradeAccessoryReply, reply);
    // The record is optional; when it is present the chip is updated along with the profession
    // that carries it.
    if (reply.has_accessory()) {
        UpdateAccessoriesData(reply.accessory());
    }
    if (auto* account = mainPlayerProxy()) {
        // Booked whatever the result says, so the costs in the reply of a failed upgrade are taken
        // too. The result decides which of the two events is sent.
        account->Cost(reply.costs());
    }
    SendProfessionEvent(reply.upgraderesult() ? names::Profession::ACCESSORY_UPGRADE_SUCCESS
                                              : names::Profession::ACCESSORY_UPGRADE_FAILED);
}

void ProfessionProxy::OnDecomposeAccessoryReply(const message::AccessoryDecomposeReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnDecomposeAccessoryReply, reply);
    // The span looks straight into the reply's own id list without a copy, which works because the
    // reply outlives the call. The list overload also empties the build slots that carried these
    // chips.
    RemoveAccessory(std::span<const std::int64_t>(reply.uniqueid().data(),
                                                  static_cast<std::size_t>(reply.uniqueid().size())));
    if (auto* account = mainPlayerProxy()) {
        account->Gain(reply.gains());
    }
    // The chips are gone and the gains are booked by now, so a listener may read both. The toast
    // comes last and is skipped when there is none.
    SendProfessionEvent(names::Profession::ACCESSORY_DECOMPOSED);
    ToastGains(context().get<app::Toast>(), reply.gains());
}

void ProfessionProxy::OnCheatReply(const message::CheatReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnCheatReply, reply);
    UpdateData(reply.professioninfo());
}

// --- the hub ---

// The chips come a step before the professions, so that the builds find them.
void ProfessionProxy::OnSnapshotAccessories(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnSnapshotAccessories, reply);
    // Merged like other chip lists: chips from before the sync that are missing from it are not
    // removed here.
    UpdateAccessoriesData(reply.accessories().allaccessories());
}

void ProfessionProxy::OnSnapshotProfessions(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ProfessionProxy, OnSnapshotProfessions, reply);
    // Professions already created from the table are overwritten in place, so pointers to them
    // survive the sync.
    UpdateData(reply.professioninfo());
}

}  // namespace kestrow::hall
