#pragma once
// What the loading screen reads of the layers above it: the battle being entered, the party, the
// teaching battle and matchmaking. Each implementer sets itself in the live registry while it
// lives; with none there is no battle chosen, no party, the teaching battle is over and no match
// is running.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

// The battle chosen for the next entry.
class IBattleChoice {
public:
    // 0 while no room rule follows from the choice.
    virtual std::int32_t roomRuleID() const = 0;
    virtual std::int32_t modeID() const = 0;
    virtual std::int32_t mapID() const = 0;

protected:
    ~IBattleChoice() = default;
};

// The own player's place in a party.
class IPartyStanding {
public:
    // More than the own record is listed.
    virtual bool isTeamBuilt() = 0;
    // The own record leads the team (a player alone does).
    virtual bool isOrganiser() = 0;

protected:
    ~IPartyStanding() = default;
};

class ITeachBattleProgress {
public:
    virtual bool isOverTeachBattle() const = 0;

protected:
    ~ITeachBattleProgress() = default;
};

// Matchmaking and the match it made.
class IMatchService {
public:
    // The game mode of the match made; 0 before one is made.
    virtual std::int32_t matchModeID() const = 0;
    virtual void CancelMatch() = 0;
    // A match was asked for and its battle start has not come: only the hall can send it.
    virtual bool awaitsBattleStart() const = 0;

protected:
    ~IMatchService() = default;
};

// Each the implementer, or null; for use within the call.
inline const IBattleChoice* BattleChoice() {
    return FindFace<const IBattleChoice>();
}
inline const IBattleChoice* BattleChoice(const framework::RegistryBase* registry) {
    return FindFace<const IBattleChoice>(registry);
}
inline IPartyStanding* PartyStanding() {
    return FindFace<IPartyStanding>();
}
inline IPartyStanding* PartyStanding(const framework::RegistryBase* registry) {
    return FindFace<IPartyStanding>(registry);
}
inline IMatchService* MatchService() {
    return FindFace<IMatchService>();
}
inline IMatchService* MatchService(const framework::RegistryBase* registry) {
    return FindFace<IMatchService>(registry);
}
// True while no tutorial driver says otherwise.
inline bool IsOverTeachBattle() {
    const ITeachBattleProgress* progress = FindFace<const ITeachBattleProgress>();
    return progress == nullptr || progress->isOverTeachBattle();
}
inline bool IsOverTeachBattle(const framework::RegistryBase* registry) {
    const ITeachBattleProgress* progress = FindFace<const ITeachBattleProgress>(registry);
    return progress == nullptr || progress->isOverTeachBattle();
}

inline void SetBattleChoice(std::weak_ptr<const IBattleChoice> choice) {
    SetFace<const IBattleChoice>(std::move(choice));
}
inline void SetBattleChoice(framework::RegistryBase* registry, std::weak_ptr<const IBattleChoice> choice) {
    SetFace<const IBattleChoice>(registry, std::move(choice));
}
inline void SetPartyStanding(std::weak_ptr<IPartyStanding> party) {
    SetFace<IPartyStanding>(std::move(party));
}
inline void SetPartyStanding(framework::RegistryBase* registry, std::weak_ptr<IPartyStanding> party) {
    SetFace<IPartyStanding>(registry, std::move(party));
}
inline void SetTeachBattleProgress(std::weak_ptr<const ITeachBattleProgress> progress) {
    SetFace<const ITeachBattleProgress>(std::move(progress));
}
inline void SetTeachBattleProgress(framework::RegistryBase* registry,
                                   std::weak_ptr<const ITeachBattleProgress> progress) {
    SetFace<const ITeachBattleProgress>(registry, std::move(progress));
}
inline void SetMatchService(std::weak_ptr<IMatchService> match) {
    SetFace<IMatchService>(std::move(match));
}
inline void SetMatchService(framework::RegistryBase* registry, std::weak_ptr<IMatchService> match) {
    SetFace<IMatchService>(registry, std::move(match));
}

}  // namespace kestrow::app
