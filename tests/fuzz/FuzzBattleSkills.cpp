// The skill room (SkillRoom.h), made once before the first input and put back after each.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SkillRoom.h"

namespace {

kestrow::fuzz::skills::SkillRoom& TheRoom() {
    static kestrow::fuzz::skills::SkillRoom s_room;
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
