#pragma once
// The recycling list of a scroll view's content: a data list of any length shown through the
// lines that fit the view plus one spare, each line of `constraintCount` children. While the
// view scrolls, a child whose slot changes is moved to its new cell and rebound to its new entry;
// the others are left alone. Binds and activation changes wait in queues keyed by child, applied
// once per frame (or at once by ForceUpdateContent), so any number of scroll events in a frame
// cost at most one bind and one activation change per child.

#include <any>
#include <cstddef>
#include <functional>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/base/IListItem.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/ScrollToItemRoutine.h"

namespace kestrow::ui {

using app::IListItem;

class ListLayoutGroup : public engine::Cloneable<ListLayoutGroup, engine::ui::LayoutGroup> {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // FixedColumnCount: every column holds constraintCount cells; FixedRowCount: every row does.
    enum class Constraint { FixedColumnCount = 0, FixedRowCount = 1 };

    // The bind callback over the type-erased entries: (entry index, child object, entry).
    using SetContentHandler =
        std::function<void(int index, engine::GameObject& child, const std::any& entry)>;
    using DragHandler = std::function<void(engine::Vector2)>;
    using DoneCallback = std::function<void()>;

    template <class Range>
    using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<const Range>>;
    template <class TItem, class TData>
    using Handler = std::function<void(int index, TItem& item, const TData& data)>;

    ListLayoutGroup();
    ~ListLayoutGroup() override;

    // Settings a screen's template gives.
    bool adjustCellIndex = false;
    // When false, data laid in the other order is transposed.
    bool autoSetConstraint = true;
    bool centerPrior = false;
    int centerPriorThreshold = 1;
    bool createParentGameobject = false;
    // Called after every relayout made by OnDrag.
    DragHandler onDragHandler;

    // ---- binding ----

    // Binds the data to copies of the current template.
    template <class TItem, class Range>
    void SetData(const Range& data, std::type_identity_t<Handler<TItem, ElementOf<Range>>> handler) {
        using TData = ElementOf<Range>;
        TakeEntries(data);
        if (handler) {
            // Binding the same kinds again hands the new handler to the bind already held, so a
            // redraw of a list makes no new callable.
            using Bind = TypedBind<TItem, TData>;
            if (Bind* held = m_setContentHandler.template target<Bind>()) {
                held->handler = std::move(handler);
            } else {
                m_setContentHandler = Bind{std::move(handler)};
            }
        } else {
            m_setContentHandler = nullptr;
        }
        ApplyData();
    }

    // The same with a template: another template than the current one destroys every child first.
    // Without a handler, items that are IListItem bind themselves (with a pointer to the entry).
    template <class TItem, class Range>
    void SetData(TItem& templ, const Range& data,
                 std::type_identity_t<Handler<TItem, ElementOf<Range>>> handler) {
        using TData = ElementOf<Range>;
        ReplaceTemplate(templ);
        if (!handler && BindsItself(templ)) {
            TakeEntries(data);
            m_setContentHandler = [](int index, engine::GameObject& child, const std::any& entry) {
                if (auto* item = dynamic_cast<IListItem*>(FindItem<TItem>(child))) {
                    item->SetContent(index, framework::Body(std::any_cast<TData>(&entry)));
                }
            };
            ApplyData();
            return;
        }
        SetData<TItem>(data, std::move(handler));
    }

    template <class TItem, class Range>
    void SetDataForListItem(TItem& templ, const Range& data) {
        SetData<TItem>(templ, data, nullptr);
    }

    // The current template and children stay; the view returns to its start.
    template <class Range>
    void InitData(const Range& data,
                  std::type_identity_t<Handler<engine::Component, ElementOf<Range>>> handler) {
        ReturnToStart();
        SetData<engine::Component>(data, std::move(handler));
    }

    // Type-erased form, for callers that already hold their entries (scripts): `bind` may be empty.
    void SetEntries(engine::Component* templ, std::vector<std::any> entries, SetContentHandler bind);

    // Replaces entry `index` and rebinds; other indices are ignored.
    void ReplaceData(int index, std::any data);
    // Forgets every child's slot, relays out and applies the queues at once: every shown child is
    // rebound.
    void ForceUpdateContent();

    // ---- scrolling and queries ----

    virtual void OnDrag(engine::Vector2 value);
    // Brings the entry to the start edge as far as the range allows, two frames later, then calls
    // `done`; an index out of range or an inactive layout does nothing and never calls it.
    void ScrollMoveTo(int index, DoneCallback done);
    // The first entry equal to `data` (entries of the same type compared by value).
    void ScrollMoveToData(const std::any& data, DoneCallback done);
    engine::ui::ScrollRect* GetScrollRect() const;
    // Lines the data needs: 0 when empty, else ceil(count / C - 0.001).
    int GetMaxListCount() const;
    engine::Vector3 GetItemPosition(int dataIndex) const;
    engine::Vector3 GetItemPositionInScroll(int dataIndex) const;
    engine::Vector3 GetItemPosLeftUp(int dataIndex) const;

