/*
 * Fills a template type registry with the widget classes, giving each class a name and tying field
 * names to its members. RegisterWidgetTemplateTypes is the way in and hands the same registry to
 * three helpers, grouped by kind of widget, before adding one last type itself. Each entry is a
 * chain that starts with Add and continues with its fields. The compiler checks the member
 * pointers but not the quoted names, so renaming a member leaves its string as it was and the two
 * have to be kept in step by hand.
 */
#include "ui/widgets/WidgetTemplateTypes.h"

#include "engine/ui/UiTemplateTypes.h"
#include "ui/Radio.h"
#include "ui/widgets/AnimatedWidgets.h"
#include "ui/widgets/DragAndDrop.h"
#include "ui/widgets/FlappyGroup.h"
#include "ui/widgets/HeroDisplay.h"
#include "ui/widgets/JumpingNumber.h"
#include "ui/widgets/LayoutBinders.h"
#include "ui/widgets/MenuPanel.h"
#include "ui/widgets/PageScroll.h"
#include "ui/widgets/PageScroll2.h"
#include "ui/widgets/PreparationGunItem.h"
#include "ui/widgets/RollGroup.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::ui {
namespace {

namespace tpl = engine::templates;

// Adds the five fields that SelectButtonGroup and NavigationBar have in common. The pointers name
// members of SelectButtonGroup, so G has to be that class or derive from it. Because the builder
// comes back typed for G and not for the base, the caller can go on chaining fields that G alone
// has.
template <class G>
tpl::TypeBuilder<G> GroupFields(tpl::TypeBuilder<G> type) {
    return type.Field("defaultSelectIndex", &SelectButtonGroup::defaultSelectIndex)
        .Field("selectBgTrans", &SelectButtonGroup::selectBgTrans)
        .Field("isCheckAllChildrenButton", &SelectButtonGroup::isCheckAllChildrenButton)
        .Field("isEnableAllSwitchOff", &SelectButtonGroup::isEnableAllSwitchOff)
        .Field("enableRepeatedTrigger", &SelectButtonGroup::enableRepeatedTrigger);
}

// Covers buttons with a selected state, the groups and menus around them, and the radio types. The
// registry is taken by reference, so the entries land in the caller's object and nothing needs to
// be returned.
void RegisterSelection(tpl::TemplateTypes& types) {
    using I = SelectButtonItem;
    // Size, colour, image colour, sprite name and sprite GUID each come as a normal, pressed and
    // selected triple. The image colours list selected before pressed, unlike the other triples,
    // so pair the lines by name and not by position when editing them. A new state would need a
    // line in all five sets.
    types.Add<I>("SelectButtonItem")
        .Field("button", &I::button)
        .Field("isSetNativeSize", &I::isSetNativeSize)
        .Field("selectedTag", &I::selectedTag)
        .Field("targetGraphic", &I::targetGraphic)
        .Field("targetGraphicExt1", &I::targetGraphicExt1)
        .Field("targetGraphicExt2", &I::targetGraphicExt2)
        .Field("targetGraphicExt3", &I::targetGraphicExt3)
        .Field("layoutElement", &I::layoutElement)
        .Field("normalSize", &I::normalSize)
        .Field("pressedSize", &I::pressedSize)
        .Field("selectedSize", &I::selectedSize)
        .Field("targetText", &I::targetText)
        .Field("textChangeContents", &I::textChangeContents)
        .Field("normalColor", &I::normalColor)
        .Field("pressedColor", &I::pressedColor)
        .Field("selectedColor", &I::selectedColor)
        .Field("normalImgColor", &I::normalImgColor)
        .Field("selectedImgColor", &I::selectedImgColor)
        .Field("pressedImgColor", &I::pressedImgColor)
        .Field("normalSpriteName", &I::normalSpriteName)
        .Field("pressedSpriteName", &I::pressedSpriteName)
        .Field("selectedSpriteName", &I::selectedSpriteName)
        .Field("normalSpriteGUID", &I::normalSpriteGUID)
        .Field("pressedSpriteGUID", &I::pressedSpriteGUID)
        .Field("selectedSpriteGUID", &I::selectedSpriteGUID);
    // Field names count per type: selectedTag is registered for SelectButtonItem, HeroDisplay and
    // MenuPanelItem, each time bound to that class's own member.
    types.Add<HeroDisplay>("HeroDisplay")
        .Field("button", &HeroDisplay::button)
        .Field("icon", &HeroDisplay::icon)
        .Field("professionName", &HeroDisplay::professionName)
        .Field("level", &HeroDisplay::level)
        .Field("normalTag", &HeroDisplay::normalTag)
        .Field("selectedTag", &HeroDisplay::selectedTag);
    // The returned builder is dropped because this type has nothing beyond the shared fields.
    GroupFields(types.Add<SelectButtonGroup>("SelectButtonGroup"));
    // The shared fields come first, then the one that NavigationBar adds. A field added to
    // GroupFields reaches both types, while one chained here stays with this type.
    GroupFields(types.Add<NavigationBar>("NavigationBar"))
        .Field("toggleTemplate", &NavigationBar::toggleTemplate);
    types.Add<MenuPanelItem>("MenuPanelItem")
        .Field("selectBtnItem", &MenuPanelItem::selectBtnItem)
        .Field("title", &MenuPanelItem::title)
        .Field("titleShadow", &MenuPanelItem::titleShadow)
        .Field("icon", &MenuPanelItem::icon)
        .Field("selectedTag", &MenuPanelItem::selectedTag)
        .Field("saleTag", &MenuPanelItem::saleTag)
        .Field("saleDesc", &MenuPanelItem::saleDesc)
        .Field("reddotRoot", &MenuPanelItem::reddotRoot);
    types.Add<MenuPanel>("MenuPanel")
        .Field("group", &MenuPanel::group)
        .Field("itemTemplate", &MenuPanel::itemTemplate)
        .Field("lineLeft", &MenuPanel::lineLeft)
        .Field("lineRight", &MenuPanel::lineRight);
    // radioIndex is bound separately for RadioObjects and RadioRectTransform; no shared helper
    // covers the two, so a change to one entry does not carry over to the other.
    types.Add<RadioObjects>("RadioObjects")
        .Field("radioIndex", &RadioObjects::radioIndex)
        .Field("gameObjects", &RadioObjects::gameObjects);
    using R = RadioRectTransform;
    // Three use flags stand beside four values, because the offset is split into offsetMin and
    // offsetMax but has the single flag useOffset.
    types.Add<R>("RadioRectTransform")
        .Field("radioIndex", &R::radioIndex)
        .Field("rectTransform", &R::rectTransform)
        .Field("useAnchorPos", &R::useAnchorPos)
        .Field("useSizeDelta", &R::useSizeDelta)
        .Field("useOffset", &R::useOffset)
        .Field("anchorPosition", &R::anchorPosition)
        .Field("sizeDelta", &R::sizeDelta)
        .Field("offsetMin", &R::offsetMin)
        .Field("offsetMax", &R::offsetMax);
}

// Registers two separate page scrollers along with their tabs, icons and rolling list. PageScroll2
// and PageScroll share no helper: pageSensitive appears in both entries and is bound to a
// different class each time.
void RegisterPaging(tpl::TemplateTypes& types) {
    using P = PageScroll2;
    types.Add<P>("PageScroll2")
        .Field("contentRoot", &P::contentRoot)
        .Field("prePageButton", &P::prePageButton)
        .Field("nextPageButton", &P::nextPageButton)
        .Field("scrollDuration", &P::scrollDuration)
        .Field("pageSensitive", &P::pageSensitive)
        .Field("scrollMethod", &P::scrollMethod)
        .Field("preToPageTop", &P::preToPageTop)
        .Field("activeToFirstPage", &P::activeToFirstPage)
        .Field("combineCount", &P::combineCount)
        .Field("isRecycle", &P::isRecycle);
    types.Add<PageScrollTabs>("PageScrollTabs")
        .Field("selectionGroup", &PageScrollTabs::selectionGroup)
        .Field("selectionTemplate", &PageScrollTabs::selectionTemplate);
    types.Add<PageScrollAutoChange>("PageScrollAutoChange")
        .Field("interval", &PageScrollAutoChange::interval);
    // This type has a scrollSpeed where PageScroll2 has a scrollDuration, so settings written for
    // one do not carry over to the other by name.
    types.Add<PageScroll>("PageScroll")
        .Field("listLayoutGroup", &PageScroll::listLayoutGroup)
        .Field("gridLayoutGroup", &PageScroll::gridLayoutGroup)
        .Field("pageIconGroup", &PageScroll::pageIconGroup)
        .Field("scrollSpeed", &PageScroll::scrollSpeed)
        .Field("pageSensitive", &PageScroll::pageSensitive);
    types.Add<PageIconGroup>("PageIconGroup")
        .Field("parent", &PageIconGroup::parent)
        .Field("itemTemplate", &PageIconGroup::itemTemplate);
    types.Add<RollGroup>("RollGroup")
        .Field("maxItemCount", &RollGroup::maxItemCount)
        .Field("cellSize", &RollGroup::cellSize)
        .Field("itemLifeTime", &RollGroup::itemLifeTime)
        .Field("animationTime", &RollGroup::animationTime)
        .Field("laterWhenFull", &RollGroup::laterWhenFull);
}

// Takes in the widgets that belong to neither of the other two helpers. Most entries list their
// own fields, and two start from a field helper of the engine.
void RegisterSmallWidgets(tpl::TemplateTypes& types) {
    // Add alone registers the name; a type with no fields to expose needs no Field call.
    // DropableArea and FlappyItem are entered in the same way.
    types.Add<DragAndDrop>("DragAndDrop");
    types.Add<DropableArea>("DropableArea");
    // Dropdown is registered as "GameDropdown", the one type here whose registered name differs
    // from its class name. Searching for the class name in quotes will not find it.
    engine::ui::SelectableFields(types.Add<Dropdown>("GameDropdown"));
    types.Add<BoundInScreen>("BoundInScreen")
        .Field("marginLeft", &BoundInScreen::marginLeft)
        .Field("marginRight", &BoundInScreen::marginRight)
        .Field("marginTop", &BoundInScreen::marginTop)
        .Field("marginBottom", &BoundInScreen::marginBottom)
        .Field("waitFramesDoBound", &BoundInScreen::waitFramesDoBound);
    types.Add<RectTransformPosBind>("RectTransformPosBind")
        .Field("target", &RectTransformPosBind::target)
        .Field("worldPos", &RectTransformPosBind::worldPos);
    types.Add<RectTransformSizeBind>("RectTransformSizeBind")
        .Field("src", &RectTransformSizeBind::src)
        .Field("target", &RectTransformSizeBind::target)
        .Field("width", &RectTransformSizeBind::width)
        .Field("height", &RectTransformSizeBind::height)
        .Field("offset", &RectTransformSizeBind::offset)
        .Field("min", &RectTransformSizeBind::min);
    // rewardCount is bound through a getter and a setter instead of a data member, so a value goes
    // in by way of SetRewardCount and whatever that does on a change still happens. Binding a
    // member with Field would bypass it.
    types.Add<RectTransPosAdaptar>("RectTransPosAdaptar")
        .Field("normalPos", &RectTransPosAdaptar::normalPos)
        .Field("singleReward", &RectTransPosAdaptar::singleReward)
        .Field("noneReward", &RectTransPosAdaptar::noneReward)
        .Property("rewardCount", &RectTransPosAdaptar::rewardCount, &RectTransPosAdaptar::SetRewardCount);
    // The engine helper returns the builder, as GroupFields does, so the two fields of this class
    // can be chained after the slider's.
    engine::ui::SliderFields(types.Add<AnimateProgressBar>("AnimateProgressBar"))
        .Field("animLength", &AnimateProgressBar::animLength)
        .Field("valueStep", &AnimateProgressBar::valueStep);
    types.Add<JumpingText>("JumpingText").Field("duration", &JumpingText::duration);
    types.Add<KWItemMove>("KWItemMove").Field("cachedTransform", &KWItemMove::cachedTransform);
    using D = ItemDisplayAniamtion;
    // Position and alpha each have their own delay, duration, start, end and method, so the two
    // animations are timed independently. The quoted name repeats the class's spelling letter for
    // letter; altering the string alone would register the type under another name.
    types.Add<D>("ItemDisplayAniamtion")
        .Field("positionAnimationDelay", &D::positionAnimationDelay)
        .Field("positionAnimationDuration", &D::positionAnimationDuration)
        .Field("startCoordinateY", &D::startCoordinateY)
        .Field("endCoordinateY", &D::endCoordinateY)
        .Field("positionTweenerMethod", &D::positionTweenerMethod)
        .Field("alphaAnimationDelay", &D::alphaAnimationDelay)
        .Field("alphaAnimationDuration", &D::alphaAnimationDuration)
        .Field("startAlpha", &D::startAlpha)
        .Field("endAlpha", &D::endAlpha)
        .Field("alphaTweenerMethod", &D::alphaTweenerMethod);
    // Start, target and duration belong to this type alone; the duration of JumpingText above is a
    // separate member of a separate class.
    types.Add<JumpingNumber>("JumpingNumber")
        .Field("startNumber", &JumpingNumber::startNumber)
        .Field("targetNumber", &JumpingNumber::targetNumber)
        .Field("duration", &JumpingNumber::duration)
        .Field("format", &JumpingNumber::format)
        .Field("normalColor", &JumpingNumber::normalColor)
        .Field("increaseColor", &JumpingNumber::increaseColor)
        .Field("decreaseColor", &JumpingNumber::decreaseColor)
        .Field("jumping", &JumpingNumber::jumping);
    types.Add<TextWithDotMove>("TextWithDotMove")
        .Field("dotInteval", &TextWithDotMove::dotInteval)
        .Field("count", &TextWithDotMove::count)
        .Field("character", &TextWithDotMove::character)
        .Field("emptyWithWhiteSpace", &TextWithDotMove::emptyWithWhiteSpace)
        .Field("text", &TextWithDotMove::text);
    using F = FlappyGroup;
    // Several names here are close to one another but bind different members: flappyEase and
    // itemEase, delay and delayHideAll, delayHideAll and itemDelayHide. Check both halves of a
    // line when adding or moving one, since a string paired with the wrong member of a matching
    // type would still compile.
    types.Add<F>("FlappyGroup")
        .Field("factorX", &F::factorX)
        .Field("factorXReverse", &F::factorXReverse)
        .Field("factorY", &F::factorY)
        .Field("factorYReverse", &F::factorYReverse)
        .Field("duration", &F::duration)
        .Field("flappyType", &F::flappyType)
        .Field("flappyEase", &F::flappyEase)
        .Field("itemEase", &F::itemEase)
        .Field("offset", &F::offset)
        .Field("positionFrom", &F::positionFrom)
        .Field("positionTo", &F::positionTo)
        .Field("pixelPerUnit", &F::pixelPerUnit)
        .Field("includeInacitve", &F::includeInacitve)
        .Field("waitForFrames", &F::waitForFrames)
        .Field("delay", &F::delay)
        .Field("delayHideAll", &F::delayHideAll)
        .Field("itemDelayHide", &F::itemDelayHide)
        .Field("itemReactive", &F::itemReactive);
    types.Add<FlappyItem>("FlappyItem");
}

}  // namespace

// The helpers sit in the unnamed namespace, so other source files can reach these registrations
// only through this function. A new widget needs its header included above, because taking a
// member pointer requires the full class, and an entry in a helper or here.
void RegisterWidgetTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterSelection(types);
    RegisterPaging(types);
    RegisterSmallWidgets(types);
    // Added directly and not through a helper. GunStar begins with a capital in both the string
    // and the member, unlike the fields around it.
    types.Add<PreparationGunItem>("PreparationGunItem")
        .Field("textName", &PreparationGunItem::textName)
        .Field("icon", &PreparationGunItem::icon)
        .Field("textLevel", &PreparationGunItem::textLevel)
        .Field("attention", &PreparationGunItem::attention)
        .Field("qualityBg", &PreparationGunItem::qualityBg)
        .Field("GunStar", &PreparationGunItem::GunStar)
        .Field("tagUp", &PreparationGunItem::tagUp);
}

}  // namespace kestrow::ui
