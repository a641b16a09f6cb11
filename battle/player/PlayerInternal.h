#pragma once
// The events about one player, keyed (1, player id, name): the player's entity hears them through
// its entity-scoped registrations, the HUD through the local player's id. Each send carries its own
// event object, so a receiver that keeps one never sees it refilled by the next player event; the
// body is still valid during the send only.

#include <string>
#include <string_view>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/player/PlayerDataLink.h"
#include "data/battle/EntityData.h"
#include "framework/base/Body.h"
#include "framework/events/Dispatchable.h"

namespace kestrow::framework {
class GameFacade;
}  // namespace kestrow::framework

namespace kestrow::battle {

enum class AddScoreType : int { ADD_SCORE_UNKNOWN = 0, ADD_SCORE_CONQUER_OCCUPIED = 1, ADD_SCORE_KILL = 2 };

// Its names (and their body forms) are the event table's.
class PlayerInternal : public framework::Dispatchable, public app::event::names::Battle::PlayerInternal {
public:
    PlayerInternal(std::string_view subEvent, int playerUID) : Dispatchable(subEvent, 1, playerUID) {}
    std::string GetName() const override { return std::string(NAME.name); }

    static PlayerInternal Create(std::string_view subEvent, int playerUID) { return {subEvent, playerUID}; }
    static PlayerInternal Dead(int playerUID, const PlayerDeadInfo& deadInfo);
    static PlayerInternal StatusUpdate(int playerUID, float extraHP, float playerEnergy,
                                       float currentRushPower, int pickWeaponBuffLevel);
    static PlayerInternal UpdateGun(int playerUID, std::vector<TGunInfo> gunInfos, int currentGun);
    static PlayerInternal Hurt(int playerUID, const PlayerHurtInfo& hitInfo);
    static PlayerInternal AddScore(int playerUID, AddScoreType addScoreType, int score);

    // Sends the event as its own body under its own key on `registry`'s bus (nothing without one).
    void Send(framework::GameFacade* registry);
    // The event object of a body sent by Send, or null for any other body.
    static const PlayerInternal* From(const framework::Body& body);

    float extraHP = 0;
    float playerEnergy = 0;
    float rushPower = 0;
    int pickWeaponBuffLevel = 0;
    std::vector<TGunInfo> gunInfos;
    int currentGun = 0;
    PlayerHurtInfo hitInfo;
    PlayerDeadInfo deadInfo;
    int addScore = 0;
    AddScoreType addScoreType = AddScoreType::ADD_SCORE_UNKNOWN;
};

// The body of "playerExit": the leaving player's id and name, taken before its data is removed,
// so a listener can name a player that is already gone.
struct PlayerExitInfo {
    int playerId = 0;
    // The server's text: into rich text only as RichTextName().
    std::string name;
    // NoTeam when its data was already gone.
    data::ECamp camp = data::ECamp::NoTeam;

    std::string RichTextName() const;
    // Sends "playerExit" with this as its body on `registry`'s bus (nothing without one).
    void Send(framework::GameFacade* registry) const;
};

}  // namespace kestrow::battle
