/*
 * Shows a long data list with few children, reusing them as the view scrolls. SetEntries stores
 * data and binder, and ApplyData makes enough children to cover the view plus one line. A scroll
 * event runs OnDrag, which derives the first visible entry from the content's position, hands out
 * entry indices to the children, places them, and queues binds and visibility where an index
 * changed. UpdateItemContents applies those queues, at the next Update or at once from
 * ForceUpdateContent. m_indexList remembers what each child holds; clearing it forces a full
 * rebind.
 */
#include "ui/layouts/ListLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/modules/LuaModule.h"
#include "app/scripting/LuaHelper.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptError.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptValue.h"
#include "ui/layouts/CellLayout.h"
#include "ui/layouts/LayoutEntries.h"

namespace kestrow::ui {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

// list:SetData([template,] entries [, bind]): the entries of a script's array (strings, numbers,
// booleans), each shown child bound with bind(position, item, entry), or, without a bind, an item
// that binds itself filled with SetContent(position, entry); positions count from 1 as the
// script's array does.
int ScriptSetData(lua_State* L, void* self) {
    auto* list = static_cast<ListLayoutGroup*>(self);
    // Stack index 1 is the list itself. `next` moves past the template only when one was given,
    // which is how the optional argument shifts the others.
    int next = 2;
    engine::Component* templ = nullptr;
    if (lua_type(L, next) == LUA_TUSERDATA) {
        auto handle = scripting::ScriptValue<engine::Handle<engine::Component>>::Read(L, next);
        if (!handle || handle->Get() == nullptr) {
            throw scripting::ScriptError("bad argument 'template': a live component expected");
        }
        templ = handle->Get();
        ++next;
    }
    std::vector<std::any> entries;
    // A nil or missing array leaves the vector empty, so the list is then bound to no data rather
    // than left as it was.
    if (!lua_isnoneornil(L, next)) {
        if (lua_type(L, next) != LUA_TTABLE) {
            throw scripting::ScriptError(std::string("bad argument 'entries': table expected, got ") +
                                         luaL_typename(L, next));
        }
        const auto length = static_cast<int>(lua_rawlen(L, next));
        entries.reserve(static_cast<std::size_t>(length));
        for (int i = 1; i <= length; ++i) {
            lua_rawgeti(L, next, i);
            entries.push_back(app::ScriptBody(L, -1));
            lua_pop(L, 1);
        }
    }
    ++next;
    ListLayoutGroup::SetContentHandler bind;
    if (!lua_isnoneornil(L, next)) {
        scripting::lua::ArgFunction(L, next, "bind");
        // The shared_ptr lets copies of the std::function use one script callback.
        auto callback = std::make_shared<app::LaterCallback>(L, next, "ListLayoutGroup bind", true);
        bind = [callback](int index, GameObject& child, const std::any& entry) {
            callback->Call([&](lua_State* S) {
                lua_pushinteger(S, index + 1);
                app::PushComponent(S, &child.transform());
                // Starts at two for the position and the component; each value the entry yields is
                // added, so the returned count matches what was pushed.
                int pushed = 2;
                app::WithBodyValue(entry, [&](const auto&... value) {
                    (scripting::ScriptValue<std::remove_cvref_t<decltype(value)>>::Push(S, value, nullptr),
                     ...);
                    pushed += static_cast<int>(sizeof...(value));
                });
                return pushed;
            });
        };
    } else {
        bind = [](int index, GameObject& child, const std::any& entry) {
            if (auto* item = child.GetComponent<IListItem>()) {
                item->SetContent(index + 1, entry);
            }
        };
    }
    list->SetEntries(templ, std::move(entries), std::move(bind));
    return 0;
}

// Initialising this constant is what registers the method; its value is never read.
[[maybe_unused]] const bool kScriptMembers =
    (scripting::ScriptClass::OfObject<ListLayoutGroup>("ListLayoutGroup")
         .AddMethod("SetData", &ScriptSetData),
     true);

}  // namespace

ListLayoutGroup::ListLayoutGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ListLayoutGroup);
}

ListLayoutGroup::~ListLayoutGroup() = default;

// In an instantiated copy, moves these handles from the source's objects to their counterparts in
// the copy.
void ListLayoutGroup::RemapReferences(const engine::InstantiateMap& map) {
    m_positionTransform = map.Remap(m_positionTransform);
    m_objectTemplate = map.Remap(m_objectTemplate);
}

