#pragma once

#include "engine/Component.h"

namespace kestrow::ui {

// A display that shows one of several states by index; subclasses apply the index.
class RadioBase : public engine::Cloneable<RadioBase> {
public:
    RadioBase();
    RadioBase(const RadioBase& other) : Cloneable(other), radioIndex(other.radioIndex) {}

    int radioIndex = 0;

    virtual int index() const;
    // State 1 when on, 0 when off.
    virtual void Radio(bool isOn);
    virtual void Radio(int index);
};

}  // namespace kestrow::ui
