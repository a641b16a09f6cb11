/*
 * Turns tints and paddings into JSON and back, and supplies the building blocks from which UI
 * components are registered. The field helpers are templates over the concrete component: they
 * take a TypeBuilder, attach the values of one base class or control and return the builder, so
 * they nest (ToggleFields starts with SelectableFields) and callers can chain more. Defined in the
 * header, they also serve component types registered by other code. The FieldCodec specialisations
 * stand above them because C++ wants a specialisation declared before the first use that would
 * instantiate it.
 */
#pragma once
// The UI components as templates hold them. The code that makes an engine with UI (the client's
// composition root, tests) registers them once: RegisterUiTemplateTypes(engine.templateTypes()).
// Sprites, textures and materials are assets and reach a graphic through the asset loader.

#include <string>
#include <vector>

#include "engine/templates/TemplateTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::templates {

// A selectable's tints as {"normal": colour, ..., "colorMultiplier": n, "fadeDuration": s}.
template <>
struct FieldCodec<ui::ColorBlock> {
    // Ties a JSON key to the colour it stands for through a pointer to member, so Write and Read
    // share one table and cannot disagree about a colour's key.
    struct Part {
        const char* key;
        Color ui::ColorBlock::*color;
    };
    // A further colour needs only a row here to be both written and read. The two numbers are not
    // colours and have their own lines in Write and branches in Read, which must be kept in step
    // by hand.
    static constexpr Part kParts[] = {{"normal", &ui::ColorBlock::normalColor},
                                      {"highlighted", &ui::ColorBlock::highlightedColor},
                                      {"pressed", &ui::ColorBlock::pressedColor},
                                      {"selected", &ui::ColorBlock::selectedColor},
                                      {"disabled", &ui::ColorBlock::disabledColor}};

    // Writes the five colours and both numbers whatever their values, so the result does not lean
    // on defaults that might change later.
    static Json Write(const ui::ColorBlock& v, WriteContext& w) {
        Json out = Json::object();
        for (const Part& part : kParts) {
            // The member access binds before the pointer-to-member operator, so this reads as
            // v.*(part.color); the same holds for part->color in Read.
            out[part.key] = FieldCodec<Color>::Write(v.*part.color, w);
        }
        out["colorMultiplier"] = v.colorMultiplier;
        out["fadeDuration"] = v.fadeDuration;
        return out;
    }
    // Walks the keys that are present rather than the table, so a partial object is accepted:
    // {"normal": ..., "fadeDuration": 0.2} sets those two members and leaves the other five as the
    // caller passed them in. Keys may come in any order.
    static void Read(const Json& j, ui::ColorBlock& v, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected an object of colours");
        }
        for (const auto& [key, value] : j.items()) {
            // Lives until the end of this turn of the loop, so it covers both the reading of the
            // value and the failure for an unknown key.
            ReadContext::Step step(c, key);
            if (key == "colorMultiplier") {
                FieldCodec<float>::Read(value, v.colorMultiplier, c);
            } else if (key == "fadeDuration") {
                FieldCodec<float>::Read(value, v.fadeDuration, c);
            } else {
                const Part* part = nullptr;
                for (const Part& p : kParts) {
                    // Compares the text of the keys, since one side is a std::string. The loop
                    // runs on after a match, which does no harm while the keys in the table differ
                    // from each other.
                    part = key == p.key ? &p : part;
                }
                // A misspelt key such as "normall" ends here instead of being skipped. The code
                // below relies on Fail not returning, as part is still null.
                if (part == nullptr) {
                    c.Fail("unknown key \"" + key + "\"");
                }
                FieldCodec<Color>::Read(value, v.*part->color, c);
            }
        }
    }
};