void ListLayoutGroup::Awake() {
    LayoutGroup::Awake();
    FindScrollRect();
    PrepareTemplate();
}

// The listener captures `this`, so it has to leave the scroll view before the list goes. Token 0
// stands for no listener.
void ListLayoutGroup::OnDestroy() {
    if (engine::ui::ScrollRect* scroll = m_scrollRect.Get(); scroll != nullptr && m_scrollToken != 0) {
        scroll->onValueChanged().RemoveListener(m_scrollToken);
    }
    m_scrollToken = 0;
    LayoutGroup::OnDestroy();
}

void ListLayoutGroup::FindScrollRect() {
    // A live handle ends the search, so the repeated calls from Awake, ReturnToStart and ApplyData
    // add one listener. While none has been found, each call looks again.
    if (m_scrollRect) {
        return;
    }
    auto* scroll = gameObject().GetComponentInParent<engine::ui::ScrollRect>(true);
    if (scroll == nullptr) {
        return;
    }
    m_scrollRect = scroll;
    // A scroll view with both axes enabled counts as vertical.
    m_scrollDirection = scroll->vertical ? Axis::Vertical : Axis::Horizontal;
    m_scrollToken = scroll->onValueChanged().AddListener([this](Vector2 value) { OnDrag(value); });
}

void ListLayoutGroup::PrepareTemplate() {
    engine::Component* templ = m_objectTemplate.Get();
    if (templ == nullptr) {
        return;
    }
    // Children are copies of the template and inherit its top-left anchors and cell size, so this
    // has to run before CreateChild.
    if (RectTransform* rt = engine::ui::RectTransformOf(templ->gameObject())) {
        rt->SetAnchorMin(Vector2::up());
        rt->SetAnchorMax(Vector2::up());
        rt->SetSizeDelta(m_CellSize);
    }
}

// The template form of a bind: another template replaces every child; either way the view
// returns to its start.
void ListLayoutGroup::ReplaceTemplate(engine::Component& templ) {
    if (m_objectTemplate.Get() == &templ) {
        ReturnToStart();
        return;
    }
    engine::Transform& own = transform();
    while (own.childCount() > 0) {
        engine::Transform& last = own.GetChild(own.childCount() - 1);
        // Detaching first lowers childCount, which is what ends this loop.
        last.SetParent(nullptr, false);
        engine::Object::DestroyImmediate(&last.gameObject());
    }
    // The index list goes by child position and the two queues by child handle; both would
    // describe children that no longer exist.
    m_indexList.clear();
    m_setContentList.clear();
    m_setActiveList.clear();
    // SetObjectTemplate ignores a value while a template is set, so the handle is emptied first.
    m_objectTemplate = {};
    SetObjectTemplate(&templ);
    ReturnToStart();
}

void ListLayoutGroup::ReturnToStart() {
    FindScrollRect();
    if (engine::ui::ScrollRect* scroll = m_scrollRect.Get()) {
        // (0, 1) is the left end and the top, so one value serves both scroll directions.
        scroll->SetNormalizedPosition(Vector2(0.0f, 1.0f));
    }
}

void ListLayoutGroup::SetEntries(engine::Component* templ, std::vector<std::any> entries,
                                 SetContentHandler bind) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetEntries, templ, entries, bind);
    if (templ != nullptr) {
        ReplaceTemplate(*templ);
    }
    m_dataList = std::move(entries);
    // With no recorded type, ReplaceData accepts data of any type.
    m_entryType = nullptr;
    m_setContentHandler = std::move(bind);
    ApplyData();
}

