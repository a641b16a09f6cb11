#pragma once
// Camera components of the headless renderer that only hold their enabled state: the legacy GUI
// layer, the lens-flare layer and the image effects the game switches on and off. Nothing is
// drawn; Graphics::Blit records what an image effect would draw.

#include "engine/Component.h"

namespace kestrow::engine::rendering {

class Material;
class RenderTexture;

class GUILayer final : public Cloneable<GUILayer> {};
class FlareLayer final : public Cloneable<FlareLayer> {};
class ContrastEnhance final : public Cloneable<ContrastEnhance> {};
class ColorCorrectionCurves final : public Cloneable<ColorCorrectionCurves> {};
class VignetteAndChromaticAberration final : public Cloneable<VignetteAndChromaticAberration> {};
// Fast approximate anti-aliasing.
class Antialiasing final : public Cloneable<Antialiasing> {};

struct Graphics {
    // Records "Graphics.Blit(source, destination, material)".
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material);
};

}  // namespace kestrow::engine::rendering
