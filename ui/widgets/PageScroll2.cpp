/*
 * Groups the active cells of a scroll view's content into pages, measures them along the scroll
 * axis and moves the view between them. A page request, a button click or the end of a drag picks
 * a target; StartScroll records the move and FrameStep eases the view there frame by frame. Sizes
 * are measured from the live cells at each query, so no page layout has to be kept up to date. The
 * tab strip polls the page and the count, while the auto-change timer listens for page changes and
 * restarts on them.
 */
#include "ui/widgets/PageScroll2.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "scripting/PatchSlot.h"
#include "ui/Tweener.h"
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/layouts/ScrollPosition.h"

namespace kestrow::ui {
namespace {

// An animation this close to its end lands there.
constexpr float kArrive = 0.001f;

float Along(engine::Vector2 v, bool vertical) {
    return vertical ? v.y : v.x;
}

// The kit's or the engine's row (`row`) or column, or none when `layout` is not one.
const engine::ui::HorizontalOrVerticalLayoutGroup* LinearOf(const engine::ui::LayoutGroup* layout, bool row) {
    // The kit's classes and the engine's are both tested, as either may sit on the content. The
    // static_cast below relies on this test; a null layout fails it and gives null.
    const bool matches = row ? dynamic_cast<const HorizontalLayoutGroup*>(layout) != nullptr ||
                                   dynamic_cast<const engine::ui::HorizontalLayoutGroup*>(layout) != nullptr
                             : dynamic_cast<const VerticalLayoutGroup*>(layout) != nullptr ||
                                   dynamic_cast<const engine::ui::VerticalLayoutGroup*>(layout) != nullptr;
    return matches ? static_cast<const engine::ui::HorizontalOrVerticalLayoutGroup*>(layout) : nullptr;
}

}  // namespace

// --- PageScroll2

PageScroll2::PageScroll2() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PageScroll2);
}

PageScroll2::PageChanged& PageScroll2::onPageChanged() {
    KESTROW_PATCHABLE(PageScroll2, onPageChanged);
    return m_onPageChanged;
}

// Outside recycle mode the index is clamped on reading, so a page that has since vanished is not
// reported: a stored 4 with three pages left gives 2. The stored value itself stays 4.
int PageScroll2::currentPage() const {
    KESTROW_PATCHABLE(PageScroll2, currentPage);
    if (isRecycle) {
        return m_currentPage;
    }
    // The inner max keeps the upper bound at 0 for an empty view; std::clamp is undefined when the
    // upper bound lies below the lower.
    return std::clamp<int>(m_currentPage, 0, std::max(pageCount() - 1, 0));
}

// Changes the index alone: the view does not move, no page change is raised and the range is not
// checked.
void PageScroll2::SetCurrentPage(int page) {
    KESTROW_PATCHABLE(PageScroll2, SetCurrentPage, page);
    m_currentPage = page;
}

int PageScroll2::pageCount() const {
    KESTROW_PATCHABLE(PageScroll2, pageCount);
    const int cells = static_cast<int>(children().size());
    const int per = std::max(combineCount, 1);
    // Rounds up so that a part-filled last page counts: 7 cells at 3 per page give (7 + 2) / 3 =
    // 3, and no cells give 0.
    return (cells + per - 1) / per;
}

bool PageScroll2::scrolling() const {
    KESTROW_PATCHABLE(PageScroll2, scrolling);
    return m_scrolling;
}

// Refills m_children on each call. The returned reference is to that shared cache, which pageCount
// and GetPageSize refill too, so a caller must not keep iterators across calls to them.
const std::vector<engine::ui::RectTransform*>& PageScroll2::children() const {
    KESTROW_PATCHABLE(PageScroll2, children);
    m_children.clear();
    if (const engine::ui::RectTransform* root = contentRoot.Get()) {
        const engine::Transform& parent = root->transform();
        for (int i = 0; i < parent.childCount(); ++i) {
            auto* cell = engine::ui::RectTransformOf(parent.GetChild(i).gameObject());
            if (cell != nullptr && cell->gameObject().activeSelf()) {
                m_children.push_back(cell);
            }
        }
    }
    return m_children;
}

