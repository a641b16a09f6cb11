/*
 * Keeps the process-wide list of frame arenas, which register themselves on construction and are
 * rewound together.
 */
#include "framework/pool/RecycleObjectPool.h"

#include <algorithm>

namespace kestrow::framework {

namespace {
std::vector<IRecycleObjectPool*>& PoolList() {
    // Built on first use and never freed, so an arena constructed during static initialisation can
    // register whatever the order of source files.
    static auto* s_poolList = new std::vector<IRecycleObjectPool*>();
    return *s_poolList;
}
}  // namespace

void RecycleObjectPoolUtility::Add(IRecycleObjectPool* pool) {
    PoolList().push_back(pool);
}

void RecycleObjectPoolUtility::Reset() {
    for (IRecycleObjectPool* pool : PoolList()) {
        pool->Reset();
    }
}

std::size_t RecycleObjectPoolUtility::PoolCount() {
    return PoolList().size();
}

bool RecycleObjectPoolUtility::Contains(const IRecycleObjectPool* pool) {
    const auto& list = PoolList();
    return std::find(list.begin(), list.end(), pool) != list.end();
}

}  // namespace kestrow::framework
