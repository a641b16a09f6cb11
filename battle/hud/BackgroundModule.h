#pragma once
// The battle background (module "Background"): the full-screen layer behind the HUD's controls
// whose three warning images (feeble, intense and near-death) follow their warning drivers. A hit
// that takes hit points with no shield left flashes the feeble warning; a revival clears them all.

#include <memory>

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "battle/hud/WarningShow.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class BackgroundImageView final : public engine::Cloneable<BackgroundImageView, GameplayView> {
public:
    BackgroundImageView() { KESTROW_PATCHABLE_CONSTRUCTOR(BackgroundImageView); }

    engine::Handle<engine::ui::RawImage> feebleHpWarningImage;
    engine::Handle<engine::ui::RawImage> intenseHpWarningImage;
    engine::Handle<engine::ui::RawImage> nearDeathHpWarningImage;

    float hp() const;
    float shield() const;
    void Reset();
    void OnMainPlayerHurt(const data::PlayerHurtInfo& hitInfo);

    const WarningShow* feebleShow() const {
        KESTROW_PATCHABLE(BackgroundImageView, feebleShow);
        return m_feebleShow.get();
    }
    const WarningShow* intenseShow() const {
        KESTROW_PATCHABLE(BackgroundImageView, intenseShow);
        return m_intenseShow.get();
    }
    const WarningShow* nearDeathShow() const {
        KESTROW_PATCHABLE(BackgroundImageView, nearDeathShow);
        return m_nearDeathShow.get();
    }

protected:
    void Awake() override;
    void OnUpdate() override;

private:
    const data::PlayerData* MainData() const;

    std::unique_ptr<FeebleWaringShow> m_feebleShow;
    std::unique_ptr<IntenseWarningShow> m_intenseShow;
    std::unique_ptr<NearDeathWarningShow> m_nearDeathShow;
};

class BackgroundModule final : public HUDMediator<BackgroundImageView> {
public:
    explicit BackgroundModule(BackgroundImageView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(BackgroundModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<BackgroundImageView>, OnInit)

    void OnMainPlayerReborn(const framework::Body& payload);
    void OnMainPlayerHurt(const framework::Body& payload);
};

}  // namespace kestrow::battle