bool PageScroll2::vertical() const {
    KESTROW_PATCHABLE(PageScroll2, vertical);
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    return scroll != nullptr && scroll->vertical;
}

// Along the scroll axis: the recycling list's and the grid's spacing; a row's only for a
// horizontal view and a column's only for a vertical one; any other layout none.
float PageScroll2::spacing() const {
    KESTROW_PATCHABLE(PageScroll2, spacing);
    const engine::ui::LayoutGroup* layout = contentLayoutGroup.Get();
    const bool isVertical = vertical();
    if (const auto* list = dynamic_cast<const ListLayoutGroup*>(layout)) {
        return Along(list->spacing(), isVertical);
    }
    if (const auto* grid = dynamic_cast<const engine::ui::GridLayoutGroup*>(layout)) {
        return Along(grid->spacing(), isVertical);
    }
    if (const auto* line = LinearOf(layout, !isVertical)) {
        return line->spacing();
    }
    return 0.0f;
}

float PageScroll2::padding() const {
    KESTROW_PATCHABLE(PageScroll2, padding);
    const engine::ui::LayoutGroup* layout = contentLayoutGroup.Get();
    if (layout == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(vertical() ? layout->padding().top : layout->padding().left);
}

// Has no range check and reads m_children as it stands: children() must have run first, and the
// index must be below its size.
float PageScroll2::CellSize(int cell) const {
    return Along(m_children[static_cast<std::size_t>(cell)]->sizeDelta(), vertical());
}

// Adds up the cells with a gap after each, then drops the last gap. Two cells of 100 with a gap of
// 10 sum to 220 and give 210; a page without cells gives 0 through the max.
float PageScroll2::GetPageSize(int pageIndex) const {
    KESTROW_PATCHABLE(PageScroll2, GetPageSize, pageIndex);
    children();
    const float gap = spacing();
    const int per = std::max(combineCount, 1);
    const int first = pageIndex * per;
    const int cells = static_cast<int>(m_children.size());
    float size = 0.0f;
    for (int cell = std::max(first, 0); cell < first + per && cell < cells; ++cell) {
        size += CellSize(cell) + gap;
    }
    return std::max(size - gap, 0.0f);
}

float PageScroll2::scrollViewSize() const {
    KESTROW_PATCHABLE(PageScroll2, scrollViewSize);
    const engine::ui::RectTransform* view = scrollRectTrans.Get();
    if (view == nullptr) {
        return 0.0f;
    }
    return vertical() ? view->rect().height : view->rect().width;
}

// The distance the content can travel, and the divisor that turns lengths into normalised
// positions: content of 1240 in a view of 400 gives 840. Zero or less means there is nothing to
// scroll, so callers test for that before dividing.
float PageScroll2::scrollTotalSize() const {
    KESTROW_PATCHABLE(PageScroll2, scrollTotalSize);
    const engine::ui::RectTransform* root = contentRoot.Get();
    if (root == nullptr) {
        return 0.0f;
    }
    return Along(root->sizeDelta(), vertical()) - scrollViewSize();
}

// Adds up the pages before pageIndex, each with its following gap, and divides by the scrollable
// length. With pages of 400, a gap of 20 and a total of 840, page 1 starts at 420 / 840 = 0.5 and
// page 2 at 1.
float PageScroll2::GetPageNormalPosition(int pageIndex, bool isEnd) const {
    KESTROW_PATCHABLE(PageScroll2, GetPageNormalPosition, pageIndex, isEnd);
    const float total = scrollTotalSize();
    if (total <= 0.0f) {
        return 0.0f;  // content no larger than the view has one position
    }
    const float gap = spacing();
    float offset = 0.0f;
    for (int page = 0; page < pageIndex; ++page) {
        offset += GetPageSize(page) + gap;
    }
    if (isEnd) {
        offset += GetPageSize(pageIndex) + gap - scrollViewSize();
    }
    // The last pages can start further on than the content can scroll, and a first page shorter
    // than the view can give a negative end; the clamp brings both to a reachable position.
    return std::clamp(offset / total, 0.0f, 1.0f);
}

float PageScroll2::normalizedPosition() const {
    KESTROW_PATCHABLE(PageScroll2, normalizedPosition);
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    return scroll != nullptr ? ScrollFromStart(*scroll, !scroll->vertical) : 0.0f;
}

void PageScroll2::SetNormalizedPosition(float value) {
    KESTROW_PATCHABLE(PageScroll2, SetNormalizedPosition, value);
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) {
        SetScrollFromStart(*scroll, !scroll->vertical, value);
    }
}

