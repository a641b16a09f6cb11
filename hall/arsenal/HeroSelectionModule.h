#pragma once
// The hero selection screen (module "HeroSelection"): the roster of professions beside the chosen
// one's model, level, exp, properties, skills, primary gun and three chip slots; from it a hero is
// levelled up, its exp left at the last level exchanged, made the battle build's hero, and the
// skill, gun and chip screens are opened. The shown profession is kept by id and looked up again
// on every redraw.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/events/TutorialQueryPayloads.h"
#include "app/modules/View.h"
#include "data/goods/AccessoryData.h"
#include "data/profession/ProfessionData.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/PolygonChart.h"
#include "ui/Radio.h"
#include "ui/SliderEffect.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/UIModel.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/widgets/PreparationGunItem.h"
#include "ui/widgets/SwitchItem.h"

namespace kestrow::hall {

// One row of the profession list: icon, level, the levels the owned exp reaches, the lock or
// battle mark and the selection.
class ProfessionSelectionItem final
    : public engine::Cloneable<ProfessionSelectionItem, app::EventHandleItem> {
public:
    enum SignEntry : int { Unlocked = 0, Locked = 1, InBattleBuild = 2 };

    ProfessionSelectionItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> image;
    // The hero's name, so a row says whom it stands for whatever its pictures show.
    engine::Handle<engine::ui::Text> professionName;
    engine::Handle<ui::RadioObjects> signRadio;
    engine::Handle<ui::RadioObjects> selectRadio;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> levelMax;
    engine::Handle<engine::GameObject> levelToObj;
    engine::Handle<engine::GameObject> levelUpTag;
    engine::Handle<ui::FadeGroup> selectFadeGroup;

    void SetData(const data::ProfessionData* data, bool isShowLevelUp, bool isSelected,
                 std::function<void(std::int32_t)> action);
    std::int32_t professionID() const {
        KESTROW_PATCHABLE(ProfessionSelectionItem, professionID);
        return m_professionID;
    }
    int signEntry() const {
        KESTROW_PATCHABLE(ProfessionSelectionItem, signEntry);
        return m_signEntry;
    }
    void OnClickItem();

private:
    std::int32_t m_professionID{0};
    int m_signEntry{Unlocked};
    std::function<void(std::int32_t)> m_action;
};

// The profession list the hero and skill screens share.
class ProfessionSelectionGroup final : public engine::Cloneable<ProfessionSelectionGroup> {
public:
    ProfessionSelectionGroup() = default;

    engine::Handle<engine::Transform> professionSelectionItemRoot;
    engine::Handle<ProfessionSelectionItem> profSelectionItemTemplate;
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    std::function<void(std::int32_t)> onSelectedCallback;

    // Null professions: every profession by show order.
    void SetData(std::int32_t selectedID, bool isShowTag,
                 const std::vector<const data::ProfessionData*>* professions = nullptr);
    void _Select(std::int32_t professionID, bool willCallback);
    std::int32_t selectedID() const { return m_selectedID; }
    // The ids shown, in order.
    const std::vector<std::int32_t>& professions() const { return m_professions; }
    const std::vector<engine::Handle<ProfessionSelectionItem>>& profItems() const { return m_profItems; }

protected:
    void Awake() override;

private:
    void Refresh();

    std::int32_t m_selectedID{0};
    bool m_isShowTag{false};
    std::vector<std::int32_t> m_professions;
    std::vector<engine::Handle<ProfessionSelectionItem>> m_profItems;
};

// The chosen profession's level, exp, level-up cost, properties and its active and ultimate skill.
class HeroInfoPanel final : public engine::Cloneable<HeroInfoPanel> {
public:
    HeroInfoPanel() = default;

