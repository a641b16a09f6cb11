/*
 * Plays the effects tied to one player: gun fire, timed buff effects and the shield bubble. Buff
 * effects live in a map by effect id; PlayBuffEffect creates or restarts an entry,
 * UpdateBuffEffect counts its time down and moves it along, and a stopped entry stays for reuse
 * until Destroy. The bubble is made once by InitFixedEffect, which may be answered later, so the
 * shield methods check for it on each call. One-off effects come from the particle pool and are
 * not tracked here.
 */
#include "battle/actions/DisplayEffects.h"

#include <limits>
#include <utility>

#include "battle/actions/DisplayModelSlots.h"
#include "battle/actions/DisplayRig.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/local/GameConfig.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/effects/ParticlesManager.h"

namespace kestrow::battle {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

DisplayEffects::DisplayEffects(DisplayBasis& basis, const DisplayModelSlots& slots, DisplayRig& rig)
    : m_basis(basis), m_slots(slots), m_rig(rig) {}

// Removes the objects this part holds outright. The lists of shield systems and animators are left
// filled, which is why each entry is tested before use elsewhere.
void DisplayEffects::Destroy() {
    if (GameObject* bubble = m_sheildParticles.Get()) {
        engine::Object::DestroyImmediate(bubble);
    }
    for (auto& [id, buff] : m_buffEffects) {
        if (GameObject* object = buff.particles.Get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
    m_buffEffects.clear();
}

void DisplayEffects::PlayFire(float t) {
    const PlayerData* data = m_basis.playerData();
    const auto* gun = data != nullptr ? data->GetCurrentWeaponData() : nullptr;
    const auto row = gun != nullptr ? config::TableGun::Get(gun->weaponID()) : nullptr;
    // Without a gun row nothing plays, not even the view's fire animation. A row also proves that
    // the player record exists, so data is used unchecked from here on.
    if (!row) {
        return;
    }
    auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
    if (particles != nullptr) {
        // The muzzle effect is left out only in first person while fully in sight mode; during the
        // fade into the sight it still shows.
        if (m_basis.viewType == PlayerViewType::PVT_3P || data->aimMode != data::EAimMode::SightMode) {
            if (Transform* fire = m_slots.GetFireTransform()) {
                // Gas bullets replace the gun's own muzzle effect, even when the row has none.
                const int effect = data->isUsingGasBullet ? kGasMuzzleEffect : row->fireParticle;
                if (effect > 0) {
                    // The fire point's negative up axis serves as the direction of the shot, and
                    // PlaceBuffEffect relies on the same convention.
                    particles->PlayParticlesInPool(effect, fire->position(), -fire->up());
                }
            }
        }
        if (row->shellCaseParticle != -1) {
            if (Transform* shell = m_slots.GetShellPointTransform()) {
                particles->PlayParticlesInPool(row->shellCaseParticle, shell->position(), shell->right());
            }
        }
    }
    if (data->isMain()) {
        m_rig.FlashMuzzleLight();
    }
    // Outside the particle check, so the animation plays even without a particle manager.
    if (m_basis.view) {
        m_basis.view->PlayFire(t);
    }
}

void DisplayEffects::PlaySpecialEffect(WeaponSpecialEffect effect) {
    if (WeaponDisplayBase* weapon = m_slots.currentWeapon()) {
        weapon->PlaySpecialEffect(effect);
    }
}

void DisplayEffects::StopSpecialEffect(WeaponSpecialEffect effect) {
    if (WeaponDisplayBase* weapon = m_slots.currentWeapon()) {
        weapon->StopSpecialEffect(effect);
    }
}

const DisplayEffects::EffectBuff* DisplayEffects::buffEffect(int parID) const {
    const auto it = m_buffEffects.find(parID);
    return it != m_buffEffects.end() ? &it->second : nullptr;
}

// Copies attach point, offset and forward from the row into the entry, so that placing it each
// frame needs no table lookup. Returns whether the map holds an entry for the id.
bool DisplayEffects::MakeBuffEntry(int parID) {
    const auto row = presentation::TableEffectCfg::Get(parID);
    auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
    if (!row || particles == nullptr) {
        return false;
    }
    particles->GetParticles(parID, [&](GameObject* instance) {
        if (instance == nullptr) {
            return;
        }
        EffectBuff buff;
        buff.particles = engine::Handle<GameObject>(instance);
        buff.attachPoint = row->AttachPoint;
        buff.offset = Vector3(row->offsetVector3.x, row->offsetVector3.y, row->offsetVector3.z);
        buff.forward = row->forward;
        buff.effID = parID;
        m_buffEffects[parID] = std::move(buff);
    });
    return m_buffEffects.count(parID) != 0;
}

// Playing an effect that is already running does not stack a second one: the entry's time is
// overwritten and its systems are started again. A time of practically zero becomes 1 second.
void DisplayEffects::PlayBuffEffect(int parID, float playTime) {
    if (playTime < 0.0001f) {
        playTime = 1;
    }
    auto it = m_buffEffects.find(parID);
    if (it != m_buffEffects.end() && !it->second.particles) {
        // The instance went with its scene: one new one is asked for, not one per frame forever.
        m_buffEffects.erase(it);
        it = m_buffEffects.end();
    }
    if (it == m_buffEffects.end()) {
        if (!MakeBuffEntry(parID)) {
            return;
        }
        it = m_buffEffects.find(parID);
        if (!it->second.particles) {
            m_buffEffects.erase(it);
            return;
        }
    }
    EffectBuff& buff = it->second;
    buff.playTime = playTime;
    buff.enable = true;
    // Placed before it is switched on, so a reused instance does not appear where it was last
    // left.
    PlaceBuffEffect(buff);
    GameObject& instance = *buff.particles;
    instance.SetActive(true);
    const auto row = presentation::TableEffectCfg::Get(parID);
    const bool loop = row && row->loop == 1;
    // Everything moves to layer 0 except the box nodes, which keep the layer they came with.
    for (Transform* node : instance.GetComponentsInChildren<Transform>(true)) {
        if (!IsBoxNode(node->gameObject())) {
            node->gameObject().SetLayer(0);
        }
    }
    for (auto* system : instance.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        system->main.loop = loop;
        system->Play(false);
    }
}

void DisplayEffects::StopBuffEffect(int parID) {
    const auto it = m_buffEffects.find(parID);
    if (it == m_buffEffects.end()) {
        return;
    }
    EffectBuff& buff = it->second;
    // The entry and its instance stay, and the object is not switched off: the systems merely
    // stop. The next PlayBuffEffect picks the same instance up again.
    buff.playTime = -1;
    buff.enable = false;
    if (GameObject* instance = buff.particles.Get()) {
        for (auto* system : instance->GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
            system->Stop(false);
        }
    }
}

void DisplayEffects::StopAllBuffEffect() {
    // StopBuffEffect never erases, so calling it while walking the map does not disturb the loop.
    for (auto& [id, buff] : m_buffEffects) {
        StopBuffEffect(id);
    }
}

void DisplayEffects::ShowTacticalVisorEffect(bool showEffect) {
    if (m_basis.IsMain()) {
        return;
    }
    if (showEffect) {
        // The largest float works as "until stopped": taking a frame time off it rounds back to
        // the same value, so the countdown never gets anywhere.
        PlayBuffEffect(kTacticalVisorEffect, std::numeric_limits<float>::max());
    } else {
        StopBuffEffect(kTacticalVisorEffect);
    }
}

void DisplayEffects::UpdateBuffEffect() {
    for (auto& [id, buff] : m_buffEffects) {
        UpdateSingleBuffEffect(buff);
    }
}

void DisplayEffects::UpdateSingleBuffEffect(EffectBuff& buff) {
    // Time runs on even when the instance is gone. With 1 second left and frames of 0.25, the
    // fourth call reaches 0 and keeps playing, and the fifth goes below 0 and stops it.
    buff.playTime -= m_basis.FrameTime();
    if (!buff.particles) {
        return;
    }
    if (buff.playTime < 0 && buff.enable) {
        StopBuffEffect(buff.effID);
    }
    // Also catches an effect stopped just above, since StopBuffEffect clears enable on this same
    // entry.
    if (!buff.enable) {
        return;
    }
    PlaceBuffEffect(buff);
}

void DisplayEffects::PlaceBuffEffect(EffectBuff& buff) {
    GameObject* instance = buff.particles.Get();
    Transform* root = m_basis.player.Get();
    if (instance == nullptr || root == nullptr) {
        return;
    }
    Transform& node = instance->transform();
    // The attach point is the literal text "null", meaning the player's root. Only this case uses
    // the offset. An attach point that matches no branch, or a head effect in first person, leaves
    // the instance where it is.
    if (buff.attachPoint == "null") {
        node.SetPositionAndRotation(root->TransformPoint(buff.offset), root->rotation());
    } else if (buff.attachPoint == "Gunfire_fx_point") {
        if (const Transform* fire = m_slots.GetFireTransform()) {
            node.SetPosition(fire->position());
            // The forward column picks which axis of the effect follows the shot: "up" its up
            // axis, "down" its down axis, anything else its forward.
            if (buff.forward == "down") {
                node.SetUp(fire->up());
            } else if (buff.forward == "up") {
                node.SetUp(-fire->up());
            } else {
                node.SetForward(-fire->up());
            }
        }
    } else if (buff.attachPoint == "head" && m_basis.viewType == PlayerViewType::PVT_3P) {
        if (const Transform* head = m_rig.GetHeadTransform()) {
            node.SetPositionAndRotation(head->position(), head->rotation());
        }
    }
}

void DisplayEffects::InitFixedEffect() {
    const auto* settings = m_basis.services.client.get<config::GameConfig>();
    auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
    // Missing settings count as shield enabled; only an explicit off stops the bubble. The other
    // shield methods judge it the same way.
    if ((settings != nullptr && !settings->enableShield) || particles == nullptr) {
        return;
    }
    particles->GetParticles(kShieldEffect, [this, alive = m_basis.lifetime.Watch()](GameObject* instance) {
        // The answer can come after the display is destroyed, so the watch must be tested first:
        // m_basis is reached through this, which may be gone by then. An instance that arrives too
        // late has no owner and is destroyed here.
        if (alive.Expired() || instance == nullptr || !m_basis.player) {
            if (instance != nullptr) {
                engine::Object::Destroy(instance);
            }
            return;
        }
        m_sheildParticles = engine::Handle<GameObject>(instance);
        const PlayerData* data = m_basis.playerData();
        const bool shielded = data != nullptr && data->currentShield() > 0;
        instance->SetActive(shielded);
        for (auto* animator : instance->GetComponentsInChildren<engine::animation::Animator>(true)) {
            m_allSheildParAnimator.emplace_back(animator);
        }
        for (auto* system : instance->GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
            m_allShieldParticles.emplace_back(system);
        }
        // Parented to the root, the bubble follows the player by itself, unlike buff effects,
        // which are placed every frame.
        instance->transform().SetParent(m_basis.player.Get(), false);
        instance->transform().SetLocalPosition(Vector3::zero());
        if (shielded) {
            for (const auto& system : m_allShieldParticles) {
                if (system) {
                    system->main.loop = true;
                    system->Play(false);
                }
            }
        }
    });
}

void DisplayEffects::UpdateFixedEffect() {
    GameObject* bubble = m_sheildParticles.Get();
    const PlayerData* data = m_basis.playerData();
    if (bubble == nullptr || data == nullptr) {
        return;
    }
    // Only turns the bubble on, when shield has come back; turning it off is left to
    // PlayShieldBroken. The active check keeps the systems from restarting on every frame.
    if (data->currentShield() > 0 && !bubble->activeSelf()) {
        bubble->SetActive(true);
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->main.loop = true;
                system->Play(false);
            }
        }
    }
    // The share of shield left becomes the bubble's opacity. A maximum of 0 counts as full, which
    // avoids dividing by zero.
    const float alpha = data->maxShield() > 0 ? data->currentShield() / data->maxShield() : 1.0f;
    for (const auto& system : m_allShieldParticles) {
        if (system) {
            system->main.startColor.a = alpha;
        }
    }
}

void DisplayEffects::PlayShieldInstall() {
    const auto* settings = m_basis.services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    if (auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_basis.player) {
        particles->PlayParticlesInPool(kShieldInstallEffect, m_basis.player->position(), Vector3::forward());
    }
    if (GameObject* bubble = m_sheildParticles.Get()) {
        // Once active here, the bubble is not started a second time by UpdateFixedEffect, which
        // then only sets its opacity.
        bubble->SetActive(true);
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->Play(false);
            }
        }
    }
}

