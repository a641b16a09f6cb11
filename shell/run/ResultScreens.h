#pragma once
// The battle's result screens as a player sees them through: each logged once as it opens
// (`result screen NAME at frame N`), its button pressed once it has been read and again when the
// screen did not take the tap. Shared by the run drivers that end a battle; with the account lines
// around the battle.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/registry/Context.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::app {

class ResultScreenPresser {
public:
    // Frames a result screen (or its next button) shows before the press, as a player reads it first.
    static constexpr int kResultReadFrames = 30;
    // Frames a pressed button may stay up before it is pressed again.
    static constexpr int kResultRetryFrames = 90;

    ResultScreenPresser(framework::Context context, std::function<void(std::string_view)> report);

    // One frame: the open result screen, if any, logged when new and its button pressed in time
    // (through a press placed on `host`). The screen that opened this frame, when one did.
    std::optional<std::string_view> Step(engine::GameObject& host);
    const std::vector<std::string>& seen() const { return m_seen; }

    // The account before the battle is noted; after it, `account after the battle: ...` is logged.
    void NoteAccountBefore();
    void ReportAccountAfter() const;

private:
    framework::Context m_context;
    std::function<void(std::string_view)> m_report;
    std::vector<std::string> m_seen;
    std::string m_pressTarget;
    int m_pressWait = 0;
    std::int64_t m_fundBefore = 0;
};

}  // namespace kestrow::app
