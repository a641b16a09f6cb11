/*
 * Applies a tutorial step's changes to the screen: it fills, shows, hides and places a view's
 * control or a pooled clone, and steers the highlight mask. OnProcess works through look-ups and
 * returns false while one of them fails, so a later call starts over or carries on from the
 * handles already found. The shared base finds the target and sets up children; ApplyTargetRules
 * then either places the control once or registers the operation with the TutorialHandler, which
 * goes on calling UpdatePos.
 */
#include "tutorial/ops/ObjectOperations.h"

#include <algorithm>

#include "app/modules/Modules.h"
#include "app/modules/View.h"
#include "app/text/LT.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/HallTutorialModule.h"
#include "hall/shell/TutorialMask.h"
#include "tutorial/BattleTutorialModule.h"
#include "tutorial/Helper.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/GameQueries.h"
#include "ui/TextEffects.h"
#include "ui/UIImage.h"

namespace kestrow::tutorial {

// Scans left to right and swaps each backslash-n pair for one newline, so the four characters a,
// backslash, n, b become three. A backslash at the very end, or before a character other than n,
// is copied unchanged. Converting a text again changes nothing, which matters because callers
// store the result back and repeat the call on a retry.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// Strips spaces, tabs, carriage returns and newlines at both ends; a text of nothing else comes
// back empty. Two spaces, ab and one space give first 2 and last 3, so 3 - 2 + 1 = 2 characters
// are kept.
std::string TrimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

engine::ui::RectTransform* RectOf(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void SetTouchableGraphic(engine::GameObject& go, bool needTouch) {
    if (auto* graphic = go.GetComponent<engine::ui::Graphic>()) {
        graphic->SetRaycastTarget(needTouch);
    }
}

}  // namespace

bool ChildSetting::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::childName:
            childName = in.String();
            return true;
        case GraphField::childType:
            childType = static_cast<ChildType>(in.Int32());
            return true;
        case GraphField::content:
            content = in.String();
            return true;
        case GraphField::changeRect:
            changeRect = in.Bool();
            return true;
        case GraphField::changeRectSize:
            changeRectSize = in.Bool();
            return true;
        case GraphField::changeTransformSize:
            changeTransformSize = in.Bool();
            return true;
        case GraphField::changeRectPos:
            changeRectPos = in.Bool();
            return true;
        case GraphField::needRotate:
            needRotate = in.Bool();
            return true;
        case GraphField::isActive:
            isActive = in.Bool();
            return true;
        case GraphField::anchorMin:
            anchorMin = in.Vector2();
            return true;
        case GraphField::anchorMax:
            anchorMax = in.Vector2();
            return true;
        case GraphField::pivot:
            pivot = in.Vector2();
            return true;
        case GraphField::deltaSize:
            deltaSize = in.Vector2();
            return true;
        case GraphField::localSize:
            localSize = in.Vector2();
            return true;
        case GraphField::anchorPos:
            anchorPos = in.Vector2();
            return true;
        case GraphField::eulerAngle:
            eulerAngle = in.Vector3();
            return true;
        case GraphField::setTouchable:
            setTouchable = in.Bool();
            return true;
        case GraphField::needTouch:
            needTouch = in.Bool();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

// ---------------------------------------------------------------- the shared base

bool ChangeObjectActive2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::childSettings:
            childSettings = in.List<ChildSetting>();
            return true;
        case GraphField::findObjectType:
            findObjectType = static_cast<FindObjectType>(in.Int32());
            return true;
        case GraphField::isActive:
            isActive = in.Bool();
            return true;
        case GraphField::findTargetObjType:
            findTargetObjType = static_cast<FindTargetObjType>(in.Int32());
            return true;
        case GraphField::targetModuleID:
            targetModuleID = in.String();
            return true;
        case GraphField::targetObjectName:
            targetObjectName = in.String();
            return true;
        case GraphField::param:
            param = in.String();
            return true;
        case GraphField::followOnUpdate:
            followOnUpdate = in.Bool();
            return true;
        case GraphField::selfName:
            selfName = in.String();
            return true;
        default:
            // Fields not listed above go on to OperationNode. In the same way a subclass has to
            // forward its own default case to this method, or the shared fields would go unread.
            return OperationNode::ReadField(field, in);
    }
}

