/*
 * Runs a drop-down list from the header click to the folded state. SetData stores the entries and
 * works out the open height, Refresh fills the list and the header, and the click handlers set
 * m_isFold and start a height tween whose end refreshes the list again. Awake has to run before
 * SetData, because it measures the closed height and the cap on the open one. A group hooks into
 * its boxes through their fold and unfold callbacks; Fold bypasses these, which lets the group
 * close one box while another opens.
 */
#include "ui/widgets/SelectableBox.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "ui/UIScrollRect.h"

namespace kestrow::ui {

using engine::Vector2;

namespace {
constexpr float kFoldSeconds = 0.2f;
}  // namespace

// ---- SelectableItem

SelectableItem::SelectableItem() {
    RegisterHandlers<SelectableItem>({{"OnClick", &SelectableItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(SelectableItem);
}

void SelectableItem::SetData(int id, const std::string& shown, int selectedID,
                             std::function<void(int)> callback) {
    // Stands before the std::move below, so the macro is handed the callback while it still holds
    // its target.
    KESTROW_PATCHABLE(SelectableItem, SetData, id, shown, selectedID, callback);
    m_id = id;
    if (Text* label = text.Get()) {
        label->SetText(shown);
    }
    m_callback = std::move(callback);
}

void SelectableItem::OnClick() {
    KESTROW_PATCHABLE(SelectableItem, OnClick);
    // An item that has had no SetData holds an empty std::function, and calling that would throw.
    if (m_callback && clickable) {
        m_callback(m_id);
    }
}

int SelectableItem::id() const {
    KESTROW_PATCHABLE(SelectableItem, id);
    return m_id;
}

// ---- SelectableBox

SelectableBox::SelectableBox() {
    RegisterHandlers<SelectableBox>({
        {"OnClick", &SelectableBox::OnClick},
        {"OnClickCancel", &SelectableBox::OnClickCancel},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(SelectableBox);
}

// Adds the gaps between entries, the vertical padding and the cells. With spacing 4, padding 10 +
// 10 and cells 30 high, a count of 5 gives 16 + 20 + 150 = 186. The max keeps a count of 0 from
// subtracting a gap, leaving the padding of 20. The count is a float, so a cap of 4.5 entries
// works too and gives 14 + 20 + 135 = 169.
float SelectableBox::ListHeight(float count) const {
    const ListLayoutGroup* list = listLayout.Get();
    if (list == nullptr) {
        return 0.0f;
    }
    const float spacing = list->spacing().y;
    const auto& pad = list->padding();
    return std::max(0.0f, spacing * (count - 1.0f)) + static_cast<float>(pad.top + pad.bottom) +
           list->cellSize().y * count;
}

void SelectableBox::Awake() {
    if (engine::ui::RectTransform* view = scrollViewTrans.Get()) {
        // The closed height is the negated y of the size the view has at this moment, so -60
        // becomes 60. It must be read before ResetFold below overwrites that size.
        m_minHeight = -view->sizeDelta().y;
        if (auto* scroll = view->gameObject().GetComponent<ScrollRect>()) {
            scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
        }
    }
    m_maxHeight = ListHeight(maxShowItemCount);
    ResetFold();
}

// An unfolded box snaps shut here with no tween and no fold callback.
void SelectableBox::OnDisable() {
    if (!m_isFold) {
        ResetFold();
    }
}

void SelectableBox::SetData(Entries items, int defaultId,
                            std::function<void(int, SelectableItem&)> onSetData) {
    KESTROW_PATCHABLE_OVERLOAD(
        SelectableBox,
        static_cast<void (SelectableBox::*)(Entries, int, std::function<void(int, SelectableItem&)>)>(
            &SelectableBox::SetData),
        "SetData", items, defaultId, onSetData);
    // The id, the callback and the entries are all stored before Resize and Refresh, which read
    // them. The fold state is left alone: if the box is open, the new m_height is used by the next
    // unfolding.
    m_selectedID = defaultId;
    m_onSetData = std::move(onSetData);
    m_items = std::move(items);
    Resize();
    Refresh();
}

void SelectableBox::SetData(const std::vector<std::pair<int, std::string>>& items, int defaultId,
                            std::function<void(int, SelectableItem&)> onSetData) {
    // Both overloads share one C++ name, so the cast picks this one and it goes by a patch name of
    // its own, "SetDataTexts".
    KESTROW_PATCHABLE_OVERLOAD(
        SelectableBox,
        static_cast<void (SelectableBox::*)(const std::vector<std::pair<int, std::string>>&, int,
                                            std::function<void(int, SelectableItem&)>)>(
            &SelectableBox::SetData),
        "SetDataTexts", items, defaultId, onSetData);
    Entries entries;
    entries.reserve(items.size());
    for (const auto& [id, shown] : items) {
        // With one text per entry, the header falls back to the text the list shows.
        entries.emplace_back(id, std::vector<std::string>{shown});
    }
    SetData(std::move(entries), defaultId, std::move(onSetData));
}

void SelectableBox::Resize() {
    // Short lists open to their own height and long ones stop at the cap. With the ListHeight
    // figures and a cap of 186, 3 entries give 8 + 20 + 90 = 118, while 9 entries are held at 186.
    // Before Awake the cap is still 0, which would make the result 0.
    m_height = std::min<float>(m_maxHeight, ListHeight(static_cast<float>(m_items.size())));
}

void SelectableBox::Refresh() {
    if (ListLayoutGroup* list = listLayout.Get()) {
        // The lambda reads m_selectedID and m_onSetData through this when an item is filled, so it
        // sees their values at that time. The caller's hook runs after item.SetData and can
        // therefore adjust what was just set.
        list->SetData<SelectableItem>(
            m_items, [this](int, SelectableItem& item, const Entries::value_type& entry) {
                const auto& [id, texts] = entry;
                item.SetData(id, texts.empty() ? std::string() : texts[0], m_selectedID,
                             [this](int clicked) { OnClickItem(clicked); });
                if (m_onSetData) {
                    m_onSetData(id, item);
                }
            });
    }
    if (forDropdownMenu) {
        return;
    }
    // The first entry that has the selected id and at least one text supplies the header. Texts
    // {"Seven", "7th"} show "7th" here and "Seven" in the list. When nothing matches, the header
    // is cleared instead of keeping its old text.
    std::string header;
    for (const auto& [id, texts] : m_items) {
        if (id == m_selectedID && !texts.empty()) {
            header = texts.size() >= 2 ? texts[1] : texts[0];
            break;
        }
    }
    if (Text* label = selectedText.Get()) {
        label->SetText(header);
    }
}

void SelectableBox::Reset() {
    KESTROW_PATCHABLE(SelectableBox, Reset);
    ResetFold();
    Refresh();
}

void SelectableBox::Fold() {
    KESTROW_PATCHABLE(SelectableBox, Fold);
    m_isFold = true;
    TweenFold();
}

void SelectableBox::OnClick() {
    KESTROW_PATCHABLE(SelectableBox, OnClick);
    // With no entries the box cannot be opened, and no callback is raised.
    if (m_items.empty()) {
        return;
    }
    m_isFold = !m_isFold;
    TweenFold();
    FoldCallback();
    // The flag is tested again after FoldCallback, because the unfold callback receives this box
    // and may already have folded it.
    if (!m_isFold && cancelMask) {
        ShowMask(true);
    }
}

void SelectableBox::OnClickItem(int itemID) {
    KESTROW_PATCHABLE(SelectableBox, OnClickItem, itemID);
    // The selection changes before Refresh so that the header is drawn with the new id. m_onSelect
    // runs before the fold, so a handler that asks isFold still gets false. Clicking the entry
    // that is already selected is reported as well.
    if (!forDropdownMenu) {
        m_selectedID = itemID;
    }
    Refresh();
    if (m_onSelect) {
        m_onSelect(itemID);
    }
    m_isFold = true;
    TweenFold();
    FoldCallback();
}

void SelectableBox::OnClickCancel() {
    KESTROW_PATCHABLE(SelectableBox, OnClickCancel);
    // Without a mask of its own the box ignores the event. With one it folds and raises no fold
    // callback.
    if (!cancelMask) {
        return;
    }
    ShowMask(false);
    m_isFold = true;
    TweenFold();
}

void SelectableBox::TweenFold() {
    TweenSetFoldHeight(m_isFold ? m_minHeight : m_height);
}

// A click during a tween starts another from the current height; the box settles at the last target.
void SelectableBox::TweenSetFoldHeight(float height) {
    engine::ui::RectTransform* view = scrollViewTrans.Get();
    if (view == nullptr) {
        return;
    }
    // The tween outlives this call, so its functions hold handles and look the objects up at each
    // use; a raw pointer could dangle if the view or the box were destroyed meanwhile.
    engine::Handle<engine::ui::RectTransform> target(view);
    engine::Handle<SelectableBox> self(this);
    engine::tween::To([target] { return target ? target->sizeDelta().y : 0.0f; },
                      [target](float h) {
                          if (engine::ui::RectTransform* rt = target.Get()) {
                              rt->SetSizeDelta({rt->sizeDelta().x, h});
                          }
                      },
                      height, kFoldSeconds)
        .SetTarget(engine::Handle<engine::Object>(view))
        .OnComplete([self] {
            if (SelectableBox* box = self.Get()) {
                // Fills the list once more now that the view has reached its final height.
                box->Refresh();
            }
        });
}

void SelectableBox::SetFoldHeight(float height) {
    if (engine::ui::RectTransform* view = scrollViewTrans.Get()) {
        view->SetSizeDelta({view->sizeDelta().x, height});
    }
}

void SelectableBox::FoldCallback() {
    if (m_isFold) {
        if (m_onFold) {
            m_onFold(*this);
        }
    } else if (m_onUnfold) {
        m_onUnfold(*this);
    }
}

void SelectableBox::ResetFold() {
    ShowMask(false);
    m_isFold = true;
    SetFoldHeight(m_minHeight);
}

void SelectableBox::ShowMask(bool shown) {
    if (engine::GameObject* mask = cancelMask.Get()) {
        mask->SetActive(shown);
    }
}

const SelectableBox::BoxCallback& SelectableBox::onFold() const {
    KESTROW_PATCHABLE(SelectableBox, onFold);
    return m_onFold;
}
// There is room for one callback, so a later call replaces the earlier one.
// SelectableBoxGroup::Reset installs its own here and displaces whatever was set before.
void SelectableBox::SetOnFold(BoxCallback callback) {
    KESTROW_PATCHABLE(SelectableBox, SetOnFold, callback);
    m_onFold = std::move(callback);
}
const SelectableBox::BoxCallback& SelectableBox::onUnfold() const {
    KESTROW_PATCHABLE(SelectableBox, onUnfold);
    return m_onUnfold;
}
void SelectableBox::SetOnUnfold(BoxCallback callback) {
    KESTROW_PATCHABLE(SelectableBox, SetOnUnfold, callback);
    m_onUnfold = std::move(callback);
}
const std::function<void(int)>& SelectableBox::onSelect() const {
    KESTROW_PATCHABLE(SelectableBox, onSelect);
    return m_onSelect;
}
void SelectableBox::SetOnSelect(std::function<void(int)> callback) {
    KESTROW_PATCHABLE(SelectableBox, SetOnSelect, callback);
    m_onSelect = std::move(callback);
}
int SelectableBox::selectedID() const {
    KESTROW_PATCHABLE(SelectableBox, selectedID);
    return m_selectedID;
}
// Stores the id and redraws nothing; header and list follow at the next Refresh, for instance
// through Reset.
void SelectableBox::SetSelectedID(int id) {
    KESTROW_PATCHABLE(SelectableBox, SetSelectedID, id);
    m_selectedID = id;
}
bool SelectableBox::isFold() const {
    KESTROW_PATCHABLE(SelectableBox, isFold);
    return m_isFold;
}
// The height the box opens to, not its height at the moment.
float SelectableBox::unfoldedHeight() const {
    KESTROW_PATCHABLE(SelectableBox, unfoldedHeight);
    return m_height;
}
float SelectableBox::maxHeight() const {
    KESTROW_PATCHABLE(SelectableBox, maxHeight);
    return m_maxHeight;
}
float SelectableBox::minHeight() const {
    KESTROW_PATCHABLE(SelectableBox, minHeight);
    return m_minHeight;
}

// ---- SelectableBoxGroup

SelectableBoxGroup::SelectableBoxGroup() {
    RegisterHandlers<SelectableBoxGroup>({{"OnClickCancel", &SelectableBoxGroup::OnClickCancel}});
    KESTROW_PATCHABLE_CONSTRUCTOR(SelectableBoxGroup);
}

// Boxes are collected once here, so one added or activated later joins the group only after
// another Reset.
void SelectableBoxGroup::Awake() {
    Reset();
}

void SelectableBoxGroup::OnDisable() {
    if (engine::GameObject* mask = cancelMask.Get()) {
        mask->SetActive(false);
    }
    m_curUnfoldBox = {};
}

void SelectableBoxGroup::Reset() {
    KESTROW_PATCHABLE(SelectableBoxGroup, Reset);
    if (engine::GameObject* mask = cancelMask.Get()) {
        mask->SetActive(false);
    }
    m_boxes.clear();
    // The handlers live in the boxes, which may outlast the group, so they hold a handle and do
    // nothing once the group is gone.
    engine::Handle<SelectableBoxGroup> self(this);
    for (SelectableBox* box : gameObject().GetComponentsInChildren<SelectableBox>(false)) {
        m_boxes.emplace_back(box);
        box->SetOnFold([self](SelectableBox& b) {
            if (SelectableBoxGroup* group = self.Get()) {
                group->OnFold(b);
            }
        });
        box->SetOnUnfold([self](SelectableBox& b) {
            if (SelectableBoxGroup* group = self.Get()) {
                group->OnUnfold(b);
            }
        });
    }
}

void SelectableBoxGroup::OnUnfold(SelectableBox& box) {
    KESTROW_PATCHABLE(SelectableBoxGroup, OnUnfold, box);
    if (engine::GameObject* mask = cancelMask.Get()) {
        mask->SetActive(true);
    }
    m_curUnfoldBox = &box;
    // The others close through Fold because it raises no callback. If box A is open and B unfolds,
    // a callback from A would run OnFold, which clears m_curUnfoldBox and hides the mask that B
    // has just been given.
    for (const auto& handle : m_boxes) {
        SelectableBox* other = handle.Get();
        if (other != nullptr && other != &box && !other->isFold()) {
            other->Fold();
        }
    }
}

void SelectableBoxGroup::OnFold(SelectableBox& box) {
    KESTROW_PATCHABLE(SelectableBoxGroup, OnFold, box);
    m_curUnfoldBox = {};
    if (engine::GameObject* mask = cancelMask.Get()) {
        mask->SetActive(false);
    }
}

void SelectableBoxGroup::OnClickCancel() {
    KESTROW_PATCHABLE(SelectableBoxGroup, OnClickCancel);
    engine::GameObject* mask = cancelMask.Get();
    SelectableBox* box = m_curUnfoldBox.Get();
    if (mask == nullptr || box == nullptr) {
        return;
    }
    // Fold will not call back into OnFold, so the mask has to be hidden here.
    mask->SetActive(false);
    box->Fold();
}

SelectableBox* SelectableBoxGroup::curUnfoldBox() const {
    KESTROW_PATCHABLE(SelectableBoxGroup, curUnfoldBox);
    return m_curUnfoldBox.Get();
}

}  // namespace kestrow::ui
