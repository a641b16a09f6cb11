#pragma once
// A recycling single column (or row) whose entries differ in size, as chat messages do. The
// caller says how large each entry's item is; the list keeps every entry's size and running start
// position, makes only as many children as the smallest entry needs to fill the view (at least 2
// for more than one entry), and rebinds a child only when the entry it shows changes. Entries come
// and go one at a time without asking the other entries' sizes again.

#include <any>
#include <functional>
#include <limits>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class FlexibleListLayoutGroup : public engine::Cloneable<FlexibleListLayoutGroup, engine::ui::LayoutGroup> {
public:
    using SetContentHandler =
        std::function<void(int index, engine::GameObject& child, const std::any& entry)>;
    using GetSizeHandler = std::function<engine::Vector2(int index, const std::any& entry)>;
    template <class Range>
    using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<const Range>>;

    FlexibleListLayoutGroup();
    ~FlexibleListLayoutGroup() override;

    // The item template.
    engine::Handle<engine::Component> m_itemTemplate;

    // Binds a template and data; both callbacks are required. A different template destroys every
    // child first; no collection (nullptr) leaves the list empty and keeps the callbacks.
    template <class TItem, class Range>
    void Init(TItem& templ, const Range* data,
              std::type_identity_t<std::function<void(int, TItem&, const ElementOf<Range>&)>> bind,
              std::type_identity_t<std::function<engine::Vector2(int, const ElementOf<Range>&)>> size) {
        using TData = ElementOf<Range>;
        if (!bind || !size) {
            ReportMissingCallback();
            return;
        }
        if (!BeginInit(&templ)) {
            return;
        }
        if (data == nullptr) {
            return;
        }
        std::vector<std::any> entries;
        for (const auto& entry : *data) {
            entries.emplace_back(entry);
        }
        SetContentHandler setContent;
        if (bind) {
            setContent = [bind = std::move(bind)](int index, engine::GameObject& child,
                                                  const std::any& entry) {
                if (auto* item = child.GetComponent<TItem>()) {
                    bind(index, *item, std::any_cast<const TData&>(entry));
                }
            };
        }
        GetSizeHandler getSize;
        if (size) {
            getSize = [size = std::move(size)](int index, const std::any& entry) {
                return size(index, std::any_cast<const TData&>(entry));
            };
        }
        m_entryType = &typeid(TData);
        InitEntries(std::move(entries), std::move(setContent), std::move(getSize));
    }

    template <class T>
    void Insert(T data, int index) {
        InsertEntry(std::any(std::move(data)), index);
    }
    template <class T>
    void AddFirst(T data) {
        Insert(std::move(data), 0);
    }
    template <class T>
    void AddLast(T data) {
        Insert(std::move(data), count());
    }

    // For 0 <= index <= count: asks the entry's size and inserts it; other indices are ignored.
    void InsertEntry(std::any data, int index);
    // For 0 <= index < count; other indices are ignored.
    void RemoveData(int index);
    void RemoveFirst();
    void RemoveLast();
    // Positions from the stored sizes, or, with `rebuildSizeList`, from sizes asked again.
    void ReCalcItemSize(bool rebuildSizeList);
    // Forgets every child's entry and rebuilds the scroll view's layout at once.
    void ForceUpdateContent();
    virtual void OnDrag(engine::Vector2 value);

    float spacing() const;
    void SetSpacing(float value);
    bool isVertical() const;
    // Also recomputes the positions along the new axis.
    void SetIsVertical(bool value);
    engine::ui::ScrollRect* scrollRect() const;
    void SetScrollRect(engine::ui::ScrollRect* value);

    int count() const;
    int displayListCount() const;
    // Entry i starts at [i]; one more value than entries.
    const std::vector<float>& positionList() const;
    const std::vector<int>& indexList() const;

    void CalculateLayoutInputHorizontal() override;
    KESTROW_BASE_CALL(engine::ui::LayoutGroup, CalculateLayoutInputHorizontal)
    void CalculateLayoutInputVertical() override;
    KESTROW_BASE_CALL(engine::ui::LayoutGroup, CalculateLayoutInputVertical)
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    // The template-and-scroll part of Init; false when nothing more may happen.
    bool BeginInit(engine::Component* templ);
    void ReportMissingCallback() const;
    void InitEntries(std::vector<std::any> entries, SetContentHandler setContent, GetSizeHandler getSize);
    void Unsubscribe();
    int AlongAxis() const { return m_isVertical ? 1 : 0; }
    float Extent(int entry) const;
    float CrossExtent(int entry) const;
    int GetStartIndex() const;
    int GetActualIndex(int start, int child) const;
    void Place(int axis);

    float m_Spacing = 0.0f;
    bool m_isVertical = true;
    engine::Handle<engine::ui::ScrollRect> m_ScrollRect;
    engine::Handle<engine::ui::RectTransform> m_scrollRectTransform;
    int m_scrollToken{0};
    std::vector<std::any> m_dataList;
    const std::type_info* m_entryType{nullptr};
    std::vector<engine::Vector2> m_sizeList;
    std::vector<float> m_positionList;
    float m_minSize{std::numeric_limits<float>::max()};
    float m_otherMaxSize{0.0f};
    std::vector<int> m_indexList;
    SetContentHandler m_setContentHandler;
    GetSizeHandler m_getSizeHandler;
    int m_displayListCount{0};
    bool m_needHideItem{false};
    bool m_reportedZeroExtent{false};
};

}  // namespace kestrow::ui
