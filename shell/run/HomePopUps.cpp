/*
 * Steps the home's pop-up queue one frame at a time. Step asks Current for the entry the queue
 * points at, waits until that module is active, counts the frames it shows, then adds one press of
 * its close button to the driver object. The caller must keep calling the same object each frame,
 * since the entry, its frame count and the press are remembered between calls.
 */
#include "shell/run/HomePopUps.h"

#include <fmt/format.h>

#include <utility>

#include "app/modules/RunPresses.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "hall/shell/HomeModule.h"
#include "shell/run/PlayQuick.h"

namespace kestrow::app {
namespace {

// Each pop-up of the home's queue and the button that closes it.
struct PopUpClose {
    std::string_view module;
    std::string_view close;
};
constexpr PopUpClose kPopUpCloses[] = {
    {"SeasonRewards", "SeasonRewardsView/BtnOK"},
    {"MilitaryLevelup", "MilitaryLevelupView/BtnClose"},
    {"FunctionUnlock", "FunctionUnlockView/BtnClose"},
    {"Team", "NavigationView/BtnBack"},
};

// A module that is not registered, or is no MediatorBase, counts as not open.
bool PopUpOpen(const framework::Context& context, std::string_view module) {
    auto* registry = context.registryOrNull();
    const auto* mediator =
        registry != nullptr
            ? dynamic_cast<const framework::MediatorBase*>(registry->GetController(std::string(module)))
            : nullptr;
    return mediator != nullptr && mediator->IsActive();
}

}  // namespace

HomePopUps::HomePopUps(framework::Context context, std::function<void(std::string_view)> report)
    : m_context(std::move(context)), m_report(std::move(report)) {}

std::pair<int, std::string> HomePopUps::Current() const {
    auto* registry = m_context.registryOrNull();
    auto* home =
        registry != nullptr ? dynamic_cast<hall::HomeModule*>(registry->GetController("Home")) : nullptr;
    if (home == nullptr) {
        return {};
    }
    const hall::OpenModuleChecker& checker = home->openModuleChecker();
    const auto& queue = checker.needOpenModules();
    const int index = checker.index();
    // With three entries, index 3 means the queue is through. The empty result also carries index
    // 0, so callers must test the name, not the index.
    if (index < 0 || index >= static_cast<int>(queue.size())) {
        return {};
    }
    return {index, queue[static_cast<std::size_t>(index)].moduleName};
}

bool HomePopUps::Step(engine::GameObject& driver) {
    const auto [index, current] = Current();
    if (current.empty()) {
        // Forgets the last entry, so a later queue starting again at index 0 counts as new.
        m_shown = -1;
        return HomeShowsAlone(m_context);
    }
    if (!PopUpOpen(m_context, current)) {
        // Not open yet: the queue opens each entry a few frames after the last one closed.
        return false;
    }
    if (index != m_shown) {
        m_shown = index;
        m_shownFrames = 0;
        m_closePressed = false;
        if (m_report) {
            m_report(fmt::format("home: pop-up {}", current));
        }
    }
    // The first open frame counts as 1, so the press comes on the 30th.
    if (++m_shownFrames < kReadFrames || m_closePressed) {
        return false;
    }
    // Set before the lookup, so a module without a row is reported once, not every frame.
    m_closePressed = true;
    for (const PopUpClose& row : kPopUpCloses) {
        if (row.module == current) {
            driver.AddComponent<RunPresses>().SetPresses(
                {TimedPress{std::string(row.close), engine::Time::realtimeSinceStartupAsDouble()}});
            return false;
        }
    }
    if (m_report) {
        m_report(fmt::format("home: pop-up {} has no close button known; left open", current));
    }
    return false;
}

}  // namespace kestrow::app
