/*
 * Connects a player's animation and game events to sounds. PlayerAudiosMessage receives animation
 * events and, where the quality settings allow, sends them over the event bus under a key of
 * entity type, client id and event name. PlayerAudiosBehaviour registers for the same keys in
 * Init, looks up the sound id in the role or gun row and passes it to the AudioManager of the
 * player's context. Both sides must use the same client id, or the events do not arrive.
 * AudioListenerMove separately keeps its object at the main player's position.
 */
#include "presentation/audio/PlayerAudios.h"

#include <string_view>
#include <utility>

#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "presentation/BattleFacts.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

namespace {
// Register, UnRegister and SendEvent must all form the same three-part key.
framework::DispatchableKey PlayerKey(int clientID, std::string_view name) {
    return framework::DispatchableKey(PlayerAudioEvents::kPlayerEntityType, clientID, name);
}
}  // namespace

PlayerAudiosBehaviour::PlayerAudiosBehaviour(float hurtInterval) : m_hurtInterval(hurtInterval) {
    // The handlers are kept as members so that UnRegister can pass the same ones Register was
    // given. They capture this, which is why the destructor has to unregister them.
    m_onLeft = [this] { PlayLeftStep(); };
    m_onRight = [this] { PlayRightStep(); };
    m_onOut = [this] { ReloadMagazineOut(); };
    m_onIn = [this] { ReloadMagazineIn(); };
    m_onChambering = [this] { ReloadChambering(); };
}

PlayerAudiosBehaviour::~PlayerAudiosBehaviour() {
    UnRegister();
}

void PlayerAudiosBehaviour::UnRegister() {
    if (!m_isInit) {
        return;
    }
    if (framework::EventManager* events = m_context.events()) {
        events->UnRegister(PlayerKey(m_clientID, PlayerAudioEvents::LEFT_STEP), m_onLeft);
        events->UnRegister(PlayerKey(m_clientID, PlayerAudioEvents::RIGHT_STEP), m_onRight);
        events->UnRegister(PlayerKey(m_clientID, PlayerAudioEvents::MAGAZINE_OUT), m_onOut);
        events->UnRegister(PlayerKey(m_clientID, PlayerAudioEvents::MAGAZINE_IN), m_onIn);
        events->UnRegister(PlayerKey(m_clientID, PlayerAudioEvents::CHAMBERING), m_onChambering);
    }
}

void PlayerAudiosBehaviour::Init(std::weak_ptr<const IPlayerAudioDisplay> playerDisplay,
                                 engine::Transform& player, int clientID) {
    // Must come before the assignments below: it removes the old handlers using the previous
    // client id and context, which are overwritten next.
    UnRegister();
    m_playerDisplayObject = std::move(playerDisplay);
    m_transform = player;
    m_clientID = clientID;
    m_isInit = true;
    // The player's client: its bus carries the animation's events, its audio plays them.
    m_context = framework::ContextOf(player);
    if (framework::EventManager* events = m_context.events()) {
        events->Register(PlayerKey(clientID, PlayerAudioEvents::LEFT_STEP), m_onLeft);
        events->Register(PlayerKey(clientID, PlayerAudioEvents::RIGHT_STEP), m_onRight);
        events->Register(PlayerKey(clientID, PlayerAudioEvents::MAGAZINE_OUT), m_onOut);
        events->Register(PlayerKey(clientID, PlayerAudioEvents::MAGAZINE_IN), m_onIn);
        events->Register(PlayerKey(clientID, PlayerAudioEvents::CHAMBERING), m_onChambering);
    }
}

// Plays at the point where the player stands now, so the sound stays behind when the player moves
// on. Id 0 means the row has no such sound.
void PlayerAudiosBehaviour::PlayAt(int id) {
    AudioManager* audio = m_context.get<AudioManager>();
    const engine::Transform* player = m_transform.Get();
    if (!Ready() || audio == nullptr || player == nullptr || id == 0) {
        return;
    }
    audio->PlayAudio(id, player->position());
    // Counts requests handed to the audio manager, including those it then refuses as too far away
    // or too unimportant.
    ++m_played;
}

void PlayerAudiosBehaviour::PlayDead() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->dead : 0);
}
void PlayerAudiosBehaviour::PlayJumpBegin() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->jumpBegin : 0);
}
void PlayerAudiosBehaviour::PlayJumpLanded() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->jumpLand : 0);
}
void PlayerAudiosBehaviour::PlayMelee() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->melee : 0);
}
void PlayerAudiosBehaviour::PlayMeleeHited() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->meleeHit : 0);
}
void PlayerAudiosBehaviour::PlayChangeGun() {
    PlayAt(m_tableRoleAudo ? m_tableRoleAudo->changeGun : 0);
}
void PlayerAudiosBehaviour::PlayItemAudio(int itemAudioId) {
    PlayAt(itemAudioId);
}

// Limits how often the hurt sound plays under rapid hits. With an interval of 0.5 and a sound at
// 1.0 s, a hit at 1.3 is silent and one at 1.5 plays again.
void PlayerAudiosBehaviour::PlayBulletHurt() {
    if (!Ready()) {
        return;
    }
    const float now = engine::Time::time();
    if (now - m_lastHurtAudioPlaytime < m_hurtInterval) {
        return;
    }
    m_lastHurtAudioPlaytime = now;
    // The row is read without the null test PlayDead makes, so Ready() must stay false while there
    // is no row; PlayStep relies on this too.
    PlayAt(m_tableRoleAudo->hurtFire);
}

