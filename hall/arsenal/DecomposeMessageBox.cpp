/*
 * Fills a confirmation box from one goods object and holds the action to run if the player agrees.
 * SetData shows the box and stores the action, replacing the one before. OnClickConfirm takes the
 * action out, runs it and then closes through OnClickCancel, so both answers share one way out.
 * HideImmidiate is the way to close without a fade, and it drops the action too.
 */
#include "hall/arsenal/DecomposeMessageBox.h"

#include <utility>

#include "app/ui/UIQualityTables.h"
#include "data/goods/AccessoryData.h"
#include "data/gun/GunData.h"
#include "hall/arsenal/ArsenalScreenParts.h"

namespace kestrow::hall {

DecomposeMessageBox::DecomposeMessageBox() {
    RegisterHandlers<DecomposeMessageBox>({
        {"OnClickConfirm", &DecomposeMessageBox::OnClickConfirm},
        {"OnClickCancel", &DecomposeMessageBox::OnClickCancel},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(DecomposeMessageBox);
}

void DecomposeMessageBox::SetData(const data::GoodsData& goods, std::function<void()> confirm) {
    KESTROW_PATCHABLE(DecomposeMessageBox, SetData, goods, confirm);
    // Closing can leave the object inactive, so it is switched on before the fade starts.
    gameObject().SetActive(true);
    if (ui::FadeGroup* fade = fadeGroup.Get()) {
        fade->FadeIn(nullptr);
    }
    if (ui::UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(goods.stage());
    }
    engine::ui::SetText(levelText, arsenal::LevelText(goods.level()));
    engine::ui::SetText(title, goods.name());
    if (ui::Image* bg = titleBg.Get()) {
        bg->SetColor(app::UIQualityTables::GetQualityColor(goods.quality()));
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(goods.image(), true);
    }
    m_callback = std::move(confirm);
    if (const auto* chip = dynamic_cast<const data::AccessoryData*>(&goods)) {
        if (ui::Image* bg = iconBg.Get()) {
            bg->SetSprite(chip->iconBg(), true);
        }
        if (ui::Image* type = typeIcon.Get()) {
            type->SetSprite(chip->typeIcon(), true);
        }
        ShowFirstGain(chip->decomposeGains());
    } else if (const auto* gun = dynamic_cast<const data::GunData*>(&goods)) {
        ShowFirstGain(gun->decomposeData().gains());
        // Replaces the text set above from level(): a gun shows its display level.
        engine::ui::SetText(levelText, arsenal::LevelText(gun->displayLevel()));
    }
}

void DecomposeMessageBox::ShowFirstGain(const data::GoodsDataCollection& gains) {
    const auto& goods = gains.goods();
    // An empty list hides the part, and only the first entry of a longer one is shown.
    arsenal::ShowPart(gainItem, !goods.empty());
    if (GoodsItem* gain = gainItem.Get(); gain != nullptr && !goods.empty()) {
        gain->SetData(goods.front());
    }
}

void DecomposeMessageBox::OnClickConfirm() {
    KESTROW_PATCHABLE(DecomposeMessageBox, OnClickConfirm);
    // Taken first: the action may refill the box.
    // Held as the member's own type: a std::function made from it would wrap it, never empty.
    if (auto confirm = std::exchange(m_callback, nullptr)) {
        confirm();
    }
    OnClickCancel();
}

void DecomposeMessageBox::OnClickCancel() {
    KESTROW_PATCHABLE(DecomposeMessageBox, OnClickCancel);
    if (ui::FadeGroup* fade = fadeGroup.Get()) {
        fade->FadeOut(nullptr);
    } else {
        // With no fade group to hide the box, the object itself is switched off.
        gameObject().SetActive(false);
    }
}

void DecomposeMessageBox::HideImmidiate() {
    KESTROW_PATCHABLE(DecomposeMessageBox, HideImmidiate);
    // Dropped so that a later press can't run an action meant for the earlier goods.
    m_callback = nullptr;
    if (ui::FadeGroup* fade = fadeGroup.Get()) {
        fade->FadeOutImmediately();
    }
    gameObject().SetActive(false);
}

}  // namespace kestrow::hall
