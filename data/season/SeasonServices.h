#pragma once

// What the season objects read of the season proxy: its current season. The proxy implements
// it and sets itself in the registry while it is registered.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class SeasonData;

class ICurrentSeason {
public:
    // Valid within the call.
    virtual const SeasonData& currentSeason() const = 0;

protected:
    ~ICurrentSeason() = default;
};

// The current season, or null after reporting the missing service once. Within the call.
const SeasonData* CurrentSeason();

inline void SetCurrentSeason(std::weak_ptr<const ICurrentSeason> season) {
    app::SetFace<const ICurrentSeason>(std::move(season));
}

}  // namespace kestrow::data