void ListLayoutGroup::ApplyData() {
    FindScrollRect();
    engine::ui::ScrollRect* scroll = m_scrollRect.Get();
    if (scroll == nullptr) {
        engine::LogError("ListLayoutGroup " + gameObject().name() + ": no scroll view on it or above it");
        return;
    }
    const bool vertical = IsVertical();
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    // FixedRowCount here goes with m_ConstraintCount entries in each row and rows growing
    // downwards; FixedColumnCount is the same turned sideways, with that many entries in each
    // column.
    m_Constraint = vertical ? Constraint::FixedRowCount : Constraint::FixedColumnCount;
    if (!autoSetConstraint && m_Constraint != m_dataConstraint) {
        Transpose();
    }
    const int axis = vertical ? 1 : 0;
    const float view = scroll->rectTransform().rect().size()[axis];
    const float line = m_CellSize[axis] + m_Spacing[axis];
    // Lines needed to fill the view, plus one because a scrolled view can cut a line at both ends.
    // A view of 500 with lines of 110 gives ceil(4.55) + 1 = 6. A line size of zero or less falls
    // back to 1 and avoids the division.
    m_displayListCount = line > 0.0f ? static_cast<int>(std::ceil(view / line)) + 1 : 1;
    const int n = Count();
    const int C = m_ConstraintCount;
    m_centerPriorPadding = Vector2::zero();
    // Few lines are centred in the view. With a view of 500, cells of 100, spacing of 10 and three
    // entries in one column, the padding is (10 + 500 - 330) / 2 = 90, the same gap on either side
    // of 320 units of content. The spacing is added back because `line` counts one after the last
    // cell too.
    if (centerPrior && centerPriorThreshold + n / C < m_displayListCount) {
        m_centerPriorPadding[axis] = (m_Spacing[axis] + view - line * static_cast<float>(n / C)) * 0.5f;
    }
    if (m_objectTemplate) {
        // Children are added up to the number needed and not removed when fewer would do; the
        // surplus is hidden by index in SetLayoutVertical.
        while (transform().childCount() < m_displayListCount * C) {
            CreateChild();
        }
    } else if (transform().childCount() == 0 && n > 0) {
        engine::LogError("ListLayoutGroup " + gameObject().name() +
                         ": no item template to show the data with");
    }
    // Places and binds the children now; SetDirty then requests a layout rebuild, since the
    // content's size follows the number of entries.
    ForceUpdateContent();
    SetDirty();
}

// Data read down the other axis: the caller's lines become columns (or rows). With an incomplete
// last line the first (n mod C) columns hold one entry more than the others.
void ListLayoutGroup::Transpose() {
    const int n = Count();
    const int C = m_ConstraintCount;
    if (n == 0) {
        return;
    }
    // The copy is the source, as the list is overwritten in place. Seven entries with C = 3 make 3
    // lines and one long column, so the columns start at 0, 3 and 5 and the new order is 0, 3, 5,
    // 1, 4, 6, 2. Indices given to the binder, ReplaceData and ScrollMoveTo refer to this new
    // order.
    m_cacheList = m_dataList;
    const int lines = detail::LinesFor(n, C);
    const int longColumns = n % C;
    for (int p = 0; p < n; ++p) {
        const int line = p / C;
        const int column = p % C;
        const int before = column * lines - (longColumns > 0 ? std::max(0, column - longColumns) : 0);
        m_dataList[static_cast<std::size_t>(p)] = m_cacheList[static_cast<std::size_t>(before + line)];
    }
    m_cacheList.clear();
}

void ListLayoutGroup::CreateChild() {
    engine::Component& templ = *m_objectTemplate.Get();
    engine::Transform* parent = &transform();
    // With a wrapper, the wrapper is the list's direct child, so it is the object that gets
    // placed, shown or hidden, and passed to the binder. The item inside keeps its own active
    // state, which is why it is switched on below.
    if (createParentGameobject) {
        RectTransform& wrapper = RectTransform::Create(std::to_string(transform().childCount()), nullptr);
        wrapper.transform().SetParent(&transform(), false);
        parent = &wrapper.transform();
    }
    engine::Component& item = app::SceneObjectHelper::AddChild(parent, templ);
    if (createParentGameobject) {
        if (RectTransform* rt = engine::ui::RectTransformOf(item.gameObject())) {
            rt->SetPivot(Vector2::up());
        }
    }
    item.gameObject().SetActive(true);
}

void ListLayoutGroup::ReplaceData(int index, std::any data) {
    KESTROW_PATCHABLE(ListLayoutGroup, ReplaceData, index, data);
    if (index < 0 || index >= Count()) {
        engine::LogWarning("ListLayoutGroup " + gameObject().name() + ": no entry " + std::to_string(index) +
                           " to replace");
        return;
    }
    // The check applies only when an entry type is recorded; a mismatch leaves the old entry in
    // place.
    if (m_entryType != nullptr && data.type() != *m_entryType) {
        engine::LogWarning("ListLayoutGroup " + gameObject().name() + ": entry " + std::to_string(index) +
                           " replaced by data of another type; ignored");
        return;
    }
    m_dataList[static_cast<std::size_t>(index)] = std::move(data);
    ForceUpdateContent();
}

