// The preferences file: any content loads as its values or as an empty store (logged), and
// what was loaded saves and loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_ready = (kestrow::fuzz::SilenceLogs(), true);
    (void)s_ready;
    // An unreadable file is kept aside under the next free name: without clearing them, each input
    // would look past every earlier one's.
    std::error_code ec;
    std::filesystem::remove_all(kestrow::fuzz::ScratchFolder(), ec);
    std::filesystem::create_directories(kestrow::fuzz::ScratchFolder(), ec);
    const auto file = kestrow::fuzz::ScratchFolder() / "prefs.json";
    kestrow::fuzz::WriteFile(file, data, size);
    kestrow::engine::Preferences preferences(file);
    preferences.SetInt("fuzz.marker", 7);
    if (!preferences.Save()) {
        std::abort();
    }
    kestrow::engine::Preferences again(file);
    if (again.GetInt("fuzz.marker") != 7) {
        std::abort();  // a store that was loaded must save and load back
    }
    return 0;
}
