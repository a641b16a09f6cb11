/*
 * Turns the gains of a server reply into goods a reward screen can show, and sends a toast to the
 * given sink or, without one, to the context's toast; with neither, the toast is dropped.
 */
#include "hall/missions/MissionScreenParts.h"

#include <fmt/format.h>

#include "GameServerInfos.pb.h"
#include "app/ui/Toast.h"
#include "data/goods/GoodsFactory.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall::screen {

void ShowToast(const ToastSink& sink, const framework::Context& context, std::string_view key,
               std::span<const framework::FormatArg> args) {
    if (sink) {
        sink(key, args);
    } else if (app::Toast* toast = context.get<app::Toast>()) {
        toast->Show(key, args);
    }
}

data::GoodsDataCollection GainsOf(const google::protobuf::RepeatedPtrField<message::GainModel>& gains) {
    data::GoodsDataCollection goods;
    std::string unknown;
    for (const message::GainModel& gain : gains) {
        data::GoodsPtr made = data::GoodsFactory::Create(gain);
        if (made->goodsType() == data::GoodsType::UNKNOW) {
            // Collects kind and small type as pairs, so two unknown gains read "90:1, 91:4" in one
            // log line after the loop. The separator is left out while the text is still empty.
            unknown += fmt::format("{}{}:{}", unknown.empty() ? "" : ", ", static_cast<int>(gain.gainstype()),
                                   gain.smalltype());
            continue;
        }
        goods.Add(std::move(made));
    }
    if (!unknown.empty()) {
        engine::LogWarning(
            fmt::format("Missions: gains of unknown kinds left out of the reward shown: {}", unknown));
    }
    return goods;
}

}  // namespace kestrow::hall::screen
