#pragma once
// Who owns each part of the hall snapshot: one row per hand-out step of the snapshot hub (whose
// step table names the part), naming its owner and the owner's member that takes it. The hub hands the parts
// out in its own step order; the rows only say who takes each.

#include <span>
#include <string_view>

#include "app/login/HallSync.h"

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::app {

struct HallSnapshotOwnerRow {
    HallInfoProxy::Step step;
    std::string_view owner;  // the proxy (or service) that takes it
    // The receiver of that step for the owner registered in `registry`; empty when it is not
    // there, so the step is skipped.
    HallInfoProxy::Receiver (*receiver)(framework::GameFacade& registry);
};

std::span<const HallSnapshotOwnerRow> HallSnapshotOwnerRows();

// Sets the hub's receiver of every row whose owner is registered (only `owner`'s rows when one is
// named). A receiver holds its owner by handle: an owner gone leaves its steps doing nothing.
void ConnectSnapshotOwners(framework::GameFacade& registry, HallInfoProxy& hub, std::string_view owner = {});

}  // namespace kestrow::app
