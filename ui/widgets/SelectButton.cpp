/*
 * Turns pointer events on tab-like buttons into a redrawn look and a change report. A click runs
 * the item's OnClick, which hands its stored index to the group; OnButtonClick settles whether
 * that switches the selection off, Select updates the items and the stored index, and OnChanged is
 * told last. Press, release, enter and exit stay inside the item and end in ApplyLook. Clicks
 * travel by index, so Add and Insert store list positions as they wire the click callback. Awake
 * hooks the pointer callbacks, and Detach takes the same ones off before the item goes.
 */
#include "ui/widgets/SelectButton.h"

#include "framework/registry/GameFacade.h"

#include <fmt/format.h>

#include "app/ui/SpriteProxy.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "framework/pool/ListPool.h"
#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {
namespace {

const std::string& SlotName(const std::vector<std::string>& names, int slot) {
    // Static because the function returns a reference: a local string would be gone by the time
    // the caller reads it.
    static const std::string kNone;
    return slot >= 0 && slot < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(slot)] : kNone;
}

// With three items, RemoveAt(5) logs "SelectButtonGroup.RemoveAt: index 5 outside the 3 items".
void LogBadIndex(std::string_view operation, int index, std::size_t count) {
    engine::LogWarning(
        fmt::format("SelectButtonGroup.{}: index {} outside the {} items", operation, index, count));
}

// Tests the position, not the text: an empty name inside the list still counts as a slot, so
// GetSprite returns it instead of trying the next list.
bool HasSlot(const std::vector<std::string>& names, int slot) {
    return slot >= 0 && slot < static_cast<int>(names.size());
}

}  // namespace

// --- SelectButtonItem

SelectButtonItem::SelectButtonItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SelectButtonItem);
}

bool SelectButtonItem::isSelected() const {
    KESTROW_PATCHABLE(SelectButtonItem, isSelected);
    return m_isSelected;
}

void SelectButtonItem::SetIsSelected(bool value) {
    KESTROW_PATCHABLE(SelectButtonItem, SetIsSelected, value);
    // The flag goes first because Refresh and GetSprite both read it.
    m_isSelected = value;
    Refresh();
}

int SelectButtonItem::index() const {
    KESTROW_PATCHABLE(SelectButtonItem, index);
    return m_index;
}

// This is the index OnClick reports to the group, so changing it changes which item a click
// selects. AddListener overwrites it.
void SelectButtonItem::SetIndex(int value) {
    KESTROW_PATCHABLE(SelectButtonItem, SetIndex, value);
    m_index = value;
}

int SelectButtonItem::id() const {
    KESTROW_PATCHABLE(SelectButtonItem, id);
    return m_id;
}

void SelectButtonItem::SetId(int value) {
    KESTROW_PATCHABLE(SelectButtonItem, SetId, value);
    m_id = value;
}

bool SelectButtonItem::isDown() const {
    KESTROW_PATCHABLE(SelectButtonItem, isDown);
    return m_isDown;
}

const std::string& SelectButtonItem::name() const {
    KESTROW_PATCHABLE(SelectButtonItem, name);
    return gameObject().name();
}

void SelectButtonItem::SetName(const std::string& value) {
    KESTROW_PATCHABLE(SelectButtonItem, SetName, value);
    gameObject().SetName(value);
    if (Button* b = button.Get()) {
        b->gameObject().SetName(value);
    }
}

// Picks colours, size and tag from m_isSelected alone; m_isDown still has a say in the sprites
// through GetSprite.
void SelectButtonItem::Refresh() {
    KESTROW_PATCHABLE(SelectButtonItem, Refresh);
    ApplyLook(m_isSelected ? Look::Selected : Look::Normal);
}

// Shows the selected colours, size and tag without touching m_isSelected, so the sprites follow
// the real state and the next Refresh on an unselected item undoes it.
void SelectButtonItem::SetSelect() {
    KESTROW_PATCHABLE(SelectButtonItem, SetSelect);
    ApplyLook(Look::Selected);
}

void SelectButtonItem::SetNormal() {
    KESTROW_PATCHABLE(SelectButtonItem, SetNormal);
    ApplyLook(Look::Normal);
}

void SelectButtonItem::SetPress() {
    KESTROW_PATCHABLE(SelectButtonItem, SetPress);
    ApplyLook(Look::Pressed);
}

