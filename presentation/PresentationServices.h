#pragma once
// What the client's start-up and frame call of the presentation services: their tables and
// template types, the graphics quality from the rules asset, the sound manager and the effect
// pools over the resource manager.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/audio/AudioManager.h"
#include "presentation/quality/Quality.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::app {
class ResourceManager;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::presentation {

void RegisterPresentationTemplateTypes(engine::templates::TemplateTypes& types);

// Loads the presentation tables of the content's table folder ("xml/<name>") into the live
// table manager; one line per table that could not be read (an absent table reads empty).
std::vector<std::string> LoadPresentationTables();

// Creates `registry`'s quality manager from the rules asset's text, rates the device and applies
// the lower of its limit and the stored choice (none: the limit); one line names the level the
// device got. The reason when there is no usable rules asset.
std::optional<std::string> StartQuality(framework::RegistryBase& registry,
                                        std::optional<std::string_view> rulesText,
                                        std::optional<Quality> storedChoice,
                                        const std::function<void(std::string_view)>& report);

// `registry`'s sound manager and effect pools, loading clips and effect templates through `loader`.
void StartAudioAndParticles(framework::RegistryBase& registry,
                            const std::shared_ptr<app::ResourceManager>& resources);

// The level's name as the log and the options show it.
std::string_view QualityName(Quality level);

}  // namespace kestrow::presentation
