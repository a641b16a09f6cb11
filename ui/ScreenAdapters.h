#pragma once
// Components that fit fixed layouts to the actual screen: grid cells that follow their holder,
// a layer narrowed clear of a display notch, and a background that covers the virtual screen.

#include "app/ui/UIFaces.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::ui {

class LayoutResolutionAdapter : public engine::Cloneable<LayoutResolutionAdapter> {
public:
    LayoutResolutionAdapter();

    engine::Vector2 sizeOffset;
    engine::Vector2 cellSizeOffset;
    bool fitWidth = false;
    bool fitHeight = false;
    int fitSizeDivCount = 1;
    bool fitConstraint = false;

    bool hasLayoutGroup() const {
        KESTROW_PATCHABLE(LayoutResolutionAdapter, hasLayoutGroup);
        return m_listLayout.Get() != nullptr || m_grid.Get() != nullptr;
    }
    engine::Vector2 cellSize() const;
    void SetCellSize(engine::Vector2 size);
    engine::Vector2 spacing() const;
    void SetSpacing(engine::Vector2 spacing);
    // The list layout's own axis; a grid is vertical when constrained to a fixed column count.
    bool isVertical() const;
    int constraintCount() const;
    void SetConstraintCount(int count);

    void Resize();
    void ResetConstraint();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // The list layout on the same object, else the engine's grid.
    engine::Handle<ListLayoutGroup> m_listLayout;
    engine::Handle<engine::ui::GridLayoutGroup> m_grid;
    engine::Handle<engine::ui::RectTransform> m_cachedRectTransform;
    float m_lastWidth = 0.0f;
    float m_lastHeight = 0.0f;
};

class LiuhaiAdapter : public engine::Cloneable<LiuhaiAdapter>, public app::INotchAdapter {
public:
    LiuhaiAdapter();

    float liuhaiOffset = 10.0f;

    void Adapt() override;
    void Reset() override;

protected:
    void Start() override;
};

class BackgroundAdapter : public engine::Cloneable<BackgroundAdapter> {
public:
    BackgroundAdapter();

    engine::Vector2 rawSize{1920.0f, 1080.0f};
    bool useScale = false;
    float minAspect = 1.7777778f;
    float maxAspect = 1.7777778f;
    bool adapteOnEnable = true;

    void Adapte();
    float aspect() const {
        KESTROW_PATCHABLE(BackgroundAdapter, aspect);
        return m_aspect;
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Check();

    float m_aspect = 0.0f;
};

}  // namespace kestrow::ui
