#pragma once

#include <cstdint>

// Counts heap allocation calls so tests can assert that a path makes no heap allocation: every
// form of the global operator new and every call of the C allocator's malloc family (aligned
// ones too), each call once; under a sanitizer only operator new, and nothing under clang's
// ThreadSanitizer, whose own operator new cannot be replaced. Link the target
// kestrow_counting_allocator; its replacements then serve the whole test executable.
namespace kestrow::testing {

// Allocations made by the calling thread since the program started.
std::int64_t ThreadAllocationCount();
// Allocations made by every thread since the program started.
std::int64_t ProcessAllocationCount();

// Counts the allocations of the calling thread (or of every thread) from its construction on.
//   AllocationCounter counter;
//   pool.Release(pool.Get());
//   EXPECT_EQ(counter.Count(), 0);
class AllocationCounter {
public:
    enum class Scope { ThisThread, AllThreads };

    explicit AllocationCounter(Scope scope = Scope::ThisThread) : m_scope(scope), m_start(Now()) {}

    std::int64_t Count() const { return Now() - m_start; }
    void Restart() { m_start = Now(); }

private:
    std::int64_t Now() const {
        return m_scope == Scope::ThisThread ? ThreadAllocationCount() : ProcessAllocationCount();
    }

    Scope m_scope;
    std::int64_t m_start;
};

}  // namespace kestrow::testing
