/*
 * Holds the player's guns and gun parts by uid, answers queries about them and carries changes to
 * the server and back. OnInit publishes the object as the gun store and gun holder, which screens
 * read through data::GunStore(); OnDestroy withdraws it. A request method only builds a message
 * and hands it to Ask with the reply's handler; the maps change when that handler runs. Reply
 * handlers that send an event of their own do so after writing costs, gains and records, so
 * listeners that read back see the finished state. Guns and parts live in separate maps, joined by
 * the part uids that a gun lists.
 */
#include "hall/arsenal/GunProxy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/ui/Toast.h"
#include "data/goods/GainsToast.h"
#include "data/goods/GoodsFactory.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using EConnection = net::EConnection;

using arsenal::Report;

}  // namespace

GunProxy::GunProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunProxy);
}

GunProxy::~GunProxy() = default;

void GunProxy::OnInit() {
    KESTROW_PATCHABLE(GunProxy, OnInit);
    Proxy::OnInit();
    InitPartTypes();
    // shared_from_this() works only once a shared_ptr owns the proxy, so publishing has to wait
    // for OnInit and can't be done in the constructor.
    auto self = std::static_pointer_cast<GunProxy>(shared_from_this());
    data::SetGunStore(std::static_pointer_cast<const data::IGunStore>(self));
    data::SetGunHolder(std::static_pointer_cast<data::IGunHolder>(self));
}

void GunProxy::OnDestroy() {
    KESTROW_PATCHABLE(GunProxy, OnDestroy);
    Proxy::OnDestroy();
    // Only our own faces: the next login's proxy may already have set its own.
    if (app::FindFace<const data::IGunStore>() == static_cast<const data::IGunStore*>(this)) {
        data::SetGunStore({});
    }
    if (app::FindFace<data::IGunHolder>() == static_cast<data::IGunHolder*>(this)) {
        data::SetGunHolder({});
    }
}

// Pointers from GetGunPartTypes() and GetPartTypeData() point into this map, so they end with the
// clear(). If the table gives no rows the map stays empty and type lookups give null.
void GunProxy::InitPartTypes() {
    m_gunPartTypes.clear();
    if (const auto* rows = config::TableGunPartType::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            m_gunPartTypes[id].SetData(id);
        }
    }
}

// --- queries ---

const data::GunData* GunProxy::GetData(std::int64_t uid) const {
    KESTROW_PATCHABLE(GunProxy, GetData, uid);
    const auto it = m_guns.find(uid);
    return it != m_guns.end() ? it->second.get() : nullptr;
}

const std::map<std::int64_t, std::shared_ptr<data::GunData>>& GunProxy::guns() const {
    KESTROW_PATCHABLE(GunProxy, guns);
    return m_guns;
}

std::vector<const data::GunData*> GunProxy::GetList() const {
    KESTROW_PATCHABLE(GunProxy, GetList);
    std::vector<const data::GunData*> list;
    list.reserve(m_guns.size());
    for (const auto& [uid, gun] : m_guns) {
        list.push_back(gun.get());
    }
    return list;
}

std::vector<const data::GunData*> GunProxy::GetAllSorted() const {
    KESTROW_PATCHABLE(GunProxy, GetAllSorted);
    auto list = GetList();
    SortGuns(list);
    return list;
}

// Carried guns come first, by carrier id from low to high, the primary one ahead within a carrier.
// The rest go by quality, stage and level, each from high to low, then power, then showOrder from
// low to high. A gun of carrier 2 thus beats one of carrier 5, and both beat an uncarried gun of
// any quality.
bool GunOrderBefore(const GunSortFacts& a, const GunSortFacts& b) {
    const bool aCarried = a.carrier > 0;
    const bool bCarried = b.carrier > 0;
    if (aCarried != bCarried) {
        return aCarried;
    }
    if (aCarried) {
        if (a.carrier != b.carrier) {
            return a.carrier < b.carrier;
        }
        return a.primary && !b.primary;
    }
    if (a.quality != b.quality) {
        return a.quality > b.quality;
    }
    if (a.stage != b.stage) {
        return a.stage > b.stage;
    }
    if (a.level != b.level) {
        return a.level > b.level;
    }
    // Powers count as different only if their gap is at least kGunPowerTolerance times the larger
    // magnitude, so the allowed gap grows with the power. Nearer ones are left to showOrder: were
    // the tolerance 0.01, 1000 and 1005 would tie, as 5 is under 10.05, but 1000 and 1020 would
    // not, as 20 is over 10.2.
    const float larger = std::max(std::fabs(a.power), std::fabs(b.power));
    if (std::fabs(a.power - b.power) >= kGunPowerTolerance * larger) {
        return a.power > b.power;
    }
    return a.showOrder < b.showOrder;
}

