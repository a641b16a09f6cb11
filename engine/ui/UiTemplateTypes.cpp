#include "engine/ui/UiTemplateTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::templates {

// A layout group's padding as [left, right, top, bottom].
template <>
struct FieldCodec<ui::RectOffset> {
    static Json Write(const ui::RectOffset& v, WriteContext&) {
        return Json::array({v.left, v.right, v.top, v.bottom});
    }
    static void Read(const Json& j, ui::RectOffset& v, ReadContext& c) {
        std::vector<int> sides;
        FieldCodec<std::vector<int>>::Read(j, sides, c);
        if (sides.size() != 4) {
            c.Fail("expected [left, right, top, bottom]");
        }
        v = {sides[0], sides[1], sides[2], sides[3]};
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::engine::ui {

namespace {

template <class G>
templates::TypeBuilder<G> GraphicFields(templates::TypeBuilder<G> type) {
    return type.Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
}

template <class L>
templates::TypeBuilder<L> LayoutGroupFields(templates::TypeBuilder<L> type) {
    return type.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
        .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}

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
    types.Add<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    types.Add<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    GraphicFields(types.Add<Image>("Image"))
        .Property("type", &Image::type, &Image::SetType)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
    GraphicFields(types.Add<RawImage>("RawImage"))
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
    GraphicFields(types.Add<Text>("Text"))
        .Property<std::string>(
            "text", [](const Text& t) { return t.text(); },
            [](Text& t, const std::string& v) { t.SetText(v); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    types.Add<Mask>("Mask").Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
    types.Add<RectMask2D>("RectMask2D");

    LineFields(types.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    LineFields(types.Add<VerticalLayoutGroup>("VerticalLayoutGroup"));
    using Grid = GridLayoutGroup;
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
