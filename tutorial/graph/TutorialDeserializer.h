#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "tutorial/graph/GraphObject.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

// The reader of the main graph file ("Tutorial/newTutorial") and its numbering.
class TutorialDeserializer : public GraphDeserializer {
public:
    explicit TutorialDeserializer(const GraphClassMakers& makers = DefaultGraphClassMakers())
        : GraphDeserializer(GraphFile::Main, makers) {}
};

// The reader of the tip graph file ("TutorialTip/TutorialTip") and its numbering.
class TutorialTipDeserializer : public GraphDeserializer {
public:
    explicit TutorialTipDeserializer(const GraphClassMakers& makers = DefaultGraphClassMakers())
        : GraphDeserializer(GraphFile::Tip, makers) {}
};

// A loaded graph, or why there is none: the reader's message, then where it stopped.
struct GraphLoad {
    std::unique_ptr<TutorialObjectNode> graph;
    std::string error;
};

// Reads one graph file with a new reader of its numbering; nothing of a failed read is kept.
GraphLoad LoadTutorialGraph(GraphFile file, std::span<const std::uint8_t> bytes,
                            const GraphClassMakers& makers = DefaultGraphClassMakers());

}  // namespace kestrow::tutorial
