#pragma once
// Engine-internal: component look-ups by a per-type index instead of a cast on every component.
// Each class gets a small id once; each component holds its own class's id. Whether a component of
// class A answers a look-up for T is asked of a cast once per (A, T) pair and kept, so a miss
// costs two loads instead of a cast that compares type names.
//
// The answers are facts of the program's types, not of an engine, so one table serves every
// engine and thread: lock-free to read, a lock only where a class or a row is first made.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace kestrow::engine::detail {

class ComponentTypeIndex {
public:
    using Id = std::uint16_t;  // small enough to sit in the padding of Object
    static constexpr Id kNone = 0;

    // The id of a class, the same for every type_info of it; made on first use.
    static Id IdOf(const std::type_info& type);
    template <class T>
    static Id Of() {
        static const Id id = IdOf(typeid(T));
        return id;
    }

    // Whether a component whose class is `actual` is a T for the look-up `asked` (Of<T>()); `cast`
    // answers it the first time the pair is met.
    template <class Cast>
    static bool Answers(Id actual, Id asked, Cast&& cast) {
        if (actual == asked) {
            return true;
        }
        const Row* row = s_rows[actual].load(std::memory_order_acquire);
        const std::uint32_t word = asked / 64u;
        if (row != nullptr && word < row->words) {
            const std::uint64_t bit = std::uint64_t{1} << (asked % 64u);
            const std::atomic<std::uint64_t>* pair = row->bits + 2 * std::size_t{word};
            if ((pair[0].load(std::memory_order_acquire) & bit) != 0) {
                return (pair[1].load(std::memory_order_relaxed) & bit) != 0;
            }
        }
        const bool yes = cast();
        Remember(actual, asked, yes);
        return yes;
    }

    static constexpr std::uint32_t kMaxTypes = 1u << 14;

private:
    // Two words per 64 asked ids: which answers are known, and which of those are yes.
    struct Row {
        std::uint32_t words;
        std::atomic<std::uint64_t>* bits;
    };
    struct Registry;
    static Registry& TheRegistry();
    static void Remember(Id actual, Id asked, bool yes);

    static std::atomic<const Row*> s_rows[kMaxTypes];
};

}  // namespace kestrow::engine::detail
