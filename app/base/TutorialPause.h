#pragma once
// The tutorial's pause for a system message box: the message box module tells the tutorial driver,
// which implements it, when one is shown and hidden again.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

class ITutorialPause {
public:
    virtual void Pause_Resume_MessageBox(bool paused) = 0;

protected:
    ~ITutorialPause() = default;
};

inline ITutorialPause* TutorialPause(const framework::RegistryBase* registry) {
    return FindFace<ITutorialPause>(registry);
}
inline void SetTutorialPause(framework::RegistryBase* registry, std::weak_ptr<ITutorialPause> pause) {
    SetFace<ITutorialPause>(registry, std::move(pause));
}

}  // namespace kestrow::app
