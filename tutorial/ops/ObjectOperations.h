#pragma once
// The operations that change what the player sees while a step runs: show, fill, lay out and pin
// a control of a screen (or a clone of a tutorial screen's reusable template) to another, and the
// highlight mask with its cut-out. Every look-up that finds nothing leaves the operation not
// done; the step tries again at its next update.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/ops/OperationHost.h"

namespace kestrow::ui {
class AutoResize;
}
namespace kestrow::engine::ui {
class Text;
}
namespace kestrow::hall {
class TutorialMask;
class HallTutorialView;
}  // namespace kestrow::hall

namespace kestrow::tutorial {

// Authored texts write a line break as backslash and n: the text with real line breaks.
std::string WithLineBreaks(std::string_view text);

// A child of the operation's own control to set up.
class ChildSetting : public GraphObject {
public:
    enum class ChildType : std::int32_t { None = 0, Image = 1, Text = 2 };

    // Below the own control, segments separated by slashes.
    std::string childName;
    ChildType childType = ChildType::None;
    // A text key for a text, a sprite name for an image.
    std::string content;
    bool changeRect = false;
    bool changeRectSize = false;
    bool changeTransformSize = false;
    bool changeRectPos = false;
    bool needRotate = false;
    // Read and kept; a child is shown or hidden with its operation.
    bool isActive = false;
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 deltaSize{0.0f, 0.0f};
    engine::Vector2 localSize{1.0f, 1.0f};
    engine::Vector2 anchorPos{0.0f, 0.0f};
    engine::Vector3 eulerAngle{0.0f, 0.0f, 0.0f};
    bool setTouchable = false;
    bool needTouch = false;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// The shared base: finding the target control, the child settings, following a target.
class ChangeObjectActive2Operation : public OperationNode, public IPositionFollower {
public:
    std::vector<std::unique_ptr<ChildSetting>> childSettings;
    FindObjectType findObjectType = FindObjectType::None;
    // Shows the own control (or mask); false hides it.
    bool isActive = false;
    FindTargetObjType findTargetObjType = FindTargetObjType::None;
    std::string targetModuleID;
    std::string targetObjectName;
    std::string param;
    // Keeps the own control on the target at every graph update.
    bool followOnUpdate = false;
    std::string selfName;

    engine::Handle<engine::GameObject> targetGameObj;
    engine::Handle<engine::GameObject> selfObj;

    void OnInit() override;
    void OnReset() override;

    // Drops the control references once following ends.
    virtual void OnResetUpdateObj() {}
    // Called by the handler while following.
    void UpdatePos() override {}
    void StopUpdatePos() override;
    bool isMatch(const engine::GameObject* /*element*/) const override { return false; }

    // Finds the target by the look-up kind; with a callback it receives the control and
    // targetGameObj stays. True when a control was found (always for no look-up).
    bool SetTargetGameObj(FindObjectType type, const std::function<void(engine::GameObject*)>& doneCallback);
    // The control registered under `name` in the module's view; remembers the view's
    // self-sizing texts.
    engine::GameObject* GetGameObjectByName(std::string_view moduleID, std::string_view name);
    void SetChildren();
    void TextAutoResize(const engine::ui::Text& text);
    void ResetUpdateObj();

    bool ReadField(GraphField field, GraphFieldReader& in) override;

protected:
    TutorialHandler* handler() const;
    // The world position of `rect` becomes the target's, then `offset` moves its anchored
    // position.
    void PlaceOnTarget(engine::ui::RectTransform& rect, engine::Vector2 offset) const;
    // Step 4 and 5 of laying out: follow, place once, or end an earlier follow of `self`.
    void ApplyTargetRules(engine::GameObject& self, engine::ui::RectTransform& rect, engine::Vector2 offset);

    std::vector<engine::Handle<ui::AutoResize>> m_autoResize;
};

// Shows, fills, lays out and places a control of a module's view.
class ChangeGameObjActive2Operation final : public ChangeObjectActive2Operation {
public:
    std::string selfModuleID;
    bool isChangeSize = false;
    bool isChangeScale = false;
    engine::Vector2 deltaSize;
    engine::Vector3 localScale;
    // Keeps the control's own anchors, pivot and position.
    bool useOriginalRectSet = true;
    engine::Vector2 pos;
    engine::Vector2 offset;
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    bool isText = false;
    bool setTouchable = false;
    bool needTouch = true;
    std::string description;

    engine::Handle<engine::ui::RectTransform> selfRectTransform;

    bool OnProcess() override;
    void OnResetUpdateObj() override;
    void UpdatePos() override;
    bool isMatch(const engine::GameObject* element) const override { return element == selfObj.Get(); }

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    bool InitSelf();
    void SetObjState();
};

// The highlight mask of the hall's (or the battle's) tutorial screen.
class ChangeMaskActive2Operation final : public ChangeObjectActive2Operation {
public:
    bool isInBattle = false;
    bool enableClick = false;
    bool enableDrag = false;
    bool isChangeColor = false;
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    FindObjectType maskTouchObjType = FindObjectType::None;
    bool onlyTouchTarget = false;

    engine::Handle<hall::TutorialMask> mask;
    engine::Handle<engine::ui::RectTransform> rectTransformForShow;
    engine::Handle<engine::ui::RectTransform> rectTransformForTouch;

    // The control whose rectangle lets touches through; every touch look-up overwrites it.
    engine::GameObject* TargetGameObjForTouch() const { return m_targetForTouch.Get(); }
    void SetTargetGameObjForTouch(engine::GameObject* target) { m_targetForTouch = target; }

    void OnInit() override;
    bool OnProcess() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    hall::TutorialMask* FindMask();

    engine::Handle<engine::GameObject> m_targetForTouch;
};

// The same on a clone of a reusable template of the tip tutorial's screen, lent by `objID`.
// `selfName` is a template name, then after a slash the path inside the clone of the control
// whose content is set.
class ChangeTutorialReuseObjOperation final : public ChangeObjectActive2Operation {
public:
    bool isBattle = false;
    std::int32_t objID = 0;
    engine::Vector2 pos;
    engine::Vector2 offset;
    bool isText = false;
    std::string description;

    engine::Handle<hall::HallTutorialView> hallView;
    std::string firstObjName;
    engine::Handle<engine::GameObject> firstObj;
    engine::Handle<engine::ui::RectTransform> firstRectTransform;
    bool reuseDone = false;

    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;
    void OnResetUpdateObj() override;
    void UpdatePos() override;
    bool isMatch(const engine::GameObject* element) const override { return element == firstObj.Get(); }

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    bool FindView();
    void GetClone();
    void FindSelf();
    void ReleaseClone();
    void LayOut();
};

}  // namespace kestrow::tutorial
