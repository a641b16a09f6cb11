/*
 * Fills a shared payload for the chest opening or the reward dialog and hands it to the context's
 * facade; ShowReward and ShowMission only choose the text keys and end in Show.
 */
#include "data/goods/RewardPayloads.h"

#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {
namespace {

// Without a facade the call returns silently: the payload is dropped, and nothing here runs its
// close callback.
void ShowModule(const framework::Context& context, std::string_view id, framework::Body body) {
    if (framework::GameFacade* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(id), body);
    }
}

}  // namespace

void OpenChest::Show(const framework::Context& context, std::int32_t chestLevel, GoodsDataCollection goods,
                     std::function<void()> onCloseCallback) {
    auto payload = std::make_shared<OpenChest>();
    payload->chestLevel = chestLevel;
    payload->goods = std::move(goods);
    payload->onCloseCallback = std::move(onCloseCallback);
    // The pointer becomes one to const here, so every field must be filled before this line.
    ShowModule(context, app::Modules::OpenChest, OpenChestPtr(std::move(payload)));
}

void RewardDialog::Show(const framework::Context& context, GoodsDataCollection data,
                        std::optional<std::string_view> title, std::optional<std::string_view> subtitle,
                        std::function<void()> closeCallback) {
    auto payload = std::make_shared<RewardDialog>();
    payload->data = std::move(data);
    // A missing title falls back to a default key, while a missing subtitle stays empty without a
    // lookup.
    payload->title = app::LT::GetText(title.value_or(kDefaultTitle));
    payload->subTitle = subtitle ? app::LT::GetText(*subtitle) : std::string();
    payload->onCloseCallback = std::move(closeCallback);
    ShowModule(context, app::Modules::RewardDialog, RewardDialogPtr(std::move(payload)));
}

void RewardDialog::ShowReward(const framework::Context& context, GoodsDataCollection data,
                              std::function<void()> closeCallback) {
    Show(context, std::move(data), kDefaultTitle, kDefaultSubtitle, std::move(closeCallback));
}

void RewardDialog::ShowMission(const framework::Context& context, GoodsDataCollection data,
                               std::string_view subTitle, std::function<void()> closeCallback) {
    // An empty subTitle is replaced here, since Show tells a missing subtitle by the empty
    // optional, not by an empty key.
    Show(context, std::move(data), std::string_view("MISSION_COMPLETED_TITLE"),
         subTitle.empty() ? kDefaultSubtitle : subTitle, std::move(closeCallback));
}

}  // namespace kestrow::data