// Common end of the look changes: images, texts, tag and layout size are set together, so no look
// leaves a part of the previous one behind. Parts that are not assigned are skipped.
void SelectButtonItem::ApplyLook(Look look) {
    // Points into the item's own fields, which outlive the call, so nothing is copied.
    struct Parts {
        const engine::Color* tint;
        const engine::Color* text;
        bool tag;
        const engine::Vector2* size;
    };
    // The tag belongs to the selected look alone: pressing a selected item hides it until the
    // release redraws the item.
    const Parts parts = look == Look::Selected ? Parts{&selectedImgColor, &selectedColor, true, &selectedSize}
                        : look == Look::Pressed ? Parts{&pressedImgColor, &pressedColor, false, &pressedSize}
                                                : Parts{&normalImgColor, &normalColor, false, &normalSize};
    Image* slots[kSlots] = {targetGraphic.Get(), targetGraphicExt1.Get(), targetGraphicExt2.Get(),
                            targetGraphicExt3.Get()};
    // Runs from slot 3 down to 0, so if one image is assigned to two slots the lower slot is
    // written last and wins.
    for (int slot = kSlots - 1; slot >= 0; --slot) {
        SetImageSprite(slots[slot], GetSprite(slot), *parts.tint);
    }
    SetTextColor(*parts.text);
    if (engine::GameObject* tag = selectedTag.Get()) {
        tag->SetActive(parts.tag);
    }
    SetLayoutElement(*parts.size);
}

// Tries the selected names, then the pressed ones, then the normal ones, by flag and by whether
// the list reaches the slot. For a selected item held down, with selected names {"a"} and pressed
// names {"b", "c"}, slot 0 gives "a" and slot 1 gives "c". The look passed to ApplyLook plays no
// part.
std::string SelectButtonItem::GetSprite(int index) const {
    KESTROW_PATCHABLE(SelectButtonItem, GetSprite, index);
    if (m_isSelected && HasSlot(selectedSpriteName, index)) {
        return SlotName(selectedSpriteName, index);
    }
    if (m_isDown && HasSlot(pressedSpriteName, index)) {
        return SlotName(pressedSpriteName, index);
    }
    return SlotName(normalSpriteName, index);
}

void SelectButtonItem::SetImageSprite(Image* img, const std::string& sp, const engine::Color& color) {
    KESTROW_PATCHABLE(SelectButtonItem, SetImageSprite, img, sp, color);
    if (img == nullptr) {
        return;
    }
    const app::SpriteProxy* sprites = framework::ContextOf(*this).get<app::SpriteProxy>();
    // An empty name, a name the proxy does not know or a missing proxy hides the whole image
    // object rather than leaving an old sprite on it.
    if (sp.empty() || sprites == nullptr || !sprites->HasSprite(sp)) {
        img->gameObject().SetActive(false);
    } else {
        img->gameObject().SetActive(true);
        // Native size is asked for on Simple images alone; other image types keep the size they
        // were laid out with.
        img->SetSprite(sp, isSetNativeSize && img->type() == engine::ui::Image::Type::Simple);
    }
    // The tint fades at the button's own pace; without a button the duration is 0. This runs for a
    // hidden image too, so its tint is up to date when a sprite returns.
    const Button* b = button.Get();
    img->CrossFadeColor(color, b != nullptr ? b->colors().fadeDuration : 0.0f, true, true);
}

// Texts get their colour directly, with no fade, unlike the images.
void SelectButtonItem::SetTextColor(const engine::Color& color) {
    KESTROW_PATCHABLE(SelectButtonItem, SetTextColor, color);
    if (Text* text = targetText.Get()) {
        text->SetColor(color);
    }
    for (const auto& handle : textChangeContents) {
        if (Text* text = handle.Get()) {
            text->SetColor(color);
        }
    }
}

// Writes the look's size whenever a layout element is assigned, so such an item needs all three
// sizes filled in.
void SelectButtonItem::SetLayoutElement(engine::Vector2 size) {
    KESTROW_PATCHABLE(SelectButtonItem, SetLayoutElement, size);
    if (engine::ui::LayoutElement* element = layoutElement.Get()) {
        element->SetPreferredWidth(size.x);
        element->SetPreferredHeight(size.y);
    }
}

// Stores the index even without a button. The callback reads m_index when the click comes, so an
// item can be given a new position without building a new callback.
void SelectButtonItem::AddListener(int index) {
    KESTROW_PATCHABLE(SelectButtonItem, AddListener, index);
    m_index = index;
    if (Button* b = button.Get()) {
        // Built once and kept, because RemoveListener and Detach need the same callback to take it
        // off.
        if (!m_click) {
            m_click = framework::Callback<>::WithIdentity(this, 1, [this] { OnClick(); });
        }
        // Puts the item's callback behind the button's other click listeners.
        b->onClick().MoveToEnd(m_click);
    }
}

