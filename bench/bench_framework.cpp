// Pools, frame arena, pooled containers, the hand-off queue, the handler list and the formatter.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/base/Callback.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/events/HandlerList.h"
#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/RecycleObjectPool.h"
#include "framework/text/Format.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::framework;

// Times small framework pieces in isolation, several of them beside a plain alternative that does
// the same work. The pool and linked list benchmarks take and return objects before the timed
// loop, so that the loop measures reuse and not first creation. The queue and handler list
// comparisons run one template body over two types with the same member functions, so a change to
// the body affects both sides alike. The handler benchmarks also count heap allocations, and the
// queue ones report a time they take themselves.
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
    // Takes a full frame's worth before timing, so the first timed pass has objects to rewind to.
    // With an argument of 64, 64 objects are taken here and 64 again after each rewind.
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
    // One add and remove leaves the list empty but with a node already made. Each timed pass also
    // ends empty, so First is the node just added.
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
    // An empty queue gives nullopt and does not wait, which keeps "nothing yet" distinct from a
    // stored null pointer.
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

// Builds a new queue and new producer threads for each iteration, and times only the span from the
// start signal to the last message received. The calling thread is the one consumer, as a
// multi-producer, single-consumer queue requires.
template <class Queue>
void RunHandOff(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    // Only the address travels through the queue; the value is neither read nor written.
    static int s_value = 0;
    for (auto _ : state) {
        Queue queue;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                // Producers spin here until the release store below, so the cost of starting
                // threads stays outside the measured time and they begin close together.
                while (!go.load(std::memory_order_acquire)) {
                }
                // The first producers take one extra message each until the remainder is used up.
                // With 3 producers the shares would be 66667, 66667 and 66666, which add up to
                // 200000. The shares must reach kMessages exactly, or the consumer loop would
                // never end.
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
        // Read before the joins, so thread shutdown is not measured.
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The threads hold the queue and the flag by reference, so they must be joined before both
        // go out of scope at the end of the iteration.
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
// The argument is the number of producers. UseManualTime makes the library report the time given
// to SetIterationTime; without it, thread start and join would count too.
BENCHMARK(BM_HandOff_MpscLinkedQueue)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOff_MutexDeque)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Handler list: registering and removing a model's worth of handlers, and a send over them,
// against a list that copies every handler's function on each change (the former scheme).

using Handler = Callback<int&>;

// The baseline: each change copies the whole list, each handler's function with it.
class CopyingHandlerList {
public:
    // Never changes a published vector: it copies, appends to the copy and swaps the pointer, so a
    // snapshot held by a running Invoke stays as it was. A null m_list stands for the empty list.
    void Add(const Handler& handler) {
        auto next = std::make_shared<std::vector<Handler>>(m_list ? *m_list : std::vector<Handler>{});
        next->push_back(handler);
        m_list = std::move(next);
    }
    // Must be called on a list that holds at least one handler, since m_list is dereferenced
    // unchecked. If no handler matches, the copy is published with the same contents.
    void Remove(const Handler& handler) {
        auto next = std::make_shared<std::vector<Handler>>(*m_list);
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (it->SameAs(handler)) {
                // The search runs from the back, so the latest of several equal handlers goes. A
                // reverse iterator's base lies one past its element, hence the step: in A, B, A
                // the match at the back has base 3, and the next one's base is 2, the index of the
                // last A.
                next->erase(std::next(it).base());
                break;
            }
        }
        // Goes back to null when the last handler leaves, which Add reads as an empty list.
        m_list = next->empty() ? nullptr : std::move(next);
    }
    void Invoke(int& value) const {
        // Holding the shared pointer keeps this vector alive if a handler adds or removes during
        // the call; such a change shows from the next Invoke on. The list must not be empty.
        const auto snapshot = m_list;
        for (const Handler& handler : *snapshot) {
            handler(value);
        }
    }

private:
    std::shared_ptr<const std::vector<Handler>> m_list;
};

// Handlers whose functions hold more than a small function keeps in place, as bound ones do.
std::vector<Handler> Handlers(int count) {
    std::vector<Handler> handlers;
    for (int i = 0; i < count; ++i) {
        auto owner = std::make_shared<int>(i);
        handlers.emplace_back([owner, i](int& value) { value += *owner + i; });
    }
    return handlers;
}

// Removal follows the order of adding, so a search from the back walks the whole remaining list
// each time. With 8 handlers, the copying list duplicates 0 to 7 entries while adding (28) and 8
// down to 1 while removing (36), 64 in all, so its work grows with the square of the count.
template <class List>
void AddAndRemoveAll(benchmark::State& state) {
    const auto handlers = Handlers(static_cast<int>(state.range(0)));
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        List list;
        for (const Handler& handler : handlers) {
            list.Add(handler);
        }
        for (const Handler& handler : handlers) {
            list.Remove(handler);
        }
    }
    // One item is one handler both added and removed.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/handler"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations() * state.range(0));
}

template <class List>
void SendOverAll(benchmark::State& state) {
    const auto handlers = Handlers(static_cast<int>(state.range(0)));
    List list;
    // Filled before the loop, so only the sends are timed.
    for (const Handler& handler : handlers) {
        list.Add(handler);
    }
    int value = 0;
    // Counted around each send alone: the benchmark's own loop allocates now and then.
    kestrow::testing::AllocationCounter allocations;
    std::int64_t allocated = 0;
    for (auto _ : state) {
        allocations.Restart();
        list.Invoke(value);
        allocated += allocations.Count();
    }
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/send"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

void BM_HandlerListAddRemove(benchmark::State& state) {
    AddAndRemoveAll<HandlerList<int&>>(state);
}
void BM_CopyingHandlerListAddRemove(benchmark::State& state) {
    AddAndRemoveAll<CopyingHandlerList>(state);
}
void BM_HandlerListSend(benchmark::State& state) {
    SendOverAll<HandlerList<int&>>(state);
}
void BM_CopyingHandlerListSend(benchmark::State& state) {
    SendOverAll<CopyingHandlerList>(state);
}
// Two sizes show how the cost per handler changes with the length of the list.
BENCHMARK(BM_HandlerListAddRemove)->Arg(8)->Arg(64);
BENCHMARK(BM_CopyingHandlerListAddRemove)->Arg(8)->Arg(64);
BENCHMARK(BM_HandlerListSend)->Arg(64);
BENCHMARK(BM_CopyingHandlerListSend)->Arg(64);

// ---- Formatter against fmt of the same text.

void BM_Format_Index(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The mask keeps the number within 0 to 1023, so the text is one to four digits long.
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
        // Values run from 0 to 63, so both the padded case (5 gives 05) and the unpadded one (42)
        // occur.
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