void ListLayoutGroup::ForceUpdateContent() {
    KESTROW_PATCHABLE(ListLayoutGroup, ForceUpdateContent);
    m_indexList.clear();
    OnDrag(Vector2::zero());
    // Applies the queues now instead of at the next Update. Called from inside a binder it returns
    // at once, and the new requests wait for that Update.
    UpdateItemContents();
}

void ListLayoutGroup::OnDrag(Vector2 value) {
    KESTROW_PATCHABLE(ListLayoutGroup, OnDrag, value);
    m_dragDirection = value;
    const engine::ui::ScrollRect* scroll = m_scrollRect.Get();
    // Unrestricted movement is what turns on wrapping: start indices may then be negative and
    // entries repeat.
    m_endlessScroll =
        scroll != nullptr && scroll->movementType == engine::ui::ScrollRect::MovementType::Unrestricted;
    SetLayoutHorizontal();
    SetLayoutVertical();
    if (onDragHandler) {
        onDragHandler(value);
    }
}

// ---- layout ----

void ListLayoutGroup::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(ListLayoutGroup, CalculateLayoutInputHorizontal);
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int m = m_Constraint == Constraint::FixedRowCount ? m_ConstraintCount : GetMaxListCount();
    // Sized from the data's lines, not from the children, so the scroll range covers entries that
    // have no child. Three cells of 100 with spacing 10 give 330 - 10 = 320 plus padding, as no
    // gap follows the last cell.
    const float width = (m_CellSize.x + m_Spacing.x) * static_cast<float>(m) +
                        static_cast<float>(padding().horizontal()) - m_Spacing.x;
    SetLayoutInputForAxis(width, width, -1.0f, 0);
}

void ListLayoutGroup::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(ListLayoutGroup, CalculateLayoutInputVertical);
    // The mirror of the width: here lines count for FixedRowCount and the fixed count for the
    // other.
    const int m = m_Constraint == Constraint::FixedRowCount ? GetMaxListCount() : m_ConstraintCount;
    const float height = (m_CellSize.y + m_Spacing.y) * static_cast<float>(m) +
                         static_cast<float>(padding().vertical()) - m_Spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void ListLayoutGroup::SetLayoutHorizontal() {
    KESTROW_PATCHABLE(ListLayoutGroup, SetLayoutHorizontal);
    // Cells get their place on both axes in SetLayoutVertical, so this pass must be followed by
    // that one, as OnDrag does.
    detail::DriveCellsFromTopLeft(*this, transform(), m_CellSize);
}