// Leaves m_click in place so AddListener can hook the same callback again.
void SelectButtonItem::RemoveListener() {
    KESTROW_PATCHABLE(SelectButtonItem, RemoveListener);
    if (Button* b = button.Get(); b != nullptr && m_click) {
        b->onClick().Remove(m_click);
    }
}

// An item without a group ignores the click.
void SelectButtonItem::OnClick() {
    KESTROW_PATCHABLE(SelectButtonItem, OnClick);
    if (SelectButtonGroup* owner = group.Get()) {
        owner->OnButtonClick(m_index);
    }
}

void SelectButtonItem::OnDown() {
    KESTROW_PATCHABLE(SelectButtonItem, OnDown);
    // Set before SetPress, since GetSprite gives the pressed sprite on this flag.
    m_isDown = true;
    SetPress();
}

void SelectButtonItem::OnUp() {
    KESTROW_PATCHABLE(SelectButtonItem, OnUp);
    // Cleared before Refresh, or GetSprite would still return the pressed sprite.
    m_isDown = false;
    Refresh();
}

// Moving back in with the press still held restores the pressed look that OnExit took off.
void SelectButtonItem::OnEnter() {
    KESTROW_PATCHABLE(SelectButtonItem, OnEnter);
    if (m_isDown) {
        SetPress();
    }
}

// Leaves m_isDown set: the press is not over until OnUp, and OnEnter relies on the flag.
void SelectButtonItem::OnExit() {
    KESTROW_PATCHABLE(SelectButtonItem, OnExit);
    Refresh();
}

void SelectButtonItem::Awake() {
    if (const app::SpriteProxy* sprites = framework::ContextOf(*this).get<app::SpriteProxy>()) {
        // The selected list sets how many slots are resolved for the three looks. With two
        // selected ids and one normal id, normalSpriteName[1] becomes empty and slot 1 is hidden
        // in the normal look. With no selected ids the names stay as they were set.
        const std::size_t slots = selectedSpriteGUID.size();
        auto resolve = [&](std::vector<std::string>& names, const std::vector<std::string>& ids) {
            // Grows the list but does not cut it, so names beyond the resolved slots survive.
            names.resize(std::max(names.size(), slots));
            for (std::size_t i = 0; i < slots; ++i) {
                names[i] = i < ids.size() ? sprites->GetSpriteName(ids[i]) : std::string();
            }
        };
        resolve(selectedSpriteName, selectedSpriteGUID);
        resolve(pressedSpriteName, pressedSpriteGUID);
        resolve(normalSpriteName, normalSpriteGUID);
    }
    if (Button* b = button.Get()) {
        // The numbers 1 (the click callback) to 5, paired with this item, keep its five button
        // callbacks distinct.
        m_down = framework::Callback<>::WithIdentity(this, 2, [this] { OnDown(); });
        m_up = framework::Callback<>::WithIdentity(this, 3, [this] { OnUp(); });
        m_enter = framework::Callback<>::WithIdentity(this, 4, [this] { OnEnter(); });
        m_exit = framework::Callback<>::WithIdentity(this, 5, [this] { OnExit(); });
        b->onDown().Add(m_down);
        b->onUp().Add(m_up);
        b->onEnter().Add(m_enter);
        b->onExit().Add(m_exit);
        // Detach works from this handle, so the callbacks come off the button they were added to
        // even if the button field is changed later.
        m_pointerButton = b;
    } else {
        // Without a button the events come from a listener on the item's own object. No click is
        // hooked on this path.
        UUIEventListener& listener = UUIEventListener::Get(gameObject());
        m_lDown = [this](UUIEventListener&) { OnDown(); };
        m_lUp = [this](UUIEventListener&) { OnUp(); };
        m_lEnter = [this](UUIEventListener&) { OnEnter(); };
        m_lExit = [this](UUIEventListener&) { OnExit(); };
        listener.onDown.Add(m_lDown);
        listener.onUp.Add(m_lUp);
        listener.onEnter.Add(m_lEnter);
        listener.onExit.Add(m_lExit);
        m_listener = &listener;
    }
    if (engine::GameObject* tag = selectedTag.Get()) {
        tag->SetActive(false);
    }
}

