#pragma once
// The per-engine canvas update, run once per frame right after LateUpdate:
//   1. root canvases apply their scalers and size and place themselves to the screen;
//   2. queued layout roots rebuild, parents before children (LayoutRebuilder);
//   3. every canvas is walked in hierarchy order: each drawn graphic learns its canvas and depth;
//   4. RectMask2D clipping is applied to the graphics below each mask;
//   5. running colour cross-fades step;
//   6. graphics marked dirty rebuild their mesh and material.
// Every list keeps its capacity, so a steady frame does not allocate.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicAssets.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VertexHelper.h"

namespace kestrow::engine::ui {

class Canvas;
class Graphic;
class RectTransform;
class RectMask2D;
class LayoutGroup;
class BaseRaycaster;
class EventSystem;

class CanvasUpdateRegistry final : public EngineExtension {
public:
    CanvasUpdateRegistry();
    ~CanvasUpdateRegistry() override;

    // The current engine's registry (made on first use).
    static CanvasUpdateRegistry& Current();
    // The current engine's registry if it has one; nullptr during and after shutdown of the last.
    static CanvasUpdateRegistry* TryCurrent();

    void AfterLateUpdate() override { PerformUpdate(); }
    void PerformUpdate();

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return m_canvases; }

    void RegisterGraphic(Graphic& graphic);
    void UnregisterGraphic(Graphic& graphic);
    // Enabled graphics in registration order.
    const std::vector<Graphic*>& graphics() const { return m_graphics; }
    void QueueGraphicRebuild(Graphic& graphic);
    void QueueCrossFade(Graphic& graphic);

    void QueueLayoutRebuild(RectTransform& layoutRoot);
    bool IsLayoutQueued(const RectTransform& layoutRoot) const;
    // Rebuilds every queued layout now.
    void RebuildLayouts();

    LayoutRebuilder& layoutRebuilder() { return m_layoutRebuilder; }
    // Groups are checked every update for children that were activated, deactivated, added or removed.
    void RegisterLayoutGroup(LayoutGroup& group);
    void UnregisterLayoutGroup(LayoutGroup& group);

    void RegisterRaycaster(BaseRaycaster& raycaster);
    void UnregisterRaycaster(BaseRaycaster& raycaster);
    const std::vector<BaseRaycaster*>& raycasters() const { return m_raycasters; }
    // Enabled event systems, in the order they were enabled (the last is current).
    void RegisterEventSystem(EventSystem& eventSystem);
    void UnregisterEventSystem(EventSystem& eventSystem);
    const std::vector<EventSystem*>& eventSystems() const { return m_eventSystems; }

    void RegisterRectMask(RectMask2D& mask);
    void UnregisterRectMask(RectMask2D& mask);

    const MaterialPtr& defaultMaterial() const { return m_defaultMaterial; }
    // The font record of texts that set none.
    const FontPtr& defaultFont() const { return m_defaultFont; }
    // The shared variant of `base` for a stencil depth and colour write (made once per combination).
    MaterialPtr MaskedMaterial(const MaterialPtr& base, int stencilDepth, bool writesColor);

    // Frames run since the registry was made (counts PerformUpdate calls).
    int updateCount() const { return m_updateCount; }

private:
    void PlaceRootCanvases();
    void RebuildQueuedLayouts();
    void AssignDrawOrder();
    void ApplyClipping();
    void StepCrossFades();
    void RebuildGraphics();

    std::vector<Canvas*> m_canvases;
    // The root ones among them, kept while the world's structure and the registered canvases
    // stay as they were (a canvas is registered while enabled).
    std::vector<Canvas*> m_rootCanvases;
    std::uint64_t m_rootsStructure = 0;
    bool m_rootsStale = true;
    std::vector<Graphic*> m_graphics;
    std::vector<Graphic*> m_rebuildQueue;
    std::vector<Handle<Graphic>> m_fading;
    std::vector<Handle<RectTransform>> m_layoutQueue;
    std::vector<Handle<RectTransform>> m_layoutWork;
    std::vector<RectMask2D*> m_rectMasks;
    // The registered masks' objects, sorted, and the graphics with one of them above: both kept
    // while the world's structure and the registered graphics and masks stay as they were.
    std::vector<const Transform*> m_maskHolders;
    std::vector<Graphic*> m_clipCandidates;
    std::uint64_t m_clipStructure = 0;
    bool m_clipStale = true;
    std::vector<BaseRaycaster*> m_raycasters;
    std::vector<EventSystem*> m_eventSystems;
    std::vector<LayoutGroup*> m_layoutGroups;
    LayoutRebuilder m_layoutRebuilder;
    std::vector<std::pair<const Transform*, Canvas*>> m_walk;
    struct MaskedKey {
        const Material* base;
        int depth;
        bool writesColor;
        MaterialPtr material;
    };
    std::vector<MaskedKey> m_maskedMaterials;
    MaterialPtr m_defaultMaterial;
    FontPtr m_defaultFont = std::make_shared<const Font>();
    VertexHelper m_scratch;
    bool m_updating = false;
    int m_updateCount = 0;
    // The draw order is redone when a graphic or canvas comes or goes, or the world's structure
    // version moved on from the one it was made at.
    bool m_drawOrderStale = true;
    std::uint64_t m_drawOrderStructure = 0;
};

}  // namespace kestrow::engine::ui
