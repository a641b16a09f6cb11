/*
 * Lays out data entries as a grid of equal cells and, in scroll mode, gives items only to the
 * cells in view. SetEntries turns the data into records and runs a layout; SetLayoutVertical
 * computes each cell's position, returns the items of cells that left the view to m_itemPool and
 * takes items for cells that came in. Scrolling runs the same layout again. useState chooses
 * between this recycling and a plain layout with an item per entry. Hiding vanished items,
 * switching the scroll view on or off and the completion callbacks wait for Update and LateUpdate.
 */
#include "ui/layouts/GridLayoutGroupNew.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/layouts/CellLayout.h"
#include "ui/layouts/LayoutEntries.h"
#include "ui/layouts/ScrollPosition.h"

namespace kestrow::ui {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// n cells have only n - 1 gaps, so one spacing is added to the length before dividing: a length of
// 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 cells, where 320 / 110 would give 2.
// The 0.001 keeps rounding errors from losing a cell that fits exactly. The result is at least 1,
// so callers can divide by it.
int CellsThatFit(float length, float cell, float spacing) {
    if (cell + spacing <= 0.0f) {
        return std::numeric_limits<int>::max();
    }
    return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

// ---- GridLayoutGroupNew

GridLayoutGroupNew::GridLayoutGroupNew() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GridLayoutGroupNew);
}

GridLayoutGroupNew::~GridLayoutGroupNew() = default;

// Only the template goes through the map; the scroll view is looked up among the parents in Awake.
void GridLayoutGroupNew::RemapReferences(const engine::InstantiateMap& map) {
    itemTemplate = map.Remap(itemTemplate);
}

