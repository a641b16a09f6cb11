#pragma once

// What the arsenal data reads of the proxies that own its kin: the hall's gun, profession, item,
// account and season proxies implement these and set themselves in the registry while they live.
// A read with no implementer answers the neutral value and is reported once.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/base/FaceSlot.h"
#include "data/property/PropertyData.h"

namespace kestrow::data {

class GunData;
class GunPartData;
class ProfessionData;
class SkillData;

// A chip as the profession reads it; the chip objects belong to the profession proxy.
class IProfessionChip {
public:
    virtual const PropertyCollectionData& properties() const = 0;
    virtual std::int32_t suitID() const = 0;
    virtual std::shared_ptr<const SkillData> suitSkillData() const = 0;
    virtual std::int32_t professionLevel() const = 0;
    // The profession that carries the chip, below 1 when none.
    virtual std::int32_t equipedProfessionID() const = 0;

protected:
    ~IProfessionChip() = default;
};

// The gun proxy. Lists are in the proxy's order and valid within the call.
class IGunStore {
public:
    virtual std::vector<const GunData*> GetList() const = 0;
    virtual const GunData* GetData(std::int64_t uid) const = 0;
    virtual std::shared_ptr<GunPartData> GetGunPartData(std::int64_t uid) const = 0;
    virtual std::vector<const GunPartData*> GetAllParts() const = 0;
    // A display gun of the output id (amount 1, no uid), not kept by the proxy.
    virtual std::shared_ptr<GunData> GetDefaultData(std::int32_t outputID) const = 0;
    // Sorts by the arsenal's gun order.
    virtual void SortGuns(std::vector<const GunData*>& guns) const = 0;

protected:
    ~IGunStore() = default;
};

// The profession that carries a gun, and in which slot.
struct GunCarrier {
    std::int32_t professionID = 0;  // below 1: none
    bool primary = false;
};

// The profession proxy.
// The profession carrying a gun, as the gun reads it; no profession: id -1.
struct GunCarrierInfo {
    const ProfessionData* profession = nullptr;
    std::int32_t id = -1;
    std::int32_t level = 0;
};

// Its helpers over the professions are defined with them (data/profession), so this face names
// no profession type it would need whole.
class IProfessionStore {
public:
    // Every profession in the proxy's order.
    virtual std::vector<const ProfessionData*> GetAllData() const = 0;
    virtual const ProfessionData* GetData(std::int32_t id) const = 0;
    virtual std::shared_ptr<const IProfessionChip> GetAccessoryData(std::int64_t uid) const = 0;
    // The owned chips in the proxy's chip order.
    virtual std::vector<std::shared_ptr<const IProfessionChip>> GetSortedAccessories() const = 0;
    // The first profession whose build holds the gun; the gun order asks this for every gun, so
    // an implementer answers without making a list.
    virtual GunCarrier CarrierOf(std::int64_t gunUID) const;
    // The first profession, in the proxy's order, that `match` accepts with `key`; null when none.
    // The guns' questions below ask it for every gun of a list, so an implementer answers without
    // making a list.
    using ProfessionMatch = bool (*)(const ProfessionData& profession, std::int64_t key);
    virtual const ProfessionData* FindProfession(ProfessionMatch match, std::int64_t key) const;
    // Whether any profession's build holds the gun as its primary (secondary) one.
    bool HoldsAsPrimary(std::int64_t gunUID) const;
    bool HoldsAsSecondary(std::int64_t gunUID) const;
    // The first profession whose build holds the gun in either slot, with what the gun reads of it.
    GunCarrierInfo EquippedWith(std::int64_t gunUID) const;

protected:
    ~IProfessionStore() = default;
};

// One gun-exp card the item proxy holds: the exp one card gives and how many are owned.
struct GunExpCard {
    float value = 0.0f;
    std::int64_t amount = 0;
};

// The item proxy's side the arsenal reads.
class IArsenalItems {
public:
    virtual std::vector<GunExpCard> GetGunExpCards() const = 0;
    virtual std::int64_t GetItemAmount(std::int32_t id) const = 0;

protected:
    ~IArsenalItems() = default;
};

// The own account's level and the current season dan.
class IAccountProgress {
public:
    virtual std::int32_t playerLevel() const = 0;
    virtual std::int32_t seasonDanId() const = 0;

protected:
    ~IAccountProgress() = default;
};

// The implementers, or null after reporting the missing service once.
const IGunStore* GunStore();
const IProfessionStore* ProfessionStore();
const IArsenalItems* ArsenalItems();
const IAccountProgress* AccountProgress();

// The cups summed over the account's unlocked professions; 0 without the profession store
// (defined with the professions).
std::int32_t UnlockedProfessionCups();

inline void SetGunStore(std::weak_ptr<const IGunStore> store) {
    app::SetFace<const IGunStore>(std::move(store));
}
inline void SetProfessionStore(std::weak_ptr<const IProfessionStore> store) {
    app::SetFace<const IProfessionStore>(std::move(store));
}
inline void SetArsenalItems(std::weak_ptr<const IArsenalItems> items) {
    app::SetFace<const IArsenalItems>(std::move(items));
}
inline void SetAccountProgress(std::weak_ptr<const IAccountProgress> progress) {
    app::SetFace<const IAccountProgress>(std::move(progress));
}

}  // namespace kestrow::data
