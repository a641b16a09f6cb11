#pragma once
// What the battle-server session reads of matchmaking: the room endpoint of the match made (or of
// the battle to re-enter) and whether it is a re-entry from the hall, and the one request it makes
// of it: to drop that endpoint and tell the hall the battle is left. Matchmaking sets itself in
// the registry while it is registered; with none the session has nothing to connect to. Beside it,
// the flags matchmaking reads back of the session.

#include <memory>
#include <optional>

#include "GameServerInfos.pb.h"
#include "app/base/FaceSlot.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class IBattleEntryMatch {
public:
    virtual const std::optional<message::BattleServerInfo>& battleServerInfo() const = 0;
    // The battle to enter is one the player still belongs to (found at login or in the hall).
    virtual bool isReconnect() const = 0;
    virtual void CancelReconnectBattle() = 0;

protected:
    ~IBattleEntryMatch() = default;
};

// What the battle-server session tells matchmaking of the battle last entered; with none set,
// neither holds.
class IBattleLoginFlags {
public:
    // A rejoin asked by a hall snapshot failed.
    virtual bool isReconnectFromHallFailed() const = 0;
    // The battle was entered since the last battle start information.
    virtual bool isEnteredGame() const = 0;

protected:
    ~IBattleLoginFlags() = default;
};

inline IBattleEntryMatch* BattleEntryMatch() {
    return app::FindFace<IBattleEntryMatch>();
}

inline void SetBattleEntryMatch(std::weak_ptr<IBattleEntryMatch> match) {
    app::SetFace<IBattleEntryMatch>(std::move(match));
}

}  // namespace kestrow::battle
