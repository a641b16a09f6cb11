#include "ui/Radio.h"

#include "scripting/PatchSlot.h"

namespace kestrow::ui {

RadioBase::RadioBase() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RadioBase);
}

int RadioBase::index() const {
    KESTROW_PATCHABLE(RadioBase, index);
    return radioIndex;
}

void RadioBase::Radio(bool isOn) {
    KESTROW_PATCHABLE_OVERLOAD(RadioBase, static_cast<void (RadioBase::*)(bool)>(&RadioBase::Radio),
                               "RadioOn", isOn);
    Radio(isOn ? 1 : 0);
}

void RadioBase::Radio(int index) {
    KESTROW_PATCHABLE_OVERLOAD(RadioBase, static_cast<void (RadioBase::*)(int)>(&RadioBase::Radio), "Radio",
                               index);
    radioIndex = index;
}

}  // namespace kestrow::ui