void GridLayoutGroupNew::Awake() {
    CustomLayoutGroup::Awake();
    if (engine::Component* templ = itemTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
    // The scroll view is looked up once, here; a grid moved under another one later keeps the
    // first.
    auto* scroll = gameObject().GetComponentInParent<engine::ui::ScrollRect>(true);
    useScroll = scroll != nullptr;
    if (scroll != nullptr) {
        m_scrollRect = scroll;
        // Each scroll step repeats the layout at once, so items follow the view without waiting
        // for a layout rebuild. The listener captures this, so OnDestroy has to remove it by its
        // token.
        m_scrollToken = scroll->onValueChanged().AddListener([this](Vector2) {
            SetLayoutHorizontal();
            SetLayoutVertical();
            SetDirty();
        });
    }
}

void GridLayoutGroupNew::OnDestroy() {
    // The scroll view may already be gone when the grid is destroyed, so the handle is checked
    // before the listener is removed.
    if (engine::ui::ScrollRect* scroll = m_scrollRect.Get(); scroll != nullptr && m_scrollToken != 0) {
        scroll->onValueChanged().RemoveListener(m_scrollToken);
    }
    m_scrollToken = 0;
    CustomLayoutGroup::OnDestroy();
}

// Not a plain getter: it updates useScroll and sets scrollDirty, so the next Update brings the
// scroll view's enabled flag in line. For example, 9 entries in 3 fixed columns, cells 100 high,
// spacing 10 and no padding need 3 * 110 - 10 = 320. A view 400 high gives ListLayout; one of
// exactly 320 gives Scroll, because the content must be strictly smaller.
GridLayoutGroupNew::UseState GridLayoutGroupNew::useState() {
    KESTROW_PATCHABLE(GridLayoutGroupNew, useState);
    scrollDirty = true;
    const engine::ui::ScrollRect* scroll = m_scrollRect.Get();
    if (scroll == nullptr) {
        return UseState::ListLayout;
    }
    const int n = static_cast<int>(data_ItemList.size());
    const engine::Rect view = scroll->rectTransform().rect();
    float needed = 0.0f;
    float available = 0.0f;
    if (scroll->horizontal && !scroll->vertical) {
        const int lines =
            m_Constraint == Constraint::FixedRowCount ? detail::LinesFor(n, m_ConstraintCount) : 0;
        needed = static_cast<float>(lines) * (m_CellSize.x + m_Spacing.x) +
                 static_cast<float>(padding().horizontal()) - m_Spacing.x;
        available = view.width;
    } else if (scroll->vertical && !scroll->horizontal) {
        const int lines =
            m_Constraint == Constraint::FixedColumnCount ? detail::LinesFor(n, m_ConstraintCount) : 0;
        needed = static_cast<float>(lines) * (m_CellSize.y + m_Spacing.y) +
                 static_cast<float>(padding().vertical()) - m_Spacing.y;
        available = view.height;
    } else {
        // With both axes on, or both off, the sizes are not compared and recycling is used.
        useScroll = true;
        return UseState::Scroll;
    }
    useScroll = !(needed < available);
    return useScroll ? UseState::Scroll : UseState::ListLayout;
}

void GridLayoutGroupNew::SetEntries(engine::Component& templ, std::vector<std::any> entries,
                                    SetContentHandler bind, std::function<void()> doneFunc, IsItem isItem) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetEntries, templ, entries, bind, doneFunc, isItem);
    // A new data set starts its own completion: the flag, the callback and a countdown still
    // running from the previous set are all replaced.
    isItemDone = false;
    itemDoneFunc = std::move(doneFunc);
    m_itemDoneFrames = 0;
    // Items go back to the pool before their records are reset, because Reset may drop the only
    // link from the record to its item. The emptied records are then reused for the new entries.
    for (auto& record : data_ItemList) {
        if (engine::Component* item = record->item.Get()) {
            GiveBack(*item);
        }
        record->Reset();
        data_ItemPool.Release(std::move(record));
    }
    data_ItemList.clear();
    for (auto& entry : entries) {
        std::unique_ptr<Data_Item> record = data_ItemPool.Get();
        record->data = std::move(entry);
        data_ItemList.push_back(std::move(record));
    }
    // This block runs on the first call only: it stores the handler and collects what the pool
    // starts with.
    if (!m_isInit) {
        m_isInit = true;
        m_setContentHandler = std::move(bind);
        for (engine::Transform* child : transform().children()) {
            GameObject& object = child->gameObject();
            // Children already under the grid that count as items are hidden and reused, so fewer
            // copies are needed. A child with a LayoutElement is left alone.
            if (isItem(object) && object.GetComponent<engine::ui::LayoutElement>() == nullptr) {
                object.SetActive(false);
                m_itemPool.emplace_back(object.GetComponent<engine::Component>());
            }
        }
        // Scroll mode fills the pool ahead only on this first call; if the pool runs short later,
        // TakeItem makes copies one at a time.
        if (useState() == UseState::Scroll) {
            GetMax_ShowCount();
            FillPool(templ, columnMax * rowMax);
        }
    }
    // Without recycling each entry keeps an item of its own, so the pool must hold as many as
    // there are entries. All items were given back above, so none are missing from this count.
    if (useState() == UseState::ListLayout) {
        FillPool(templ, static_cast<int>(data_ItemList.size()));
    }
    // SetLayoutVertical is the step that takes, binds and places items, so it runs before the
    // steps that work on the children.
    SetLayoutVertical();
    SetLayoutHorizontal();
    DeactivateVanished();
    SetDirty();
}

void GridLayoutGroupNew::GetMax_ShowCount() {
    const Vector2 view = contentShowSize();
    // The Show counts are the lines needed to cover the view, the Max counts the lines an item
    // must be ready for. A view 320 wide with cells of 100 and spacing 10 gives ceil(330 / 110) =
    // 3 columns shown. Scrolled by half a cell it touches 4, hence the extra line below.
    columnShow = static_cast<int>(std::ceil((view.x + m_Spacing.x) / (m_CellSize.x + m_Spacing.x)));
    rowShow = static_cast<int>(std::ceil((view.y + m_Spacing.y) / (m_CellSize.y + m_Spacing.y)));
    columnMax = m_ConstraintCount;
    rowMax = m_ConstraintCount;
    // A fixed axis uses the constraint count instead of the view. With 3 fixed columns and 3 rows
    // shown the pool gets 3 * 4 = 12 items.
    if (m_Constraint == Constraint::FixedRowCount || m_Constraint == Constraint::Flexible) {
        columnMax = columnShow + 1;
    }
    if (m_Constraint == Constraint::FixedColumnCount || m_Constraint == Constraint::Flexible) {
        rowMax = rowShow + 1;
    }
}

