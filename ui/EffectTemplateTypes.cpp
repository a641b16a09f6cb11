/*
 * Tells the template registry which UI effect components exist, under which type names, and which
 * of their members are exposed under which keys. RegisterEffectTemplateTypes is the entry point
 * and passes one registry to three file-local helpers, which cover separate sets of types. An Add
 * call opens an entry for a type, and the calls chained to it attach either a member directly or a
 * getter and setter pair. Two codecs stand before the helpers and define the JSON form of a
 * gradient stop and of a UI material.
 */
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/ui/UiTemplateTypes.h"
#include "ui/Joystick.h"
#include "ui/UiKitTemplateTypes.h"
#include "ui/effects/EntranceEffects.h"
#include "ui/effects/IndicatorEffects.h"
#include "ui/space/PerspectiveLayer.h"
#include "ui/space/UI3DCamraEffect.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/ImageEffects.h"
#include "ui/visuals/ImageFillAmountGradient.h"
#include "ui/visuals/ShapeEffects.h"
#include "ui/visuals/TextGlow.h"

namespace kestrow::engine::templates {

// A gradient's stop as {"ratio": r, "color": [r, g, b, a]}.
template <>
struct FieldCodec<::kestrow::ui::GradientMultiPoint::RatioColor>
    : RecordCodec<::kestrow::ui::GradientMultiPoint::RatioColor> {
    using Stop = ::kestrow::ui::GradientMultiPoint::RatioColor;
    // Supplies the key-to-member table that the RecordCodec base works from, so this codec needs
    // no read or write code of its own. For example, {"ratio": 0.5, "color": [1, 0, 0, 1]} stands
    // for a stop with ratio 0.5 and the colour made of those four numbers. A new member of
    // RatioColor stays out of templates until it is listed here.
    static const RecordFields<Stop>& Fields() {
        // The table is a function-local static: it is built on the first call, with thread-safe
        // initialisation, and later calls share it. That also makes it valid to return by
        // reference.
        static const auto fields =
            RecordFields<Stop>("a gradient stop").Field("ratio", &Stop::ratio).Field("color", &Stop::color);
        return fields;
    }
};

// A UI material the template names: null or {"name": text}. Each read makes the object's own.
template <>
struct FieldCodec<engine::ui::MaterialPtr> {
    // Only the name is written; anything else the material holds does not reach the template. A
    // material named "Glow" becomes {"name": "Glow"}. The null arm is spelled Json(nullptr) so
    // that both arms of the conditional have the same type.
    static Json Write(const engine::ui::MaterialPtr& v, WriteContext&) {
        return v == nullptr ? Json(nullptr) : Json{{"name", v->name}};
    }
    // Accepts exactly the two forms Write produces, so a written value can be read back. The
    // pointer passed in is replaced and the material it pointed to is not edited, so other holders
    // of that material see no change.
    static void Read(const Json& j, engine::ui::MaterialPtr& v, ReadContext& c) {
        // Null has to be handled before the shape check below, which would reject it for not being
        // an object. It clears a material the field already had.
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        // The size test makes the form strict: {"name": "Glow", "alpha": 1} is refused rather than
        // having its second key ignored. The object test comes first, so size and key are looked
        // at only on an object.
        if (!j.is_object() || j.size() != 1 || !j.contains("name")) {
            c.Fail("expected null or a material {\"name\": text}");
        }
        // A fresh material per read means that two components naming "Glow" get two separate
        // objects, and changing one at run time does not alter the other.
        auto material = std::make_shared<engine::ui::Material>();
        FieldCodec<std::string>::Read(j.at("name"), material->name, c);
        // The result is assigned last, once the name has been read. An exception thrown while
        // reading the name therefore leaves the caller's old pointer in place.
        v = std::move(material);
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::ui {

namespace {

// Covers types that move, fade, shake or pulse. The quoted names are the template side and the
// member pointers the C++ side: renaming a member in code leaves the key alone, while changing a
// quoted name changes what templates have to say. Each member pointer is checked by the compiler
// against its class, but nothing checks the key against the member's name.
void RegisterEntranceAndIndicators(engine::templates::TemplateTypes& types) {
    // Added without any fields: the type is known by name, and none of its members is exposed
    // here.
    types.Add<UIFade>("UIFade");
    types.Add<TweenInOut>("TweenInOut")
        .Field("easeOut", &TweenInOut::easeOut)
        .Field("ease", &TweenInOut::ease)
        .Field("flyOutDuration", &TweenInOut::flyOutDuration)
        .Field("flyingInDelay", &TweenInOut::flyingInDelay)
        .Field("flyingOutLeftRatio", &TweenInOut::flyingOutLeftRatio)
        .Field("flyingOutRightRatio", &TweenInOut::flyingOutRightRatio)
        .Field("flyingOutUpRatio", &TweenInOut::flyingOutUpRatio)
        .Field("flyingOutDownRatio", &TweenInOut::flyingOutDownRatio)
        .Field("flyingOutOtherRatio", &TweenInOut::flyingOutOtherRatio);
    // Has an entry of its own, separate from TweenEffectAdaptar below, and lists no fields.
    types.Add<TweenEffectItem>("TweenEffectItem");
    types.Add<TweenEffectAdaptar>("TweenEffectAdaptar")
        .Field("items", &TweenEffectAdaptar::items)
        .Field("delay", &TweenEffectAdaptar::delay)
        .Field("interval", &TweenEffectAdaptar::interval)
        .Field("duration", &TweenEffectAdaptar::duration)
        .Field("ease", &TweenEffectAdaptar::ease)
        .Field("openScale", &TweenEffectAdaptar::openScale)
        .Field("openFade", &TweenEffectAdaptar::openFade);
    types.Add<UISlideIn>("UISlideIn")
        .Field("duration", &UISlideIn::duration)
        .Field("fromPosition", &UISlideIn::fromPosition)
        .Field("method", &UISlideIn::method);
    // Shares the key fromPosition with UISlideIn above. The two do not mix, because each chain
    // belongs to the entry its own Add opened and points at its own class's member.
    types.Add<UITweenSlideIn>("UITweenSlideIn")
        .Field("fromPosition", &UITweenSlideIn::fromPosition)
        .Field("slideInSpeed", &UITweenSlideIn::slideInSpeed)
        .Field("slideOutSpeed", &UITweenSlideIn::slideOutSpeed);
    // The key isShowTextWhenCompelete repeats the member's spelling exactly. Keys are plain
    // strings, so respelling one here would stop it matching templates that use the present form.
    types.Add<UITweenFloatOut>("UITweenFloatOut")
        .Field("firstFloating", &UITweenFloatOut::firstFloating)
        .Field("secondFloating", &UITweenFloatOut::secondFloating)
        .Field("duration", &UITweenFloatOut::duration)
        .Field("delay", &UITweenFloatOut::delay)
        .Field("isShowTextWhenCompelete", &UITweenFloatOut::isShowTextWhenCompelete)
        .Field("isDefaultTimes", &UITweenFloatOut::isDefaultTimes)
        .Field("conditionObj", &UITweenFloatOut::conditionObj);
    // The key topTranform likewise follows the member's spelling, and templates have to use it as
    // it stands.
    types.Add<UITopFillEffect>("UITopFillEffect")
        .Field("fillImage", &UITopFillEffect::fillImage)
        .Field("fillSlider", &UITopFillEffect::fillSlider)
        .Field("topIcon", &UITopFillEffect::topIcon)
        .Field("topTranform", &UITopFillEffect::topTranform)
        .Field("showTopDuration", &UITopFillEffect::showTopDuration)
        .Field("hideDuration", &UITopFillEffect::hideDuration)
        .Field("posOffset", &UITopFillEffect::posOffset)
        .Field("showStep", &UITopFillEffect::showStep)
        .Field("fillMethod", &UITopFillEffect::fillMethod)
        .Field("setPos", &UITopFillEffect::setPos)
        .Field("subTriggerEffect", &UITopFillEffect::subTriggerEffect)
        .Field("keepShow", &UITopFillEffect::keepShow)
        .Field("useEdgeOffset", &UITopFillEffect::useEdgeOffset)
        .Field("edgeOffset", &UITopFillEffect::edgeOffset);
    types.Add<UITweenShake>("UITweenShake")
        .Field("useInterval", &UITweenShake::useInterval)
        .Field("onEnableTrigger", &UITweenShake::onEnableTrigger)
        .Field("conditionObjs", &UITweenShake::conditionObjs)
        .Field("duration", &UITweenShake::duration)
        .Field("shakeRotation", &UITweenShake::shakeRotation)
        .Field("shakeRatio", &UITweenShake::shakeRatio)
        .Field("triggerInterval", &UITweenShake::triggerInterval);
    types.Add<TweenBreath>("TweenBreath")
        .Field("max", &TweenBreath::max)
        .Field("min", &TweenBreath::min)
        .Field("duration", &TweenBreath::duration)
        .Field("breathInterval", &TweenBreath::breathInterval);
}

// Covers effects that reshape or recolour what a graphic draws. Unlike the group above, it also
// uses Property and Reference, which take a getter and a setter in place of a member pointer. A
// member registered that way should not be turned into a Field, since its value would then bypass
// the setter.
void RegisterMeshEffects(engine::templates::TemplateTypes& types) {
    types.Add<UIMaterialModifier>("UIMaterialModifier").Field("material", &UIMaterialModifier::material);
    types.Add<Gradient>("Gradient")
        .Field("color1", &Gradient::color1)
        .Field("color2", &Gradient::color2)
        .Field("color3", &Gradient::color3)
        .Field("color4", &Gradient::color4)
        .Field("overrideTargetColor", &Gradient::overrideTargetColor);
    types.Add<GradientCircle>("GradientCircle")
        .Field("overrideTargetColor", &GradientCircle::overrideTargetColor)
        .Field("from", &GradientCircle::from)
        .Field("to", &GradientCircle::to)
        .Field("smoothCount", &GradientCircle::smoothCount);
    // The stop codec above serves this type's RatioColor. C++ requires an explicit specialisation
    // to be declared before the first use that would instantiate it, so the codecs must stay above
    // these functions.
    types.Add<GradientMultiPoint>("GradientMultiPoint")
        .Field("color1", &GradientMultiPoint::color1)
        .Field("color2", &GradientMultiPoint::color2)
        .Field("gradientDirection", &GradientMultiPoint::gradientDirection)
        .Field("ratioColors", &GradientMultiPoint::ratioColors)
        .Field("overrideTargetColor", &GradientMultiPoint::overrideTargetColor);
    // Exposed through a getter and setter, so a value from a template reaches the object by way of
    // SetOffset and not by a direct store.
    types.Add<Italic>("Italic").Property("offset", &Italic::offset, &Italic::SetOffset);
    // Every entry here goes through a setter. glowImage is the only one in this file registered
    // with Reference; the others are Property entries holding plain values such as a colour or a
    // flag.
    types.Add<TextGlow>("TextGlow")
        .Property("glowColor", &TextGlow::glowColor, &TextGlow::SetGlowColor)
        .Property("expand", &TextGlow::expand, &TextGlow::SetExpand)
        .Property("addGlowImage", &TextGlow::addGlowImage, &TextGlow::SetAddGlowImage)
        .Property("glowUVExpand", &TextGlow::glowUVExpand, &TextGlow::SetGlowUVExpand)
        .Property("glowUVOffset", &TextGlow::glowUVOffset, &TextGlow::SetGlowUVOffset)
        .Reference("glowImage", &TextGlow::glowImage, &TextGlow::SetGlowImage);
    // The new entry is handed to an engine helper that adds the raw image fields, in place of a
    // chain written out here. A change to that shared set therefore reaches GlowImage without an
    // edit in this file.
    engine::ui::RawImageFields(types.Add<GlowImage>("GlowImage"));
    // The accessors start with a capital while the keys start in lower case, so BorderTileType is
    // reached as "borderTileType". The same holds for Fineness in TessellationEffect below.
    types.Add<TiledSliceEffect>("TiledSliceEffect")
        .Property("borderTileType", &TiledSliceEffect::BorderTileType, &TiledSliceEffect::SetBorderTileType)
        .Property("centerTileType", &TiledSliceEffect::CenterTileType, &TiledSliceEffect::SetCenterTileType);
    types.Add<SimpleTileEffect>("SimpleTileEffect");
    types.Add<SpaceTile>("SpaceTile")
        .Field("scaleFactor", &SpaceTile::scaleFactor)
        .Field("tileSpace", &SpaceTile::tileSpace);
    types.Add<TessellationEffect>("TessellationEffect")
        .Property("fineness", &TessellationEffect::Fineness, &TessellationEffect::SetFineness);
    types.Add<MiddleOutSlice>("MiddleOutSlice")
        .Field("offsetX", &MiddleOutSlice::offsetX)
        .Field("offsetY", &MiddleOutSlice::offsetY);
    // Has the same two keys as MiddleOutSlice above, so only the type name tells their data apart.
    types.Add<RemoveCenter>("RemoveCenter")
        .Field("offsetX", &RemoveCenter::offsetX)
        .Field("offsetY", &RemoveCenter::offsetY);
    types.Add<MirrorEffect>("MirrorEffect")
        .Field("mirrorScale", &MirrorEffect::mirrorScale)
        .Field("mirrorType", &MirrorEffect::mirrorType);
    types.Add<CircleTileEffect>("CircleTileEffect")
        .Field("pivot", &CircleTileEffect::pivot)
        .Field("scaleX", &CircleTileEffect::scaleX)
        .Field("scaleY", &CircleTileEffect::scaleY)
        .Field("angle", &CircleTileEffect::angle)
        .Field("count", &CircleTileEffect::count)
        .Field("startAngle", &CircleTileEffect::startAngle)
        .Field("perspective", &CircleTileEffect::perspective);
    types.Add<TriangleCircleTileEffect>("TriangleCircleTileEffect")
        .Field("count", &TriangleCircleTileEffect::count)
        .Field("angle", &TriangleCircleTileEffect::angle)
        .Field("startAngle", &TriangleCircleTileEffect::startAngle)
        .Field("rotation", &TriangleCircleTileEffect::rotation)
        .Field("uvScale", &TriangleCircleTileEffect::uvScale)
        .Field("uvCurve", &TriangleCircleTileEffect::uvCurve)
        .Field("pivot", &TriangleCircleTileEffect::pivot)
        .Field("fill", &TriangleCircleTileEffect::fill);
    // Registers its own fill and does not reuse the chain of TriangleCircleTileEffect. A key added
    // to one of the two does not appear in the other.
    types.Add<TriangleCircleTileExtend>("TriangleCircleTileExtend")
        .Field("fillAmount", &TriangleCircleTileExtend::fillAmount)
        .Field("fill", &TriangleCircleTileExtend::fill)
        .Field("thickness", &TriangleCircleTileExtend::thickness)
        .Field("segments", &TriangleCircleTileExtend::segments)
        .Field("vertexColor", &TriangleCircleTileExtend::vertexColor);
    // Of the ten keys only points goes through a setter; the other nine are direct members. Most
    // of those members start with a capital and their keys do not: LineThickness is
    // "lineThickness".
    types.Add<UILineRendererEffect>("UILineRendererEffect")
        .Property("points", &UILineRendererEffect::Points, &UILineRendererEffect::SetPoints)
        .Field("lineThickness", &UILineRendererEffect::LineThickness)
        .Field("useMargins", &UILineRendererEffect::UseMargins)
        .Field("margin", &UILineRendererEffect::Margin)
        .Field("relativeSize", &UILineRendererEffect::relativeSize)
        .Field("lineList", &UILineRendererEffect::LineList)
        .Field("lineCaps", &UILineRendererEffect::LineCaps)
        .Field("lineJoins", &UILineRendererEffect::LineJoins)
        .Field("bezierMode", &UILineRendererEffect::BezierMode)
        .Field("bezierSegmentsPerCurve", &UILineRendererEffect::BezierSegmentsPerCurve);
}

// Besides image effects this group holds the joystick, perspective and rotation components.
// Everything in it is a direct member except the colour of ChangeColor, which goes through
// SetColor.
void RegisterImageEffects(engine::templates::TemplateTypes& types) {
    types.Add<ImageFillAmountGradient>("ImageFillAmountGradient")
        .Field("targetImg", &ImageFillAmountGradient::targetImg)
        .Field("duration", &ImageFillAmountGradient::duration)
        .Field("useColor", &ImageFillAmountGradient::useColor);
    types.Add<KWFilledFlicker>("KWFilledFlicker")
        .Field("fillTarget", &KWFilledFlicker::fillTarget)
        .Field("highTarget", &KWFilledFlicker::highTarget)
        .Field("flickerTime", &KWFilledFlicker::flickerTime);
    // Takes the same three keys as KWFilledFlicker, so a block of values for one also has the
    // right keys for the other, and the type name alone decides which component is meant.
    types.Add<ImageFilledFade>("ImageFilledFade")
        .Field("fillTarget", &ImageFilledFade::fillTarget)
        .Field("highTarget", &ImageFilledFade::highTarget)
        .Field("flickerTime", &ImageFilledFade::flickerTime);
    types.Add<Flicker>("Flicker")
        .Field("lowAlpha", &Flicker::lowAlpha)
        .Field("highAlpha", &Flicker::highAlpha)
        .Field("interval", &Flicker::interval)
        .Field("delayMinTime", &Flicker::delayMinTime)
        .Field("delayMaxTime", &Flicker::delayMaxTime)
        .Field("flickerTimes", &Flicker::flickerTimes);
    types.Add<ChangeColor>("ChangeColor").Property("color", &ChangeColor::color, &ChangeColor::SetColor);
    types.Add<ImageFillBind>("ImageFillBind")
        .Field("bind", &ImageFillBind::bind)
        .Field("bindSlider", &ImageFillBind::bindSlider)
        .Field("offsetMin", &ImageFillBind::offsetMin)
        .Field("offsetMax", &ImageFillBind::offsetMax);
    // The key imageEdgeOffest keeps the member's spelling, and templates must match it.
    types.Add<RectArcFill>("RectArcFill")
        .Field("fillImage", &RectArcFill::fillImage)
        .Field("fillAmount", &RectArcFill::fillAmount)
        .Field("angleFrom", &RectArcFill::angleFrom)
        .Field("angleTo", &RectArcFill::angleTo)
        .Field("rectSize", &RectArcFill::rectSize)
        .Field("radius", &RectArcFill::radius)
        .Field("topZRotOffset", &RectArcFill::topZRotOffset)
        .Field("imageEdgeOffest", &RectArcFill::imageEdgeOffest)
        .Field("topImage", &RectArcFill::topImage);
    types.Add<ImageArrowMove>("ImageArrowMove")
        .Field("duration", &ImageArrowMove::duration)
        .Field("moveColor", &ImageArrowMove::moveColor);
    types.Add<JoystickEffect>("JoystickEffect")
        .Field("zone", &JoystickEffect::zone)
        .Field("knob", &JoystickEffect::knob)
        .Field("arrowTrans", &JoystickEffect::arrowTrans)
        .Field("pressedObj", &JoystickEffect::pressedObj)
        .Field("arrowRadius", &JoystickEffect::arrowRadius)
        .Field("arrowPowerPercent", &JoystickEffect::arrowPowerPercent);
    // Its zone and knob are registered independently of those of JoystickEffect above. Nothing
    // here links the two components, so a template that uses both sets the pair on each.
    types.Add<Joystick>("Joystick")
        .Field("zone", &Joystick::zone)
        .Field("knob", &Joystick::knob)
        .Field("touchArea", &Joystick::touchArea)
        .Field("touchAreaExtend", &Joystick::touchAreaExtend)
        .Field("zoneRadius", &Joystick::zoneRadius)
        .Field("knobRadius", &Joystick::knobRadius)
        .Field("deadZoneStyle", &Joystick::deadZoneStyle)
        .Field("deadZone", &Joystick::deadZone)
        .Field("pressFollow", &Joystick::pressFollow)
        .Field("limitZoneInTouchArea", &Joystick::limitZoneInTouchArea)
        .Field("limitZoneInScreen", &Joystick::limitZoneInScreen)
        .Field("limitKnobInZone", &Joystick::limitKnobInZone)
        .Field("debugGraphic", &Joystick::debugGraphic)
        .Field("groupName", &Joystick::groupName);
    types.Add<PerspectiveSimulation>("PerspectiveSimulation");
    // InvertAcc is the one key in this file that starts with a capital. JSON keys are
    // case-sensitive, so "invertAcc" would be a different key.
    types.Add<PerspectiveLayer>("PerspectiveLayer")
        .Field("disableInBattle", &PerspectiveLayer::disableInBattle)
        .Field("positionScale", &PerspectiveLayer::positionScale)
        .Field("rotationScale", &PerspectiveLayer::rotationScale)
        .Field("margin", &PerspectiveLayer::margin)
        .Field("maxAcc", &PerspectiveLayer::maxAcc)
        .Field("InvertAcc", &PerspectiveLayer::InvertAcc)
        .Field("offsetSensitive", &PerspectiveLayer::offsetSensitive)
        .Field("damping", &PerspectiveLayer::damping)
        .Field("lookat", &PerspectiveLayer::lookat);
    types.Add<GameObjectRotate>("GameObjectRotate")
        .Field("speedFactor", &GameObjectRotate::speedFactor)
        .Field("axis", &GameObjectRotate::axis);
    // Both the type name and its key spelling follow the class as declared, so templates refer to
    // it as "UI3DCamraEffect".
    types.Add<UI3DCamraEffect>("UI3DCamraEffect")
        .Field("material", &UI3DCamraEffect::material)
        .Field("glowDistance", &UI3DCamraEffect::glowDistance)
        .Field("glowBrightness", &UI3DCamraEffect::glowBrightness)
        .Field("glowRoughness", &UI3DCamraEffect::glowRoughness);
}

}  // namespace

// The helpers above have internal linkage, so this is the only way to reach them from other code.
// A new helper has to be called here or its types stay unregistered, and a new type belongs in
// just one helper.
void RegisterEffectTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterEntranceAndIndicators(types);
    RegisterMeshEffects(types);
    RegisterImageEffects(types);
}

}  // namespace kestrow::ui