void ListLayoutGroup::SetLayoutVertical() {
    KESTROW_PATCHABLE(ListLayoutGroup, SetLayoutVertical);
    const engine::Transform& own = transform();
    const int N = own.childCount();
    if (N == 0) {
        return;
    }
    const int C = m_ConstraintCount;
    const int count = Count();
    const bool vertical = IsVertical();
    int countX = C;
    int countY = C;
    // The grid's extent is counted from the children, since those are what is laid out; the data's
    // size plays no part here.
    if (m_Constraint == Constraint::FixedColumnCount) {
        countX = detail::LinesFor(N, C);
    } else {
        countY = detail::LinesFor(N, C);
    }
    int P = 0;
    int ax = 0;
    int ay = 0;
    // P is the number of entries per line, the divisor that turns an index into line and place.
    // The clamps keep both extents at 1 or more and within what N children can fill.
    if (vertical) {
        P = countX;
        ax = std::clamp(countX, 1, N);
        ay = std::clamp(countY, 1, std::max(1, detail::LinesFor(N, countX)));
    } else {
        P = countY;
        ay = std::clamp(countY, 1, N);
        ax = std::clamp(countX, 1, std::max(1, detail::LinesFor(N, countY)));
    }
    const Vector2 required(static_cast<float>(ax) * m_CellSize.x + static_cast<float>(ax - 1) * m_Spacing.x,
                           static_cast<float>(ay) * m_CellSize.y + static_cast<float>(ay - 1) * m_Spacing.y);
    const Vector2 origin(GetStartOffset(0, required.x) + m_centerPriorPadding.x,
                         GetStartOffset(1, required.y) + m_centerPriorPadding.y);
    const int start = GetStartIndex();
    for (int i = 0; i < N; ++i) {
        // The slot is shifted by one line, so child 0 holds indices congruent to -C and child C
        // those congruent to 0.
        int n = GetActualIndex(start, i - C);
        int r = n;
        // The data index wraps in an endless list: n = 14 with 12 entries shows entry 2. It is
        // taken before n is shifted below, because the shift concerns placing alone.
        if (m_endlessScroll && count > 0) {
            r = n % count;
        }
        if (n < 0) {
            n = n + 1 - C;
        }
        bool changed = false;
        // A child without a recorded index is new or was cleared by ForceUpdateContent, so it
        // counts as changed.
        if (static_cast<int>(m_indexList.size()) <= i) {
            m_indexList.push_back(n);
            changed = true;
        } else {
            changed = m_indexList[static_cast<std::size_t>(i)] != n;
        }
        m_indexList[static_cast<std::size_t>(i)] = n;
        while (r < 0 && count > 0) {
            r += count;
        }
        GameObject& child = own.GetChild(i).gameObject();
        if (changed) {
            // Queued whatever the child's state now: a wish queued earlier and not yet applied (a
            // scroll while the list was hidden) must not outlive this one.
            if (r >= count || r < 0) {
                // Past the end of the data the child is hidden and not placed; its index is
                // already recorded, so later passes do not queue it again.
                QueueActive(child, false);
                continue;
            }
            QueueActive(child, true);
        }
        int column = 0;
        int row = 0;
        // A vertical list fills a row before starting the next, a horizontal one fills a column
        // first. With P = 2, index 7 lands in column 1 of row 3, or row 1 of column 3. `abs` keeps
        // the place within a line from going negative.
        if (vertical) {
            column = std::abs(n) % P;
            row = n / P;
        } else {
            column = n / P;
            row = std::abs(n) % P;
        }
        // Starting from the right or the bottom mirrors the position within the extent: with ax =
        // 3, column 0 becomes 2.
        if (m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight) {
            column = ax - 1 - column;
        }
        if (m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight) {
            row = ay - 1 - row;
        }
        if (changed && m_setContentHandler) {
            // Only queued, so a child that changes entry several times before the next Update is
            // bound once, to the last one.
            QueueBind(child, r);
        }
        if (RectTransform* rt = engine::ui::RectTransformOf(child)) {
            rt->SetInsetAndSizeFromParentEdge(
                RectTransform::Edge::Left,
                origin.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
            rt->SetInsetAndSizeFromParentEdge(
                RectTransform::Edge::Top, origin.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row),
                m_CellSize.y);
        }
    }
}

int ListLayoutGroup::GetStartIndex() const {
    const int count = Count();
    if (count == 0) {
        return 0;
    }
    Vector2 p = positionRectTransform().anchoredPosition();
    // When another object carries the scrolling, the list's own anchored position counts too, plus
    // an offset from the anchors of each transform from the list upwards. The walk stops at that
    // object's parent or at the first transform without a RectTransform.
    if (const RectTransform* position = m_positionTransform.Get()) {
        p += rectTransform().anchoredPosition();
        const engine::Transform* stop = position->transform().parent();
        for (const engine::Transform* t = &transform(); t != nullptr && t != stop; t = t->parent()) {
            const RectTransform* rt = engine::ui::RectTransformOf(t->gameObject());
            if (rt == nullptr) {
                break;
            }
            const engine::Rect r = rt->rect();
            p += Vector2(r.width * (rt->anchorMin().x - 0.5f), r.height * (rt->anchorMin().y - 0.5f));
        }
    }
    // Scrolling on moves the content up, or to the left, so x is negated to make both distances
    // grow with the scroll.
    float oy = p.y;
    float ox = -p.x;
    if (adjustCellIndex) {
        // Moves the start back by half a line when the last scroll value is positive on that axis,
        // otherwise by a whole line.
        const float ky = m_dragDirection.y > 0.0f ? 1.0f : 2.0f;
        const float kx = m_dragDirection.x > 0.0f ? 1.0f : 2.0f;
        oy -= ky * (m_CellSize.y + m_Spacing.y) * 0.5f;
        ox -= kx * (m_CellSize.x + m_Spacing.x) * 0.5f;
    }
    float v = 0.0f;
    if (IsVertical()) {
        v = (oy - (m_centerPriorPadding.y + static_cast<float>(padding().top))) /
            (m_CellSize.y + m_Spacing.y);
    } else {
        v = (ox - (m_centerPriorPadding.x + static_cast<float>(padding().left))) /
            (m_CellSize.x + m_Spacing.x);
    }
    // A cell size and spacing that add up to zero make the division infinite or NaN, which must
    // not reach the integer cast.
    if (!std::isfinite(v)) {
        v = 0.0f;
    }
    // Whole lines only, so the start is a multiple of the count per line. A vertical offset of 250
    // with lines of 110 gives 2.27, cut to 2, and with C = 2 the start is 4.
    int start = m_ConstraintCount * static_cast<int>(std::trunc(v));
    if (m_endlessScroll) {
        return start;
    }
    start = std::max(start, 0);
    // A position beyond the data, as after a shorter list was set, starts over from the first
    // entry.
    if (start >= count) {
        start = 0;
    }
    return start;
}

