/*
 * Forwards calls by method name to an activity that a provider makes in OnInit and that OnDestroy
 * drops. On the desktop the name is looked up in a table of handlers; a miss comes back as false,
 * which SendMessage logs the first time and passes on.
 */
#include "app/util/PlatformManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace kestrow::app {

void DesktopActivity::Register(std::string methodName, Handler handler) {
    if (handler) {
        m_handlers.insert_or_assign(std::move(methodName), std::move(handler));
    } else {
        m_handlers.erase(methodName);
    }
}

bool DesktopActivity::CallStatic(std::string_view methodName, std::span<const framework::Body> args) {
    const auto found = m_handlers.find(methodName);
    if (found == m_handlers.end()) {
        return false;
    }
    // A copy: the handler may replace itself.
    const Handler handler = found->second;
    handler(args);
    return true;
}

// Each OnInit makes a new activity with an empty table, so desktop handlers must be registered
// again after a restart.
PlatformManager::PlatformManager() : PlatformManager([] { return std::make_unique<DesktopActivity>(); }) {}

PlatformManager::PlatformManager(ActivityProvider provider) : m_provider(std::move(provider)) {}

void PlatformManager::OnInit() {
    // Without a provider there is no activity, and SendMessage returns false without logging.
    m_activity = m_provider ? m_provider() : nullptr;
}

void PlatformManager::OnDestroy() {
    m_activity.reset();
}

bool PlatformManager::SendMessage(std::string_view methodname, std::span<const framework::Body> args) {
    if (!m_activity) {
        return false;
    }
    if (m_activity->CallStatic(methodname, args)) {
        return true;
    }
    // The list survives OnDestroy, so a restarted manager does not repeat a report.
    if (std::find(m_missingSaid.begin(), m_missingSaid.end(), methodname) == m_missingSaid.end()) {
        m_missingSaid.emplace_back(methodname);
        engine::LogInfo("PlatformManager: this platform has no \"" + std::string(methodname) + "\"");
    }
    return false;
}

}  // namespace kestrow::app
