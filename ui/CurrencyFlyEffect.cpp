/*
 * Play fires the source effects, sets both markers and sends the icons from the start point to the
 * target through overlapping tweens. The first icon leads: its tweens also start the counter and,
 * once it has shrunk at the end, fire the target effects, while the others only follow at
 * intervals. Scale, position and fade are separate tweens lined up by their delays, so changing
 * one timing field shifts how they meet. Completion callbacks hold handles and stop when the icon
 * or this component is gone.
 */
#include "ui/CurrencyFlyEffect.h"

#include "config/rows/GoodsRows.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"

namespace kestrow::ui {
namespace {

namespace tw = engine::tween;

// The currency row shown for a target position; none for cups and unknown positions.
config::TableCurrency::RowPtr CurrencyRow(data::CurrencyEffectPos to) {
    switch (to) {
        case data::CurrencyEffectPos::Metal:
            return config::TableCurrency::Get(3);
        case data::CurrencyEffectPos::Diamond:
            return config::TableCurrency::Get(2);
        case data::CurrencyEffectPos::Fund:
            return config::TableCurrency::Get(1);
        default:
            // Cups never get here, because both callers answer them first. An empty row becomes an
            // empty sprite name there.
            return config::TableCurrency::Get(0);
    }
}

// Tweens are killed by target: the fade runs on the icon, the scales on its transform and the
// flight on its rect transform, so all three are needed.
void KillMotions(Image& icon) {
    tw::Kill(icon);
    tw::Kill(icon.transform());
    tw::Kill(icon.rectTransform());
}

}  // namespace

std::string CurrencyFlyEffect::HeadIcon(data::CurrencyEffectPos to) {
    KESTROW_PATCHABLE_STATIC(CurrencyFlyEffect, HeadIcon, to);
    if (to == data::CurrencyEffectPos::Cups) {
        return std::string(kCupsHeadIcon);
    }
    const auto row = CurrencyRow(to);
    return row ? row->icon : std::string();
}

std::string CurrencyFlyEffect::TailIcon(data::CurrencyEffectPos to) {
    KESTROW_PATCHABLE_STATIC(CurrencyFlyEffect, TailIcon, to);
    if (to == data::CurrencyEffectPos::Cups) {
        return std::string(kCupsTailIcon);
    }
    const auto row = CurrencyRow(to);
    return row ? row->textIcon : std::string();
}

void CurrencyFlyEffect::Awake() {
    for (const auto& handle : imgs) {
        if (Image* icon = handle.Get()) {
            icon->SetAlpha(0.0f);
        }
    }
}

void CurrencyFlyEffect::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& handle : imgs) {
        handle = map.Remap(handle);
    }
    fromPos = map.Remap(fromPos);
    toPos = map.Remap(toPos);
    for (auto* list : {&fromEffects, &toEffects}) {
        for (auto& handle : *list) {
            handle = map.Remap(handle);
        }
    }
}

void CurrencyFlyEffect::StopAll() {
    KESTROW_PATCHABLE(CurrencyFlyEffect, StopAll);
    for (const auto& handle : imgs) {
        if (Image* icon = handle.Get()) {
            KillMotions(*icon);
            icon->SetAlpha(0.0f);
        }
    }
}

void CurrencyFlyEffect::FireTo() {
    for (const auto& trigger : toEffects) {
        if (presentation::EffectTrigger* effect = trigger.Get()) {
            effect->Trigger();
        }
    }
}

void CurrencyFlyEffect::Play(data::CurrencyEffectPos from, data::CurrencyEffectPos to, std::int64_t value) {
    KESTROW_PATCHABLE(CurrencyFlyEffect, Play, from, to, value);
    for (const auto& trigger : fromEffects) {
        if (presentation::EffectTrigger* effect = trigger.Get()) {
            effect->Trigger();
        }
    }
    const data::ICurrencyFly* fly = data::CurrencyFly();
    // Without a coordinator both points fall back to a default vector and the icons still play.
    const engine::Vector2 a = fly != nullptr ? fly->GetPos(from) : engine::Vector2();
    const engine::Vector2 b = fly != nullptr ? fly->GetPos(to) : engine::Vector2();
    if (engine::ui::RectTransform* marker = fromPos.Get()) {
        marker->SetAnchoredPosition(a);
    }
    if (engine::ui::RectTransform* marker = toPos.Get()) {
        marker->SetAnchoredPosition(b);
    }
    for (std::size_t i = 0; i < imgs.size(); ++i) {
        Image* icon = imgs[i].Get();
        // An empty slot still uses up its index, so later icons keep their delays. With slot 0
        // empty, neither the counter nor the target effects are started.
        if (icon == nullptr) {
            continue;
        }
        // Motions of an earlier Play must end before the icon is reset, or they would go on moving
        // it.
        KillMotions(*icon);
        icon->transform().SetLocalScale(engine::Vector3(0, 0, 0));
        icon->rectTransform().SetAnchoredPosition(a);
        if (i == 0) {
            PlayHead(*icon, b, to, value);
        } else {
            PlayTail(*icon, static_cast<int>(i), b, to);
        }
    }
}