TutorialHandler* ChangeObjectActive2Operation::handler() const {
    return tutorialObj != nullptr ? HandlerOf(*tutorialObj) : nullptr;
}

void ChangeObjectActive2Operation::OnInit() {
    OperationNode::OnInit();
}

void ChangeObjectActive2Operation::OnReset() {
    // A showing operation that follows its target keeps both: the handler goes on moving it.
    if (!isActive || findTargetObjType == FindTargetObjType::None || !followOnUpdate) {
        // The target and the subclass's own handles go together: UpdatePos needs both, and with
        // either gone it moves nothing.
        targetGameObj = {};
        OnResetUpdateObj();
    }
    m_autoResize.clear();
    OperationNode::OnReset();
}

void ChangeObjectActive2Operation::StopUpdatePos() {
    targetGameObj = {};
    OnResetUpdateObj();
}

void ChangeObjectActive2Operation::ResetUpdateObj() {
    targetGameObj = {};
    OnResetUpdateObj();
}

bool ChangeObjectActive2Operation::SetTargetGameObj(
    FindObjectType type, const std::function<void(engine::GameObject*)>& doneCallback) {
    engine::GameObject* found = nullptr;
    // The kind of look-up comes from findTargetObjType, while the type argument is used only by
    // the Function case. Two calls with different types therefore look for the same control under
    // Name.
    switch (findTargetObjType) {
        case FindTargetObjType::None:
            // No target is wanted, which counts as success; clearing keeps a control from an
            // earlier run from being used for placing.
            targetGameObj = {};
            return true;
        case FindTargetObjType::Name:
            found = GetGameObjectByName(targetModuleID, targetObjectName);
            break;
        case FindTargetObjType::Function:
            if (tutorialObj != nullptr) {
                found = TutorialQueries::GetGameObjectInModule(tutorialObj->context(), targetModuleID, param,
                                                               type);
            }
            break;
    }
    if (doneCallback) {
        doneCallback(found);
    } else {
        targetGameObj = found;
    }
    return found != nullptr;
}

engine::GameObject* ChangeObjectActive2Operation::GetGameObjectByName(std::string_view moduleID,
                                                                      std::string_view name) {
    if (tutorialObj == nullptr) {
        return nullptr;
    }
    app::View* view = Helper::GetViewFromModuleID(tutorialObj->context(), moduleID);
    if (view == nullptr) {
        return nullptr;
    }
    // Replaces the list with the self-sizing texts of this view. A call for another view drops the
    // earlier ones, so TextAutoResize works only for the view found last.
    m_autoResize.clear();
    for (ui::AutoResize* resize : view->gameObject().GetComponentsInChildren<ui::AutoResize>(true)) {
        m_autoResize.emplace_back(resize);
    }
    return Helper::GetGameObjectInViewByName(view, name);
}

// Call this after the text was set, so that the resize works on the new text. Entries are matched
// by the address of the text they refer to, and handles whose component is gone are skipped.
void ChangeObjectActive2Operation::TextAutoResize(const engine::ui::Text& text) {
    for (const auto& resize : m_autoResize) {
        if (ui::AutoResize* r = resize.Get(); r != nullptr && r->referText.Get() == &text) {
            r->ForceUpdate();
        }
    }
}

