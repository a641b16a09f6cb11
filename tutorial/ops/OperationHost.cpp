/*
 * Two look-ups that lead an operation from its graph to the driver and to the screen links.
 */
#include "tutorial/ops/OperationHost.h"

#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

ITutorialOperationHost* OperationHostOf(const TutorialObjectNode& graph) {
    // Null when the graph has no host, or when its host does not also implement the driver
    // interface.
    return dynamic_cast<ITutorialOperationHost*>(graph.host().get());
}

TutorialHandler* HandlerOf(const TutorialObjectNode& graph) {
    return &graph.tutorialHandler();
}

}  // namespace kestrow::tutorial