void PlayerAudiosBehaviour::PlayStep() {
    if (!Ready()) {
        return;
    }
    const float now = engine::Time::time();
    // A step exactly kStepSpacing after the last is still dropped. Dropped steps change neither
    // the time nor the foot, so the alternation goes on from the last step played.
    if (now - m_lastStepTime <= kStepSpacing) {
        return;
    }
    if (m_lastStepType == StepType::right) {
        PlayAt(m_tableRoleAudo->stepLeftStone);
        m_lastStepType = StepType::left;
    } else {
        PlayAt(m_tableRoleAudo->stepRightStone);
        m_lastStepType = StepType::right;
    }
    m_lastStepTime = now;
}

// The pointer to member picks the column, which lets one method serve all three reload sounds.
// Unlike PlayAt, it plays on the player's transform, so the sound moves along with the player.
void PlayerAudiosBehaviour::PlayReload(int TableGunAudio::*column) {
    AudioManager* audio = m_context.get<AudioManager>();
    engine::Transform* player = m_transform.Get();
    // The display is held weakly; the lock keeps it alive while its gun row is read, and a display
    // that is gone means no sound.
    const auto display = m_playerDisplayObject.lock();
    if (!Ready() || audio == nullptr || player == nullptr || !display) {
        return;
    }
    if (const auto gun = display->CurrentGunAudio()) {
        audio->PlayAudio((*gun).*column, *player, 0.0f);
        ++m_played;
    }
}

void PlayerAudiosBehaviour::ReloadMagazineOut() {
    PlayReload(&TableGunAudio::clipOutID);
}
void PlayerAudiosBehaviour::ReloadMagazineIn() {
    PlayReload(&TableGunAudio::clipInID);
}
void PlayerAudiosBehaviour::ReloadChambering() {
    PlayReload(&TableGunAudio::slideID);
}

// Reads the quality settings once, so a later change of quality takes effect only when Init runs
// again. Without a quality manager both kinds of sound stay off.
void PlayerAudiosMessage::Init(bool isMainPlayer) {
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    playFootstep = quality != nullptr && quality->PlayFootStep(isMainPlayer);
    playReload = quality != nullptr && quality->PlayReload(isMainPlayer);
}

void PlayerAudiosMessage::OnLeftStep() {
    if (playFootstep) {
        SendEvent(PlayerAudioEvents::LEFT_STEP);
    }
}
void PlayerAudiosMessage::OnRightStep() {
    if (playFootstep) {
        SendEvent(PlayerAudioEvents::RIGHT_STEP);
    }
}
void PlayerAudiosMessage::OnReloadMagazineOut() {
    if (playReload) {
        SendEvent(PlayerAudioEvents::MAGAZINE_OUT);
    }
}
void PlayerAudiosMessage::OnReloadMagazineIn() {
    if (playReload) {
        SendEvent(PlayerAudioEvents::MAGAZINE_IN);
    }
}
void PlayerAudiosMessage::OnReloadChambering() {
    if (playReload) {
        SendEvent(PlayerAudioEvents::CHAMBERING);
    }
}

// Returns whether the name is known, not whether a sound was sent: OnLeftStep answers true even
// with footsteps off. The match is exact, including case, so a new handler must be listed in the
// table under the name the clip uses.
bool PlayerAudiosMessage::OnAnimationEvent(const engine::animation::AnimationEvent& event) {
    // The methods a clip may name, by their names.
    static constexpr std::pair<std::string_view, void (PlayerAudiosMessage::*)()> kMethods[] = {
        {"OnLeftStep", &PlayerAudiosMessage::OnLeftStep},
        {"OnRightStep", &PlayerAudiosMessage::OnRightStep},
        {"OnReloadMagazineOut", &PlayerAudiosMessage::OnReloadMagazineOut},
        {"OnReloadMagazineIn", &PlayerAudiosMessage::OnReloadMagazineIn},
        {"OnReloadChambering", &PlayerAudiosMessage::OnReloadChambering},
        {"ThrowGrenade", &PlayerAudiosMessage::ThrowGrenade},
    };
    for (const auto& [name, method] : kMethods) {
        if (event.functionName == name) {
            (this->*method)();
            return true;
        }
    }
    return false;
}

// Looks up the bus on each call, so an event sent while the context has none is lost and not
// queued.
void PlayerAudiosMessage::SendEvent(std::string_view evt) const {
    if (framework::EventManager* events = framework::ContextOf(*this).events()) {
        events->Send(framework::DispatchableKeyView(PlayerAudioEvents::kPlayerEntityType, clientID, evt));
    }
}

// Without battle facts or a main player position the object stays where it last was. Only the
// position is changed, not the rotation.
void AudioListenerMove::Update() {
    if (const IBattleFacts* battle = BattleFactsOf(framework::ContextOf(*this).registryOrNull())) {
        if (const auto position = battle->MainPlayerPosition()) {
            transform().SetPosition(*position);
        }
    }
}

}  // namespace kestrow::presentation
