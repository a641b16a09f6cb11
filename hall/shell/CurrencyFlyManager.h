#pragma once
// The hall-wide coordinator of the currency fly effects: the screen points and counters by
// position, the queue of effects (which holds the counters at their old values), and the play
// that flies them one at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/goods/GoodsDataCollection.h"
#include "data/goods/WidgetFaces.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/util/SingletonBehaviour.h"
#include "ui/CurrencyFlyEffect.h"

namespace kestrow::framework {
class EventManager;
}

namespace kestrow::hall {

class CurrencyFlyPosSet;

class CurrencyFlyManager final
    : public engine::Cloneable<CurrencyFlyManager, framework::SingletonBehaviour<CurrencyFlyManager>> {
public:
    using Pos = data::CurrencyEffectPos;

    struct EffectData {
        Pos from = Pos::ScreenCenter;
        Pos to = Pos::ScreenCenter;
        std::int64_t value = 0;
    };

    CurrencyFlyManager();

    engine::Handle<ui::CurrencyFlyEffect> effect;
    float effectInterval = 2.0f;

    // Queue one effect per currency or cups gain on the manager of `context`'s client (no
    // manager: nothing).
    static void Add(const framework::Context& context, const data::GoodsDataCollection* goods);
    // Add, then play the queue.
    static void Play(const framework::Context& context, const data::GoodsDataCollection* goods);
    // The same on the current registry's manager, for callers not handed a context yet.
    static void Add(const data::GoodsDataCollection* goods);
    static void Play(const data::GoodsDataCollection* goods);

    void AddGains(const data::GoodsDataCollection& goods);
    void AddEffect(Pos type, std::int64_t value);
    void AddEffect(Pos from, Pos to, std::int64_t value);
    bool ExistEffect(Pos to) const;
    engine::Vector2 GetPos(Pos pos) const;
    data::ICurrencyCounter* GetJump(Pos pos) const;
    void SetJump(Pos pos, std::weak_ptr<data::ICurrencyCounter> counter);
    void SetPos(Pos pos, CurrencyFlyPosSet& point);
    std::int64_t GetCurrecyVal(Pos pos) const;
    void PlayEffect();

    const std::vector<EffectData>& effects() const { return m_effects; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    class Face;

    void OnInfoUpdate();
    void OnStackOpen(const framework::Body& body);

    std::map<Pos, engine::Handle<CurrencyFlyPosSet>> m_effectPos;
    std::map<Pos, std::weak_ptr<data::ICurrencyCounter>> m_jumpNumbs;
    std::vector<EffectData> m_effects;
    std::shared_ptr<Face> m_face;
    std::weak_ptr<framework::EventManager> m_bus;
    framework::Callback<> m_onInfoUpdate;
    framework::Callback<const framework::Body&> m_onStackOpen;
    bool m_subscribed = false;
    // The play routine: frames to wait before the first effect, then seconds between effects.
    bool m_playing = false;
    int m_framesLeft = 0;
    float m_waitLeft = 0.0f;
};

// A named screen point of the fly effects; it registers once a manager exists.
class CurrencyFlyPosSet final : public engine::Cloneable<CurrencyFlyPosSet> {
public:
    CurrencyFlyPosSet() = default;

    data::CurrencyEffectPos posType = data::CurrencyEffectPos::ScreenCenter;
    bool isInit() const { return m_isInit; }

protected:
    void Awake() override;
    void Update() override;

private:
    void TryRegister();
    bool m_isInit{false};
};

}  // namespace kestrow::hall
