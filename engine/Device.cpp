#include "engine/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace kestrow::engine {

namespace {

// Megabytes of physical memory, or 0 when the system does not say.
int MachineMemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    const std::int64_t mb = static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<std::int64_t>(mb, INT32_MAX));
}

}  // namespace

DeviceInfo DeviceInfo::OfThisMachine() {
    DeviceInfo info;
    info.systemMemorySize = MachineMemoryMb();
    info.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // The headless renderer draws nothing, so nothing it is asked for is beyond it.
    info.graphicsShaderLevel = 50;
    info.supportsInstancing = true;
    info.supportsMultithreadedRendering = true;
    return info;
}

}  // namespace kestrow::engine
