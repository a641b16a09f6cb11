/*
 * Shows and hides the effects around one player. Outlines are counted in the owner's services, so
 * a switch-on may raise that count just once before a switch-off lowers it. The visor, illusion,
 * buff and grenade effects are passed on to the display object, which is fetched anew for each
 * call and may be absent. The location mark is loaded on its first show instead, then kept by
 * handle and replayed.
 */
#include "battle/player/PlayerLooks.h"

#include "battle/player/PlayerCtrlBase.h"
#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"

namespace kestrow::battle {

namespace {

data::PlayerDataFace* MainPlayerData(const PlayerCtrlBase& owner) {
    auto registry = owner.services().playerData.lock();
    return registry ? registry->mainPlayerData() : nullptr;
}

}  // namespace

PlayerLooks::PlayerLooks(PlayerCtrlBase& owner) : m_owner(owner) {}

PlayerLooks::~PlayerLooks() {
    *m_alive = false;
}

// Repeated calls leave the count alone: on, on, off takes it from 0 to 1, 1 and back to 0. A
// component that exists but is off is counted again and has its materials set up anew.
void PlayerLooks::AddHighlight(bool yes_no) {
    OutlineCount& count = *m_owner.services().outlineCount;
    engine::rendering::OutlineHighlighter* outline = m_cacheHighLighter.Get();
    if (yes_no) {
        if (outline == nullptr) {
            outline = &m_owner.gameObject().AddComponent<engine::rendering::OutlineHighlighter>();
            m_cacheHighLighter = engine::Handle<engine::rendering::OutlineHighlighter>(outline);
            ++count.highlightNum;
            // All zeros means that no colour has been chosen yet. The choice is made once, so a
            // later change of camp does not recolour the outline. A player without data gets the
            // enemy colour.
            if (m_highlightColor == engine::Color(0, 0, 0, 0)) {
                const bool friendly = m_owner.data && m_owner.data->isFriend(MainPlayerData(m_owner));
                m_highlightColor = friendly ? m_owner.services().highlightFriendColor
                                            : m_owner.services().highlightEnemyColor;
            }
            outline->ConstantOnImmediate(m_highlightColor);
        } else if (!outline->on()) {
            ++count.highlightNum;
            outline->ReinitMaterials();
            outline->ConstantOnImmediate(m_highlightColor);
        }
        return;
    }
    if (outline != nullptr && outline->on()) {
        outline->Off();
        --count.highlightNum;
    }
}

void PlayerLooks::HighlightReinitMaterials() {
    if (auto* outline = m_cacheHighLighter.Get();
        outline != nullptr && outline->on() && !m_owner.IsMainPlayer()) {
        outline->ReinitMaterials();
    }
}

void PlayerLooks::CheckTurnOffTacticalVisor() {
    // When the main player is unknown nothing is changed, so the look set last stays.
    const data::PlayerDataFace* main = MainPlayerData(m_owner);
    if (m_owner.IsMainPlayer() || !m_owner.data || m_owner.data->id == 0 || main == nullptr ||
        main->camp() == m_owner.data->camp()) {
        return;
    }
    // The flag belongs to the concrete data class; a main player of another class counts as having
    // the visor off.
    const auto* mainValues = dynamic_cast<const PlayerData*>(main);
    if (mainValues != nullptr && mainValues->usingTacticalVisor) {
        ShowTacticalVisorEffect();
    } else {
        ShowNormalEffect();
    }
}

void PlayerLooks::ShowTacticalVisorEffect() {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (!m_owner.IsMainPlayer() && display != nullptr) {
        display->effects().ShowTacticalVisorEffect(true);
    }
}

void PlayerLooks::ShowNormalEffect() {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (!m_owner.IsMainPlayer() && display != nullptr) {
        display->effects().ShowTacticalVisorEffect(false);
    }
}

void PlayerLooks::ShowIllusion(int id) {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    // A call with another player's id does nothing, so one announcement can go to several players
    // and only the one it names reacts.
    if (m_owner.data && id == m_owner.data->id && display != nullptr) {
        display->looks().ShowIllusion(m_owner.isSquat());
    }
}

void PlayerLooks::HideIllusion(int id) {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (m_owner.data && id == m_owner.data->id && display != nullptr) {
        display->looks().HideIllusion();
    }
}

void PlayerLooks::PlayBuffEffect(int parID, float playTime) {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (display != nullptr) {
        display->effects().PlayBuffEffect(parID, playTime);
    }
}

void PlayerLooks::StopBuffEffect(int partID) {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (display != nullptr) {
        display->effects().StopBuffEffect(partID);
    }
}

void PlayerLooks::ShowLocationLockEffect(int playerID) {
    if (!m_owner.data || playerID != m_owner.data->id) {
        return;
    }
    // Looping is switched off before the start, so the mark ends by itself after each show.
    const auto play = [](engine::GameObject& effect) {
        for (auto* system : effect.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
            system->main.loop = false;
            system->Play(false);
        }
    };
    // A mark that has already arrived is replayed. The handle is empty before the first load and
    // after the object is destroyed, and then the effect is requested again.
    if (engine::GameObject* effect = m_locationEffect.Get()) {
        play(*effect);
        return;
    }
    if (!m_owner.services().effects) {
        return;
    }
    // Held weakly, so a pending load does not keep the flag alive. The callback looks at expiry,
    // not at the stored value, before it touches this object.
    std::weak_ptr<bool> alive = m_alive;
    m_owner.services().effects->Get(kLocationLockEffectID, [this, alive, play](engine::GameObject* effect) {
        if (alive.expired() || effect == nullptr) {
            return;
        }
        m_locationEffect = effect->GetHandle();
        effect->transform().SetParent(&m_owner.transform(), false);
        play(*effect);
    });
}

void PlayerLooks::HideLocationLockEffect(int playerID) {
    // A mark that has not arrived yet leaves nothing to stop.
    engine::GameObject* effect = m_locationEffect.Get();
    if (!m_owner.data || playerID != m_owner.data->id || effect == nullptr) {
        return;
    }
    for (auto* system : effect->GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        system->Stop(false);
    }
}

void PlayerLooks::ShowGrenadeCautionEffect(bool isShow) {
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    if (display != nullptr) {
        display->looks().ShowGrenadeCautionEffect(isShow);
    }
}

}  // namespace kestrow::battle