void PageScroll2::LogMissingContent() const {
    engine::LogWarning("PageScroll2.SetContent: no content root; nothing filled");
}

void PageScroll2::RaisePageChanged(int page) {
    m_onPageChanged.Invoke(page);
}

// Records the move and leaves the motion to FrameStep. A call during a running scroll replaces it,
// with the full duration ahead.
void PageScroll2::StartScroll(float from, float to) {
    m_fromPosition = from;
    m_targetPosition = to;
    m_scrollCoolDown = scrollDuration;
    m_scrolling = true;
}

// A page outside the range is ignored without an event, which is how NextPage and PrePage stop at
// the ends when not recycling. A valid page raises the change even if it is already current.
void PageScroll2::GotoPage(int page, bool isImmediately) {
    // The cast says which overload is meant, since the bare member name would be ambiguous.
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2,
                               static_cast<void (PageScroll2::*)(int, bool)>(&PageScroll2::GotoPage),
                               "GotoPage", page, isImmediately);
    if (page < 0 || page >= pageCount()) {
        return;
    }
    const float target = GetPageNormalPosition(page, false);
    if (isImmediately) {
        // A scroll still running would overwrite the new position at the next FrameStep.
        m_scrolling = false;
        SetNormalizedPosition(target);
    } else {
        StartScroll(normalizedPosition(), target);
    }
    // Stored before the event, so that a handler asking for currentPage() gets the new page.
    m_currentPage = page;
    RaisePageChanged(page);
}

void PageScroll2::GotoPage(int page) {
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2, static_cast<void (PageScroll2::*)(int)>(&PageScroll2::GotoPage),
                               "GotoPageAnimated", page);
    GotoPage(page, false);
}

void PageScroll2::NextPage(bool isImmediately) {
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2, static_cast<void (PageScroll2::*)(bool)>(&PageScroll2::NextPage),
                               "NextPage", isImmediately);
    const int count = pageCount();
    if (isRecycle && count > 0) {
        // currentPage() is not clamped in recycle mode, hence the modulo: an index of 5 left from
        // a longer list counts as page 1 when four pages remain.
        int page = currentPage() % count + 1;
        if (page == count) {
            page = 0;
            // The wrap is a jump, because an eased scroll would run back across the pages between.
            // With 4 pages, page 2 eases to 3, but page 3 jumps to 0.
            isImmediately = true;
        }
        GotoPage(page, isImmediately);
        return;
    }
    GotoPage(currentPage() + 1, isImmediately);
}

void PageScroll2::NextPage() {
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2, static_cast<void (PageScroll2::*)()>(&PageScroll2::NextPage),
                               "NextPageAnimated");
    NextPage(false);
}

void PageScroll2::PrePage(bool isImmediately) {
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2, static_cast<void (PageScroll2::*)(bool)>(&PageScroll2::PrePage),
                               "PrePage", isImmediately);
    const int count = pageCount();
    if (isRecycle && count > 0) {
        int page = currentPage() % count - 1;
        // From page 0 the step gives -1, and adding the count makes it the last page, again
        // reached by a jump.
        if (page < 0) {
            page += count;
            isImmediately = true;
        }
        GotoPage(page, isImmediately);
        return;
    }
    GotoPage(currentPage() - 1, isImmediately);
}

void PageScroll2::PrePage() {
    KESTROW_PATCHABLE_OVERLOAD(PageScroll2, static_cast<void (PageScroll2::*)()>(&PageScroll2::PrePage),
                               "PrePageAnimated");
    PrePage(false);
}

// The drag takes over from an eased scroll, which would otherwise keep overwriting the position.
// m_isDown holds off the clamping in OnScrollValueChanged for as long as the drag lasts.
void PageScroll2::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(PageScroll2, OnBeginDrag, eventData);
    m_scrolling = false;
    m_isDown = true;
    m_dragDirection = 0.0f;
    m_startDragPosition = normalizedPosition();
}

