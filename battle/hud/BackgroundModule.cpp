/*
 * Turns the main player's events and the state of three warning drivers into the alpha and
 * visibility of full-screen images. The module subscribes to revival and hurt events and passes
 * them to its view, if there is one at that moment. Those calls touch only the drivers; the images
 * follow at the next OnUpdate, which advances the drivers and then copies their alpha out. The
 * drivers are made in Awake, so an event that comes sooner finds none and changes nothing.
 */
#include "battle/hud/BackgroundModule.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIColors.h"
#include "app/ui/UIShowQueue.h"
#include "battle/player/PlayerInternal.h"
#include "data/battle/GameDataManager.h"

namespace kestrow::battle {

namespace {

// A driver's alpha as the image shows it: within [0, 1], a value that is not a number as none.
void BackgroundSetAlpha(engine::ui::RawImage* image, float alpha) {
    // The finite test has to come first: clamp hands a NaN back unchanged. So 1.4 becomes 1, while
    // NaN and either infinity become 0.
    app::UIColors::SetImageAlpha(image, std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f);
}

}  // namespace

void BackgroundImageView::Awake() {
    m_feebleShow = std::make_unique<FeebleWaringShow>(context());
    m_intenseShow = std::make_unique<IntenseWarningShow>(context());
    m_nearDeathShow = std::make_unique<NearDeathWarningShow>(context());
    for (const auto& image : {feebleHpWarningImage, intenseHpWarningImage, nearDeathHpWarningImage}) {
        BackgroundSetAlpha(image.Get(), 0.0f);
    }
}

// The main player's data, as the battle's player registry holds it (the same player the view's
// controller names, readable before that controller is a local one).
const data::PlayerData* BackgroundImageView::MainData() const {
    const auto* players = context().get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

float BackgroundImageView::hp() const {
    KESTROW_PATCHABLE(BackgroundImageView, hp);
    const data::PlayerData* data = MainData();
    return data != nullptr ? data->hp() : 0.0f;
}

float BackgroundImageView::shield() const {
    KESTROW_PATCHABLE(BackgroundImageView, shield);
    const data::PlayerData* data = MainData();
    // With no player data the shield reads as 0, so OnMainPlayerHurt treats the player as
    // unshielded.
    return data != nullptr ? data->currentShield() : 0.0f;
}

void BackgroundImageView::Reset() {
    KESTROW_PATCHABLE(BackgroundImageView, Reset);
    for (WarningShow* warning :
         {static_cast<WarningShow*>(m_intenseShow.get()), static_cast<WarningShow*>(m_feebleShow.get()),
          static_cast<WarningShow*>(m_nearDeathShow.get())}) {
        if (warning != nullptr) {
            warning->Reset();
        }
    }
}

void BackgroundImageView::OnMainPlayerHurt(const data::PlayerHurtInfo& hitInfo) {
    KESTROW_PATCHABLE(BackgroundImageView, OnMainPlayerHurt, hitInfo);
    const float hpDamage = hitInfo.hpDamage;
    // A shield that is not finite counts as none.
    const float left = shield();
    // A hit of 12 with 30 of shield left shows nothing; the same hit with the shield at 0 starts
    // the feeble warning. Zero, negative or non-finite damage never does.
    if (m_feebleShow && std::isfinite(hpDamage) && hpDamage > 0.0f && !(std::isfinite(left) && left > 0.0f)) {
        m_feebleShow->Show(WarningShow::cdIncrease);
    }
}

void BackgroundImageView::OnUpdate() {
    const std::pair<WarningShow*, engine::ui::RawImage*> rows[] = {
        {m_feebleShow.get(), feebleHpWarningImage.Get()},
        {m_intenseShow.get(), intenseHpWarningImage.Get()},
        {m_nearDeathShow.get(), nearDeathHpWarningImage.Get()},
    };
    // All drivers advance before an image is written, and a driver whose image is gone still
    // advances.
    for (const auto& [warning, image] : rows) {
        if (warning != nullptr) {
            warning->Update();
        }
    }
    for (const auto& [warning, image] : rows) {
        if (warning == nullptr || image == nullptr) {
            continue;
        }
        BackgroundSetAlpha(image, warning->GetAlpha());
        // Visibility is read back from the image's own colour, after the clamp, so an alpha that
        // was not finite hides the image as 0 does.
        app::UIShowQueue::ShowTransform(image->transform(), image->color().a > 0.0f);
    }
}

void BackgroundModule::OnInit() {
    KESTROW_PATCHABLE(BackgroundModule, OnInit);
    HUDMediator::OnInit();
    using Handler = framework::Callback<const framework::Body&>;
    RegisterMainPlayerEvent(PlayerInternal::REVIVE,
                            Handler::Bind<&BackgroundModule::OnMainPlayerReborn>(this));
    RegisterMainPlayerEvent(PlayerInternal::HURT, Handler::Bind<&BackgroundModule::OnMainPlayerHurt>(this));
}

void BackgroundModule::OnMainPlayerReborn(const framework::Body& payload) {
    KESTROW_PATCHABLE(BackgroundModule, OnMainPlayerReborn, payload);
    if (BackgroundImageView* view = innerView()) {
        view->Reset();
    }
}

void BackgroundModule::OnMainPlayerHurt(const framework::Body& payload) {
    KESTROW_PATCHABLE(BackgroundModule, OnMainPlayerHurt, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    BackgroundImageView* view = innerView();
    if (event != nullptr && view != nullptr) {
        view->OnMainPlayerHurt(event->hitInfo);
    }
}

}  // namespace kestrow::battle