// Works on the children of selfObj, so it needs that handle set first and does nothing without it.
// A child that is not found is skipped and the remaining settings still apply.
void ChangeObjectActive2Operation::SetChildren() {
    engine::GameObject* self = selfObj.Get();
    if (self == nullptr) {
        return;
    }
    for (const auto& setting : childSettings) {
        engine::Transform* childTransform = self->transform().Find(setting->childName);
        if (childTransform == nullptr) {
            continue;
        }
        engine::GameObject& child = childTransform->gameObject();
        if (!isActive) {
            child.SetActive(false);
            continue;
        }
        child.SetActive(true);
        if (setting->childType == ChildSetting::ChildType::Text) {
            setting->content = WithLineBreaks(TrimmedText(setting->content));
            if (auto* text = child.GetComponent<engine::ui::Text>()) {
                text->SetText(app::LT::GetText(setting->content));
                TextAutoResize(*text);
            }
        } else if (setting->childType == ChildSetting::ChildType::Image) {
            setting->content = TrimmedText(setting->content);
            if (auto* image = child.GetComponent<ui::Image>()) {
                image->SetSprite(setting->content, false);
            }
        }
        if (auto* rect = child.GetComponent<engine::ui::RectTransform>()) {
            // Each flag guards its own group of values, so a child keeps whatever its setting does
            // not ask to change. These groups need a RectTransform; scale and rotation below go
            // through the plain transform and apply without one.
            if (setting->changeRect) {
                rect->SetAnchorMin(setting->anchorMin);
                rect->SetAnchorMax(setting->anchorMax);
                rect->SetPivot(setting->pivot);
            }
            if (setting->changeRectSize) {
                rect->SetSizeDelta(setting->deltaSize);
            }
            if (setting->changeRectPos) {
                rect->SetAnchoredPosition(setting->anchorPos);
            }
        }
        if (setting->changeTransformSize) {
            child.transform().SetLocalScale({setting->localSize.x, setting->localSize.y, 0.0f});
        }
        if (setting->needRotate) {
            child.transform().SetLocalEulerAngles(setting->eulerAngle);
        }
        if (setting->setTouchable) {
            SetTouchableGraphic(child, setting->needTouch);
        }
    }
}

// Starts from the target's position on each call, so repeated calls do not add up the offset. If
// the anchored position reads (120, 40) once the control lies on the target, an offset of (0, -30)
// leaves it at (120, 10), and the next call gives the same while the target stands still. Without
// a target the rectangle stays where it is.
void ChangeObjectActive2Operation::PlaceOnTarget(engine::ui::RectTransform& rect,
                                                 engine::Vector2 offset) const {
    const engine::GameObject* target = targetGameObj.Get();
    if (target == nullptr) {
        return;
    }
    rect.transform().SetPosition(target->transform().position());
    rect.SetAnchoredPosition(rect.anchoredPosition() + offset);
}

void ChangeObjectActive2Operation::ApplyTargetRules(engine::GameObject& self, engine::ui::RectTransform& rect,
                                                    engine::Vector2 offset) {
    TutorialHandler* h = handler();
    if (findTargetObjType == FindTargetObjType::None) {
        if (h != nullptr) {
            // An earlier operation may still be keeping this control on its target; unless that
            // follow ends, the next update would undo the position just laid out.
            h->RemoveUpdatePos(&self);
        }
        return;
    }
    if (!targetGameObj) {
        return;
    }
    if (followOnUpdate) {
        if (h != nullptr) {
            // Removing first keeps an earlier follow of the same control from remaining beside the
            // new one. The control is not moved here: that waits for the handler's first UpdatePos
            // call.
            h->RemoveUpdatePos(&self);
            h->AddUpdatePos(this);
        }
        return;
    }
    PlaceOnTarget(rect, offset);
    if (h != nullptr) {
        h->RemoveUpdatePos(&self);
    }
}

// ---------------------------------------------------------------- a control of a module's view

bool ChangeGameObjActive2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::selfModuleID:
            selfModuleID = in.String();
            return true;
        case GraphField::isChangeSize:
            isChangeSize = in.Bool();
            return true;
        case GraphField::isChangeScale:
            isChangeScale = in.Bool();
            return true;
        case GraphField::deltaSize:
            deltaSize = in.Vector2();
            return true;
        case GraphField::localScale:
            localScale = in.Vector3();
            return true;
        case GraphField::useOriginalRectSet:
            useOriginalRectSet = in.Bool();
            return true;
        case GraphField::pos:
            pos = in.Vector2();
            return true;
        case GraphField::offset:
            offset = in.Vector2();
            return true;
        case GraphField::anchorMin:
            anchorMin = in.Vector2();
            return true;
        case GraphField::anchorMax:
            anchorMax = in.Vector2();
            return true;
        case GraphField::pivot:
            pivot = in.Vector2();
            return true;
        case GraphField::isText:
            isText = in.Bool();
            return true;
        case GraphField::setTouchable:
            setTouchable = in.Bool();
            return true;
        case GraphField::needTouch:
            needTouch = in.Bool();
            return true;
        case GraphField::description:
            description = in.String();
            return true;
        default:
            return ChangeObjectActive2Operation::ReadField(field, in);
    }
}

