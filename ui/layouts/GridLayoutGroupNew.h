#pragma once
// A grid bound to a data list that picks how to show it. A grid that fits its scroll view gets one
// item per entry and the scroll view is switched off; one that does not keeps its items in a pool
// and gives them only to the cells that overlap the visible rectangle, taking them back from cells
// that scroll out (deactivated one frame later, unless a cell took them again meanwhile).

#include <any>
#include <functional>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "framework/pool/ObjectPool.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/CustomLayoutGroup.h"

namespace kestrow::ui {

namespace detail {
// One record per data entry.
struct GridDataItem {
    std::any data;
    engine::Handle<engine::Component> item;
    bool isShow = false;
    float posX = 0.0f;
    float posY = 0.0f;
    void Reset() { *this = GridDataItem(); }
};
}  // namespace detail

class GridLayoutGroupNew : public engine::Cloneable<GridLayoutGroupNew, CustomLayoutGroup> {
public:
    // ListLayout: one item per entry, no culling; Scroll: pooled items culled to the view.
    enum class UseState { Common = 0, ListLayout = 1, Scroll = 2 };
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    using Data_Item = detail::GridDataItem;
    using SetContentHandler = std::function<void(int index, engine::GameObject& item, const std::any& entry)>;
    template <class Range>
    using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<const Range>>;

    GridLayoutGroupNew();
    ~GridLayoutGroupNew() override;

    // The item template (deactivated when the grid wakes).
    engine::Handle<engine::Component> itemTemplate;

    // The bind callback is fixed by the first call; `itemDoneFunc` reports once, two frames after
    // the items of this data are in place.
    template <class TItem, class Range>
    void SetData(TItem& templ, const Range& data,
                 std::type_identity_t<std::function<void(int, TItem&, const ElementOf<Range>&)>> handler,
                 std::function<void()> itemDoneFunc = {}) {
        using TData = ElementOf<Range>;
        std::vector<std::any> entries;
        for (const auto& entry : data) {
            entries.emplace_back(entry);
        }
        SetContentHandler bind;
        if (handler && !m_isInit) {
            bind = [handler = std::move(handler)](int index, engine::GameObject& object,
                                                  const std::any& entry) {
                TItem* item = object.GetComponent<TItem>();
                if (item == nullptr) {
                    item = object.GetComponentInChildren<TItem>(true);
                }
                if (item != nullptr) {
                    handler(index, *item, std::any_cast<const TData&>(entry));
                }
            };
        }
        SetEntries(templ, std::move(entries), std::move(bind), std::move(itemDoneFunc),
                   [](engine::GameObject& child) { return child.GetComponent<TItem>() != nullptr; });
    }
    // With the grid's own template; nothing without one.
    template <class TItem, class Range>
    void SetData(const Range& data,
                 std::type_identity_t<std::function<void(int, TItem&, const ElementOf<Range>&)>> handler,
                 std::function<void()> itemDoneFunc = {}) {
        if (auto* templ = dynamic_cast<TItem*>(itemTemplate.Get())) {
            SetData<TItem>(*templ, data, std::move(handler), std::move(itemDoneFunc));
        } else {
            ReportNoTemplate();
        }
    }

    void MoveToStart_End(bool yes_no) override;
    KESTROW_BASE_CALL(CustomLayoutGroup, MoveToStart_End)
    // Brings the entry's line into view two frames later, then calls the callback.
    void MoveToIndex(int index, std::function<void()> moveDoneCallback) override;
    KESTROW_BASE_CALL(CustomLayoutGroup, MoveToIndex)
    void MoveToData(const std::any& data, std::function<void()> moveDoneCallback) override;
    KESTROW_BASE_CALL(CustomLayoutGroup, MoveToData)
    engine::ui::ScrollRect* GetScrollRect() const;

    Corner startCorner() const;
    void SetStartCorner(Corner value);
    Axis startAxis() const;
    void SetStartAxis(Axis value);
    engine::Vector2 cellSize() const;
    void SetCellSize(engine::Vector2 value);
    engine::Vector2 spacing() const;
    void SetSpacing(engine::Vector2 value);
    Constraint constraint() const;
    void SetConstraint(Constraint value);
    int constraintCount() const;
    // Stores at least 1.
    void SetConstraintCount(int value);

    // The mode for the current data (also queues the scroll view's switch).
    UseState useState();
    // The records, in data order.
    const std::vector<std::unique_ptr<Data_Item>>& records() const;
    int poolCount() const;

    void CalculateLayoutInputHorizontal() override;
    KESTROW_BASE_CALL(CustomLayoutGroup, CalculateLayoutInputHorizontal)
    void CalculateLayoutInputVertical() override;
    KESTROW_BASE_CALL(CustomLayoutGroup, CalculateLayoutInputVertical)
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    using IsItem = bool (*)(engine::GameObject& child);
    void ReportNoTemplate() const;
    void SetEntries(engine::Component& templ, std::vector<std::any> entries, SetContentHandler bind,
                    std::function<void()> itemDoneFunc, IsItem isItem);
    void GetMax_ShowCount();
    void FillPool(engine::Component& templ, int count);
    engine::Component* TakeItem();
    void GiveBack(engine::Component& item);
    void CheckItemsDone(UseState state);
    engine::Rect showRect() const;
    engine::Vector2 contentShowSize() const;
    void DeactivateVanished();
    void Place(engine::Component& item, float pos, float off);
    void Bind(int index, engine::Component& item);

    bool scrollDirty{false};
    bool useScroll{false};
    bool isItemDone{false};
    std::vector<engine::Handle<engine::Component>> vanishItem;
    engine::Handle<engine::ui::ScrollRect> m_scrollRect;
    int m_scrollToken{0};
    std::vector<engine::Handle<engine::Component>> m_itemPool;
    std::vector<std::unique_ptr<Data_Item>> data_ItemList;
    framework::ObjectPool<Data_Item> data_ItemPool;
    int columnMax{0};
    int rowMax{0};
    int columnShow{0};
    int rowShow{0};
    SetContentHandler m_setContentHandler;
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    engine::Vector2 m_CellSize{100.0f, 100.0f};
    engine::Vector2 m_Spacing;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
    bool m_isInit{false};
    std::function<void()> itemDoneFunc;
    int m_itemDoneFrames{0};
    int m_moveFrames{0};
    float m_moveTo{0.0f};
    std::function<void()> m_moveDone;
};

}  // namespace kestrow::ui