// Works out each gun's facts once, sorts those, then writes the gun pointers back in order, so the
// comparisons don't repeat the carrier lookup or GetPower(). The keys sit in a member shared by
// all calls, so calls must not overlap. Entries must not be null.
void GunProxy::SortGuns(std::vector<const data::GunData*>& guns) const {
    KESTROW_PATCHABLE(GunProxy, SortGuns, guns);
    const data::IProfessionStore* professions = data::ProfessionStore();
    m_sortKeys.clear();
    for (const data::GunData* gun : guns) {
        GunSortFacts key;
        key.gun = gun;
        if (professions != nullptr) {
            const data::GunCarrier carrier = professions->CarrierOf(gun->uid());
            key.carrier = carrier.professionID;
            key.primary = carrier.primary;
        }
        key.quality = gun->quality();
        key.stage = gun->stage();
        key.level = gun->level();
        key.power = gun->GetPower();
        key.showOrder = gun->tableGunData() ? gun->tableGunData()->showOrder : 0;
        m_sortKeys.push_back(key);
    }
    // A heap sort: the power rule's tolerance makes the order not transitive, which an
    // introsort may run past its range on; the heap stays within it whatever the comparisons say.
    std::make_heap(m_sortKeys.begin(), m_sortKeys.end(), &GunOrderBefore);
    // sort_heap leaves the range ascending by GunOrderBefore, so the gun to list first ends at
    // index 0. Equal keys may change places, as a heap sort isn't stable.
    std::sort_heap(m_sortKeys.begin(), m_sortKeys.end(), &GunOrderBefore);
    for (std::size_t i = 0; i < guns.size(); ++i) {
        guns[i] = m_sortKeys[i].gun;
    }
}

std::vector<const data::GunData*> GunProxy::GetAllWithGunLevel(std::int32_t level) const {
    KESTROW_PATCHABLE(GunProxy, GetAllWithGunLevel, level);
    std::vector<const data::GunData*> list;
    for (const auto& [uid, gun] : m_guns) {
        // Strictly above: asked with 10, it returns guns from level 11 up and leaves out level 10
        // itself.
        if (gun->level() > level) {
            list.push_back(gun.get());
        }
    }
    return list;
}

std::vector<const data::GunData*> GunProxy::GetAllGunsInlayPart(std::int32_t partID) const {
    KESTROW_PATCHABLE(GunProxy, GetAllGunsInlayPart, partID);
    std::vector<const data::GunData*> list;
    for (const auto& [uid, gun] : m_guns) {
        const auto& parts = gun->parts();
        // partID is compared with the part's item id, not its uid. A handle whose part is gone
        // locks to null and is skipped.
        if (std::any_of(parts.begin(), parts.end(), [partID](const auto& handle) {
                const auto part = handle.lock();
                return part && part->id() == partID;
            })) {
            list.push_back(gun.get());
        }
    }
    return list;
}

// Shares ownership, unlike GetData, so a caller can hold the part while the map is refilled; it
// then holds the old record.
std::shared_ptr<data::GunPartData> GunProxy::GetGunPartData(std::int64_t uid) const {
    KESTROW_PATCHABLE(GunProxy, GetGunPartData, uid);
    const auto it = m_gunParts.find(uid);
    return it != m_gunParts.end() ? it->second : nullptr;
}

std::vector<const data::GunPartData*> GunProxy::GetAllParts() const {
    KESTROW_PATCHABLE(GunProxy, GetAllParts);
    std::vector<const data::GunPartData*> list;
    list.reserve(m_gunParts.size());
    for (const auto& [uid, part] : m_gunParts) {
        list.push_back(part.get());
    }
    return list;
}

const data::GunPartData* GunProxy::GetRealEquipPart(std::int64_t gunUID, std::int32_t partID) const {
    KESTROW_PATCHABLE(GunProxy, GetRealEquipPart, gunUID, partID);
    const data::GunData* gun = GetData(gunUID);
    if (gun == nullptr) {
        return nullptr;
    }
    // Goes through the gun's uids to this proxy's own records, so it returns the first installed
    // part with that item id. Uids with no record are passed over.
    for (const std::int64_t partUID : gun->partUIDs()) {
        const auto it = m_gunParts.find(partUID);
        if (it != m_gunParts.end() && it->second->id() == partID) {
            return it->second.get();
        }
    }
    return nullptr;
}

