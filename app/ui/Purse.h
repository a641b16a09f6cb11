#pragma once

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

// The game's currencies by their wire numbers (6 is not used).
enum class CurrencyType : std::int32_t {
    UNKNOWN = 0,
    FUND = 1,
    DIAMOND = 2,
    METAL = 3,
    CNY = 4,
    USD = 5,
    EVENT_TICKET = 7,
    GUN_PART_EXP = 8,
    MISSION_STAR = 9,
};

// What the player holds: the one place prices, buy buttons and message boxes read amounts from.
// The own account's proxy implements it and sets itself while it is registered; with none set,
// nothing is affordable and no box offers a buy button.
class IPurse {
public:
    // The amount of that currency the player holds (0 for one never held).
    virtual std::int64_t GetCurrencyAmount(CurrencyType type) const = 0;

protected:
    ~IPurse() = default;
};

// The live registry's purse, or null. For use within the call.
inline const IPurse* Purse() {
    return FindFace<const IPurse>();
}
inline const IPurse* Purse(const framework::RegistryBase* registry) {
    return FindFace<const IPurse>(registry);
}
// Sets (or, with an empty handle, clears) the live registry's purse.
inline void SetPurse(std::weak_ptr<const IPurse> purse) {
    SetFace<const IPurse>(std::move(purse));
}
inline void SetPurse(framework::RegistryBase* registry, std::weak_ptr<const IPurse> purse) {
    SetFace<const IPurse>(registry, std::move(purse));
}

// Whether `purse` (none: nothing is affordable) pays `price` in `type`. A real-money price is paid
// through the store, never from the purse, so it is always enough.
inline bool PurseCovers(const IPurse* purse, CurrencyType type, std::int64_t price) {
    if (type == CurrencyType::CNY || type == CurrencyType::USD) {
        return true;
    }
    return purse != nullptr && purse->GetCurrencyAmount(type) >= price;
}
// Whether the player of `registry` can pay `price` in `type`.
inline bool CanAfford(const framework::RegistryBase* registry, CurrencyType type, std::int64_t price) {
    return PurseCovers(Purse(registry), type, price);
}
// The same with the live registry's purse.
inline bool CanAfford(CurrencyType type, std::int64_t price) {
    return PurseCovers(Purse(), type, price);
}

}  // namespace kestrow::app
