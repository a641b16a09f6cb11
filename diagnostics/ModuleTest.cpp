#include "diagnostics/ModuleTest.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "app/modules/RunPresses.h"
#include "battle/player/PlayerConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/LoginBonusProxy.h"
#include "presentation/effects/EffectTrigger.h"

namespace kestrow::app {

std::optional<TimedKey> ParseTimedKey(std::string_view text) {
    const auto timed = ParseTimedPress(text);
    const auto key = timed ? engine::KeyCodeByName(timed->path) : std::nullopt;
    if (!key || *key == engine::KeyCode::None) {
        return std::nullopt;
    }
    return TimedKey{*key, timed->seconds};
}

void RunKeys::SetKeys(std::vector<TimedKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TimedKey& a, const TimedKey& b) { return a.seconds < b.seconds; });
    m_keys = std::move(keys);
    m_next = 0;
}

void RunKeys::Update() {
    auto& input = gameObject().engine().input();
    for (const engine::KeyCode key : m_down) {
        input.ReleaseKey(key);
    }
    m_down.clear();
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    while (m_next < m_keys.size() && m_keys[m_next].seconds <= now) {
        const engine::KeyCode key = m_keys[m_next++].key;
        input.PressKey(key);
        m_down.push_back(key);
        engine::LogInfo(fmt::format("run: key {} at {:.1f} s", engine::KeyCodeName(key), now));
    }
}

void ModuleTest::CheckKey() {
    using engine::Input;
    // The harness's order; the exception test does not return, so the tests after it wait.
    if (Input::GetKeyDown(OpenView)) {
        TestOpenView();
    }
    if (Input::GetKeyDown(SCbattleResult)) {
        TestBattleResult("result ranking");
    }
    if (Input::GetKeyDown(battleResultAll)) {
        TestBattleResult("battle result with two drops");
    }
    if (Input::GetKeyDown(battleResultOneDrop)) {
        TestBattleResult("battle result with one drop");
    }
    if (Input::GetKeyDown(battleResultNoneDrop)) {
        TestBattleResult("battle result without drops");
    }
    if (Input::GetKeyDown(sideHint)) {
        TestSideHint();
    }
    if (Input::GetKeyDown(exceptionBug)) {
        TestExceptionBug();
    }
    if (Input::GetKeyDown(sendEvent)) {
        TestSendEvent();
    }
    if (Input::GetKeyDown(unusedSprites)) {
        NotBuilt("sprite-use report");
    }
    if (Input::GetKeyDown(sevenDaysBonus)) {
        TestSevenDaysBonus();
    }
    if (Input::GetKeyDown(seasonRankBonus)) {
        NotBuilt("season rank bonus");
    }
    if (Input::GetKeyDown(seasonEnd_NoDan)) {
        NotBuilt("season end without a dan");
    }
    if (Input::GetKeyDown(seasonendRewards)) {
        NotBuilt("season end rewards");
    }
    if (Input::GetKeyDown(chests)) {
        NotBuilt("challenge chest opening");
    }
    if (Input::GetKeyDown(openOneChest)) {
        NotBuilt("single chest opening");
    }
}

void ModuleTest::TestOpenView() {
    if (auto* registry = m_context.registryOrNull()) {
        registry->ShowModule(moduleName);
    }
}

void ModuleTest::TestSideHint() {
    if (auto* registry = m_context.registryOrNull()) {
        registry->SendEvent(battle::MessageDefine::useActiveSkillFailed);
    }
}

void ModuleTest::TestExceptionBug() {
    throw std::runtime_error(std::string(kTestException));
}

void ModuleTest::TestSendEvent() {
    auto* registry = m_context.registryOrNull();
    if (eventName.empty() || registry == nullptr) {
        return;
    }
    presentation::EffectTriggerArgument argument;
    argument.entityID = entityID;
    if (!eventArgsFloats.empty()) {
        argument.content = eventArgsFloats;
    }
    registry->SendEvent(eventName, framework::Body(std::move(argument)));
}

void ModuleTest::TestSevenDaysBonus() {
    if (auto* registry = m_context.registryOrNull()) {
        if (auto* bonus = registry->GetProxy<hall::LoginBonusProxy>()) {
            bonus->RefreshSevenDaysBonus();
        }
    }
}

void ModuleTest::TestBattleResult(std::string_view which) {
    if (const auto states = m_states.lock(); states != nullptr && states->isInBattleOrLoadingBattle()) {
        engine::LogWarning(
            fmt::format("Keyboard test: the {} test is refused while a battle loads or runs", which));
        return;
    }
    NotBuilt(which);
}

void ModuleTest::NotBuilt(std::string_view test) const {
    engine::LogInfo(fmt::format("Keyboard test: the {} test needs screens this build does not have", test));
}

}  // namespace kestrow::app

#endif