// A failed look-up leaves the operation unfinished, and the next call begins again with InitSelf,
// so text, children and visibility are applied once more. Hiding needs no target and ends after
// InitSelf.
bool ChangeGameObjActive2Operation::OnProcess() {
    if (!InitSelf()) {
        return false;
    }
    if (isActive) {
        if (!SetTargetGameObj(findObjectType, {})) {
            return false;
        }
        SetObjState();
    }
    return true;
}

bool ChangeGameObjActive2Operation::InitSelf() {
    // This look-up also loads m_autoResize for the control's own view. The text and child set-up
    // below relies on that list, so it must come before the target look-up, which can replace it.
    selfObj = GetGameObjectByName(selfModuleID, selfName);
    engine::GameObject* self = selfObj.Get();
    if (self == nullptr) {
        return false;
    }
    if (!isActive) {
        self->SetActive(false);
        if (TutorialHandler* h = handler()) {
            h->RemoveUpdatePos(self);
        }
        return true;
    }
    if (isText) {
        description = WithLineBreaks(description);
        if (auto* text = self->GetComponent<engine::ui::Text>()) {
            text->SetText(app::LT::GetText(description));
            TextAutoResize(*text);
        }
    }
    if (setTouchable) {
        SetTouchableGraphic(*self, needTouch);
    }
    SetChildren();
    // Comes last, so a hidden control appears with its text, touch setting and children already in
    // place.
    self->SetActive(true);
    return true;
}

void ChangeGameObjActive2Operation::SetObjState() {
    engine::GameObject* self = selfObj.Get();
    if (self == nullptr) {
        return;
    }
    selfRectTransform = RectOf(self);
    engine::ui::RectTransform* rect = selfRectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    if (!useOriginalRectSet) {
        rect->SetAnchorMax(anchorMax);
        rect->SetAnchorMin(anchorMin);
        rect->SetPivot(pivot);
        // With pos (100, 50) and offset (10, -20) the anchored position becomes (110, 30). If the
        // control is then placed on a target, PlaceOnTarget replaces this position and adds offset
        // to the target's, so offset counts once and pos drops out.
        rect->SetAnchoredPosition(pos + offset);
    }
    if (isChangeSize) {
        rect->SetSizeDelta(deltaSize);
    }
    if (isChangeScale) {
        self->transform().SetLocalScale(localScale);
    }
    ApplyTargetRules(*self, *rect, offset);
}

void ChangeGameObjActive2Operation::UpdatePos() {
    if (engine::ui::RectTransform* rect = selfRectTransform.Get()) {
        PlaceOnTarget(*rect, offset);
    }
}

void ChangeGameObjActive2Operation::OnResetUpdateObj() {
    selfObj = {};
    selfRectTransform = {};
}

// ---------------------------------------------------------------- the highlight mask

bool ChangeMaskActive2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::isInBattle:
            isInBattle = in.Bool();
            return true;
        case GraphField::enableClick:
            enableClick = in.Bool();
            return true;
        case GraphField::enableDrag:
            enableDrag = in.Bool();
            return true;
        case GraphField::isChangeColor:
            isChangeColor = in.Bool();
            return true;
        case GraphField::color:
            color = in.Color();
            return true;
        case GraphField::maskTouchObjType:
            maskTouchObjType = static_cast<FindObjectType>(in.Int32());
            return true;
        case GraphField::onlyTouchTarget:
            onlyTouchTarget = in.Bool();
            return true;
        default:
            return ChangeObjectActive2Operation::ReadField(field, in);
    }
}

void ChangeMaskActive2Operation::OnInit() {
    ChangeObjectActive2Operation::OnInit();
    // One look-up kind given: both use it.
    if (findObjectType == FindObjectType::None) {
        findObjectType = maskTouchObjType;
    }
    // Has an effect only when findObjectType alone was given; with both None, both stay None.
    if (maskTouchObjType == FindObjectType::None) {
        maskTouchObjType = findObjectType;
    }
}

