#pragma once
// The drag-to-aim pad of the battle HUD as the layers below the HUD reach it: the aim assist reads
// whether the view is being dragged and resets it; a drag-enabled battle button hands it the
// pointer of the finger that pressed it, so that finger turns the view too. The HUD's touch pad
// implements it and is a service of the battle's registry under this face; without one the view is
// never dragged, so the lock window is never armed.

#include <typeinfo>

#include "engine/ui/EventData.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::battle {

class ITouchPad {
public:
    virtual ~ITouchPad() = default;

    // `registry`'s pad, or nullptr.
    static ITouchPad* In(const framework::RegistryBase& registry) {
        return static_cast<ITouchPad*>(registry.FindService(typeid(ITouchPad)));
    }

    // Once per battle frame, before the assist reads it.
    virtual void Update() {}
    virtual bool isDragging() const = 0;
    // Ends any drag and forgets the pointers it follows.
    virtual void ResetAll() = 0;
    // A finger starts, moves and ends a drag; a null pointer does nothing.
    virtual void OnBeginDrag(const engine::ui::PointerEventData* /*eventData*/) {}
    virtual void OnDrag(const engine::ui::PointerEventData* /*eventData*/) {}
    virtual void OnEndDrag(const engine::ui::PointerEventData* /*eventData*/) {}
};

}  // namespace kestrow::battle
