#pragma once
// The reward dialog: the goods just received under a title and a subtitle, in a grid for short
// lists and a scroll list for long ones. While it is open the currency counters hold their old
// values; closing it plays the fly effects of the received currencies.

#include <deque>
#include <memory>

#include "app/modules/View.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class GoodsItem;

class RewardDialogView final : public engine::Cloneable<RewardDialogView, app::View> {
public:
    RewardDialogView() { KESTROW_PATCHABLE_CONSTRUCTOR(RewardDialogView); }

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> subTitle;
    engine::Handle<ui::GridLayoutGroup> simpleGroup;
    engine::Handle<ui::ListLayoutGroup> listGroup;
    // The cell the scroll list copies.
    engine::Handle<GoodsItem> listItemTemplate;
    engine::Handle<ui::RadioObjects> groupRadio;
    engine::Handle<ui::RadioRectTransform> bigSizeRadio;
    int bigSizeThreshold = 7;

    void SetContent(data::RewardDialogPtr evt);
    const data::RewardDialogPtr& content() const {
        KESTROW_PATCHABLE(RewardDialogView, content);
        return m_data;
    }
    // More goods than the threshold take the list and the large frame.
    bool IsLarge() const;

protected:
    void OnRefresh() override;

private:
    data::RewardDialogPtr m_data;
};

class RewardDialogModule final : public framework::UIMediator<RewardDialogView> {
public:
    static constexpr std::string_view kNullPayload = "奖励内容不能为空!";
    static constexpr std::string_view kWrongPayload = "reward data is not type of RewardDialog!";

    explicit RewardDialogModule(RewardDialogView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(RewardDialogModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<RewardDialogView>, OnInit)
    // A payload arriving while the dialog is open waits until it closes.
    void Open(const framework::Body& data) override;
    KESTROW_BASE_CALL(framework::UIMediator<RewardDialogView>, Open)
    void OnClickOK();
    void OnClickContinue();

    std::size_t queued() const {
        KESTROW_PATCHABLE(RewardDialogModule, queued);
        return m_waiting.size();
    }

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    data::RewardDialogPtr m_dialogEvt;
    std::deque<data::RewardDialogPtr> m_waiting;
};

}  // namespace kestrow::hall
