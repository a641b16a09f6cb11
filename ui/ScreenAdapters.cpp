/*
 * Fits UI rectangles to the current screen or parent size. LayoutResolutionAdapter watches its
 * parent's rectangle in LateUpdate and, on a change, derives the cell size and then the row or
 * column count of the layout group on its own object. LiuhaiAdapter narrows its rectangle by the
 * difference between the screen's and the safe area's proportions, at Start or on request.
 * BackgroundAdapter compares the UI aspect each frame and resizes or rescales only when it has
 * changed.
 */
#include "ui/ScreenAdapters.h"

#include <algorithm>

#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;
using engine::ui::GridLayoutGroup;

// --- LayoutResolutionAdapter

LayoutResolutionAdapter::LayoutResolutionAdapter() {
    KESTROW_PATCHABLE_CONSTRUCTOR(LayoutResolutionAdapter);
}

void LayoutResolutionAdapter::Awake() {
    // Either group may be missing. Where both exist, the list layout wins in each accessor below.
    m_listLayout = gameObject().GetComponent<ListLayoutGroup>();
    m_grid = gameObject().GetComponent<GridLayoutGroup>();
    if (engine::Transform* parent = transform().parent()) {
        m_cachedRectTransform = engine::ui::RectTransformOf(parent->gameObject());
    }
}

void LayoutResolutionAdapter::OnEnable() {
    // Looks again only while no holder is cached, for an object that had no parent in Awake. A
    // holder once found is kept here even if the object has since moved to another parent.
    if (!m_cachedRectTransform) {
        if (engine::Transform* parent = transform().parent()) {
            m_cachedRectTransform = engine::ui::RectTransformOf(parent->gameObject());
        }
    }
}

Vector2 LayoutResolutionAdapter::cellSize() const {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, cellSize);
    if (m_listLayout) {
        return m_listLayout->cellSize();
    }
    // Without a layout group the getters return zero or false and the setters do nothing.
    return m_grid ? m_grid->cellSize() : Vector2{};
}
void LayoutResolutionAdapter::SetCellSize(Vector2 size) {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, SetCellSize, size);
    if (m_listLayout) {
        m_listLayout->SetCellSize(size);
    } else if (m_grid) {
        m_grid->SetCellSize(size);
    }
}
Vector2 LayoutResolutionAdapter::spacing() const {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, spacing);
    if (m_listLayout) {
        return m_listLayout->spacing();
    }
    return m_grid ? m_grid->spacing() : Vector2{};
}
void LayoutResolutionAdapter::SetSpacing(Vector2 spacing) {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, SetSpacing, spacing);
    if (m_listLayout) {
        m_listLayout->SetSpacing(spacing);
    } else if (m_grid) {
        m_grid->SetSpacing(spacing);
    }
}
bool LayoutResolutionAdapter::isVertical() const {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, isVertical);
    if (m_listLayout) {
        return m_listLayout->IsVertical();
    }
    // A grid with another constraint counts as horizontal, so ResetConstraint then measures
    // heights.
    return m_grid && m_grid->constraint() == GridLayoutGroup::Constraint::FixedColumnCount;
}
int LayoutResolutionAdapter::constraintCount() const {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, constraintCount);
    if (m_listLayout) {
        return m_listLayout->constraintCount();
    }
    return m_grid ? m_grid->constraintCount() : 0;
}
void LayoutResolutionAdapter::SetConstraintCount(int count) {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, SetConstraintCount, count);
    if (m_listLayout) {
        m_listLayout->SetConstraintCount(count);
    } else if (m_grid) {
        m_grid->SetConstraintCount(count);
    }
}

void LayoutResolutionAdapter::LateUpdate() {
    const engine::ui::RectTransform* holder = m_cachedRectTransform.Get();
    if (holder == nullptr) {
        return;
    }
    const engine::Rect r = holder->rect();
    // An exact comparison is enough because the stored values are copies of earlier readings. A
    // changed fit setting alone does not get past this test; it takes effect with the next size
    // change or a direct call of Resize and ResetConstraint.
    if (r.width == m_lastWidth && r.height == m_lastHeight) {
        return;
    }
    // Resize must come first, since ResetConstraint divides by the cell size that it sets.
    Resize();
    ResetConstraint();
    m_lastWidth = r.width;
    m_lastHeight = r.height;
}

void LayoutResolutionAdapter::Resize() {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, Resize);
    const engine::ui::RectTransform* holder = m_cachedRectTransform.Get();
    if (!hasLayoutGroup() || holder == nullptr || !(fitWidth || fitHeight)) {
        return;
    }
    const engine::Rect r = holder->rect();
    const float div = static_cast<float>(fitSizeDivCount);
    // Starting from the current size keeps the axis that is not fitted.
    Vector2 cell = cellSize();
    if (fitWidth) {
        // With a width of 1000, sizeOffset.x -40, four divisions and cellSizeOffset.x -10, a cell
        // becomes -10 + 960 / 4 = 230 wide. The division count must not be zero.
        cell.x = cellSizeOffset.x + (sizeOffset.x + r.width) / div;
    }
    if (fitHeight) {
        cell.y = cellSizeOffset.y + (sizeOffset.y + r.height) / div;
    }
    SetCellSize(cell);
}

