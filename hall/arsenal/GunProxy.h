#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "Common.pb.h"
#include "GameServerInfos.pb.h"
#include "Gun.pb.h"
#include "SyncInfo.pb.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

class MainPlayerProxy;

// What the gun order reads of one gun, taken once per sort.
struct GunSortFacts {
    const data::GunData* gun = nullptr;
    std::int32_t carrier = 0;  // the carrying profession, below 1 when none
    bool primary = false;
    std::int32_t quality = 0;
    std::int32_t stage = 0;
    std::int32_t level = 0;
    float power = 0.0f;
    std::int32_t showOrder = 0;
};

// Powers closer than this share of the larger fall to the table's show order.
inline constexpr float kGunPowerTolerance = 1e-6f;

// The gun order: carried guns first (by profession id, primary first); the others by quality,
// stage and level, descending; then by power, descending, unless the powers are about equal;
// then by show order.
bool GunOrderBefore(const GunSortFacts& a, const GunSortFacts& b);

// The player's guns and gun parts in the hall, with one descriptor per part type: filled from
// the snapshot, kept current by the replies to its own requests and by the account's gains and
// costs; it sends every gun and part request of the hall and announces each change by an event.
// It is the gun store and gun holder the data model reads and changes while it is registered.
class GunProxy : public HallFeatureProxy, public data::IGunStore, public data::IGunHolder {
public:
    GunProxy();
    ~GunProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)

    // --- queries ---
    const data::GunData* GetData(std::int64_t uid) const override;
    // The gun map itself, for reading.
    const std::map<std::int64_t, std::shared_ptr<data::GunData>>& guns() const;
    // Every gun in map order.
    std::vector<const data::GunData*> GetList() const override;
    std::vector<const data::GunData*> GetAllSorted() const;
    // In place, by `GunOrderBefore`. Not stable.
    void SortGuns(std::vector<const data::GunData*>& guns) const override;
    // The guns whose level is above `level`.
    std::vector<const data::GunData*> GetAllWithGunLevel(std::int32_t level) const;
    std::vector<const data::GunData*> GetAllGunsInlayPart(std::int32_t partID) const;
    std::shared_ptr<data::GunPartData> GetGunPartData(std::int64_t uid) const override;
    std::vector<const data::GunPartData*> GetAllParts() const override;
    // The first part of that table id installed on the owned gun, or null.
    const data::GunPartData* GetRealEquipPart(std::int64_t gunUID, std::int32_t partID) const;
    std::vector<const data::GunPartTypeData*> GetGunPartTypes() const;
    const data::GunPartTypeData* GetPartTypeData(std::int32_t type) const;
    std::shared_ptr<data::GunData> GetDefaultData(std::int32_t outputID) const override;
    MainPlayerProxy* mainPlayerProxy() const;

    // --- record intake ---
    void UpdateData(const google::protobuf::RepeatedPtrField<message::GunInfo>& infos);
    void UpdateData(const message::GunInfo& info);
    void SetData(const message::GunInfo& info);
    void AddGun(std::int64_t uid, std::int32_t outputID, const std::vector<std::int32_t>& skillIDs) override;
    void RemoveGun(std::int64_t uid) override;
    // Replaces every part with new objects.
    void UpdateGunPartData(const google::protobuf::RepeatedPtrField<message::GunPartInfo>& infos);
    // Refills a held part in place; one not held is ignored.
    void UpdateGunPartInfo(const message::GunPartInfo& info);
    void AddGunPart(std::int64_t uid, std::int32_t partID) override;

    // --- requests ---
    void LevelUp(std::int64_t uid, std::int32_t costExpId, std::int32_t costExpCount);
    void StageUp(std::int64_t uid, std::span<const std::int64_t> costGunUID);
    void Decompose(std::int64_t uid);
    void Decompose(std::span<const std::int64_t> uids);
    void GunPartComposeRequest(std::int32_t composeTargetPartID);
    void GunPartInstallRequest(std::int64_t gunUID, std::int64_t gunPartUID);
    void GunPartUninstallRequest(std::int64_t gunUID, std::int64_t gunPartUID);
    // One kind: `count` is clamped to the owned fragments and to int32, and nothing is sent
    // for a count of 0. All extra fragments: `autoDecompose` with the other two 0.
    void GunPartFragmentDecomposeRequest(bool autoDecompose, std::int32_t gunPartFragmentID,
                                         std::int64_t count);
    void GunPartUpgradeRequest(std::int64_t gunUID, std::int64_t gunPartUID);

    // --- replies ---
    void OnLevelUpReply(const message::GunUpgradeReply& reply);
    void OnStageUpReply(const message::GunStageUpgradeReply& reply);
    void OnDecomposeReply(const message::GunDecomposeReply& reply);
    void OnPartComposeReply(const message::GunPartComposeReply& reply);
    void OnPartInstallReply(const message::GunPartInstallReply& reply);
    void OnPartUninstallReply(const message::GunPartUninstallReply& reply);
    void OnPartFragmentDecomposeReply(const message::GunPartFragmentDecomposeReply& reply);
    void OnPartUpgradeReply(const message::GunPartUpgradeReply& reply);
    // The developer command's guns.
    void OnCheatReply(const message::CheatReply& reply);

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotGunParts(const message::SyncInfoReply& reply);
    void OnSnapshotGuns(const message::SyncInfoReply& reply);

private:
    void InitPartTypes();
    void SendGunEvent(std::string_view name) const;

    std::map<std::int64_t, std::shared_ptr<data::GunData>> m_guns;
    std::map<std::int64_t, std::shared_ptr<data::GunPartData>> m_gunParts;
    std::map<std::int32_t, data::GunPartTypeData> m_gunPartTypes;
    // The sort's keys, kept so that a warm sort makes no allocation.
    mutable std::vector<GunSortFacts> m_sortKeys;
};

}  // namespace kestrow::hall