void PageScroll2::OnDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(PageScroll2, OnDrag, eventData);
    // Net travel since the drag began, not the last movement: 0.3 forward and 0.1 back still
    // counts as forward.
    m_dragDirection = normalizedPosition() - m_startDragPosition;
}

void PageScroll2::OnEndDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(PageScroll2, OnEndDrag, eventData);
    m_isDown = false;
    Snap();
}

// Chooses where a finished drag settles. Pages that leave room in the view are compared one by
// one, so a long drag can pass several; a page that fills the view turns by one at most, once the
// drag has gone far enough past its edge.
void PageScroll2::Snap() {
    const float total = scrollTotalSize();
    if (total <= 0.0f) {
        return;
    }
    const int page = currentPage();
    const int count = pageCount();
    const float gap = spacing();
    const float view = scrollViewSize();
    const float x = normalizedPosition();
    float target = x;
    int newPage = page;
    if (view > GetPageSize(page) + gap) {
        // Small pages: the first page the drag has not left far enough behind.
        for (int i = 0; i < count; ++i) {
            const float length = (GetPageSize(i) + gap) / total;
            const float d = length * pageSensitive;
            const float begin = GetPageNormalPosition(i, false);
            // With a total of 600 and pages of 180 plus a gap of 20, length is 0.333 and d at a
            // sensitivity of 0.2 is 0.067. Going forward from page 0, x = 0.05 stays with page 0,
            // while x = 0.1 fails there and picks page 1. Going back, page 0 is picked once x
            // falls below 0.333 - 0.067 = 0.267.
            const bool chosen = m_dragDirection > 0.0f ? x - begin < d : x - (begin + length) < -d;
            if (chosen) {
                newPage = i;
                target = begin;
                break;
            }
        }
    } else {
        const float start = GetPageNormalPosition(page, false);
        const float end = GetPageNormalPosition(page, true);
        // A share of the view, not of the page: a view of 400 at 0.2 over a total of 800 gives
        // 0.1, or 80 units past the edge.
        const float t = view * pageSensitive / total;
        if (x - end > t && page < count - 1) {
            newPage = page + 1;
            target = GetPageNormalPosition(newPage, false);
        } else if (page > 0 && x - start < -t) {
            newPage = page - 1;
            // Going back lands on the end of the previous page, so that a long page continues from
            // where it meets this one, unless preToPageTop asks for its start.
            target = GetPageNormalPosition(newPage, !preToPageTop);
        } else if (x < start) {
            // Beyond an edge, but not far enough or with no page on that side, the view returns to
            // the edge. Between start and end it rests where the drag left it.
            target = start;
        } else if (x > end) {
            target = end;
        }
    }
    // target began as a copy of x, so an exact comparison is enough to tell whether there is a
    // move to make.
    if (target != x) {
        StartScroll(x, target);
    }
    if (newPage != currentPage()) {
        m_currentPage = newPage;
        RaisePageChanged(newPage);
    }
}

// Holds free movement, such as inertia after a drag, within the current page. It stands aside
// during a drag or an eased scroll, which have to cross page edges, and for pages smaller than the
// view, whose computed end lies before their start.
void PageScroll2::OnScrollValueChanged() {
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (!isActiveAndEnabled() || scroll == nullptr || !scroll->inertia || m_isDown || m_scrolling) {
        return;
    }
    const int page = currentPage();
    if (GetPageSize(page) + spacing() < scrollViewSize()) {
        return;
    }
    const float x = normalizedPosition();
    const float start = GetPageNormalPosition(page, false);
    const float end = GetPageNormalPosition(page, true);
    if (x < start) {
        SetNormalizedPosition(start);
    } else if (x > end) {
        SetNormalizedPosition(end);
    }
}

