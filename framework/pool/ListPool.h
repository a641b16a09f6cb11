#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/pool/ObjectPool.h"

namespace kestrow::framework {

// Lends out empty std::vector<T> lists that keep the capacity they grew to, so code needing a
// temporary list every frame stops allocating after warm-up. A list is the taker's from Get
// until it gives it back with Release (which clears it); one never given back is just dropped.
// Any thread; a single list is used by one thread at a time.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    static std::unique_ptr<List> Get() { return Pool().Get(); }
    static void Release(std::unique_ptr<List> toRelease) { Pool().Release(std::move(toRelease)); }
    static void Release(List* toRelease) { Pool().Release(toRelease); }

    static ObjectPool<List>& Pool() {
        static auto* s_listPool = new ObjectPool<List>({}, [](List& list) { list.clear(); });
        return *s_listPool;
    }
};

}  // namespace kestrow::framework
