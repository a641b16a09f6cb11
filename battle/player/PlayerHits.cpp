/*
 * Carries a player's body through being hit, dying and vanishing. OnHit turns one fire message
 * into a hurt event for each landed entry, then plays one camera shake and one hurt clip for the
 * whole message. Die marks the data dead, clears buffs and looks, and sends the dead event last.
 * StartBodyVanish arms a countdown that StepBodyVanish must be fed with elapsed time until it
 * hides the body. Data, display and buffs may each be absent; the steps that need them are then
 * skipped.
 */
#include "battle/player/PlayerHits.h"

#include <algorithm>

#include "app/util/Utility.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerLooks.h"
#include "battle/player/PlayerPartFaces.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

PlayerHits::PlayerHits(const IPlayerBody& body, IPlayerHitSteps& steps, BattleContextHandle battle,
                       std::weak_ptr<data::IPlayerDataRegistry> players, PlayerLooks& looks,
                       int bodyVanishSeconds)
    : m_body(body),
      m_steps(steps),
      m_battle(std::move(battle)),
      m_players(std::move(players)),
      m_looks(looks),
      m_bodyVanishSeconds(bodyVanishSeconds) {}

float PlayerHits::HurtShakeStrength(float damageSum, float maxHp) {
    // A player without maximum hit points (not yet filled) does not shake.
    if (!(maxHp > 0)) {
        return 0.0f;
    }
    // Damage up to the low share of the maximum hit points gives 0, and from the high share on it
    // gives the high percent itself. Exactly midway the ratio is 0.5, so the strength is half the
    // high percent.
    const float range = PlayerConfig::highDamagePercent - PlayerConfig::lowDamagePercent;
    const float ratio = std::clamp((damageSum / maxHp - PlayerConfig::lowDamagePercent) / range, 0.0f, 1.0f);
    return ratio * PlayerConfig::highDamagePercent;
}

void PlayerHits::OnHit(const app::event::Battle::HitInfo& evt) {
    auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    auto registry = m_players.lock();
    const auto source = static_cast<HitTypeEnum>(evt.hurtFromObjType);
    const bool fromPlayer = source == HitTypeEnum::player;
    if (fromPlayer) {
        // An attacker that cannot be looked up is treated like a teammate: the whole message is
        // dropped. Sources other than players skip this camp check.
        const data::PlayerDataFace* attacker = registry ? registry->GetPlayerData(evt.hurtFromId) : nullptr;
        if (attacker == nullptr || attacker->camp() == own->camp()) {
            return;
        }
    }
    const data::PlayerDataFace* main = registry ? registry->mainPlayerData() : nullptr;
    const bool fromMain = fromPlayer && main != nullptr && main->id == evt.hurtFromId;
    float damageSum = 0;
    engine::Vector3 fireDir = engine::Vector3::zero();
    for (const ::message::HitInfo* entry : evt.hitMsg) {
        const ::message::HitInfo& h = *entry;
        const engine::Vector3 hitPos = m_body.root().TransformPoint(app::Utility::ToVec3(h.localpos()));
        // Each entry overwrites the direction, so the shake and the hurt clip after the loop use
        // the last entry's; without entries it stays zero.
        fireDir = (hitPos - evt.firePos).normalized();
        const auto part = static_cast<EHitPart>(h.part());
        // Damage counts only when the server sent it.
        const std::optional<std::int32_t> damageHp =
            h.has_damageinfo() ? std::optional<std::int32_t>(h.damageinfo().damagehp()) : std::nullopt;
        if (h.ishit()) {
            PlayerHurtInfo info;
            info.isCrit = h.iscrit();
            info.hurtFromId = evt.hurtFromId;
            info.hurtId = own->id;
            info.hurtPart = part;
            info.hitPos = hitPos;
            // Damage arrives in thousandths: 2500 becomes 2.5. Without damage info all three
            // amounts are 0, yet the hurt event is still sent.
            info.hpDamage = damageHp.value_or(0) / 1000.0f;
            info.shieldDamage = damageHp ? h.damageinfo().damageshield() / 1000.0f : 0.0f;
            info.hurtArmor = damageHp ? h.damageinfo().damagearmor() / 1000.0f : 0.0f;
            info.hitType = EHitType::Fire;
            info.hitSourceType = source;
            // The local player's own shots skip BeHited here, while their hurt event goes out like
            // the others.
            if (!fromMain) {
                m_steps.BeHited(evt.hurtFromId, info.shieldDamage > 0, part, fireDir, 0, 0, 0, hitPos,
                                app::Utility::ToVec3(h.normal()), source);
            }
            SendHurtEvent(own->id, info);
        }
        // Only other players' shots add to the shake, so the local player's hits and non-player
        // sources end with strength 0.
        if (damageHp && fromPlayer && !fromMain) {
            damageSum += *damageHp / 1000.0f;
        }
    }
    m_steps.PlayHurtCameraShake(1, fireDir, HurtShakeStrength(damageSum, own->maxHP()));
    if (IPlayerDisplayObject* display = m_body.display()) {
        display->drive().PlayHurt(fireDir);
    }
}

