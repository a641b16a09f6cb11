/*
 * Checks the ordering, recycling and error behaviour of the containers and of the sequence helpers
 * that run over them. Tests that forbid allocation first let the container or pool reach its
 * working size and only then create an AllocationCounter, so just the steps after it are measured.
 * Free list nodes are shared by all lists of one element type, so tests compare the free count
 * with one taken beforehand and never with a fixed number. Node reuse is shown by comparing
 * addresses.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/collections/EnumerableExtend.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/collections/RingQueue.h"
#include "tests/framework/MpscLinkedQueueProbe.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::framework {

namespace {

using testing::AllocationCounter;

// Collects the keys in enumeration order, so one comparison with a list checks both the content
// and the order of a map.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

// ---- OrderedSlotMap: enumeration order is slot order, freed slots reused newest first.

TEST(OrderedSlotMap, EnumeratesInInsertionOrderWithoutRemovals) {
    OrderedSlotMap<std::string, int> map;
    for (const char* key : {"c", "a", "d", "b"}) {
        EXPECT_TRUE(map.TryAdd(key, 1));
    }
    // TryAdd refuses a key that is present and leaves its value at 1, whereas Set overwrites it.
    EXPECT_FALSE(map.TryAdd("a", 2));
    EXPECT_EQ(*map.Find("a"), 1);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "d", "b"}));
}

TEST(OrderedSlotMap, NewKeyTakesTheMostRecentlyFreedSlot) {
    OrderedSlotMap<std::string, int> map;
    for (const char* key : {"a", "b", "c", "d"}) {
        map.Set(key, 0);
    }
    // The slots are a 0, b 1, c 2 and d 3. Slot 3 is freed last and so is reused first, then slot
    // 1, and z opens slot 4; read by slot that is a, y, c, x, z.
    map.Remove("b");
    map.Remove("d");
    map.Set("x", 0);  // takes d's slot
    map.Set("y", 0);  // takes b's slot
    map.Set("z", 0);  // new slot at the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
}

TEST(OrderedSlotMap, ReplacingAKeyByRemoveAndAddKeepsItsPlace) {
    OrderedSlotMap<std::string, int> map;
    for (const char* key : {"a", "b", "c"}) {
        map.Set(key, 1);
    }
    // The slot of a is the only free one, so the key returns to it. Had another key been removed
    // in between, a would have landed in that key's slot.
    map.Remove("a");
    map.Set("a", 2);
    map.Set("b", 3);  // assignment in place
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(*map.Find("a"), 2);
    EXPECT_EQ(*map.Find("b"), 3);
}

// Runs the same changes on a std::map and compares the two. Every third step removes key i / 2,
// for example 3 when i is 6. Those keys are all present and differ from each other, so 167
// removals leave 333 of the 500 entries.
TEST(OrderedSlotMap, SurvivesGrowthAndChurn) {
    OrderedSlotMap<int, int> map;
    std::map<int, int> model;
    for (int i = 0; i < 500; ++i) {
        map.Set(i, i * 10);
        model[i] = i * 10;
        if (i % 3 == 0) {
            int removed = -1;
            EXPECT_TRUE(map.Remove(i / 2, &removed) == (model.erase(i / 2) == 1));
        }
    }
    EXPECT_EQ(map.Count(), model.size());
    for (const auto& [key, value] : model) {
        ASSERT_NE(map.Find(key), nullptr) << key;
        EXPECT_EQ(*map.Find(key), value);
    }
    EXPECT_FALSE(map.Remove(100000));
    map.Clear();
    EXPECT_TRUE(map.Empty());
    // The first key after Clear must also come first in enumeration: nothing may remain of the old
    // entries.
    map.Set(7, 7);
    EXPECT_EQ(map.begin()->first, 7);
}

TEST(OrderedSlotMap, AfterReserveTheKeysItMadeRoomForAllocateNothing) {
    OrderedSlotMap<int, int> map;
    map.Set(3, 30);
    map.Set(1, 10);
    // The 100 counts the two entries already present. The loop below adds 98 keys, 100 to 197, and
    // so fills the reserved room exactly; one key more would be outside what Reserve promised.
    map.Reserve(100);
    EXPECT_EQ(*map.Find(3), 30);  // entries present before are still found, in their order
    const AllocationCounter counter;
    for (int key = 100; key < 198; ++key) {
        map.Set(key, key);
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(map.Count(), 100u);
    EXPECT_EQ(map.begin()->first, 3);
    EXPECT_EQ(*map.Find(197), 197);
}

// ---- RingQueue: first in, first out over one growing buffer.

TEST(RingQueue, KeepsOrderAcrossTheWrapAndGrowthAndAllocatesNothingOnceGrown) {
    RingQueue<std::unique_ptr<int>> queue;
    int next = 0;
    int expected = 0;
    // Pushes and pops interleaved so the front walks round the buffer while it grows.
    for (int round = 0; round < 40; ++round) {
        // Each round pushes three and pops two, so the queue grows by one per round. After 40
        // rounds 120 have gone in and 80 have come out, which leaves 80 to 119 in order. The
        // unique_ptr elements also show that growth moves values and needs no copy.
        for (int i = 0; i < 3; ++i) {
            queue.push_back(std::make_unique<int>(next++));
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(*queue.front(), expected++);
            queue.pop_front();
        }
    }
    std::vector<int> left;
    queue.ForEach([&left](const std::unique_ptr<int>& value) { left.push_back(*value); });
    ASSERT_EQ(left.size(), queue.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i], expected + static_cast<int>(i));
    }
    while (!queue.empty()) {
        queue.pop_front();
    }
    // A steady stream within the size it has held allocates nothing.
    RingQueue<int> steady;
    // Four elements set the size of the buffer, and draining must not give it back. The loop below
    // holds two at most, so it stays within that size.
    for (int i = 0; i < 4; ++i) {
        steady.push_back(i);
    }
    while (!steady.empty()) {
        steady.pop_front();
    }
    const AllocationCounter counter;
    for (int i = 0; i < 1000; ++i) {
        steady.push_back(i);
        steady.push_back(i + 1);
        ASSERT_EQ(steady.front(), i);
        steady.pop_front();
        steady.pop_front();
    }
    EXPECT_EQ(counter.Count(), 0);
}

// ---- PooledLinkedList: nodes recycled through a per-type free stack.

struct NodeTag {
    // One test alone uses this type, so no other test here adds nodes to its free stack or takes
    // them from it.
    int value = 0;
    bool operator==(const NodeTag&) const = default;
};

TEST(PooledLinkedList, RemovedNodeIsReusedByTheNextInsertion) {
    PooledLinkedList<NodeTag> list;
    list.AddLast(NodeTag{1});
    auto* node = list.First();
    list.RemoveFirst();
    list.AddLast(NodeTag{2});
    // The pointer from before the removal serves as an address to compare; the node is the same
    // one, now carrying the new value.
    EXPECT_EQ(list.First(), node);
    EXPECT_EQ(list.First()->Value().value, 2);
}

TEST(PooledLinkedList, ClearRecyclesInListOrderAndReinsertionAllocatesNothing) {
    PooledLinkedList<std::string> a;
    a.AddLast("a");
    a.AddLast("b");
    a.AddLast("c");
    // Addresses are taken in list order, a, b, c, while the nodes are still linked; after Clear
    // they can no longer be reached through the list.
    std::vector<const void*> nodes{a.First(), a.First()->Next(), a.Last()};
    const auto freeBefore = PooledLinkedList<std::string>::FreeNodeCount();
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.First(), nullptr);
    EXPECT_EQ(PooledLinkedList<std::string>::FreeNodeCount(), freeBefore + 3);

    PooledLinkedList<std::string> b;
    // Three nodes are waiting on the free stack and three insertions follow, so none needs a new
    // one. One-letter strings fit inside the string object in the common standard libraries and
    // add no allocation of their own.
    AllocationCounter counter;
    b.AddLast("x");
    b.AddLast("y");
    b.AddLast("z");
    EXPECT_EQ(counter.Count(), 0);
    // Last pushed, first reused: the nodes of c, b, a.
    EXPECT_EQ(b.First(), nodes[2]);
    EXPECT_EQ(b.First()->Next(), nodes[1]);
    EXPECT_EQ(b.Last(), nodes[0]);
}

// A recycled node must not keep what it carried alive (tasks, pooled objects).
TEST(PooledLinkedList, RecycledNodesLetGoOfTheirValues) {
    PooledLinkedList<std::shared_ptr<int>> list;
    std::vector<std::weak_ptr<int>> values;
    for (int i = 0; i < 4; ++i) {
        auto value = std::make_shared<int>(i);
        values.push_back(value);
        // Moving the pointer in makes the list its only owner, so the weak_ptr expires as soon as
        // the node lets go of its value.
        list.AddLast(std::move(value));
    }
    list.Remove(list.First()->Next());
    list.RemoveFirst();
    EXPECT_TRUE(values[0].expired());
    EXPECT_TRUE(values[1].expired());
    EXPECT_FALSE(values[2].expired());
    list.Clear();
    EXPECT_TRUE(values[2].expired());
    EXPECT_TRUE(values[3].expired());
}

TEST(PooledLinkedList, EmptyListRemovalsDoNothing) {
    PooledLinkedList<int> list;
    const auto freeBefore = PooledLinkedList<int>::FreeNodeCount();
    list.RemoveFirst();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(PooledLinkedList<int>::FreeNodeCount(), freeBefore);
    // The two ends differ on an empty list: RemoveFirst does nothing, RemoveLast throws.
    EXPECT_THROW(list.RemoveLast(), InvalidOperationError);
}

TEST(PooledLinkedList, RemovalByValueDoesNotRecycle) {
    PooledLinkedList<int> list;
    list.AddLast(1);
    list.AddLast(2);
    const auto freeBefore = PooledLinkedList<int>::FreeNodeCount();
    // Removal by value takes 2 out of the list but leaves the free count as it was; only removal
    // by node, further down, adds a node to the free stack. Code that relies on reuse must
    // therefore remove by node.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(5));
    EXPECT_EQ(PooledLinkedList<int>::FreeNodeCount(), freeBefore);
    list.Remove(list.First());
    EXPECT_EQ(PooledLinkedList<int>::FreeNodeCount(), freeBefore + 1);
}

TEST(PooledLinkedList, NodeOfAnotherListIsRejectedAndFreeStackUnchanged) {
    PooledLinkedList<int> a;
    PooledLinkedList<int> b;
    a.AddLast(1);
    b.AddLast(2);
    const auto freeBefore = PooledLinkedList<int>::FreeNodeCount();
    // A node belongs to one list. Passing it to another must fail before anything is linked,
    // unlinked or recycled, so both counts and the free count stay as they were.
    EXPECT_THROW(a.Remove(b.First()), InvalidOperationError);
    EXPECT_THROW(a.AddAfter(b.First(), 3), InvalidOperationError);
    EXPECT_THROW(a.AddBefore(b.First(), 3), InvalidOperationError);
    EXPECT_EQ(PooledLinkedList<int>::FreeNodeCount(), freeBefore);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 1);
}

TEST(PooledLinkedList, OrderedInsertionKeepsEqualKeysInArrivalOrder) {
    struct Frame {
        int time;
        char tag;
        bool operator==(const Frame&) const = default;
    };
    PooledLinkedList<Frame> queue;
    auto insert = [&](Frame frame) {
        for (auto* node = queue.First(); node != nullptr; node = node->Next()) {
            // The strict comparison walks past frames of equal time, so a new frame goes behind
            // those already there. With >= it would go in front of them and reverse arrival order.
            // Here e at time 3 passes b and stops before a at 5, which gives d, b, e, a, c.
            if (node->Value().time > frame.time) {
                queue.AddBefore(node, frame);
                return;
            }
        }
        queue.AddLast(frame);
    };
    for (Frame f : {Frame{5, 'a'}, Frame{3, 'b'}, Frame{5, 'c'}, Frame{1, 'd'}, Frame{3, 'e'}}) {
        insert(f);
    }
    std::string order;
    for (const Frame& f : queue) {
        order += f.tag;
    }
    EXPECT_EQ(order, "dbeac");
    EXPECT_EQ(queue.Last()->Previous()->Value().tag, 'a');
    EXPECT_EQ(queue.First()->Previous(), nullptr);
    EXPECT_EQ(queue.Last()->Next(), nullptr);
}

// ---- EnumerableExtend

TEST(EnumerableExtend, FirstReturnsEarliestMatchOrDefault) {
    const std::vector<int> numbers{0, 5, 7};
    EXPECT_EQ(EnumerableExtend::First(numbers, [](int v) { return v > 4; }), 5);
    EXPECT_EQ(EnumerableExtend::First(std::vector<int>{}, [](int v) { return v > 4; }), 0);
    // Without a predicate the first element is returned, here a real 0. An empty source gives 0 as
    // well, so the result alone does not tell a miss from a found default.
    EXPECT_EQ(EnumerableExtend::First(numbers), 0);
    const std::vector<std::shared_ptr<int>> refs{std::make_shared<int>(1)};
    EXPECT_EQ(EnumerableExtend::First(refs, [](const auto& p) { return *p == 2; }), nullptr);
}

TEST(EnumerableExtend, FirstWithTargetStopsAtTheFirstMatch) {
    const int ids[] = {4, 9, 9, 2};
    int calls = 0;
    auto byId = [&calls](int id, int target) {
        ++calls;
        return id == target;
    };
    EXPECT_EQ(EnumerableExtend::First(ids, 9, byId), 9);
    // The search looks at 4 and at the first 9, then stops. This is checked before the calls to
    // Any, which raise the same counter.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(EnumerableExtend::Any(ids, 2, byId));
    EXPECT_FALSE(EnumerableExtend::Any(ids, 3, byId));
}

TEST(EnumerableExtend, EmptySourcesAndRequiredPredicates) {
    const std::vector<int> empty;
    const std::function<bool(int)> none;
    auto positive = [](int v) { return v > 0; };
    EXPECT_FALSE(EnumerableExtend::Any(empty, positive));
    // With no elements there is none that fails the predicate, so All is true while Any is false.
    EXPECT_TRUE(EnumerableExtend::All(empty, positive));
    EXPECT_EQ(EnumerableExtend::Count(std::array<int, 0>{}, positive), 0);
    // The source is empty, so the predicate would never be called. The error must still come,
    // which means the predicate is checked before the walk and not when it is first used.
    EXPECT_THROW(EnumerableExtend::Any(empty, none), ArgumentNullError);
    EXPECT_THROW(EnumerableExtend::All(empty, none), ArgumentNullError);
    EXPECT_THROW(EnumerableExtend::Count(empty, none), ArgumentNullError);
    try {
        // The throw itself is covered above; this call looks at the message, which is the name of
        // the missing argument.
        EnumerableExtend::Count(empty, none);
    } catch (const ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "predicate");
    }
    OrderedSlotMap<int, std::string> dict;
    const std::function<bool(const std::pair<const int, std::string>&)> noPair;
    EXPECT_THROW(EnumerableExtend::First(dict, noPair), ArgumentNullError);
}

TEST(EnumerableExtend, ToListFromPoolFiltersAndReusesThePooledList) {
    OrderedSlotMap<int, std::string> dict;
    dict.Set(3, "c");
    dict.Set(1, "a");
    dict.Set(2, "b");
    dict.Remove(1);
    dict.Set(9, "z");  // takes 1's slot
    // After the reuse of 1's slot the map runs 3, 9, 2. The filter drops 2, so the list holds 3
    // and 9 in slot order, not in key order.
    auto pairs = EnumerableExtend::ToListFromPool(dict, [](const auto& kv) { return kv.first != 2; });
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0], (std::pair<int, std::string>{3, "c"}));
    EXPECT_EQ((*pairs)[1], (std::pair<int, std::string>{9, "z"}));
    const auto* address = pairs.get();
    EnumerableExtend::ReleaseToPool(std::move(pairs));
    auto again = EnumerableExtend::ToListFromPool(dict);
    EXPECT_EQ(again.get(), address);
    // All three entries and no more: the two pairs the list held before its release must be gone
    // when it is handed out again.
    EXPECT_EQ(again->size(), 3u);
    EnumerableExtend::ReleaseToPool(std::move(again));

    EXPECT_EQ(EnumerableExtend::First(dict, [](const auto& kv) { return kv.second == "b"; }).first, 2);
    // With no match the result is a default pair, key 0 and an empty string, although the map has
    // no key 0.
    EXPECT_EQ(EnumerableExtend::First(dict, [](const auto&) { return false; }),
              (std::pair<int, std::string>{}));
    EXPECT_EQ(EnumerableExtend::Count(dict, [](const auto& kv) { return kv.first > 2; }), 2);
}

TEST(EnumerableExtend, ListOperationsAllocateNothing) {
    std::vector<int> numbers{1, 2, 3, 4};
    // Leaves a list in the pool that has already held four elements. The filtered list below takes
    // it over and needs room for only two, so it does not have to grow.
    EnumerableExtend::ReleaseToPool(EnumerableExtend::ToListFromPool(numbers));  // warm the pool
    AllocationCounter counter;
    auto even = EnumerableExtend::ToListFromPool(numbers, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(EnumerableExtend::Count(numbers, [](int v) { return v > 1; }), 3);
    EXPECT_EQ(EnumerableExtend::First(numbers, 3, [](int v, int t) { return v == t; }), 3);
    EnumerableExtend::ReleaseToPool(std::move(even));
    EXPECT_EQ(counter.Count(), 0);
}

// ---- MpscLinkedQueue, single thread (the concurrent cases are in ConcurrencyTest.cpp).

TEST(MpscLinkedQueue, NewQueueIsEmpty) {
    MpscLinkedQueue<std::string> queue;
    // An empty queue answers with an empty optional instead of waiting or throwing, and Clear on
    // it is allowed.
    EXPECT_FALSE(queue.Dequeue().has_value());
    EXPECT_EQ(queue.Count(), 0);
    queue.Clear();
}

TEST(MpscLinkedQueue, FirstInFirstOutAndDequeuedNodeBecomesTheStub) {
    MpscLinkedQueue<std::string> queue;
    for (const char* s : {"a", "b", "c"}) {
        EXPECT_TRUE(queue.Enqueue(s));
    }
    EXPECT_EQ(queue.Count(), 3);
    // Walking the queue copies the values and takes nothing out, so the count is still 3
    // afterwards.
    std::vector<std::string> walked(queue.begin(), queue.end());
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.Count(), 3);

    EXPECT_EQ(queue.Dequeue(), "a");
    // The head after a dequeue is a stub: its value must be empty, or the queue would keep the
    // dequeued string alive until the next dequeue.
    auto* head = MpscLinkedQueueProbe::Head(queue);
    EXPECT_FALSE(head->value.has_value());
    EXPECT_EQ(queue.Dequeue(), "b");
    EXPECT_EQ(queue.Dequeue(), "c");
    EXPECT_FALSE(queue.Dequeue().has_value());
}

TEST(MpscLinkedQueue, ClearThenReuse) {
    MpscLinkedQueue<std::unique_ptr<int>> queue;
    for (int i = 0; i < 3; ++i) {
        queue.Enqueue(std::make_unique<int>(i));
    }
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue(std::make_unique<int>(42));
    // The first star opens the optional that Dequeue returns, the second the unique_ptr inside it.
    // Getting 42 and not 0 shows that Clear dropped the three older values.
    EXPECT_EQ(**queue.Dequeue(), 42);
}

}  // namespace
}  // namespace kestrow::framework