// In recycle mode the step buttons are left as they are, because there is no end page to stop at.
void PageScroll2::FrameStep(float dt) {
    if (!isRecycle) {
        const int page = currentPage();
        if (Button* pre = prePageButton.Get()) {
            pre->SetInteractable(page > 0);
        }
        if (Button* next = nextPageButton.Get()) {
            next->SetInteractable(page < pageCount() - 1);
        }
    }
    // Content that has come to fit the view cancels the scroll, as one position is left.
    if (scrollTotalSize() <= 0.0f) {
        m_scrolling = false;
        m_scrollCoolDown = 0.0f;
    } else if (m_scrolling) {
        // Rises as the cool-down runs out: a duration of 1 with 0.25 left gives 0.75. A duration
        // of zero or less gives 1, which avoids the division and asks for the end position at
        // once.
        const float progress = scrollDuration > 0.0f ? 1.0f - m_scrollCoolDown / scrollDuration : 1.0f;
        const float position =
            Tweener::GetCurrentValue(scrollMethod, progress, m_fromPosition, m_targetPosition, 1.0f);
        SetNormalizedPosition(position);
        if (std::fabs(position - m_targetPosition) < kArrive) {
            SetNormalizedPosition(m_targetPosition);
            m_scrolling = false;
        }
    }
    // Reduced after the position is set, so a scroll's first step shows its starting point. The
    // max keeps progress from passing 1 after a long frame.
    m_scrollCoolDown = std::max(m_scrollCoolDown - dt, 0.0f);
}

// contentRoot and the buttons must be assigned before this runs: the layout group is looked up
// here, and without it spacing() and padding() return 0.
void PageScroll2::Awake() {
    scrollRect = GetComponent<engine::ui::ScrollRect>();
    scrollRectTrans = engine::ui::RectTransformOf(gameObject());
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) {
        m_valueToken =
            scroll->onValueChanged().AddListener([this](engine::Vector2) { OnScrollValueChanged(); });
    }
    if (engine::ui::RectTransform* root = contentRoot.Get()) {
        contentLayoutGroup = root->GetComponent<engine::ui::LayoutGroup>();
    }
    // Kept in members so that OnDestroy can remove the same callbacks; they capture this and must
    // not stay in a button's list after the widget has gone.
    m_pre = framework::Callback<>::WithIdentity(this, 1, [this] { PrePage(); });
    m_next = framework::Callback<>::WithIdentity(this, 2, [this] { NextPage(); });
    if (Button* pre = prePageButton.Get()) {
        pre->onClick().Add(m_pre);
    }
    if (Button* next = nextPageButton.Get()) {
        next->onClick().Add(m_next);
    }
    m_currentPage = 0;
}

void PageScroll2::OnEnable() {
    if (activeToFirstPage && pageCount() > 0) {
        GotoPage(0, true);
    }
    // Sets the buttons right without waiting for the first Update.
    FrameStep(engine::Time::deltaTime());
}

void PageScroll2::OnDestroy() {
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) {
        scroll->onValueChanged().RemoveListener(m_valueToken);
    }
    if (Button* pre = prePageButton.Get()) {
        pre->onClick().Remove(m_pre);
    }
    if (Button* next = nextPageButton.Get()) {
        next->onClick().Remove(m_next);
    }
}

void PageScroll2::Update() {
    FrameStep(engine::Time::deltaTime());
}

// The scroll rect, its transform and the layout group are not listed, as Awake looks them up.
void PageScroll2::RemapReferences(const engine::InstantiateMap& map) {
    contentRoot = map.Remap(contentRoot);
    prePageButton = map.Remap(prePageButton);
    nextPageButton = map.Remap(nextPageButton);
}

// --- PageScrollTabs

PageScrollTabs::PageScrollTabs() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PageScrollTabs);
}

const app::SceneObjectHelper::ItemList<SelectButtonItem>& PageScrollTabs::selections() const {
    KESTROW_PATCHABLE(PageScrollTabs, selections);
    return m_selections;
}

// Makes one tab per page, or none below two pages, where there is nothing to choose. The group
// re-checks its children after the list has changed and before the selection, because the selected
// tab may have just been made.
void PageScrollTabs::Refresh() {
    KESTROW_PATCHABLE(PageScrollTabs, Refresh);
    PageScroll2* pages = scroll.Get();
    SelectButtonGroup* group = selectionGroup.Get();
    const SelectButtonItem* templ = selectionTemplate.Get();
    if (pages == nullptr || group == nullptr || templ == nullptr) {
        return;
    }
    const int count = pages->pageCount();
    app::SceneObjectHelper::CreateListItems(*templ, &group->transform(), &m_selections,
                                            count < 2 ? 0 : count);
    group->ReCheckChildren();
    group->Select(pages->currentPage(), false);
}

