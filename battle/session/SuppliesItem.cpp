/*
 * Runs a drop from its data to its model and back to the pool. SetContent looks up the config row,
 * stores the shared data, gets a model and puts the drop in place; the model comes from the
 * proxy's pool or, failing that, from a template load that may finish later. Both ways end in
 * Place, which fits the model under the drop and applies the current state. SetOwner has to come
 * before SetContent, since without a proxy CreateItem gets no model.
 */
#include "battle/session/SuppliesItem.h"

#include <algorithm>
#include <stdexcept>

#include "battle/session/BattleDropProxy.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "framework/text/Format.h"

namespace kestrow::battle {

namespace {

void RemoveAnimator(engine::GameObject& model) {
    // The true argument takes in inactive children too, and DestroyImmediate removes the animators
    // before the model is placed and shown.
    for (auto* animator : model.GetComponentsInChildren<engine::animation::Animator>(true)) {
        engine::Object::DestroyImmediate(animator);
    }
}

}  // namespace

SuppliesData::SuppliesData(int itemID, int key, const engine::Vector3& position,
                           const engine::Vector3& forward, DropWayEnum way, ESuppliesState state,
                           float created)
    : EntityData(data::kEntityTypeItem), itemKey(key), dropWay(way), suppliesState(state) {
    // These fields belong to the base, so they are set in the body; lifeTime stays 0 until
    // SetContent reads the config row.
    id = itemID;
    createTime = created;
    startPos = position;
    startDirection = forward;
}

void SuppliesItem::SetOwner(std::weak_ptr<BattleDropProxy> owner) {
    m_owner = std::move(owner);
}

BattleDropProxy* SuppliesItem::GetProxy() const {
    // The pointer does not keep the proxy alive, so callers fetch it afresh and do not store it;
    // it is null when no owner is set or the proxy has gone.
    return m_owner.lock().get();
}

void SuppliesItem::SetContent(std::shared_ptr<SuppliesData> content) {
    BattleDropProxy* proxy = GetProxy();
    roomRule = proxy != nullptr ? proxy->RoomRule() : nullptr;
    itemTable = config::TableBattleDrop::Get(content->itemKey);
    if (!itemTable) {
        throw std::runtime_error(
            framework::Format("Can't find Item in TableBattleDrop {0}", content->itemKey));
    }
    // The row's value is scaled by 0.001: a lastTime of 15000 gives a lifeTime of 15.
    content->lifeTime = static_cast<float>(itemTable->lastTime) * 0.001f;
    // The data is shared, not copied: a later ChangeItemState also shows to whoever else holds
    // this object.
    data = content;
    CreateItem();
    BeginDown(content->dropWay, content->startPos);
    if (itemTable->type == config::TableBattleDrop::kSuper) {
        gameObject().SetName("superItem");
    }
}

void SuppliesItem::Place(engine::GameObject& model) {
    RemoveAnimator(model);
    model.transform().SetParent(&transform(), false);
    model.transform().SetLocalPosition(engine::Vector3::zero());
    model.transform().SetLocalScale(engine::Vector3::one());
    m_itemGameObject = model.GetHandle();
    // The state may have changed while the model was loading, so visibility is applied again now
    // that there is a model.
    UpdateVisible();
}

void SuppliesItem::CreateItem() {
    BattleDropProxy* proxy = GetProxy();
    if (auto* old = m_itemGameObject.Get()) {
        if (proxy != nullptr) {
            proxy->FreeItem(itemTable->modelPath, old);
        } else {
            engine::Object::Destroy(old);
        }
        m_itemGameObject = nullptr;
    }
    if (proxy == nullptr) {
        return;
    }
    if (auto* pooled = proxy->GetFreeItem(itemTable->modelPath)) {
        Place(*pooled);
        return;
    }
    if (IBattleAssets* assets = proxy->Assets()) {
        // The callback holds no owning reference to the drop. It goes on only if the handle still
        // resolves and m_alive still exists, and Destroy resets m_alive first.
        engine::Handle<SuppliesItem> self(this);
        std::weak_ptr<int> alive = m_alive;
        assets->LoadTemplate(itemTable->modelPath, [self, alive](engine::Handle<engine::GameObject> asset) {
            SuppliesItem* item = self.Get();
            if (alive.expired() || item == nullptr || !asset) {
                return;  // the drop went meanwhile: no model is made
            }
            item->Place(engine::Object::Instantiate(*asset));
        });
    }
}

void SuppliesItem::BeginDown(DropWayEnum downtype, const engine::Vector3& position) {
    transform().SetPosition(position);
    m_endPosition = position;
    // Opens OnUpdate, which does nothing before this. The drop is put at its end position at once,
    // with no movement in between.
    m_isCreated = true;
    m_downtype = static_cast<int>(downtype);
}

void SuppliesItem::ChangeItemState(ESuppliesState state) {
    if (auto* content = info()) {
        content->suppliesState = state;
    }
    UpdateVisible();
}

void SuppliesItem::UpdateVisible() {
    const bool show = suppliesState() == ESuppliesState::active;
    if (gameObject().activeSelf() != show) {
        gameObject().SetActive(show);
    }
    if (auto* model = m_itemGameObject.Get(); model != nullptr && model->activeSelf() != show) {
        model->SetActive(show);
    }
}

float SuppliesItem::passedTimeBeforeCreate() const {
    BattleDropProxy* proxy = GetProxy();
    const float now = proxy != nullptr ? proxy->ServerTime() : 0.0f;
    // The floor at 0 covers a creation time ahead of the clock, and a missing proxy, whose clock
    // reads as 0.
    return std::max(0.0f, now - (info() != nullptr ? info()->createTime : 0.0f));
}

float SuppliesItem::lastPercentage() const {
    if (!itemTable || !roomRule) {
        return 0.0f;
    }
    int cd = 0;
    if (itemTable->type == config::TableBattleDrop::kSuper) {
        cd = roomRule->superDropCDTime;
    } else if (itemTable->type == config::TableBattleDrop::kResource) {
        cd = roomRule->resourceDropCDTime;
    }
    // Only a notActive drop counts down; a used one gives 0, as does a type that has no cool-down
    // and so leaves cd at 0.
    if (suppliesState() != ESuppliesState::notActive || cd == 0) {
        return 0.0f;
    }
    // With a cd of 30, a creation time of 100 and the clock at 115, half has passed and 0.5 comes
    // back; from 130 on it stays at 0.
    return 1.0f - std::min(1.0f, passedTimeBeforeCreate() / static_cast<float>(cd));
}

void SuppliesItem::OnUpdate() {
    if (!m_isCreated) {
        return;
    }
    if (auto* model = m_itemGameObject.Get()) {
        // Scaling by the frame time keeps the turn at 100 degrees a second at any frame rate: 2
        // degrees for a 0.02 second frame.
        model->transform().Rotate(engine::Vector3::up(), kRotateDegreesPerSecond * engine::Time::deltaTime());
    }
    if (BattleDropProxy* proxy = GetProxy(); proxy != nullptr && proxy->IsBattleEnd()) {
        gameObject().SetActive(false);
    }
}

void SuppliesItem::Destroy() {
    m_alive.reset();
    if (auto* model = m_itemGameObject.Get()) {
        // The pool is keyed by model path, so giving the model back takes both the proxy and the
        // row; otherwise it is destroyed. This comes before the base's Destroy, while the model is
        // still this drop's child.
        if (BattleDropProxy* proxy = GetProxy(); proxy != nullptr && itemTable) {
            proxy->FreeItem(itemTable->modelPath, model);
        } else {
            engine::Object::Destroy(model);
        }
        m_itemGameObject = nullptr;
    }
    BattleEntity::Destroy();
}

}  // namespace kestrow::battle
