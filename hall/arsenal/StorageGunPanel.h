/*
 * Shows the owned guns as a filtered list whose rows report taps back to the panel through a
 * callback. The panel holds the filters, the edit mode and the marks, and works out the list anew
 * from GunProxy at each refresh. Rows and marks refer to guns by uid, while the list of shown guns
 * holds plain pointers that the panel does not own. Show prepares the filter boxes and resets the
 * panel, so it comes first when the tab is opened.
 */
#pragma once
// The storage's gun tab: every owned gun, filtered by type, usable profession and equip level, in
// the gun order; a tap opens the gun screen. Edit mode lists only guns no profession carries and
// marks several of them.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/modules/View.h"
#include "data/gun/GunData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/util/CountDownTimer.h"
#include "scripting/PatchSlot.h"
#include "ui/Toggles.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::hall {

// One row of the gun list. It remembers a uid rather than the gun, and refreshes its durability
// text by itself while the rest waits for the next SetData.
class StorageGunItem final : public engine::Cloneable<StorageGunItem, app::EventHandleItem> {
public:
    using OnClickGun = std::function<void(const data::GunData&)>;

    StorageGunItem();

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> durability;
    engine::Handle<ui::Image> image;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<ui::Image> equipProfessionIcon;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> power;
    engine::Handle<engine::GameObject> selectedTag;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<engine::GameObject> tagNew;
    engine::Handle<engine::GameObject> tagUp;

    void SetData(const data::GunData& gun, bool isSelected, OnClickGun onClickCallback);
    void OnClick();
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(StorageGunItem, gunUID);
        return m_gunUID;
    }
    // The durability line as the gun stands now.
    static std::string DurabilityText(const data::GunData& gun);

protected:
    // Polls the timer and redraws the durability text when it has expired.
    void Update() override;

private:
    void DrawDurability();

    // 0 until the first SetData.
    std::int64_t m_gunUID{0};
    OnClickGun m_onClickCallback;
    // SetData replaces this with a random first delay, and Update then returns it to 0.5.
    framework::CountDownTimer m_cd{0.5f};
};

// Holds the state behind the list; the rows are filled from it and keep no filter or mode of their
// own.
class StorageGunPanel final : public engine::Cloneable<StorageGunPanel, app::EventHandleItem> {
public:
    using Condition = bool (*)(const StorageGunPanel&, const data::GunData&);
    // Edit mode, gun type, profession and equip level.
    static constexpr std::size_t kConditionKinds = 4;

    StorageGunPanel();

    engine::Handle<ui::ListLayoutGroup> gunListLayout;
    engine::Handle<engine::GameObject> noGunItemsHint;
    engine::Handle<ui::SelectableBox> gunTypeFilterBox;
    engine::Handle<ui::SelectableBox> professionFilterBox;
    engine::Handle<ui::SelectableBox> equipLevelFilterBox;
    engine::Handle<ui::ToggleSlider> editToggle;
    engine::Handle<engine::GameObject> decomposeAllObj;
    engine::Handle<engine::GameObject> decomposeObj;
    engine::Handle<engine::GameObject> upgradeObj;
    engine::Handle<engine::GameObject> stageUpObj;
    engine::Handle<engine::ui::Text> description;

    // Writing this directly redraws nothing; OnToggleEdit sets it, drops the marks and redraws.
    bool isEditMode{false};

    void Show();
    void Hide();
    void Reset();
    void ResetGuns();
    void Refresh();
    void OnGunClick(const data::GunData& gun);
    void OnToggleEdit(bool isOn);
    void OnClickUpgrade();
    void OnClickStageUp();
    void SetFilter(int filterGunType, int filterProfessionID, int filterEquipLevel);

    // Uids in the order they were marked; empty after any change of filter or mode made through
    // the panel's methods.
    const std::vector<std::int64_t>& editSelectedGuns() const {
        KESTROW_PATCHABLE(StorageGunPanel, editSelectedGuns);
        return m_editSelectedGuns;
    }
    // The guns listed by the last refresh, in list order.
    const std::vector<const data::GunData*>& shown() const {
        KESTROW_PATCHABLE(StorageGunPanel, shown);
        return m_shown;
    }
    int filterGunType() const {
        KESTROW_PATCHABLE(StorageGunPanel, filterGunType);
        return m_filterGunType;
    }
    int filterProfessionID() const {
        KESTROW_PATCHABLE(StorageGunPanel, filterProfessionID);
        return m_filterProfessionID;
    }
    int filterEquipLevel() const {
        KESTROW_PATCHABLE(StorageGunPanel, filterEquipLevel);
        return m_filterEquipLevel;
    }
    // The vertical scroll of the list, 1 at the top.
    float scrollPosition() const;
    void SetScrollPosition(float position);

private:
    void SetFilterContent();
    void SetBtnState();
    void SetGunContentWithoutSelectedClear();
    bool Passes(const data::GunData& gun) const;

    // For the three filters, -1 means no restriction and adds no condition.
    int m_filterGunType{-1};
    int m_filterProfessionID{-1};
    int m_filterEquipLevel{-1};
    std::vector<std::int64_t> m_editSelectedGuns;
    std::int64_t m_selectedGun{0};
    // Plain function pointers that read the filter values from the panel passed to them, so they
    // need no captured state.
    std::vector<Condition> m_conditions;
    // Borrowed from GunProxy's guns and replaced at each refresh; a pointer must not be used once
    // its gun has been destroyed.
    std::vector<const data::GunData*> m_shown;
};

}  // namespace kestrow::hall
