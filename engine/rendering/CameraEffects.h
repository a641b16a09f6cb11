#pragma once
// Camera components of the headless renderer that only hold their enabled state: the legacy GUI
// layer, the lens-flare layer and the image effects the game switches on and off. Nothing is
// drawn; Graphics::Blit records what an image effect would draw.

#include <string>

#include "engine/Component.h"

namespace kestrow::engine::rendering {

class Material;
class RenderTexture;

class GUILayer final : public Cloneable<GUILayer> {};
class FlareLayer final : public Cloneable<FlareLayer> {};
class ContrastEnhance final : public Cloneable<ContrastEnhance> {};
class ColorCorrectionCurves final : public Cloneable<ColorCorrectionCurves> {};
// The vignette with its blur and chromatic aberration; the values as the effect would take them.
class VignetteAndChromaticAberration final : public Cloneable<VignetteAndChromaticAberration> {
public:
    float intensity = 0.036f;
    float chromaticAberration = 0.2f;
    float blur = 0.0f;
    std::string vignetteShader;
    std::string separableBlurShader;
    std::string chromAberrationShader;
};
// Film grain with scratches: intensity ranges, grain size, scratch timing, the two textures by
// asset path and the two shader variants.
class NoiseAndScratches final : public Cloneable<NoiseAndScratches> {
public:
    float grainIntensityMin = 0.1f;
    float grainIntensityMax = 0.2f;
    float grainSize = 2.0f;
    float scratchIntensityMin = 0.05f;
    float scratchIntensityMax = 0.25f;
    float scratchFPS = 10.0f;
    float scratchJitter = 0.01f;
    std::string grainTexture;
    std::string scratchTexture;
    std::string shaderRGB;
    std::string shaderYUV;
};
// Fast approximate anti-aliasing.
class Antialiasing final : public Cloneable<Antialiasing> {};

struct Graphics {
    // Records "Graphics.Blit(source, destination, material)".
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material);
};

}  // namespace kestrow::engine::rendering
