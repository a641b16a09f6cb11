// The held scoreboard of a battle of ten players redrawn for one running-score update (rows
// reused, from the sample templates), beside the bare engine frame of the same world. Reports the
// heap allocations per frame.

#include <benchmark/benchmark.h>

#include "tests/battle/hud/ScoreboardRoom.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;

constexpr int kScoreboardPlayers = 10;

void MeasureScoreboardFrame(benchmark::State& state, bool update) {
    kb::testing::ScoreboardRoom room(kScoreboardPlayers);
    room.Scores({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    room.button->OnDownShowBattleInfo();  // the board is held open
    int kills = 0;
    for (int i = 0; i < 30; ++i) {
        room.Update(1 + i % kScoreboardPlayers, ++kills);  // the first fills: rows and texts grow
        kestrow::engine::Engine::Current().Frame();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        if (update) {
            ++kills;
            room.Update(1 + kills % kScoreboardPlayers, kills);
        }
        kestrow::engine::Engine::Current().Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["rows"] =
        static_cast<double>(room.boardView->m_teamAItemList.size() + room.boardView->m_teamBItemList.size());
}

void BM_BareEngineFrame(benchmark::State& state) {
    MeasureScoreboardFrame(state, false);
}
BENCHMARK(BM_BareEngineFrame);

void BM_ScoreboardRedraw(benchmark::State& state) {
    MeasureScoreboardFrame(state, true);
}
BENCHMARK(BM_ScoreboardRedraw);

}  // namespace
