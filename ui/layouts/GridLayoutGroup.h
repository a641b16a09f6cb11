#pragma once
// The engine's grid with a data binding: one item per entry, copied from the template as needed
// and never destroyed; items beyond the entries are hidden. The grid then places the active ones.

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "app/util/SceneObjectHelper.h"
#include "engine/Handle.h"
#include "engine/ui/LayoutGroup.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

class GridLayoutGroup : public engine::Cloneable<GridLayoutGroup, engine::ui::GridLayoutGroup> {
public:
    template <class Range>
    using ElementOf = app::SceneObjectHelper::ElementOf<Range>;
    template <class TItem, class TData>
    using SetContentFunc = app::SceneObjectHelper::SetContentFunc<TItem, TData>;

    GridLayoutGroup();

    // The item template; deactivated when the grid wakes.
    engine::Handle<engine::Component> itemTemplate;

    // Binds entry i to item i (without a handler, an item that is an IListItem binds itself); no
    // collection (nullptr) hides every item.
    template <class TItem, class Range>
    void SetData(TItem& templ, const Range* data,
                 std::type_identity_t<SetContentFunc<TItem, ElementOf<Range>>> setContent) {
        app::SceneObjectHelper::SetListContent(templ, &transform(), &Cache<TItem>(), data, setContent);
    }
    // With the grid's own template; nothing without one (or with one of another type).
    template <class TItem, class Range>
    void SetData(const Range* data,
                 std::type_identity_t<SetContentFunc<TItem, ElementOf<Range>>> setContent) {
        if (auto* templ = dynamic_cast<TItem*>(itemTemplate.Get())) {
            SetData<TItem>(*templ, data, std::move(setContent));
        } else {
            ReportNoTemplate();
        }
    }

    // The items made so far, when they are of type TItem.
    template <class TItem>
    const app::SceneObjectHelper::ItemList<TItem>* items() const {
        return m_cacheType == std::type_index(typeid(TItem))
                   ? static_cast<const app::SceneObjectHelper::ItemList<TItem>*>(m_lstCache.get())
                   : nullptr;
    }

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void ReportNoTemplate() const;
    // A call with another item type starts a new list.
    template <class TItem>
    app::SceneObjectHelper::ItemList<TItem>& Cache() {
        if (m_cacheType != std::type_index(typeid(TItem))) {
            m_lstCache = std::make_shared<app::SceneObjectHelper::ItemList<TItem>>();
            m_cacheType = std::type_index(typeid(TItem));
        }
        return *static_cast<app::SceneObjectHelper::ItemList<TItem>*>(m_lstCache.get());
    }

    std::shared_ptr<void> m_lstCache;
    std::type_index m_cacheType = std::type_index(typeid(void));
};

}  // namespace kestrow::ui
