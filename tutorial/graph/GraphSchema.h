/*
 * Keeps fields and classes as two macro lists and expands each one twice, into an enum and into a
 * constexpr array of rows in the same order, so an enumerator's value is the index of its row.
 * FieldRow and ClassRow depend on that order to get from an enumerator to its row. IdIn picks one
 * file's id out of a row, while FieldWithId and ClassWithId search from an id back to the
 * enumerator. The static asserts at the end check both numberings at compile time, so adding or
 * removing an id also means changing a count there.
 */
#pragma once

// The two numberings of the tutorial graph files: every class and every field with its id in the
// main file and in the tip file (0: the file has none), and each field's one encoding. The
// readers and the build-time graph writer both take their numbers from here. Standard headers
// only, so the writer can use it without the client's libraries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrow::tutorial {

// Selects the id column that IdIn reads. The same field can differ between the two: conditions is
// 15 in the main file and 19 in the tip file.
enum class GraphFile { Main, Tip };

// Int32 also carries enumerations such as compareType, which the class reading the field casts
// itself. GraphFieldReader compares the encoding it is asked for with the one in the row before it
// reads.
enum class GraphEncoding { Int32, Float32, Bool, String, Vector2, Vector3, Color, List };

// X(name, encoding, main id, tip id)
#define KESTROW_TUTORIAL_GRAPH_FIELDS(X)     \
    X(allSegments, List, 1, 1)               \
    X(allParams, List, 2, 2)                 \
    X(valueName, String, 3, 3)               \
    X(value, Float32, 4, 4)                  \
    X(paramType, Int32, 5, 5)                \
    X(ID, Int32, 6, 6)                       \
    X(steps, List, 7, 7)                     \
    X(allOps, List, 8, 8)                    \
    X(toTransition, List, 9, 9)              \
    X(paramBeforeEnterSetting, List, 10, 10) \
    X(paramAfterExitSetting, List, 11, 11)   \
    X(isStart, Bool, 12, 12)                 \
    X(step_EndID, Int32, 13, 0)              \
    X(seg_EndID, Int32, 14, 0)               \
    X(conditions, List, 15, 19)              \
    X(needThroughout, Bool, 16, 20)          \
    X(isInBattle, Bool, 17, 0)               \
    X(enableClick, Bool, 18, 0)              \
    X(enableDrag, Bool, 19, 0)               \
    X(isChangeColor, Bool, 20, 0)            \
    X(color, Color, 21, 0)                   \
    X(maskTouchObjType, Int32, 22, 0)        \
    X(onlyTouchTarget, Bool, 23, 0)          \
    X(childSettings, List, 24, 40)           \
    X(findObjectType, Int32, 25, 41)         \
    X(isActive, Bool, 26, 42)                \
    X(findTargetObjType, Int32, 27, 43)      \
    X(targetModuleID, String, 28, 44)        \
    X(targetObjectName, String, 29, 45)      \
    X(param, String, 30, 26)                 \
    X(followOnUpdate, Bool, 31, 46)          \
    X(selfName, String, 32, 47)              \
    X(op_EndIndex, Int32, 33, 18)            \
    X(moduleName, String, 34, 24)            \
    X(show, Bool, 35, 25)                    \
    X(selfModuleID, String, 36, 75)          \
    X(isChangeSize, Bool, 37, 76)            \
    X(isChangeScale, Bool, 38, 77)           \
    X(deltaSize, Vector2, 39, 64)            \
    X(localScale, Vector3, 40, 78)           \
    X(useOriginalRectSet, Bool, 41, 79)      \
    X(pos, Vector2, 42, 36)                  \
    X(anchorMin, Vector2, 43, 61)            \
    X(anchorMax, Vector2, 44, 62)            \
    X(pivot, Vector2, 45, 63)                \
    X(offset, Vector2, 46, 37)               \
    X(isText, Bool, 47, 38)                  \
    X(setTouchable, Bool, 48, 68)            \
    X(needTouch, Bool, 49, 69)               \
    X(description, String, 50, 39)           \
    X(isCheck, Bool, 51, 48)                 \
    X(moduleID, String, 52, 49)              \
    X(btnName, String, 53, 50)               \
    X(childName, String, 54, 53)             \
    X(childType, Int32, 55, 54)              \
    X(content, String, 56, 55)               \
    X(changeRect, Bool, 57, 56)              \
    X(changeRectSize, Bool, 58, 57)          \
    X(changeTransformSize, Bool, 59, 58)     \
    X(changeRectPos, Bool, 60, 59)           \
    X(needRotate, Bool, 61, 60)              \
    X(localSize, Vector2, 62, 65)            \
    X(anchorPos, Vector2, 63, 66)            \
    X(eulerAngle, Vector3, 64, 67)           \
    X(moduleStates, List, 65, 0)             \
    X(moduleType, Int32, 66, 0)              \
    X(isOnly, Bool, 67, 0)                   \
    X(forceLeave, Bool, 68, 0)               \
    X(ignoreModules, String, 69, 0)          \
    X(isShow, Bool, 70, 0)                   \
    X(stateType, Int32, 71, 21)              \
    X(conditionType, Int32, 72, 22)          \
    X(filter, String, 73, 23)                \
    X(paramName, String, 74, 72)             \
    X(compareType, Int32, 75, 73)            \
    X(dest, Float32, 76, 74)                 \
    X(viewPrefabName, String, 77, 0)         \
    X(elementStates, List, 78, 0)            \
    X(elementPrefabName, String, 79, 0)      \
    X(isHighLight, Bool, 80, 0)              \
    X(isTouchable, Bool, 81, 0)              \
    X(orderOffset, Int32, 82, 0)             \
    X(isSeted, Bool, 83, 0)                  \
    X(eventName, String, 84, 27)             \
    X(isDispatchableKey, Bool, 85, 28)       \
    X(times, Int32, 86, 29)                  \
    X(waitEventType, Int32, 87, 30)          \
    X(boolFilter, Bool, 88, 31)              \
    X(reconnectSucces, List, 89, 32)         \
    X(reconnectFail, List, 90, 33)           \
    X(waitType, Int32, 91, 51)               \
    X(waitValue, Float32, 92, 52)            \
    X(eUIEventType, Int32, 93, 70)           \
    X(objName, String, 94, 71)               \
    X(sendEventType, Int32, 95, 0)           \
    X(boolParam, Bool, 96, 0)                \
    X(useGeneric, Bool, 97, 0)               \
    X(id, Int32, 98, 0)                      \
    X(requestID, Int32, 99, 0)               \
    X(targetPosType, Int32, 100, 13)         \
    X(targetPosition, Vector3, 101, 14)      \
    X(thresholdRadius, Float32, 102, 15)     \
    X(arrowMoveSpeed, Float32, 103, 16)      \
    X(needShowLine, Bool, 104, 17)           \
    X(targetPos, Vector3, 105, 0)            \
    X(screenRadius, Float32, 106, 0)         \
    X(isBattle, Bool, 0, 34)                 \
    X(objID, Int32, 0, 35)

