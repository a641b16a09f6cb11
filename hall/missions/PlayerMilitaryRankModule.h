/*
 * Splits the screen into a view, which keeps the selection, the scroll wishes and the drawing, and
 * a mediator, which listens to events and feeds the view. State is set first and drawn at the next
 * refresh, so a new setter needs an invalidate after it.
 */
#pragma once
// The military rank screen: every player level on a track, highest first, with the detail panel
// of the selected level; it keeps the selected level while another screen covers it.

#include <cstdint>
#include <optional>

#include "app/modules/View.h"
#include "data/goods/GoodsDataCollection.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/MissionScreenParts.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class PlayerMilitaryRankView final : public engine::Cloneable<PlayerMilitaryRankView, app::View> {
public:
    static constexpr int kOffsetCount = 2;

    PlayerMilitaryRankView() { KESTROW_PATCHABLE_CONSTRUCTOR(PlayerMilitaryRankView); }

    engine::Handle<MilitaryLevelPanel> panel;
    engine::Handle<ui::GridLayoutGroup> militaryLevels;
    engine::Handle<engine::ui::ScrollRect> militaryRect;
    engine::Handle<engine::GameObject> canReceiveObj;
    // Rows left visible above the selected one when the track scrolls to it; scrolling to a reward
    // row does not use it.
    int offsetCount{kOffsetCount};
    // Takes the toasts when set; left empty, they go to the context's toast.
    screen::ToastSink showToast;

    void SetContent(std::int32_t level, LevelPtr selectedLevelData, bool isGoToCanReceive,
                    bool isScrollToSelected);
    void OnClickItem(LevelPtr data);
    void SetSelected(LevelPtr data);
    void SetCanReceiveReward(LevelPtr data, bool isGoToCanReceive);
    void RefreshUI();
    const LevelPtr& selectedLevelData() const {
        KESTROW_PATCHABLE(PlayerMilitaryRankView, selectedLevelData);
        return m_selectedLevelData;
    }
    const LevelPtr& canReceiveReward() const {
        KESTROW_PATCHABLE(PlayerMilitaryRankView, canReceiveReward);
        return m_canReceiveReward;
    }
    std::int32_t level() const {
        KESTROW_PATCHABLE(PlayerMilitaryRankView, level);
        return m_level;
    }
    // The row the track was last scrolled to, within the track.
    std::optional<int> scrolledRow() const {
        KESTROW_PATCHABLE(PlayerMilitaryRankView, scrolledRow);
        return m_scrolledRow;
    }

protected:
    void OnRefresh() override;

private:
    void ScrollToRow(int row, int count);

    // The level shown in the panel and marked on the track; while null, RefreshUI does nothing.
    LevelPtr m_selectedLevelData;
    // The target of the scroll to a reward. It survives a null passed to SetCanReceiveReward.
    LevelPtr m_canReceiveReward;
    // Takes precedence over m_isScrollToSelected when both are set.
    bool m_isGoToCanReceive{false};
    bool m_isScrollToSelected{false};
    std::int32_t m_level{0};
    // Empty until the first scroll with a non-empty level list.
    std::optional<int> m_scrolledRow;
};

class PlayerMilitaryRankModule final : public framework::StackMediator<PlayerMilitaryRankView> {
public:
    // What the screen stack keeps of this screen: only the selected level, which may be null.
    // Scroll position and flags are not saved.
    struct Context final : framework::StackContext {
        LevelPtr data;
    };

    explicit PlayerMilitaryRankModule(PlayerMilitaryRankView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(PlayerMilitaryRankModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<PlayerMilitaryRankView>, OnInit)
    framework::StackContextPtr GetContext() override;
    void SetContext(const framework::StackContextPtr& context) override;
    void OnReceiveMission(const data::GoodsDataCollection& gains);
    void OnReceiveChest(const framework::Body& body);
    void OnClickGoToReceive();
    void SetRewardData();
    void RefreshUI();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    // Set by SetContext, read by OnOpen and released by OnClosed, so it lasts for one opening at
    // most.
    std::shared_ptr<Context> m_stack;
};

}  // namespace kestrow::hall
