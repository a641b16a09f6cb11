/*
 * Builds the lines of a score breakdown in a fixed order, taking the points from the message and
 * the last two labels from a table keyed by outcome.
 */
#include "protocol/hall/PerformanceScoreLines.h"

#include <algorithm>
#include <iterator>

namespace kestrow::protocol::hall {
namespace {

struct OutcomeKeys {
    EWinState outcome;
    std::string_view mvp;
    std::string_view extra;
};

// The keys are string literals, so the views copied into the returned lines stay valid after the
// call.
constexpr OutcomeKeys kOutcomeKeys[] = {
    {EWinState::Win, "SCORE_MVP_WIN", "SCORE_DAN_EXTRA_WIN"},
    {EWinState::Draw, "SCORE_MVP_DRAW", "SCORE_DAN_EXTRA_DRAW"},
    {EWinState::Lose, "SCORE_MVP_LOSE", "SCORE_DAN_EXTRA_LOSE"},
};

}  // namespace

std::vector<PerformanceScoreLine> PerformanceScoreLines(const message::PerformanceScoreInfo& info,
                                                        EWinState outcome) {
    std::vector<PerformanceScoreLine> lines{
        {"SCORE_BASE", info.base()},
        {"SCORE_KILL", info.kill()},
        {"SCORE_WINNING_STREAK", info.winningstreak()},
    };
    const auto* keys = std::find_if(std::begin(kOutcomeKeys), std::end(kOutcomeKeys),
                                    [&](const OutcomeKeys& k) { return k.outcome == outcome; });
    // A value outside the table, such as an enum cast from 2, finds no row and leaves the three
    // common lines.
    if (keys != std::end(kOutcomeKeys)) {
        lines.push_back({keys->mvp, info.mvp()});
        lines.push_back({keys->extra, info.extra()});
    }
    return lines;
}

}  // namespace kestrow::protocol::hall