// Child `slot` always holds the entries congruent to it modulo the child count: the smallest
// such index not below `start`.
int ListLayoutGroup::GetActualIndex(int start, int slot) const {
    const int N = transform().childCount();
    if (N == 0) {
        return slot;
    }
    // The offset makes truncating division round up for either sign of `start`. With N = 12, slot
    // 0 holds 0 at start 0; at start 4, (4 + 11) / 12 = 1 moves it to 12, while slot 4 stays at 4.
    // So a scroll rebinds just the children that left the window.
    const int t = start < 0 ? -slot : N - 1 - slot;
    return slot + N * ((start + t) / N);
}

void ListLayoutGroup::QueueBind(GameObject& child, int index) {
    // One request per child: a newer index overwrites the waiting one, so no outdated entry is
    // bound first.
    for (auto& [object, waiting] : m_setContentList) {
        if (object.Get() == &child) {
            waiting = index;
            return;
        }
    }
    m_setContentList.emplace_back(engine::Handle<GameObject>(&child), index);
}

void ListLayoutGroup::QueueActive(GameObject& child, bool active) {
    for (auto& [object, waiting] : m_setActiveList) {
        if (object.Get() == &child) {
            waiting = active;
            return;
        }
    }
    m_setActiveList.emplace_back(engine::Handle<GameObject>(&child), active);
}

// Binds first, so an item is filled before it shows.
void ListLayoutGroup::UpdateItemContents() {
    // A binder may call back into the list; the nested call must not touch the queues being
    // walked.
    if (m_applying) {
        return;
    }
    m_applying = true;
    // Swapping leaves empty queues for requests made while binding, which are then applied by a
    // later call.
    std::swap(m_setContentList, m_applyingContent);
    std::swap(m_setActiveList, m_applyingActive);
    if (m_setContentHandler) {
        for (const auto& [object, index] : m_applyingContent) {
            GameObject* child = object.Get();
            // The child may have been destroyed and the data shortened since the request was
            // queued, so both are checked again here.
            if (child != nullptr && index >= 0 && index < Count()) {
                m_setContentHandler(index, *child, m_dataList[static_cast<std::size_t>(index)]);
            }
        }
    }
    m_applyingContent.clear();
    for (const auto& [object, active] : m_applyingActive) {
        GameObject* child = object.Get();
        if (child != nullptr && child->activeSelf() != active) {
            child->SetActive(active);
        }
    }
    m_applyingActive.clear();
    m_applying = false;
}

void ListLayoutGroup::Update() {
    UpdateItemContents();
}

void ListLayoutGroup::LateUpdate() {
    // Runs after Update, so binds waiting at the start of the frame are done before a running
    // scroll moves on.
    m_scrollTo.Step();
}

// ---- scrolling ----

void ListLayoutGroup::ScrollMoveTo(int index, DoneCallback done) {
    KESTROW_PATCHABLE(ListLayoutGroup, ScrollMoveTo, index, done);
    // On an invalid index or an inactive list there is just the warning; `done` is not called.
    if (index < 0 || index >= Count() || !gameObject().activeInHierarchy()) {
        engine::LogWarning("ListLayoutGroup " + gameObject().name() + ": cannot scroll to entry " +
                           std::to_string(index));
        return;
    }
    const engine::Handle<ListLayoutGroup> self(this);
    m_scrollTo.Start(
        m_scrollRect, engine::Handle<RectTransform>(&rectTransform()), !IsVertical(),
        [self, index] {
            // Captures a handle instead of `this`, since the scroll runs over later frames and the
            // list may be gone by then. The offset is worked out when asked for, so it follows
            // changes of cell size or spacing.
            const ListLayoutGroup* list = self.Get();
            return list != nullptr ? list->LineOffset(index) : 0.0f;
        },
        std::move(done));
}

