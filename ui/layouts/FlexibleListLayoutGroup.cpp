/*
 * Lays out a scrolling list of entries of varying size with a small pool of children that are
 * reused as the view moves. BeginInit prepares the scroll view and template, InitEntries stores
 * the data and callbacks, and ReCalcItemSize turns measured sizes into start offsets, a pool size
 * and a layout rebuild. Scrolling calls OnDrag, which runs Place for both axes; Place maps
 * children to entries and calls the content callback when a child's entry changes. Update later
 * switches children on or off to match. The data and size lists must keep the same length and
 * order.
 */
#include "ui/layouts/FlexibleListLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/util/SceneObjectHelper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

FlexibleListLayoutGroup::FlexibleListLayoutGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FlexibleListLayoutGroup);
}

FlexibleListLayoutGroup::~FlexibleListLayoutGroup() = default;

void FlexibleListLayoutGroup::RemapReferences(const engine::InstantiateMap& map) {
    m_itemTemplate = map.Remap(m_itemTemplate);
    m_ScrollRect = map.Remap(m_ScrollRect);
}

void FlexibleListLayoutGroup::OnDestroy() {
    // The listener holds a bare pointer to this object, so it has to be removed before the object
    // goes away.
    Unsubscribe();
    LayoutGroup::OnDestroy();
}

// Token 0 stands for no listener, so a second call removes nothing. The token belongs to the view
// now in m_ScrollRect, so this must run before that handle changes.
void FlexibleListLayoutGroup::Unsubscribe() {
    if (engine::ui::ScrollRect* scroll = m_ScrollRect.Get(); scroll != nullptr && m_scrollToken != 0) {
        scroll->onValueChanged().RemoveListener(m_scrollToken);
    }
    m_scrollToken = 0;
}

// Returns whether InitEntries can follow, which takes a scroll view and a template, passed now or
// kept from before. Null or the same template keeps the pooled children; a different one destroys
// them, because they are copies of the old template.
bool FlexibleListLayoutGroup::BeginInit(engine::Component* templ) {
    engine::ui::ScrollRect* scroll = m_ScrollRect.Get();
    if (scroll == nullptr) {
        engine::LogError("FlexibleListLayoutGroup " + gameObject().name() + ": no scroll view is set");
        return false;
    }
    if (templ != nullptr && templ != m_itemTemplate.Get()) {
        engine::Transform& own = transform();
        while (own.childCount() > 0) {
            engine::Transform& last = own.GetChild(own.childCount() - 1);
            // Detaching lowers the child count, on which the loop ends, and destroying from the
            // back leaves the other indices alone.
            last.SetParent(nullptr, false);
            engine::Object::DestroyImmediate(&last.gameObject());
        }
        m_indexList.clear();
        m_itemTemplate = templ;
    }
    if (!m_itemTemplate) {
        return false;
    }
    scroll->vertical = m_isVertical;
    scroll->horizontal = !m_isVertical;
    // The top left corner, which is the start of the list in either scroll direction.
    scroll->SetNormalizedPosition(Vector2(0.0f, 1.0f));
    m_scrollRectTransform = &scroll->rectTransform();
    m_dataList.clear();
    m_indexList.clear();
    return true;
}

void FlexibleListLayoutGroup::ReportMissingCallback() const {
    engine::LogError("FlexibleListLayoutGroup " + gameObject().name() +
                     ": Init needs a bind and a size callback");
}

// Takes over the data and both callbacks, then measures every entry. The old listener is removed
// before the new one is added, so repeated calls do not make one scroll step place the children
// twice.
void FlexibleListLayoutGroup::InitEntries(std::vector<std::any> entries, SetContentHandler setContent,
                                          GetSizeHandler getSize) {
    m_dataList = std::move(entries);
    m_setContentHandler = std::move(setContent);
    m_getSizeHandler = std::move(getSize);
    if (engine::ui::ScrollRect* scroll = m_ScrollRect.Get()) {
        Unsubscribe();
        m_scrollToken = scroll->onValueChanged().AddListener([this](Vector2 value) { OnDrag(value); });
    }
    ReCalcItemSize(true);
}

// Size of an entry along the scroll direction; CrossExtent gives the other one. Neither checks the
// index, so callers must stay within m_sizeList.
float FlexibleListLayoutGroup::Extent(int entry) const {
    return m_sizeList[static_cast<std::size_t>(entry)][AlongAxis()];
}

