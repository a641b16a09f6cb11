#pragma once
// The widgets of the military rank screen: one level of the track (`MilitaryItem`), the detail
// panel of the selected level (`MilitaryLevelPanel`) with its level chests, level missions and
// unlocked functions.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/modules/View.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/mission/DailyMissionData.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/ResourceApproachItem.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class DailyMissionProxy;
class MainPlayerProxy;

using LevelPtr = std::shared_ptr<data::MainPlayerLevelData>;

// One level of the track, laid out in a zigzag by its row id.
class MilitaryItem final : public engine::Cloneable<MilitaryItem, app::EventHandleItem> {
public:
    MilitaryItem() { KESTROW_PATCHABLE_CONSTRUCTOR(MilitaryItem); }

    engine::Handle<engine::GameObject> alreadyObj;
    engine::Handle<engine::GameObject> lockObj;
    engine::Handle<engine::GameObject> selectedObj;
    engine::Handle<engine::GameObject> willReachObj;
    engine::Handle<ui::GridLayoutGroup> tipsRewards;
    engine::Handle<engine::ui::Text> tipsFunctionText;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<engine::ui::Text> levelName;
    engine::Handle<engine::GameObject> bgObj;
    engine::Handle<engine::GameObject> rewardObj;
    engine::Handle<ui::RadioBase> infoRadio;
    engine::Handle<ui::RadioBase> leftLineRadio;
    engine::Handle<ui::RadioBase> rightLineRadio;
    engine::Handle<ui::RadioBase> tipsRewardRadio;
    engine::Handle<ui::RadioBase> linesRadio;
    engine::Handle<engine::GameObject> signObj;
    engine::Handle<engine::GameObject> hasNoCanReceiveRewardsObj;

    // The reward sign follows the level's own rewards; `hasRewards` is carried only.
    void SetData(LevelPtr data, bool isSelected, bool hasRewards, std::function<void(LevelPtr)> action);
    void SetRadios(const data::MainPlayerLevelData& data);
    const LevelPtr& data() const {
        KESTROW_PATCHABLE(MilitaryItem, data);
        return m_data;
    }

private:
    LevelPtr m_data;
};

// One level chest: closed with its need, glowing while claimable, opened once taken.
class MilitaryChestItem final : public engine::Cloneable<MilitaryChestItem, app::EventHandleItem> {
public:
    MilitaryChestItem() { KESTROW_PATCHABLE_CONSTRUCTOR(MilitaryChestItem); }

    engine::Handle<ui::Image> chestImage;
    engine::Handle<ui::Image> openedImage;
    engine::Handle<engine::ui::Text> needExp;
    engine::Handle<engine::GameObject> canReceiveEffectObj;

    void SetData(std::shared_ptr<data::PlayerLevelChestData> data, std::int64_t needExp, bool canReceive,
                 std::function<void(const std::shared_ptr<data::PlayerLevelChestData>&)> action);
    // A chest not yet claimable shows its contents while held.
    void OnHold();
    void OnUp();
    const std::shared_ptr<data::PlayerLevelChestData>& chest() const {
        KESTROW_PATCHABLE(MilitaryChestItem, chest);
        return m_cacheData;
    }
    bool canReceive() const {
        KESTROW_PATCHABLE(MilitaryChestItem, canReceive);
        return m_canReceive;
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<data::PlayerLevelChestData> m_cacheData;
    bool m_canReceive{false};
};

// One level mission with its rewards, progress and the go and receive buttons.
class MilitaryLevelItem final : public engine::Cloneable<MilitaryLevelItem, app::EventHandleItem> {
public:
    MilitaryLevelItem() { KESTROW_PATCHABLE_CONSTRUCTOR(MilitaryLevelItem); }

    engine::Handle<ui::GridLayoutGroup> rewards;
    engine::Handle<engine::ui::Text> desTest;
    engine::Handle<engine::ui::Text> progressText;
    engine::Handle<engine::GameObject> receivedObj;
    engine::Handle<engine::GameObject> approachBtn;
    engine::Handle<engine::GameObject> canReceiveBtn;
    engine::Handle<ResourceApproachItem> approachItem;

    // The mission is copied: the proxy's missions are rebuilt by its replies.
    void SetData(const data::DailyMissionData& data,
                 std::function<void(const data::DailyMissionData&)> receiveAction);
    void OnClickReceive();
    const data::DailyMissionData& mission() const {
        KESTROW_PATCHABLE(MilitaryLevelItem, mission);
        return m_data;
    }

protected:
    void Awake() override;

private:
    data::DailyMissionData m_data;
    std::function<void(const data::DailyMissionData&)> m_receiveAction;
};

class UnlockFunctionItem final : public engine::Cloneable<UnlockFunctionItem> {
public:
    UnlockFunctionItem() = default;

    engine::Handle<ui::Image> functionImage;
    engine::Handle<engine::ui::Text> functionName;

    void SetData(const std::string& image, const std::string& name);
};

// The detail panel of one level. Its model keeps the level's chests in table order: the list
// shows a sorted copy, and a claim names the chest's place in the table, the order in which
// the received indexes mark the chests.
class MilitaryLevelPanel final : public engine::Cloneable<MilitaryLevelPanel> {
public:
    MilitaryLevelPanel() = default;

    engine::Handle<engine::ui::Text> curLevelExp;
    engine::Handle<ui::Image> levelImage;
    engine::Handle<engine::ui::Text> levelName;
    engine::Handle<ui::GridLayoutGroup> chests;
    engine::Handle<engine::ui::RectTransform> chestRect;
    engine::Handle<engine::GameObject> normalMissions;
    engine::Handle<engine::GameObject> noFunctionMissions;
    engine::Handle<engine::GameObject> maxLevelMissionsObj;
    engine::Handle<ui::GridLayoutGroup> missionsNormal;
    engine::Handle<ui::GridLayoutGroup> missionsNoFunction;
    engine::Handle<engine::GameObject> unlockFunctionObj;
    engine::Handle<engine::GameObject> allChests;
    engine::Handle<ui::GridLayoutGroup> maxLevelMissions;
    engine::Handle<ui::GridLayoutGroup> unlockFunction;
    engine::Handle<engine::ui::Slider> curProgress;
    float chestOffsetX = 150.0f;
    float chestOffsetRect = 300.0f;
    engine::Vector2 defaultSpacing{};
    engine::Vector3 defaultAnchorPosition{};
    screen::ToastSink showToast;
    // Handed by the screen: the own account claims the chests, the missions deliver.
    std::weak_ptr<MainPlayerProxy> account;
    std::weak_ptr<DailyMissionProxy> missions;

    void SetData(LevelPtr data);
    void OnClickChest(const std::shared_ptr<data::PlayerLevelChestData>& data, bool canReceive,
                      int chestIndex);
    void OnClickReceive(const data::DailyMissionData& data);
    const LevelPtr& slected() const { return m_selected; }
    void SetSlected(LevelPtr value) { m_selected = std::move(value); }
    const std::shared_ptr<data::PlayerLevelChestData>& cacheData() const { return m_cacheData; }

protected:
    void Start() override;

private:
    void SetChests(const data::MainPlayerLevelData& data);
    void SetUnlockFunction(const data::MainPlayerLevelData& data);
    void SetMissions(const data::MainPlayerLevelData& data);

    LevelPtr m_selected;
    std::shared_ptr<data::PlayerLevelChestData> m_cacheData;
    bool m_spacingTaken = false;
};

}  // namespace kestrow::hall
