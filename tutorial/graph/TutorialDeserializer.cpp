/*
 * Reads a graph from bytes and turns a format error into text, so the caller checks for a null
 * graph instead of catching DataFormatError.
 */
#include "tutorial/graph/TutorialDeserializer.h"

#include <string>

namespace kestrow::tutorial {

GraphLoad LoadTutorialGraph(GraphFile file, std::span<const std::uint8_t> bytes,
                            const GraphClassMakers& makers) {
    GraphLoad load;
    GraphDeserializer reader(file, makers);
    config::ByteReader in(bytes);
    try {
        load.graph = reader.Deserialize(in);
        // A null result without an exception gets an error text too, so the caller still learns
        // the reason.
        if (!load.graph) {
            load.error = "the root object is not a " +
                         std::string(ClassRow(GraphClass::TutorialObjectNode).messageName);
        }
    } catch (const config::DataFormatError& e) {
        load.graph.reset();
        load.error = e.what();
        if (!reader.failurePath().empty()) {
            load.error += " (at " + reader.failurePath() + ")";
        }
    }
    return load;
}

}  // namespace kestrow::tutorial
