/*
 * Turns drags on a scroll view into glides that end on a page, and ties the page dots to the
 * result. Moves of the content reach OnDrag, through the list's handler or the scroll view's value
 * event, and OnEndDrag picks a target that Update then approaches frame by frame. UpdatePageIcon
 * pushes the page and count to the dots, while a dot's click comes back through onPageChanged.
 * Positions are normalised from 0 to 1, and m_scrolling marks a glide in progress, during which
 * OnDrag leaves the dots alone.
 */
#include "ui/widgets/PageScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- PageIconGroup

PageIconGroup::PageIconGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PageIconGroup);
}

const app::SceneObjectHelper::ItemList<Toggle>& PageIconGroup::toggleList() const {
    KESTROW_PATCHABLE(PageIconGroup, toggleList);
    return m_toggleList;
}

int PageIconGroup::pageCount() const {
    KESTROW_PATCHABLE(PageIconGroup, pageCount);
    return m_pageCount;
}

void PageIconGroup::SetPageCount(int currentPage, int count) {
    KESTROW_PATCHABLE(PageIconGroup, SetPageCount, currentPage, count);
    engine::ui::ToggleGroup* group = parent.Get();
    const Toggle* templ = itemTemplate.Get();
    if (count <= 0 || group == nullptr || templ == nullptr) {
        return;
    }
    // Dots are rebuilt only when the count differs; a mere page change goes straight to the muted
    // part below.
    if (count != m_pageCount) {
        m_pageCount = count;
        app::SceneObjectHelper::CreateListItems(*templ, &group->transform(), &m_toggleList, count);
        const engine::Handle<PageIconGroup> self(this);
        for (int i = 0; i < count && i < static_cast<int>(m_toggleList.size()); ++i) {
            Toggle* dot = m_toggleList[static_cast<std::size_t>(i)].Get();
            if (dot == nullptr) {
                continue;
            }
            dot->SetGroup(group);
            // Clearing first leaves one listener on each dot, even on one that was already wired
            // by an earlier count.
            dot->onValueChanged().RemoveAllListeners();
            dot->onValueChanged().AddListener([self](bool isOn) {
                if (PageIconGroup* live = self.Get()) {
                    live->OnPageChanged(isOn);
                }
            });
            dot->ForceSetIsOn(i == currentPage);
        }
    }
    // Muted while the code itself moves the selection. Otherwise turning a dot on to follow the
    // scroll would be taken for a click and make the scroll jump to that page.
    m_notifyChanged = false;
    if (currentPage >= 0 && currentPage < static_cast<int>(m_toggleList.size())) {
        if (Toggle* dot = m_toggleList[static_cast<std::size_t>(currentPage)].Get()) {
            dot->SetIsOn(true);
        }
    }
    m_notifyChanged = true;
}

// The toggle event says only on or off, so the page is found by looking for the dot that is on.
// When the selection moves from dot 1 to dot 3, the "off" of dot 1 is ignored and the "on" of dot
// 3 reports 3.
void PageIconGroup::OnPageChanged(bool isOn) {
    KESTROW_PATCHABLE(PageIconGroup, OnPageChanged, isOn);
    if (!m_notifyChanged || !isOn || !onPageChanged) {
        return;
    }
    for (int i = 0; i < m_pageCount && i < static_cast<int>(m_toggleList.size()); ++i) {
        const Toggle* dot = m_toggleList[static_cast<std::size_t>(i)].Get();
        if (dot != nullptr && dot->isOn()) {
            onPageChanged(i);
        }
    }
}

void PageIconGroup::Awake() {
    if (Toggle* templ = itemTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
}

void PageIconGroup::RemapReferences(const engine::InstantiateMap& map) {
    parent = map.Remap(parent);
    itemTemplate = map.Remap(itemTemplate);
}

// --- PageScroll

PageScroll::PageScroll() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PageScroll);
}

bool PageScroll::vertical() const {
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    return scroll != nullptr && scroll->vertical;
}

PageScroll::Geometry PageScroll::geometry() const {
    if (const ListLayoutGroup* list = listLayoutGroup.Get()) {
        const auto& pad = list->padding();
        return {list->cellSize(), list->spacing(),
                static_cast<float>(list->IsVertical() ? pad.top : pad.left), &list->rectTransform()};
    }
    if (const engine::ui::GridLayoutGroup* grid = gridLayoutGroup.Get()) {
        const auto& pad = grid->padding();
        return {grid->cellSize(), grid->spacing(), static_cast<float>(vertical() ? pad.top : pad.left),
                engine::ui::RectTransformOf(grid->gameObject())};
    }
    // With neither a list nor a grid, sizes are zero and the rectangle is null; the callers below
    // turn that into page 0 and position 0.
    return {};
}

