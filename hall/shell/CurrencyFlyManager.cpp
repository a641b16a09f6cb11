/*
 * Queues gains and sends them one by one to a shared fly effect, while the counters they fly to
 * show less than the true amount. Adding a gain lowers its counter, PlayEffect sorts the queue and
 * starts a countdown, and Update works the queue off. OnInfoUpdate writes the true amounts back,
 * and opening a stack screen drops what is queued. Counters and screen points are registered from
 * outside and held without ownership, so one that is gone is passed over.
 */
#include "hall/shell/CurrencyFlyManager.h"

#include <algorithm>

#include "app/events/EventNames.h"
#include "app/ui/Purse.h"
#include "app/ui/UIScreenSpace.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::hall {

// What the UI kit reaches of the manager: a handle, so a manager gone reads empty.
class CurrencyFlyManager::Face final : public data::ICurrencyFly {
public:
    explicit Face(CurrencyFlyManager& owner) : m_owner(&owner) {}
    bool ExistEffect(Pos to) const override { return m_owner && m_owner->ExistEffect(to); }
    std::int64_t GetCurrecyVal(Pos pos) const override { return m_owner ? m_owner->GetCurrecyVal(pos) : 0; }
    engine::Vector2 GetPos(Pos pos) const override {
        return m_owner ? m_owner->GetPos(pos) : engine::Vector2();
    }
    data::ICurrencyCounter* GetJump(Pos pos) const override {
        return m_owner ? m_owner->GetJump(pos) : nullptr;
    }
    void SetJump(Pos pos, std::weak_ptr<data::ICurrencyCounter> counter) override {
        if (CurrencyFlyManager* owner = m_owner.Get()) {
            owner->SetJump(pos, std::move(counter));
        }
    }

private:
    engine::Handle<CurrencyFlyManager> m_owner;
};

namespace {

// The counter a gain flies to: diamond, fund and metal currencies and cups; none for the rest.
struct GainRoute {
    bool (*test)(const data::GoodsData&);
    data::CurrencyEffectPos from;
    data::CurrencyEffectPos to;
};
// AddGains takes the first row whose test matches. The lambdas capture nothing, so they convert to
// plain function pointers and the table can be constexpr.
constexpr GainRoute kGainRoutes[] = {
    {[](const data::GoodsData& g) { return g.isDiamond(); }, data::CurrencyEffectPos::ScreenCenter,
     data::CurrencyEffectPos::Diamond},
    {[](const data::GoodsData& g) { return g.isFund(); }, data::CurrencyEffectPos::ScreenCenter,
     data::CurrencyEffectPos::Fund},
    {[](const data::GoodsData& g) { return g.isMetal(); }, data::CurrencyEffectPos::MetalLimitation,
     data::CurrencyEffectPos::Metal},
    {[](const data::GoodsData& g) { return g.isCups(); }, data::CurrencyEffectPos::ScreenCenter,
     data::CurrencyEffectPos::Cups},
};

}  // namespace

CurrencyFlyManager::CurrencyFlyManager() {}

void CurrencyFlyManager::RemapReferences(const engine::InstantiateMap& map) {
    effect = map.Remap(effect);
}

void CurrencyFlyManager::Awake() {
    SingletonBehaviour::Awake();
    m_face = std::make_shared<Face>(*this);
    data::SetCurrencyFly(m_face);
    // The bus is kept by handle: the registry may go before the scene does.
    m_bus = framework::ContextOf(*this).managerHandle<framework::EventManager>();
    if (auto bus = m_bus.lock()) {
        // Kept as members because OnDestroy has to unregister the same callbacks.
        m_onInfoUpdate = framework::Callback<>::Bind<&CurrencyFlyManager::OnInfoUpdate>(this);
        m_onStackOpen =
            framework::Callback<const framework::Body&>::Bind<&CurrencyFlyManager::OnStackOpen>(this);
        bus->Register(app::event::names::HallPlayer::INFO_UPDATE, m_onInfoUpdate);
        bus->Register(framework::UIStackEvents::Open, m_onStackOpen);
        m_subscribed = true;
    }
}