std::vector<const data::GunPartTypeData*> GunProxy::GetGunPartTypes() const {
    KESTROW_PATCHABLE(GunProxy, GetGunPartTypes);
    std::vector<const data::GunPartTypeData*> list;
    for (const auto& [type, descriptor] : m_gunPartTypes) {
        list.push_back(&descriptor);
    }
    return list;
}

const data::GunPartTypeData* GunProxy::GetPartTypeData(std::int32_t type) const {
    KESTROW_PATCHABLE(GunProxy, GetPartTypeData, type);
    const auto it = m_gunPartTypes.find(type);
    return it != m_gunPartTypes.end() ? &it->second : nullptr;
}

std::shared_ptr<data::GunData> GunProxy::GetDefaultData(std::int32_t outputID) const {
    KESTROW_PATCHABLE(GunProxy, GetDefaultData, outputID);
    return data::GoodsFactory::Create<data::GunData>(outputID, 1);
}

MainPlayerProxy* GunProxy::mainPlayerProxy() const {
    KESTROW_PATCHABLE(GunProxy, mainPlayerProxy);
    return GetProxy<MainPlayerProxy>();
}

// --- record intake ---

void GunProxy::SendGunEvent(std::string_view name) const {
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(name);
    }
}

void GunProxy::UpdateData(const google::protobuf::RepeatedPtrField<message::GunInfo>& infos) {
    KESTROW_PATCHABLE_OVERLOAD(
        GunProxy,
        static_cast<void (GunProxy::*)(const google::protobuf::RepeatedPtrField<message::GunInfo>&)>(
            &GunProxy::UpdateData),
        "UpdateDataList", infos);
    for (int i = 0; i < infos.size(); ++i) {
        if (arsenal::UidSeenBefore(infos, i)) {
            Report("Guns: uid {0} comes twice in one list; the later record holds", infos[i].uniqueid());
        }
        SetData(infos[i]);
    }
    // Sent once after the loop, so a list of 50 guns gives one signal and listeners don't see it
    // half applied.
    SendGunEvent(names::Gun::INFO_UPDATE);
}

void GunProxy::UpdateData(const message::GunInfo& info) {
    KESTROW_PATCHABLE_OVERLOAD(
        GunProxy, static_cast<void (GunProxy::*)(const message::GunInfo&)>(&GunProxy::UpdateData),
        "UpdateData", info);
    SetData(info);
    SendGunEvent(names::Gun::INFO_UPDATE);
}

void GunProxy::SetData(const message::GunInfo& info) {
    KESTROW_PATCHABLE(GunProxy, SetData, info);
    // operator[] makes an empty entry for a new uid, filled just below. A known gun is updated in
    // its existing object, so pointers handed out earlier stay good and show the new values.
    auto& gun = m_guns[info.uniqueid()];
    if (!gun) {
        gun = std::make_shared<data::GunData>();
    }
    gun->SetData(info);
}

// For a gun that comes without a GunInfo message: it is built from its item id and skill list. A
// uid already held keeps its record and sends no event, so a repeated call can't overwrite fuller
// data.
void GunProxy::AddGun(std::int64_t uid, std::int32_t outputID, const std::vector<std::int32_t>& skillIDs) {
    KESTROW_PATCHABLE(GunProxy, AddGun, uid, outputID, skillIDs);
    if (m_guns.contains(uid)) {
        Report("Duplicated gun uid: {0} and outputID: {1}", uid, outputID);
        return;
    }
    m_guns[uid] = data::GoodsFactory::Create<data::GunData>(uid, outputID, 1, skillIDs);
    SendGunEvent(names::Gun::INFO_UPDATE);
}

void GunProxy::RemoveGun(std::int64_t uid) {
    KESTROW_PATCHABLE(GunProxy, RemoveGun, uid);
    // erase() returns how many entries went, so 0 means the uid was unknown; that is reported and
    // no event is sent.
    if (m_guns.erase(uid) == 0) {
        Report("Remove Gun is null with uid: {0}", uid);
        return;
    }
    SendGunEvent(names::Gun::INFO_UPDATE);
}

