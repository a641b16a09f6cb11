#pragma once

// Writes the tutorial graph files from their readable text form, with the numbering of the file
// they are for (tutorial/graph/GraphSchema.h). Used at build time for the sample content; no
// graph file is ever committed.
//
// Text form: one JSON object per graph object, its class by name and its fields by name:
//   { "class": "TutorialObjectNode",
//     "allParams": [ {"class": "ParamStruct", "valueName": "rewarded", "paramType": 0} ],
//     "allSegments": [ {"class": "Segment", "ID": 2, "steps": [ ... ]} ] }
// Class names are those of GraphClass ("ParamStruct", "ChildSetting", "StepNode"). Values by the
// field's encoding: int32 an integer (enumerations by their number), float32 a number, bool
// true/false, string a text, 2D and 3D vectors [x, y] and [x, y, z], colour "RRGGBBAA" (optional
// '#'), list an array of objects. Members whose name starts with "_" are notes and not written.
// Fields are written in the order they stand.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/tablewriter/TableWriter.h"
#include "tutorial/graph/GraphSchema.h"

namespace kestrow::tools {

// The graph file of one object in text form; errors (TableWriteError) name the path to the value.
std::vector<std::uint8_t> WriteGraph(const nlohmann::ordered_json& graph, tutorial::GraphFile file);
std::vector<std::uint8_t> WriteGraphText(std::string_view jsonText, tutorial::GraphFile file,
                                         std::string_view sourceName = "graph");

}  // namespace kestrow::tools
