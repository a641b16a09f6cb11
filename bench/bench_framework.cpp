// Pools, frame arena, pooled containers, the hand-off queue and the formatter.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/collections/MpscLinkedQueue.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/RecycleObjectPool.h"
#include "framework/text/Format.h"

namespace {

using namespace kestrow::framework;

struct Payload {
    int values[16] = {};
};

void BM_ObjectPoolGetRelease(benchmark::State& state) {
    ObjectPool<Payload> pool;
    pool.Release(pool.Get());
    for (auto _ : state) {
        auto item = pool.Get();
        benchmark::DoNotOptimize(item.get());
        pool.Release(std::move(item));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectPoolGetRelease);

// One frame: take `range` arena objects, then rewind.
void BM_FrameArenaTakeRewind(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    for (int i = 0; i < perFrame; ++i) {
        RecycleObjectPool<Payload>::Get();
    }
    for (auto _ : state) {
        RecycleObjectPoolUtility::Reset();
        for (int i = 0; i < perFrame; ++i) {
            benchmark::DoNotOptimize(&RecycleObjectPool<Payload>::Get());
        }
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_FrameArenaTakeRewind)->Arg(64);

void BM_ListPoolGetFillRelease(benchmark::State& state) {
    ListPool<int>::Release(ListPool<int>::Get());
    for (auto _ : state) {
        auto list = ListPool<int>::Get();
        for (int i = 0; i < 16; ++i) {
            list->push_back(i);
        }
        benchmark::DoNotOptimize(list->data());
        ListPool<int>::Release(std::move(list));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListPoolGetFillRelease);

void BM_PooledLinkedListNodeReuse(benchmark::State& state) {
    PooledLinkedList<int> list;
    list.AddLast(0);
    list.RemoveFirst();
    for (auto _ : state) {
        list.AddLast(1);
        benchmark::DoNotOptimize(list.First());
        list.RemoveFirst();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PooledLinkedListNodeReuse);

// ---- Hand-off queues: `producers` threads push kMessages in total, one consumer drains them.

constexpr int kMessages = 200000;

class MutexDequeQueue {
public:
    void Enqueue(int* value) {
        std::lock_guard lock(m_lock);
        m_items.push_back(value);
    }
    std::optional<int*> Dequeue() {
        std::lock_guard lock(m_lock);
        if (m_items.empty()) {
            return std::nullopt;
        }
        int* value = m_items.front();
        m_items.pop_front();
        return value;
    }

private:
    std::mutex m_lock;
    std::deque<int*> m_items;
};

template <class Queue>
void RunHandOff(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    static int s_value = 0;
    for (auto _ : state) {
        Queue queue;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                while (!go.load(std::memory_order_acquire)) {
                }
                const int count = kMessages / producers + (p < kMessages % producers ? 1 : 0);
                for (int i = 0; i < count; ++i) {
                    queue.Enqueue(&s_value);
                }
            });
        }
        const auto start = std::chrono::steady_clock::now();
        go.store(true, std::memory_order_release);
        int received = 0;
        while (received < kMessages) {
            if (queue.Dequeue().has_value()) {
                ++received;
            }
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        for (auto& t : threads) {
            t.join();
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_HandOff_MpscLinkedQueue(benchmark::State& state) {
    RunHandOff<MpscLinkedQueue<int*>>(state);
}
void BM_HandOff_MutexDeque(benchmark::State& state) {
    RunHandOff<MutexDequeQueue>(state);
}
BENCHMARK(BM_HandOff_MpscLinkedQueue)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOff_MutexDeque)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Formatter against fmt of the same text.

void BM_Format_Index(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("{0}", i++ & 1023));
    }
}
void BM_Fmt_Index(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{}", i++ & 1023));
    }
}
void BM_Format_D2(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("{0:D2}", i++ & 63));
    }
}
void BM_Fmt_D2(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{:02d}", i++ & 63));
    }
}
BENCHMARK(BM_Format_Index);
BENCHMARK(BM_Fmt_Index);
BENCHMARK(BM_Format_D2);
BENCHMARK(BM_Fmt_D2);

}  // namespace
