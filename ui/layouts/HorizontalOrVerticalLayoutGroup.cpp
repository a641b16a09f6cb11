/*
 * Builds a row and a column on the engine's linear layout by fixing two arguments for its shared
 * routines. The number names the axis, 0 for horizontal and 1 for vertical; the flag is false
 * throughout the row and true throughout the column. CalcAlongAxis does the measuring and
 * SetChildrenAlongAxis the placing, while `flip` is the engine's reverse order under another name.
 */
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"

namespace kestrow::ui {

bool HorizontalOrVerticalLayoutGroup::flip() const {
    KESTROW_PATCHABLE(HorizontalOrVerticalLayoutGroup, flip);
    return reverseOrder();
}
void HorizontalOrVerticalLayoutGroup::SetFlip(bool value) {
    KESTROW_PATCHABLE(HorizontalOrVerticalLayoutGroup, SetFlip, value);
    SetReverseOrder(value);
}

HorizontalLayoutGroup::HorizontalLayoutGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(HorizontalLayoutGroup);
}
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(HorizontalLayoutGroup, CalculateLayoutInputHorizontal);
    // The base step runs before measuring, and just in the horizontal pass;
    // CalculateLayoutInputVertical measures without repeating it.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(HorizontalLayoutGroup, CalculateLayoutInputVertical);
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    KESTROW_PATCHABLE(HorizontalLayoutGroup, SetLayoutHorizontal);
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    KESTROW_PATCHABLE(HorizontalLayoutGroup, SetLayoutVertical);
    SetChildrenAlongAxis(1, false);
}

VerticalLayoutGroup::VerticalLayoutGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(VerticalLayoutGroup);
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(VerticalLayoutGroup, CalculateLayoutInputHorizontal);
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(VerticalLayoutGroup, CalculateLayoutInputVertical);
    // Axis 1 with the flag true is the column's stacking direction; axis 0 with it true is the
    // cross direction.
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    KESTROW_PATCHABLE(VerticalLayoutGroup, SetLayoutHorizontal);
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    KESTROW_PATCHABLE(VerticalLayoutGroup, SetLayoutVertical);
    SetChildrenAlongAxis(1, true);
}

}  // namespace kestrow::ui