float FlexibleListLayoutGroup::CrossExtent(int entry) const {
    return m_sizeList[static_cast<std::size_t>(entry)][1 - AlongAxis()];
}

// Works out offsets, pool size and content anew. Pass false only when m_sizeList already matches
// the data, as after an insertion or removal that edited both lists; that spares a size callback
// for each entry.
void FlexibleListLayoutGroup::ReCalcItemSize(bool rebuildSizeList) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, ReCalcItemSize, rebuildSizeList);
    if (!m_getSizeHandler) {
        return;
    }
    const int n = count();
    if (rebuildSizeList) {
        m_sizeList.clear();
        for (int i = 0; i < n; ++i) {
            m_sizeList.push_back(m_getSizeHandler(i, m_dataList[static_cast<std::size_t>(i)]));
        }
    }
    // Holds one offset more than there are entries. Extents of 100 and 50 with a spacing of 10
    // give 0, 110 and 170, the last being the end of the list with its trailing spacing.
    m_positionList.assign(1, 0.0f);
    m_minSize = std::numeric_limits<float>::max();
    m_otherMaxSize = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        m_minSize = std::min<float>(Extent(i), m_minSize);
        m_otherMaxSize = std::max<float>(CrossExtent(i), m_otherMaxSize);
        sum += Extent(i) + m_Spacing;
        m_positionList.push_back(sum);
    }
    const RectTransform* view = m_scrollRectTransform.Get();
    const float viewLength = view != nullptr ? view->rect().size()[AlongAxis()] : 0.0f;
    const float step = m_minSize + m_Spacing;
    if (step > 0.0f) {
        // Counted with the smallest entry: a view of 300, a smallest extent of 50 and a spacing of
        // 10 give 5. An empty list leaves m_minSize at the largest float, so a view of any
        // positive length gets 1.
        m_displayListCount = static_cast<int>(std::ceil(viewLength / step));
    } else {
        // Entries of no extent and no spacing would fill the view with any number of children.
        if (!m_reportedZeroExtent) {
            engine::LogWarning("FlexibleListLayoutGroup " + gameObject().name() +
                               ": entries of no extent with no spacing; one child per view");
            m_reportedZeroExtent = true;
        }
        m_displayListCount = 1;
    }
    if (n > 1) {
        m_displayListCount = std::max<int>(m_displayListCount, 2);
    }
    if (engine::Component* templ = m_itemTemplate.Get()) {
        // The pool only grows here. If a later count is smaller, the extra children stay and still
        // take part in the mapping, which goes by the real child count.
        while (transform().childCount() < m_displayListCount) {
            const int index = transform().childCount();
            engine::Component& copy = app::SceneObjectHelper::AddChild(&transform(), *templ);
            copy.gameObject().SetActive(index < n);
        }
    }
    // Comes after the new children exist, so that this rebuild can place and bind them as well.
    ForceUpdateContent();
    SetDirty();
}

// Inserts before the entry now at index; an index equal to count() appends. When an entry type is
// recorded, the data must hold exactly that type.
void FlexibleListLayoutGroup::InsertEntry(std::any data, int index) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, InsertEntry, data, index);
    if (index < 0 || index > count() || !m_getSizeHandler) {
        engine::LogWarning("FlexibleListLayoutGroup " + gameObject().name() + ": no place " +
                           std::to_string(index) + " to insert at");
        return;
    }
    if (m_entryType != nullptr && data.type() != *m_entryType) {
        engine::LogWarning("FlexibleListLayoutGroup " + gameObject().name() +
                           ": an entry of another type than the list's; ignored");
        return;
    }
    // Must come before the data is moved into the list. The callback therefore runs while the list
    // still lacks the new entry.
    const Vector2 size = m_getSizeHandler(index, data);
    m_dataList.insert(m_dataList.begin() + index, std::move(data));
    m_sizeList.insert(m_sizeList.begin() + index, size);
    ReCalcItemSize(false);
}

void FlexibleListLayoutGroup::RemoveData(int index) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, RemoveData, index);
    if (index < 0 || index >= count()) {
        engine::LogWarning("FlexibleListLayoutGroup " + gameObject().name() + ": no entry " +
                           std::to_string(index) + " to remove");
        return;
    }
    m_dataList.erase(m_dataList.begin() + index);
    m_sizeList.erase(m_sizeList.begin() + index);
    ReCalcItemSize(false);
}

