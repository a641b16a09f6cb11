#pragma once
// The season ranking screen (module "RankingList"): the all-area or the friends ranking, one row
// per player, the own row pinned below. Each opening, tab change and return asks the season
// service again; the wait ends on the reply of the ranking asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "data/season/RankingData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/missions/SeasonProxy.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class RankingListPlayerInfoItem final
    : public engine::Cloneable<RankingListPlayerInfoItem, app::EventHandleItem> {
public:
    enum class PlayerRankSort : std::int32_t { first = 1, second = 2, third = 3 };
    using ClickCallback = std::function<void(const data::RankingItemData&)>;

    RankingListPlayerInfoItem() { KESTROW_PATCHABLE_CONSTRUCTOR(RankingListPlayerInfoItem); }

    engine::Handle<ui::Image> signImage;
    engine::Handle<engine::ui::Text> sortText;
    engine::Handle<ui::Image> playerImage;
    engine::Handle<engine::ui::Text> playerNameText;
    engine::Handle<engine::ui::Text> playerLevelText;
    engine::Handle<engine::ui::Text> danText;
    engine::Handle<engine::ui::Text> integralText;
    engine::Handle<ui::Image> danIcon;
    engine::Handle<ui::Image> danGroup;
    engine::Handle<ui::Image> danBg;
    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> highLight;
    engine::Handle<ui::Image> countryImage;

    // `allPlayers`: the count of the ranking the row belongs to, for the own row's share.
    void SetData(const data::RankingItemData& itemData, std::int64_t allPlayers, ClickCallback callback);
    static std::string GetDanBg(std::int32_t danGroupId);
    // The rank as the row shows it: past maxDisplayRankNum the own row shows its share of the
    // ranking's count, while that count is known.
    static std::string RankText(const data::RankingItemData& itemData, std::int64_t allPlayers,
                                std::int32_t maxDisplayRankNum);
    void ReFreshText(const data::RankingItemData& itemData, std::int64_t allPlayers);
    void OnClickItem();
    const data::RankingItemData* itemData() const;

private:
    void SetDecorations(std::int64_t rank);

    data::RankingItemData m_itemData;
    bool m_hasData{false};
    ClickCallback m_OnClickItemCallBack;
};

class RankingListButtonsControlPanel final : public engine::Cloneable<RankingListButtonsControlPanel> {
public:
    RankingListButtonsControlPanel() {}

    engine::Handle<ui::Image> friSelectedBg;
    engine::Handle<ui::Image> wholeSlectedBg;
    engine::Handle<ui::Image> friendHighLight;
    engine::Handle<ui::Image> wholeHighLight;
    engine::Handle<engine::GameObject> friendRankCommon;
    engine::Handle<engine::GameObject> friendRankSelected;
    engine::Handle<engine::GameObject> allAeraRankCommon;
    engine::Handle<engine::GameObject> allAeraRankSelected;

    void ShouUI(RankingType type);
    void ShowStateUI(RankingType type);
    void SetText(bool isFriendRank, bool isAllAeraRank);
};

class RankingListView final : public engine::Cloneable<RankingListView, app::View> {
public:
    RankingListView() { KESTROW_PATCHABLE_CONSTRUCTOR(RankingListView); }

    engine::Handle<ui::ListLayoutGroup> rankingListMiddleContent;
    engine::Handle<RankingListButtonsControlPanel> buttonControl;
    engine::Handle<RankingListPlayerInfoItem> mainPlayerAllAera;
    engine::Handle<engine::GameObject> noRankListHint;
    RankingType rankingType{RankingType::AllAera};
    bool m_isWaitForData{false};

    SeasonProxy* season() const;
    // The ranking the screen shows for its kind; null without the season service.
    const data::RankingData* shownData() const;
    float scrollPosition() const;
    void SetScrollPosition(float position);

    void SetContentType(RankingType type, bool waitForData);
    void RefreshUI();
    void WaitForData();
    void OnClickItemCallBack(const data::RankingItemData& row);

protected:
    void OnRefresh() override;

private:
    void ShowList(bool shown);
};

class RankingListModule final : public framework::StackMediator<RankingListView> {
public:
    static constexpr std::string_view kModuleId = "RankingList";

    struct RankingListContext final : framework::StackContext {
        float scrollPosition = 1.0f;
        RankingType type = RankingType::AllAera;
    };

    explicit RankingListModule(RankingListView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(RankingListModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<RankingListView>, OnInit)
    void RequestForData(RankingType type);
    void OnRankingReply(const message::Const::RankType& rankType);
    void OnClickAllAera();
    void OnClickFriends();
    framework::StackContextPtr GetContext() override;
    KESTROW_BASE_CALL(framework::StackMediator<RankingListView>, GetContext)
    void SetContext(const framework::StackContextPtr& context) override;
    KESTROW_BASE_CALL(framework::StackMediator<RankingListView>, SetContext)

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void ShowKind(RankingType type);
};

}  // namespace kestrow::hall
