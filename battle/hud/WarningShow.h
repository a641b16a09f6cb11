#pragma once
// Timed alpha values for the battle background's full-screen warnings: a fade-in, a hold that each
// hit lengthens, and a fade-out. The intense warning pulses while the main player is low on hit
// points with no shield; the near-death one is never shown by its own test. Plain objects the
// background view owns and steps once per frame.

#include "framework/registry/Context.h"
#include "ui/Tweener.h"

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::battle {

class WarningShow {
public:
    static constexpr float cdIncrease = 0.4f;

    // `client`: the battle's registry, whose main player's data the warning reads.
    explicit WarningShow(framework::Context client);
    virtual ~WarningShow() = default;

    float fadeinTime = 0.0f;
    float fadeoutTime = 0.0f;
    float cooldown = 0.0f;

    // The argument is not used: every show adds `cdIncrease` to the hold.
    void Show(float incrTime);
    void Reset();
    virtual bool isShow() const { return cooldown > 0.0f; }
    virtual float GetAlpha() const;
    virtual void Update();

    const data::PlayerData* playerData() const;
    // Hit points over their maximum; 1 (not low) without data or without a finite positive maximum.
    float hpRatio() const;
    // The current shield; 0 without data or for a value that is not finite.
    float shield() const;

protected:
    float BaseAlpha() const;

    framework::Context m_client;
    float m_showCD = 0.0f;
    float m_hideCD = 0.0f;
};

class FeebleWaringShow final : public WarningShow {
public:
    using WarningShow::WarningShow;
};

class IntenseWarningShow final : public WarningShow {
public:
    explicit IntenseWarningShow(framework::Context client);

    float minHpRatioWarning = 0.0f;
    ui::Tweener tw{ui::Tweener::Method::QuadEaseIn, ui::Tweener::Style::PingPong};

    bool isLowHp() const;
    bool isShow() const override;
    float GetAlpha() const override;
    void Update() override;
};

class NearDeathWarningShow final : public WarningShow {
public:
    explicit NearDeathWarningShow(framework::Context client);

    ui::Tweener tw{ui::Tweener::Method::QuadEaseIn, ui::Tweener::Style::PingPong};

    bool isShow() const override { return false; }
    void Update() override;
};

}  // namespace kestrow::battle