void FlexibleListLayoutGroup::RemoveFirst() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, RemoveFirst);
    RemoveData(0);
}

void FlexibleListLayoutGroup::RemoveLast() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, RemoveLast);
    // On an empty list this passes -1, which RemoveData reports and ignores.
    RemoveData(count() - 1);
}

void FlexibleListLayoutGroup::ForceUpdateContent() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, ForceUpdateContent);
    // Forgetting the recorded indices makes Place bind every child that has an entry, even where
    // the index is unchanged but an insertion or removal has put other data behind it.
    m_indexList.clear();
    if (engine::ui::ScrollRect* scroll = m_ScrollRect.Get()) {
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->rectTransform());
    }
}

// The reported value is not used; GetStartIndex reads the content's anchored position instead.
void FlexibleListLayoutGroup::OnDrag(Vector2 value) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, OnDrag, value);
    SetLayoutHorizontal();
    SetLayoutVertical();
}

// Finds the last start offset that is not beyond the scrolled distance. With offsets 0, 110 and
// 170, a distance of 120 gives entry 1 and a pull before the start gives 0. A distance of 200
// gives 2, one past the last entry, which Place has to reject.
int FlexibleListLayoutGroup::GetStartIndex() const {
    const int n = count();
    if (n == 0) {
        return 0;
    }
    const Vector2 anchored = rectTransform().anchoredPosition();
    // The content moves up as y grows but left as x falls, hence the minus sign. Taking off the
    // padding makes the distance comparable with m_positionList.
    const float offset = m_isVertical ? anchored.y - static_cast<float>(padding().top)
                                      : -anchored.x - static_cast<float>(padding().left);
    int start = 0;
    for (int i = 0; i < static_cast<int>(m_positionList.size()); ++i) {
        if (m_positionList[static_cast<std::size_t>(i)] <= offset) {
            start = i;
        }
    }
    return start;
}

// Gives the first entry at or after start whose remainder by N equals child, so a child keeps its
// entry while that entry stays in the window. With five children and start 7, children 0 to 4 take
// entries 10, 11, 7, 8 and 9; at start 8 only child 2 changes, to 12.
int FlexibleListLayoutGroup::GetActualIndex(int start, int child) const {
    const int N = transform().childCount();
    if (N == 0) {
        return child;
    }
    // Adding N - 1 - child makes the integer division round up. For a negative start, truncation
    // toward zero rounds up already.
    const int t = start < 0 ? -child : N - 1 - child;
    return child + N * ((start + t) / N);
}

// Positions the pool on one axis. Only the pass along the scroll direction records indices and
// calls the content callback, so running both axes binds a child at most once.
void FlexibleListLayoutGroup::Place(int axis) {
    if (!m_ScrollRect) {
        return;
    }
    const engine::Transform& own = transform();
    const int N = own.childCount();
    const int n = count();
    const int start = GetStartIndex();
    const bool along = axis == AlongAxis();
    const float startPadding = static_cast<float>(axis == 0 ? padding().left : padding().top);
    for (int i = 0; i < N; ++i) {
        const int d = GetActualIndex(start, i);
        // An entry whose size is not known yet is no entry to place.
        const bool isEntry = d >= 0 && d < n && d < static_cast<int>(m_sizeList.size()) &&
                             d + 1 < static_cast<int>(m_positionList.size());
        GameObject& child = own.GetChild(i).gameObject();
        RectTransform* rt = engine::ui::RectTransformOf(child);
        if (rt == nullptr) {
            continue;
        }
        if (!along) {
            if (isEntry) {
                const float size = CrossExtent(d);
                SetChildAlongAxis(*rt, axis, GetStartOffset(axis, size), size);
            } else {
                SetChildAlongAxis(*rt, axis, 0.0f, 0.0f);
            }
            continue;
        }
        while (static_cast<int>(m_indexList.size()) <= i) {
            m_indexList.push_back(-1);
        }
        // Stored even when it is no entry, because Update decides from this value which children
        // to hide.
        const int old = std::exchange(m_indexList[static_cast<std::size_t>(i)], d);
        if (!isEntry) {
            // Collapsed at once but switched off only in Update, so active states do not change in
            // the middle of a layout pass.
            SetChildAlongAxis(*rt, axis, 0.0f, 0.0f);
            m_needHideItem = true;
            continue;
        }
        SetChildAlongAxis(*rt, axis, m_positionList[static_cast<std::size_t>(d)] + startPadding, Extent(d));
        // Binding only on a change spares the callback while scrolling stays within the same
        // entries.
        if (d != old) {
            m_needHideItem = true;
            if (m_setContentHandler) {
                m_setContentHandler(d, child, m_dataList[static_cast<std::size_t>(d)]);
            }
        }
    }
}