void PageScrollTabs::OnSelectionChanged(int index) {
    KESTROW_PATCHABLE(PageScrollTabs, OnSelectionChanged, index);
    if (PageScroll2* pages = scroll.Get()) {
        pages->GotoPage(index);
    }
}

void PageScrollTabs::Awake() {
    if (SelectButtonItem* templ = selectionTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
    if (SelectButtonGroup* group = selectionGroup.Get()) {
        // A handler already set on the group is wrapped, not replaced, and runs first. The lambda
        // holds a handle to this strip, so a group that outlives the strip finds null and does
        // nothing more.
        auto previous = std::move(group->OnChanged);
        group->OnChanged = [previous = std::move(previous),
                            self = engine::Handle<PageScrollTabs>(this)](int i) {
            if (previous) {
                previous(i);
            }
            if (PageScrollTabs* tabs = self.Get()) {
                tabs->OnSelectionChanged(i);
            }
        };
    }
}

void PageScrollTabs::OnEnable() {
    if (!scroll) {
        scroll = GetComponent<PageScroll2>();
    }
    Refresh();
}

// Polling also notices cells being added or hidden and calls to SetCurrentPage, none of which
// raise a page change.
void PageScrollTabs::Update() {
    const PageScroll2* pages = scroll.Get();
    if (pages == nullptr) {
        return;
    }
    const int page = pages->currentPage();
    const int count = pages->pageCount();
    if (page != m_lastPage || count != m_last_PageCount) {
        Refresh();
        m_lastPage = page;
        m_last_PageCount = count;
    }
}

void PageScrollTabs::RemapReferences(const engine::InstantiateMap& map) {
    selectionGroup = map.Remap(selectionGroup);
    selectionTemplate = map.Remap(selectionTemplate);
}

// --- PageScrollAutoChange

PageScrollAutoChange::PageScrollAutoChange() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PageScrollAutoChange);
}

// Wraps whatever isRecycle says: page 3 of 4 gives (3 + 1) % 4 = 0. The test for a count of 0
// keeps the modulo from dividing by zero.
int PageScrollAutoChange::nextPage() const {
    KESTROW_PATCHABLE(PageScrollAutoChange, nextPage);
    const PageScroll2* pages = scroll.Get();
    const int count = pages != nullptr ? pages->pageCount() : 0;
    return count == 0 ? 0 : (pages->currentPage() + 1) % count;
}

void PageScrollAutoChange::Reset() {
    KESTROW_PATCHABLE(PageScrollAutoChange, Reset);
    timer.Start();
}

// A page turned by hand also begins a full interval, so it is not replaced early.
void PageScrollAutoChange::OnPageChanged(int index) {
    KESTROW_PATCHABLE(PageScrollAutoChange, OnPageChanged, index);
    Reset();
}

void PageScrollAutoChange::Awake() {
    // interval is read here; a value set later does not reach this timer.
    timer = framework::CountDownTimer::StartNew(interval);
}

void PageScrollAutoChange::OnEnable() {
    // The empty handle marks the first enable that finds the view, so enabling again does not add
    // the callback twice.
    if (!scroll) {
        scroll = GetComponent<PageScroll2>();
        if (PageScroll2* pages = scroll.Get()) {
            m_changed =
                framework::Callback<int>::WithIdentity(this, 1, [this](int page) { OnPageChanged(page); });
            pages->onPageChanged().Add(m_changed);
        }
    }
    Reset();
}

void PageScrollAutoChange::OnDestroy() {
    if (PageScroll2* pages = scroll.Get()) {
        pages->onPageChanged().Remove(m_changed);
    }
}

void PageScrollAutoChange::Update() {
    PageScroll2* pages = scroll.Get();
    if (pages != nullptr && timer.IsExpired()) {
        pages->GotoPage(nextPage());
        // With no pages GotoPage returns without an event, so OnPageChanged does not restart the
        // timer; this call does.
        Reset();
    }
}

}  // namespace kestrow::ui
