#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/util/SceneObjectPool.h"
#include "engine/GameObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

using engine::GameObject;
using engine::Object;
using Lease = SceneObjectPool::Lease;

class SceneObjectPoolTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    GameObject& templ = GameObject::CreateTemplate("Spark");
    GameObject& root = GameObject::Create("Pool");

    std::vector<Lease> Take(SceneObjectPool& pool, int count) {
        std::vector<Lease> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(pool.Get());
        }
        return out;
    }
};

TEST_F(SceneObjectPoolTest, GrowsInStepsUpToTheMaximum) {
    struct Row {
        int expendCount;
        int maxCount;
        int gets;
        int expectedCount;  // idle + in use after the gets
    } rows[] = {
        {3, 20, 1, 3},  // the first Get makes one step of 3 and hands out one
        {3, 20, 3, 3},
        {3, 20, 4, 6},  // the fourth Get makes the next step
        {5, 7, 6, 7},   // the second step makes only the 2 left below the maximum
    };
    for (const Row& row : rows) {
        SceneObjectPool pool(root.transform(), templ, row.expendCount, row.maxCount);
        EXPECT_EQ(pool.GetCurrentCount(), 0);  // construction makes nothing
        const auto leases = Take(pool, row.gets);
        EXPECT_EQ(pool.GetCurrentCount(), row.expectedCount) << row.expendCount << "/" << row.maxCount;
        EXPECT_EQ(pool.GetUsingCount(), row.gets);
        for (const Lease& lease : leases) {
            ASSERT_TRUE(lease);
            EXPECT_TRUE(lease->activeSelf());
            EXPECT_EQ(lease->transform().parent(), &root.transform());
        }
        pool.Destroy();
    }
}

TEST_F(SceneObjectPoolTest, NewIdleCopiesAreParkedInactive) {
    SceneObjectPool pool(root.transform(), templ);
    pool.CheckPoolSize();
    ASSERT_EQ(pool.GetIdleCount(), 3);
    for (int i = 0; i < root.transform().childCount(); ++i) {
        EXPECT_FALSE(root.transform().GetChild(i).gameObject().activeSelf());
    }
}

TEST_F(SceneObjectPoolTest, AFullPoolMakesExtraCopiesAndDestroysThemOnRelease) {
    SceneObjectPool pool(templ);
    auto leases = Take(pool, 20);
    const Lease extra = pool.Get();
    EXPECT_EQ(pool.GetCurrentCount(), 21);
    GameObject* object = extra.Get();
    const auto handle = object->GetHandle();
    pool.Release(extra);
    EXPECT_EQ(pool.GetCurrentCount(), 20);
    EXPECT_FALSE(extra);  // the lease let go at once
    harness.Step();       // destroyed at the end of the frame
    EXPECT_FALSE(handle);

    pool.Release(leases[0]);  // back within the maximum: kept, idle, inactive
    EXPECT_EQ(pool.GetIdleCount(), 1);
    EXPECT_FALSE(leases[0]);
}

TEST_F(SceneObjectPoolTest, AFullPoolTakesBackTheOldestAndTellsItsHolder) {
    SceneObjectPool pool(templ, 3, 20, /*dontCreateWhenExceeded=*/true);
    int told = 0;
    const Lease oldest = pool.Get([&] { ++told; });
    GameObject* stolen = oldest.Get();
    auto others = Take(pool, 19);
    const Lease next = pool.Get();

    EXPECT_EQ(told, 1);
    EXPECT_EQ(next.Get(), stolen);  // the same object, with its new holder
    EXPECT_FALSE(oldest);           // the old holder's lease reads empty
    EXPECT_EQ(pool.GetCurrentCount(), 20);
    EXPECT_EQ(pool.GetUsingCount(), 20);

    pool.Release(oldest);  // a stale lease changes nothing
    EXPECT_EQ(next.Get(), stolen);
    EXPECT_EQ(pool.GetUsingCount(), 20);

    // It ended last in hand-out order: the next one taken back is the second oldest.
    GameObject* second = others[0].Get();
    EXPECT_EQ(pool.Get().Get(), second);
    EXPECT_EQ(told, 1);  // that holder registered no callback
}

