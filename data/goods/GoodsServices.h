#pragma once

#include <cstdint>
#include <string>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

// What the item store holds, read by item goods for their owned amount; the hall's item proxy
// implements it and sets itself in the registry while it is registered.
class IItemStore {
public:
    // The amount of the store's object for item `id`, 0 when it has none.
    virtual std::int64_t GetItemAmount(std::int32_t id) const = 0;

protected:
    ~IItemStore() = default;
};

inline const IItemStore* ItemStore() {
    return app::FindFace<const IItemStore>();
}
inline void SetItemStore(std::weak_ptr<const IItemStore> store) {
    app::SetFace<const IItemStore>(std::move(store));
}

}  // namespace kestrow::data

namespace kestrow::data {

// The names of professions, read by profession experience and cups; the hall's profession proxy
// implements it.
class IProfessionNames {
public:
    // The profession's display name, empty for an unknown id.
    virtual std::string ProfessionName(std::int32_t professionId) const = 0;

protected:
    ~IProfessionNames() = default;
};

inline const IProfessionNames* ProfessionNames() {
    return app::FindFace<const IProfessionNames>();
}
inline void SetProfessionNames(std::weak_ptr<const IProfessionNames> names) {
    app::SetFace<const IProfessionNames>(std::move(names));
}

// The player's season standing, read by consumables that unlock at a season dan; the hall's
// season proxy implements it.
class ISeasonStanding {
public:
    // The id of the player's current season level.
    virtual std::int32_t CurrentSeasonLevelId() const = 0;

protected:
    ~ISeasonStanding() = default;
};

inline const ISeasonStanding* SeasonStanding() {
    return app::FindFace<const ISeasonStanding>();
}
inline void SetSeasonStanding(std::weak_ptr<const ISeasonStanding> standing) {
    app::SetFace<const ISeasonStanding>(std::move(standing));
}

}  // namespace kestrow::data

namespace kestrow::data {

// Which profession carries a chip, read by the chips; the hall's profession proxy implements it.
class IChipCarriers {
public:
    // The id of the first profession whose build holds the chip, -1 when none does.
    virtual std::int32_t ProfessionCarrying(std::int64_t chipUid) const = 0;

protected:
    ~IChipCarriers() = default;
};

inline const IChipCarriers* ChipCarriers() {
    return app::FindFace<const IChipCarriers>();
}
inline void SetChipCarriers(std::weak_ptr<const IChipCarriers> carriers) {
    app::SetFace<const IChipCarriers>(std::move(carriers));
}

// Whether the chip function is locked for the player; the function-lock model implements it.
class IChipFunctionLock {
public:
    virtual bool IsAccessoryLocked() const = 0;

protected:
    ~IChipFunctionLock() = default;
};

inline const IChipFunctionLock* ChipFunctionLock() {
    return app::FindFace<const IChipFunctionLock>();
}
inline void SetChipFunctionLock(std::weak_ptr<const IChipFunctionLock> lock) {
    app::SetFace<const IChipFunctionLock>(std::move(lock));
}

}  // namespace kestrow::data