void CurrencyFlyManager::OnDestroy() {
    if (m_subscribed) {
        if (auto bus = m_bus.lock()) {
            bus->UnRegister(app::event::names::HallPlayer::INFO_UPDATE, m_onInfoUpdate);
            bus->UnRegister(framework::UIStackEvents::Open, m_onStackOpen);
        }
        m_subscribed = false;
    }
    // Another manager may have put its own face here, so the slot is emptied only if it still
    // holds this one; m_face is reset afterwards because the test needs it.
    if (data::CurrencyFly() == m_face.get()) {
        data::SetCurrencyFly({});
    }
    m_face.reset();
    OnDestory();
}

void CurrencyFlyManager::OnEnable() {
    OnInfoUpdate();
}

// Counters lowered for the dropped effects stay low here; OnEnable writes the true amounts when
// the manager comes back.
void CurrencyFlyManager::OnDisable() {
    m_effects.clear();
    m_playing = false;
}

void CurrencyFlyManager::Add(const framework::Context& context, const data::GoodsDataCollection* goods) {
    CurrencyFlyManager* manager = context.get<CurrencyFlyManager>();
    if (manager != nullptr && goods != nullptr) {
        manager->AddGains(*goods);
    }
}

// Null goods add nothing but still play what earlier Add calls queued.
void CurrencyFlyManager::Play(const framework::Context& context, const data::GoodsDataCollection* goods) {
    CurrencyFlyManager* manager = context.get<CurrencyFlyManager>();
    if (manager == nullptr) {
        return;
    }
    if (goods != nullptr) {
        manager->AddGains(*goods);
    }
    manager->PlayEffect();
}

void CurrencyFlyManager::Add(const data::GoodsDataCollection* goods) {
    CurrencyFlyManager* manager = instance();
    if (manager != nullptr && goods != nullptr) {
        manager->AddGains(*goods);
    }
}

void CurrencyFlyManager::Play(const data::GoodsDataCollection* goods) {
    CurrencyFlyManager* manager = instance();
    if (manager == nullptr) {
        return;
    }
    if (goods != nullptr) {
        manager->AddGains(*goods);
    }
    manager->PlayEffect();
}

void CurrencyFlyManager::AddGains(const data::GoodsDataCollection& goods) {
    for (const data::GoodsPtr& gain : goods.goods()) {
        if (gain->amount() <= 0) {
            continue;
        }
        for (const GainRoute& route : kGainRoutes) {
            if (route.test(*gain)) {
                AddEffect(route.from, route.to, gain->amount());
                break;
            }
        }
    }
}

// Start points match those in kGainRoutes, so a change there belongs here too. Other positions
// queue nothing.
void CurrencyFlyManager::AddEffect(Pos type, std::int64_t value) {
    switch (type) {
        case Pos::Metal:
            AddEffect(Pos::MetalLimitation, Pos::Metal, value);
            break;
        case Pos::Diamond:
        case Pos::Fund:
        case Pos::Cups:
            AddEffect(Pos::ScreenCenter, type, value);
            break;
        default:
            break;
    }
}

// The amount must already include the gain: with 500 in the purse after a gain of 30, the counter
// shows 470 until it is written again. Without a live counter the effect is queued all the same.
void CurrencyFlyManager::AddEffect(Pos from, Pos to, std::int64_t value) {
    if (data::ICurrencyCounter* counter = GetJump(to)) {
        counter->SetText(GetCurrecyVal(to) - value);
    }
    m_effects.push_back({from, to, value});
}

// Sees waiting effects only: Update removes an effect before it flies.
bool CurrencyFlyManager::ExistEffect(Pos to) const {
    return std::any_of(m_effects.begin(), m_effects.end(), [to](const EffectData& e) { return e.to == to; });
}

engine::Vector2 CurrencyFlyManager::GetPos(Pos pos) const {
    const auto it = m_effectPos.find(pos);
    if (it == m_effectPos.end() || !it->second) {
        return {};
    }
    return app::UIScreenSpace::GetUIPosition(it->second->transform());
}

// The lock ends on return, so the pointer is borrowed from the counter's owner and should be used
// at once, not stored.
data::ICurrencyCounter* CurrencyFlyManager::GetJump(Pos pos) const {
    const auto it = m_jumpNumbs.find(pos);
    return it != m_jumpNumbs.end() ? it->second.lock().get() : nullptr;
}

