// The summoned room (SummonedRoom.h), made once before the first input and put back after each.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SummonedRoom.h"

namespace {

kestrow::fuzz::summoned::SummonedRoom& TheRoom() {
    static kestrow::fuzz::summoned::SummonedRoom s_room;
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