// A layout group's padding as [left, right, top, bottom].
template <>
struct FieldCodec<ui::RectOffset> {
    // The order is fixed by position alone, with no keys to tell the sides apart, so it has to
    // match the order in Read.
    static Json Write(const ui::RectOffset& v, WriteContext&) {
        return Json::array({v.left, v.right, v.top, v.bottom});
    }
    // Reads into a list of its own first, so v keeps its old padding until the length has been
    // checked. For example, [4, 6, 8, 2] gives left 4, right 6, top 8 and bottom 2.
    static void Read(const Json& j, ui::RectOffset& v, ReadContext& c) {
        std::vector<int> sides;
        FieldCodec<std::vector<int>>::Read(j, sides, c);
        // There is no short form: one number for all sides, or a pair, is refused. The indexing
        // below counts on exactly four entries and on Fail not returning.
        if (sides.size() != 4) {
            c.Fail("expected [left, right, top, bottom]");
        }
        v = {sides[0], sides[1], sides[2], sides[3]};
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::engine::ui {

void RegisterUiTemplateTypes(templates::TemplateTypes& types);

// The fields every layout group holds.
template <class L>
templates::TypeBuilder<L> LayoutGroupFields(templates::TypeBuilder<L> type) {
    // The accessors belong to LayoutGroup, so L has to derive from it.
    return type.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
        .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}

// The fields every graphic holds.
template <class G>
templates::TypeBuilder<G> GraphicFields(templates::TypeBuilder<G> type) {
    // G has to derive from MaskableGraphic and not just from Graphic, because the maskable
    // accessors are taken from there.
    return type.Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
}

// The fields of a text control, also for text controls of higher layers registered under their
// own type name.
template <class G>
templates::TypeBuilder<G> ImageFields(templates::TypeBuilder<G> type) {
    // The builder is taken by value and moved along, so inside the helper only the returned one
    // may be used afterwards. The fill values are registered whatever the image's type is.
    return GraphicFields(std::move(type))
        .Property("type", &Image::type, &Image::SetType)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
}

// Interactable, transition, tints and the graphic they tint, for every selectable.
template <class S>
templates::TypeBuilder<S> SelectableFields(templates::TypeBuilder<S> type) {
    // The colors value goes through the ColorBlock codec above, so the tints nest under a single
    // key. The target graphic is another component, hence a Reference and not a stored value.
    return type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Property("transition", &Selectable::transition, &Selectable::SetTransition)
        .Property("colors", &Selectable::colors, &Selectable::SetColors)
        .Reference("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
}

// The state goes in through the WithoutNotify setter, so that filling a toggle from a template is
// not announced as a change. The group and the graphic are links to other components.
template <class T>
templates::TypeBuilder<T> ToggleFields(templates::TypeBuilder<T> type) {
    return SelectableFields(std::move(type))
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Reference("group", &Toggle::group, &Toggle::SetGroup)
        .Reference("graphic", &Toggle::graphic, &Toggle::SetGraphic);
}

// Holds only the group's own switch: membership is recorded from the other side, by the "group"
// reference of a toggle.
template <class T>
templates::TypeBuilder<T> ToggleGroupFields(templates::TypeBuilder<T> type) {
    return type.Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
}

// The value is registered after both limits and wholeNumbers. Keep it there: fields applied in
// this order set the value against the slider's final range, not against the one it had before.
template <class T>
templates::TypeBuilder<T> SliderFields(templates::TypeBuilder<T> type) {
    return SelectableFields(std::move(type))
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Reference("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Reference("handleRect", &Slider::handleRect, &Slider::SetHandleRect);
}

// Unlike the slider, it stores no limits and links a single moving part, the handle.
template <class T>
templates::TypeBuilder<T> ScrollbarFields(templates::TypeBuilder<T> type) {
    return SelectableFields(std::move(type))
        .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
        .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Reference("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect);
}

template <class T>
templates::TypeBuilder<T> InputFieldFields(templates::TypeBuilder<T> type) {
    // The template keyword is required because the builder's type depends on T; without it the
    // compiler would take the following < for a comparison. The text is set without notifying, as
    // with the other controls' values.
    return SelectableFields(std::move(type))
        .template Property<std::string>(
            "text", [](const T& f) { return f.text(); },
            [](T& f, const std::string& v) { f.SetTextWithoutNotify(v); })
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("contentType", &InputField::contentType, &InputField::SetContentType)
        .Field("readOnly", &InputField::readOnly)
        .Reference("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Reference("placeholder", &InputField::placeholder, &InputField::SetPlaceholder);
}

template <class T>
templates::TypeBuilder<T> RawImageFields(templates::TypeBuilder<T> type) {
    return GraphicFields(std::move(type)).Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
}

// Does not go through GraphicFields, so no colour or raycast setting is stored with the mask.
template <class T>
templates::TypeBuilder<T> MaskFields(templates::TypeBuilder<T> type) {
    return type.Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
}

// Not built on SelectableFields, so it has no tints or interactable flag. The four links go
// through setters, while the movement settings are plain members written directly.
template <class T>
templates::TypeBuilder<T> ScrollRectFields(templates::TypeBuilder<T> type) {
    return type.Reference("content", &ScrollRect::content, &ScrollRect::SetContent)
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
}

template <class T>
templates::TypeBuilder<T> TextFields(templates::TypeBuilder<T> type) {
    // Here T may be a text control derived from Text: the lambdas call text() and SetText on T
    // itself, so a derived type that redeclares them is read and written through its own versions,
    // while the remaining values use Text's accessors.
    return GraphicFields(std::move(type))
        .template Property<std::string>(
            "text", [](const T& t) { return t.text(); }, [](T& t, const std::string& v) { t.SetText(v); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
        // Given by the language to every text below the UI roots, inactive templates too.
        .Carried("font", &Text::assignedFont, &Text::SetFont);
}

}  // namespace kestrow::engine::ui
