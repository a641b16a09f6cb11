/*
 * Tests one live parameter of a graph against an authored value, and fills that test from a graph
 * file through ReadField, which stores the three fields CheckCondition works with.
 */
#include "tutorial/graph/Condition.h"

#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

bool Condition::CheckCondition(const TutorialObjectNode& graph) const {
    const TutorialObjectNode::ParamStruct* param = graph.GetParamStructByName(paramName);
    if (param == nullptr) {
        return false;
    }
    const float used = param->valueUsed;
    switch (compareType) {
        case CompareType::Equal:
            // The floats are compared exactly, without a tolerance.
            return dest == used;
        case CompareType::NotEqual:
            return dest != used;
        case CompareType::Greater:
            // The authored value stands on the left: with dest 3 and a live value of 2 Greater
            // holds, so it means that the parameter is below dest.
            return dest > used;
        case CompareType::GreaterEqual:
            return dest >= used;
        case CompareType::Less:
            return dest < used;
        case CompareType::LessEqual:
            return dest <= used;
    }
    return false;
}

void Condition::ResetCondition() {
    paramName.clear();
    compareType = CompareType::Equal;
    dest = 0.0f;
}

bool Condition::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::paramName:
            paramName = in.String();
            return true;
        case GraphField::compareType:
            // The cast also accepts numbers outside the enum; CheckCondition's switch matches none
            // of them and answers false.
            compareType = static_cast<CompareType>(in.Int32());
            return true;
        case GraphField::dest:
            dest = in.Float32();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

}  // namespace kestrow::tutorial
