#pragma once
// The payloads that are one shared instance refilled for each send (the message box request, the
// loading bar, the hit points, the upgrade dialog): a service of the registry, so they live and go
// with it. Reached through the payloads' own accessors (`MessageBox::Instance()`, ...), which make
// the service on first use. Main thread only.

#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/events/Payloads.h"
#include "framework/base/Manager.h"

namespace kestrow::app::event {

class SharedPayloads final : public framework::Manager<SharedPayloads> {
public:
    void OnInit() override {}
    void OnDestroy() override {}

    // The live registry's payloads, made when it has none. Throws while no registry lives.
    static SharedPayloads& Get() { return *CreateInstance(); }

    MessageBox messageBox;
    GameState loadingEvent;
    Battle::HPChanged hpChanged;
    UpgradeDialog upgradeDialog;
};

}  // namespace kestrow::app::event
