/*
 * Keeps the engine's lists of UI objects and, on each update, brings layout, draw order, clipping,
 * fades and meshes up to date from them. The Register and Unregister calls maintain lists of raw
 * pointers and set stale flags, while the Queue calls collect work for the next update.
 * PerformUpdate then runs the phases in a fixed order because later ones read earlier results:
 * clipping needs the rects settled by layout and the canvas and depth given by the draw-order
 * walk. Draw order, root canvases and clip candidates are cached, and are redone when their stale
 * flag is set or the hierarchy version differs from the stored one. Raw-pointer lists rely on the
 * matching Unregister call before an object goes away; the layout and fade queues hold handles and
 * skip objects that are gone.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <functional>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"

namespace kestrow::engine::ui {

namespace {
template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    // Removes all copies of the value, keeps the order of the rest, and does nothing when the
    // value is absent, so an Unregister call for something not listed is harmless.
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
// Counts the ancestors: a transform without a parent has depth 0, its grandchild depth 2. The cost
// grows with the depth, as the chain is walked on each call.
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        ++depth;
    }
    return depth;
}
}  // namespace

CanvasUpdateRegistry::CanvasUpdateRegistry() {
    auto material = std::make_shared<Material>();
    material->name = "Default UI Material";
    m_defaultMaterial = std::move(material);
    m_walk.reserve(64);
}

CanvasUpdateRegistry::~CanvasUpdateRegistry() = default;

CanvasUpdateRegistry& CanvasUpdateRegistry::Current() {
    return Engine::Current().Extension<CanvasUpdateRegistry>();
}

CanvasUpdateRegistry* CanvasUpdateRegistry::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindExtension<CanvasUpdateRegistry>() : nullptr;
}

void CanvasUpdateRegistry::RegisterCanvas(Canvas& canvas) {
    // A repeated registration neither adds a second pointer nor marks the caches stale.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
        m_drawOrderStale = true;
        m_rootsStale = true;
    }
}
void CanvasUpdateRegistry::UnregisterCanvas(Canvas& canvas) {
    EraseValue(m_canvases, &canvas);
    // Leaves the cached roots at once instead of at the next refresh, because PlaceRootCanvases
    // may be going through that list when a canvas is dropped.
    EraseValue(m_rootCanvases, &canvas);
    m_drawOrderStale = true;
    m_rootsStale = true;
}

void CanvasUpdateRegistry::RegisterGraphic(Graphic& graphic) {
    // The flag on the graphic stands in for a search of m_graphics, so it must change together
    // with the list.
    if (!graphic.m_registered) {
        graphic.m_registered = true;
        m_graphics.push_back(&graphic);
        m_drawOrderStale = true;
        m_clipStale = true;
    }
}
void CanvasUpdateRegistry::UnregisterGraphic(Graphic& graphic) {
    if (graphic.m_registered) {
        graphic.m_registered = false;
        EraseValue(m_graphics, &graphic);
        m_drawOrderStale = true;
        // m_clipCandidates may still hold this pointer; the flag makes ApplyClipping refill that
        // list before reading it.
        m_clipStale = true;
    }
    // Tested apart from registration, since QueueGraphicRebuild accepts a graphic that is not
    // registered. The queue holds raw pointers, so an entry must not outlive the graphic.
    if (graphic.m_queuedForRebuild) {
        graphic.m_queuedForRebuild = false;
        EraseValue(m_rebuildQueue, &graphic);
    }
}

void CanvasUpdateRegistry::QueueGraphicRebuild(Graphic& graphic) {
    // However often a graphic is marked dirty before the rebuild phase, it gets one queue entry.
    if (!graphic.m_queuedForRebuild) {
        graphic.m_queuedForRebuild = true;
        m_rebuildQueue.push_back(&graphic);
    }
}

void CanvasUpdateRegistry::QueueCrossFade(Graphic& graphic) {
    // The flag stays set until StepCrossFades finds the fade finished. UnregisterGraphic does not
    // touch this queue, so a graphic that is unregistered mid-fade keeps its entry.
    if (!graphic.m_fadeQueued) {
        graphic.m_fadeQueued = true;
        m_fading.emplace_back(&graphic);
    }
}

void CanvasUpdateRegistry::QueueLayoutRebuild(RectTransform& layoutRoot) {
    if (!IsLayoutQueued(layoutRoot)) {
        m_layoutQueue.emplace_back(&layoutRoot);
    }
}

bool CanvasUpdateRegistry::IsLayoutQueued(const RectTransform& layoutRoot) const {
    for (const auto& h : m_layoutQueue) {
        // A handle whose object is gone gives null, which cannot equal the address of a reference,
        // so dead entries do not block a new request.
        if (h.Get() == &layoutRoot) {
            return true;
        }
    }
    return false;
}

void CanvasUpdateRegistry::RegisterLayoutGroup(LayoutGroup& group) {
    if (std::find(m_layoutGroups.begin(), m_layoutGroups.end(), &group) == m_layoutGroups.end()) {
        m_layoutGroups.push_back(&group);
    }
}
void CanvasUpdateRegistry::UnregisterLayoutGroup(LayoutGroup& group) {
    EraseValue(m_layoutGroups, &group);
}

void CanvasUpdateRegistry::RegisterRaycaster(BaseRaycaster& raycaster) {
    if (std::find(m_raycasters.begin(), m_raycasters.end(), &raycaster) == m_raycasters.end()) {
        m_raycasters.push_back(&raycaster);
    }
}
void CanvasUpdateRegistry::UnregisterRaycaster(BaseRaycaster& raycaster) {
    EraseValue(m_raycasters, &raycaster);
}

void CanvasUpdateRegistry::RegisterEventSystem(EventSystem& eventSystem) {
    // Erasing first moves an event system that is registered again to the end, where the current
    // one is expected: with A, B listed, registering A gives B, A.
    EraseValue(m_eventSystems, &eventSystem);
    m_eventSystems.push_back(&eventSystem);
}
void CanvasUpdateRegistry::UnregisterEventSystem(EventSystem& eventSystem) {
    EraseValue(m_eventSystems, &eventSystem);
}

void CanvasUpdateRegistry::RegisterRectMask(RectMask2D& mask) {
    if (std::find(m_rectMasks.begin(), m_rectMasks.end(), &mask) == m_rectMasks.end()) {
        m_rectMasks.push_back(&mask);
        m_clipStale = true;
    }
}
void CanvasUpdateRegistry::UnregisterRectMask(RectMask2D& mask) {
    EraseValue(m_rectMasks, &mask);
    m_clipStale = true;
}

// Looks up a variant by the address of the base, not its contents, so two equal but separate
// materials get separate variants. The base must not be null, because a miss copies it. Entries
// stay in the table for the registry's lifetime.
MaterialPtr CanvasUpdateRegistry::MaskedMaterial(const MaterialPtr& base, int stencilDepth,
                                                 bool writesColor) {
    for (const auto& entry : m_maskedMaterials) {
        if (entry.base == base.get() && entry.depth == stencilDepth && entry.writesColor == writesColor) {
            return entry.material;
        }
    }
    auto material = std::make_shared<Material>(*base);
    material->stencilDepth = stencilDepth;
    material->writesColor = writesColor;
    material->baseMaterial = base;
    m_maskedMaterials.push_back({base.get(), stencilDepth, writesColor, material});
    return material;
}

void CanvasUpdateRegistry::PerformUpdate() {
    // A call made from inside a phase returns here without counting as an update, so the phases do
    // not nest over the shared work lists.
    if (m_updating) {
        return;
    }
    m_updating = true;
    ++m_updateCount;
    // A standard exception from one phase skips the phases after it and is logged; control then
    // reaches the reset of m_updating, so the next update can run.
    try {
        PlaceRootCanvases();
        RebuildLayouts();
        AssignDrawOrder();
        ApplyClipping();
        StepCrossFades();
        RebuildGraphics();
    } catch (const std::exception& e) {
        LogError(std::string("Canvas update: ") + e.what());
    }
    m_updating = false;
}

void CanvasUpdateRegistry::PlaceRootCanvases() {
    // Which canvases are roots changes only with the structure or with the enabled canvases.
    const std::uint64_t structure =
        m_canvases.empty() ? 0 : m_canvases.front()->gameObject().hierarchyVersion();
    if (m_rootsStale || structure != m_rootsStructure) {
        m_rootsStale = false;
        m_rootsStructure = structure;
        m_rootCanvases.clear();
        for (Canvas* canvas : m_canvases) {
            if (canvas->isRootCanvas()) {
                m_rootCanvases.push_back(canvas);
            }
        }
    }
    // Index loop: a placement may register or drop a canvas.
    for (std::size_t i = 0; i < m_rootCanvases.size(); ++i) {
        Canvas* canvas = m_rootCanvases[i];
        if (canvas->isActiveAndEnabled()) {
            canvas->UpdateRootPlacement();
        }
    }
}

void CanvasUpdateRegistry::RebuildLayouts() {
    // Runs before the rounds, so that a root queued by this check is rebuilt in this same call.
    for (std::size_t i = 0; i < m_layoutGroups.size(); ++i) {
        m_layoutGroups[i]->CheckChildrenChanged();
    }
    // A pass that resizes rects outside its own tree queues more roots; a few rounds settle any
    // layout that converges.
    for (int round = 0; round < 8 && !m_layoutQueue.empty(); ++round) {
        RebuildQueuedLayouts();
    }
    // Requests left after the eighth round are dropped, so two layouts that keep queuing one
    // another cost a bounded amount of work and do not carry over into the next update.
    m_layoutQueue.clear();
}

void CanvasUpdateRegistry::RebuildQueuedLayouts() {
    // Parents first: a parent's pass may resize a child root, which then rebuilds on fresh sizes.
    {
        // m_layoutWork is empty here, so the swap empties the queue while both vectors keep their
        // storage. Roots queued during the pass land in m_layoutQueue for the next round, not in
        // the vector being iterated, and a root already in this round can be queued again.
        m_layoutWork.swap(m_layoutQueue);
        std::sort(m_layoutWork.begin(), m_layoutWork.end(), [](const auto& a, const auto& b) {
            const RectTransform* x = a.Get();
            const RectTransform* y = b.Get();
            // Handles whose object is gone count as -1, which keeps the ordering consistent and
            // puts them first: depths 3, gone, 1 sort as gone, 1, 3. Roots of equal depth come in
            // no particular order.
            const int dx = x != nullptr ? DepthOf(x->transform()) : -1;
            const int dy = y != nullptr ? DepthOf(y->transform()) : -1;
            return dx < dy;
        });
        for (const auto& h : m_layoutWork) {
            // An inactive root loses its request here; it is not put back in the queue.
            if (RectTransform* root = h.Get(); root != nullptr && root->gameObject().activeInHierarchy()) {
                LayoutRebuilder::Rebuild(*root);
            }
        }
        m_layoutWork.clear();
    }
}

// Depth is the graphic's place in its canvas's draw order: a pre-order walk of the hierarchy below
// each root canvas, nested canvases included; each graphic's canvas is the nearest enabled one
// above it on the walk. The walk's outcome changes only with the world's structure or with which
// graphics and canvases are enabled (an object's activation enables or disables the graphics and
// canvases below it), so a frame that changed neither keeps the last order.
void CanvasUpdateRegistry::AssignDrawOrder() {
    // Every canvas of the engine is in its one world, which counts the changes of its structure.
    const std::uint64_t structure =
        m_canvases.empty() ? 0 : m_canvases.front()->gameObject().hierarchyVersion();
    if (!m_drawOrderStale && structure == m_drawOrderStructure) {
        return;
    }
    m_drawOrderStale = false;
    m_drawOrderStructure = structure;
    // Graphics the walk does not reach keep -1, which ApplyClipping reads as not drawn.
    for (Graphic* g : m_graphics) {
        g->m_depth = -1;
    }
    for (Canvas* root : m_canvases) {
        // Nested canvases are covered by the walk from their root; starting from them as well
        // would number their graphics twice.
        if (!root->isActiveAndEnabled() || !root->isRootCanvas()) {
            continue;
        }
        int depth = 0;
        m_walk.clear();
        m_walk.push_back({&root->transform(), root});
        while (!m_walk.empty()) {
            // Copied by value, because pop_back destroys the element and the pushes below may move
            // the storage.
            const auto [t, above] = m_walk.back();
            m_walk.pop_back();
            const GameObject& go = t->gameObject();
            // Children are pushed further down, so leaving here skips the whole subtree.
            if (!go.activeInHierarchy()) {
                continue;
            }
            Canvas* canvas = above;
            if (const RectTransform* rt = RectTransformOf(go)) {
                const UiParts& parts = rt->parts();
                // The first enabled canvas on the object takes over for the object's own graphics
                // and for its children; with none, the inherited canvas stays.
                for (Canvas* c : parts.canvases) {
                    if (c->enabled()) {
                        canvas = c;
                        break;
                    }
                }
                for (Graphic* g : parts.graphics) {
                    if (g->m_registered) {
                        g->SetDrawState(canvas, depth++);
                    }
                }
            }
            const auto& children = t->children();
            // Pushed last to first, so the first child is on top of the stack and its subtree is
            // finished before its sibling starts. For a root R with children A and B, and C below
            // A, with one graphic on each, the depths are R 0, A 1, C 2, B 3.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                m_walk.push_back({*it, canvas});
            }
        }
    }
}

void CanvasUpdateRegistry::ApplyClipping() {
    // Without masks, what remains is to reset graphics still clipped or culled by one that has
    // gone. The cached lists are left as they are; registering a mask sets m_clipStale, so they
    // are refilled before use.
    if (m_rectMasks.empty()) {
        for (Graphic* g : m_graphics) {
            CanvasRenderer& r = g->canvasRenderer();
            if (r.hasRectClipping() || r.cull()) {
                r.DisableRectClipping();
                r.SetCull(false);
            }
        }
        return;
    }
    // An enabled mask is registered, so an object holding none of the registered ones has no mask
    // to apply: the per-frame walk skips the component search there, and graphics that are not
    // drawn skip the cast. A graphic with no registered mask's object above it is never clipped:
    // the walk over its parents is made again only when the structure or the registrations change.
    const std::uint64_t structure =
        m_graphics.empty() ? 0 : m_graphics.front()->gameObject().hierarchyVersion();
    if (m_clipStale || structure != m_clipStructure) {
        m_clipStale = false;
        m_clipStructure = structure;
        m_maskHolders.clear();
        for (const RectMask2D* mask : m_rectMasks) {
            m_maskHolders.push_back(&mask->transform());
        }
        // Sorted by address for the binary searches below, which must use the same comparison. Two
        // masks on one object give a duplicate entry, which does no harm since the searches only
        // ask for presence.
        std::sort(m_maskHolders.begin(), m_maskHolders.end(), std::less<>());
        m_clipCandidates.clear();
        for (Graphic* g : m_graphics) {
            bool below = false;
            // Starts at the parent, so a mask does not clip a graphic on its own object.
            for (const Transform* t = g->transform().parent(); t != nullptr && !below; t = t->parent()) {
                below = std::binary_search(m_maskHolders.begin(), m_maskHolders.end(), t, std::less<>());
            }
            // A graphic that is no candidate is reset once here, because the loop below no longer
            // visits it.
            if (below) {
                m_clipCandidates.push_back(g);
                continue;
            }
            CanvasRenderer& r = g->canvasRenderer();
            if (r.hasRectClipping() || r.cull()) {
                r.DisableRectClipping();
                r.SetCull(false);
            }
        }
    }
    for (Graphic* g : m_clipCandidates) {
        CanvasRenderer& r = g->canvasRenderer();
        // For a graphic that is not drawn, canvas and maskable stay null, so it falls through to
        // the reset at the end of the loop.
        Canvas* canvas = g->depth() >= 0 ? g->canvas() : nullptr;
        const MaskableGraphic* maskable = canvas != nullptr ? g->AsMaskable() : nullptr;
        bool clipped = false;
        Rect clip;
        if (maskable != nullptr && maskable->maskable()) {
            // The root canvas (a walk over the parents) only once a mask is found above.
            const Transform* space = nullptr;
            for (const Transform* t = g->transform().parent(); t != nullptr; t = t->parent()) {
                if (!std::binary_search(m_maskHolders.begin(), m_maskHolders.end(), t, std::less<>())) {
                    continue;
                }
                auto* mask = t->gameObject().GetComponent<RectMask2D>();
                if (mask == nullptr || !mask->isActiveAndEnabled()) {
                    continue;
                }
                if (space == nullptr) {
                    // Mask and graphic rects are both expressed in the root canvas's space, which
                    // makes them comparable whatever lies between them in the hierarchy.
                    space = &canvas->rootCanvas().transform();
                }
                const Rect r2 = RectInSpace(mask->rectTransform(), *space);
                if (!clipped) {
                    clip = r2;
                    clipped = true;
                } else {
                    // Intersects with the masks found so far. The outer max keeps the size from
                    // going negative: x ranges 0 to 10 and 20 to 30 give x0 = 20 and x1 = max(20,
                    // 10) = 20, an empty clip.
                    const float x0 = std::max(clip.xMin(), r2.xMin());
                    const float y0 = std::max(clip.yMin(), r2.yMin());
                    const float x1 = std::max(x0, std::min(clip.xMax(), r2.xMax()));
                    const float y1 = std::max(y0, std::min(clip.yMax(), r2.yMax()));
                    clip = Rect::MinMaxRect(x0, y0, x1, y1);
                }
            }
            if (clipped) {
                const Rect own = RectInSpace(g->rectTransform(), *space);
                r.EnableRectClipping(clip);
                // Touching edges count as outside: with a clip ending at x = 100, a graphic
                // starting at 100 is culled, while one starting at 99 is kept and clipped.
                const bool outside = own.xMax() <= clip.xMin() || own.xMin() >= clip.xMax() ||
                                     own.yMax() <= clip.yMin() || own.yMin() >= clip.yMax();
                r.SetCull(outside);
            }
        }
        if (!clipped && (r.hasRectClipping() || r.cull())) {
            r.DisableRectClipping();
            r.SetCull(false);
        }
    }
}

void CanvasUpdateRegistry::StepCrossFades() {
    if (m_fading.empty()) {
        return;
    }
    const float dt = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    std::size_t kept = 0;
    // Compacts in place: kept never passes i, so unread entries are not overwritten. If A has
    // finished while B and C still fade, B moves to slot 0, C to slot 1, and the list shrinks to
    // 2. The size is read again on each pass, so a fade queued while stepping is reached too.
    for (std::size_t i = 0; i < m_fading.size(); ++i) {
        Graphic* g = m_fading[i].Get();
        if (g == nullptr) {
            continue;
        }
        g->StepCrossFade(dt, unscaled);
        if (g->isCrossFading()) {
            m_fading[kept++] = m_fading[i];
        } else {
            g->m_fadeQueued = false;
        }
    }
    m_fading.resize(kept);
}

void CanvasUpdateRegistry::RebuildGraphics() {
    // The size is read again on each pass, so a graphic queued by another's rebuild is handled in
    // this same update.
    for (std::size_t i = 0; i < m_rebuildQueue.size(); ++i) {
        Graphic* g = m_rebuildQueue[i];
        // Cleared before Rebuild, so that a graphic marked dirty during its own rebuild can enter
        // the queue again. An inactive graphic gives up its request and needs a new one to be
        // rebuilt.
        g->m_queuedForRebuild = false;
        if (g->isActiveAndEnabled()) {
            g->Rebuild(m_scratch);
        }
    }
    m_rebuildQueue.clear();
}

}  // namespace kestrow::engine::ui
