/*
 * Fills the caller's table so that a class id read from a graph leads to the function that makes
 * that object. AddOperationClasses writes one slot per class through a small local function, using
 * the numeric value of GraphClass as the index. Operations and the records nested in them share
 * this one table, so both kinds need an entry here.
 */
#include "tutorial/graph/GraphObject.h"
#include "tutorial/ops/ActionOperations.h"
#include "tutorial/ops/GuidanceOperations.h"
#include "tutorial/ops/ObjectOperations.h"
#include "tutorial/ops/WaitOperations.h"

namespace kestrow::tutorial {

// One row per operation class (and per record class an operation reads); a class without a row
// fails a file that holds it with "Can't find Class id".
void AddOperationClasses(GraphClassMakers& makers) {
    // The enum value is used directly as the index, so the table needs a slot for each value
    // passed here. A second row for the same class would silently replace the first maker.
    const auto row = [&makers](GraphClass graphClass, GraphObjectMaker make) {
        makers[static_cast<std::size_t>(graphClass)] = make;
    };
    row(GraphClass::ChangeMaskActive2Operation, &MakeGraphObject<ChangeMaskActive2Operation>);
    row(GraphClass::ShowModuleOperation, &MakeGraphObject<ShowModuleOperation>);
    row(GraphClass::ChangeGameObjActive2Operation, &MakeGraphObject<ChangeGameObjActive2Operation>);
    row(GraphClass::WaitForButtonClick2Operation, &MakeGraphObject<WaitForButtonClick2Operation>);
    row(GraphClass::ChildSetting, &MakeGraphObject<ChildSetting>);
    row(GraphClass::WaitForViewShow2Operation, &MakeGraphObject<WaitForViewShow2Operation>);
    // WaitForViewShow2Operation reads its moduleStates field as a list of these records, so the
    // operation's own row is not enough to load it.
    row(GraphClass::ModuleState, &MakeGraphObject<WaitForViewShow2Operation::ModuleState>);
    row(GraphClass::EmptyOperation, &MakeGraphObject<EmptyOperation>);
    row(GraphClass::WaitForStateOperation, &MakeGraphObject<WaitForStateOperation>);
    row(GraphClass::ElementFacade2Operation, &MakeGraphObject<ElementFacade2Operation>);
    row(GraphClass::ElementState, &MakeGraphObject<ElementFacade2Operation::ElementState>);
    row(GraphClass::WaitForEvent2Operation, &MakeGraphObject<WaitForEvent2Operation>);
    row(GraphClass::WaitForTimeOperation, &MakeGraphObject<WaitForTimeOperation>);
    row(GraphClass::WaitForUIEventSystemOperation, &MakeGraphObject<WaitForUIEventSystemOperation>);
    row(GraphClass::SendEventOperation, &MakeGraphObject<SendEventOperation>);
    row(GraphClass::SendRecordOperation, &MakeGraphObject<SendRecordOperation>);
    row(GraphClass::SendServerRequest2Operation, &MakeGraphObject<SendServerRequest2Operation>);
    row(GraphClass::ChangeTutorialReuseObjOperation, &MakeGraphObject<ChangeTutorialReuseObjOperation>);
    row(GraphClass::WaitMoveTo2Operation, &MakeGraphObject<WaitMoveTo2Operation>);
    row(GraphClass::WaitDragTo2Operation, &MakeGraphObject<WaitDragTo2Operation>);
}

}  // namespace kestrow::tutorial
