#pragma once

// What the hall asks of matchmaking: to begin a match of a competition and game mode. The match
// proxy implements it and sets itself in the registry while it is registered. What matchmaking
// changes of the own account goes the other way: the own-account proxy implements that face.

#include <memory>

#include "app/base/FaceSlot.h"
#include "data/account/MainPlayerData.h"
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

// The own account's player state as matchmaking moves it (normal, matching, in battle); the
// implementer announces each change ("Event.HallPlayer.InfoUpdate").
class IMatchPlayerState {
public:
    virtual PlayerState playerState() const = 0;
    virtual void SetPlayerState(PlayerState state) = 0;

protected:
    ~IMatchPlayerState() = default;
};

// The implementer, or null after reporting the missing service once.
IMatchPlayerState* MatchPlayerState();

inline void SetMatchPlayerState(std::weak_ptr<IMatchPlayerState> state) {
    app::SetFace<IMatchPlayerState>(std::move(state));
}

}  // namespace kestrow::data
