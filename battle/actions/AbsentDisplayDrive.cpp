/*
 * Sets the flag before it writes the log line, so later calls from const and non-const methods
 * alike return at once.
 */
#include "battle/actions/AbsentDisplayDrive.h"

#include "framework/log/LogComponent.h"

namespace kestrow::battle {

void AbsentDisplayDrive::Noted() const {
    if (m_logged) {
        return;
    }
    m_logged = true;
    framework::LogComponent::LogException(nullptr, "Player {0} has no model: its animation is not shown",
                                          m_playerID ? m_playerID() : 0);
}

}  // namespace kestrow::battle
