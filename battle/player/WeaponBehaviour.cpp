#include "battle/player/WeaponBehaviour.h"

#include "battle/player/PlayerDisplayFaces.h"

namespace kestrow::battle {

void WeaponBehaviour::Init(int id, IDisplayWeapons* playerDisplayObject) {
    gunID = id;
    m_playerDisplayObject = playerDisplayObject;
}

void WeaponBehaviour::FireOneShot(float audioPlayBackTime) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayFireAudio(audioPlayBackTime);
    }
}

void WeaponBehaviour::TakeOut(float time) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayWeaponTakeOut(gunID, time);
    }
}

void WeaponBehaviour::TakeOut() {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->TakeOutWeapon(slotIndex);
    }
}

void WeaponBehaviour::ShowWeaponRender(bool show) {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->ShowWeaponRender(slotIndex, show);
    }
}

void WeaponBehaviour::Destroy() {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->DestroyWeapon(slotIndex);
    }
}

}  // namespace kestrow::battle
