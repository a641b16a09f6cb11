#pragma once
// Headless lights, level-of-detail groups, projectors and camera post-processing: settings that
// read back as they were set. Nothing is lit or drawn.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"

namespace kestrow::engine::rendering {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// Switched on and off through its enabled flag (a muzzle flash).
class Light final : public Cloneable<Light> {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float bounceIntensity = 1.0f;
    int cullingMask = -1;
    LightShadows shadows = LightShadows::None;
};

class LODGroup final : public Cloneable<LODGroup> {};

class Projector final : public Cloneable<Projector> {
public:
    std::shared_ptr<Material> material;
};

// A named set of post-processing settings (the settings themselves are content).
struct PostProcessProfile {
    std::string name;
};

class PostProcessVolume final : public Cloneable<PostProcessVolume> {
public:
    std::shared_ptr<const PostProcessProfile> profile;
};

// The post-processing pass of one camera.
class PostProcessLayer final : public Cloneable<PostProcessLayer> {};

}  // namespace kestrow::engine::rendering
