#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "GameServerInfos.pb.h"
#include "Profession.pb.h"
#include "Skill.pb.h"
#include "SyncInfo.pb.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/ItemData.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionRecords.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

class MainPlayerProxy;

// The account's professions (one per table row, locked until a record) and the chips it owns:
// sends every profession, skill and chip request of the hall, applies each reply and announces
// each change by an event. It is the profession store, chip holder, chip carriers, profession
// exp holder and profession record intake the data model reads and changes while it is registered.
class ProfessionProxy : public HallFeatureProxy,
                        public data::IProfessionStore,
                        public data::IChipHolder,
                        public data::IChipCarriers,
                        public data::IProfessionExpHolder,
                        public data::IProfessionRecords,
                        public data::IProfessionNames {
public:
    static constexpr std::int32_t CHIP_RANK_MAX = 7;
    static constexpr std::int32_t SELECTED_PROFRESSION_MAX_COUNT = 3;

    ProfessionProxy();
    ~ProfessionProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    // One locked profession per table row, in table order.
    void InitData();

    // --- queries ---
    const data::ProfessionData* GetData(std::int32_t id) const override;
    // The profession's display name, empty for an unknown id (profession experience and cups).
    std::string ProfessionName(std::int32_t professionId) const override;
    // Every profession by show order (the live list).
    std::vector<const data::ProfessionData*> GetAllData() const override;
    // The unlocked professions by show order.
    std::vector<const data::ProfessionData*> GetOwnProfessions() const;
    const data::ProfessionData* GetDataByIndex(std::int32_t index) const;
    // Entries before it in insertion order; the count when absent.
    std::int32_t GetIndex(std::int32_t professionID) const;
    std::int32_t allUnlockProfTotalCups() const;
    // A profession not kept, from a promotion row id and a level row id (battle players).
    std::unique_ptr<data::ProfessionData> GetBattleData(std::int32_t promoteID, std::int32_t levelID) const;
    // The first model row of the profession and skin, or null.
    static config::TableProfessionModel::RowPtr GetProfessionModelTable(std::int32_t professionID,
                                                                        std::int32_t skinID);
    const data::ProfessionSkillGroupData* GetSkillGroup(std::int32_t skillGroupID) const;
    const data::ProfessionSkillData* GetProfessionSkillData(std::int32_t professionSkillId,
                                                            std::int32_t skillId) const;
    const std::map<std::int64_t, std::shared_ptr<data::AccessoryData>>& accessories() const;
    std::shared_ptr<const data::IProfessionChip> GetAccessoryData(std::int64_t uniqueId) const override;
    std::shared_ptr<data::AccessoryData> GetChip(std::int64_t uniqueId) const;
    std::vector<std::shared_ptr<const data::IProfessionChip>> GetSortedAccessories() const override;
    data::GunCarrier CarrierOf(std::int64_t gunUID) const override;
    KESTROW_BASE_CALL(data::IProfessionStore, CarrierOf)
    const data::ProfessionData* FindProfession(ProfessionMatch match, std::int64_t key) const override;
    KESTROW_BASE_CALL(data::IProfessionStore, FindProfession)
    // The first profession whose build holds the chip, -1 when none does.
    std::int32_t ProfessionCarrying(std::int64_t chipUid) const override;
    // 1 plus the other slots of the chip's suit the owned chips cover; 1 for a chip not owned.
    std::int32_t GetAccessorySuitSlotCount(std::int64_t uid) const;
    std::int32_t selectedConsumableID() const;
    void selectedConsumableID(std::int32_t id);
    // The item store's consumable of the selected id, or null (none selected, not a consumable,
    // no item store).
    data::ConsumableData* selectedConsumable() const;
    // Its owned amount, capped by the battle's consumable limit; 0 without one.
    std::int32_t selectedConsumableCount() const;
    MainPlayerProxy* mainPlayerProxy() const;

    // --- records and changes from other code ---
    void UpdateData(const message::ProfessionInfo& info) override;
    void UpdateData(const google::protobuf::RepeatedPtrField<message::ProfessionInfo>& infos) override;
    void UpdateAccessoriesData(const message::ProfessionAccessory& info);
    void UpdateAccessoriesData(const google::protobuf::RepeatedPtrField<message::ProfessionAccessory>& infos);
    void AddAccessory(const message::ProfessionAccessory& info);
    void AddAccessory(std::int64_t uid, std::int32_t tableId) override;
    void RemoveAccessory(std::span<const std::int64_t> uids);
    void RemoveAccessory(std::int64_t uid) override;
    void UpdateBuild(std::int32_t professionID, data::ProfessionBuildType type, bool isRemove,
                     std::int64_t gunUID, std::int32_t skillGroup, std::int32_t skillID,
                     std::int32_t chipSlot, std::int64_t chipUID);
    void UnlockAutoSelected(std::int32_t professionID);
    void AddProfessionExp(std::int32_t professionID, std::int64_t exp) override;
    void RemoveProfessionExp(std::int32_t professionID, std::int64_t exp) override;

    // --- requests ---
    void ProfessionLevelUp(std::int32_t professionID);
    void ProfessionExpExchange(std::int32_t professionID);
    void UnlockProfession(std::int32_t professionID);
    // A uid below 1 asks for the slot to be emptied.
    void ChangeBuildGunPrimary(std::int32_t professionID, std::int64_t primaryGunUID);
    void ChangeBuildGunSecondary(std::int32_t professionID, std::int64_t secondaryGunUID);
    void ChangeBuildAccessory(std::int32_t professionID, std::int32_t slotIndex, std::int64_t accessoryUid);
    void ChangeBuildSkill(std::int32_t professionID, std::int32_t groupID, std::int32_t skillID);
    void UnlockSkill(std::int32_t skillGroupID, std::int32_t skillID);
    void RefreshAccessory();
    void UpgradeAccessory(std::int64_t uniqueId);
    void DecomposeAccessory(std::int64_t uid);
    void DecomposeAccessory(std::span<const std::int64_t> uids);

    // --- replies ---
    void OnLevelUpReply(const message::ProfessionLevelUpReply& reply);
    void OnExpExchangeReply(const message::ProfessionExpExchangeReply& reply);
    void OnUnlockReply(const message::ProfessionUnlockReply& reply);
    void OnBuildChanged(const message::ProfessionBuildReply& reply);
    void OnSkillUnlockReply(const message::ProfessionSkillUnlockReply& reply);
    void OnAccessoriesInfoReply(const message::ProfessionAccessoriesInfoReply& reply);
    void OnUpgradeAccessoryReply(const message::UpgradeProfessionAccessoryReply& reply);
    void OnDecomposeAccessoryReply(const message::AccessoryDecomposeReply& reply);
    // The developer command's professions.
    void OnCheatReply(const message::CheatReply& reply);

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotAccessories(const message::SyncInfoReply& reply);
    void OnSnapshotProfessions(const message::SyncInfoReply& reply);

private:
    data::ProfessionData* Find(std::int32_t id);
    data::ProfessionData& Add(std::int32_t id);
    void InitAllData();
    // Recomputes the profession wearing the chip, if any.
    void RefreshCarrierOf(std::int64_t chipUID);
    void ChangeBuild(message::ProfessionBuildRequest& request);
    void SendProfessionEvent(std::string_view name) const;

    // In insertion order: table rows, then ids first seen in records.
    std::vector<std::unique_ptr<data::ProfessionData>> m_professions;
    std::map<std::int32_t, data::ProfessionData*> m_byId;
    // The same objects by show order.
    std::vector<data::ProfessionData*> m_allData;
    std::map<std::int64_t, std::shared_ptr<data::AccessoryData>> m_accessories;
    std::int32_t m_selectedConsumableID = 0;
};

}  // namespace kestrow::hall
