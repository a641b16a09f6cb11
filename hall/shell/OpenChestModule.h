#pragma once
// The chest opening: the chest model of the chest's level plays its opening, each reward is shown
// in a large card by goods kind, and after the last one the whole content is shown as a row.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/shell/GoodsItem.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/Tweener.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/TextGlow.h"
#include "ui/widgets/AnimatedWidgets.h"

namespace kestrow::hall {

enum class OpenChestQualityType : std::int32_t { normal = 1, special = 2 };

// Restarts the reward card's tween animations.
class OpenChestTweenManager final : public engine::Cloneable<OpenChestTweenManager> {
public:
    void SetTween();
};

// One kind's panel of the reward card: its object and the widgets every kind has.
class OpenChestKindPanel final : public engine::Cloneable<OpenChestKindPanel> {
public:
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<engine::ui::Text> name;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> count;
};

// The reward card: one panel per goods kind. Panels and widgets are optional.
class OpenChestItem final : public engine::Cloneable<OpenChestItem> {
public:
    enum class GunQuality : std::int32_t { white = 1, green = 2, blue = 3, purple = 4, yellow = 5 };
    static constexpr int MAX_SLOTS = 3;
    using KindPanel = OpenChestKindPanel;

    OpenChestItem() = default;

    engine::Handle<engine::GameObject> goodsEffectBack;
    engine::Handle<engine::GameObject> goodsEffectFront;
    engine::Handle<KindPanel> gun;
    engine::Handle<KindPanel> chip;
    engine::Handle<KindPanel> profExp;
    engine::Handle<KindPanel> fragment;
    engine::Handle<KindPanel> currency;
    engine::Handle<KindPanel> gunPart;
    engine::Handle<KindPanel> item;
    engine::Handle<ui::UIRepeat> gunStar;
    engine::Handle<ui::UIRepeat> maxGunStar;
    engine::Handle<engine::ui::Text> power;
    engine::Handle<ui::Gradient> gunGradient;
    engine::Handle<ui::TextGlow> glow;
    std::vector<engine::Handle<engine::GameObject>> gunQualities;  // white .. yellow
    engine::Handle<ui::Image> chipType;
    engine::Handle<ui::Image> chipIconBg;
    engine::Handle<engine::ui::Text> chipLevel;
    // The progress bars fill from 0 as the card appears, their numbers rolling up beside them.
    engine::Handle<ui::TweenSlider> chipSuitSlider;
    engine::Handle<ui::JumpingText> sliderText_Chip;
    engine::Handle<ui::TweenSlider> profExpSlider;
    engine::Handle<ui::JumpingText> sliderText_ProfExp;
    engine::Handle<engine::GameObject> updateTag;
    engine::Handle<ui::TweenSlider> fragmentSlider;
    engine::Handle<ui::JumpingText> sliderText_fragment;

    void SetData(const data::GoodsData* goods);

    // The kind panel shown for the goods (null: player exp, which shows only the effects).
    KindPanel* PanelFor(const data::GoodsData& goods);

private:
    void HideAll();
    void FillGun(const data::GoodsData& goods, KindPanel& panel);
    void FillChip(const data::GoodsData& goods);
    void FillProfessionExp(const data::GoodsData& goods, KindPanel& panel);
    void FillFragment(const data::GoodsData& goods);
};

class OpenChestView final : public engine::Cloneable<OpenChestView, app::View> {
public:
    static constexpr std::string_view CHEST_PATH_FORMAT = "UI/Prefabs/Effect/Chest/chest_lv{}";
    static constexpr int QUALITY_SPILT = 4;
    static constexpr int PROFESSION_EXP_DEFAULT_QUALITY = 3;
    static constexpr float kModelWait = 3.0f;
    static constexpr float kClickWait = 0.5f;
    static constexpr float kQualityWait = 0.3f;

    OpenChestView() { KESTROW_PATCHABLE_CONSTRUCTOR(OpenChestView); }

    engine::Handle<engine::Transform> chestRoot;
    engine::Handle<GoodsItemGroup> items;
    engine::Handle<engine::ui::Text> redDotCount;
    engine::Handle<engine::GameObject> redDotObj;
    engine::Handle<OpenChestItem> item;
    engine::Handle<engine::GameObject> rewardsAllObj;
    engine::Handle<engine::GameObject> rewardItemObj;
    engine::Handle<OpenChestTweenManager> tweenManager;
    engine::Handle<engine::GameObject> colider;

    void SetCount(int count);
    void SetIndex(int index);
    void SetContent(int chestLv, data::OpenChestPtr goods);
    void SetReward();
    void SetAllGains();
    void LoadModel(const std::string& path);
    void PlayEffect();
    void DestroyModel();

    int chestLevel() const {
        KESTROW_PATCHABLE(OpenChestView, chestLevel);
        return m_chestLevel;
    }
    int redCount() const {
        KESTROW_PATCHABLE(OpenChestView, redCount);
        return m_redCount;
    }
    int index() const {
        KESTROW_PATCHABLE(OpenChestView, index);
        return m_index;
    }
    engine::GameObject* chestObj() const {
        KESTROW_PATCHABLE(OpenChestView, chestObj);
        return m_chestObj.Get();
    }
    std::size_t goodsCount() const {
        KESTROW_PATCHABLE(OpenChestView, goodsCount);
        return m_content ? m_content->goods.goods().size() : 0;
    }
    // The quality an opening event reports for goods (3 for profession exp).
    static int RewardQuality(const data::GoodsData& goods);

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    const data::GoodsData* GoodsAt(int index) const;

    int m_chestLevel{-1};
    int m_redCount{0};
    int m_index{-1};
    data::OpenChestPtr m_content;
    engine::Handle<engine::GameObject> m_chestObj;
    std::uint32_t m_loadGeneration{0};
    float m_modelWait{-1.0f};
    float m_clickWait{-1.0f};
    float m_qualityWait{-1.0f};
};

class OpenChestModule final : public framework::StackMediator<OpenChestView> {
public:
    explicit OpenChestModule(OpenChestView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(OpenChestModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<OpenChestView>, OnInit)
    // A payload arriving while a chest is open waits until it closes.
    void Open(const framework::Body& data) override;
    KESTROW_BASE_CALL(framework::StackMediator<OpenChestView>, Open)
    void OnClickChest();
    void OnClickClose();
    void RefreshUI();

    std::size_t queued() const {
        KESTROW_PATCHABLE(OpenChestModule, queued);
        return m_waiting.size();
    }

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    data::OpenChestPtr m_evt;
    std::deque<data::OpenChestPtr> m_waiting;
};

}  // namespace kestrow::hall