TEST_F(SceneObjectPoolTest, ForeignDoubleAndDestroyedObjects) {
    SceneObjectPool pool(templ);
    GameObject& foreign = GameObject::Create("Elsewhere");
    const auto foreignHandle = foreign.GetHandle();
    pool.Release(&foreign);
    harness.Step();
    EXPECT_FALSE(foreignHandle);  // not from this pool: destroyed

    auto leases = Take(pool, 2);
    GameObject* first = leases[0].Get();
    pool.Release(first);
    pool.Release(first);  // twice: idle once
    EXPECT_EQ(pool.GetIdleCount(), 2);
    EXPECT_EQ(pool.GetUsingCount(), 1);

    Object::DestroyImmediate(leases[1].Get());  // destroyed by someone else while in use
    EXPECT_EQ(pool.GetUsingCount(), 1);
    pool.Release(nullptr);  // purges it
    EXPECT_EQ(pool.GetUsingCount(), 0);

    // Idle objects destroyed elsewhere are skipped by Get.
    SceneObjectPool skipping(templ);
    auto three = Take(skipping, 3);
    GameObject* a = three[0].Get();
    GameObject* b = three[1].Get();
    skipping.Release(three[0]);
    skipping.Release(three[1]);
    Object::DestroyImmediate(a);
    EXPECT_EQ(skipping.Get().Get(), b);
    EXPECT_EQ(skipping.GetIdleCount(), 0);
}

TEST_F(SceneObjectPoolTest, DeferredDeactivationAndReparenting) {
    GameObject& holder = GameObject::Create("Holder");
    SceneObjectPool pool(root.transform(), templ, 3, 20, false, true, /*changeActiveLate=*/true,
                         /*changeParentLate=*/true);
    const Lease lease = pool.Get();
    GameObject* object = lease.Get();
    object->transform().SetParent(&holder.transform());
    pool.Release(lease);
    EXPECT_TRUE(object->activeSelf());  // stays visible and where it was
    EXPECT_EQ(object->transform().parent(), &holder.transform());
    pool.ChangeActiveLate();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(object->transform().parent(), &root.transform());

    // changeParentLate alone: never re-parented.
    SceneObjectPool never(root.transform(), templ, 3, 20, false, true, false, true);
    const Lease other = never.Get();
    GameObject* otherObject = other.Get();
    otherObject->transform().SetParent(&holder.transform());
    never.Release(other);
    never.ChangeActiveLate();
    EXPECT_FALSE(otherObject->activeSelf());
    EXPECT_EQ(otherObject->transform().parent(), &holder.transform());
}

// The pool's own work; (de)activation is the engine's walk and is left out (changeActive off).
TEST_F(SceneObjectPoolTest, HandingOutAndTakingBackAllocateNothingOnceGrown) {
    SceneObjectPool pool(root.transform(), templ, 3, 4, /*dontCreateWhenExceeded=*/true,
                         /*changeActive=*/false);
    auto cycle = [&] {
        std::array<Lease, 5> leases;  // one more than the maximum: the oldest is taken back
        for (Lease& lease : leases) {
            lease = pool.Get();
        }
        for (const Lease& lease : leases) {
            pool.Release(lease);
        }
    };
    cycle();
    testing::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        cycle();
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(pool.GetCurrentCount(), 4);
}

TEST_F(SceneObjectPoolTest, CountsTemplatesAndDestroy) {
    SceneObjectPool pool(templ);
    pool.ChangeCount(0, 30);  // 0 keeps the step
    auto leases = Take(pool, 4);
    EXPECT_EQ(pool.GetCurrentCount(), 6);

    const auto handle = leases[0]->GetHandle();
    pool.Destroy();
    EXPECT_FALSE(handle);  // at once
    EXPECT_FALSE(leases[1]);
    EXPECT_EQ(pool.GetCurrentCount(), 0);
    EXPECT_TRUE(pool.Get());  // grows again

    SceneObjectPool empty{engine::Handle<GameObject>()};
    EXPECT_FALSE(empty.Get());
    empty.CheckPoolSize();
    EXPECT_EQ(empty.GetCurrentCount(), 0);
}

}  // namespace
}  // namespace kestrow::app