void ListLayoutGroup::ScrollMoveToData(const std::any& data, DoneCallback done) {
    KESTROW_PATCHABLE(ListLayoutGroup, ScrollMoveToData, data, done);
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        // The first equal entry wins among duplicates. Types that SameEntry does not compare never
        // match and end in the warning.
        if (detail::SameEntry(m_dataList[static_cast<std::size_t>(i)], data)) {
            ScrollMoveTo(i, std::move(done));
            return;
        }
    }
    engine::LogWarning("ListLayoutGroup " + gameObject().name() + ": no such entry to scroll to");
}

// The distance of the entry's line from the content's start along the scroll axis.
float ListLayoutGroup::LineOffset(int dataIndex) const {
    const int axis = IsVertical() ? 1 : 0;
    const float startPadding = static_cast<float>(axis == 1 ? padding().top : padding().left);
    return startPadding +
           (m_CellSize[axis] + m_Spacing[axis]) * static_cast<float>(dataIndex / m_ConstraintCount);
}

// ---- queries ----

engine::ui::ScrollRect* ListLayoutGroup::GetScrollRect() const {
    KESTROW_PATCHABLE(ListLayoutGroup, GetScrollRect);
    return m_scrollRect.Get();
}

int ListLayoutGroup::GetMaxListCount() const {
    KESTROW_PATCHABLE(ListLayoutGroup, GetMaxListCount);
    const int count = Count();
    // Rounded up to whole lines: seven entries at three per line take 3.
    return count == 0 ? 0 : detail::LinesFor(count, m_ConstraintCount);
}

Vector3 ListLayoutGroup::GetItemPosition(int dataIndex) const {
    KESTROW_PATCHABLE(ListLayoutGroup, GetItemPosition, dataIndex);
    const engine::Transform& own = transform();
    // m_indexList can be shorter than the child list when no layout has run yet, so just the
    // children with a recorded index are looked at.
    const int placed = std::min(static_cast<int>(m_indexList.size()), own.childCount());
    for (int i = 0; i < placed; ++i) {
        GameObject& child = own.GetChild(i).gameObject();
        if (!child.activeSelf()) {
            continue;
        }
        int slot = m_indexList[static_cast<std::size_t>(i)];
        while (slot < 0) {
            slot += static_cast<int>(m_indexList.size());
        }
        // Steps from the first active child to the wanted entry, which therefore needs no child of
        // its own. In a single column, with entry 4 at y = -490 and lines of 110, entry 6 is at
        // -490 - 220 = -710. With no active child the result is zero.
        const int d = dataIndex - slot;
        const int C = m_ConstraintCount;
        const int dx = IsVertical() ? d % C : d / C;
        const int dy = IsVertical() ? d / C : d % C;
        const RectTransform* rt = engine::ui::RectTransformOf(child);
        const Vector3 base = rt != nullptr ? rt->anchoredPosition3D() : Vector3::zero();
        return base + Vector3((m_CellSize.x + m_Spacing.x) * static_cast<float>(dx),
                              -(m_CellSize.y + m_Spacing.y) * static_cast<float>(dy), 0.0f);
    }
    return Vector3::zero();
}

Vector3 ListLayoutGroup::GetItemPositionInScroll(int dataIndex) const {
    KESTROW_PATCHABLE(ListLayoutGroup, GetItemPositionInScroll, dataIndex);
    // Adding the list's own anchored position makes the result move with the scroll.
    return GetItemPosition(dataIndex) + rectTransform().anchoredPosition3D();
}

Vector3 ListLayoutGroup::GetItemPosLeftUp(int dataIndex) const {
    KESTROW_PATCHABLE(ListLayoutGroup, GetItemPosLeftUp, dataIndex);
    const engine::Rect r = rectTransform().rect();
    if (IsVertical()) {
        return {r.xMin(), r.yMax() + LineOffset(dataIndex), 0.0f};
    }
    return {r.xMin() + LineOffset(dataIndex), r.yMax(), 0.0f};
}

// ---- properties ----

