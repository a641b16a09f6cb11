#pragma once
// The payloads that open the chest opening ("OpenChest") and the reward dialog ("RewardDialog").
// Each Show makes a payload of its own: a second opening while the first is shown keeps the
// first caller's goods, close callback and currency effects, and waits until the first closes.
// The module opens in the caller's registry; with an empty context nothing opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/goods/GoodsDataCollection.h"
#include "framework/registry/Context.h"

namespace kestrow::data {

struct OpenChest {
    std::int32_t chestLevel = 0;
    GoodsDataCollection goods;
    std::function<void()> onCloseCallback;

    // Shows the module "OpenChest" with a payload of its own.
    static void Show(const framework::Context& context, std::int32_t chestLevel, GoodsDataCollection goods,
                     std::function<void()> onCloseCallback = {});
};

struct RewardDialog {
    static constexpr std::string_view kDefaultTitle = "GENRAL_REWARD";
    static constexpr std::string_view kDefaultSubtitle = "DAILYMISSION_REWARD";

    GoodsDataCollection data;
    std::string title;     // localised
    std::string subTitle;  // localised
    std::string belong;
    std::int32_t level = -1;
    std::function<void()> onCloseCallback;

    // Title: the key's text, "GENRAL_REWARD" without a key; subtitle: the key's text, empty
    // without one.
    static void Show(const framework::Context& context, GoodsDataCollection data,
                     std::optional<std::string_view> title, std::optional<std::string_view> subtitle,
                     std::function<void()> closeCallback = {});
    static void ShowReward(const framework::Context& context, GoodsDataCollection data,
                           std::function<void()> closeCallback = {});
    static void ShowMission(const framework::Context& context, GoodsDataCollection data,
                            std::string_view subTitle, std::function<void()> closeCallback = {});
};

using OpenChestPtr = std::shared_ptr<const OpenChest>;
using RewardDialogPtr = std::shared_ptr<const RewardDialog>;

}  // namespace kestrow::data
