#pragma once

// What matchmaking and the hall shell read and ask of the party proxy: whether a team is built,
// whether the own player leads it, the pending invitation and its refusal, and leaving the team.
// The proxy implements it and sets itself in the registry while it is registered; callers take a
// null as "no party proxy": alone, leading, no invitation.

#include <memory>

#include "app/base/BattleEntryFaces.h"
#include "app/base/FaceSlot.h"

namespace kestrow::data {

class TeamPlayerData;

// The place in the party (isTeamBuilt, isOrganiser) is what the loading screen reads too.
class ITeamParty : public app::IPartyStanding {
public:
    // The player whose invitation is pending, or null. Valid within the call.
    virtual const TeamPlayerData* inviter() const = 0;
    // Seconds left to answer the pending invitation; 0 when none.
    virtual float beInvitedCd() const = 0;
    // Refuses the pending invitation; nothing when none is pending.
    virtual void RefuseInvite() = 0;
    // Asks to leave the team; "Event.Team.LeaveTeam" follows once the server agreed.
    virtual void LeaveTeam() = 0;

protected:
    ~ITeamParty() = default;
};

// The implementer, or null after reporting the missing service once. Within the call.
ITeamParty* TeamParty();

inline void SetTeamParty(std::weak_ptr<ITeamParty> party) {
    app::SetPartyStanding(party);
    app::SetFace<ITeamParty>(std::move(party));
}

}  // namespace kestrow::data