void SelectButtonItem::OnEnable() {
    // An item disabled in mid-press may miss its release; without this it would come back still
    // counted as held.
    m_isDown = false;
}

void SelectButtonItem::OnDestroy() {
    Detach();
}

// The callbacks capture this, so they must be off the button or listener before the item is gone.
// Awake fills one of the two handles, and the other stays empty.
void SelectButtonItem::Detach() {
    if (Button* b = m_pointerButton.Get()) {
        b->onDown().Remove(m_down);
        b->onUp().Remove(m_up);
        b->onEnter().Remove(m_enter);
        b->onExit().Remove(m_exit);
        if (m_click) {
            b->onClick().Remove(m_click);
        }
    }
    if (UUIEventListener* listener = m_listener.Get()) {
        listener->onDown.Remove(m_lDown);
        listener->onUp.Remove(m_lUp);
        listener->onEnter.Remove(m_lEnter);
        listener->onExit.Remove(m_lExit);
    }
}

// Passes the item's references through the clone map so that a copy works with its own parts. A
// new handle field that points into the item's hierarchy needs a line here.
void SelectButtonItem::RemapReferences(const engine::InstantiateMap& map) {
    button = map.Remap(button);
    selectedTag = map.Remap(selectedTag);
    targetGraphic = map.Remap(targetGraphic);
    targetGraphicExt1 = map.Remap(targetGraphicExt1);
    targetGraphicExt2 = map.Remap(targetGraphicExt2);
    targetGraphicExt3 = map.Remap(targetGraphicExt3);
    layoutElement = map.Remap(layoutElement);
    targetText = map.Remap(targetText);
    for (auto& text : textChangeContents) {
        text = map.Remap(text);
    }
    group = map.Remap(group);
}

// --- SelectButtonGroup

SelectButtonGroup::SelectButtonGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SelectButtonGroup);
}

const std::vector<engine::Handle<SelectButtonItem>>& SelectButtonGroup::selectButtonItemList() const {
    KESTROW_PATCHABLE(SelectButtonGroup, selectButtonItemList);
    return m_sbiList;
}

int SelectButtonGroup::selectedIndex() const {
    KESTROW_PATCHABLE(SelectButtonGroup, selectedIndex);
    return m_lastIndex;
}

SelectButtonItem* SelectButtonGroup::selectedItem() const {
    KESTROW_PATCHABLE(SelectButtonGroup, selectedItem);
    // Select stores its index unchecked, so -1 or a position past the end is caught here and gives
    // null.
    if (m_lastIndex < 0 || m_lastIndex >= static_cast<int>(m_sbiList.size())) {
        return nullptr;
    }
    return m_sbiList[static_cast<std::size_t>(m_lastIndex)].Get();
}

void SelectButtonGroup::Add(SelectButtonItem& item) {
    KESTROW_PATCHABLE(SelectButtonGroup, Add, item);
    item.group = this;
    if (item.button) {
        // Must run before the item is appended: the size is then the position it will take, 3 for
        // a fourth item.
        item.AddListener(static_cast<int>(m_sbiList.size()));
    }
    m_sbiList.emplace_back(&item);
}

void SelectButtonGroup::Insert(int index, SelectButtonItem& item) {
    KESTROW_PATCHABLE(SelectButtonGroup, Insert, index, item);
    // An index equal to the size is allowed and appends.
    if (index < 0 || index > static_cast<int>(m_sbiList.size())) {
        LogBadIndex("Insert", index, m_sbiList.size());
        return;
    }
    item.group = this;
    const auto at = static_cast<std::size_t>(index);
    m_sbiList.insert(m_sbiList.begin() + static_cast<std::ptrdiff_t>(at),
                     engine::Handle<SelectButtonItem>(&item));
    // Later items have moved one place, so the indexes are handed out anew. Inserting at 1 in a
    // list of three turns the old 1 and 2 into 2 and 3.
    for (std::size_t i = 0; i < m_sbiList.size(); ++i) {
        if (SelectButtonItem* each = m_sbiList[i].Get()) {
            each->RemoveListener();
            each->AddListener(static_cast<int>(i));
        }
    }
}

void SelectButtonGroup::Remove(SelectButtonItem& item) {
    KESTROW_PATCHABLE(SelectButtonGroup, Remove, item);
    const int at = PositionOf(item);
    if (at < 0) {
        engine::LogWarning("SelectButtonGroup.Remove: the item is not in the group");
        return;
    }
    RemoveAt(at);
}