// Brings the children's active states in line with the recorded indices after a placement has
// asked for it. Taking the smaller count matters because ForceUpdateContent empties the index
// list, which may then be shorter than the pool.
void FlexibleListLayoutGroup::Update() {
    if (!m_needHideItem) {
        return;
    }
    m_needHideItem = false;
    const engine::Transform& own = transform();
    const int N = std::min(own.childCount(), static_cast<int>(m_indexList.size()));
    for (int i = 0; i < N; ++i) {
        const int d = m_indexList[static_cast<std::size_t>(i)];
        GameObject& child = own.GetChild(i).gameObject();
        const bool active = d >= 0 && d < count();
        if (child.activeSelf() != active) {
            child.SetActive(active);
        }
    }
}

void FlexibleListLayoutGroup::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, CalculateLayoutInputHorizontal);
    LayoutGroup::CalculateLayoutInputHorizontal();
    if (!m_ScrollRect) {
        return;
    }
    const float pad = static_cast<float>(padding().horizontal());
    // The last offset includes a trailing spacing, which is taken off here: an end of 170, a
    // spacing of 10 and a total padding of 20 give 180. Across the scroll direction the largest
    // entry sets the size.
    const float size = AlongAxis() == 0
                           ? pad + (m_positionList.empty() ? 0.0f : m_positionList.back() - m_Spacing)
                           : pad + m_otherMaxSize;
    SetLayoutInputForAxis(size, size, size, 0);
}

void FlexibleListLayoutGroup::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, CalculateLayoutInputVertical);
    if (!m_ScrollRect) {
        return;
    }
    const float pad = static_cast<float>(padding().vertical());
    const float size = AlongAxis() == 1
                           ? pad + (m_positionList.empty() ? 0.0f : m_positionList.back() - m_Spacing)
                           : pad + m_otherMaxSize;
    SetLayoutInputForAxis(size, size, size, 1);
}

void FlexibleListLayoutGroup::SetLayoutHorizontal() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, SetLayoutHorizontal);
    Place(0);
}

void FlexibleListLayoutGroup::SetLayoutVertical() {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, SetLayoutVertical);
    Place(1);
}

float FlexibleListLayoutGroup::spacing() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, spacing);
    return m_Spacing;
}
void FlexibleListLayoutGroup::SetSpacing(float value) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, SetSpacing, value);
    if (m_Spacing != value) {
        m_Spacing = value;
        SetDirty();
    }
}
bool FlexibleListLayoutGroup::isVertical() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, isVertical);
    return m_isVertical;
}
void FlexibleListLayoutGroup::SetIsVertical(bool value) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, SetIsVertical, value);
    if (m_isVertical != value) {
        m_isVertical = value;
        // The stored sizes keep both components, so turning the list needs new offsets and a new
        // pool size but no new measuring.
        ReCalcItemSize(false);
        SetDirty();
    }
}
engine::ui::ScrollRect* FlexibleListLayoutGroup::scrollRect() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, scrollRect);
    return m_ScrollRect.Get();
}
void FlexibleListLayoutGroup::SetScrollRect(engine::ui::ScrollRect* value) {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, SetScrollRect, value);
    if (m_ScrollRect.Get() != value) {
        // Has to precede the assignment, while the token still matches the view. InitEntries adds
        // the listener to the new one.
        Unsubscribe();
        m_ScrollRect = value;
        SetDirty();
    }
}
int FlexibleListLayoutGroup::count() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, count);
    return static_cast<int>(m_dataList.size());
}
int FlexibleListLayoutGroup::displayListCount() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, displayListCount);
    return m_displayListCount;
}
const std::vector<float>& FlexibleListLayoutGroup::positionList() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, positionList);
    return m_positionList;
}
// One index per child, in child order; a child with nothing to show holds an index outside the
// data.
const std::vector<int>& FlexibleListLayoutGroup::indexList() const {
    KESTROW_PATCHABLE(FlexibleListLayoutGroup, indexList);
    return m_indexList;
}

}  // namespace kestrow::ui