void GridLayoutGroupNew::FillPool(engine::Component& templ, int count) {
    // Counts waiting items only, not those shown by records. Copies stay inactive until TakeItem
    // hands them out.
    while (static_cast<int>(m_itemPool.size()) < count) {
        engine::Component& copy = engine::Object::Instantiate(templ, &transform(), false);
        copy.gameObject().SetName(templ.gameObject().name());
        copy.gameObject().SetActive(false);
        m_itemPool.emplace_back(&copy);
    }
}

engine::Component* GridLayoutGroupNew::TakeItem() {
    engine::Component* item = nullptr;
    // Items are taken from the front and returned at the back, so the one waiting longest goes
    // first. Handles whose item no longer exists are dropped on the way.
    while (!m_itemPool.empty() && item == nullptr) {
        item = m_itemPool.front().Get();
        m_itemPool.erase(m_itemPool.begin());
    }
    if (item == nullptr) {
        // The pool is empty, so a copy is made from the grid's own template. Without one the
        // caller gets null and must leave the cell without an item.
        engine::Component* templ = itemTemplate.Get();
        if (templ == nullptr) {
            return nullptr;
        }
        item = &engine::Object::Instantiate(*templ, &transform(), false);
        item->gameObject().SetName(templ->gameObject().name());
    }
    // A copy of the hidden template shows too: a cell in view always shows its item.
    item->gameObject().SetActive(true);
    // Checked after the item has left the pool, since readiness is judged by how many items are
    // still waiting.
    CheckItemsDone(useState());
    return item;
}

// Hides at once, unlike items that scroll out of view, which stay active until DeactivateVanished
// runs.
void GridLayoutGroupNew::GiveBack(engine::Component& item) {
    item.gameObject().SetActive(false);
    m_itemPool.emplace_back(&item);
}

// Takes effect once per SetEntries call, and only if that call passed a callback. In scroll mode
// it waits until no more than the spare items remain: with 3 by 4 items ready and 3 by 3 shown,
// that is 12 - 9 = 3. In list mode the pool must be empty.
void GridLayoutGroupNew::CheckItemsDone(UseState state) {
    if (isItemDone || !itemDoneFunc) {
        return;
    }
    const int pooled = static_cast<int>(m_itemPool.size());
    const bool ready = state == UseState::Scroll ? columnMax * rowMax - columnShow * rowShow >= pooled
                                                 : state == UseState::ListLayout && pooled == 0;
    if (ready) {
        isItemDone = true;
        // The callback does not run here, in the middle of a layout, but in the second LateUpdate
        // from now.
        m_itemDoneFrames = 2;
    }
}

// The visible area is taken to be the parent's rectangle; without a parent that has a
// RectTransform the grid's own is used.
Vector2 GridLayoutGroupNew::contentShowSize() const {
    const engine::Transform* parent = transform().parent();
    const RectTransform* holder =
        parent != nullptr ? engine::ui::RectTransformOf(parent->gameObject()) : nullptr;
    return (holder != nullptr ? holder : &rectTransform())->rect().size();
}

