#pragma once
// Small components the UI templates rely on: depth and sorting, a raycaster with a fixed camera
// and a hook, depth scaling with the screen, rows of copies, size following, the invisible
// touch-catcher, scene-load survival, the UI root and two markers.

#include <functional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Callback.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// A UI particle item on the object: tells when its effect has loaded.
class IUIParticleItem {
public:
    virtual ~IUIParticleItem() = default;
    virtual bool effectLoaded() const = 0;
    // Calls `loaded` once the effect has loaded (at once when it has).
    virtual void OnEffectLoaded(std::function<void()> loaded) = 0;
};

class UIDepth : public engine::Cloneable<UIDepth> {
public:
    UIDepth();

    int depth = 1;
    bool isParticle = true;
    int originalDepth() const {
        KESTROW_PATCHABLE(UIDepth, originalDepth);
        return m_originalDepth;
    }

    void SetDepth(int value);
    void ResetDepth();

protected:
    void Awake() override;
    void Start() override;

private:
    void Refresh();

    int m_originalDepth = 1;
};

class UIRaycaster : public engine::Cloneable<UIRaycaster, engine::ui::GraphicRaycaster> {
public:
    UIRaycaster();

    std::function<void(const engine::ui::PointerEventData&, std::vector<engine::ui::RaycastResult>&,
                       UIRaycaster&)>
        raycastCallback;

    int sortOrderPriority() const override;
    KESTROW_BASE_CALL(engine::ui::GraphicRaycaster, sortOrderPriority)
    engine::Camera* eventCamera() const override;
    KESTROW_BASE_CALL(engine::ui::GraphicRaycaster, eventCamera)
    void Raycast(const engine::ui::PointerEventData& eventData,
                 std::vector<engine::ui::RaycastResult>& results) override;
    KESTROW_BASE_CALL(engine::ui::GraphicRaycaster, Raycast)

private:
    mutable engine::Handle<engine::Camera> m_targetCamera;
    mutable bool m_cameraTaken{false};
};

class UIZAdapter : public engine::Cloneable<UIZAdapter> {
public:
    UIZAdapter();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float m_rawZ = 0.0f;
    int m_lastW = 0;
    int m_lastH = 0;
};

class UIRepeat : public engine::Cloneable<UIRepeat> {
public:
    enum class ChildAlignment { Left = 0, Center = 1, Right = 2 };

    UIRepeat();

    engine::Handle<engine::GameObject> templateObject;
    engine::Vector2 space;
    ChildAlignment align = ChildAlignment::Left;
    bool useTemplate = false;

    int repeatCount() const {
        KESTROW_PATCHABLE(UIRepeat, repeatCount);
        return m_repeatCount;
    }
    void SetRepeatCount(int count);
    const std::vector<engine::Handle<engine::GameObject>>& items() const {
        KESTROW_PATCHABLE(UIRepeat, items);
        return m_items;
    }
    void Refresh();

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_items;
    int m_repeatCount = 0;
};

class ResizeByRectTransform : public engine::Cloneable<ResizeByRectTransform> {
public:
    ResizeByRectTransform();

    engine::Handle<engine::ui::RectTransform> targetRectTransform;
    bool isResetPos = false;
    engine::ui::RectTransform* selfRect();

protected:
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<engine::ui::RectTransform> m_selfRect;
};

// Draws nothing; an area that only catches touches.
class NonDrawingGraphic : public engine::Cloneable<NonDrawingGraphic, engine::ui::MaskableGraphic> {
public:
    NonDrawingGraphic();
    void SetMaterialDirty() override { KESTROW_PATCHABLE(NonDrawingGraphic, SetMaterialDirty); }
    KESTROW_BASE_CALL(engine::ui::MaskableGraphic, SetMaterialDirty)
    void SetVerticesDirty() override { KESTROW_PATCHABLE(NonDrawingGraphic, SetVerticesDirty); }
    KESTROW_BASE_CALL(engine::ui::MaskableGraphic, SetVerticesDirty)

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

class DontDestory : public engine::Cloneable<DontDestory> {
protected:
    void Start() override;
};

class UIRoot : public engine::Cloneable<UIRoot> {
public:
    engine::ui::Canvas* canvas() const {
        KESTROW_PATCHABLE(UIRoot, canvas);
        return m_canvas.Get();
    }

protected:
    void Start() override;

private:
    engine::Handle<engine::ui::Canvas> m_canvas;
};

class GlowPanel : public engine::Cloneable<GlowPanel> {};
class KeepSortingOrder : public engine::Cloneable<KeepSortingOrder> {};

}  // namespace kestrow::ui
