/*
 * Walks the player through the screens after a battle, one call to Step per frame, and logs the
 * account around it. Each call deals with the first active screen of a fixed list and with the
 * first of its buttons that can be pressed. What lasts between calls is the list of names already
 * announced and a frame count tied to one button, which times both the press and its repeats.
 * NoteAccountBefore has to run before the battle for the later account line to compare against.
 */
#include "shell/run/ResultScreens.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/modules/RunPresses.h"
#include "data/account/MainPlayerData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

ResultScreenPresser::ResultScreenPresser(framework::Context context,
                                         std::function<void(std::string_view)> report)
    : m_context(std::move(context)), m_report(std::move(report)) {}

// The returned view points at a string literal, so it stays valid after the call. It is empty on
// frames where nothing new opened, even while a screen is up.
std::optional<std::string_view> ResultScreenPresser::Step(engine::GameObject& host) {
    auto* registry = m_context.registryOrNull();
    if (registry == nullptr) {
        return std::nullopt;
    }
    // The screens in the order they follow each other, with the buttons a player taps on each.
    struct ResultScreen {
        std::string_view module;
        std::string_view buttons[2];
    };
    static constexpr ResultScreen kResultScreens[] = {
        {"BattleEnd", {"BattleEndView/BtnContinue", "BattleEndView/BtnClose"}},
        {"BattleResultRank", {"BattleResultRankView/BtnContinue", {}}},
        {"BattleResultReward", {"BattleResultRewardView/BtnContinue", {}}},
    };
    for (const ResultScreen& screen : kResultScreens) {
        const auto* module =
            dynamic_cast<const framework::MediatorBase*>(registry->GetController(std::string(screen.module)));
        if (module == nullptr || !module->IsActive()) {
            continue;
        }
        std::optional<std::string_view> opened;
        if (std::find(m_seen.begin(), m_seen.end(), screen.module) == m_seen.end()) {
            m_seen.emplace_back(screen.module);
            if (m_report) {
                m_report(
                    fmt::format("result screen {} at frame {}", screen.module, engine::Time::frameCount()));
            }
            opened = screen.module;
        }
        // The order is a preference: on the end screen the close button gets its turn only when
        // the continue button cannot be pressed.
        for (std::string_view button : screen.buttons) {
            if (button.empty() || FindPressTarget(button) == nullptr) {
                continue;
            }
            // The count belongs to one button, so a screen's second button gets its own full
            // reading time. Frames on which no button is found leave the count as it is.
            if (m_pressTarget != button) {
                m_pressTarget = std::string(button);
                m_pressWait = 0;
            }
            ++m_pressWait;
            if (m_pressWait == kResultReadFrames + kResultRetryFrames) {
                // A tap the screen did not take (it is still there, the same button up): a player
                // taps again.
                if (m_report) {
                    m_report(fmt::format("result screen {}: {} did not react, pressed again", screen.module,
                                         button));
                }
                // Going back to the read mark makes the press below fire in this same call. A
                // button that stays up is thus pressed at counts 30 and 120, then every 90 frames.
                m_pressWait = kResultReadFrames;
            }
            // The end screen's showcase, the winners posed with their names, pictured once its close
            // shows: the picture takes a few of the frames a player reads it before the tap.
            if (m_pressWait == 1 && button == "BattleEndView/BtnClose" && !opened) {
                static constexpr std::string_view kShowcase = "BattleEnd-showcase";
                if (std::find(m_seen.begin(), m_seen.end(), kShowcase) == m_seen.end()) {
                    // Shares the list with the screen names, so seen() also returns this entry,
                    // which is no module.
                    m_seen.emplace_back(kShowcase);
                    opened = kShowcase;
                }
            }
            // Equality, not at least: a later frame must not add another press while the first is
            // still taking effect.
            if (m_pressWait == kResultReadFrames) {
                host.AddComponent<RunPresses>().SetPresses(
                    {TimedPress{std::string(button), engine::Time::realtimeSinceStartupAsDouble()}});
            }
            break;
        }
        return opened;
    }
    return std::nullopt;
}

// Without the account proxy the noted fund stays as it was, zero at first, and the line after the
// battle shows that value.
void ResultScreenPresser::NoteAccountBefore() {
    if (const auto* account = m_context.proxy<hall::MainPlayerProxy>()) {
        m_fundBefore = account->data().fund();
    }
}

void ResultScreenPresser::ReportAccountAfter() const {
    const auto* account = m_context.proxy<hall::MainPlayerProxy>();
    if (account == nullptr || !m_report) {
        return;
    }
    const data::MainPlayerData& own = account->data();
    m_report(fmt::format("account after the battle: level {}, exp {}, fund {} (was {})", own.level(),
                         own.exp(), own.fund(), m_fundBefore));
}

}  // namespace kestrow::app
