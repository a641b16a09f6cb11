// The local configuration file (ClientLocalConfig.txt): any text applies what it can and
// leaves every other setting as it was.
#include <cstddef>
#include <cstdint>

#include "config/local/GameConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::config::GameConfig;
    static const bool s_ready = (kestrow::fuzz::SilenceLogs(), true);
    (void)s_ready;
    GameConfig config;
    config.Apply(kestrow::fuzz::AsText(data, size));
    return 0;
}
