#pragma once

// What the mission objects read of the player levels; the player level model implements it and
// sets itself in the registry while it lives.

#include <cstdint>
#include <memory>
#include <string>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class IPlayerLevelNames {
public:
    // The text key of the name of player level row `levelId`, empty without a row.
    virtual std::string LevelNameID(std::int32_t levelId) const = 0;

protected:
    ~IPlayerLevelNames() = default;
};

// The implementer, or null after reporting the missing service once.
const IPlayerLevelNames* PlayerLevelNames();

inline void SetPlayerLevelNames(std::weak_ptr<const IPlayerLevelNames> names) {
    app::SetFace<const IPlayerLevelNames>(std::move(names));
}

}  // namespace kestrow::data