    // ---- properties ----

    Corner startCorner() const;
    void SetStartCorner(Corner value);
    engine::Vector2 cellSize() const;
    void SetCellSize(engine::Vector2 value);
    engine::Vector2 spacing() const;
    void SetSpacing(engine::Vector2 value);
    int constraintCount() const;
    // Stores at least 1.
    void SetConstraintCount(int value);
    Constraint DataConstraint() const;
    void SetDataConstraint(Constraint value);
    Constraint constraint() const;
    Axis scrollDirection() const;
    // The transform whose anchored position measures the scroll offset: the layout's own by default.
    engine::ui::RectTransform& positionRectTransform() const;
    void SetPositionRectTransform(engine::ui::RectTransform* value);
    bool HasParent() const;
    engine::Component* objectTemplate() const;
    // Taken only while no template is set: the template gets top-left anchors and the cell size.
    void SetObjectTemplate(engine::Component* value);
    engine::Vector2 SizeDelta() const;
    bool IsVertical() const;
    int displayListCount() const;
    int dataCount() const;
    engine::Vector2 centerPriorPadding() const;
    // Per child, the entry index it was last placed for.
    const std::vector<int>& indexList() const;

    // ---- layout passes ----

    void CalculateLayoutInputHorizontal() override;
    KESTROW_BASE_CALL(engine::ui::LayoutGroup, CalculateLayoutInputHorizontal)
    void CalculateLayoutInputVertical() override;
    KESTROW_BASE_CALL(engine::ui::LayoutGroup, CalculateLayoutInputVertical)
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    // The typed bind of SetData over the type-erased entries.
    template <class TItem, class TData>
    struct TypedBind {
        Handler<TItem, TData> handler;
        void operator()(int index, engine::GameObject& child, const std::any& entry) const {
            if (TItem* item = FindItem<TItem>(child)) {
                handler(index, *item, std::any_cast<const TData&>(entry));
            }
        }
    };

    static bool BindsItself(engine::Component& templ) { return dynamic_cast<IListItem*>(&templ) != nullptr; }
    template <class TItem>
    static TItem* FindItem(engine::GameObject& child) {
        // The item usually sits on the child itself; the walk below it is the exception.
        if (auto* own = child.GetComponent<TItem>()) {
            return own;
        }
        return child.GetComponentInChildren<TItem>(true);
    }

    template <class Range>
    void TakeEntries(const Range& data) {
        m_entryType = &typeid(ElementOf<Range>);
        m_dataList.clear();
        for (const auto& entry : data) {
            m_dataList.emplace_back(entry);
        }
    }

    void FindScrollRect();
    void ReplaceTemplate(engine::Component& templ);
    void PrepareTemplate();
    void ReturnToStart();
    void ApplyData();
    void Transpose();
    void CreateChild();
    int GetStartIndex() const;
    int GetActualIndex(int start, int slot) const;
    void UpdateItemContents();
    void QueueBind(engine::GameObject& child, int index);
    void QueueActive(engine::GameObject& child, bool active);
    float LineOffset(int dataIndex) const;
    int Count() const { return static_cast<int>(m_dataList.size()); }

    Corner m_StartCorner = Corner::UpperLeft;
    engine::Vector2 m_CellSize{100.0f, 100.0f};
    engine::Vector2 m_Spacing;
    int m_ConstraintCount = 2;
    engine::Handle<engine::ui::RectTransform> m_positionTransform;
    engine::Vector2 m_centerPriorPadding;
    Axis m_scrollDirection = Axis::Horizontal;
    Constraint m_Constraint{Constraint::FixedRowCount};
    Constraint m_dataConstraint = Constraint::FixedRowCount;
    engine::Handle<engine::ui::ScrollRect> m_scrollRect;
    int m_scrollToken{0};
    std::vector<std::any> m_dataList;
    // The type every entry has; none for a script's mixed entries.
    const std::type_info* m_entryType{nullptr};
    std::vector<std::any> m_cacheList;
    int m_displayListCount{0};
    SetContentHandler m_setContentHandler;
    engine::Handle<engine::Component> m_objectTemplate;
    std::vector<int> m_indexList;
    std::vector<std::pair<engine::Handle<engine::GameObject>, int>> m_setContentList;
    std::vector<std::pair<engine::Handle<engine::GameObject>, bool>> m_setActiveList;
    // The queues being applied; swapped with the live ones so a bind may queue again.
    std::vector<std::pair<engine::Handle<engine::GameObject>, int>> m_applyingContent;
    std::vector<std::pair<engine::Handle<engine::GameObject>, bool>> m_applyingActive;
    bool m_applying{false};
    engine::Vector2 m_dragDirection;
    bool m_endlessScroll{false};

    ScrollToItemRoutine m_scrollTo;
};

}  // namespace kestrow::ui
