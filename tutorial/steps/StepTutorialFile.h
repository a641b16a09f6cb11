#pragma once
// The step list's text form (the asset at TutorialObject::PATH, and what scripts hand over): a
// JSON object {"steps": [{"name", "segState": "Normal"|"SegStart"|"SegEnd", "keyStep": bool,
// "operations": [{"class": "<operation class>", <authored fields by name>}]}]}. Every operation
// class has one row in the class table (StepOperationClasses.cpp): its name, its maker and its
// fields. A file that names an unknown class or field, gives a field the wrong kind of value, or
// holds no steps is refused whole with an error naming where (step i, operation j, field).

#include <memory>
#include <string>
#include <string_view>

#include "framework/registry/Context.h"
#include "tutorial/steps/TutorialObject.h"

namespace kestrow::tutorial::steps {

struct StepTutorialLoad {
    std::unique_ptr<TutorialObject> tutorial;
    // Empty when the list was read.
    std::string error;
};

// Reads the list and initialises its indices.
StepTutorialLoad ReadStepTutorial(std::string_view text, framework::Context client,
                                  IStepTutorialDriver* driver);

// An operation of a registered class with its default fields, or null for an unknown name.
std::unique_ptr<Operation> MakeStepOperation(std::string_view className);

}  // namespace kestrow::tutorial::steps
