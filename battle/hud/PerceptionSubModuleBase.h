#pragma once
// One kind of perception marker fed from a list of battle objects: it loads its marker template,
// keeps the markers made from it (never destroyed, only hidden and rebound) and, on its data
// frame, binds markers to the data objects, keeping a marker on its object while the order
// allows. Every frame it runs the late update of its shown markers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/hud/PerceptionView.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/base/LifetimeToken.h"
#include "framework/events/IEventObserver.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

class IPerceptionSubModule {
public:
    virtual ~IPerceptionSubModule() = default;
    virtual bool IsReady() const = 0;
    virtual void Init(framework::IEventObserver* observer, PerceptionView* view,
                      std::string_view templatePath) = 0;
    virtual void Destroy() = 0;
    virtual void UpdateData() = 0;
    virtual void OnLateUpdate() = 0;
    // The copy of its marker template that arrived; false (and left alone) when the copy holds no
    // marker of this sub-module's kind.
    virtual bool AdoptTemplate(engine::GameObject& copy) = 0;
};

template <class TData, class TItem>
class PerceptionSubModuleBase : public IPerceptionSubModule {
public:
    using Data = std::vector<TData>;
    using Helper = app::SceneObjectHelper;

    bool IsReady() const override { return itemTemplate.Get() != nullptr; }

    void Init(framework::IEventObserver* observer, PerceptionView* view,
              std::string_view templatePath) override {
        eventObserver = observer;
        innerView = engine::Handle<PerceptionView>(view);
        LoadTemplate(view, templatePath);
        OnInit();
        m_isEnabled = [this](int index, const TData& data) { return IsItemEnabled(index, data); };
        m_setData = [this](int index, TItem& item, const TData& data) { _SetData(index, item, data); };
        m_getExist = [this](TItem& item, const Data& data) { return GetExistDataIndex(item, data); };
        m_show = [](TItem& item, bool show) { item.SetCanUpdate(show); };
    }

    void Destroy() override { OnDestroy(); }

    void UpdateData() override {
        PerceptionView* view = innerView.Get();
        TItem* templ = itemTemplate.Get();
        if (view == nullptr || templ == nullptr) {
            return;
        }
        const Data* data = GetData();
        Helper::SetListContent(*templ, view->allTrans.Get(), &itemList, data, m_isEnabled, m_setData,
                               m_getExist, 0, m_show);
        ClearData();
    }

    void OnLateUpdate() override {
        for (const auto& handle : itemList) {
            TItem* item = handle.Get();
            if (item != nullptr && item->canUpdate() && item->enabled() &&
                item->gameObject().activeInHierarchy()) {
                item->OnLateUpdate();
            }
        }
    }

    bool AdoptTemplate(engine::GameObject& copy) override {
        TItem* templ = copy.GetComponent<TItem>();
        if (templ == nullptr) {
            return false;
        }
        copy.SetActive(false);
        itemTemplate = engine::Handle<TItem>(templ);
        return true;
    }
    const Helper::ItemList<TItem>& items() const { return itemList; }

    engine::Handle<TItem> itemTemplate;
    Helper::ItemList<TItem> itemList;
    engine::Handle<PerceptionView> innerView;
    framework::IEventObserver* eventObserver = nullptr;

protected:
    virtual bool IsSortByDistance() const { return true; }
    virtual void OnInit() {}
    virtual void OnDestroy() {}
    // The objects to bind this data frame; none hides every marker.
    virtual const Data* GetData() { return nullptr; }
    virtual void ClearData() {}
    virtual int GetExistDataIndex(TItem& /*item*/, const Data& /*data*/) { return -1; }
    virtual bool IsItemEnabled(int /*index*/, const TData& /*data*/) { return true; }
    virtual void SetData(int /*index*/, TItem& /*item*/, const TData& /*data*/) {}

    framework::Context client() const {
        PerceptionView* view = innerView.Get();
        return view != nullptr ? view->context() : framework::Context{};
    }

private:
    void _SetData(int index, TItem& item, const TData& data) {
        SetData(index, item, data);
        PerceptionView* view = innerView.Get();
        if (view != nullptr && IsSortByDistance() && item.canUpdate() &&
            item.gameObject().activeInHierarchy() && !item.isOutOfSight()) {
            view->itemList.emplace_back(&item);
            item.UpdateRect();
        }
        item.UpdateDistance();
    }

    void LoadTemplate(PerceptionView* view, std::string_view path) {
        auto* loader =
            view != nullptr ? app::FindFace<app::ResourceManager>(view->context().registryOrNull()) : nullptr;
        if (loader == nullptr || view->allTrans.Get() == nullptr || itemTemplate.Get() != nullptr) {
            return;
        }
        // The load may outlive the sub-module: the watch tells.
        Helper::AddChildAsync<TItem>(
            *loader, view->allTrans, path,
            framework::Callback<TItem*>([this, alive = m_alive.Watch()](TItem* arrived) {
                if (!alive.Expired() && arrived != nullptr) {
                    AdoptTemplate(arrived->gameObject());
                }
            }));
    }

    typename Helper::template IsItemEnabledFunc<TData> m_isEnabled;
    typename Helper::template SetContentFunc<TItem, TData> m_setData;
    typename Helper::template GetExistDataFunc<TItem, TData> m_getExist;
    typename Helper::template ShowFunc<TItem> m_show;
    framework::LifetimeToken m_alive;
};

}  // namespace kestrow::battle
