/*
 * Tells the template registry which UI components exist, under which names, and which of their
 * values a template stores. RegisterUiTemplateTypes does it in one pass: types.Add opens a builder
 * for a component and the chained calls attach its values. Values of a shared base class are
 * attached by the header's field helpers, or by LineFields here, which take a builder and return
 * it so that a component can chain its own values after them. Property goes through a getter and a
 * setter, Field names a data member directly, and Reference covers a link to another object.
 */
#include "engine/ui/UiTemplateTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

namespace kestrow::engine::templates {}  // namespace kestrow::engine::templates

namespace kestrow::engine::ui {

namespace {

// Shared by the horizontal and the vertical group, whose values below sit in their common base, so
// a value added here reaches both. L stays the concrete component: the builder still belongs to
// the type that was added, while the member pointers name the base.
template <class L>
void LineFields(templates::TypeBuilder<L> type) {
    using H = HorizontalOrVerticalLayoutGroup;
    LayoutGroupFields(type)
        .Property("spacing", &H::spacing, &H::SetSpacing)
        .Property("childForceExpandWidth", &H::childForceExpandWidth, &H::SetChildForceExpandWidth)
        .Property("childForceExpandHeight", &H::childForceExpandHeight, &H::SetChildForceExpandHeight)
        .Property("childControlWidth", &H::childControlWidth, &H::SetChildControlWidth)
        .Property("childControlHeight", &H::childControlHeight, &H::SetChildControlHeight);
}

}  // namespace

// The quoted names are what templates go by, so changing one cuts off templates written with the
// old name, while a C++ member can be renamed freely. A new UI component needs an entry here, or a
// registration of its own elsewhere, before a template can hold it.
void RegisterUiTemplateTypes(templates::TemplateTypes& types) {
    // Anchors, pivot and size before the anchored position, which is measured from them.
    types.Add<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    types.Add<Canvas>("Canvas")
        .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
        .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit,
                  &Canvas::SetReferencePixelsPerUnit)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    // These settings are written straight into data members, with no setter to react, so nothing
    // is recomputed at the moment they are read. The canvas has a referencePixelsPerUnit too; the
    // two are separate values under separate types.
    types.Add<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    // Alpha alone goes through a setter; the other three are plain members and change without the
    // group being told.
    types.Add<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    ImageFields(types.Add<Image>("Image"));
    RawImageFields(types.Add<RawImage>("RawImage"));
    TextFields(types.Add<Text>("Text"));
    // The value type of the points is spelled out because lambdas, unlike member pointers, carry
    // no signature it could be taken from. The getter hands back its own copy of the list, and the
    // setter passes the whole list on at once rather than point by point.
    GraphicFields(types.Add<UILineRenderer>("UILineRenderer"))
        .Property("lineThickness", &UILineRenderer::lineThickness, &UILineRenderer::SetLineThickness)
        .Property<std::vector<Vector2>>(
            "points", [](const UILineRenderer& l) { return l.points(); },
            [](UILineRenderer& l, const std::vector<Vector2>& points) { l.SetPoints(points); });
    MaskFields(types.Add<Mask>("Mask"));
    // Registered with no values, which still lets a template name the component. The raycaster and
    // the input module further down are entered the same way.
    types.Add<RectMask2D>("RectMask2D");

    LineFields(types.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    LineFields(types.Add<VerticalLayoutGroup>("VerticalLayoutGroup"));
    using Grid = GridLayoutGroup;
    // The grid goes through LayoutGroupFields and not LineFields: its spacing has the same key as
    // that of the line groups, but is read and set by the grid's own accessors.
    LayoutGroupFields(types.Add<Grid>("GridLayoutGroup"))
        .Property("cellSize", &Grid::cellSize, &Grid::SetCellSize)
        .Property("spacing", &Grid::spacing, &Grid::SetSpacing)
        .Property("startCorner", &Grid::startCorner, &Grid::SetStartCorner)
        .Property("startAxis", &Grid::startAxis, &Grid::SetStartAxis)
        .Property("constraint", &Grid::constraint, &Grid::SetConstraint)
        .Property("constraintCount", &Grid::constraintCount, &Grid::SetConstraintCount);
    types.Add<LayoutElement>("LayoutElement")
        .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout)
        .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth)
        .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth)
        .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight)
        .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight)
        .Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
    // A button stores the shared selectable values and nothing more; what a click does is not part
    // of its entry.
    SelectableFields(types.Add<Button>("Button"));
    ToggleFields(types.Add<Toggle>("Toggle"));
    ToggleGroupFields(types.Add<ToggleGroup>("ToggleGroup"));
    SliderFields(types.Add<Slider>("Slider"));
    ScrollbarFields(types.Add<Scrollbar>("Scrollbar"));
    ScrollRectFields(types.Add<ScrollRect>("ScrollRect"));
    // Option images are sprites (assets): the options carry their texts.
    SelectableFields(types.Add<Dropdown>("Dropdown"))
        .Property<std::vector<std::string>>(
            "options",
            [](const Dropdown& d) {
                // Copies the texts out in list order, so options A, B and C are written as three
                // strings and their places in the list survive.
                std::vector<std::string> texts;
                for (const auto& option : d.options()) {
                    texts.push_back(option.text);
                }
                return texts;
            },
            [](Dropdown& d, const std::vector<std::string>& texts) {
                // Clearing first makes a read replace the list: without it, a dropdown that
                // already holds two options would end up with five after reading three. The
                // options are registered ahead of value, which picks one of them.
                d.ClearOptions();
                d.AddOptions(texts);
            })
        .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .Reference("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText)
        .Reference("captionImage", &Dropdown::captionImage, &Dropdown::SetCaptionImage);
    InputFieldFields(types.Add<InputField>("InputField"));
    types.Add<Shadow>("Shadow")
        .Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
        .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
        .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
    // The entry for Shadow does not cover Outline, so the same three values are listed again. A
    // value added to one has to be added to the other as well if both are to store it.
    types.Add<Outline>("Outline")
        .Property("effectColor", &Outline::effectColor, &Outline::SetEffectColor)
        .Property("effectDistance", &Outline::effectDistance, &Outline::SetEffectDistance)
        .Property("useGraphicAlpha", &Outline::useGraphicAlpha, &Outline::SetUseGraphicAlpha);
    types.Add<GraphicRaycaster>("GraphicRaycaster");
    types.Add<StandaloneInputModule>("StandaloneInputModule");
    types.Add<EventSystem>("EventSystem")
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    types.Add<ContentSizeFitter>("ContentSizeFitter")
        .Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::SetHorizontalFit)
        .Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
}

}  // namespace kestrow::engine::ui