// Looks the mask up again at each call and stores it in mask. When the view is not found, or is of
// another type so that the cast gives null, the result is the mask from an earlier call, if it
// still exists.
hall::TutorialMask* ChangeMaskActive2Operation::FindMask() {
    if (tutorialObj == nullptr) {
        return mask.Get();
    }
    if (isInBattle) {
        auto* view = dynamic_cast<BattleTutorialView*>(
            Helper::GetViewFromModuleID(tutorialObj->context(), app::Modules::BattleTutorial));
        if (view != nullptr) {
            mask = view->arrowMask;
        }
    } else {
        auto* view = dynamic_cast<hall::HallTutorialView*>(
            Helper::GetViewFromModuleID(tutorialObj->context(), app::Modules::HallTutorial));
        if (view != nullptr) {
            mask = view->mask;
            // The overlay is made with the hall but opens only when a mask is first wanted.
            framework::GameFacade* registry = tutorialObj->context().registryOrNull();
            // Hiding the mask does not open the screen. The request is made again at each call
            // while the view is inactive, and the mask is returned without waiting for it.
            if (isActive && registry != nullptr && !view->gameObject().activeSelf()) {
                registry->ShowModule(std::string(app::Modules::HallTutorial));
            }
        }
    }
    return mask.Get();
}

bool ChangeMaskActive2Operation::OnProcess() {
    hall::TutorialMask* shown = FindMask();
    if (shown == nullptr) {
        return false;
    }
    if (!isActive) {
        shown->gameObject().SetActive(false);
        return true;
    }
    shown->gameObject().SetActive(true);
    // The battle screen's mask lies under its arrow's root, which its own arrow request shows: shown
    // alone it would stay hidden.
    for (engine::Transform* up = shown->transform().parent();
         up != nullptr && !shown->gameObject().activeInHierarchy(); up = up->parent()) {
        // Climbs one parent at a time and stops once the mask is active in the hierarchy: with
        // only the grandparent inactive, the parent is set active to no effect, then the
        // grandparent, and higher ancestors are left alone.
        up->gameObject().SetActive(true);
    }
    // Both look-ups run before either result is tested, so a failure of one does not keep the
    // other from being refreshed. The callback sends the second control to m_targetForTouch,
    // leaving targetGameObj as the one to show.
    const bool showFound = SetTargetGameObj(findObjectType, {});
    const bool touchFound =
        SetTargetGameObj(maskTouchObjType, [this](engine::GameObject* found) { m_targetForTouch = found; });
    if (!showFound || !touchFound) {
        return false;
    }
    rectTransformForShow = RectOf(targetGameObj.Get());
    rectTransformForTouch = RectOf(m_targetForTouch.Get());
    if (isChangeColor) {
        shown->SetColor(color);
    } else {
        // The mask belongs to the view and is shared by operations, so a colour set by an earlier
        // one would otherwise remain.
        shown->ResetColor();
    }
    shown->enableClick = enableClick;
    shown->enableDrag = enableDrag;
    // Following is left to the mask itself: this operation registers nothing with the handler and
    // passes the flag on instead.
    shown->followOnUpdate = followOnUpdate;
    shown->SetTarget(rectTransformForShow.Get(), rectTransformForTouch.Get(), onlyTouchTarget);
    return true;
}

// ---------------------------------------------------------------- a clone of a reusable template

bool ChangeTutorialReuseObjOperation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::isBattle:
            isBattle = in.Bool();
            return true;
        case GraphField::objID:
            objID = in.Int32();
            return true;
        case GraphField::pos:
            pos = in.Vector2();
            return true;
        case GraphField::offset:
            offset = in.Vector2();
            return true;
        case GraphField::isText:
            isText = in.Bool();
            return true;
        case GraphField::description:
            description = in.String();
            return true;
        default:
            return ChangeObjectActive2Operation::ReadField(field, in);
    }
}

bool ChangeTutorialReuseObjOperation::FindView() {
    // The battle tutorial screen is not in this client: a battle clone is never found.
    if (tutorialObj != nullptr && !isBattle) {
        hallView = dynamic_cast<hall::HallTutorialView*>(
            Helper::GetViewFromModuleID(tutorialObj->context(), app::Modules::HallTutorial));
    }
    return static_cast<bool>(hallView);
}

// The clone is asked for by template name and objID, the same pair ReleaseClone uses. A hiding
// operation therefore names the same clone as a showing one when both values agree, whatever path
// follows the slash in selfName.
void ChangeTutorialReuseObjOperation::GetClone() {
    hall::HallTutorialView* view = hallView.Get();
    hall::TutorialViewReuseObject* pool = view != nullptr ? view->reuseObjHandler() : nullptr;
    if (pool != nullptr) {
        firstObj = pool->GetClone(firstObjName, objID);
    }
}