float PageScroll::itemSize() const {
    const Geometry g = geometry();
    return vertical() ? g.cellSize.y + g.spacing.y : g.cellSize.x + g.spacing.x;
}

float PageScroll::cellSpacing() const {
    const Geometry g = geometry();
    return vertical() ? g.spacing.y : g.spacing.x;
}

float PageScroll::padding() const {
    return geometry().startPadding;
}

float PageScroll::scrollTotalSize() const {
    const engine::ui::RectTransform* rect = geometry().rect;
    if (rect == nullptr) {
        return 0.0f;
    }
    return vertical() ? rect->sizeDelta().y : rect->sizeDelta().x;
}

bool PageScroll::scrolling() const {
    KESTROW_PATCHABLE(PageScroll, scrolling);
    return m_scrolling;
}

float PageScroll::normalizedPosition() const {
    KESTROW_PATCHABLE(PageScroll, normalizedPosition);
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) {
        return 0.0f;
    }
    return scroll->vertical ? scroll->verticalNormalizedPosition() : scroll->horizontalNormalizedPosition();
}

void PageScroll::SetNormalizedPosition(float value) {
    KESTROW_PATCHABLE(PageScroll, SetNormalizedPosition, value);
    engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) {
        return;
    }
    if (scroll->vertical) {
        scroll->SetVerticalNormalizedPosition(value);
    } else {
        scroll->SetHorizontalNormalizedPosition(value);
    }
}

int PageScroll::GetPageCount() const {
    KESTROW_PATCHABLE(PageScroll, GetPageCount);
    if (const ListLayoutGroup* list = listLayoutGroup.Get()) {
        return list->GetMaxListCount();
    }
    const engine::ui::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (grid == nullptr) {
        return 0;
    }
    // Children per row or column make one page: 6 children with a constraint of 2 are 3 pages. The
    // max keeps a constraint of 0 from dividing by zero.
    return grid->transform().childCount() / std::max(grid->constraintCount(), 1);
}

float PageScroll::GetPagePosition(int page) const {
    KESTROW_PATCHABLE(PageScroll, GetPagePosition, page);
    // Half a spacing is taken off so that the page starts in the middle of the gap before its
    // cell. With padding 20, cells of 300 and spacing 10, page 2 lies at 20 + 310 * 2 - 5 = 635.
    return padding() + itemSize() * static_cast<float>(page) - cellSpacing() / 2;
}

int PageScroll::GetPositionPage(float pos) const {
    KESTROW_PATCHABLE(PageScroll, GetPositionPage, pos);
    const float size = itemSize();
    // Written as a negation so that NaN is caught along with zero and negative sizes, before the
    // division and the cast to int.
    if (!(size > 0.0f)) {
        return 0;
    }
    return static_cast<int>(std::nearbyint((padding() + pos - cellSpacing() / 2) / size));
}

int PageScroll::GetCurrentPage() const {
    KESTROW_PATCHABLE(PageScroll, GetCurrentPage);
    return GetPositionPage(normalizedPosition() * scrollTotalSize());
}

float PageScroll::PageTarget(int page) const {
    const float total = scrollTotalSize();
    if (!(total > 0.0f)) {
        return 0.0f;  // nothing to scroll: the start
    }
    // The clamp lets OnEndDrag ask for the page before the first or after the last: page -1 comes
    // out below 0 and becomes 0. The total used here is the one GetCurrentPage multiplies by, so
    // the two have to change together.
    return std::clamp(GetPagePosition(page) / total, 0.0f, 1.0f);
}

void PageScroll::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(PageScroll, OnBeginDrag, eventData);
    // Stops a running glide, which would otherwise keep moving the content under the drag. The
    // position and page stored here are what OnEndDrag measures against.
    m_scrolling = false;
    m_dragDirection = 0.0f;
    m_startDragPosition = normalizedPosition();
    m_lastPage = GetCurrentPage();
}

void PageScroll::OnDrag(engine::Vector2 position) {
    KESTROW_PATCHABLE(PageScroll, OnDrag, position);
    if (!m_scrolling) {
        UpdatePageIcon();
    }
    m_dragDirection = normalizedPosition() - m_startDragPosition;
}