    engine::Handle<engine::ui::Text> professionName;
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<ui::Image> expFill;
    engine::Handle<ui::Image> profIcon;
    engine::Handle<engine::GameObject> maxLevelTag;
    engine::Handle<engine::ui::Text> exp;
    engine::Handle<engine::GameObject> commonObj;
    engine::Handle<GoodsItem> levelUpCost;
    engine::Handle<engine::ui::Text> levelupTips;
    engine::Handle<engine::Transform> propertyRoot;
    engine::Handle<PropertyItem> propertyTemplate;
    engine::Handle<engine::GameObject> activeSkillLockObj;
    engine::Handle<engine::GameObject> activeSkillUnlockObj;
    engine::Handle<ui::Image> activeSkillLockIcon;
    engine::Handle<engine::ui::Text> activeSkillLockTip;
    engine::Handle<ui::Image> activeSkillUnlockIcon;
    engine::Handle<engine::ui::Text> activeSkillUnlockTip;
    engine::Handle<engine::GameObject> ultimateSkillLockObj;
    engine::Handle<engine::GameObject> ultimateSkillUnlockObj;
    engine::Handle<ui::Image> ultimateSkillLockIcon;
    engine::Handle<engine::ui::Text> ultimateSkillLockTip;
    engine::Handle<ui::Image> ultimateSkillUnlockIcon;
    engine::Handle<engine::ui::Text> ultimateSkillUnlockTip;
    // Optional: the exp bar's animation (with the gain's number when a number effect sits beside
    // it) and the profession's radar chart.
    engine::Handle<ui::SliderEffect> expEffect;
    engine::Handle<ui::PolygonChart> radarChart;

    void SetData(const data::ProfessionData& data);
    // The exp bar's share: the level's exp over the next level's need, within [0, 1].
    static float ExpShare(std::int64_t levelExp, std::int64_t nextLevelExp);

protected:
    void Awake() override;

private:
    void ShowExp(const data::ProfessionData& data);
    void ShowRadar(const data::ProfessionData& data);

    std::vector<engine::Handle<PropertyItem>> m_properties;
    // The profession and exp share the bar shows, so that a gain of the same one animates.
    std::int32_t m_shownID{0};
    float m_shownShare{0.0f};
    std::int32_t m_shownLevel{0};
    std::int64_t m_shownExp{0};
};

// One chip slot of the build: the chip with its suit count, or the empty slot's type mark.
class HeroChipPanel final : public engine::Cloneable<HeroChipPanel, app::EventHandleItem> {
public:
    HeroChipPanel();

    engine::Handle<ui::RadioObjects> noneRadio;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> typeMark;
    engine::Handle<ui::Image> typeIcon;
    engine::Handle<ui::UIRepeat> starRepeat;
    engine::Handle<engine::GameObject> tagUp;
    engine::Handle<engine::ui::Text> suitName;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<engine::GameObject> tutorialBg;
    engine::Handle<engine::ui::Text> suitFullTips;
    std::int32_t slot = 0;

    void SetData(const data::AccessoryData* data, std::int32_t slotIndex,
                 std::function<void(std::int32_t)> action, std::int32_t suitCount);
    void OnClickItem();

private:
    std::function<void(std::int32_t)> m_action;
};

// The rest of the hero family: a suit summary, a hero card of a switch group and a gun choice row.
// No screen of this build fills them; they keep their drawing rules for the screens that will.
class HeroSuitPanelItem final : public engine::Cloneable<HeroSuitPanelItem> {
public:
    HeroSuitPanelItem() = default;

    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<engine::ui::Text> countText;

    void SetData(const data::AccessoryData* data, std::int32_t count);
};

class HeroSuitPanel final : public engine::Cloneable<HeroSuitPanel> {
public:
    struct SuitItemInfo {
        std::shared_ptr<data::AccessoryData> data;
        std::int32_t count = 0;
    };

    HeroSuitPanel() = default;

    engine::Handle<HeroSuitPanelItem> suit0;
    engine::Handle<HeroSuitPanelItem> suit1;
    engine::Handle<HeroSuitPanelItem> suit2;

    // Draws nothing: no screen of this build shows a suit summary.
    void SetData(const data::ProfessionData& profession);
    // The chip of higher quality, `d1` on a tie.
    static const data::AccessoryData* GetMaxPromoteData(const data::AccessoryData* d1,
                                                        const data::AccessoryData* d2);
    // The first chip of the highest quality; null for none.
    static const data::AccessoryData* GetMaxPromoteData(const std::vector<const data::AccessoryData*>& chips);
};

class ProfessionSelectGunItem final
    : public engine::Cloneable<ProfessionSelectGunItem, app::EventHandleItem> {
public:
    using OnGunClick = std::function<void(const data::GunData&)>;

    ProfessionSelectGunItem();

    engine::Handle<ui::Image> image;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::GameObject> selected;

    void SetData(const data::GunData& gun, bool isSelected, OnGunClick onClickCallback);
    void OnClick();

private:
    std::int64_t m_gunUID{0};
    OnGunClick m_onClickCallback;
};

class HeroSelectionView final : public engine::Cloneable<HeroSelectionView, app::View> {
public:
    HeroSelectionView();