// The holder's rectangle in the grid's space, measured from the grid's top-left corner, so y runs
// from 0 down to negative values as the cells' do.
engine::Rect GridLayoutGroupNew::showRect() const {
    const engine::Transform* parent = transform().parent();
    const RectTransform* holder =
        parent != nullptr ? engine::ui::RectTransformOf(parent->gameObject()) : nullptr;
    const RectTransform& own = rectTransform();
    const engine::Rect ownRect = own.rect();
    // With no holder to clip the grid, its whole rectangle counts as visible.
    if (holder == nullptr) {
        return {0.0f, -ownRect.height, ownRect.width, ownRect.height};
    }
    float xMin = engine::Mathf::Infinity;
    float yMin = engine::Mathf::Infinity;
    float xMax = engine::Mathf::NegativeInfinity;
    float yMax = engine::Mathf::NegativeInfinity;
    // Taking the minimum and maximum over all corners gives an upright box even when the holder is
    // rotated or scaled relative to the grid.
    for (const engine::Vector3& corner : holder->GetWorldCorners()) {
        const engine::Vector3 local = transform().InverseTransformPoint(corner);
        xMin = std::min(xMin, local.x);
        yMin = std::min(yMin, local.y);
        xMax = std::max(xMax, local.x);
        yMax = std::max(yMax, local.y);
    }
    // Subtracting the grid's own left and top edges makes the result independent of its pivot. For
    // a grid with yMax 500 and a holder spanning local y from -100 to 300, y is -100 - 500 = -600
    // and the height 400, so the view covers -600 to -200.
    return {xMin - ownRect.xMin(), yMin - ownRect.yMax(), xMax - xMin, yMax - yMin};
}

// The index must be that of an existing record. Without a handler the item is shown with whatever
// content it has.
void GridLayoutGroupNew::Bind(int index, engine::Component& item) {
    if (m_setContentHandler) {
        m_setContentHandler(index, item.gameObject(), data_ItemList[static_cast<std::size_t>(index)]->data);
    }
}

// Both pos and off are distances inward from the left and top edges, so off grows downward. The
// item's size is set too, overriding the template's.
void GridLayoutGroupNew::Place(engine::Component& item, float pos, float off) {
    if (RectTransform* rt = engine::ui::RectTransformOf(item.gameObject())) {
        rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, pos, m_CellSize.x);
        rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, off, m_CellSize.y);
    }
}

// Hiding is put off so that an item leaving one cell and taken for another in the same layout is
// not switched off and on. Whoever reuses an item must first take it off this list, or it
// disappears here.
void GridLayoutGroupNew::DeactivateVanished() {
    for (const auto& handle : vanishItem) {
        if (engine::Component* item = handle.Get()) {
            item->gameObject().SetActive(false);
        }
    }
    vanishItem.clear();
}

void GridLayoutGroupNew::Update() {
    DeactivateVanished();
    // useState only records its choice; the scroll view is switched here, outside the layout and
    // its scroll callback, and only when the flag differs.
    if (scrollDirty) {
        scrollDirty = false;
        if (engine::ui::ScrollRect* scroll = m_scrollRect.Get();
            scroll != nullptr && scroll->enabled() != useScroll) {
            scroll->SetEnabled(useScroll);
        }
    }
}

void GridLayoutGroupNew::LateUpdate() {
    // The counter stops at 0, so the callback runs once for each time CheckItemsDone sets it.
    if (m_itemDoneFrames > 0 && --m_itemDoneFrames == 0 && itemDoneFunc && isItemDone) {
        itemDoneFunc();
    }
    if (m_moveFrames > 0 && --m_moveFrames == 0) {
        if (engine::ui::ScrollRect* scroll = m_scrollRect.Get()) {
            SetScrollFromStart(*scroll, scroll->horizontal, m_moveTo);
        }
        // The callback is moved out of the member before it runs, so it may itself call
        // MoveToIndex without its new callback being lost.
        if (auto done = std::exchange(m_moveDone, nullptr)) {
            done();
        }
    }
}

// ---- layout

