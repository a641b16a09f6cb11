/*
 * Drives the screen marker of one supply drop and, in the sub-module, picks the drops that get a
 * marker. GetData takes the current supplies, IsItemEnabled keeps super items and resources, and
 * SetData binds a drop to an item through UpdateActive. From then on OnLateUpdate follows the
 * bound drop, choosing visibility, sprites and mask fill from its state. A drop that has gone away
 * leaves the handle empty, and the marker hides itself.
 */
#include "battle/hud/UIDropPerceptionItem.h"

#include <cmath>
#include <string_view>

#include "battle/hud/ResourceScore.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/SuppliesItem.h"
#include "config/constants/UIConfigExt.h"
#include "engine/Transform.h"

namespace kestrow::battle {

namespace {

// Replaces NaN and infinite config values, which would otherwise spread into the marker's offset
// and scale.
float DropFiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::int32_t UIDropPerceptionItem::belongID() const {
    const SuppliesItem* drop = info();
    return drop != nullptr && drop->info() != nullptr ? static_cast<std::int32_t>(drop->info()->id) : -1;
}

void UIDropPerceptionItem::UpdateActive(SuppliesItem* drop) {
    // A null drop leaves the earlier binding in place; it does not unbind the item.
    if (drop == nullptr) {
        return;
    }
    m_info = engine::Handle<SuppliesItem>(drop);
    if (drop->itemTable) {
        gameObject().SetName(drop->itemTable->name);
    }
}

float UIDropPerceptionItem::GetDistToTarget() const {
    const SuppliesItem* drop = info();
    return drop != nullptr && drop->info() != nullptr ? drop->info()->distToMainPlayer : kNoDistance;
}

engine::Vector3 UIDropPerceptionItem::objBottomPos() const {
    const SuppliesItem* drop = info();
    return drop != nullptr ? drop->transform().position() : engine::Vector3{};
}

void UIDropPerceptionItem::Init() {
    // The base runs first so that the drop settings below have the last word.
    UIPerceptionItemBase::Init();
    m_outSightStyle = OutSightStyle::Hide;
    SetScreenMargin(config::UIConfigExt::perceptionDropMargin());
    posOffset = engine::Vector3::up() * DropFiniteOr(config::UIConfigExt::dropPerceptionHeight(), 0.0f);
    m_isUsingScale = config::UIConfigExt::isDropPerceptionUseScale();
    m_isUsingBlockCheck = config::UIConfigExt::isDropPerceptionUseBlockCheck();
    minScale = DropFiniteOr(config::UIConfigExt::dropPerceptionMinScale(), minScale);
}

void UIDropPerceptionItem::SetSpriteOnce(ui::Image* image, const char* name, bool nativeSize,
                                         const char*& last) {
    // The text is compared, not the pointer. Only the pointer is stored, so the name must outlive
    // the item, as a constant does. With no image nothing is recorded, and the sprite is set once
    // an image is there.
    if (image != nullptr && (last == nullptr || std::string_view(last) != name)) {
        last = name;
        image->SetSprite(name, nativeSize);
    }
}

void UIDropPerceptionItem::OnLateUpdate() {
    SuppliesItem* drop = info();
    if (drop == nullptr || drop->info() == nullptr) {
        HideImmediately();
        return;
    }
    ActivetUpdatePos(drop->transform().position());
    UIPerceptionItemBase::OnLateUpdate();
    // Upright however the marker turns.
    if (ui::Image* inside = insideImage.Get()) {
        inside->transform().SetLocalRotation(engine::Quaternion::Inverse(transform().localRotation()));
    }
    const char*& iconShown = m_iconShown;
    const char*& insideShown = m_insideShown;
    // Super items are tested first, and only this case respects m_isBlocked: a resource stays
    // marked behind an obstacle. A super item past the notActive state is shown only if it also
    // counts as a resource.
    if (drop->isSuperItem() && drop->suppliesState() == ESuppliesState::notActive && !m_isBlocked &&
        !isUIBlocked) {
        Show();
        SetSpriteOnce(iconImage.Get(), kSuperIcon, true, iconShown);
        SetSpriteOnce(insideImage.Get(), kSuperInside, false, insideShown);
    } else if (drop->isResource() && !isUIBlocked) {
        Show();
        SetSpriteOnce(iconImage.Get(), kSuperIcon, true, iconShown);
        SetSpriteOnce(insideImage.Get(), kResourceInside, true, insideShown);
        if (ui::Image* inside = insideImage.Get()) {
            inside->SetColor(ResourceScore::GetResourceColor(drop->itemTable->id));
        }
        if (ui::Image* icon = iconImage.Get()) {
            icon->SetColor(drop->lastPercentage() > 0.0f ? engine::Color::white()
                                                         : config::UIConfigExt::resourceLargeColor());
        }
    } else {
        Hide();
        // A hidden marker skips the mask, whose fill is brought up to date on the next frame that
        // shows it.
        return;
    }
    if (engine::ui::Image* mask = maskImage.Get()) {
        mask->SetFillAmount(drop->lastPercentage());
    }
}

// --- the drop sub-module ---

const DropPerceptionSubModule::Data* DropPerceptionSubModule::GetData() {
    const auto* drops = client().proxy<BattleDropProxy>();
    if (drops == nullptr) {
        return nullptr;
    }
    // Held in a member so that the returned pointer stays valid after the call; the next GetData
    // replaces the contents. Null means there is no drop proxy, which differs from an empty list.
    m_data = drops->allSupplies();
    return &m_data;
}

int DropPerceptionSubModule::GetExistDataIndex(UIDropPerceptionItem& item, const Data& data) {
    const std::int32_t id = item.belongID();
    for (std::size_t i = 0; i < data.size(); ++i) {
        const SuppliesItem* drop = data[i].Get();
        // Matching goes by id, so an item finds its drop again even if the list's order has
        // changed.
        if (drop != nullptr && drop->info() != nullptr && drop->info()->id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DropPerceptionSubModule::IsItemEnabled(int /*index*/, const engine::Handle<SuppliesItem>& drop) {
    const SuppliesItem* item = drop.Get();
    // These are the two kinds OnLateUpdate can show; an item for any other drop would stay hidden.
    return item != nullptr && (item->isSuperItem() || item->isResource());
}

void DropPerceptionSubModule::SetData(int /*index*/, UIDropPerceptionItem& item,
                                      const engine::Handle<SuppliesItem>& drop) {
    item.UpdateActive(drop.Get());
}

}  // namespace kestrow::battle
