#pragma once

// What the HUD layout screen asks of the battle HUD's layout editor group: the screen holds the
// group as a template reference and reaches it through this face only.

#include <string_view>

namespace kestrow::data {

class IHudLayoutEditor {
public:
    // The editing mode ("Move", ...).
    virtual void Select(std::string_view mode) = 0;
    // Stores every edited layout.
    virtual void SaveAll() = 0;
    // Every control back to its default layout; nothing is stored.
    virtual void ResetAll() = 0;
    // A control differs from its stored layout.
    virtual bool CheckChanged() const = 0;

protected:
    ~IHudLayoutEditor() = default;
};

}  // namespace kestrow::data
