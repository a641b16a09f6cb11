#pragma once
// The base of the game's scroll-content layouts: a layout group that can be asked to scroll its
// view to either end, to an entry's index or to an entry's data. The base does nothing.

#include <any>
#include <functional>

#include "engine/ui/LayoutGroup.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class CustomLayoutGroup : public engine::ui::LayoutGroup {
public:
    using MoveDone = std::function<void()>;

    virtual void MoveToStart_End(bool yes_no) {
        KESTROW_PATCHABLE(CustomLayoutGroup, MoveToStart_End, yes_no);
    }
    virtual void MoveToIndex(int index, MoveDone moveDoneCallback) {
        KESTROW_PATCHABLE(CustomLayoutGroup, MoveToIndex, index, moveDoneCallback);
    }
    virtual void MoveToData(const std::any& data, MoveDone moveDoneCallback) {
        KESTROW_PATCHABLE(CustomLayoutGroup, MoveToData, data, moveDoneCallback);
    }

protected:
    CustomLayoutGroup() = default;
};

}  // namespace kestrow::ui