void CurrencyFlyEffect::PlayHead(Image& icon, engine::Vector2 b, data::CurrencyEffectPos to,
                                 std::int64_t value) {
    icon.SetAlpha(1.0f);
    icon.SetSprite(HeadIcon(to), true);
    const engine::Handle<Image> handle(&icon);
    const engine::Handle<CurrencyFlyEffect> self(this);
    // With the default fields the head grows in 0.1 s, flies from 1.0 to 1.5 s and shrinks to 0.6
    // from 1.35 to 1.6 s (0.1 + 1.0 + 0.25 before it starts). It then punches by 0.6 * 0.6 = 0.36
    // as toEffects fire. The fade runs from 1.7 to 1.8 s, when the punch ends too.
    tw::Scale(icon.transform(), 1.0f, 0.1f).OnComplete([handle, self] {
        Image* head = handle.Get();
        CurrencyFlyEffect* owner = self.Get();
        if (head == nullptr || owner == nullptr) {
            return;
        }
        tw::Scale(head->transform(), owner->firstScale, owner->duration / 2)
            .SetDelay(owner->firstDelay + owner->duration / 2)
            .OnComplete([handle, self] {
                Image* landed = handle.Get();
                CurrencyFlyEffect* effect = self.Get();
                if (landed == nullptr || effect == nullptr) {
                    return;
                }
                const float punch = effect->firstScale * effect->punchScale;
                tw::PunchScale(landed->transform(), engine::Vector3(punch, punch, punch),
                               effect->punchDuration, {10, 1.0f});
                effect->FireTo();
            });
    });
    tw::AnchorPos(icon.rectTransform(), b, duration).SetDelay(firstDelay).OnStart([to, value] {
        // The counter is told as the flight starts, not on landing. The coordinator is fetched
        // again because this runs after Play has returned.
        if (data::ICurrencyFly* fly = data::CurrencyFly()) {
            if (data::ICurrencyCounter* counter = fly->GetJump(to)) {
                counter->JumpText(value);
            }
        }
    });
    tw::Fade(icon, 0.0f, hideDuration).SetDelay(firstDelay + punchDuration + duration);
}

void CurrencyFlyEffect::PlayTail(Image& icon, int i, engine::Vector2 b, data::CurrencyEffectPos to) {
    icon.SetAlpha(tailAlpha);
    icon.SetSprite(TailIcon(to), true);
    // A tail icon trails by its index: by default number 1 leaves at 1.1 s and number 3 at 1.3 s.
    // The fade below is shifted by the same amount.
    const float start = firstDelay + interval * static_cast<float>(i);
    const engine::Handle<Image> handle(&icon);
    const engine::Handle<CurrencyFlyEffect> self(this);
    tw::Scale(icon.transform(), 1.0f, 0.01f).SetDelay(start).OnComplete([handle, self] {
        Image* tail = handle.Get();
        CurrencyFlyEffect* owner = self.Get();
        if (tail == nullptr || owner == nullptr) {
            return;
        }
        const float punch = owner->punchScale;
        // Waiting one flight puts the punch on the landing: icon 1 punches at 1.1 + 0.01 + 0.5 =
        // 1.61 s, just after it arrives at 1.6 s.
        tw::PunchScale(tail->transform(), engine::Vector3(punch, punch, punch), owner->punchDuration,
                       {10, 1.0f})
            .SetDelay(owner->duration);
    });
    tw::AnchorPos(icon.rectTransform(), b, duration).SetDelay(start);
    tw::Fade(icon, 0.0f, hideDuration)
        .SetDelay(firstDelay + punchDuration + duration + interval * static_cast<float>(i));
}

}  // namespace kestrow::ui