// X(name, main id, tip id, message name): the message name is what the readers' failures use.
#define KESTROW_TUTORIAL_GRAPH_CLASSES(X)                                                      \
    X(TutorialObjectNode, 1, 1, "Kestrow.Tutorial.TutorialObjectNode")                         \
    X(ParamStruct, 2, 2, "Kestrow.Tutorial.TutorialObjectNode.ParamStruct")                    \
    X(Segment, 3, 3, "Kestrow.Tutorial.Segment")                                               \
    X(StepNode, 4, 4, "Kestrow.Tutorial.StepNode")                                             \
    X(StepTransition, 5, 0, "Kestrow.Tutorial.StepTransition")                                 \
    X(ChangeMaskActive2Operation, 6, 0, "Kestrow.Tutorial.ChangeMaskActive2Operation")         \
    X(OpTransition, 7, 6, "Kestrow.Tutorial.OpTransition")                                     \
    X(ShowModuleOperation, 8, 9, "Kestrow.Tutorial.ShowModuleOperation")                       \
    X(ChangeGameObjActive2Operation, 9, 18, "Kestrow.Tutorial.ChangeGameObjActive2Operation")  \
    X(WaitForButtonClick2Operation, 10, 12, "Kestrow.Tutorial.WaitForButtonClick2Operation")   \
    X(ChildSetting, 11, 14, "Vantrell.Tutorial.ChangeObjectActive2Operation.ChildSetting")     \
    X(WaitForViewShow2Operation, 12, 0, "Kestrow.Tutorial.WaitForViewShow2Operation")          \
    X(ModuleState, 13, 0, "Kestrow.Tutorial.WaitForViewShow2Operation.ModuleState")            \
    X(EmptyOperation, 14, 8, "Kestrow.Tutorial.EmptyOperation")                                \
    X(WaitForStateOperation, 15, 7, "Kestrow.Tutorial.WaitForStateOperation")                  \
    X(ParamNameValuePair, 16, 16, "Kestrow.Tutorial.TutorialNode.ParamNameValuePair")          \
    X(Condition, 17, 17, "Kestrow.Tutorial.Condition")                                         \
    X(ElementFacade2Operation, 18, 0, "Kestrow.Tutorial.ElementFacade2Operation")              \
    X(ElementState, 19, 0, "Kestrow.Tutorial.ElementFacade2Operation.ElementState")            \
    X(WaitForEvent2Operation, 20, 10, "Kestrow.Tutorial.WaitForEvent2Operation")               \
    X(WaitForTimeOperation, 21, 13, "Kestrow.Tutorial.WaitForTimeOperation")                   \
    X(WaitForUIEventSystemOperation, 22, 15, "Kestrow.Tutorial.WaitForUIEventSystemOperation") \
    X(SendEventOperation, 23, 0, "Kestrow.Tutorial.SendEventOperation")                        \
    X(SendRecordOperation, 24, 0, "Kestrow.Tutorial.SendRecordOperation")                      \
    X(SendServerRequest2Operation, 25, 0, "Kestrow.Tutorial.SendServerRequest2Operation")      \
    X(WaitMoveTo2Operation, 26, 5, "Kestrow.Tutorial.WaitMoveTo2Operation")                    \
    X(WaitDragTo2Operation, 27, 0, "Kestrow.Tutorial.WaitDragTo2Operation")                    \
    X(ChangeTutorialReuseObjOperation, 0, 11, "Kestrow.Tutorial.ChangeTutorialReuseObjOperation")

