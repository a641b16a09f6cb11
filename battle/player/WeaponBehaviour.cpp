/*
 * Passes a gun's sound, animation and model requests on to its player's display object, by gun id
 * for the take-out animation and by display slot for the model. Until Init supplies a display
 * object, each request does nothing.
 */
#include "battle/player/WeaponBehaviour.h"

#include "battle/player/IPlayerDisplayObject.h"

namespace kestrow::battle {

// Leaves slotIndex alone: it has to be set separately, or the slot calls below go to slot 0.
void WeaponBehaviour::Init(int id, IPlayerDisplayObject* playerDisplayObject) {
    gunID = id;
    m_playerDisplayObject = playerDisplayObject;
}

void WeaponBehaviour::FireOneShot(float audioPlayBackTime) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->effects().PlayFireAudio(audioPlayBackTime);
    }
}

void WeaponBehaviour::TakeOut(float time) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->drive().PlayWeaponTakeOut(gunID, time);
    }
}

void WeaponBehaviour::TakeOut() {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->slots().TakeOutWeapon(slotIndex);
    }
}

void WeaponBehaviour::ShowWeaponRender(bool show) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->slots().ShowWeaponRender(slotIndex, show);
    }
}

void WeaponBehaviour::Destroy() {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->slots().DestroyWeapon(slotIndex);
    }
}

}  // namespace kestrow::battle