void GridLayoutGroupNew::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(GridLayoutGroupNew, CalculateLayoutInputHorizontal);
    CustomLayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(data_ItemList.size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = detail::LinesFor(n, m_ConstraintCount);
    } else {
        minColumns = 1;
        // Without a constraint the preferred shape is roughly square: 10 entries give ceil(3.16) =
        // 4 columns, while the minimum stays at 1. Four columns of 100 with spacing 10 then ask
        // for 4 * 110 - 10 = 430 plus padding.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    SetLayoutInputForAxis(
        pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(minColumns) - m_Spacing.x,
        pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroupNew::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(GridLayoutGroupNew, CalculateLayoutInputVertical);
    const int n = static_cast<int>(data_ItemList.size());
    int rows = 0;
    if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedColumnCount) {
        rows = detail::LinesFor(n, m_ConstraintCount);
    } else {
        // Reads the grid's current width, so the horizontal pass must have set it first; a stale
        // width gives the wrong number of rows. At 320 wide, cells of 100 with spacing 10 make 3
        // columns, so 9 entries take 3 rows.
        const float width = rectTransform().rect().width - static_cast<float>(padding().horizontal());
        rows = detail::LinesFor(n, CellsThatFit(width, m_CellSize.x, m_Spacing.x));
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

// Item positions are not computed here but in SetLayoutVertical, which needs both dimensions of
// the grid.
void GridLayoutGroupNew::SetLayoutHorizontal() {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetLayoutHorizontal);
    detail::DriveCellsFromTopLeft(*this, transform(), m_CellSize);
}

void GridLayoutGroupNew::SetLayoutVertical() {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetLayoutVertical);
    const int n = static_cast<int>(data_ItemList.size());
    // Besides saving work, this protects the clamps below: std::clamp(x, 1, n) is undefined when n
    // is 0.
    if (n == 0) {
        return;
    }
    const UseState state = useState();
    const Vector2 size = rectTransform().rect().size();
    const int C = m_ConstraintCount;
    int countX = 1;
    int countY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        countX = C;
        countY = detail::LinesFor(n, C);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        countY = C;
        countX = detail::LinesFor(n, C);
    } else {
        countX = CellsThatFit(size.x - static_cast<float>(padding().horizontal()), m_CellSize.x, m_Spacing.x);
        countY = CellsThatFit(size.y - static_cast<float>(padding().vertical()), m_CellSize.y, m_Spacing.y);
    }
    int P = 0;
    int ax = 0;
    int ay = 0;
    // P is how many entries go along the start axis before the next line begins; ax and ay are the
    // columns and rows really occupied. With room for 3 by 3 cells but only 2 entries, filling
    // horizontally, P is 3, ax 2 and ay 1, so the block is aligned by the space it fills, not the
    // space available.
    if (m_StartAxis == Axis::Vertical) {
        P = countY;
        ay = std::clamp(countY, 1, n);
        ax = std::clamp(countX, 1, std::max(1, detail::LinesFor(n, countY)));
    } else {
        P = countX;
        ax = std::clamp(countX, 1, n);
        ay = std::clamp(countY, 1, std::max(1, detail::LinesFor(n, countX)));
    }
    const Vector2 required(static_cast<float>(ax) * m_CellSize.x + static_cast<float>(ax - 1) * m_Spacing.x,
                           static_cast<float>(ay) * m_CellSize.y + static_cast<float>(ay - 1) * m_Spacing.y);
    const Vector2 origin(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    const engine::Rect view = state == UseState::Scroll ? showRect() : engine::Rect{};
    for (int i = 0; i < n; ++i) {
        // With P = 3, entry 5 lands at column 2, row 1 when rows are filled first, and at column
        // 1, row 2 when columns are.
        int x = m_StartAxis == Axis::Horizontal ? i % P : i / P;
        int y = m_StartAxis == Axis::Horizontal ? i / P : i % P;
        // Other start corners mirror the index within the occupied block: with ax = 3, column 0
        // becomes 2.
        if (m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight) {
            x = ax - 1 - x;
        }
        if (m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight) {
            y = ay - 1 - y;
        }
        const float pos = origin.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x);
        const float off = origin.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y);
        Data_Item& record = *data_ItemList[static_cast<std::size_t>(i)];
        if (state != UseState::Scroll) {
            // An entry keeps its item over later layouts and is bound only when it first gets one;
            // after that it is merely placed again.
            if (!record.item) {
                if (engine::Component* item = TakeItem()) {
                    record.item = item;
                    Bind(i, *item);
                }
            }
            if (engine::Component* item = record.item.Get()) {
                Place(*item, pos, off);
            }
            continue;
        }
        record.isShow = true;
        record.posX = pos;
        record.posY = off;
        // The cell in the same frame as the view: from its top-left corner right and down.
        const engine::Rect cell{pos, -off - m_CellSize.y, m_CellSize.x, m_CellSize.y};
        // Rect's y is the lower edge, so a cell 110 from the top and 100 high spans -210 to -110.
        // It overlaps a view from -320 to 0 and is kept.
        if (!cell.Overlaps(view)) {
            record.isShow = false;
            if (engine::Component* item = record.item.Get()) {
                // The item is free for reuse at once but stays active until it is either taken
                // again or hidden by DeactivateVanished.
                vanishItem.emplace_back(item);
                m_itemPool.emplace_back(item);
                record.item = {};
            }
        } else if (engine::Component* item = record.item.Get()) {
            // An item still in view must not be left on the list to hide, or the next Update would
            // switch it off.
            std::erase_if(vanishItem, [item](const auto& h) { return h.Get() == item; });
            item->gameObject().SetActive(true);
        }
    }
    if (state != UseState::Scroll) {
        return;
    }
    // Items are handed out in a second pass, after every cell that left the view has released its
    // own. In a single pass, a cell coming into view ahead of those leaving would find the pool
    // short and make needless copies.
    for (int i = 0; i < n; ++i) {
        Data_Item& record = *data_ItemList[static_cast<std::size_t>(i)];
        if (!record.isShow) {
            continue;
        }
        if (!record.item) {
            if (engine::Component* item = TakeItem()) {
                // The item may have been released moments ago in the first pass and still be
                // waiting to be hidden.
                std::erase_if(vanishItem, [item](const auto& h) { return h.Get() == item; });
                record.item = item;
                Bind(i, *item);
            }
        }
        // Items that stayed in view are placed again too, since a change of size, spacing or
        // alignment moves their cells without a new binding.
        if (engine::Component* item = record.item.Get()) {
            Place(*item, record.posX, record.posY);
        }
    }
}

