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

// A selectable's tints as {"normal": colour, ..., "colorMultiplier": n, "fadeDuration": s}.
template <>
struct FieldCodec<ui::ColorBlock> {
    struct Part {
        const char* key;
        Color ui::ColorBlock::*color;
    };
    static constexpr Part kParts[] = {{"normal", &ui::ColorBlock::normalColor},
                                      {"highlighted", &ui::ColorBlock::highlightedColor},
                                      {"pressed", &ui::ColorBlock::pressedColor},
                                      {"selected", &ui::ColorBlock::selectedColor},
                                      {"disabled", &ui::ColorBlock::disabledColor}};

    static Json Write(const ui::ColorBlock& v, WriteContext& w) {
        Json out = Json::object();
        for (const Part& part : kParts) {
            out[part.key] = FieldCodec<Color>::Write(v.*part.color, w);
        }
        out["colorMultiplier"] = v.colorMultiplier;
        out["fadeDuration"] = v.fadeDuration;
        return out;
    }
    static void Read(const Json& j, ui::ColorBlock& v, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected an object of colours");
        }
        for (const auto& [key, value] : j.items()) {
            ReadContext::Step step(c, key);
            if (key == "colorMultiplier") {
                FieldCodec<float>::Read(value, v.colorMultiplier, c);
            } else if (key == "fadeDuration") {
                FieldCodec<float>::Read(value, v.fadeDuration, c);
            } else {
                const Part* part = nullptr;
                for (const Part& p : kParts) {
                    part = key == p.key ? &p : part;
                }
                if (part == nullptr) {
                    c.Fail("unknown key \"" + key + "\"");
                }
                FieldCodec<Color>::Read(value, v.*part->color, c);
            }
        }
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::engine::ui {

namespace {

template <class L>
templates::TypeBuilder<L> LayoutGroupFields(templates::TypeBuilder<L> type) {
    return type.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
        .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}

// Interactable, transition, tints and the graphic they tint, for every selectable.
template <class S>
templates::TypeBuilder<S> SelectableFields(templates::TypeBuilder<S> type) {
    return type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Property("transition", &Selectable::transition, &Selectable::SetTransition)
        .Property("colors", &Selectable::colors, &Selectable::SetColors)
        .Reference("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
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
    TextFields(types.Add<Text>("Text"));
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
    SelectableFields(types.Add<Button>("Button"));
    SelectableFields(types.Add<Toggle>("Toggle"))
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Reference("group", &Toggle::group, &Toggle::SetGroup)
        .Reference("graphic", &Toggle::graphic, &Toggle::SetGraphic);
    types.Add<ToggleGroup>("ToggleGroup")
        .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
    SelectableFields(types.Add<Slider>("Slider"))
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Reference("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Reference("handleRect", &Slider::handleRect, &Slider::SetHandleRect);
    SelectableFields(types.Add<Scrollbar>("Scrollbar"))
        .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
        .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Reference("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect);
    types.Add<ScrollRect>("ScrollRect")
        .Reference("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Reference("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Reference("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
                   &ScrollRect::SetHorizontalScrollbar)
        .Reference("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar);
    // Option images are sprites (assets): the options carry their texts.
    SelectableFields(types.Add<Dropdown>("Dropdown"))
        .Property<std::vector<std::string>>(
            "options",
            [](const Dropdown& d) {
                std::vector<std::string> texts;
                for (const auto& option : d.options()) {
                    texts.push_back(option.text);
                }
                return texts;
            },
            [](Dropdown& d, const std::vector<std::string>& texts) {
                d.ClearOptions();
                d.AddOptions(texts);
            })
        .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .Reference("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText)
        .Reference("captionImage", &Dropdown::captionImage, &Dropdown::SetCaptionImage);
    SelectableFields(types.Add<InputField>("InputField"))
        .Property<std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); })
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("contentType", &InputField::contentType, &InputField::SetContentType)
        .Field("readOnly", &InputField::readOnly)
        .Reference("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Reference("placeholder", &InputField::placeholder, &InputField::SetPlaceholder);
    types.Add<Shadow>("Shadow")
        .Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
        .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
        .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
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
