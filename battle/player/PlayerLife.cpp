/*
 * Writes life values and states into the player's own data and plays the display effects that go
 * with a change. Packets enter through ApplyLifeChange, which hands each value present to its
 * setter, status events through ApplyStatus and state changes through ApplyState. Effects are
 * chosen by comparing the stored value with the new one, so the old value has to be looked at
 * before it is overwritten.
 */
#include "battle/player/PlayerLife.h"
#include "app/events/EventNames.h"

#include <algorithm>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerLooks.h"
#include "battle/player/PlayerPartFaces.h"
#include "framework/registry/GameFacade.h"
#include "protocol/battle/LifeValues.h"

namespace kestrow::battle {

PlayerLife::PlayerLife(const IPlayerBody& body, BattleContextHandle battle,
                       std::shared_ptr<const IPlayerTables> tables, PlayerLooks& looks)
    : m_body(body), m_battle(std::move(battle)), m_tables(std::move(tables)), m_looks(looks) {}

void PlayerLife::SetHP(float currentHp) {
    // The comparison is false for NaN too, so such a value is dropped along with the negative
    // ones.
    if (auto* own = m_body.ownData(); own != nullptr && currentHp >= 0) {
        own->SetHp(currentHp);
    }
}

void PlayerLife::SetEnergy(float currentEnergy) {
    if (auto* own = m_body.ownData()) {
        own->SetCurrentEnergy(currentEnergy);
    }
}

void PlayerLife::SetExtraHP(float extraHp) {
    if (auto* own = m_body.ownData()) {
        own->SetExtraHp(std::max(0.0f, extraHp));
    }
}

void PlayerLife::ArmorChange(float currentValue) {
    if (auto* own = m_body.ownData()) {
        own->SetCurrentArmor(currentValue);
    }
}

void PlayerLife::ShieldChange(float currentShield) {
    auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    // Read before the write, because the bursts depend on what is crossed. With a maximum of 100,
    // going from 0 to 100 plays install and full, 40 to 0 plays broken, and 100 to 100 plays
    // nothing.
    const float old = own->currentShield();
    own->SetCurrentShield(currentShield);
    IPlayerDisplayObject* display = m_body.display();
    if (display == nullptr) {
        return;
    }
    if (old > 0 && currentShield <= 0) {
        display->effects().PlayShieldBroken();
    } else if (old <= 0 && currentShield > 0) {
        display->effects().PlayShieldInstall();
    }
    // The old value must be more than 0.01 off the maximum, or each repeated report of a full
    // shield would play the burst again.
    if (!EquasFloat(old, own->maxShield()) && EquasFloat(currentShield, own->maxShield())) {
        display->effects().PlayShieldFull();
    }
}

void PlayerLife::ApplyStatus(const PlayerInternal& status) {
    auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    SetExtraHP(status.extraHP);
    own->SetCurrentRushPower(status.rushPower);
    own->SetPickWeaponBuffLevel(status.pickWeaponBuffLevel);
    if (IsPickWeaponBattle(m_battle)) {
        IPlayerDisplayObject* display = m_body.display();
        if (own->pickWeaponShowKillHint() && display != nullptr && m_tables) {
            const int effect = m_tables->PickWeaponBuffParticleID();
            display->effects().PlayBuffEffect(effect, m_tables->EffectKeepTime(effect));
        }
        // Runs on each status, so the outline also goes off once the level no longer passes the
        // threshold.
        if (!m_body.isMain()) {
            m_looks.AddHighlight(own->IsPickWeaponBuffOverThreshold());
        }
    }
    if (auto* facade = m_body.bus()) {
        facade->SendEventT<std::int32_t>(app::event::names::Battle::Player::STATUS_UPDATE,
                                         static_cast<std::int32_t>(own->id));
    }
}

void PlayerLife::ApplyLifeChange(const ::message::SCP_PlayerStatusUpdate& stateInfo) {
    if (m_battle.ReplayStarted() || !stateInfo.has_changelifeinfo()) {
        return;
    }
    const auto change = protocol::battle::ReadLifeChange(stateInfo.changelifeinfo());
    if (change.hitPoints) {
        SetHP(*change.hitPoints);
    }
    if (change.armor) {
        ArmorChange(*change.armor);
    }
    if (change.shield) {
        // The maximum is held in whole points while the current keeps its fraction.
        const auto* own = m_body.ownData();
        // Uncapped, a reported 100.6 against a maximum of 100 would be stored above it and, being
        // more than 0.01 off, would not count as full.
        ShieldChange(own != nullptr ? std::min(*change.shield, own->maxShield()) : *change.shield);
    }
}

void PlayerLife::ApplyState(EPlayerState newState) {
    auto* own = m_body.ownData();
    IPlayerBuffBehaviour* buffs = m_body.buffs();
    if (own != nullptr && buffs != nullptr && newState == EPlayerState::reviveProtect &&
        newState != own->playerState) {
        // Done ahead of the display check below, so the buffs end even for a player that has no
        // display.
        buffs->Clear();
    }
    IPlayerDisplayObject* display = m_body.display();
    // Without a display the new state is not stored either, so the same state arriving later still
    // counts as a change.
    if (own == nullptr || newState == own->playerState || display == nullptr) {
        return;
    }
    if (m_battle.ReplayPlaying() && own->playerState == EPlayerState::dead) {
        // In a playing replay a dead player is first put back to normal and judged from there:
        // dead to normal ends here with the state set, and dead to reviveProtect plays no
        // stand-up.
        own->playerState = EPlayerState::normal;
        if (newState == own->playerState) {
            return;
        }
    }
    switch (newState) {
        case EPlayerState::normal:
        case EPlayerState::invincible:
            if (own->playerState != EPlayerState::reviveProtect) {
                display->drive().PlayNeardeathNullForce();
            }
            break;
        case EPlayerState::reviveProtect:
            if (own->playerState != EPlayerState::normal) {
                display->drive().PlayNeardeathStandUp();
            }
            break;
        case EPlayerState::dead:
            break;
    }
    own->playerState = newState;
}

void PlayerLife::OnBornProtectStop() {
    if (IPlayerDisplayObject* display = m_body.display()) {
        display->effects().StopBuffEffect(kRespawnEffectID);
    }
    if (auto* own = m_body.ownData()) {
        own->playerState = EPlayerState::normal;
    }
}

void PlayerLife::PlayRespawnParticles() {
    const auto* own = m_body.ownData();
    // Id 0 marks the replay copy. A player without data does not count as one, so its effect still
    // plays.
    const bool replayCopy = own != nullptr && own->id == 0;
    if (replayCopy && !m_battle.ReplayPlaying()) {
        return;
    }
    if (IPlayerDisplayObject* display = m_body.display()) {
        const float keep = m_tables ? m_tables->EffectKeepTime(kRespawnEffectID) : 0.0f;
        display->effects().PlayBuffEffect(kRespawnEffectID, keep);
    }
}

}  // namespace kestrow::battle
