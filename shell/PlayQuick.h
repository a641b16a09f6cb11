#pragma once
// The `--play quick` run driver: once the hall shows home with no box over it, it presses the
// home's quick-battle button, stays the given number of frames in the battle, leaves it and ends
// the run when the hall is back. A failure box on the way ends the run through the unattended
// boxes.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class PlayQuick final : public engine::Component {
public:
    static constexpr int kDefaultBattleFrames = 300;
    // Frames home must show without a box before the press.
    static constexpr int kSettleFrames = 10;
    static constexpr std::string_view kBattleButton = "HomeView/BtnBattle";

    void SetBattleFrames(int frames) { m_battleFrames = frames; }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // The client it drives.
    void SetContext(framework::Context context) { m_context = std::move(context); }

protected:
    void Update() override;

private:
    enum class Phase { Hall, Pressed, Battle, Leaving, Done };
    void Report(std::string_view line) const;

    Phase m_phase = Phase::Hall;
    int m_battleFrames = kDefaultBattleFrames;
    int m_frames = 0;
    std::function<void(std::string_view)> m_report;
    framework::Context m_context;
};

}  // namespace kestrow::app
