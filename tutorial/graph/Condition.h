#pragma once

#include <cstdint>
#include <string>

#include "tutorial/graph/GraphObject.h"

namespace kestrow::tutorial {

enum class CompareType : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    GreaterEqual = 3,
    Less = 4,
    LessEqual = 5
};

// A test of one graph parameter: the authored value on the left, the live value on the right.
class Condition : public GraphObject {
public:
    std::string paramName;
    CompareType compareType = CompareType::Equal;
    float dest = 0.0f;

    // False for an unknown parameter or comparison.
    bool CheckCondition(const TutorialObjectNode& graph) const;
    void ResetCondition();

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

}  // namespace kestrow::tutorial