void PageScroll::OnEndDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(PageScroll, OnEndDrag, eventData);
    const float total = scrollTotalSize();
    // The share of a page the drag must cover to turn it, in normalised units. A page of 310 in a
    // total of 1550 with pageSensitive 0.2 gives 0.04: a move of 0.05 goes one page on, -0.05 one
    // back, and 0.03 returns to the starting page.
    const float t = total > 0.0f ? itemSize() / total * pageSensitive : 0.0f;
    const int last = m_lastPage;
    const int page = m_dragDirection > t ? last + 1 : m_dragDirection < -t ? last - 1 : last;
    const float target = PageTarget(page);
    const float now = normalizedPosition();
    // A glide of zero distance must not start: its speed would be 0, the overshoot test in Update
    // would never be true, and m_scrolling would stay set.
    if (now == target) {
        return;
    }
    m_scrolling = true;
    // A speed per second that stays fixed for the whole glide, so a glide takes about 1 /
    // scrollSpeed seconds whatever its length.
    m_deltaDistance = (target - now) * scrollSpeed;
    m_targetPosition = target;
}

void PageScroll::Update() {
    if (!m_scrolling) {
        // A screen fills its list after the pager is enabled: the dots follow the pages it made.
        const PageIconGroup* dots = pageIconGroup.Get();
        const int count = GetPageCount();
        if (dots != nullptr && count > 0 && dots->pageCount() != count) {
            UpdatePageIcon();
        }
        return;
    }
    const float position = normalizedPosition() + m_deltaDistance * engine::Time::deltaTime();
    // Negative once the step has passed the target, in either direction. With target 0.4 and speed
    // 0.1, position 0.41 gives -0.01 * 0.1, so the glide snaps to 0.4 and ends. The dots are
    // updated explicitly because OnDrag skipped them during the glide.
    if ((m_targetPosition - position) * m_deltaDistance < 0.0f) {
        SetNormalizedPosition(m_targetPosition);
        m_scrolling = false;
        UpdatePageIcon();
        return;
    }
    SetNormalizedPosition(position);
}

void PageScroll::UpdatePageIcon() {
    KESTROW_PATCHABLE(PageScroll, UpdatePageIcon);
    PageIconGroup* dots = pageIconGroup.Get();
    if (dots == nullptr) {
        return;
    }
    const int count = GetPageCount();
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp requires
    // low not to exceed high.
    dots->SetPageCount(std::clamp(GetCurrentPage(), 0, std::max(count - 1, 0)), count);
    const engine::Handle<PageScroll> self(this);
    // Replaces whatever handler the dots had, so a dot group serves one pager at a time.
    dots->onPageChanged = [self](int index) {
        if (PageScroll* live = self.Get()) {
            live->OnPageChanged(index);
        }
    };
}

void PageScroll::OnPageChanged(int index) {
    KESTROW_PATCHABLE(PageScroll, OnPageChanged, index);
    SetNormalizedPosition(PageTarget(index));
}

void PageScroll::OnEnable() {
    // Looked up at each enable, which is why RemapReferences does not list it.
    scrollRect = GetComponent<engine::ui::ScrollRect>();
    if (!listLayoutGroup && !gridLayoutGroup) {
        listLayoutGroup = GetComponentInChildren<ListLayoutGroup>();
    }
    if (ListLayoutGroup* list = listLayoutGroup.Get()) {
        // The list reports every move of its scroll position after laying its children out.
        const engine::Handle<PageScroll> self(this);
        list->onDragHandler = [self](engine::Vector2 position) {
            if (PageScroll* live = self.Get()) {
                live->OnDrag(position);
            }
        };
    } else {
        if (!gridLayoutGroup) {
            gridLayoutGroup = GetComponentInChildren<engine::ui::GridLayoutGroup>();
        }
        if (engine::ui::ScrollRect* scroll = scrollRect.Get(); scroll != nullptr && gridLayoutGroup) {
            // Bound once however often the pager is enabled.
            scroll->onValueChanged().RemoveListener(m_valueToken);
            m_valueToken =
                scroll->onValueChanged().AddListener([this](engine::Vector2 position) { OnDrag(position); });
        }
    }
    UpdatePageIcon();
}

void PageScroll::OnDisable() {
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) {
        // The grid's listener captures a bare this, so it has to be gone before the pager is.
        scroll->onValueChanged().RemoveListener(m_valueToken);
        m_valueToken = 0;
    }
}

void PageScroll::RemapReferences(const engine::InstantiateMap& map) {
    listLayoutGroup = map.Remap(listLayoutGroup);
    gridLayoutGroup = map.Remap(gridLayoutGroup);
    pageIconGroup = map.Remap(pageIconGroup);
}

}  // namespace kestrow::ui
