/*
 * Builds player events and puts them on the bus. Each factory fills the fields that belong to its
 * event name and leaves the others at their defaults, so a receiver has to look at the name before
 * it reads a field. From turns a received body back into the event object, while PlayerExitInfo
 * travels as a copy of itself under a plain message name.
 */
#include "battle/player/PlayerInternal.h"

#include <any>

#include "app/text/EscapeRichText.h"
#include "battle/player/PlayerConfig.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

PlayerInternal PlayerInternal::Dead(int playerUID, const PlayerDeadInfo& deadInfo) {
    PlayerInternal evt(DEAD, playerUID);
    evt.deadInfo = deadInfo;
    return evt;
}

PlayerInternal PlayerInternal::StatusUpdate(int playerUID, float extraHP, float playerEnergy,
                                            float currentRushPower, int pickWeaponBuffLevel) {
    PlayerInternal evt(STATUS_UPDATE, playerUID);
    evt.extraHP = extraHP;
    evt.playerEnergy = playerEnergy;
    evt.rushPower = currentRushPower;
    evt.pickWeaponBuffLevel = pickWeaponBuffLevel;
    return evt;
}

PlayerInternal PlayerInternal::UpdateGun(int playerUID, std::vector<TGunInfo> gunInfos, int currentGun) {
    PlayerInternal evt(UPDATE_GUN, playerUID);
    evt.currentGun = currentGun;
    // The list was taken by value, so moving it spares a second copy.
    evt.gunInfos = std::move(gunInfos);
    return evt;
}

PlayerInternal PlayerInternal::Hurt(int playerUID, const PlayerHurtInfo& hitInfo) {
    PlayerInternal evt(HURT, playerUID);
    evt.hitInfo = hitInfo;
    return evt;
}

PlayerInternal PlayerInternal::AddScore(int playerUID, AddScoreType addScoreType, int score) {
    PlayerInternal evt(ADD_SCORE, playerUID);
    evt.addScoreType = addScoreType;
    evt.addScore = score;
    return evt;
}

void PlayerInternal::Send(framework::GameFacade* registry) {
    if (registry != nullptr) {
        registry->SendEvent(*this);
    }
}

const PlayerInternal* PlayerInternal::From(const framework::Body& body) {
    // The stored type has to match exactly: only a body that holds a Dispatchable pointer gets
    // through. The dynamic_cast then sorts out events of other classes.
    if (const auto* evt = std::any_cast<framework::Dispatchable*>(&body)) {
        return dynamic_cast<const PlayerInternal*>(*evt);
    }
    return nullptr;
}

std::string PlayerExitInfo::RichTextName() const {
    return app::EscapeRichText(name);
}

void PlayerExitInfo::Send(framework::GameFacade* registry) const {
    if (registry != nullptr) {
        registry->SendEvent(MessageDefine::playerExit, framework::Body(*this));
    }
}

}  // namespace kestrow::battle
