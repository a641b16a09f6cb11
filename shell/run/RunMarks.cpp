/*
 * Turns what the battle shows into log lines, using flags and a count so that a state lasting many
 * frames is told once. The methods work apart from each other and share no state: the lock, hurt
 * and sound flags stay set once raised, the replay flags are cleared between replays, and the
 * kills are followed by a running total. The report and picture functions are used during the call
 * and not kept.
 */
#include "shell/run/RunMarks.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/hud/GameplayHintModule.h"
#include "battle/hud/LockPanel.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/player/BattlePlayer.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"

namespace kestrow::app {

// Each search through the scene's objects runs only until its mark has been seen, so later frames
// cost two flag tests.
void RunMarks::Frame(const std::function<void(std::string_view)>& report,
                     const std::function<void(std::string_view)>& picture) {
    if (!m_lockSeen) {
        for (const battle::LockPanel* panel : engine::Object::FindObjectsOfType<battle::LockPanel>()) {
            if (panel->shown()) {
                m_lockSeen = true;
                report("battle: the lock panel marks the locked enemy");
                picture("lock");
                break;
            }
        }
    }
    if (!m_hurtSeen) {
        for (const battle::UIHurtPerceptionItem* item :
             engine::Object::FindObjectsOfType<battle::UIHurtPerceptionItem>()) {
            // A marker can be showing while fully faded out, and a picture of it would then show
            // nothing.
            if (item->isShowing() && item->alpha() > 0) {
                m_hurtSeen = true;
                report("battle: the hurt marker points at the attacker");
                picture("hurt");
                break;
            }
        }
    }
}

void RunMarks::Sounds(int played, const std::function<void(std::string_view)>& report) {
    if (!m_soundHeard && played > 0) {
        m_soundHeard = true;
        report("battle: the own player's sounds play");
    }
}

// Moves on by one stage a call: no copy, copy seen, death seen. A copy already dead when the
// camera first finds it is therefore told as dying on the next call.
void RunMarks::DeathReplay(const battle::BattleSceneProxy& world,
                           const std::function<void(std::string_view)>& report) {
    // The copy is the player with id 0; it stands only while a replay shows it.
    const auto* copy = battle::AsBattlePlayer(world.GetPlayer(0));
    // A missing or inactive copy ends the replay, and clearing both flags readies them for the
    // next one.
    if (copy == nullptr || !copy->IsActive()) {
        m_replaySeen = false;
        m_replayDeathSeen = false;
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (m_replaySeen) {
        // The replayed seconds reach the death: the copy falls as the own player fell.
        const data::PlayerDataFace* copyData = copy->playerData();
        // Once the copy has been seen the camera no longer matters, so it may turn away before the
        // death is told.
        if (!m_replayDeathSeen && copyData != nullptr && !copyData->isAlive()) {
            m_replayDeathSeen = true;
            report("battle: death replay, the replay copy dies again");
        }
        return;
    }
    if (camera == nullptr) {
        return;
    }
    constexpr float kOnTheCopy = 2.0f;  // degrees between the view and the copy's head
    const engine::Vector3 toCopy = copy->GetHeadPosition() - camera->transform().position();
    // Only the direction counts, not the distance: 1.9 degrees off is a hit, 2.0 is not.
    if (engine::Vector3::Angle(camera->transform().forward(), toCopy) < kOnTheCopy) {
        m_replaySeen = true;
        report("battle: death replay, the camera on the replay copy");
    }
}

void RunMarks::KillNotices(framework::GameFacade& registry,
                           const std::function<void(std::string_view)>& report) {
    const auto* hintModule =
        dynamic_cast<const framework::MediatorBase*>(registry.GetController("GameplayHint"));
    const auto* hint = hintModule != nullptr
                           ? dynamic_cast<const battle::GameplayHintView*>(hintModule->viewComponent())
                           : nullptr;
    if (hint == nullptr || hint->killNoticeCount() <= m_killsSeen) {
        return;
    }
    const auto& notices = hint->killNotices();
    // The feed may hold fewer notices than were added since the last call. With 3 seen, a total of
    // 8 and 4 in the list, the last 4 are told and the fifth is passed over.
    const std::int64_t fresh = std::min<std::int64_t>(hint->killNoticeCount() - m_killsSeen,
                                                      static_cast<std::int64_t>(notices.size()));
    for (auto it = notices.end() - fresh; it != notices.end(); ++it) {
        report(fmt::format("battle: kill {} -> {}", it->killer, it->victim));
    }
    // Takes the full total even when the list was shorter, so passed-over kills are not looked for
    // again.
    m_killsSeen = hint->killNoticeCount();
}

}  // namespace kestrow::app