void ChangeTutorialReuseObjOperation::FindSelf() {
    engine::GameObject* clone = firstObj.Get();
    if (clone == nullptr) {
        return;
    }
    // The part before the first slash is the template: for Tip/Panel/Text the slash is at 3, and
    // Panel/Text is searched for in the clone. Without a slash the clone itself is the control. A
    // path that is not found leaves selfObj empty, and OnProcess tries again.
    const auto slash = selfName.find('/');
    if (slash == std::string::npos) {
        selfObj = clone;
    } else {
        engine::Transform* found = clone->transform().Find(std::string_view(selfName).substr(slash + 1));
        selfObj = found != nullptr ? &found->gameObject() : nullptr;
    }
    SetChildren();
}

void ChangeTutorialReuseObjOperation::ReleaseClone() {
    hall::HallTutorialView* view = hallView.Get();
    hall::TutorialViewReuseObject* pool = view != nullptr ? view->reuseObjHandler() : nullptr;
    if (pool == nullptr) {
        return;
    }
    // Only the callback marks the release as done; without a pool, or until it is called,
    // OnProcess keeps asking. It also ends any follow, so the handler does not go on moving a
    // clone that was given back. It captures this, so the operation has to be alive when it runs.
    pool->ReuseGameObject(firstObjName, objID, [this](engine::GameObject* clone) {
        if (TutorialHandler* h = handler()) {
            h->RemoveUpdatePos(clone);
        }
        reuseDone = true;
    });
}

void ChangeTutorialReuseObjOperation::OnEnter(Transition* t) {
    ChangeObjectActive2Operation::OnEnter(t);
    // Has to be set before the calls below, which pass it to the pool. Without a slash, find gives
    // npos and the whole selfName is taken.
    firstObjName = selfName.substr(0, selfName.find('/'));
    FindView();
    if (!isActive) {
        ReleaseClone();
    } else {
        GetClone();
        FindSelf();
    }
}

// Picks up whatever OnEnter could not get, one piece per call: with nothing found yet and each
// look-up succeeding, the first call gets the view, the second the clone, the third the control,
// and the fourth sets text and layout. If entry found all of them, the first call goes straight to
// the text.
bool ChangeTutorialReuseObjOperation::OnProcess() {
    if (!hallView) {
        FindView();
        return false;
    }
    if (!isActive) {
        if (reuseDone) {
            return true;
        }
        ReleaseClone();
        return reuseDone;
    }
    if (!firstObj) {
        GetClone();
        return false;
    }
    if (!selfObj) {
        FindSelf();
        return false;
    }
    if (isText) {
        description = WithLineBreaks(description);
        if (auto* text = selfObj.Get()->GetComponent<engine::ui::Text>()) {
            text->SetText(app::LT::GetText(description));
        }
    }
    if (!SetTargetGameObj(findObjectType, {})) {
        return false;
    }
    LayOut();
    return true;
}

// Moves the whole clone, while the text went to selfObj, which may lie deeper inside it.
void ChangeTutorialReuseObjOperation::LayOut() {
    if (!firstRectTransform) {
        firstRectTransform = RectOf(firstObj.Get());
    }
    engine::ui::RectTransform* rect = firstRectTransform.Get();
    engine::GameObject* clone = firstObj.Get();
    if (rect == nullptr || clone == nullptr) {
        return;
    }
    rect->SetAnchoredPosition(pos + offset);
    ApplyTargetRules(*clone, *rect, offset);
}

void ChangeTutorialReuseObjOperation::UpdatePos() {
    if (engine::ui::RectTransform* rect = firstRectTransform.Get()) {
        PlaceOnTarget(*rect, offset);
    }
}

void ChangeTutorialReuseObjOperation::OnReset() {
    // The base decides whether firstObj and its rectangle are dropped. While following they stay,
    // so UpdatePos can go on moving the clone; the members cleared below belong to one run and go
    // either way.
    ChangeObjectActive2Operation::OnReset();
    selfObj = {};
    hallView = {};
    reuseDone = false;
    firstObjName.clear();
}

// Only forgets the clone; giving it back to the pool is the work of ReleaseClone.
void ChangeTutorialReuseObjOperation::OnResetUpdateObj() {
    firstObj = {};
    firstRectTransform = {};
}

}  // namespace kestrow::tutorial