// Replaces the whole part map with new objects, unlike the gun list, which merges into what is
// there.
void GunProxy::UpdateGunPartData(const google::protobuf::RepeatedPtrField<message::GunPartInfo>& infos) {
    KESTROW_PATCHABLE(GunProxy, UpdateGunPartData, infos);
    m_gunParts.clear();
    for (const auto& info : infos) {
        auto part = std::make_shared<data::GunPartData>();
        part->SetData(info);
        // emplace() doesn't overwrite, so with a repeated uid the first record stays, where the
        // gun list keeps the last.
        if (!m_gunParts.emplace(info.uid(), std::move(part)).second) {
            Report("Duplicated GunPart uid: {0} and id: {1}", info.uid(), info.partid());
        }
    }
}

void GunProxy::UpdateGunPartInfo(const message::GunPartInfo& info) {
    KESTROW_PATCHABLE(GunProxy, UpdateGunPartInfo, info);
    const auto it = m_gunParts.find(info.uid());
    // Only refreshes a part already held; an unknown uid is ignored without a report. Updating in
    // place lets holders of the shared pointer see the change.
    if (it != m_gunParts.end()) {
        it->second->SetData(info);
    }
}

void GunProxy::AddGunPart(std::int64_t uid, std::int32_t partID) {
    KESTROW_PATCHABLE(GunProxy, AddGunPart, uid, partID);
    if (m_gunParts.contains(uid)) {
        Report("Duplicated GunPart uid: {0} and id: {1}", uid, partID);
        return;
    }
    m_gunParts[uid] = data::GoodsFactory::Create<data::GunPartData>(uid, partID, 1);
}

// --- requests ---

void GunProxy::LevelUp(std::int64_t uid, std::int32_t costExpId, std::int32_t costExpCount) {
    KESTROW_PATCHABLE(GunProxy, LevelUp, uid, costExpId, costExpCount);
    message::GunUpgradeRequest request;
    request.set_uniqueid(uid);
    request.set_costexpid(costExpId);
    request.set_costexpcount(costExpCount);
    Ask(ids::GunUpgradeRequest, request, ids::GunUpgradeReply, &GunProxy::OnLevelUpReply);
}

void GunProxy::StageUp(std::int64_t uid, std::span<const std::int64_t> costGunUID) {
    KESTROW_PATCHABLE(GunProxy, StageUp, uid, costGunUID);
    message::GunStageUpgradeRequest request;
    request.set_uniqueid(uid);
    for (const std::int64_t cost : costGunUID) {
        request.add_costgunuid(cost);
    }
    Ask(ids::GunStageUpgradeRequest, request, ids::GunStageUpgradeReply, &GunProxy::OnStageUpReply);
}

void GunProxy::Decompose(std::int64_t uid) {
    KESTROW_PATCHABLE_OVERLOAD(GunProxy, static_cast<void (GunProxy::*)(std::int64_t)>(&GunProxy::Decompose),
                               "Decompose", uid);
    const std::int64_t one[] = {uid};
    Decompose(std::span<const std::int64_t>(one));
}

void GunProxy::Decompose(std::span<const std::int64_t> uids) {
    KESTROW_PATCHABLE_OVERLOAD(
        GunProxy, static_cast<void (GunProxy::*)(std::span<const std::int64_t>)>(&GunProxy::Decompose),
        "DecomposeList", uids);
    message::GunDecomposeRequest request;
    for (const std::int64_t uid : uids) {
        request.add_uniqueids(uid);
    }
    Ask(ids::GunDecomposeRequest, request, ids::GunDecomposeReply, &GunProxy::OnDecomposeReply);
}

void GunProxy::GunPartComposeRequest(std::int32_t composeTargetPartID) {
    KESTROW_PATCHABLE(GunProxy, GunPartComposeRequest, composeTargetPartID);
    message::GunPartComposeRequest request;
    request.set_composetargetpartid(composeTargetPartID);
    Ask(ids::GunPartComposeRequest, request, ids::GunPartComposeReply, &GunProxy::OnPartComposeReply);
}

void GunProxy::GunPartInstallRequest(std::int64_t gunUID, std::int64_t gunPartUID) {
    KESTROW_PATCHABLE(GunProxy, GunPartInstallRequest, gunUID, gunPartUID);
    message::GunPartInstallRequest request;
    request.set_gunuid(gunUID);
    request.set_gunpartuid(gunPartUID);
    Ask(ids::GunPartInstallRequest, request, ids::GunPartInstallReply, &GunProxy::OnPartInstallReply);
}