    engine::Handle<ui::UIModel> avatarModel;
    engine::Handle<ProfessionSelectionGroup> professionSelection;
    engine::Handle<HeroInfoPanel> infoPanel;
    engine::Handle<ui::PreparationGunItem> primGun;
    engine::Handle<engine::ui::Text> professionCups;
    engine::Handle<engine::GameObject> exchangeObj;
    engine::Handle<engine::GameObject> buttonOnBattleObj;
    engine::Handle<engine::GameObject> buttonBattleObj;
    engine::Handle<engine::GameObject> levelUpEnoughObj;
    engine::Handle<engine::GameObject> levelUpNotEnoughObj;
    engine::Handle<engine::GameObject> maxLevelObj;
    engine::Handle<engine::GameObject> selectObj;
    engine::Handle<engine::GameObject> professionUnlockObj;
    engine::Handle<engine::ui::Text> chipUnlockTips;
    // What a locked profession shows in place of the details.
    engine::Handle<ProfessionLockPanel> lockPanel;
    engine::Handle<ui::GridLayoutGroup> chipGroup;

    ScreenToast toast;
    // Where the screen opens another; by default the facade's module stack. Tests set a recorder.
    std::function<void(std::string_view moduleId, framework::Body data)> openModule;

    std::int32_t curProfessionID() const {
        KESTROW_PATCHABLE(HeroSelectionView, curProfessionID);
        return m_curProfessionID;
    }
    // The profession proxy's profession shown, or null.
    const data::ProfessionData* selectedProfession() const;
    void SetContent(std::int32_t curProfessionID);
    void OnSelectProfession(std::int32_t professionID);
    void OpenChipStorage(std::int32_t slotIndex);
    void OnGunClick(const data::GunData* gun, bool isPrim);
    // The chips P wears of the chip's suit, itself included.
    std::int32_t SuitCount(const data::AccessoryData& chip) const;
    void OpenScreen(std::string_view moduleId, framework::Body data);

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    // The list reports a click to this view; set once, whenever the list is first there.
    void BindProfessionList();
    void RefreshLockState(const data::ProfessionData& profession);
    void RefreshSelectedGuns(const data::ProfessionData& profession);
    void RefreshChips(const data::ProfessionData& profession);
    void SetLockTips();

    std::int32_t m_curProfessionID{0};
};

class HeroSelectionModule final : public framework::StackMediator<HeroSelectionView> {
public:
    class Context final : public framework::StackContext {
    public:
        std::int32_t currentProfID = 0;
    };

    explicit HeroSelectionModule(HeroSelectionView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(HeroSelectionModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<HeroSelectionView>, OnInit)
    framework::StackContextPtr GetContext() override;
    void SetContext(const framework::StackContextPtr& context) override;

    void OnClickLevelUp();
    void OnClickLevelUpNotEnough();
    void OnClickMaxLevel();
    void OnClickExchange();
    void OnClickBattle();
    void OnClickOnBattle();
    void OnClickSkillTree();
    void OnClickSkillActive();
    void OnClickSkillUltimate();
    // The exchange box's second number: the currency the exp left at the last level gives.
    static std::int32_t ExchangeGain(std::int64_t levelExp, float rate);
    // The step tutorial's questions to this screen: the primary gun's slot (no find type) or the
    // last list item of the profession `param` (UnlockNewProfession, also the touch target of a
    // mask); whether that profession may be skipped because it is unlocked.
    static constexpr std::int32_t kFindUnlockNewProfession = 2;
    void OnTutorialTargetQuery(const app::event::TutorialObjectQuery& query);
    void OnTutorialJumpQuery(const app::event::TutorialJumpQuery& query);

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void Redraw();
    void OnLevelUp();
    void OnExpExchange();
    const data::ProfessionData* Shown() const;
};

}  // namespace kestrow::hall
