#pragma once
// The gun screen (module "Gun"): one owned gun in detail beside a list of guns to switch between,
// for one slot of one profession or for a gun alone. From it the gun is equipped, decomposed,
// levelled, staged up and fitted with parts. The current gun and profession are kept by id and
// looked up again on every use, so a gun decomposed meanwhile is replaced or the screen closes.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionSkillData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/DecomposeMessageBox.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/GunPartTemplate.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::data {
class ProfessionData;
}

namespace kestrow::hall {

// Who asked to delete which gun; nothing in the hall fills or reads it.
struct GunDeleteParams {
    std::int32_t playerID = 0;
    std::int32_t weaponID = 0;
};

// One row of the gun list.
class GunItem final : public engine::Cloneable<GunItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunData*)>;

    GunItem();

    engine::Handle<engine::ui::Text> gunNameText;
    engine::Handle<ui::Image> gunImage;
    engine::Handle<ui::Image> qualityMask;
    engine::Handle<engine::GameObject> selectImage;
    engine::Handle<ui::Image> equipedImage;
    engine::Handle<engine::ui::Text> weaponLevelNumberText;
    engine::Handle<ui::UIRepeat> starCount;
    engine::Handle<engine::GameObject> tagNew;
    engine::Handle<engine::GameObject> tagUp;
    std::int32_t level{0};

    void SetData(const data::GunData* gun, bool isSelected, OnSelect onSelectCallback);
    // The gun of the row, by uid; looked up again on a click.
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(GunItem, gunUID);
        return m_gunUID;
    }
    void OnClick();

private:
    std::int64_t m_gunUID{0};
    OnSelect m_onSelect;
};

// One of the gun's skills; held, it explains the skill.
class GunSkillItem final : public engine::Cloneable<GunSkillItem, app::EventHandleItem> {
public:
    GunSkillItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> skillName;

    void SetData(const data::SkillData* skill);
    void OnDown();
    void OnUp();

private:
    std::string m_description;
    bool m_hasSkill{false};
};

class GunView final : public engine::Cloneable<GunView, app::View> {
public:
    enum EquipEntry : int { CannotEquip = 0, Equip = 1, Carried = 2, NoProfession = 3 };

    GunView();

    engine::Handle<UIWeaponTransfer> weaponModel;
    engine::Handle<ui::FadeGroup> fadeGroup;
    engine::Handle<DecomposeMessageBox> decomposeMessageBox;
    engine::Handle<ui::ListLayoutGroup> gunsGroup;
    engine::Handle<ui::GridLayoutGroup> enableProfsGroup;
    engine::Handle<ui::GridLayoutGroup> skillsGroup;
    engine::Handle<ui::GridLayoutGroup> gunParts;
    engine::Handle<PropertyPanel> propertyPanel;
    engine::Handle<ui::RadioObjects> upgradeRadio;
    engine::Handle<ui::RadioObjects> decomposeRadio;
    engine::Handle<ui::RadioObjects> equipRadio;
    engine::Handle<engine::ui::Text> carryingLevelText;
    engine::Handle<engine::ui::Text> cantCarryingLevelText;
    engine::Handle<engine::ui::Text> powerText;
    // The shown gun's name: the list's rows may scroll it out of sight.
    engine::Handle<engine::ui::Text> gunName;
    engine::Handle<engine::GameObject> nonSkillHint;

    std::int32_t professionID{0};
    std::int64_t gunUID{0};
    bool isPrimaryGun{true};
    std::function<void()> needCloseCallbck;
    ScreenToast toast;
    // Where the screen opens another; by default the facade's module stack. Tests set a recorder.
    std::function<void(std::string_view moduleId, framework::Body data)> openModule;

    void ResetUI();
    void OnSelectGun(const data::GunData* gun);
    void OnSelectedGunPart(const data::GunPartData* part);
    void LastSelectedTagNotNew();
    void OnClickEquip();
    void OnClickDecompose();
    void OnClickUpgrade();
    void OnClickStageUp();
    // The entries the radios show after the last redraw.
    int equipEntry() const {
        KESTROW_PATCHABLE(GunView, equipEntry);
        return m_equipEntry;
    }
    // The uids the gun list shows after the last redraw, in order.
    const std::vector<std::int64_t>& listedGuns() const {
        KESTROW_PATCHABLE(GunView, listedGuns);
        return m_listedGuns;
    }

protected:
    void OnRefresh() override;

private:
    const data::GunData* Gun() const;
    const data::ProfessionData* Profession() const;
    void FixCurrentGun();
    void OpenAfterFade(std::string_view moduleId);
    void OpenScreen(std::string_view moduleId, framework::Body data);

    int m_equipEntry{NoProfession};
    std::vector<std::int64_t> m_listedGuns;
    std::int64_t m_slotsReportedFor{0};  // the gun whose slot count was reported
};

class GunModule final : public framework::StackMediator<GunView> {
public:
    struct OpenData {
        std::int64_t gunUID = 0;
        std::int32_t professionID = 0;
        bool isPrimary = true;
    };
    class GunViewContext final : public framework::StackContext {
    public:
        std::int64_t gunUID = 0;
        std::int32_t professionID = 0;
        bool isPrimaryGun = true;
    };

    explicit GunModule(GunView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunView>, OnInit)
    void Close() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunView>, Close)
    framework::StackContextPtr GetContext() override;
    void SetContext(const framework::StackContextPtr& context) override;
    void OnClickDecompose();
    void OnClickUpgrade();
    void OnClickStageUp();
    void OnClickEquip();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnDataChanged();
};

}  // namespace kestrow::hall
