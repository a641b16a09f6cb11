#pragma once
// The keyboard test harness (developer builds only): each frame it checks its keys and, for each
// key that went down, fakes what the server or the battle would have sent and opens the screen
// that shows it. Nothing in the game makes it; the run driver's --key places it.

#if KESTROW_DEVELOPER_TOOLS

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/GameStates.h"
#include "app/modules/RunPresses.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

// The run driver's timed key: "NAME@TIME" with a key code's name and a press's time ("S",
// "battle+S", "home+S"). Nothing for a bad time or a name that is no key code.
std::optional<TimedKey> ParseTimedKey(std::string_view text);

// Presses each key at its run time and lets it go the next frame.
class RunKeys final : public engine::Component {
public:
    void SetKeys(std::vector<TimedKey> keys);
    // What "battle+S" and "home+S" times count from.
    RunAnchors& anchors() { return m_anchors; }

protected:
    void Update() override;

private:
    std::vector<TimedKey> m_keys;
    std::vector<bool> m_pressed;
    RunAnchors m_anchors;
    std::vector<engine::KeyCode> m_down;
};

class ModuleTest : public engine::Component {
public:
    // The test exception's message.
    static constexpr std::string_view kTestException = "Exception For Test, Ignore this.";

    engine::KeyCode OpenView = engine::KeyCode::Alpha0;
    std::string moduleName;
    engine::KeyCode SCbattleResult = engine::KeyCode::Alpha1;
    engine::KeyCode sideHint = engine::KeyCode::Alpha2;
    engine::KeyCode exceptionBug = engine::KeyCode::Alpha3;
    engine::KeyCode sendEvent = engine::KeyCode::Alpha4;
    std::string eventName;
    std::string entityID;
    std::vector<float> eventArgsFloats;
    engine::KeyCode unusedSprites = engine::KeyCode::Alpha5;
    engine::KeyCode sevenDaysBonus = engine::KeyCode::Alpha8;
    engine::KeyCode battleResultOneDrop = engine::KeyCode::H;
    engine::KeyCode battleResultNoneDrop = engine::KeyCode::J;
    engine::KeyCode battleResultAll = engine::KeyCode::K;
    engine::KeyCode seasonRankBonus = engine::KeyCode::A;
    engine::KeyCode seasonEnd_NoDan = engine::KeyCode::B;
    engine::KeyCode seasonendRewards = engine::KeyCode::C;
    engine::KeyCode chests = engine::KeyCode::D;
    engine::KeyCode openOneChest = engine::KeyCode::F;
    // Shows or hides the debug overlay, which the sprite-use report needs shown.
    engine::KeyCode debugOverlay = engine::KeyCode::F1;

    void SetContext(framework::Context context, GameStatesHandle states) {
        m_context = std::move(context);
        m_states = std::move(states);
    }

    // Runs the test of every key that went down this frame, in the harness's order; the
    // exception test leaves the frame callback with its exception.
    void CheckKey();

    void TestOpenView();
    void TestBattleResult();
    // The faked battle results: two drops, one, none.
    void TestBattleResultReply();
    void TestOneDropGain();
    void TestNoneDropGain();
    void TestSideHint();
    [[noreturn]] void TestExceptionBug();
    void TestSendEvent();
    void PrintUnusedSprites();
    void TestSevenDaysBonus();
    void TestSeasonRankBonus();
    void TestSeasonEnd_NoDan();
    void SeasonEndRewards();
    void OpenChallengeChest();
    void OpenOneChest();
    void ToggleDebugOverlay();

protected:
    void Update() override { CheckKey(); }

private:
    enum class Drops { Two, One, None };
    // Result screens are the battle's: never while a battle loads or runs (logged).
    bool RefusedInBattle(std::string_view test) const;
    void FakeBattleResult(Drops drops);
    void FakeSeasonEnd(std::int32_t resetCups, std::int32_t lastSeasonCups);
    void FakeChestOpening(bool four);
    // Shows a screen of the catalogue; one the hall has not registered (the battle's result
    // screens) is registered with the hall's screens first, and goes with them.
    void ShowScreen(std::string_view module);

    framework::Context m_context;
    GameStatesHandle m_states;
};

}  // namespace kestrow::app

#endif