void GunProxy::GunPartUninstallRequest(std::int64_t gunUID, std::int64_t gunPartUID) {
    KESTROW_PATCHABLE(GunProxy, GunPartUninstallRequest, gunUID, gunPartUID);
    message::GunPartUninstallRequest request;
    request.set_gunuid(gunUID);
    request.set_gunpartuid(gunPartUID);
    Ask(ids::GunPartUninstallRequest, request, ids::GunPartUninstallReply, &GunProxy::OnPartUninstallReply);
}

void GunProxy::GunPartFragmentDecomposeRequest(bool autoDecompose, std::int32_t gunPartFragmentID,
                                               std::int64_t count) {
    KESTROW_PATCHABLE(GunProxy, GunPartFragmentDecomposeRequest, autoDecompose, gunPartFragmentID, count);
    message::GunPartFragmentDecomposeRequest request;
    // An automatic request carries just the flag; the id and count passed in are not used and not
    // checked.
    if (autoDecompose) {
        request.set_autodecompose(true);
    } else {
        // The low 32 bits of a large count could read as a small or negative one: never more
        // than is owned, never more than the field holds.
        const data::IArsenalItems* items = data::ArsenalItems();
        const std::int64_t owned = items != nullptr ? items->GetItemAmount(gunPartFragmentID) : 0;
        // With 20 owned, a count of 5,000,000,000 becomes 20 and a count of -3 becomes 0; the
        // first is sent, the second stops below. Cast without the clamp, 4,294,967,297 would turn
        // into 1.
        const std::int64_t clamped = std::clamp<std::int64_t>(
            count, 0, std::min<std::int64_t>(owned, std::numeric_limits<std::int32_t>::max()));
        if (clamped != count) {
            Report("Gun parts: decompose count {0} of fragment {1} taken as {2} ({3} owned)", count,
                   gunPartFragmentID, clamped, owned);
        }
        if (clamped <= 0) {
            return;
        }
        request.set_gunpartfragmentid(gunPartFragmentID);
        request.set_count(static_cast<std::int32_t>(clamped));
    }
    Ask(ids::GunPartFragmentDecomposeRequest, request, ids::GunPartFragmentDecomposeReply,
        &GunProxy::OnPartFragmentDecomposeReply);
}

void GunProxy::GunPartUpgradeRequest(std::int64_t gunUID, std::int64_t gunPartUID) {
    KESTROW_PATCHABLE(GunProxy, GunPartUpgradeRequest, gunUID, gunPartUID);
    message::GunPartUpgradeRequest request;
    request.set_gunpartuid(gunPartUID);
    request.set_gunuid(gunUID);
    Ask(ids::GunPartUpgradeRequest, request, ids::GunPartUpgradeReply, &GunProxy::OnPartUpgradeReply);
}

// --- replies ---

void GunProxy::OnLevelUpReply(const message::GunUpgradeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnLevelUpReply, reply);
    // A reply without the gun's record says nothing about the gun.
    if (!reply.has_curguninfo()) {
        Report("Guns: a level-up reply without the gun's record");
        return;
    }
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
    }
    UpdateData(reply.curguninfo());
    SendGunEvent(names::Gun::REFRESH);
    const std::int64_t uid = reply.curguninfo().uniqueid();
    // Read after UpdateData, so the test is on the new level: a gun that now needs a stage-up or
    // has reached its final level also gets LEVEL_UP_MAX with its uid.
    const data::GunData* gun = GetData(uid);
    if (gun != nullptr && (gun->needStageUp() || gun->isLevelMax())) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEventT<std::int64_t>(names::Gun::LEVEL_UP_MAX, uid);
        }
    }
    SendGunEvent(names::BattleTutorialEvent::GUN_LEVEL_EQUIP);
}

void GunProxy::OnStageUpReply(const message::GunStageUpgradeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnStageUpReply, reply);
    if (!reply.has_curguninfo()) {
        Report("Guns: a stage-up reply without the gun's record");
        return;
    }
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
        account->Gain(reply.gains());
    }
    UpdateData(reply.curguninfo());
    // UpdateData has already sent INFO_UPDATE by now, so only STAGE_UP tells listeners that the
    // gun and its changed parts are both up to date.
    for (const auto& part : reply.changedparts()) {
        UpdateGunPartInfo(part);
    }
    SendGunEvent(names::Gun::STAGE_UP);
}