void LayoutResolutionAdapter::ResetConstraint() {
    KESTROW_PATCHABLE(LayoutResolutionAdapter, ResetConstraint);
    const engine::ui::RectTransform* holder = m_cachedRectTransform.Get();
    if (!hasLayoutGroup() || holder == nullptr || !fitConstraint) {
        return;
    }
    const engine::Rect r = holder->rect();
    const Vector2 cell = cellSize();
    const Vector2 gap = spacing();
    // n cells have only n - 1 gaps between them, so one gap is added to the length before
    // dividing. A width of 1000 with cells of 230 and gaps of 10 gives 1010 / 240 = 4.2.
    const float count =
        isVertical() ? (r.width + gap.x) / (cell.x + gap.x) : (r.height + gap.y) / (cell.y + gap.y);
    // The cast drops the fraction, so a partly fitting cell is not counted.
    SetConstraintCount(static_cast<int>(count));
}

// --- LiuhaiAdapter

LiuhaiAdapter::LiuhaiAdapter() {
    KESTROW_PATCHABLE_CONSTRUCTOR(LiuhaiAdapter);
}

void LiuhaiAdapter::Start() {
    Adapt();
}

void LiuhaiAdapter::Adapt() {
    KESTROW_PATCHABLE(LiuhaiAdapter, Adapt);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(gameObject());
    if (rect == nullptr) {
        return;
    }
    const engine::Rect safe = engine::Screen::safeArea();
    // Comparing long with long and short with short side gives the same result in portrait and
    // landscape.
    const int safeLong = static_cast<int>(std::max(safe.width, safe.height));
    const int safeShort = static_cast<int>(std::min(safe.width, safe.height));
    const int resLong = std::max(engine::Screen::width(), engine::Screen::height());
    const int resShort = std::min(engine::Screen::width(), engine::Screen::height());
    if (safeShort == 0 || resShort == 0) {
        return;
    }
    // Both long sides are scaled to a short side of 1080. A 2160 x 1080 screen with a 2025 x 1080
    // safe area gives 2160 - 2025 = 135, and with the default offset of 10 the width delta becomes
    // -145.
    const int a = static_cast<int>(static_cast<float>(safeLong) / static_cast<float>(safeShort) * 1080.0f);
    const int b = static_cast<int>(static_cast<float>(resLong) / static_cast<float>(resShort) * 1080.0f);
    const int notch = b - a;
    // Without a difference the size delta is left as it is, and the offset alone is not applied.
    if (notch < 1) {
        return;
    }
    rect->SetSizeDelta({-(liuhaiOffset + static_cast<float>(notch)), 0.0f});
}

// Sets both deltas to zero; the values from before Adapt are not kept anywhere.
void LiuhaiAdapter::Reset() {
    KESTROW_PATCHABLE(LiuhaiAdapter, Reset);
    if (engine::ui::RectTransform* rect = engine::ui::RectTransformOf(gameObject())) {
        rect->SetSizeDelta({0.0f, 0.0f});
    }
}

// --- BackgroundAdapter

BackgroundAdapter::BackgroundAdapter() {
    KESTROW_PATCHABLE_CONSTRUCTOR(BackgroundAdapter);
}

void BackgroundAdapter::OnEnable() {
    if (adapteOnEnable) {
        Check();
    }
}

void BackgroundAdapter::Update() {
    Check();
}

void BackgroundAdapter::Check() {
    const float current = app::UIConfig::aspect();
    // The stored aspect starts at 0, so the first check adapts. With adapteOnEnable off, that
    // merely waits for the first Update.
    if (engine::Mathf::Approximately(m_aspect, current)) {
        return;
    }
    m_aspect = current;
    Adapte();
}

void BackgroundAdapter::Adapte() {
    KESTROW_PATCHABLE(BackgroundAdapter, Adapte);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(gameObject());
    if (rect == nullptr) {
        return;
    }
    // With both anchors on one point, the size delta is the size itself and not a margin to the
    // parent.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    const float aspect = app::UIConfig::aspect();
    // Inside the range, both ends included, the raw size or a scale of one is restored, which
    // undoes an earlier enlargement.
    if (minAspect <= aspect && aspect <= maxAspect) {
        if (useScale) {
            transform().SetLocalScale(engine::Vector3::one());
        } else {
            rect->SetSizeDelta(rawSize);
        }
        return;
    }
    // Below the default aspect the height decides, otherwise the width. A base height of 1350
    // gives k = 1.25, so a raw size of 1920 x 1080 becomes 2400 x 1350.
    const float k = aspect < app::UIConfig::defaultAspect ? app::UIConfig::baseHeight() / 1080.0f
                                                          : app::UIConfig::baseWidth() / 1920.0f;
    if (useScale) {
        transform().SetLocalScale({k, k, k});
    } else {
        rect->SetSizeDelta({static_cast<float>(static_cast<int>(rawSize.x * k)),
                            static_cast<float>(static_cast<int>(rawSize.y * k))});
    }
}

}  // namespace kestrow::ui
