#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/ThreadSafety.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"
#include "tests/framework/MpscLinkedQueueProbe.h"

namespace kestrow::framework {
namespace {

struct Message {
    int producer = 0;
    int sequence = 0;
};

// A ThreadSanitizer test: a read on one thread and a later replacement on another, with nothing
// else ordering them (the flag is relaxed), is reported as a race unless the slot itself orders
// the two. Outside ThreadSanitizer it only checks the values read.
TEST(SharedSlotConcurrency, ThreadSanitizerSeesAReadOrderedBeforeALaterReplacement) {
    engine::SharedSlot<const int> slot(std::make_shared<const int>(1));
    std::atomic<int> seen{0};
    std::thread reader([&] { seen.store(*slot.load(), std::memory_order_relaxed); });
    while (seen.load(std::memory_order_relaxed) == 0) {
        std::this_thread::yield();
    }
    slot.store(std::make_shared<const int>(2));
    reader.join();
    EXPECT_EQ(seen.load(), 1);
    EXPECT_EQ(*slot.load(), 2);
}

// The replaced value is let go after the slot's lock: a value whose destructor reads the slot (a
// stream pool handing its streams back through the provider) would otherwise lock it twice.
TEST(SharedSlotConcurrency, AReplacedValueMayReadTheSlotAsItGoes) {
    struct ReadsSlotWhenFreed {
        engine::SharedSlot<ReadsSlotWhenFreed>* slot = nullptr;
        bool* sawReplacement = nullptr;
        int value = 0;
        ~ReadsSlotWhenFreed() {
            if (slot != nullptr) {
                *sawReplacement = slot->load()->value == 2;
            }
        }
    };
    bool sawReplacement = false;
    engine::SharedSlot<ReadsSlotWhenFreed> slot;
    auto first = std::make_shared<ReadsSlotWhenFreed>();
    first->slot = &slot;
    first->sawReplacement = &sawReplacement;
    first->value = 1;
    slot.store(std::move(first));
    auto second = std::make_shared<ReadsSlotWhenFreed>();
    second->value = 2;
    slot.store(std::move(second));
    EXPECT_TRUE(sawReplacement) << "the old value, freed after the lock, reads the new one";
}

TEST(MpscLinkedQueueConcurrency, EveryElementOnceAndInProducerOrder) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 20000;
    MpscLinkedQueue<std::unique_ptr<Message>> queue;
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            while (!go.load()) {
            }
            for (int i = 0; i < kPerProducer; ++i) {
                queue.Enqueue(std::make_unique<Message>(Message{p, i}));
            }
        });
    }
    go.store(true);
    std::vector<int> next(kProducers, 0);
    int received = 0;
    while (received < kProducers * kPerProducer) {
        auto message = queue.Dequeue();
        if (!message.has_value()) {
            std::this_thread::yield();
            continue;
        }
        const Message& m = **message;
        ASSERT_EQ(m.sequence, next[m.producer]) << "producer " << m.producer;
        ++next[m.producer];
        ++received;
    }
    for (auto& t : producers) {
        t.join();
    }
    EXPECT_FALSE(queue.Dequeue().has_value());
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(next[p], kPerProducer);
    }
}

// A producer stopped between its tail exchange and its link store: the consumer must wait for
// the link rather than report the queue empty, then see the elements in exchange order.
TEST(MpscLinkedQueueConcurrency, ConsumerWaitsForAProducerThatHasNotLinkedYet) {
    MpscLinkedQueue<int> queue;
    queue.Enqueue(1);
    auto pending = MpscLinkedQueueProbe::SwapIn(queue, 2);
    queue.Enqueue(3);
    EXPECT_EQ(queue.Dequeue(), 1);

    std::vector<std::optional<int>> seen;
    std::atomic<bool> firstTaken{false};
    std::thread consumer([&] {
        seen.push_back(queue.Dequeue());
        firstTaken = true;
        for (int i = 0; i < 2; ++i) {
            seen.push_back(queue.Dequeue());
        }
    });
    // The consumer is inside its first Dequeue by now; it must still be waiting for the link.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(firstTaken.load()) << "the consumer did not wait for the missing link";
    MpscLinkedQueueProbe::Link(pending);
    consumer.join();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[2], std::nullopt);
}

// Pool objects taken on one thread and given back on another (stream pools of the sockets).
TEST(ObjectPoolConcurrency, TakersNeverShareAnObject) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 5000;
    ObjectPool<std::atomic<int>> pool({}, [](std::atomic<int>& users) { users.store(0); });
    std::atomic<int> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                auto object = pool.Get();
                if (object->fetch_add(1) != 0) {
                    shared.fetch_add(1);
                }
                object->fetch_sub(1);
                pool.Release(std::move(object));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(shared.load(), 0);
    EXPECT_LE(pool.IdleCount(), static_cast<std::size_t>(kThreads));
}

TEST(ObjectPoolConcurrency, FirstUseOfAPerTypePoolFromSeveralThreadsCreatesOne) {
    struct Fresh {
        int v = 0;
    };
    std::vector<ObjectPool<std::vector<Fresh>>*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            seen[t] = &ListPool<Fresh>::Pool();
            ListPool<Fresh>::Release(ListPool<Fresh>::Get());
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (auto* pool : seen) {
        EXPECT_EQ(pool, seen[0]);
    }
}

}  // namespace
}  // namespace kestrow::framework