// Values count from 0 in list order and are not file ids: conditions has the value 14 but the ids
// 15 and 19. The two fields that only the tip file has come last, as 106 and 107. Inserting a row
// in the middle shifts the later values, so they must not be stored anywhere that outlives a
// build.
enum class GraphField {
// Only the name is used here. Case matters: ID and id are two fields, with main ids 6 and 98.
#define KESTROW_GRAPH_FIELD_ENUM(name, encoding, mainId, tipId) name,
    KESTROW_TUTORIAL_GRAPH_FIELDS(KESTROW_GRAPH_FIELD_ENUM)
#undef KESTROW_GRAPH_FIELD_ENUM
};

// As with the fields, the value is a row index: OpTransition has the value 6, main id 7 and tip id
// 6. The maker array is indexed by the same value.
enum class GraphClass {
#define KESTROW_GRAPH_CLASS_ENUM(name, mainId, tipId, message) name,
    KESTROW_TUTORIAL_GRAPH_CLASSES(KESTROW_GRAPH_CLASS_ENUM)
#undef KESTROW_GRAPH_CLASS_ENUM
};

// The row macro fills the members by position, so their order must match it. Swapping mainId and
// tipId would still compile here, but the counts asserted at the end would no longer fit.
struct GraphFieldRow {
    std::string_view name;
    GraphEncoding encoding;
    std::int32_t mainId;
    std::int32_t tipId;
};

// The name is the enumerator's spelling, while messageName is the text that ReadObject passes on
// for errors and for the failure path. An id of 0 keeps the class from being registered for that
// file.
struct GraphClassRow {
    std::string_view name;
    std::int32_t mainId;
    std::int32_t tipId;
    std::string_view messageName;
};

