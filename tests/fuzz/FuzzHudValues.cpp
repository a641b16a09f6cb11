// Decoded status (108), join (12), slot, death, revival and immediate-revive reply (56) packets,
// with the death screen's revive and change-hero buttons, the hero change's confirm and frames, in
// any order through a room of ten real players with the battle HUD open as the battle state opens
// it: every fill, size and position on the HUD stays finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/battle/hud/HudValuesRoom.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string HudCatalogue() {
    kestrow::fuzz::SilenceLogs();
    return *kestrow::engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR)
                .ReadText("lua/Preload/ModuleInfo.json");
}

kestrow::battle::testing::HudValuesRoom& TheHudRoom() {
    static const kestrow::engine::ContentFolder s_content{KESTROW_SAMPLE_CONTENT_DIR};
    static kestrow::battle::testing::HudValuesRoom s_room{HudCatalogue(), s_content};
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& room = TheHudRoom();
    if (!room.Run(data, size)) {
        std::abort();  // a fill, size or position that is not finite
    }
    room.Reset();
    if (!room.hud->AllFinite()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheHudRoom();
    return 0;
}