// ---- scrolling

void GridLayoutGroupNew::MoveToStart_End(bool yes_no) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, MoveToStart_End, yes_no);
    engine::ui::ScrollRect* scroll = m_scrollRect.Get();
    if (scroll == nullptr) {
        return;
    }
    // True writes 0 and false writes 1 as the normalized position. If the scroll view has its
    // horizontal axis on, only that axis is moved.
    const float value = yes_no ? 0.0f : 1.0f;
    if (scroll->horizontal) {
        scroll->SetHorizontalNormalizedPosition(value);
    } else {
        scroll->SetVerticalNormalizedPosition(value);
    }
}

// The entry's line over the hidden length of the content; with nothing hidden the start.
void GridLayoutGroupNew::MoveToIndex(int index, std::function<void()> moveDoneCallback) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, MoveToIndex, index, moveDoneCallback);
    const engine::ui::ScrollRect* scroll = m_scrollRect.Get();
    if (scroll == nullptr) {
        return;
    }
    const int n = static_cast<int>(data_ItemList.size());
    float f = 0.0f;
    // The last entry goes straight to the end, and index 0 or a negative index to the start.
    if (index >= 1 && index == n - 1) {
        f = 1.0f;
    } else if (index >= 1) {
        const int axis = scroll->horizontal ? 0 : 1;
        const int C = m_ConstraintCount;
        const float line = m_CellSize[axis] + m_Spacing[axis];
        const float totalPadding =
            static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        const float startPadding = static_cast<float>(axis == 0 ? padding().left : padding().top);
        // The range is how far the content can scroll. With one entry per line, 10 entries, cells
        // of 100, spacing 10, no padding and a view of 320, it is 1100 - 10 - 320 = 770; entry 3
        // then gives 330 / 770, about 0.43.
        float range =
            line * static_cast<float>(n / C) + totalPadding - m_Spacing[axis] - showRect().size()[axis];
        if (range <= 0.0f) {
            range = 1.0f;
        }
        f = (line * static_cast<float>(index / C) + startPadding) / range;
    }
    // Entries near the end can come out above 1 (entry 8 above gives 880 / 770) and are clamped.
    // LateUpdate applies the position on its second run from now. A further call before then
    // replaces both target and callback, and the earlier callback does not run.
    m_moveTo = engine::Mathf::Clamp01(f);
    m_moveFrames = 2;
    m_moveDone = std::move(moveDoneCallback);
}