ListLayoutGroup::Corner ListLayoutGroup::startCorner() const {
    KESTROW_PATCHABLE(ListLayoutGroup, startCorner);
    return m_StartCorner;
}
void ListLayoutGroup::SetStartCorner(Corner value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetStartCorner, value);
    if (m_StartCorner != value) {
        m_StartCorner = value;
        SetDirty();
    }
}
Vector2 ListLayoutGroup::cellSize() const {
    KESTROW_PATCHABLE(ListLayoutGroup, cellSize);
    return m_CellSize;
}
void ListLayoutGroup::SetCellSize(Vector2 value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetCellSize, value);
    if (m_CellSize != value) {
        // Takes effect in the next layout pass; the number of children is worked out again only by
        // ApplyData.
        m_CellSize = value;
        SetDirty();
    }
}
Vector2 ListLayoutGroup::spacing() const {
    KESTROW_PATCHABLE(ListLayoutGroup, spacing);
    return m_Spacing;
}
void ListLayoutGroup::SetSpacing(Vector2 value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetSpacing, value);
    if (m_Spacing != value) {
        m_Spacing = value;
        SetDirty();
    }
}
int ListLayoutGroup::constraintCount() const {
    KESTROW_PATCHABLE(ListLayoutGroup, constraintCount);
    return m_ConstraintCount;
}
void ListLayoutGroup::SetConstraintCount(int value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetConstraintCount, value);
    // The count is a divisor throughout the layout, so it must not fall below 1.
    value = std::max(1, value);
    if (m_ConstraintCount != value) {
        m_ConstraintCount = value;
        SetDirty();
    }
}
ListLayoutGroup::Constraint ListLayoutGroup::DataConstraint() const {
    KESTROW_PATCHABLE(ListLayoutGroup, DataConstraint);
    return m_dataConstraint;
}
void ListLayoutGroup::SetDataConstraint(Constraint value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetDataConstraint, value);
    if (m_dataConstraint != value) {
        // Compared with the scroll direction's constraint in ApplyData, so it does not reorder
        // data already applied.
        m_dataConstraint = value;
        SetDirty();
    }
}
ListLayoutGroup::Constraint ListLayoutGroup::constraint() const {
    KESTROW_PATCHABLE(ListLayoutGroup, constraint);
    return m_Constraint;
}
ListLayoutGroup::Axis ListLayoutGroup::scrollDirection() const {
    KESTROW_PATCHABLE(ListLayoutGroup, scrollDirection);
    return m_scrollDirection;
}
RectTransform& ListLayoutGroup::positionRectTransform() const {
    KESTROW_PATCHABLE(ListLayoutGroup, positionRectTransform);
    RectTransform* position = m_positionTransform.Get();
    // Without a separate object to follow, the list's own rect gives the scroll position.
    return position != nullptr ? *position : rectTransform();
}
void ListLayoutGroup::SetPositionRectTransform(RectTransform* value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetPositionRectTransform, value);
    m_positionTransform = value;
}
bool ListLayoutGroup::HasParent() const {
    KESTROW_PATCHABLE(ListLayoutGroup, HasParent);
    return m_positionTransform.Get() != nullptr;
}
engine::Component* ListLayoutGroup::objectTemplate() const {
    KESTROW_PATCHABLE(ListLayoutGroup, objectTemplate);
    return m_objectTemplate.Get();
}
void ListLayoutGroup::SetObjectTemplate(engine::Component* value) {
    KESTROW_PATCHABLE(ListLayoutGroup, SetObjectTemplate, value);
    // The first template stays: null or a second one is ignored. ReplaceTemplate gets past this by
    // emptying the handle.
    if (value == nullptr || m_objectTemplate) {
        return;
    }
    m_objectTemplate = value;
    PrepareTemplate();
}
Vector2 ListLayoutGroup::SizeDelta() const {
    KESTROW_PATCHABLE(ListLayoutGroup, SizeDelta);
    return rectTransform().sizeDelta();
}
bool ListLayoutGroup::IsVertical() const {
    KESTROW_PATCHABLE(ListLayoutGroup, IsVertical);
    // Follows the scroll view found by FindScrollRect, so the answer can change once one is found.
    return m_scrollDirection == Axis::Vertical;
}
int ListLayoutGroup::displayListCount() const {
    // Counted in lines; the children needed are this times the constraint count.
    KESTROW_PATCHABLE(ListLayoutGroup, displayListCount);
    return m_displayListCount;
}
int ListLayoutGroup::dataCount() const {
    KESTROW_PATCHABLE(ListLayoutGroup, dataCount);
    return Count();
}
Vector2 ListLayoutGroup::centerPriorPadding() const {
    KESTROW_PATCHABLE(ListLayoutGroup, centerPriorPadding);
    return m_centerPriorPadding;
}
const std::vector<int>& ListLayoutGroup::indexList() const {
    KESTROW_PATCHABLE(ListLayoutGroup, indexList);
    // One index per placed child, in child order. In an endless list these can be negative or
    // beyond the data, so they are not data indices as they stand.
    return m_indexList;
}

}  // namespace kestrow::ui
