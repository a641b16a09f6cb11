#pragma once
// Audio clips as assets: a bundle entry of kind AudioClip (or a loose content file) holding the
// clip's header as JSON, {"length": seconds > 0, "frequency": Hz, "channels": n}. Nothing is heard,
// so no samples are kept.

#include <memory>
#include <string>
#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/audio/AudioSource.h"

namespace kestrow::engine::audio {

// The clip of a header; nothing when it is broken or names no positive length.
std::shared_ptr<const AudioClip> ParseAudioClip(std::string_view header, std::string name);
// The clip of an AudioClip asset, or of a loose text or bytes file; nothing for other kinds.
std::shared_ptr<const AudioClip> ReadAudioClip(const Asset& asset, std::string name);
void AddAudioClipAsset(AssetBundleWriter& writer, std::string name, const AudioClip& clip);

}  // namespace kestrow::engine::audio