void GunProxy::OnDecomposeReply(const message::GunDecomposeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnDecomposeReply, reply);
    if (auto* account = mainPlayerProxy()) {
        account->Gain(reply.gains());
    }
    // Parts go before the guns, because RemoveGun sends INFO_UPDATE at once and listeners then
    // read parts that already carry the new state. Three held guns give three INFO_UPDATE events
    // and then one DECOMPOSE.
    for (const auto& part : reply.changedparts()) {
        UpdateGunPartInfo(part);
    }
    for (const std::int64_t uid : reply.gununiqueid()) {
        RemoveGun(uid);
    }
    // What the guns gave goes to the toast, one line per gain.
    if (app::Toast* toast = context().get<app::Toast>()) {
        data::GoodsDataCollection gains;
        gains.SetData(reply.gains());
        data::ShowGains(*toast, gains);
    }
    SendGunEvent(names::Gun::DECOMPOSE);
}

void GunProxy::OnPartComposeReply(const message::GunPartComposeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnPartComposeReply, reply);
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
        account->Gain(reply.gains());
    }
    // The whole reply travels with the event, so listeners can read the result from it; this
    // handler writes no gun or part record itself.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::GunPartComposeReply>(names::Gun::GUN_PART_COMPOSE_SUCCESS, reply);
    }
}

void GunProxy::OnPartInstallReply(const message::GunPartInstallReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnPartInstallReply, reply);
    if (!reply.has_guninfo()) {
        Report("Gun parts: an install reply without the gun's record");
        return;
    }
    UpdateData(reply.guninfo());
    SendGunEvent(names::Gun::INFO_UPDATE_GUN_PART);
}

void GunProxy::OnPartUninstallReply(const message::GunPartUninstallReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnPartUninstallReply, reply);
    if (!reply.has_guninfo()) {
        Report("Gun parts: an uninstall reply without the gun's record");
        return;
    }
    UpdateData(reply.guninfo());
    // The removed part's record is optional; the gun's is not, and without it the handler has
    // returned before booking any cost or gain.
    if (reply.has_uninstallgunpartinfo()) {
        UpdateGunPartInfo(reply.uninstallgunpartinfo());
    }
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
        account->Gain(reply.gains());
    }
    SendGunEvent(names::Gun::INFO_UPDATE_GUN_PART);
    // Must stay last: it closes the part upgrade screen, and gun, part and account are all updated
    // by then.
    SendGunEvent(names::Gun::PART_UNINSTALL);
}

void GunProxy::OnPartFragmentDecomposeReply(const message::GunPartFragmentDecomposeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnPartFragmentDecomposeReply, reply);
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
        account->Gain(reply.gains());
    }
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::GunPartFragmentDecomposeReply>(names::Gun::PART_FRAGMENT_DECOMPOSE,
                                                                   reply);
    }
}

void GunProxy::OnPartUpgradeReply(const message::GunPartUpgradeReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnPartUpgradeReply, reply);
    if (auto* account = mainPlayerProxy()) {
        account->Cost(reply.costs());
    }
    // The part record may be absent; the cost is still booked and the event still sent.
    if (reply.has_gunpartinfo()) {
        UpdateGunPartInfo(reply.gunpartinfo());
        if (const auto part = GetGunPartData(reply.gunpartinfo().uid())) {
            // No gun record is read from this reply, so the gun whose uid list holds the part is
            // found here and its SetProperties() run, or its properties would stay as set from the
            // part's old record. The search stops at the first match, so one gun at most is
            // refreshed.
            for (auto& [uid, gun] : m_guns) {
                const auto& parts = gun->partUIDs();
                if (std::find(parts.begin(), parts.end(), part->uid()) != parts.end()) {
                    gun->SetProperties();
                    break;
                }
            }
        }
    }
    SendGunEvent(names::Gun::INFO_UPDATE_GUN_PART_UPGRADE);
}

void GunProxy::OnCheatReply(const message::CheatReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnCheatReply, reply);
    UpdateData(reply.guninfo());
}

// --- the hub ---

void GunProxy::OnSnapshotGunParts(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnSnapshotGunParts, reply);
    // Parts are replaced wholesale here, but no event follows, so screens hear nothing until the
    // next one, such as the INFO_UPDATE that OnSnapshotGuns causes.
    UpdateGunPartData(reply.gunpartinfo());
}

void GunProxy::OnSnapshotGuns(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(GunProxy, OnSnapshotGuns, reply);
    // Known guns are refilled in place and new ones added, then INFO_UPDATE goes out once for the
    // list.
    UpdateData(reply.guninfo());
}

}  // namespace kestrow::hall
