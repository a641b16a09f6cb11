#pragma once
// A handful of items bound to data without a layout component of their own: the list owns its
// template (given, or loaded and copied under the root), the root the items are made under, and
// the items made so far. Items are appended as the data grows, hidden beyond it, never destroyed.

#include <any>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/base/Callback.h"

namespace kestrow::ui {

// unpatchable: a class template, whose members are template members (one per item and data type).
template <class TItem, class TData>
requires std::is_base_of_v<engine::Component, TItem>
class ItemList {
public:
    using Items = app::SceneObjectHelper::ItemList<TItem>;

    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    void Init(TItem& templ, engine::Transform* root) {
        m_itemRoot = root;
        *m_template = &templ;
    }

    // Loads the template at `path` and puts an inactive copy of it under the root; once there, the
    // copy is the template (none when the load failed). A list gone meanwhile is left alone.
    void InitAsync(app::ResourceManager& loader, std::string_view path, engine::Transform* root) {
        m_itemRoot = root;
        std::weak_ptr<engine::Handle<TItem>> slot = m_template;
        app::SceneObjectHelper::AddChildAsync<TItem>(loader, engine::Handle<engine::Transform>(root), path,
                                                     framework::Callback<TItem*>([slot](TItem* copy) {
                                                         if (auto live = slot.lock()) {
                                                             *live = copy;
                                                         }
                                                     }),
                                                     false);
    }

    // Nothing before the template is there or without a callback; no collection hides every item.
    void SetContent(const std::vector<TData>* data,
                    std::function<void(TItem& item, const TData& data)> setContentFunc) {
        TItem* templ = m_template->Get();
        if (templ == nullptr || !setContentFunc) {
            return;
        }
        app::SceneObjectHelper::SetListContent(
            *templ, m_itemRoot.Get(), &m_items, data,
            [&setContentFunc](int, TItem& item, const TData& entry) { setContentFunc(item, entry); });
    }
    void SetGeneralContent(
        const std::vector<TData>* data,
        std::function<void(engine::Component& item, const std::any& data)> setContentFunc) {
        if (!setContentFunc) {
            return;
        }
        SetContent(data, [&setContentFunc](TItem& item, const TData& entry) {
            setContentFunc(item, std::any(entry));
        });
    }
    // Items that are IListItem bind themselves.
    void SetListItemContent(const std::vector<TData>* data) {
        if (TItem* templ = m_template->Get()) {
            app::SceneObjectHelper::SetListContent(*templ, m_itemRoot.Get(), &m_items, data,
                                                   app::SceneObjectHelper::SetContentFunc<TItem, TData>());
        }
    }

    TItem* templ() const { return m_template->Get(); }
    const Items& items() const { return m_items; }
    engine::Transform* itemRoot() const { return m_itemRoot.Get(); }
    bool isItemLoaded() const { return m_template->Get() != nullptr; }

private:
    // Shared with a pending load, which must not outlive the list.
    std::shared_ptr<engine::Handle<TItem>> m_template = std::make_shared<engine::Handle<TItem>>();
    Items m_items;
    engine::Handle<engine::Transform> m_itemRoot;
};

}  // namespace kestrow::ui
