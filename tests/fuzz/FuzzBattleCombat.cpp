// The combat room (CombatRoom.h), made once before the first input and put back after each.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/CombatRoom.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

kestrow::fuzz::combat::CombatRoom& TheRoom() {
    static kestrow::fuzz::combat::CombatRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheRoom();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TheRoom().Run(data, size);
    return 0;
}