void DisplayEffects::PlayShieldBroken() {
    const auto* settings = m_basis.services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    const auto* world = m_basis.services.client.proxy<BattleSceneProxy>();
    const PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
    const PlayerData* data = m_basis.playerData();
    // Friendly means the same camp as the local player. If either side is unknown, the enemy
    // effect plays.
    const bool friendly =
        main != nullptr && main->data && data != nullptr && main->data->camp() == data->camp();
    if (auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_basis.player) {
        particles->PlayParticlesInPool(friendly ? kShieldBrokenFriendEffect : kShieldBrokenEnemyEffect,
                                       m_basis.player->position(), Vector3::forward());
    }
    if (GameObject* bubble = m_sheildParticles.Get()) {
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->Stop(false);
            }
        }
        // Stays hidden only if the record already reads no shield; with any left, the next
        // UpdateFixedEffect switches the bubble on again.
        bubble->SetActive(false);
    }
}

void DisplayEffects::PlayShieldFull() {
    const auto* settings = m_basis.services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    if (auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_basis.player) {
        particles->PlayParticlesInPool(kShieldFullEffect, m_basis.player->position(),
                                       m_basis.player->forward());
    }
}

// Before the bubble has been made the list is empty, so the call has no effect and is not
// remembered for later.
void DisplayEffects::EnableShieldAnimator(bool enable) {
    for (const auto& animator : m_allSheildParAnimator) {
        if (animator) {
            animator->SetEnabled(enable);
        }
    }
}

void DisplayEffects::PlayFireAudio(float audioPlayBackTime) {
    if (m_hasFireAudioPlayedInThisFrame) {
        return;
    }
    // Set before the checks below, so a call that finds no weapon or audio still uses up the
    // frame's one fire sound. Further calls return early until the flag is cleared.
    m_hasFireAudioPlayedInThisFrame = true;
    const WeaponDisplayBase* weapon = m_slots.currentWeapon();
    auto* audio = m_basis.services.client.get<presentation::AudioManager>();
    if (weapon == nullptr || !weapon->weaponAudios() || audio == nullptr || !m_basis.player) {
        return;
    }
    audio->PlayAudio(weapon->weaponAudios()->fireID, *m_basis.player, audioPlayBackTime);
}

}  // namespace kestrow::battle
