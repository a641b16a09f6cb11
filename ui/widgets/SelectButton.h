/*
 * Splits selection between items, which hold the look settings and the pointer state, and groups,
 * which hold the item order and the chosen index. Both sides refer to each other through handles
 * and check them for null before use. The public fields are settings read when a look is applied
 * or a click handled, so changing one shows at the next redraw or click.
 */
#pragma once
// Tab-like select buttons with three looks (normal, pressed, selected), the group that keeps at
// most one of them selected and reports index changes, and the navigation bar, a group that
// makes or destroys its item objects to match a wanted count.

#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIBehaviour.h"
#include "framework/base/Callback.h"
#include "ui/Button.h"
#include "ui/UIImage.h"
#include "ui/UIText.h"

namespace kestrow::ui {

class SelectButtonGroup;
class UUIEventListener;

class SelectButtonItem : public engine::Cloneable<SelectButtonItem, engine::ui::UIBehaviour> {
public:
    // Slot 0 is targetGraphic and slots 1 to 3 are the three Ext graphics.
    static constexpr int kSlots = 4;
    using SpriteNames = std::array<std::string, kSlots>;

    SelectButtonItem();

    // Optional: without it the item still reacts to press and hover, but the group hooks no click.
    engine::Handle<Button> button;
    bool isSetNativeSize = true;
    engine::Handle<engine::GameObject> selectedTag;
    engine::Handle<Image> targetGraphic, targetGraphicExt1, targetGraphicExt2, targetGraphicExt3;
    engine::Handle<engine::ui::LayoutElement> layoutElement;
    engine::Vector2 normalSize, pressedSize, selectedSize;
    engine::Handle<Text> targetText;
    // Further texts that take the same colour as targetText.
    std::vector<engine::Handle<Text>> textChangeContents;
    engine::Color normalColor = engine::Color::white(), pressedColor = engine::Color::white(),
                  selectedColor = engine::Color::white();
    // Tints for the images; the three colours above are for the texts.
    engine::Color normalImgColor = engine::Color::white(), selectedImgColor = engine::Color::white(),
                  pressedImgColor = engine::Color::white();
    // A slot's name list may be shorter than four: a missing slot has no sprite.
    std::vector<std::string> normalSpriteName, pressedSpriteName, selectedSpriteName;
    // Awake resolves these into the names above and overwrites them, for as many slots as
    // selectedSpriteGUID has entries.
    std::vector<std::string> normalSpriteGUID, pressedSpriteGUID, selectedSpriteGUID;
    // Free for the caller: neither the item nor the group reads it.
    std::any data;
    // Set by the group's Add and Insert; OnClick reports here.
    engine::Handle<SelectButtonGroup> group;

    bool isSelected() const;
    void SetIsSelected(bool value);
    int index() const;
    void SetIndex(int value);
    int id() const;
    void SetId(int value);
    bool isDown() const;
    const std::string& name() const;
    // Renames the item's object and its button's object.
    void SetName(const std::string& value);

    void Refresh();
    void SetSelect();
    void SetNormal();
    void SetPress();
    std::string GetSprite(int index) const;
    void SetImageSprite(Image* img, const std::string& sp, const engine::Color& color);
    void SetTextColor(const engine::Color& color);
    void SetLayoutElement(engine::Vector2 size);
    void AddListener(int index);
    void RemoveListener();
    void OnClick();
    void OnDown();
    void OnUp();
    void OnEnter();
    void OnExit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    enum class Look { Normal, Pressed, Selected };
    void ApplyLook(Look look);
    void Detach();

    bool m_isSelected = false;
    bool m_isDown{false};
    // The item's position in the group's list, as last given by AddListener or SetIndex.
    int m_index{0};
    int m_id = 0;
    bool m_listening{false};
    // What Awake hooked the pointer callbacks to: the button if there was one, otherwise the
    // listener.
    engine::Handle<Button> m_pointerButton;
    engine::Handle<UUIEventListener> m_listener;
    // Kept as members because taking a callback off needs the one that was added.
    framework::Callback<> m_click, m_down, m_up, m_enter, m_exit;
    framework::Callback<UUIEventListener&> m_lDown, m_lUp, m_lEnter, m_lExit;
};

class SelectButtonGroup : public engine::Cloneable<SelectButtonGroup, engine::ui::UIBehaviour> {
public:
    SelectButtonGroup();

    int defaultSelectIndex = 0;
    engine::Handle<engine::Transform> selectBgTrans;
    bool isCheckAllChildrenButton = true;
    // Lets a click on the selected item leave nothing selected.
    bool isEnableAllSwitchOff = false;
    // Reports a click on the index already selected too.
    bool enableRepeatedTrigger = true;
    // Receives the new index, or -1 when a click switched the selection off.
    std::function<void(int)> OnChanged;

    const std::vector<engine::Handle<SelectButtonItem>>& selectButtonItemList() const;
    int selectedIndex() const;
    SelectButtonItem* selectedItem() const;

    void Add(SelectButtonItem& item);
    void Insert(int index, SelectButtonItem& item);
    void Remove(SelectButtonItem& item);
    void RemoveAt(int index);
    void OnButtonClick(int index);
    void Select(SelectButtonItem& item);
    // With forceOnChanged a valid index also goes through OnButtonClick, and so can reach
    // OnChanged.
    void Select(int index, bool forceOnChanged);
    void PerformClick(SelectButtonItem& item, bool enableHandler);
    void PerformClick(int index, bool enableHandler);
    // Waits one frame, then clicks the default index.
    void DelaySet();
    void ReCheckChildren();

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

    // The position in this list is the index used throughout. An entry that yields null still
    // holds its place.
    std::vector<engine::Handle<SelectButtonItem>> m_sbiList;
    // Starts at -1, nothing selected, and takes whatever index Select was given, so check the
    // range before using it.
    int m_lastIndex{-1};

private:
    int PositionOf(const SelectButtonItem& item) const;
    // Updates left before the delayed click; 0 means none is pending.
    int m_delayFrames{0};
};

class NavigationBar final : public engine::Cloneable<NavigationBar, SelectButtonGroup> {
public:
    NavigationBar();

    // Copied for new items. If empty, SetCount fills it with the first item found or made.
    engine::Handle<SelectButtonItem> toggleTemplate;

    int Count() const;
    void SetCount(int value);

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    // The value last asked for, which can differ from the number of objects: after SetCount(0) one
    // item may remain.
    int m_count = 0;
};

}  // namespace kestrow::ui
