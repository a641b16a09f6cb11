/*
 * Turns the JSON text of a step list into a ready TutorialObject, or into an error that says where
 * the text went wrong. Operations are built by name: the "class" key picks a row of kStepClasses,
 * the row makes the object with its defaults, and each further key is looked up in the row's field
 * tables and written through a typed reader. Readers refuse a value by returning false, and the
 * first refusal ends the whole load. A step gets its operations before it goes to AddStep, and the
 * indices are built once, after the last step.
 */
#include "tutorial/steps/StepTutorialFile.h"

#include <array>
#include <cmath>
#include <span>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tutorial/steps/StepOperations.h"

namespace kestrow::tutorial::steps {
namespace {

using Json = nlohmann::json;

// One reader per kind of authored value; false for a value of another kind (or a float that is
// not finite: the file is outside input).
bool StepRead(const Json& in, bool& out) {
    if (!in.is_boolean()) {
        return false;
    }
    out = in.get<bool>();
    return true;
}

// A whole number written as 3.0 is refused, since the JSON library keeps it as a floating number.
// The value is read in 64 bits first, so that 2147483648 is seen to be too large instead of being
// cut to fit.
bool StepRead(const Json& in, std::int32_t& out) {
    if (!in.is_number_integer()) {
        return false;
    }
    const auto value = in.get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool StepRead(const Json& in, float& out) {
    // Integers count as numbers too, so an author may write 2 for a float field.
    if (!in.is_number()) {
        return false;
    }
    const auto value = in.get<double>();
    // The limit lies just under the largest float, so the cast below never meets a double that a
    // float can't hold: 1e39 is finite as a double but is refused here.
    if (!std::isfinite(value) || std::abs(value) > 3.4e38) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool StepRead(const Json& in, std::string& out) {
    if (!in.is_string()) {
        return false;
    }
    out = in.get<std::string>();
    return true;
}

// The array must hold exactly N numbers, so [1, 2] is refused for a Vector3. On failure the first
// entries of `out` may already be written. That is why the callers read into a local array and
// build their value after success, which leaves the operation's field as it was.
template <std::size_t N>
bool StepReadFloats(const Json& in, std::array<float, N>& out) {
    if (!in.is_array() || in.size() != N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!StepRead(in[i], out[i])) {
            return false;
        }
    }
    return true;
}

bool StepRead(const Json& in, engine::Vector2& out) {
    std::array<float, 2> v{};
    if (!StepReadFloats(in, v)) {
        return false;
    }
    out = engine::Vector2(v[0], v[1]);
    return true;
}

bool StepRead(const Json& in, engine::Vector3& out) {
    std::array<float, 3> v{};
    if (!StepReadFloats(in, v)) {
        return false;
    }
    out = engine::Vector3(v[0], v[1], v[2]);
    return true;
}

bool StepRead(const Json& in, engine::Color& out) {
    std::array<float, 4> v{};
    if (!StepReadFloats(in, v)) {
        return false;
    }
    out = engine::Color(v[0], v[1], v[2], v[3]);
    return true;
}

// Enums are authored as their integer value, not by name. The constraint keeps this template from
// matching other types, so a table entry for a member type without a reader fails to compile
// instead of being read wrongly.
template <class E>
requires std::is_enum_v<E>
bool StepRead(const Json& in, E& out) {
    std::int32_t value = 0;
    if (!StepRead(in, value)) {
        return false;
    }
    out = static_cast<E>(value);
    return true;
}

using FieldReader = bool (*)(Operation& op, const Json& in);

// Pairs a JSON key with a plain function that already knows the member's class and type, so fields
// of quite different types fit into one array.
struct StepField {
    std::string_view name;
    FieldReader read;
};

template <auto Member>
struct StepMember;
// Takes a member pointer apart into its class T and value type V. V then selects the StepRead
// overload, so a reader for a new type has to be declared above this template to be found.
template <class T, class V, V T::*Member>
struct StepMember<Member> {
    // The cast is not checked at run time. It holds because an operation is read through the
    // tables of the row that made it, and those name members of its own class or of its base.
    static bool Read(Operation& op, const Json& in) { return StepRead(in, static_cast<T&>(op).*Member); }
};

// Lets a table entry be written as Field<&Class::member>("key"); the key is given by hand because
// a member pointer carries no name.
template <auto Member>
constexpr StepField Field(std::string_view name) {
    return {name, &StepMember<Member>::Read};
}

// Given as baseFields by the rows whose class derives from OperationWithReconnect, so that the
// shared keys are listed once.
constexpr std::array kReconnectFields = {
    Field<&OperationWithReconnect::checkOverTime>("checkOverTime"),
    Field<&OperationWithReconnect::preTargetStep>("preTargetStep"),
    Field<&OperationWithReconnect::preTargetOperation>("preTargetOperation"),
    Field<&OperationWithReconnect::postTargetStep>("postTargetStep"),
    Field<&OperationWithReconnect::postTargetOperation>("postTargetOperation"),
};
// The shared keys of the operations that derive from ChangeObjectActiveOperation, used as
// baseFields in the same way.
constexpr std::array kObjectFields = {
    Field<&ChangeObjectActiveOperation::findObjectType>("findObjectType"),
    Field<&ChangeObjectActiveOperation::isActive>("isActive"),
    Field<&ChangeObjectActiveOperation::findTargetObjType>("findTargetObjType"),
    Field<&ChangeObjectActiveOperation::targetModuleID>("targetModuleID"),
    Field<&ChangeObjectActiveOperation::targetObjectName>("targetObjectName"),
    Field<&ChangeObjectActiveOperation::param>("param"),
    Field<&ChangeObjectActiveOperation::followOnUpdate>("followOnUpdate"),
};

// From here on each table holds the keys one class adds to its base. A key in neither table is
// refused on load, so a new authored member needs an entry here before a file may name it.
constexpr std::array kAddBtnEventFields = {
    Field<&AddBtnEventOperation::viewName>("viewName"),
    Field<&AddBtnEventOperation::btnName>("btnName"),
    Field<&AddBtnEventOperation::eventName>("eventName"),
};
constexpr std::array kChangeGameObjFields = {
    Field<&ChangeGameObjActiveOperation::selfModuleID>("selfModuleID"),
    Field<&ChangeGameObjActiveOperation::selfName>("selfName"),
    Field<&ChangeGameObjActiveOperation::isChangeSize>("isChangeSize"),
    Field<&ChangeGameObjActiveOperation::deltaSize>("deltaSize"),
    Field<&ChangeGameObjActiveOperation::useOriginalRectSet>("useOriginalRectSet"),
    Field<&ChangeGameObjActiveOperation::pos>("pos"),
    Field<&ChangeGameObjActiveOperation::anchorMin>("anchorMin"),
    Field<&ChangeGameObjActiveOperation::anchorMax>("anchorMax"),
    Field<&ChangeGameObjActiveOperation::pivot>("pivot"),
    Field<&ChangeGameObjActiveOperation::offset>("offset"),
    Field<&ChangeGameObjActiveOperation::isText>("isText"),
    Field<&ChangeGameObjActiveOperation::description>("description"),
};
constexpr std::array kChangeMaskFields = {
    Field<&ChangeMaskActiveOperation::isInBattle>("isInBattle"),
    Field<&ChangeMaskActiveOperation::enableClick>("enableClick"),
    Field<&ChangeMaskActiveOperation::enableDrag>("enableDrag"),
    Field<&ChangeMaskActiveOperation::isChangeColor>("isChangeColor"),
    Field<&ChangeMaskActiveOperation::color>("color"),
};
constexpr std::array kElementFacadeFields = {
    Field<&ElementFacadeOperation::viewPrefabName>("viewPrefabName"),
};
constexpr std::array kForbidFields = {Field<&Forbid::forbid>("forbid")};
constexpr std::array kLoginFields = {Field<&LoginOperation::duration>("duration")};
constexpr std::array kSendEventFields = {
    Field<&SendEvent::sendEventType>("sendEventType"), Field<&SendEvent::eventName>("eventName"),
    Field<&SendEvent::paramType>("paramType"),         Field<&SendEvent::param>("param"),
    Field<&SendEvent::boolParam>("boolParam"),         Field<&SendEvent::useGeneric>("useGeneric"),
};
constexpr std::array kSendServerRequestFields = {
    Field<&SendServerRequest::requestID>("requestID"),
    Field<&SendServerRequest::request>("request"),
};
constexpr std::array kShowModuleFields = {
    Field<&ShowModule::moduleName>("moduleName"),
    Field<&ShowModule::show>("show"),
    Field<&ShowModule::isCheckReady>("isCheckReady"),
    Field<&ShowModule::param>("param"),
};
constexpr std::array kShowTopTipFields = {Field<&ShowTopTip::tipKey>("tipKey")};
constexpr std::array kAutoRotateFields = {Field<&WaitAutoRotate::targetPos>("targetPos")};
constexpr std::array kDragToFields = {
    Field<&WaitDragTo::targetPos>("targetPos"),
    Field<&WaitDragTo::screenRadius>("screenRadius"),
};
constexpr std::array kButtonClickFields = {
    Field<&WaitForButtonClickOperation::isCheck>("isCheck"),
    Field<&WaitForButtonClickOperation::moduleID>("moduleID"),
    Field<&WaitForButtonClickOperation::btnName>("btnName"),
};
constexpr std::array kEventWaitFields = {
    Field<&WaitForEventNewOperation::eventName>("eventName"),
    Field<&WaitForEventNewOperation::isDispatchableKey>("isDispatchableKey"),
    Field<&WaitForEventNewOperation::times>("times"),
    Field<&WaitForEventNewOperation::paramType>("paramType"),
    Field<&WaitForEventNewOperation::conditionType>("conditionType"),
    Field<&WaitForEventNewOperation::filter>("filter"),
    Field<&WaitForEventNewOperation::boolFilter>("boolFilter"),
};
constexpr std::array kSecondsFields = {
    Field<&WaitForSeconds::waitType>("waitType"),
    Field<&WaitForSeconds::frameNum>("frameNum"),
    Field<&WaitForSeconds::seconds>("seconds"),
};
constexpr std::array kViewShowFields = {
    Field<&WaitForViewShowOperation::moduleID>("moduleID"),
    Field<&WaitForViewShowOperation::isOnly>("isOnly"),
};
constexpr std::array kMoveToFields = {
    Field<&WaitMoveTo::targetPosition>("targetPosition"),
    Field<&WaitMoveTo::thresholdRadius>("thresholdRadius"),
};
constexpr std::array kJumpFields = {
    Field<&JumpToStepOperation::stepType>("stepType"),
    Field<&JumpToStepOperation::step>("step"),
    Field<&JumpToStepOperation::operation>("operation"),
    Field<&JumpToStepOperation::jumpDirectly>("jumpDirectly"),
    Field<&JumpToStepOperation::targetModuleID>("targetModuleID"),
    Field<&JumpToStepOperation::param>("param"),
};

// Gives every class a maker of the same signature, so the rows can hold it as a plain function
// pointer.
template <class T>
std::unique_ptr<Operation> MakeStep() {
    return std::make_unique<T>();
}

// The spans own nothing; they point at the constexpr tables above, which live as long as the
// program. `make` and both spans must belong to the same class, since the field readers cast the
// made object without a check.
struct StepClassRow {
    std::string_view name;
    std::unique_ptr<Operation> (*make)();
    std::span<const StepField> fields;
    // The fields of its base (the reconnect or the object base), or none.
    std::span<const StepField> baseFields;
};

// One row per operation class.
const std::array kStepClasses = {
    StepClassRow{"AddBtnEventOperation", &MakeStep<AddBtnEventOperation>, kAddBtnEventFields, {}},
    StepClassRow{"ChangeGameObjActiveOperation", &MakeStep<ChangeGameObjActiveOperation>,
                 kChangeGameObjFields, kObjectFields},
    StepClassRow{"ChangeMaskActiveOperation", &MakeStep<ChangeMaskActiveOperation>, kChangeMaskFields,
                 kObjectFields},
    StepClassRow{"ElementFacadeOperation", &MakeStep<ElementFacadeOperation>, kElementFacadeFields, {}},
    StepClassRow{"Forbid", &MakeStep<Forbid>, kForbidFields, {}},
    StepClassRow{"HideMask", &MakeStep<HideMask>, {}, {}},
    StepClassRow{"JumpToStepOperation", &MakeStep<JumpToStepOperation>, kJumpFields, {}},
    StepClassRow{"LoginOperation", &MakeStep<LoginOperation>, kLoginFields, {}},
    StepClassRow{"LuaOperation", &MakeStep<LuaOperation>, {}, {}},
    StepClassRow{"SendEvent", &MakeStep<SendEvent>, kSendEventFields, {}},
    StepClassRow{"SendServerRequest", &MakeStep<SendServerRequest>, kSendServerRequestFields,
                 kReconnectFields},
    StepClassRow{"ShowModule", &MakeStep<ShowModule>, kShowModuleFields, {}},
    StepClassRow{"ShowTopTip", &MakeStep<ShowTopTip>, kShowTopTipFields, {}},
    StepClassRow{"WaitAutoRotate", &MakeStep<WaitAutoRotate>, kAutoRotateFields, {}},
    StepClassRow{"WaitDragTo", &MakeStep<WaitDragTo>, kDragToFields, {}},
    StepClassRow{"WaitForAimTarget", &MakeStep<WaitForAimTarget>, {}, {}},
    StepClassRow{
        "WaitForButtonClickOperation", &MakeStep<WaitForButtonClickOperation>, kButtonClickFields, {}},
    StepClassRow{"WaitForEventNewOperation", &MakeStep<WaitForEventNewOperation>, kEventWaitFields,
                 kReconnectFields},
    StepClassRow{"WaitForSeconds", &MakeStep<WaitForSeconds>, kSecondsFields, {}},
    StepClassRow{"WaitForViewShowOperation", &MakeStep<WaitForViewShowOperation>, kViewShowFields, {}},
    StepClassRow{"WaitMoveTo", &MakeStep<WaitMoveTo>, kMoveToFields, {}},
};

// Exact, case-sensitive match. The row returned lies in the static table, so the pointer stays
// valid.
const StepClassRow* StepClassNamed(std::string_view name) {
    for (const StepClassRow& row : kStepClasses) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

const StepField* StepFieldNamed(const StepClassRow& row, std::string_view name) {
    // The class's own fields are searched before those of its base, so on an equal name its own
    // would win.
    for (const auto fields : {row.fields, row.baseFields}) {
        for (const StepField& field : fields) {
            if (field.name == name) {
                return &field;
            }
        }
    }
    return nullptr;
}

bool ReadSegState(const Json& in, StepSegState& out) {
    if (!in.is_string()) {
        return false;
    }
    // The match is case-sensitive: "segstart" is refused, and `out` then keeps its value.
    const auto& text = in.get_ref<const std::string&>();
    if (text == "Normal") {
        out = StepSegState::Normal;
    } else if (text == "SegStart") {
        out = StepSegState::SegStart;
    } else if (text == "SegEnd") {
        out = StepSegState::SegEnd;
    } else {
        return false;
    }
    return true;
}

// The operation of `in`, or an error naming what is wrong.
std::unique_ptr<Operation> ReadStepOperation(const Json& in, std::string& error) {
    // The order of the tests matters: `contains` needs an object to give a useful answer, and the
    // const operator[] may not be used with a key that is absent.
    if (!in.is_object() || !in.contains("class") || !in["class"].is_string()) {
        error = "an operation without its \"class\"";
        return nullptr;
    }
    const auto& className = in["class"].get_ref<const std::string&>();
    const StepClassRow* row = StepClassNamed(className);
    if (row == nullptr) {
        error = fmt::format("unknown operation class \"{}\"", className);
        return nullptr;
    }
    // The object starts with its default values, so fields the file leaves out keep them.
    std::unique_ptr<Operation> op = row->make();
    // The library's default object is sorted by key, so of two bad fields the alphabetically first
    // is reported, wherever it stands in the text.
    for (const auto& [key, value] : in.items()) {
        if (key == "class") {
            continue;
        }
        // A misspelt key stops the load instead of being dropped. {"class": "WaitForSeconds",
        // "second": 2} gives: WaitForSeconds has no field "second".
        const StepField* field = StepFieldNamed(*row, key);
        if (field == nullptr) {
            error = fmt::format("{} has no field \"{}\"", className, key);
            return nullptr;
        }
        // Earlier fields may already be set when this fails; the half-filled operation is
        // destroyed on return.
        if (!field->read(*op, value)) {
            error = fmt::format("{}.{} has a value of the wrong kind", className, key);
            return nullptr;
        }
    }
    return op;
}

}  // namespace

// The operation is not attached to a tutorial yet; that happens when the step holding it goes
// through AddStep.
std::unique_ptr<Operation> MakeStepOperation(std::string_view className) {
    const StepClassRow* row = StepClassNamed(className);
    return row != nullptr ? row->make() : nullptr;
}

StepTutorialLoad ReadStepTutorial(std::string_view text, framework::Context client,
                                  IStepTutorialDriver* driver) {
    StepTutorialLoad load;
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next,
    // so bad input ends in load.error and not in a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        load.error = "not a JSON object";
        return load;
    }
    // An empty list is refused as well, so a loaded tutorial has at least one step.
    if (!root.contains("steps") || !root["steps"].is_array() || root["steps"].empty()) {
        load.error = "no \"steps\"";
        return load;
    }
    auto tutorial = std::make_unique<TutorialObject>(std::move(client), driver);
    const Json& steps = root["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& in = steps[i];
        auto step = std::make_unique<Step>();
        if (!in.is_object()) {
            load.error = fmt::format("step {}: not an object", i);
            return load;
        }
        // The keys of a step are optional, and a missing one leaves the default of Step. A key
        // that is present must have the right kind of value.
        if (in.contains("name") && !StepRead(in["name"], step->name)) {
            load.error = fmt::format("step {}: \"name\" is no text", i);
            return load;
        }
        if (in.contains("segState") && !ReadSegState(in["segState"], step->stepSegState)) {
            load.error = fmt::format("step {}: \"segState\" is none of Normal, SegStart, SegEnd", i);
            return load;
        }
        if (in.contains("keyStep") && !StepRead(in["keyStep"], step->isKeyStep)) {
            load.error = fmt::format("step {}: \"keyStep\" is no flag", i);
            return load;
        }
        // A step without operations is accepted; its Execute has nothing to run and reports it
        // finished at once.
        if (in.contains("operations")) {
            const Json& ops = in["operations"];
            if (!ops.is_array()) {
                load.error = fmt::format("step {}: \"operations\" is no list", i);
                return load;
            }
            for (std::size_t j = 0; j < ops.size(); ++j) {
                std::string error;
                std::unique_ptr<Operation> op = ReadStepOperation(ops[j], error);
                if (op == nullptr) {
                    // Puts the place before the reason, with both indices counted from 0, such as:
                    // step 2, operation 0: unknown operation class "Foo".
                    load.error = fmt::format("step {}, operation {}: {}", i, j, error);
                    return load;
                }
                step->operations.push_back(std::move(op));
            }
        }
        // Comes after the operations are in, because AddStep attaches those the step holds at that
        // moment.
        tutorial->AddStep(std::move(step));
    }
    // Needs the complete list, since segments and key steps are numbered over all steps.
    tutorial->InitFromJason();
    // Set last, so every early return above leaves `tutorial` null beside its error.
    load.tutorial = std::move(tutorial);
    return load;
}

}  // namespace kestrow::tutorial::steps
