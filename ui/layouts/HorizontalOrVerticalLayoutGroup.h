/*
 * Adds a pair of accessors to the engine's linear layout and derives two final, cloneable
 * components from the result. Row and column each override the four layout passes, so the shared
 * base makes no choice of axis itself.
 */
#pragma once
// The kit's row and column: the engine's linear layout with one addition, `flip`, which lays the
// children out last first along the layout axis.

#include "engine/ui/LayoutGroup.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class HorizontalOrVerticalLayoutGroup : public engine::ui::HorizontalOrVerticalLayoutGroup {
public:
    // Reads the engine's reverse-order setting, so there is no second flag to keep in step with
    // it.
    bool flip() const;
    void SetFlip(bool value);

protected:
    // Protected, so the base cannot be created alone; a row or a column is what gets instantiated.
    HorizontalOrVerticalLayoutGroup() = default;
};

class HorizontalLayoutGroup final
    : public engine::Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup();
    void CalculateLayoutInputHorizontal() override;
    KESTROW_BASE_CALL(HorizontalOrVerticalLayoutGroup, CalculateLayoutInputHorizontal)
    void CalculateLayoutInputVertical() override;
    KESTROW_BASE_CALL(HorizontalOrVerticalLayoutGroup, CalculateLayoutInputVertical)
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final
    : public engine::Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup();
    void CalculateLayoutInputHorizontal() override;
    KESTROW_BASE_CALL(HorizontalOrVerticalLayoutGroup, CalculateLayoutInputHorizontal)
    void CalculateLayoutInputVertical() override;
    KESTROW_BASE_CALL(HorizontalOrVerticalLayoutGroup, CalculateLayoutInputVertical)
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace kestrow::ui
