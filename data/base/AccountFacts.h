#pragma once

// What the battle, season and mission data read of the own account; the own-account proxy
// implements it and sets itself in the registry while it is registered.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class IAccountFacts {
public:
    // The account's hall uid.
    virtual std::int64_t uid() const = 0;
    // The mission stars the account holds.
    virtual std::int64_t missionStar() const = 0;

protected:
    ~IAccountFacts() = default;
};

// The implementer, or null after reporting the missing service once.
const IAccountFacts* AccountFacts();

inline void SetAccountFacts(std::weak_ptr<const IAccountFacts> facts) {
    app::SetFace<const IAccountFacts>(std::move(facts));
}

}  // namespace kestrow::data
