/*
 * Turns clip headers in JSON into AudioClip objects and back. Reading passes the asset's text
 * through one parser that answers null on unusable input, and writing emits the same three keys
 * that the parser looks up.
 */
#include "engine/audio/AudioClipAsset.h"

#include <nlohmann/json.hpp>

namespace kestrow::engine::audio {

std::shared_ptr<const AudioClip> ParseAudioClip(std::string_view header, std::string name) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into null.
    const nlohmann::json json = nlohmann::json::parse(header, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return nullptr;
    }
    const auto length = json.find("length");
    // The test runs on the value as a float, so a tiny positive number such as 1e-50 rounds to 0
    // and is refused too.
    if (length == json.end() || !length->is_number() || !(length->get<float>() > 0.0f)) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = length->get<float>();
    // Only integer JSON numbers count: "channels": 1.0 is skipped and the clip keeps its default
    // of 2.
    if (const auto f = json.find("frequency"); f != json.end() && f->is_number_integer()) {
        clip->frequency = f->get<int>();
    }
    if (const auto c = json.find("channels"); c != json.end() && c->is_number_integer()) {
        clip->channels = c->get<int>();
    }
    return clip;
}

std::shared_ptr<const AudioClip> ReadAudioClip(const Asset& asset, std::string name) {
    switch (asset.kind()) {
        case AssetKind::AudioClip:
        case AssetKind::Text:
        case AssetKind::Bytes:
            return ParseAudioClip(asset.text(), std::move(name));
        default:
            return nullptr;
    }
}

void AddAudioClipAsset(AssetBundleWriter& writer, std::string name, const AudioClip& clip) {
    const std::string header =
        nlohmann::json{{"length", clip.length}, {"frequency", clip.frequency}, {"channels", clip.channels}}
            .dump();
    writer.Add(std::move(name), AssetKind::AudioClip,
               {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()});
}

}  // namespace kestrow::engine::audio
