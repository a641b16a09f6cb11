/*
 * Passes a click from an item's button to the function its group installed, and the group then
 * moves the selection and reports the item's value. Refresh has to run before clicks count and
 * again when the children change, since it does the binding. Groups and items refer to each other
 * through handles, so either may be destroyed first.
 */
#pragma once
// An exclusive choice among child items that each carry a value: a click makes an item the only
// selected one and reports its value. Concrete items draw their own selected look.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"

namespace kestrow::ui {

template <class T>
class SwitchItem : public engine::Component {
public:
    using TrySelect = std::function<void(SwitchItem&)>;

    TrySelect trySelectSelf;
    engine::Handle<Button> button;
    T customData{};

    bool isSelected() const {
        KESTROW_PATCHABLE(SwitchItem, isSelected);
        return m_isSelected;
    }
    void SetIsSelected(bool value) {
        KESTROW_PATCHABLE(SwitchItem, SetIsSelected, value);
        // The flag is stored before SetSelect, so an override that calls isSelected gets the new
        // value.
        m_isSelected = value;
        SetSelect(value);
    }
    // Ignored until a group binds the item.
    void ClickThisItem() {
        KESTROW_PATCHABLE(SwitchItem, ClickThisItem);
        if (trySelectSelf) {
            // Calls a copy, because a handler may end up in the group's Refresh, which reassigns
            // trySelectSelf and would destroy the function while it runs.
            auto ask = trySelectSelf;
            ask(*this);
        }
    }
    virtual void SetSelect(bool isSelected) = 0;

protected:
    SwitchItem() = default;

    void Awake() override {
        if (Button* b = button.Get()) {
            m_click = framework::Callback<>::WithIdentity(this, 1, [this] { ClickThisItem(); });
            b->onClick().Add(m_click);
            // OnDestroy removes the click from this button, the one it was added to, even if the
            // public button field has been pointed elsewhere since.
            m_boundButton = b;
        }
    }
    void OnDestroy() override {
        if (Button* b = m_boundButton.Get()) {
            b->onClick().Remove(m_click);
        }
    }
    void RemapReferences(const engine::InstantiateMap& map) override { button = map.Remap(button); }

    bool m_isSelected = false;

private:
    framework::Callback<> m_click;
    engine::Handle<Button> m_boundButton;
};

template <class T>
class SwitchItemGroup : public engine::Cloneable<SwitchItemGroup<T>> {
public:
    SwitchItemGroup() { KESTROW_PATCHABLE_CONSTRUCTOR(SwitchItemGroup); }

    std::function<void(const T&)> onChange;

    const std::vector<engine::Handle<SwitchItem<T>>>& allItems() const {
        KESTROW_PATCHABLE(SwitchItemGroup, allItems);
        return m_allItems;
    }
    SwitchItem<T>* lastSelectedItem() const {
        KESTROW_PATCHABLE(SwitchItemGroup, lastSelectedItem);
        return m_lastSelectedItem.Get();
    }

    // Binds the direct children, inactive ones too; of several selected ones the last stays.
    void Refresh() {
        KESTROW_PATCHABLE(SwitchItemGroup, Refresh);
        // Old items are unbound first, so a child that has left the group no longer reports to it.
        for (const auto& handle : m_allItems) {
            if (SwitchItem<T>* item = handle.Get()) {
                item->trySelectSelf = nullptr;
            }
        }
        m_allItems.clear();
        const engine::Transform& self = this->transform();
        const engine::Handle<SwitchItemGroup> group(this);
        for (int i = 0; i < self.childCount(); ++i) {
            auto* item = self.GetChild(i).gameObject().template GetComponent<SwitchItem<T>>();
            if (item == nullptr) {
                continue;
            }
            item->trySelectSelf = [group](SwitchItem<T>& clicked) {
                if (SwitchItemGroup* owner = group.Get()) {
                    owner->OnChange(clicked);
                }
            };
            // Brings the drawn look in line with the stored flag. With A and C both selected, A is
            // taken first, then C deselects it; onChange is not raised for either.
            item->SetSelect(item->isSelected());
            if (item->isSelected()) {
                ChangeSelect(*item);
            }
            m_allItems.emplace_back(item);
        }
    }
    // Clicking the item that is already selected raises onChange again.
    void OnChange(SwitchItem<T>& item) {
        KESTROW_PATCHABLE(SwitchItemGroup, OnChange, item);
        ChangeSelect(item);
        if (onChange) {
            onChange(item.customData);
        }
    }
    void ChangeSelect(SwitchItem<T>& item) {
        KESTROW_PATCHABLE(SwitchItemGroup, ChangeSelect, item);
        // The old item is switched off before the new one is switched on. When both are the same
        // item it ends up selected; the reverse order would leave it off.
        if (SwitchItem<T>* last = m_lastSelectedItem.Get()) {
            last->SetIsSelected(false);
        }
        item.SetIsSelected(true);
        m_lastSelectedItem = &item;
    }

private:
    std::vector<engine::Handle<SwitchItem<T>>> m_allItems;
    engine::Handle<SwitchItem<T>> m_lastSelectedItem;
};

}  // namespace kestrow::ui
