#pragma once
// A player's sounds in battle: footsteps, jump, landing, melee, hurt, death, weapon change, item
// pick-up and reloads from the role row of the hero model and the gun row of the weapon in hand,
// played through the sound manager. Animation events of the hero model reach the player's sound
// player as events on the player's entity channel. Main thread only.

#include <memory>
#include <string_view>

#include "app/events/EventNames.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationEvents.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "presentation/PresentationTables.h"

namespace kestrow::presentation {

// The part of a player's display object the sounds read.
class IPlayerAudioDisplay {
public:
    virtual ~IPlayerAudioDisplay() = default;
    // The gun row of the weapon in hand, or nothing.
    virtual std::shared_ptr<const TableGunAudio> CurrentGunAudio() const = 0;
};

struct PlayerAudioEvents {
    static constexpr int kPlayerEntityType = 1;
    static constexpr auto LEFT_STEP = app::event::names::Battle::Message::leftStep;
    static constexpr auto RIGHT_STEP = app::event::names::Battle::Message::rightStep;
    static constexpr auto MAGAZINE_OUT = app::event::names::Battle::Message::reloadMagazineOut;
    static constexpr auto MAGAZINE_IN = app::event::names::Battle::Message::reloadMagazineIn;
    static constexpr auto CHAMBERING = app::event::names::Battle::Message::reloadChambering;
};

// The sounds the actions and the display play for a player, and how many it has played.
class IPlayerSounds {
public:
    virtual ~IPlayerSounds() = default;
    virtual void PlayDead() = 0;
    virtual void PlayJumpBegin() = 0;
    virtual void PlayJumpLanded() = 0;
    virtual void PlayMelee() = 0;
    virtual void PlayChangeGun() = 0;
    // Sounds handed to the sound manager so far.
    virtual int played() const = 0;
};

class PlayerAudiosBehaviour final : public IPlayerSounds {
public:
    enum class StepType { none = 0, left = 1, right = 2 };
    static constexpr float kStepSpacing = 0.15f;  // seconds of game time between footsteps

    // `hurtInterval`: the least game time between two hurt sounds of this player.
    explicit PlayerAudiosBehaviour(float hurtInterval);
    ~PlayerAudiosBehaviour() override;
    PlayerAudiosBehaviour(const PlayerAudiosBehaviour&) = delete;
    PlayerAudiosBehaviour& operator=(const PlayerAudiosBehaviour&) = delete;

    void Init(std::weak_ptr<const IPlayerAudioDisplay> playerDisplay, engine::Transform& player,
              int clientID);
    void SetRoleAudio(std::shared_ptr<const TableRoleAudio> row) { m_tableRoleAudo = std::move(row); }

    void PlayDead() override;
    void PlayJumpBegin() override;
    void PlayJumpLanded() override;
    void PlayMelee() override;
    void PlayMeleeHited();
    void PlayChangeGun() override;
    void PlayItemAudio(int itemAudioId);
    void PlayBulletHurt();
    void PlayLeftStep() { PlayStep(); }
    void PlayRightStep() { PlayStep(); }
    void ReloadMagazineOut();
    void ReloadMagazineIn();
    void ReloadChambering();

    StepType lastStepType() const { return m_lastStepType; }
    int played() const override { return m_played; }

private:
    bool Ready() const { return m_tableRoleAudo && m_isInit; }
    void PlayAt(int id);
    void PlayStep();
    void PlayReload(int TableGunAudio::*column);
    void UnRegister();

    std::weak_ptr<const IPlayerAudioDisplay> m_playerDisplayObject;
    engine::Handle<engine::Transform> m_transform;
    int m_clientID = 0;
    std::shared_ptr<const TableRoleAudio> m_tableRoleAudo;
    StepType m_lastStepType = StepType::none;
    float m_lastStepTime = -1e9f;
    bool m_isInit = false;
    float m_lastHurtAudioPlaytime = -1e9f;
    float m_hurtInterval;
    int m_played = 0;
    framework::Callback<> m_onLeft, m_onRight, m_onOut, m_onIn, m_onChambering;
    framework::Context m_context;
};

// On every hero model: forwards the animation's foot and reload events to the player's channel,
// when the quality level lets this player make them. The model's clips call its methods by name.
class PlayerAudiosMessage final : public engine::Cloneable<PlayerAudiosMessage>,
                                  public engine::animation::IAnimationEventReceiver {
public:
    int clientID = 0;
    bool playFootstep = false;
    bool playReload = false;

    void Init(bool isMainPlayer);
    void OnLeftStep();
    void OnRightStep();
    void OnReloadMagazineOut();
    void OnReloadMagazineIn();
    void OnReloadChambering();
    void ThrowGrenade() {}
    void SendEvent(std::string_view evt) const;
    bool OnAnimationEvent(const engine::animation::AnimationEvent& event) override;
};

// Keeps the listener on the main player while a battle runs.
class AudioListenerMove final : public engine::Cloneable<AudioListenerMove> {
protected:
    void Update() override;
};

// Holds one gun's sound row for content; nothing reads it at run time.
class WeaponAudios final : public engine::Cloneable<WeaponAudios> {
public:
    std::shared_ptr<const TableGunAudio> gunAudio;
};

}  // namespace kestrow::presentation