void SelectButtonGroup::RemoveAt(int index) {
    KESTROW_PATCHABLE(SelectButtonGroup, RemoveAt, index);
    if (index < 0 || index >= static_cast<int>(m_sbiList.size())) {
        LogBadIndex("RemoveAt", index, m_sbiList.size());
        return;
    }
    // An entry whose item no longer exists has no listener to drop but is still erased below.
    if (SelectButtonItem* item = m_sbiList[static_cast<std::size_t>(index)].Get()) {
        item->RemoveListener();
    }
    m_sbiList.erase(m_sbiList.begin() + index);
}

// Clicking the selected index again clears the selection if isEnableAllSwitchOff is set. With
// index 2 selected, a click on 2 becomes -1, Select(-1) deselects the items and OnChanged receives
// -1.
void SelectButtonGroup::OnButtonClick(int index) {
    KESTROW_PATCHABLE(SelectButtonGroup, OnButtonClick, index);
    // Kept in a local because Select overwrites m_lastIndex before the comparison below.
    const int last = m_lastIndex;
    if (index == last && isEnableAllSwitchOff) {
        index = -1;
    }
    Select(index, false);
    // Called after Select, so a handler that asks for selectedIndex() sees the new value. With
    // enableRepeatedTrigger off, a second click on a still selected index is not reported.
    if (OnChanged && (index != last || enableRepeatedTrigger)) {
        OnChanged(index);
    }
}

void SelectButtonGroup::Select(SelectButtonItem& item) {
    // The cast picks one of the two Select overloads, whose bare name would be ambiguous, and each
    // overload is given a name of its own.
    KESTROW_PATCHABLE_OVERLOAD(
        SelectButtonGroup,
        static_cast<void (SelectButtonGroup::*)(SelectButtonItem&)>(&SelectButtonGroup::Select), "SelectItem",
        item);
    const int at = PositionOf(item);
    if (at < 0) {
        engine::LogWarning("SelectButtonGroup.Select: the item is not in the group");
        return;
    }
    Select(at, false);
}

// Updates the items and the stored index without a report unless forceOnChanged is set. An index
// that matches no item, such as -1, deselects them all.
void SelectButtonGroup::Select(int index, bool forceOnChanged) {
    KESTROW_PATCHABLE_OVERLOAD(
        SelectButtonGroup, static_cast<void (SelectButtonGroup::*)(int, bool)>(&SelectButtonGroup::Select),
        "Select", index, forceOnChanged);
    for (std::size_t i = 0; i < m_sbiList.size(); ++i) {
        if (SelectButtonItem* item = m_sbiList[i].Get()) {
            item->SetIsSelected(static_cast<int>(i) == index);
        }
    }
    // With no valid index the background stays where it was.
    const bool valid = index >= 0 && index < static_cast<int>(m_sbiList.size());
    if (engine::Transform* bg = selectBgTrans.Get(); bg != nullptr && valid) {
        if (SelectButtonItem* item = m_sbiList[static_cast<std::size_t>(index)].Get()) {
            bg->SetPosition(item->transform().position());
        }
    }
    // Runs while m_lastIndex still holds the previous index, so OnButtonClick can tell a change
    // from a repeat. It calls Select with false, which ends the recursion after one level.
    if (forceOnChanged && valid) {
        OnButtonClick(index);
    }
    m_lastIndex = index;
}

void SelectButtonGroup::PerformClick(SelectButtonItem& item, bool enableHandler) {
    KESTROW_PATCHABLE_OVERLOAD(
        SelectButtonGroup,
        static_cast<void (SelectButtonGroup::*)(SelectButtonItem&, bool)>(&SelectButtonGroup::PerformClick),
        "PerformClickItem", item, enableHandler);
    const int at = PositionOf(item);
    if (at < 0) {
        engine::LogWarning("SelectButtonGroup.PerformClick: the item is not in the group");
        return;
    }
    PerformClick(at, enableHandler);
}

// With enableHandler the button's click event is invoked, so its other listeners run as well and
// the item's own callback leads back to OnButtonClick.
void SelectButtonGroup::PerformClick(int index, bool enableHandler) {
    KESTROW_PATCHABLE_OVERLOAD(
        SelectButtonGroup,
        static_cast<void (SelectButtonGroup::*)(int, bool)>(&SelectButtonGroup::PerformClick), "PerformClick",
        index, enableHandler);
    if (enableHandler && index >= 0 && index < static_cast<int>(m_sbiList.size())) {
        SelectButtonItem* item = m_sbiList[static_cast<std::size_t>(index)].Get();
        if (Button* b = item != nullptr ? item->button.Get() : nullptr) {
            b->onClick().Invoke();
            return;
        }
    }
    // Also reached with enableHandler set when the index is out of range or the item has no
    // button.
    OnButtonClick(index);
}