void PlayerHits::SendHurtEvent(int playerUID, const PlayerHurtInfo& info) {
    // One event object is built at the first hit and refilled for later ones, so its contents hold
    // only until the next hit.
    if (!m_hurtEvent) {
        m_hurtEvent.emplace(PlayerInternal::Hurt(playerUID, info));
    } else {
        m_hurtEvent->SetSubKey(playerUID);
        m_hurtEvent->hitInfo = info;
    }
    m_hurtEvent->Send(m_body.bus());
}

void PlayerHits::Die(KillType killType, KillWay killWay, int firePlayerID, int summonedID, int useItemID) {
    auto* own = m_body.ownData();
    if (own != nullptr) {
        own->SetIsAlive(false);
    }
    m_steps.MoveToDeadLayer();
    if (IPlayerDisplayObject* display = m_body.display()) {
        display->looks().ShowGrenadeCautionEffect(false);
    }
    if (own != nullptr) {
        own->ResetStaggerState();
        own->ClearOwnResources();
        own->playerState = EPlayerState::dead;
    }
    const bool pickWeapon = IsPickWeaponBattle(m_battle);
    if (IPlayerBuffBehaviour* buffs = m_body.buffs()) {
        // In the pick-weapon mode a death ends the permanent buffs too.
        if (pickWeapon) {
            buffs->ClearAll();
        } else {
            buffs->Clear();
        }
    }
    if (pickWeapon && !m_body.isMain()) {
        m_looks.AddHighlight(false);
    }
    PlayerDeadInfo info;
    info.hurtFromId = firePlayerID;
    info.hurtId = own != nullptr ? own->id : 0;
    info.killlType = killType;
    info.killWay = killWay;
    info.objectUID = summonedID;
    info.useItemID = useItemID;
    // Sent after the alive flag, state, buffs and highlight are settled, so receivers already find
    // the player dead. Without player data the event still goes out, under id 0.
    PlayerInternal::Dead(info.hurtId, info).Send(m_body.bus());
}

void PlayerHits::ClearBuffParticles() {
    if (IPlayerBuffBehaviour* buffs = m_body.buffs()) {
        buffs->Clear();
    }
    if (IPlayerDisplayObject* display = m_body.display()) {
        display->effects().StopAllBuffEffect();
    }
}

void PlayerHits::StartBodyVanish() {
    // Starting again during a countdown makes the wait begin anew from zero.
    m_bodyVanishTime = 0;
    m_isBodyNeedVanish = true;
}

void PlayerHits::StepBodyVanish(float deltaTime) {
    if (!m_isBodyNeedVanish) {
        return;
    }
    m_bodyVanishTime += deltaTime;
    if (m_bodyVanishTime >= static_cast<float>(m_bodyVanishSeconds)) {
        // Disarming here makes the body vanish once per start. With a limit of 2 seconds and steps
        // of 0.5, the fourth step reaches it. The object is deactivated, not destroyed.
        m_isBodyNeedVanish = false;
        m_bodyVanishTime = 0;
        m_body.root().gameObject().SetActive(false);
    }
}

}  // namespace kestrow::battle