void CurrencyFlyManager::SetJump(Pos pos, std::weak_ptr<data::ICurrencyCounter> counter) {
    m_jumpNumbs[pos] = std::move(counter);
}

void CurrencyFlyManager::SetPos(Pos pos, CurrencyFlyPosSet& point) {
    m_effectPos[pos] = engine::Handle<CurrencyFlyPosSet>(&point);
}

std::int64_t CurrencyFlyManager::GetCurrecyVal(Pos pos) const {
    const app::IPurse* purse = app::Purse();
    switch (pos) {
        case Pos::Metal:
            return purse != nullptr ? purse->GetCurrencyAmount(app::CurrencyType::METAL) : 0;
        case Pos::Diamond:
            return purse != nullptr ? purse->GetCurrencyAmount(app::CurrencyType::DIAMOND) : 0;
        case Pos::Fund:
            return purse != nullptr ? purse->GetCurrencyAmount(app::CurrencyType::FUND) : 0;
        case Pos::Cups: {
            const data::SeasonData* season = data::CurrentSeason();
            return season != nullptr ? season->levelData().cups() : 0;
        }
        default:
            return 0;
    }
}

void CurrencyFlyManager::PlayEffect() {
    // An inactive manager gets no Update to work the queue off, so the queue is dropped.
    if (!isActiveAndEnabled()) {
        m_effects.clear();
        return;
    }
    // Effects for one counter end up next to each other, and the stable sort keeps them in the
    // order they were added.
    std::stable_sort(m_effects.begin(), m_effects.end(),
                     [](const EffectData& a, const EffectData& b) { return a.to < b.to; });
    m_playing = true;
    // The first Update lowers this to 1 and returns, the second lowers it to 0 and goes on to the
    // first effect. A call during a running play starts the count again.
    m_framesLeft = 2;
    m_waitLeft = 0.0f;
}

void CurrencyFlyManager::Update() {
    if (!m_playing) {
        return;
    }
    if (m_framesLeft > 0 && --m_framesLeft > 0) {
        return;
    }
    if (m_waitLeft > 0.0f) {
        m_waitLeft -= engine::Time::deltaTime();
        if (m_waitLeft > 0.0f) {
            return;
        }
    }
    // After the last effect this is reached only once its interval has passed. Until then
    // m_playing stays set, so gains added in the meantime fly without another PlayEffect.
    if (m_effects.empty()) {
        m_playing = false;
        return;
    }
    // Copied, because erase destroys the element. The entry is used up even when no effect object
    // is set, so the queue still empties.
    const EffectData next = m_effects.front();
    m_effects.erase(m_effects.begin());
    if (ui::CurrencyFlyEffect* flight = effect.Get()) {
        flight->Play(next.from, next.to, next.value);
    }
    m_waitLeft = effectInterval;
}

void CurrencyFlyManager::OnInfoUpdate() {
    for (const auto& [pos, counter] : m_jumpNumbs) {
        if (const auto live = counter.lock()) {
            live->SetText(GetCurrecyVal(pos));
        }
    }
}

void CurrencyFlyManager::OnStackOpen(const framework::Body&) {
    // m_playing is left alone: the next Update that gets past its waits finds the queue empty and
    // clears it.
    m_effects.clear();
    if (!isActiveAndEnabled()) {
        return;
    }
    // Flights are stopped first, so the true amounts are written last.
    if (ui::CurrencyFlyEffect* flight = effect.Get()) {
        flight->StopAll();
    }
    OnInfoUpdate();
}

void CurrencyFlyPosSet::Awake() {
    TryRegister();
}

// Retries each frame until a manager is found, since the point may wake before it does; afterwards
// the registration is not repeated.
void CurrencyFlyPosSet::Update() {
    if (!m_isInit) {
        TryRegister();
    }
}

void CurrencyFlyPosSet::TryRegister() {
    if (CurrencyFlyManager* manager = framework::ContextOf(*this).get<CurrencyFlyManager>()) {
        manager->SetPos(posType, *this);
        m_isInit = true;
    }
}

}  // namespace kestrow::hall
