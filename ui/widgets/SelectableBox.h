#pragma once
// Drop-down lists: a header that shows the selected entry's text over a scroll view that unfolds
// (a 0.2 s height tween) to list every entry through a recycling list and folds back to its closed
// height. A header click folds or unfolds; an entry click selects it (in menu mode only reports
// it) and folds. A group keeps at most one of its boxes unfolded and owns a shared cancel mask.
// The controls inside raise "OnClick" and "OnClickCancel", which reach the operations of those names.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "scripting/PatchSlot.h"
#include "ui/UIText.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::ui {

class SelectableItem : public engine::Cloneable<SelectableItem, app::EventHandleItem> {
public:
    SelectableItem();

    engine::Handle<Text> text;
    bool clickable = true;

    // The selected id is passed along; the item shows no selection of its own.
    void SetData(int id, const std::string& text, int selectedID, std::function<void(int)> callback);
    void OnClick();
    int id() const;

private:
    int m_id{0};
    std::function<void(int)> m_callback;
};

class SelectableBox : public engine::Cloneable<SelectableBox, app::EventHandleItem> {
public:
    // Entries in the caller's order: text [0] is the list's text, [1] (when there) the header's.
    using Entries = std::vector<std::pair<int, std::vector<std::string>>>;
    using BoxCallback = std::function<void(SelectableBox&)>;

    SelectableBox();

    engine::Handle<ListLayoutGroup> listLayout;
    engine::Handle<Text> selectedText;
    engine::Handle<engine::ui::RectTransform> scrollViewTrans;
    engine::Handle<engine::GameObject> cancelMask;
    // Entries visible without scrolling.
    float maxShowItemCount = 5.0f;
    // An entry click reports its id without changing the selection or the header.
    bool forDropdownMenu = false;

    void SetData(Entries items, int defaultId, std::function<void(int, SelectableItem&)> onSetData);
    void SetData(const std::vector<std::pair<int, std::string>>& items, int defaultId,
                 std::function<void(int, SelectableItem&)> onSetData);
    // Folded at once, mask hidden, no callbacks; then the list again.
    void Reset();
    // Folds without a callback and without touching the mask.
    void Fold();
    // The header.
    void OnClick();
    void OnClickItem(int itemID);
    void OnClickCancel();

    const BoxCallback& onFold() const;
    void SetOnFold(BoxCallback callback);
    const BoxCallback& onUnfold() const;
    void SetOnUnfold(BoxCallback callback);
    const std::function<void(int)>& onSelect() const;
    void SetOnSelect(std::function<void(int)> callback);
    int selectedID() const;
    void SetSelectedID(int id);
    bool isFold() const;
    float unfoldedHeight() const;
    float maxHeight() const;
    float minHeight() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Resize();
    void Refresh();
    void TweenFold();
    void TweenSetFoldHeight(float height);
    void SetFoldHeight(float height);
    void FoldCallback();
    void ResetFold();
    void ShowMask(bool shown);
    float ListHeight(float count) const;

    BoxCallback m_onFold;
    BoxCallback m_onUnfold;
    std::function<void(int, SelectableItem&)> m_onSetData;
    int m_selectedID{0};
    std::function<void(int)> m_onSelect;
    Entries m_items;
    float m_height{0.0f};
    float m_maxHeight{0.0f};
    float m_minHeight{0.0f};
    bool m_isFold{true};
};

class SelectableBoxGroup : public engine::Cloneable<SelectableBoxGroup, app::EventHandleItem> {
public:
    SelectableBoxGroup();

    engine::Handle<engine::GameObject> cancelMask;

    // Takes every active box under the group and installs its fold handlers on them.
    void Reset();
    void OnFold(SelectableBox& box);
    void OnUnfold(SelectableBox& box);
    void OnClickCancel();
    SelectableBox* curUnfoldBox() const;

protected:
    void Awake() override;
    // Its boxes fold at once when they are hidden, without a fold callback: the shared mask goes
    // with them, or it would take every press on the screen once it shows again.
    void OnDisable() override;

private:
    engine::Handle<SelectableBox> m_curUnfoldBox;
    std::vector<engine::Handle<SelectableBox>> m_boxes;
};

}  // namespace kestrow::ui