void SelectButtonGroup::DelaySet() {
    KESTROW_PATCHABLE(SelectButtonGroup, DelaySet);
    m_delayFrames = 1;
}

void SelectButtonGroup::Update() {
    // The first test keeps the count at 0 when nothing is pending. After DelaySet it goes from 1
    // to 0 here and clicks once, however often DelaySet was called before.
    if (m_delayFrames > 0 && --m_delayFrames == 0) {
        OnButtonClick(defaultSelectIndex);
    }
}

// Rebuilds the list from the direct children that are active, in child order, which becomes the
// index order. Call it after adding, removing or toggling children.
void SelectButtonGroup::ReCheckChildren() {
    KESTROW_PATCHABLE(SelectButtonGroup, ReCheckChildren);
    // Goes backwards so that erasing an entry does not move those still to be removed.
    for (int i = static_cast<int>(m_sbiList.size()) - 1; i >= 0; --i) {
        RemoveAt(i);
    }
    if (!isCheckAllChildrenButton) {
        return;
    }
    engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.GetChild(i).gameObject();
        if (!child.activeSelf()) {
            continue;
        }
        if (auto* item = child.GetComponent<SelectButtonItem>()) {
            Add(*item);
        }
    }
}

// The list has to be filled before the default can be selected. This selection is silent; DelaySet
// is the way to have the default go through OnChanged.
void SelectButtonGroup::Awake() {
    ReCheckChildren();
    Select(defaultSelectIndex, false);
}

// The item list is not remapped, because Awake rebuilds it from the children.
void SelectButtonGroup::RemapReferences(const engine::InstantiateMap& map) {
    selectBgTrans = map.Remap(selectBgTrans);
}

// Gives the first match, or -1, which callers must check before using it as an index.
int SelectButtonGroup::PositionOf(const SelectButtonItem& item) const {
    for (std::size_t i = 0; i < m_sbiList.size(); ++i) {
        if (m_sbiList[i].Get() == &item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// --- NavigationBar

NavigationBar::NavigationBar() {
    KESTROW_PATCHABLE_CONSTRUCTOR(NavigationBar);
}

int NavigationBar::Count() const {
    KESTROW_PATCHABLE(NavigationBar, Count);
    return m_count;
}

// Works on the item objects under the bar, inactive ones included, and leaves the group's list
// alone; ReCheckChildren brings that in line.
void NavigationBar::SetCount(int value) {
    KESTROW_PATCHABLE(NavigationBar, SetCount, value);
    auto items = framework::ListPool<SelectButtonItem*>::Get();
    *items = GetComponentsInChildren<SelectButtonItem>(true);
    // With no items and no template, a value of 3 makes one bare item in the first pass and copies
    // it in the next two.
    while (static_cast<int>(items->size()) < value) {
        // An existing item serves as the template before a new one is made.
        if (!toggleTemplate && !items->empty()) {
            toggleTemplate = items->front();
        }
        if (!toggleTemplate) {
            engine::GameObject& made = engine::GameObject::Create("Item");
            SelectButtonItem& item = made.AddComponent<SelectButtonItem>();
            made.transform().SetParent(&transform(), false);
            toggleTemplate = &item;
            items->push_back(&item);
            // The new template is itself a counted item, so the size is tested again before
            // copying.
            continue;
        }
        items->push_back(&app::SceneObjectHelper::AddChild(&transform(), *toggleTemplate));
    }
    // Keeps one item even for 0, which leaves something to copy later. Going from 4 to 2 destroys
    // the last two.
    while (static_cast<int>(items->size()) > std::max(1, value)) {
        engine::Object::DestroyImmediate(&items->back()->gameObject());
        items->pop_back();
    }
    framework::ListPool<SelectButtonItem*>::Release(std::move(items));
    m_count = value;
}

void NavigationBar::RemapReferences(const engine::InstantiateMap& map) {
    // The base class remaps the background handle, which would be skipped without this call.
    SelectButtonGroup::RemapReferences(map);
    toggleTemplate = map.Remap(toggleTemplate);
}

}  // namespace kestrow::ui
