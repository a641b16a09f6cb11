#pragma once

// What the hall asks of matchmaking: to begin a match of a competition and game mode. The match
// proxy implements it and sets itself in the registry while it is registered.

#include <memory>

#include "app/base/FaceSlot.h"
#include "data/battle/BattleModes.h"

namespace kestrow::data {

class IMatchService {
public:
    virtual void BeginMatch(ECompetition competition, EGameMode gameMode) = 0;

protected:
    ~IMatchService() = default;
};

// The implementer, or null after reporting the missing service once.
IMatchService* MatchService();

inline void SetMatchService(std::weak_ptr<IMatchService> service) {
    app::SetFace<IMatchService>(std::move(service));
}

}  // namespace kestrow::data
