/*
 * Notes the first time each of three battle signs turns up and keeps a flag for it, so its line is
 * reported once. Frame looks through the live scene objects for the two HUD signs and also asks
 * for a picture of each; Sounds goes by a count its caller passes in.
 */
#include "shell/RunMarks.h"

#include "battle/hud/LockPanel.h"
#include "battle/hud/PerceptionItems.h"
#include "engine/Object.h"

namespace kestrow::app {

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
        // Showing is not enough here: an item whose alpha is 0 is passed over, and the search runs
        // again next call.
        for (const battle::UIHurtPerceptionItem* item :
             engine::Object::FindObjectsOfType<battle::UIHurtPerceptionItem>()) {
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

}  // namespace kestrow::app
