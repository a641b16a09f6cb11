#pragma once
// The shell's screens set their fill bars through this one helper.

#include "engine/Handle.h"
#include "ui/Controls.h"

namespace kestrow::hall {

// The bar's value; nothing without a bar.
inline void SetFill(const engine::Handle<ui::SimpleSlider>& slider, float value) {
    if (ui::SimpleSlider* bar = slider.Get()) {
        bar->SetValue(value);
    }
}

}  // namespace kestrow::hall
