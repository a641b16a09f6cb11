/*
 * Binds the string names that templates use to the members of the UI kit's components.
 * RegisterUiKitTemplateTypes is the entry: it hands one registry to a function per area here and
 * to the registrars of the shared widgets, effects and other widgets. Adding a type gives a
 * builder; the field helpers take such a builder, put the fields of a base class on it and mostly
 * hand it back, so a derived class can chain its own after them. The functions share no state
 * except the registry. Each name is a key of the template data, so a member may be renamed freely,
 * but a changed string no longer matches the templates written with it.
 */
#include "ui/UiKitTemplateTypes.h"

#include <string>

#include "engine/ui/UiTemplateTypes.h"
#include "ui/Button.h"
#include "ui/Controls.h"
#include "ui/Fade.h"
#include "ui/PolygonChart.h"
#include "ui/ScreenAdapters.h"
#include "ui/SliderEffect.h"
#include "ui/TextEffects.h"
#include "ui/Toggles.h"
#include "ui/TutorialGameObjectFinder.h"
#include "ui/Tweener.h"
#include "ui/UIAnimator.h"
#include "ui/UIComponents.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"
#include "ui/UIScrollRect.h"
#include "ui/UIText.h"
#include "ui/layouts/FlexibleListLayoutGroup.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/GridLayoutGroupNew.h"
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"
#include "ui/widgets/WidgetTemplateTypes.h"

