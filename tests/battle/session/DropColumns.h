#pragma once

#include <string_view>

namespace kestrow::battle::testing {

// The 18 columns of the drop table.
inline constexpr std::string_view kTableBattleDrop =
    R"(["id:int", "name:string", "nameId:string", "type:int", "subType:int", "lastTime:int", "effectId:int",
        "airDropValue:int", "airDropRate:int", "deadDropValue:int", "deadDropRate:int", "modelPath:string",
        "audioPath:int", "battleHintImageId:string", "skillId:int", "itemKey:int", "itemValue:int",
        "itemFoundation:int"])";

}  // namespace kestrow::battle::testing