void GridLayoutGroupNew::MoveToData(const std::any& data, std::function<void()> moveDoneCallback) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, MoveToData, data, moveDoneCallback);
    // With equal entries the first one wins. When none matches, a warning is logged and the
    // callback is not called.
    for (std::size_t i = 0; i < data_ItemList.size(); ++i) {
        if (detail::SameEntry(data_ItemList[i]->data, data)) {
            MoveToIndex(static_cast<int>(i), std::move(moveDoneCallback));
            return;
        }
    }
    engine::LogWarning("GridLayoutGroupNew " + gameObject().name() + ": no such entry to move to");
}

void GridLayoutGroupNew::ReportNoTemplate() const {
    engine::LogError("GridLayoutGroupNew " + gameObject().name() + ": no item template of the bound type");
}

engine::ui::ScrollRect* GridLayoutGroupNew::GetScrollRect() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, GetScrollRect);
    // Null when Awake found no scroll view among the parents.
    return m_scrollRect.Get();
}

// ---- properties

GridLayoutGroupNew::Corner GridLayoutGroupNew::startCorner() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, startCorner);
    return m_StartCorner;
}
void GridLayoutGroupNew::SetStartCorner(Corner value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetStartCorner, value);
    // This and the setters below mark the layout dirty only on a real change, so setting the same
    // value again costs no rebuild.
    if (m_StartCorner != value) {
        m_StartCorner = value;
        SetDirty();
    }
}
GridLayoutGroupNew::Axis GridLayoutGroupNew::startAxis() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, startAxis);
    return m_StartAxis;
}
void GridLayoutGroupNew::SetStartAxis(Axis value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetStartAxis, value);
    if (m_StartAxis != value) {
        m_StartAxis = value;
        SetDirty();
    }
}
Vector2 GridLayoutGroupNew::cellSize() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, cellSize);
    return m_CellSize;
}
void GridLayoutGroupNew::SetCellSize(Vector2 value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetCellSize, value);
    if (m_CellSize != value) {
        m_CellSize = value;
        SetDirty();
    }
}
Vector2 GridLayoutGroupNew::spacing() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, spacing);
    return m_Spacing;
}
void GridLayoutGroupNew::SetSpacing(Vector2 value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetSpacing, value);
    if (m_Spacing != value) {
        m_Spacing = value;
        SetDirty();
    }
}
GridLayoutGroupNew::Constraint GridLayoutGroupNew::constraint() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, constraint);
    return m_Constraint;
}
void GridLayoutGroupNew::SetConstraint(Constraint value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetConstraint, value);
    if (m_Constraint != value) {
        m_Constraint = value;
        SetDirty();
    }
}
int GridLayoutGroupNew::constraintCount() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, constraintCount);
    return m_ConstraintCount;
}
void GridLayoutGroupNew::SetConstraintCount(int value) {
    KESTROW_PATCHABLE(GridLayoutGroupNew, SetConstraintCount, value);
    // A count of at least 1 keeps the divisions by it in SetLayoutVertical and MoveToIndex valid.
    // Clamping before the comparison means that setting 0 on a grid that already has 1 changes
    // nothing.
    value = std::max(1, value);
    if (m_ConstraintCount != value) {
        m_ConstraintCount = value;
        SetDirty();
    }
}
const std::vector<std::unique_ptr<GridLayoutGroupNew::Data_Item>>& GridLayoutGroupNew::records() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, records);
    // A live reference: SetEntries empties the list and recycles its records, so pointers to them
    // should not be kept across that call.
    return data_ItemList;
}
int GridLayoutGroupNew::poolCount() const {
    KESTROW_PATCHABLE(GridLayoutGroupNew, poolCount);
    // Includes items that just left the view and are still active until the next Update.
    return static_cast<int>(m_itemPool.size());
}

}  // namespace kestrow::ui
