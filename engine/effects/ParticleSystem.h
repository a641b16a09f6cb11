#pragma once
// A headless particle system: its settings and its playback state on the game clock. A played
// system emits for `duration` seconds (for ever when looping) and counts as playing until the last
// particle it could have emitted has lived out `startLifetime`. Play, Stop, Pause and Clear reach
// the systems of the children too unless asked not to. No particle is simulated or drawn.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::effects {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleSystemMain {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    // Runs on unscaled time.
    bool useUnscaledTime = false;
};

// A sprite of a sheet: its name and its outline in texture coordinates.
struct SheetSprite {
    std::string name;
    std::vector<Vector2> uv;
};

// The sprite-sheet animation module: the sprites the particles cycle through.
struct ParticleTextureSheetAnimation {
    bool enabled = false;
    std::vector<std::shared_ptr<const SheetSprite>> sprites;
    int spriteCount() const { return static_cast<int>(sprites.size()); }
    std::shared_ptr<const SheetSprite> GetSprite(int index) const {
        return index >= 0 && index < spriteCount() ? sprites[static_cast<std::size_t>(index)] : nullptr;
    }
    void SetSprite(int index, std::shared_ptr<const SheetSprite> sprite) {
        if (index >= 0 && index < spriteCount()) {
            sprites[static_cast<std::size_t>(index)] = std::move(sprite);
        }
    }
};

enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh };

// The renderer of a particle system's object.
class ParticleSystemRenderer final : public Cloneable<ParticleSystemRenderer, rendering::Renderer> {
public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 2.0f;
};

class ParticleSystem final : public Cloneable<ParticleSystem> {
public:
    ParticleSystemMain main;
    ParticleTextureSheetAnimation textureSheetAnimation;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Moves the system `t` seconds forward (from the start with restart) and leaves it paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing && !m_paused; }
    bool isEmitting() const { return m_emitting && !m_paused; }
    // Seconds into the current cycle of `duration`.
    float time() const;
    // Seconds since the system was played, delay excluded.
    float totalTime() const { return m_time; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn&& fn);
    void Advance(float seconds);

    bool m_playing = false;
    bool m_paused = false;
    bool m_emitting = false;
    bool m_played = false;  // playOnAwake fires once
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_stoppedAt = -1.0f;  // totalTime when emission stopped
};

}  // namespace kestrow::engine::effects
