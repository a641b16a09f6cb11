/*
 * Exercises the object pools by comparing the addresses they hand out, the actions they run and
 * the allocations they make. A private ObjectPool is tested on its own first, together with the
 * pointer set that finds double releases. The per-type shared pools, the frame arena and the list
 * pools follow. The shared ones live on between tests, so most checks on them use differences from
 * a starting value, and a changed policy is put back by a scope guard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/RecycleObjectPool.h"
#include "framework/pool/detail/PointerSet.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::framework {
namespace {

using testing::AllocationCounter;

struct Item {
    int value = 0;
};

// Sets a shared pool's double-release policy for one test and restores it.
template <class T>
class ReleasePolicy {
public:
    // The old setting is read in the initialiser list, before the body changes it. Without
    // restoring it, a later test on the same shared pool would run under the wrong policy.
    ReleasePolicy(ObjectPool<T>& pool, bool abort) : m_pool(pool), m_saved(pool.AbortOnDoubleRelease()) {
        pool.SetAbortOnDoubleRelease(abort);
    }
    ~ReleasePolicy() { m_pool.SetAbortOnDoubleRelease(m_saved); }

private:
    ObjectPool<T>& m_pool;
    bool m_saved;
};

// ---- The idle set behind the double-release check: a wrong answer either hands one object out
// twice or refuses a legitimate release, so it is checked against std::set under heavy churn.
TEST(PointerSet, AgreesWithAReferenceSetUnderChurn) {
    // The vector is not resized afterwards, so its 512 elements give stable and distinct
    // addresses. With 20000 steps over so few of them, duplicate inserts and erases of absent
    // pointers both come up often.
    std::vector<int> objects(512);
    detail::PointerSet set;
    std::set<const void*> reference;
    // The fixed seed makes a failing step repeat on the next run.
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const void* p = &objects[random() % objects.size()];
        if (random() % 2 == 0) {
            // Insert must answer true for a new pointer and false for one already present, as
            // std::set does.
            ASSERT_EQ(set.Insert(p), reference.insert(p).second);
        } else {
            ASSERT_EQ(set.Erase(p), reference.erase(p) == 1);
        }
        ASSERT_EQ(set.Size(), reference.size());
    }
    // The loop compared answers and sizes. This last pass compares membership for every address,
    // so an entry lost without changing the size would show too.
    for (const int& object : objects) {
        EXPECT_EQ(set.Contains(&object), reference.count(&object) == 1);
    }
}

// ---- ObjectPool

TEST(ObjectPool, ReusesLastReleasedAndRunsActionsOnEveryObject) {
    std::vector<Item*> got;
    std::vector<Item*> released;
    // Both actions note the object's address, which lets the test check on which object each
    // action ran and in which order.
    ObjectPool<Item> pool([&](Item& i) { got.push_back(&i); }, [&](Item& i) { released.push_back(&i); });
    auto a = pool.Get();
    auto b = pool.Get();
    Item* pa = a.get();
    Item* pb = b.get();
    EXPECT_NE(pa, pb);
    pool.Release(std::move(a));
    pool.Release(std::move(b));
    // The temporary dies at the end of the statement. The release list below still has two
    // entries, so dropping a pointer from Get runs no release action; going back to the pool takes
    // an explicit Release.
    EXPECT_EQ(pool.Get().get(), pb);  // last in, first out
    EXPECT_EQ(got, (std::vector<Item*>{pa, pb, pb}));
    EXPECT_EQ(released, (std::vector<Item*>{pa, pb}));
}

TEST(ObjectPool, ClearDropsIdleObjects) {
    ObjectPool<Item> pool;
    auto a = pool.Get();
    a->value = 7;
    pool.Release(std::move(a));
    pool.Clear();
    EXPECT_EQ(pool.IdleCount(), 0u);
    // This pool has no reset action, so a recycled object would still read 7. Zero shows that a
    // new one was made.
    EXPECT_EQ(pool.Get()->value, 0);
}

TEST(ObjectPool, ThrowingReleaseActionStoresNothing) {
    ObjectPool<Item> pool({}, [](Item&) { throw std::runtime_error("reset failed"); });
    // The release action runs before the object is stored. When it throws, the caller gets the
    // exception and the half-reset object does not become idle.
    EXPECT_THROW(pool.Release(pool.Get()), std::runtime_error);
    EXPECT_EQ(pool.IdleCount(), 0u);
    // The lock was not left held.
    EXPECT_NE(pool.Get(), nullptr);
}

TEST(ObjectPool, ActionMayUseThePoolItself) {
    ObjectPool<Item>* self = nullptr;
    // The action calls back into the pool while the release is under way. It reads 0 because the
    // object is stored after the action returns, and the count becomes 1 afterwards.
    ObjectPool<Item> pool({}, [&](Item&) { EXPECT_EQ(self->IdleCount(), 0u); });
    self = &pool;
    pool.Release(pool.Get());
    EXPECT_EQ(pool.IdleCount(), 1u);
}

// Giving back an object that is idle already, also when it is not on top, must never store it
// twice: the next Gets would hand one object to two users.
TEST(ObjectPool, DoubleReleaseBelowTheTopIsIgnoredInRelease) {
    int releaseActions = 0;
    ObjectPool<Item> pool({}, [&](Item&) { ++releaseActions; });
    // Switches from aborting to ignoring, so the repeated release can be observed within this
    // process.
    pool.SetAbortOnDoubleRelease(false);
    auto a = pool.Get();
    auto b = pool.Get();
    Item* pa = a.get();
    pool.Release(std::move(a));
    pool.Release(std::move(b));
    // The owning pointer was moved away, so the raw pointer is the way to repeat the release. It
    // is still valid because the idle object is kept by the pool.
    pool.Release(pa);  // a again, under b
    pool.Release(pa);
    EXPECT_EQ(pool.IdleCount(), 2u);
    // Four releases, two actions: a rejected release must not run the action on an idle object
    // either.
    EXPECT_EQ(releaseActions, 2);
    auto first = pool.Get();
    auto second = pool.Get();
    // The idle stack holds a below b, so the first two Gets empty it and the third must make a new
    // object. Had a been stored twice, the third would equal the second.
    auto third = pool.Get();
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(third.get(), first.get());
    EXPECT_NE(third.get(), second.get());
}

TEST(ObjectPoolDeathTest, DoubleReleaseAbortsInCheckedBuilds) {
    ObjectPool<Item> pool;
    pool.SetAbortOnDoubleRelease(true);
    auto a = pool.Get();
    Item* pa = a.get();
    pool.Release(std::move(a));
    // EXPECT_DEATH runs the statement in a child process and matches the text against its error
    // output, so this process goes on with the pool intact.
    EXPECT_DEATH(pool.Release(pa), "released twice");
}

TEST(ObjectPool, SteadyStateAllocatesNothing) {
    ObjectPool<Item> pool({}, [](Item& i) { i.value = 0; });
    pool.Release(pool.Get());
    pool.Release(pool.Get());  // warm: the stack and the idle set have their room
    AllocationCounter counter;
    for (int i = 0; i < 1000; ++i) {
        auto item = pool.Get();
        item->value = i;
        pool.Release(std::move(item));
    }
    EXPECT_EQ(counter.Count(), 0);
}

// ---- CommonPool and CommonPoolItem

struct Record : CommonPoolItem<Record> {
    // The reset clears the name and leaves the counter alone, so the counter survives recycling
    // and tells how often this record went back.
    std::string name;
    int resets = 0;

protected:
    void OnRelease() override {
        name.clear();
        ++resets;
    }
};

TEST(CommonPoolItem, DroppingTheOwnerResetsAndReturnsTheRecord) {
    auto record = Record::Create();
    record->name = "x";
    Record* address = record.get();
    // The pool is shared by the whole process and may hand out a used record, so the count is
    // compared with its starting value.
    const int resetsBefore = record->resets;
    // Takes the owner by reference and leaves it null, so the caller is not left with a pointer to
    // a pooled record.
    Record::Release(record);
    EXPECT_EQ(record, nullptr);
    auto again = Record::Create();
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again->name, "");
    EXPECT_EQ(again->resets, resetsBefore + 1);
}

TEST(CommonPoolItem, RawDoubleReleaseRunsNoResetAndStoresOnce) {
    ReleasePolicy policy(CommonPool<Record>::Pool(), false);
    auto record = Record::Create();
    // Detaches the record without returning it. Wrapping the raw pointer in a new PooledPtr then
    // lets the test trigger the return twice.
    Record* raw = record.release();
    PooledPtr<Record>(raw).reset();
    // Reading through the raw pointer after the return is possible because the pool keeps the idle
    // record alive.
    const int resets = raw->resets;
    const auto idle = CommonPool<Record>::Pool().IdleCount();
    PooledPtr<Record>(raw).reset();  // already idle
    EXPECT_EQ(raw->resets, resets);
    EXPECT_EQ(CommonPool<Record>::Pool().IdleCount(), idle);
}

TEST(CommonPool, OnePoolPerType) {
    struct Other {
        int v = 0;
    };
    auto item = CommonPool<Item>::Get();
    Item* address = item.get();
    CommonPool<Item>::Release(std::move(item));
    // The Item is idle in its own pool at this point. A pool shared across types could hand out
    // that address here.
    EXPECT_NE(static_cast<void*>(CommonPool<Other>::Get().get()), static_cast<void*>(address));
    EXPECT_EQ(CommonPool<Item>::Get().get(), address);
}

// ---- The frame arena

struct ArenaA {
    int value = 0;
};
struct ArenaB {};
struct ArenaNeverUsed {};

TEST(RecycleObjectPool, RewindHandsOutTheSameObjectsInOrderAsLeft) {
    // Rewinds the arenas so that the next Get starts from the first object again. It frees nothing
    // and resets no values.
    RecycleObjectPoolUtility::Reset();
    std::vector<ArenaA*> first;
    for (int i = 0; i < 3; ++i) {
        ArenaA& a = RecycleObjectPool<ArenaA>::Get();
        a.value = i + 10;
        first.push_back(&a);
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);

    RecycleObjectPoolUtility::Reset();
    for (int i = 0; i < 3; ++i) {
        ArenaA& a = RecycleObjectPool<ArenaA>::Get();
        EXPECT_EQ(&a, first[i]);
        // The values 10, 11 and 12 from before the rewind are still there, so a user of the arena
        // must set every field it reads.
        EXPECT_EQ(a.value, i + 10);  // not reset
    }
    // The three existing objects are in use again, so this Get has to grow the arena to four.
    // After the next rewind the new object keeps its place as the fourth.
    ArenaA* fourth = &RecycleObjectPool<ArenaA>::Get();
    EXPECT_EQ(RecycleObjectPool<ArenaA>::Pool().Capacity(), 4u);

    RecycleObjectPoolUtility::Reset();
    for (int i = 0; i < 3; ++i) {
        RecycleObjectPool<ArenaA>::Get();
    }
    EXPECT_EQ(&RecycleObjectPool<ArenaA>::Get(), fourth);
}

TEST(RecycleObjectPool, ArenaIsRegisteredOnFirstUseOnly) {
    // Other tests may have registered arenas already, so the test looks at the growth by one and
    // not at the total.
    const auto count = RecycleObjectPoolUtility::PoolCount();
    RecycleObjectPool<ArenaB>::Get();
    EXPECT_EQ(RecycleObjectPoolUtility::PoolCount(), count + 1);
    EXPECT_TRUE(RecycleObjectPoolUtility::Contains(&RecycleObjectPool<ArenaB>::Pool()));
    RecycleObjectPool<ArenaB>::Get();
    EXPECT_EQ(RecycleObjectPoolUtility::PoolCount(), count + 1);
    (void)sizeof(ArenaNeverUsed);
}

TEST(RecycleObjectPool, SteadyStateTakeAndRewindAllocateNothing) {
    // Makes sure that eight objects exist before counting. Each frame then rewinds and takes the
    // same eight.
    for (int i = 0; i < 8; ++i) {
        RecycleObjectPool<ArenaA>::Get();
    }
    AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        RecycleObjectPoolUtility::Reset();
        for (int i = 0; i < 8; ++i) {
            RecycleObjectPool<ArenaA>::Get().value = i;
        }
    }
    EXPECT_EQ(counter.Count(), 0);
}

// ---- ListPool

TEST(ListPool, ReleasedListComesBackEmptyWithItsCapacity) {
    auto list = ListPool<int>::Get();
    EXPECT_TRUE(list->empty());
    list->assign({1, 2, 3});
    const auto capacity = list->capacity();
    const auto* address = list.get();
    // Releasing empties the list but keeps its buffer, so the next user fills it without a new
    // allocation up to the old capacity.
    ListPool<int>::Release(std::move(list));
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again.get(), address);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), capacity);
    ListPool<int>::Release(std::move(again));
}

TEST(ListPool, ReleasingTheSameListTwiceStoresItOnce) {
    // This test returns one list twice on purpose, so the shared pool must ignore that for the
    // duration. The element type long gives it a pool separate from the other tests here.
    ReleasePolicy policy(ListPool<long>::Pool(), false);
    auto list = ListPool<long>::Get();
    auto* raw = list.release();
    ListPool<long>::Release(raw);
    ListPool<long>::Release(raw);
    auto first = ListPool<long>::Get();
    auto second = ListPool<long>::Get();
    EXPECT_EQ(first.get(), raw);
    // The first Get took the single stored entry, so the second must be a different list. Two
    // equal pointers would mean two users share one list.
    EXPECT_NE(second.get(), raw);
}

TEST(ListPool, ElementTypesHaveIndependentPools) {
    auto ints = ListPool<short>::Get();
    const void* address = ints.get();
    ListPool<short>::Release(std::move(ints));
    EXPECT_NE(static_cast<const void*>(ListPool<float>::Get().get()), address);
}

TEST(ListPool, SteadyStateFillAndReleaseAllocateNothing) {
    {
        auto list = ListPool<double>::Get();
        // Leaves a capacity of at least 64, so the 64 push_backs in each counted round fit without
        // growing the buffer.
        list->resize(64);
        ListPool<double>::Release(std::move(list));
    }
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        auto list = ListPool<double>::Get();
        for (int j = 0; j < 64; ++j) {
            list->push_back(j);
        }
        ListPool<double>::Release(std::move(list));
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace kestrow::framework
