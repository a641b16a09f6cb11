#pragma once
// A bar of one player's value against its maximum (hit points in the base; the top panel's shield
// and riot-shield bars change the values and colours). The damage of one frame is gathered and
// shown late in the frame as damage items laid over the span the fill lost, and the bar lights up
// for a while after each hit, while it stays below a threshold, and optionally when it refills.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/Context.h"
#include "ui/Controls.h"
#include "ui/TextEffects.h"
#include "ui/UIAnimator.h"

namespace kestrow::data {
class PlayerData;
namespace battle {
class SummonedDataBase;
}
}  // namespace kestrow::data

namespace kestrow::battle {

// One span of lost value: sized and placed by its bar, played by its animator's "Play" trigger or,
// without one, drifted 7 units up from its place and faded out over 0.3 s (a drift, so the span
// stays over the part of the bar it marks).
class HpBarDamageItem final : public engine::Cloneable<HpBarDamageItem> {
public:
    static constexpr float kFallbackDuration = 0.3f;
    static constexpr float kFallbackRise = 7.0f;

    HpBarDamageItem() = default;

    engine::Handle<ui::UIAnimator> uiAni;

    void SetSize(float barWidth, float minHeight);
    void Show(float posPercent, float damagePercent, float delayShow, const engine::Color& color);

    bool isDelayShow() const { return m_isDelayShow; }
    float delayCoolDown() const { return m_delayCoolDown; }
    // How often the item has started to play, for its bar's owner to see.
    int playCount() const { return m_playCount; }
    const engine::Color& color() const { return m_color; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Play();
    engine::ui::RectTransform* Rect();

    engine::Handle<engine::ui::RectTransform> transCached;
    float m_barWidth{0.0f};
    float m_minHeight{0.0f};
    float m_delayCoolDown{0.0f};
    bool m_isDelayShow{false};
    float m_fallbackTime{-1.0f};  // seconds into the fallback animation; below 0 when none runs
    engine::Vector3 m_fallbackStart;
    int m_playCount{0};
    engine::Color m_color = engine::Color::white();
};

class HeadBar : public engine::Cloneable<HeadBar> {
public:
    static constexpr int defaultDamageItemCount = 5;
    static constexpr float dmgItemDelayInterval = 0.01f;
    static constexpr float maxDmgItemPercent = 1.0f;

    HeadBar() = default;

    engine::Handle<engine::ui::Image> fillImage;
    engine::Handle<ui::SimpleSlider> fillSlider;
    engine::Handle<ui::KWGraphicColor> fillGraphic;
    engine::Handle<engine::Transform> itemRoot;
    engine::Handle<HpBarDamageItem> damageItemTemplete;
    float barWidth = 0.0f;
    float minHeight = 0.0f;

    bool m_needShowDamageItem = true;
    bool m_isShowFilledHigh = false;
    float keepHighMinPercent = 0.0f;
    float highDuration = 0.0f;
    engine::Color highColor = engine::Color::white();
    engine::Color normalColor = engine::Color::white();
    engine::Color hitItemColor = engine::Color::white();

    virtual void SetBelongPlayer(std::int64_t guid) { m_belongGuid = guid; }
    std::int64_t belongGuid() const { return m_belongGuid; }
    // Gathered until the next late update; a value that is not finite is dropped.
    virtual void OnHit(float damage);
    // The fill the bar wants: 1 without player data, 0 for a maximum of about 0, else current over
    // maximum within 0..1 (0 for values that are not finite).
    float GetPercent() const;
    bool IsReady() const;
    void ShowHigh() { m_showHighCD = highDuration; }
    void ResetTime() { m_showHighCD = 0.0f; }

    float fillValue() const;
    void SetFillValue(float value);
    const data::PlayerData* playerData() const;
    float showHighCD() const { return m_showHighCD; }
    const std::vector<engine::Handle<HpBarDamageItem>>& damageItems() const { return m_damageItems; }

    virtual void UpdateFill();
    virtual float GetCurrentValue() const;
    virtual float GetMaxValue() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // The damage items of a lost fraction `d` of the bar, one per whole bar, 0.01 s apart.
    void ShowDamageItems(float d);
    bool MainPlayerAlive() const;

    framework::Context m_client;

private:
    std::vector<engine::Handle<HpBarDamageItem>> m_damageItems;
    std::int64_t m_belongGuid{-1};
    float m_showHighCD{0.0f};
    float m_oneFrameDamage{0.0f};
    int m_damageLoopIndex{0};
    float m_lastFill{1.0f};
};

// The main player's shield on the top panel; its animator plays with each hit.
class TopPanelShieldBar final : public engine::Cloneable<TopPanelShieldBar, HeadBar> {
public:
    TopPanelShieldBar() = default;

    engine::Handle<ui::UIAnimator> uiAni;

    void OnHit(float damage) override;
    float GetCurrentValue() const override;
    float GetMaxValue() const override;

protected:
    void Awake() override;
};

// The record of the riot shield the main player uses now (the summoned object its action machine
// holds), or none.
const data::battle::SummonedDataBase* HeldRiotShield(const framework::Context& client);

// The riot shield the main player holds, hidden while none is held (then it reads 0 of 1).
class TopPanelRiotBar final : public engine::Cloneable<TopPanelRiotBar, HeadBar> {
public:
    TopPanelRiotBar() = default;

    float GetCurrentValue() const override;
    float GetMaxValue() const override;

protected:
    void Awake() override;

private:
    void ShowHeld(bool held) const;
};

}  // namespace kestrow::battle