namespace kestrow::ui {
namespace {

namespace tpl = engine::templates;

// Kit classes that share a name with their engine base are held in templates as "Game<Name>".

template <class I>
tpl::TypeBuilder<I> KitImageFields(tpl::TypeBuilder<I> type) {
    return engine::ui::ImageFields(std::move(type))
        .Property("pooled", &Image::Pooled, &Image::SetPooled)
        .Field("nativeSizeRate", &Image::nativeSizeRate);
}

// The click route's fields, on whatever holds the route.
template <class C, class Route>
tpl::TypeBuilder<C> RouteFields(tpl::TypeBuilder<C> type, Route routeOf) {
    // Turns a pointer to a member of the route into an accessor on the component that holds the
    // route. For a button, the accessor made from m_clickType yields b.eventHandler.m_clickType.
    // Both captures are copies, because the accessors live on in the registered fields after this
    // function has returned. The auto& result matters as well: a plain auto would give a copy, and
    // a value written to it would never reach the component.
    auto field = [routeOf](auto member) {
        return [ routeOf, member ](C & c) -> auto& {
            return routeOf(c).*member;
        };
    };
    using H = ClickEventHandler;
    // The value types are spelled out because these fields are given by lambdas and not by member
    // pointers that carry their type. They have to match the members of ClickEventHandler exactly,
    // since the accessor returns a reference to the member itself. The template keyword is
    // required because the builder's type depends on C.
    return type.template Field<EClickType>("clickType", field(&H::m_clickType))
        .template Field<std::string>("showModuleName", field(&H::m_showModuleName))
        .template Field<std::string>("event", field(&H::m_Event))
        .template Field<bool>("dontContainEventString", field(&H::m_dontContainEventString))
        .template Field<H::FieldType>("eventBodyType", field(&H::m_eventBodyType))
        .template Field<bool>("useGeneric", field(&H::m_useGeneric))
        .template Field<std::string>("stringEvent", field(&H::m_stringEvent))
        .template Field<std::int32_t>("intEvent", field(&H::m_intEvent));
}

// Shared by the two listener classes. useClickEventHandler is named through UUIEventListener, so L
// has to be that class or derive from it. The function returns nothing, so a listener with fields
// of its own would need this changed to return the builder, as the button helper does.
template <class L>
void ListenerFields(tpl::TypeBuilder<L> type) {
    // The return type must stay written out as a reference. Without it the lambda would return a
    // copy of the handler, and the accessors built on it could not refer to the handler inside the
    // component.
    RouteFields(std::move(type), [](L& l) -> ClickEventHandler& {
        return l.clickEventHandler;
    }).Field("useClickEventHandler", &UUIEventListener::useClickEventHandler);
}

// Base for each class derived from Button. It returns the builder, which is how ImageButton adds
// its state objects after the common fields.
template <class B>
tpl::TypeBuilder<B> ButtonFields(tpl::TypeBuilder<B> type) {
    // The fields are stacked from the inside: the engine's selectable, then the click route held
    // in eventHandler, then the button's own. The sprite name is read by value and written through
    // SetSprite, and the two hold settings have setters too, so a template value for these takes
    // the same path as a call from code. autoSetNativeSize is bound as a plain member.
    return RouteFields(engine::ui::SelectableFields(std::move(type)),
                       [](B& b) -> ClickEventHandler& { return b.eventHandler; })
        .Field("autoSetNativeSize", &Button::autoSetNativeSize)
        .template Property<std::string>(
            "spriteName", [](const B& b) { return b.spriteName(); },
            [](B& b, const std::string& name) { b.SetSprite(name); })
        .Property("holdInterval", &Button::holdInterval, &Button::SetHoldInterval)
        .Property("enableHold", &Button::enableHold, &Button::SetEnableHold);
}

// The timing and behaviour fields common to the fades. All are named through Fade, so F must
// derive from it, and they are plain members without setters. The from and to values are not here,
// because FromToFade reads them from the concrete class.
template <class F>
tpl::TypeBuilder<F> FadeFields(tpl::TypeBuilder<F> type) {
    return type.Field("enableFadeIn", &Fade::enableFadeIn)
        .Field("onEnableFadeIn", &Fade::onEnableFadeIn)
        .Field("fadeInReset", &Fade::fadeInReset)
        .Field("fadeInDelay", &Fade::fadeInDelay)
        .Field("fadeInDuration", &Fade::fadeInDuration)
        .Field("fadeInMethod", &Fade::fadeInMethod)
        .Field("enableFadeOut", &Fade::enableFadeOut)
        .Field("outSetInactive", &Fade::outSetInactive)
        .Field("fadeOutReset", &Fade::fadeOutReset)
        .Field("fadeOutDelay", &Fade::fadeOutDelay)
        .Field("fadeOutDuration", &Fade::fadeOutDuration)
        .Field("fadeOutMethod", &Fade::fadeOutMethod)
        .Field("autoFadeOut", &Fade::autoFadeOut);
}

// Adds the start and end values of a fade. They are named through F and not through Fade, so each
// class can give them a type of its own, and a class without both members fails to compile here.
template <class F>
void FromToFade(tpl::TypeBuilder<F> type) {
    FadeFields(std::move(type)).Field("from", &F::from).Field("to", &F::to);
}

// One text field per state of a multi-state image.
template <class T>
void StateFields(tpl::TypeBuilder<MultiStateImage>& type, const char* const (&names)[3],
                 T (*get)(const MultiStateImage&, int), void (*set)(MultiStateImage&, int, const T&)) {
    // Each accessor copies i, so it stays tied to its state when the loop has ended; a capture by
    // reference would refer to a variable that is gone. For i = 1 the field names[1] reads get(m,
    // 1) and writes set(m, 1, v). The names come in as a reference to an array of exactly three,
    // so a list of another length does not compile.
    for (int i = 0; i < 3; ++i) {
        type.template Property<T>(
            names[i], [get, i](const MultiStateImage& m) { return get(m, i); },
            [set, i](MultiStateImage& m, const T& v) { set(m, i, v); });
    }
}

// Only the image and the multi-state image take the common image fields. A pooled image gets just
// its sprite's identifier, and the kit's mask has the engine's fields and none of its own.
void RegisterImages(tpl::TemplateTypes& types) {
    KitImageFields(types.Add<Image>("GameImage"));
    // A template names its image's sprite by the sprite index's identifier.
    types.Add<PooledImage>("PooledImage").Field("spriteGUID", &PooledImage::m_spriteGUID);
    using M = MultiStateImage;
    // The builder is kept in a variable because the two StateFields calls below take it by
    // reference and go on adding to the same type.
    auto multi = KitImageFields(types.Add<M>("MultiStateImage"))
                     .Field("transition", &M::m_transition)
                     .Field("autoSetNativeSize", &M::autoSetNativeSize);
    // The position in these lists is cast to M::State, so the order of the names must follow the
    // numeric values of that enum. Swapping two entries still compiles but binds each name to the
    // other state. The colour list below follows the same order.
    constexpr const char* kSprites[3] = {"spriteNameNormal", "spriteNamePressed", "spriteNameDisabled"};
    constexpr const char* kColors[3] = {"normalColor", "pressedColor", "disabledColor"};
    // The value type has to be given: the compiler can't deduce it from lambdas, and once it is
    // given they convert to the plain function pointers that StateFields takes. This works only
    // while the lambdas capture nothing, and their return type must be exactly the given one.
    StateFields<std::string>(
        multi, kSprites, [](const M& m, int i) { return m.stateSprite(static_cast<M::State>(i)); },
        [](M& m, int i, const std::string& v) { m.SetStateSprite(static_cast<M::State>(i), v); });
    StateFields<engine::Color>(
        multi, kColors, [](const M& m, int i) { return m.stateColor(static_cast<M::State>(i)); },
        [](M& m, int i, const engine::Color& v) { m.SetStateColor(static_cast<M::State>(i), v); });
    // The raw image takes the engine's raw image fields and not the common image fields above, so
    // neither pooled nor nativeSizeRate is a key of GameRawImage.
    engine::ui::RawImageFields(types.Add<RawImage>("GameRawImage"))
        .Field("downloadFromNetwork", &RawImage::downloadFromNetwork)
        .Field("imgSrc", &RawImage::m_imgSrc);
    types.Add<RectMask2D>("GameRectMask2D").Field("channel", &RectMask2D::m_Channel);
    engine::ui::MaskFields(types.Add<Mask>("GameMask"));
    types.Add<ImageTextHolder>("ImageTextHolder")
        .Field("image", &ImageTextHolder::image)
        .Field("image2", &ImageTextHolder::image2)
        .Field("text", &ImageTextHolder::text)
        .Field("text2", &ImageTextHolder::text2);
}

// GameButton and ImageButton share every field of ButtonFields, so a field added there appears in
// both. ClickOrSwitch and BuyButton don't use that helper and list only their own members.
void RegisterButtons(tpl::TemplateTypes& types) {
    ButtonFields(types.Add<Button>("GameButton"));
    // disabledObject and disableObject are two separate members with separate keys. They differ by
    // one letter, so take care when editing a template or this list.
    ButtonFields(types.Add<ImageButton>("ImageButton"))
        .Field("highlightedObject", &ImageButton::highlightedObject)
        .Field("pressedObject", &ImageButton::pressedObject)
        .Field("disabledObject", &ImageButton::disabledObject)
        .Field("disableObject", &ImageButton::disableObject)
        .Field("hideHightlightWhenDisabled", &ImageButton::hideHightlightWhenDisabled);
    types.Add<ClickOrSwitch>("ClickOrSwitch")
        .Field("dragToggleEventListener", &ClickOrSwitch::dragToggleEventListener)
        .Field("switchToggleDist", &ClickOrSwitch::switchToggleDist)
        .Field("clickToggleDist", &ClickOrSwitch::clickToggleDist)
        .Field("clickToggleDisablePressElapse", &ClickOrSwitch::clickToggleDisablePressElapse);
    // A buy button has none of the selectable or click route keys itself; it only has a btn
    // member. Those settings belong under GameButton or ImageButton in a template.
    types.Add<BuyButton>("BuyButton")
        .Field("btn", &BuyButton::btn)
        .Field("buyText", &BuyButton::buyText)
        .Field("checkEnoughInUpdate", &BuyButton::checkEnoughInUpdate)
        .Field("priceType", &BuyButton::priceType)
        .Field("price", &BuyButton::price);
}

// The five concrete fades differ here only in the type of from and to. FadeGroup has neither these
// nor the timing fields, so delays and durations are set on the fades themselves.
void RegisterFades(tpl::TemplateTypes& types) {
    FromToFade(types.Add<FadeAlpha>("FadeAlpha"));
    FromToFade(types.Add<FadeColor>("FadeColor"));
    FromToFade(types.Add<FadePosition>("FadePosition"));
    FromToFade(types.Add<FadeScale>("FadeScale"));
    FromToFade(types.Add<FadeSize>("FadeSize"));
    types.Add<FadeGroup>("FadeGroup")
        .Field("alwaysFindFades", &FadeGroup::alwaysFindFades)
        .Field("onStartFindFades", &FadeGroup::onStartFindFades);
}

void RegisterTogglesAndControls(tpl::TemplateTypes& types) {
    // The engine's toggle fields come first, then the kit's. The event is bound through lambdas
    // that return a std::string by value and write through SetEvent, so a template neither sees
    // nor replaces the toggle's storage directly. The scroll rect below binds its event in the
    // same way.
    engine::ui::ToggleFields(types.Add<Toggle>("GameToggle"))
        .Field("offPosition", &Toggle::offPosition)
        .Field("onPosition", &Toggle::onPosition)
        .Field("duration", &Toggle::duration)
        .Property("positionTransision", &Toggle::positionTransision, &Toggle::SetPositionTransision)
        .Property<std::string>(
            "event", [](const Toggle& t) { return t.Event(); },
            [](Toggle& t, const std::string& v) { t.SetEvent(v); });
    engine::ui::ToggleGroupFields(types.Add<ToggleGroup>("GameToggleGroup"));
    types.Add<RadioBase>("RadioBase").Field("radioIndex", &RadioBase::radioIndex);
    // The keys repeat the members' spelling, raido included, and a template has to use it too.
    // isOn is bound as a plain member, unlike positionTransision of the toggle above, which is
    // written through a setter.
    types.Add<ToggleA>("ToggleA")
        .Field("group", &ToggleA::group)
        .Field("listener", &ToggleA::listener)
        .Field("eventData", &ToggleA::eventData)
        .Field("findGroupInParent", &ToggleA::findGroupInParent)
        .Field("isOn", &ToggleA::isOn)
        .Field("raido", &ToggleA::raido)
        .Field("raidoExtend", &ToggleA::raidoExtend);
    // A type without fields still has to be added, since its name is what a template refers to.
    // The same holds for the other bare entries in this document.
    types.Add<ToggleAGroup>("ToggleAGroup");
    types.Add<ToggleSlider>("ToggleSlider")
        .Field("listener", &ToggleSlider::listener)
        .Field("onListener", &ToggleSlider::onListener)
        .Field("offListener", &ToggleSlider::offListener)
        .Field("eventData", &ToggleSlider::eventData)
        .Field("fade", &ToggleSlider::fade);
    types.Add<SimpleSlider>("SimpleSlider")
        .Field("targetGraphic", &SimpleSlider::targetGraphic)
        .Field("disableOnMin", &SimpleSlider::disableOnMin)
        .Field("relativeValue", &SimpleSlider::relativeValue)
        .Field("minValue", &SimpleSlider::minValue)
        .Field("maxValue", &SimpleSlider::maxValue)
        .Field("vertical", &SimpleSlider::vertical);
    engine::ui::SliderFields(types.Add<Slider>("GameSlider"));
    engine::ui::ScrollRectFields(types.Add<ScrollRect>("GameScrollRect"))
        .Property<std::string>(
            "event", [](const ScrollRect& s) { return s.Event(); },
            [](ScrollRect& s, const std::string& v) { s.SetEvent(v); });
    // The scrollbar and the input field, like the slider and the toggle group above, have the
    // engine's fields only. The Game prefix tells them apart from the engine classes of the same
    // name.
    engine::ui::ScrollbarFields(types.Add<Scrollbar>("GameScrollbar"));
    engine::ui::InputFieldFields(types.Add<InputField>("GameInputField"));
    types.Add<TweenSlider>("TweenSlider").Field("duration", &TweenSlider::duration);
}

void RegisterTextsAndEffects(tpl::TemplateTypes& types) {
    // The rich text adds itself as "RichText" together with the game text's fields, so its fields
    // are not repeated here.
    RegisterRichTextTemplateType(types);
    types.Add<MarqueeText>("MarqueeText")
        .Field("startPos", &MarqueeText::startPos)
        .Field("viewWidth", &MarqueeText::viewWidth)
        .Field("startDelay", &MarqueeText::startDelay)
        .Field("endDelay", &MarqueeText::endDelay)
        .Field("moveSpeed", &MarqueeText::moveSpeed);
    // The key leaves out the member's m_ prefix, as it does for imgSrc, channel and the route's
    // fields. Keys are therefore not always the member names, and renaming by search would miss
    // them.
    types.Add<TyperEffect>("TyperEffect").Field("timeSpace", &TyperEffect::m_timeSpace);
    types.Add<TweenText>("TweenText")
        .Field("duration", &TweenText::duration)
        .Field("interval", &TweenText::interval);
    types.Add<GetMaxWidthText>("GetMaxWidthText").Field("targetRoot", &GetMaxWidthText::targetRoot);
    types.Add<AutoResize>("AutoResize")
        .Field("isUseMaxWidthText", &AutoResize::isUseMaxWidthText)
        .Field("resetPivot", &AutoResize::resetPivot)
        .Field("isSetPos", &AutoResize::isSetPos)
        .Field("referText", &AutoResize::referText)
        .Field("maxWidthText", &AutoResize::maxWidthText)
        .Field("stretchType", &AutoResize::stretchType)
        .Field("sizeOffset", &AutoResize::sizeOffset)
        .Field("posOffset", &AutoResize::posOffset)
        .Field("minWidth", &AutoResize::minWidth);
    types.Add<KWGraphicColor>("KWGraphicColor").Field("graphic", &KWGraphicColor::graphic);
    types.Add<LetterBold>("LetterBold");
    types.Add<PolygonChart>("PolygonChart")
        .Field("bgLine", &PolygonChart::bgLine)
        .Field("bgLineDecoration", &PolygonChart::bgLineDecoration)
        .Field("dataLine", &PolygonChart::dataLine)
        .Field("radius", &PolygonChart::radius)
        .Field("vertexTextTemplate", &PolygonChart::vertexTextTemplate)
        .Field("vertexTextRoot", &PolygonChart::vertexTextRoot);
    types.Add<UIAnimator>("UIAnimator");
    types.Add<UIAnimatorTrigger>("UIAnimatorTrigger")
        .Field("useReset", &UIAnimatorTrigger::useReset)
        .Field("onEnableTrigger", &UIAnimatorTrigger::onEnableTrigger)
        .Field("useInterval", &UIAnimatorTrigger::useInterval)
        .Field("triggerInterval", &UIAnimatorTrigger::triggerInterval)
        .Field("conditionObjs", &UIAnimatorTrigger::conditionObjs);
    types.Add<UIAnimatorTest>("UIAnimatorTest")
        .Field("triggerName", &UIAnimatorTest::triggerName)
        .Field("activeTrigger", &UIAnimatorTest::activeTrigger);
    types.Add<SliderEffect>("SliderEffect")
        .Field("current", &SliderEffect::current)
        .Field("increase", &SliderEffect::increase)
        .Field("decrease", &SliderEffect::decrease)
        .Field("imgCurrent", &SliderEffect::imgCurrent)
        .Field("imgIncrease", &SliderEffect::imgIncrease)
        .Field("imgDecrease", &SliderEffect::imgDecrease)
        .Field("from", &SliderEffect::from)
        .Field("to", &SliderEffect::to)
        .Field("duration", &SliderEffect::duration)
        .Field("delay", &SliderEffect::delay)
        .Field("method", &SliderEffect::method)
        .Field("trigger", &SliderEffect::trigger);
    // from, to and trigger are members of this class, apart from the equally named ones of
    // SliderEffect. Setting them on one type in a template says nothing about the other.
    types.Add<SliderEffectExtend>("SliderEffectExtend")
        .Field("sliderEffect", &SliderEffectExtend::sliderEffect)
        .Field("incrText", &SliderEffectExtend::incrText)
        .Field("decrText", &SliderEffectExtend::decrText)
        .Field("textFadeGroup", &SliderEffectExtend::textFadeGroup)
        .Field("from", &SliderEffectExtend::from)
        .Field("to", &SliderEffectExtend::to)
        .Field("max", &SliderEffectExtend::max)
        .Field("trigger", &SliderEffectExtend::trigger);
}

// Each layout starts from the engine's layout group fields. Values with a getter and a setter are
// bound as properties, so a template value passes through the setter; the rest are plain members.
void RegisterLayouts(tpl::TemplateTypes& types) {
    using L = ListLayoutGroup;
    // The key "template" can't be a member name because it is a C++ keyword, so it maps to
    // objectTemplate here and to itemTemplate in the grids. Here it is bound with Reference,
    // through a getter and a setter, while the grids bind theirs as a plain field.
    engine::ui::LayoutGroupFields(types.Add<L>("ListLayoutGroup"))
        .Property("startCorner", &L::startCorner, &L::SetStartCorner)
        .Property("cellSize", &L::cellSize, &L::SetCellSize)
        .Property("spacing", &L::spacing, &L::SetSpacing)
        .Property("constraintCount", &L::constraintCount, &L::SetConstraintCount)
        .Property("dataConstraint", &L::DataConstraint, &L::SetDataConstraint)
        .Field("adjustCellIndex", &L::adjustCellIndex)
        .Field("autoSetConstraint", &L::autoSetConstraint)
        .Field("centerPrior", &L::centerPrior)
        .Field("centerPriorThreshold", &L::centerPriorThreshold)
        .Field("createParentGameobject", &L::createParentGameobject)
        .Reference("template", &L::objectTemplate, &L::SetObjectTemplate);
    using G = GridLayoutGroupNew;
    engine::ui::LayoutGroupFields(types.Add<G>("GridLayoutGroupNew"))
        .Field("template", &G::itemTemplate)
        .Property("startCorner", &G::startCorner, &G::SetStartCorner)
        .Property("startAxis", &G::startAxis, &G::SetStartAxis)
        .Property("cellSize", &G::cellSize, &G::SetCellSize)
        .Property("spacing", &G::spacing, &G::SetSpacing)
        .Property("constraint", &G::constraint, &G::SetConstraint)
        .Property("constraintCount", &G::constraintCount, &G::SetConstraintCount);
    using F = FlexibleListLayoutGroup;
    // The item template's key is "itemTemplate" in this layout, not "template" as in the list and
    // the grids, so an entry copied from one of those needs its key changed.
    engine::ui::LayoutGroupFields(types.Add<F>("FlexibleListLayoutGroup"))
        .Field("itemTemplate", &F::m_itemTemplate)
        .Property("spacing", &F::spacing, &F::SetSpacing)
        .Property("isVertical", &F::isVertical, &F::SetIsVertical)
        .Reference("scrollRect", &F::scrollRect, &F::SetScrollRect);
    using Grid = GridLayoutGroup;
    // This grid offers the same seven keys as GridLayoutGroupNew, listed in another order. A key
    // added to one isn't picked up by the other.
    engine::ui::LayoutGroupFields(types.Add<Grid>("GameGridLayoutGroup"))
        .Field("template", &Grid::itemTemplate)
        .Property("cellSize", &Grid::cellSize, &Grid::SetCellSize)
        .Property("spacing", &Grid::spacing, &Grid::SetSpacing)
        .Property("startCorner", &Grid::startCorner, &Grid::SetStartCorner)
        .Property("startAxis", &Grid::startAxis, &Grid::SetStartAxis)
        .Property("constraint", &Grid::constraint, &Grid::SetConstraint)
        .Property("constraintCount", &Grid::constraintCount, &Grid::SetConstraintCount);
    // A generic lambda, because the horizontal and the vertical builder are different types. All
    // its members come from the shared base, so both layouts get the same six keys, and a field of
    // only one of them can't be added here.
    auto line = [](auto type) {
        using H = HorizontalOrVerticalLayoutGroup;
        engine::ui::LayoutGroupFields(std::move(type))
            .Property("spacing", &H::spacing, &H::SetSpacing)
            .Property("childForceExpandWidth", &H::childForceExpandWidth, &H::SetChildForceExpandWidth)
            .Property("childForceExpandHeight", &H::childForceExpandHeight, &H::SetChildForceExpandHeight)
            .Property("childControlWidth", &H::childControlWidth, &H::SetChildControlWidth)
            .Property("childControlHeight", &H::childControlHeight, &H::SetChildControlHeight)
            .Property("flip", &H::flip, &H::SetFlip);
    };
    line(types.Add<HorizontalLayoutGroup>("GameHorizontalLayoutGroup"));
    line(types.Add<VerticalLayoutGroup>("GameVerticalLayoutGroup"));
    types.Add<SelectableItem>("SelectableItem")
        .Field("text", &SelectableItem::text)
        .Field("clickable", &SelectableItem::clickable);
    // The box and the group below each have a cancelMask of their own, bound separately.
    types.Add<SelectableBox>("SelectableBox")
        .Field("listLayout", &SelectableBox::listLayout)
        .Field("selectedText", &SelectableBox::selectedText)
        .Field("scrollViewTrans", &SelectableBox::scrollViewTrans)
        .Field("cancelMask", &SelectableBox::cancelMask)
        .Field("maxShowItemCount", &SelectableBox::maxShowItemCount)
        .Field("forDropdownMenu", &SelectableBox::forDropdownMenu);
    types.Add<SelectableBoxGroup>("SelectableBoxGroup").Field("cancelMask", &SelectableBoxGroup::cancelMask);
}

}  // namespace

// The only function here that other code can call; the rest sit in the unnamed namespace. A type
// missing from these calls is unknown to templates under its kit name. A second call on the same
// registry would repeat every Add.
void RegisterUiKitTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterSharedWidgetTemplateTypes(types);
    types.Add<LayoutResolutionAdapter>("LayoutResolutionAdapter")
        .Field("sizeOffset", &LayoutResolutionAdapter::sizeOffset)
        .Field("cellSizeOffset", &LayoutResolutionAdapter::cellSizeOffset)
        .Field("fitWidth", &LayoutResolutionAdapter::fitWidth)
        .Field("fitHeight", &LayoutResolutionAdapter::fitHeight)
        .Field("fitSizeDivCount", &LayoutResolutionAdapter::fitSizeDivCount)
        .Field("fitConstraint", &LayoutResolutionAdapter::fitConstraint);
    types.Add<LiuhaiAdapter>("LiuhaiAdapter").Field("liuhaiOffset", &LiuhaiAdapter::liuhaiOffset);
    types.Add<BackgroundAdapter>("BackgroundAdapter")
        .Field("rawSize", &BackgroundAdapter::rawSize)
        .Field("useScale", &BackgroundAdapter::useScale)
        .Field("minAspect", &BackgroundAdapter::minAspect)
        .Field("maxAspect", &BackgroundAdapter::maxAspect)
        .Field("adapteOnEnable", &BackgroundAdapter::adapteOnEnable);
    types.Add<UIDepth>("UIDepth").Field("depth", &UIDepth::depth).Field("isParticle", &UIDepth::isParticle);
    types.Add<UIRaycaster>("UIRaycaster");
    types.Add<UIZAdapter>("UIZAdapter");
    // The key "template" again stands for a member with another name, templateObject.
    types.Add<UIRepeat>("UIRepeat")
        .Field("template", &UIRepeat::templateObject)
        .Field("space", &UIRepeat::space)
        .Field("align", &UIRepeat::align)
        .Field("useTemplate", &UIRepeat::useTemplate);
    types.Add<ResizeByRectTransform>("ResizeByRectTransform")
        .Field("targetRectTransform", &ResizeByRectTransform::targetRectTransform)
        .Field("isResetPos", &ResizeByRectTransform::isResetPos);
    types.Add<NonDrawingGraphic>("NonDrawingGraphic");
    types.Add<DontDestory>("DontDestory");
    types.Add<UIRoot>("UIRoot");
    types.Add<GlowPanel>("GlowPanel");
    types.Add<KeepSortingOrder>("KeepSortingOrder");
    // Both listeners get the same keys, the click route plus the switch that turns it on, from one
    // helper.
    ListenerFields(types.Add<UUIEventListener>("UUIEventListener"));
    ListenerFields(types.Add<UITouchListener>("UITouchListener"));
    types.Add<TutorialGameObjectFinder>("TutorialGameObjectFinder")
        .Field("pairs", &TutorialGameObjectFinder::pairs);
    // The functions for the separate areas read nothing from each other, so a new component goes
    // into whichever fits it, or into a new one that has to be called here.
    RegisterImages(types);
    RegisterButtons(types);
    RegisterLayouts(types);
    RegisterFades(types);
    RegisterTogglesAndControls(types);
    RegisterTextsAndEffects(types);
    RegisterEffectTemplateTypes(types);
    RegisterWidgetTemplateTypes(types);
}

}  // namespace kestrow::ui