// The array's length is deduced from the list, 108 rows at present, so a new row needs no size
// changed. The names are views of string literals and stay valid for the whole run.
inline constexpr std::array kGraphFields = {
#define KESTROW_GRAPH_FIELD_ROW(name, encoding, mainId, tipId) \
    GraphFieldRow{#name, GraphEncoding::encoding, mainId, tipId},
    KESTROW_TUTORIAL_GRAPH_FIELDS(KESTROW_GRAPH_FIELD_ROW)
#undef KESTROW_GRAPH_FIELD_ROW
};

// Its length, 28 at present, also sets the size of GraphClassMakers, so a new class row adds a
// maker slot that stays null until it is set.
inline constexpr std::array kGraphClasses = {
#define KESTROW_GRAPH_CLASS_ROW(name, mainId, tipId, message) GraphClassRow{#name, mainId, tipId, message},
    KESTROW_TUTORIAL_GRAPH_CLASSES(KESTROW_GRAPH_CLASS_ROW)
#undef KESTROW_GRAPH_CLASS_ROW
};

inline constexpr const GraphFieldRow& FieldRow(GraphField field) {
    // The index is not checked, so the argument must be a real enumerator. A file id cast to
    // GraphField would fetch a neighbouring row: 15 as an index gives needThroughout, not
    // conditions.
    return kGraphFields[static_cast<std::size_t>(field)];
}
inline constexpr const GraphClassRow& ClassRow(GraphClass graphClass) {
    // Condition has the value 16, and the row at that index holds the id 17 for both files.
    return kGraphClasses[static_cast<std::size_t>(graphClass)];
}
inline constexpr std::int32_t IdIn(GraphFile file, const GraphFieldRow& row) {
    // The result is 0 when the file lacks the field, as for step_EndID in the tip file; callers
    // have to test for that before using it as an id.
    return file == GraphFile::Main ? row.mainId : row.tipId;
}
inline constexpr std::int32_t IdIn(GraphFile file, const GraphClassRow& row) {
    // Having the same name for both row types lets NumberedWithoutGaps work on either table.
    return file == GraphFile::Main ? row.mainId : row.tipId;
}

// The field or class a file numbers `id`; empty for an id the file does not use.
inline constexpr std::optional<GraphField> FieldWithId(GraphFile file, std::int32_t id) {
    // The first match is the only one, since the asserts below rule out a repeated id.
    for (std::size_t i = 0; i < kGraphFields.size(); ++i) {
        // Without the test for id > 0, an id of 0 would match the first row the file lacks, which
        // is isBattle for the main file and step_EndID for the tip file.
        if (id > 0 && IdIn(file, kGraphFields[i]) == id) {
            // The index is the enumerator, whichever file the id came from: id 13 gives step_EndID
            // for the main file and targetPosType for the tip file.
            return static_cast<GraphField>(i);
        }
    }
    // Reached for 0, for negative ids and for ids past the file's last one, such as 80 in the tip
    // file.
    return std::nullopt;
}
inline constexpr std::optional<GraphClass> ClassWithId(GraphFile file, std::int32_t id) {
    for (std::size_t i = 0; i < kGraphClasses.size(); ++i) {
        // Id 5 means StepTransition in the main file but WaitMoveTo2Operation in the tip file, so
        // an id has no meaning without its file.
        if (id > 0 && IdIn(file, kGraphClasses[i]) == id) {
            return static_cast<GraphClass>(i);
        }
    }
    // For classes this starts at id 28 in the main file and at 19 in the tip file.
    return std::nullopt;
}

namespace detail {
// Each file numbers its entries 1..n once each, without gaps.
template <class Rows>
constexpr bool NumberedWithoutGaps(const Rows& rows, GraphFile file, std::int32_t count) {
    // The first pass asks for each id from 1 to count and wants exactly one row to carry it.
    for (std::int32_t id = 1; id <= count; ++id) {
        int found = 0;
        for (const auto& row : rows) {
            // All rows are counted instead of stopping at the first hit, so that a repeated id
            // shows up as 2.
            found += IdIn(file, row) == id ? 1 : 0;
        }
        // This catches gaps and repeats alike: if two rows had the id 20 and none had 21, the
        // check would already fail at 20 with a count of 2.
        if (found != 1) {
            return false;
        }
    }
    // The second pass finds ids outside 1 to count, which the first pass never asks for. A stray
    // 200 in a row would leave the first pass content but raise this total by one.
    int used = 0;
    for (const auto& row : rows) {
        // Zero means the file has no such entry, so those rows are left out of the total.
        used += IdIn(file, row) != 0 ? 1 : 0;
    }
    // For the fields, 106 of the 108 rows count for the main file and 79 for the tip file.
    return used == count;
}
}  // namespace detail

// The next new main file field takes id 107, and this count then becomes 107 too. A field for the
// tip file alone has 0 as its main id and leaves this count as it is.
static_assert(detail::NumberedWithoutGaps(kGraphFields, GraphFile::Main, 106));
// The tip numbers do not follow the order of the list, so a new tip field takes the next free
// number, 80, wherever its row stands.
static_assert(detail::NumberedWithoutGaps(kGraphFields, GraphFile::Tip, 79));
// The one row outside this count is ChangeTutorialReuseObjOperation, whose main id is 0.
static_assert(detail::NumberedWithoutGaps(kGraphClasses, GraphFile::Main, 27));
// Ten of the 28 classes have the tip id 0, which leaves 18.
static_assert(detail::NumberedWithoutGaps(kGraphClasses, GraphFile::Tip, 18));

}  // namespace kestrow::tutorial
