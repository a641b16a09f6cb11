/*
 * Turns hits on the local player into timed records with one marker each, drives the game mode's
 * objective markers, and flags overlapping markers in itemList. Start begins the prefab loads,
 * whose results arrive later through callbacks. A hit only writes a record; OnUpdate steps the
 * records and assigns their markers, and LateUpdate then refreshes the markers that show. Records
 * are stepped only once the hurt template is there. The overlap pass stands apart from this: it
 * works on itemList, which the sub-modules fill as they bind their markers.
 */
#include "battle/hud/PerceptionView.h"

#include <algorithm>
#include <cmath>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/ui/Shapes.h"
#include "app/ui/UIScreenSpace.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// False without a battle scene, so a death or rebirth then leaves the view's visibility as it was.
bool ViewIsMainPlayer(const framework::Context& client, std::int64_t guid) {
    const auto* world = client.proxy<BattleSceneProxy>();
    return world != nullptr && world->IsMainPlayer(static_cast<long>(guid));
}

}  // namespace

// Markers are parented to allTrans when it is set and alive, otherwise to the view's own
// transform.
engine::Transform* PerceptionView::container() {
    engine::Transform* all = allTrans.Get();
    return all != nullptr ? all : &transform();
}

void PerceptionView::Start() {
    const auto* info = context().proxy<BattleInfoProxy>();
    LoadPerceptionItems(info != nullptr ? info->gameMode() : data::EGameMode::None);
}

void PerceptionView::LoadPerceptionItems(data::EGameMode mode) {
    KESTROW_PATCHABLE(PerceptionView, LoadPerceptionItems, mode);
    auto* loader = app::FindFace<app::ResourceManager>(context().registryOrNull());
    // The flag is raised only once a loader is found, so a call that came too early can be
    // repeated. A template handed in through SetHurtTemplate beforehand makes the load
    // unnecessary.
    if (loader != nullptr && m_hurtTemplate.Get() == nullptr && !m_hurtLoadStarted) {
        m_hurtLoadStarted = true;
        const engine::Handle<PerceptionView> self(this);
        app::SceneObjectHelper::AddChildAsync<UIHurtPerceptionItem>(
            *loader, engine::Handle<engine::Transform>(container()), UI_HURT_PERCEPRION_ITEM_PREFAB_PATH,
            framework::Callback<UIHurtPerceptionItem*>([self](UIHurtPerceptionItem* arrived) {
                // The load can finish after the view is destroyed; the handle then yields null and
                // the arrival is dropped.
                if (PerceptionView* view = self.Get()) {
                    view->SetHurtTemplate(arrived);
                }
            }));
    }
    if (m_loadStarted) {
        return;
    }
    // Raised before the mode is looked at, so the first call settles the objective markers for
    // good, even when its mode is None and nothing is loaded.
    m_loadStarted = true;
    switch (mode) {
        case data::EGameMode::Conquer: {
            const auto* info = context().proxy<BattleInfoProxy>();
            // Conquer needs its point list: each point starts its own load of the same prefab and
            // passes its index along, so three points give three markers. Without conquer data no
            // marker is loaded.
            const auto* conquer = info != nullptr ? dynamic_cast<const data::ConquerModeData*>(info->curModeData()) : nullptr;
            if (conquer != nullptr) {
                for (const data::OccupationPointInfo& point : conquer->pointsInfo()) {
                    LoadModeItem(UI_CONQUER_POINT_PERCEPTION_PREFAB_PATH, point.index());
                }
            }
            break;
        }
        case data::EGameMode::Conflict:
            // -1 stands for "no point": the arrival callback calls SetPointIndex only for indexes
            // of zero and up.
            LoadModeItem(UI_OCCUPATION_POINT_PERCEPTION_PREFAB_PATH, -1);
            break;
        case data::EGameMode::Resource:
            LoadModeItem(UI_RESOURCE_RECYCLE_POINT_PERCEPTION_PREFAB_PATH, -1);
            break;
        case data::EGameMode::AttackDefense:
            LoadModeItem(UI_ATTACK_AND_DEFENCE_PERCEPTION_PREFAB_PATH, -1);
            break;
        default:
            break;
    }
}

void PerceptionView::LoadModeItem(const char* path, std::int32_t pointIndex) {
    auto* loader = app::FindFace<app::ResourceManager>(context().registryOrNull());
    if (loader == nullptr) {
        return;
    }
    const engine::Handle<PerceptionView> self(this);
    app::SceneObjectHelper::AddChildAsync<UIPerceptionItemBase>(
        *loader, engine::Handle<engine::Transform>(container()), path,
        framework::Callback<UIPerceptionItemBase*>([self, pointIndex](UIPerceptionItemBase* arrived) {
            PerceptionView* view = self.Get();
            if (view == nullptr || arrived == nullptr) {
                return;
            }
            // The index is set before the marker joins the list, so LateUpdate never refreshes a
            // conquer marker that lacks it.
            if (pointIndex >= 0) {
                arrived->SetPointIndex(pointIndex);
            }
            view->AddModePerceptionItem(arrived);
        }),
        true);
}

void PerceptionView::AddModePerceptionItem(UIPerceptionItemBase* item) {
    KESTROW_PATCHABLE(PerceptionView, AddModePerceptionItem, item);
    if (item != nullptr) {
        m_modePerceptionItems.emplace_back(item);
    }
}

void PerceptionView::SetHurtTemplate(UIHurtPerceptionItem* templ) {
    KESTROW_PATCHABLE(PerceptionView, SetHurtTemplate, templ);
    m_hurtTemplate = engine::Handle<UIHurtPerceptionItem>(templ);
    // The template stays hidden because only its copies are shown. Passing null clears the
    // template, which pauses UpdateHurtPerception.
    if (templ != nullptr) {
        templ->gameObject().SetActive(false);
    }
}

// --- per frame ---

void PerceptionView::OnUpdate() {
    UpdateHurtPerception();
}

void PerceptionView::LateUpdate() {
    if (onLateUpdate) {
        onLateUpdate();
    }
    // No sub-module binds the objective markers, so their rectangle and distance are refreshed
    // here, before their own late update.
    for (const auto& handle : m_modePerceptionItems) {
        if (UIPerceptionItemBase* item = handle.Get()) {
            item->UpdateRect();
            item->UpdateDistance();
            item->OnLateUpdate();
        }
    }
    for (const auto& handle : m_hurtPerceptions) {
        if (UIHurtPerceptionItem* item = handle.Get(); item != nullptr && item->gameObject().activeSelf()) {
            item->OnLateUpdate();
        }
    }
}

void PerceptionView::UpdateHurtPerception() {
    KESTROW_PATCHABLE(PerceptionView, UpdateHurtPerception);
    UIHurtPerceptionItem* templ = m_hurtTemplate.Get();
    // Records that come in before the template are not stepped, so they wait with their cooldown
    // untouched.
    if (templ == nullptr) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float decrease = config::UIConfigExt::hurtPerceptionDamageDecreaseRatio();
    // These are pointers into the record map, good only while the map is unchanged, so they are
    // gathered anew each frame.
    m_hurtWalk.clear();
    for (auto& entry : m_hurtPerceptionInfo) {
        m_hurtWalk.push_back(&entry.second);
    }
    // Marker i shows record i; every record decays, a live one's marker shows each frame.
    while (m_hurtPerceptions.size() < m_hurtWalk.size()) {
        // The pool only grows: three records and one marker make two more copies, which are kept
        // for later frames.
        m_hurtPerceptions.emplace_back(&app::SceneObjectHelper::AddChild(container(), *templ));
    }
    for (std::size_t i = 0; i < m_hurtPerceptions.size(); ++i) {
        UIHurtPerceptionItem* item = m_hurtPerceptions[i].Get();
        if (i >= m_hurtWalk.size()) {
            if (item != nullptr) {
                item->HideImmediately();
            }
            continue;
        }
        auto* record = const_cast<HurtPerceptionInfo*>(m_hurtWalk[i]);
        // Stepped before the marker is checked, so a record still runs down when its marker has
        // been destroyed. A decrease ratio that is not finite counts as 0.
        const bool live = record->Step(dt, std::isfinite(decrease) ? decrease : 0.0f);
        if (item == nullptr) {
            continue;
        }
        if (live) {
            if (!item->gameObject().activeSelf()) {
                item->gameObject().SetActive(true);
            }
            item->Show();
            item->UpdateActive(record);
        } else {
            item->HideImmediately();
        }
    }
}

// --- hurt records ---

void PerceptionView::OnMainPlayerBeHit(const data::PlayerHurtInfo& hit) {
    KESTROW_PATCHABLE(PerceptionView, OnMainPlayerBeHit, hit);
    const float damage = hit.damage();
    // Written as a negation so that a NaN damage is turned away together with zero and negative
    // values.
    if (!(damage > 0)) {
        return;
    }
    const auto* players = context().get<data::GameDataManager>();
    const data::PlayerData* main = players != nullptr ? players->mainPlayerData() : nullptr;
    const float ratio = main != nullptr ? damage / main->maxHP() : 0.0f;
    // 30 damage against 120 hit points gives 0.25. With a maximum of 0 the division gives
    // infinity, which becomes 0 here; the record is still made.
    const float safeRatio = std::isfinite(ratio) ? ratio : 0.0f;
    const float duration = config::UIConfigExt::hurtPerceptionDuration();
    const std::int64_t key = hit.hurtFromId;
    // Records are keyed by the source of the hit, so a second hit from it restarts the cooldown of
    // the same record rather than adding a marker. The hit type stays that of the first hit.
    if (HurtPerceptionInfo* record = m_hurtPerceptionInfo.Find(key)) {
        record->coolDown = duration;
        record->damagRatioeMax =
            std::max(config::UIConfigExt::hurtPerceptionMaxHitRatio4Fill(), record->damagRatioeMax + safeRatio);
        return;
    }
    HurtPerceptionInfo made;
    made.damagRatioeMax = safeRatio;
    made.hitFromObjGuid = hit.hurtFromId;
    made.coolDown = duration;
    made.hitType = hit.hitSourceType;
    m_hurtPerceptionInfo.Set(key, made);
}

void PerceptionView::OnPlayerDead(std::int64_t guid) {
    KESTROW_PATCHABLE(PerceptionView, OnPlayerDead, guid);
    // The dead player may be someone who hurt the local player: that record's cooldown is ended.
    // It stays in the map, and a new hit from the same source renews it.
    if (HurtPerceptionInfo* record = m_hurtPerceptionInfo.Find(guid)) {
        record->coolDown = 0;
    }
    if (ViewIsMainPlayer(context(), guid)) {
        gameObject().SetActive(false);
        ResetHurtInfo();
    }
}

void PerceptionView::OnPlayerReborn(std::int64_t guid) {
    KESTROW_PATCHABLE(PerceptionView, OnPlayerReborn, guid);
    if (ViewIsMainPlayer(context(), guid)) {
        // Hits are recorded even while the view is hidden, so the records are ended once more
        // before it shows again.
        ResetHurtInfo();
        gameObject().SetActive(true);
    }
}

void PerceptionView::ResetHurtInfo() {
    KESTROW_PATCHABLE(PerceptionView, ResetHurtInfo);
    for (auto& entry : m_hurtPerceptionInfo) {
        entry.second.coolDown = 0;
    }
}

// --- the overlap pass ---

void PerceptionView::UpdatePerceptionBlocks() {
    KESTROW_PATCHABLE(PerceptionView, UpdatePerceptionBlocks);
    // Must come first: the loops below use each handle's item without a null check.
    std::erase_if(itemList, [](const engine::Handle<UIPerceptionItemBase>& handle) { return handle.Get() == nullptr; });
    // Farthest first; an insertion sort keeps ties in place and needs no buffer.
    for (std::size_t i = 1; i < itemList.size(); ++i) {
        // Distances 5, 20, 10 become 20, 10, 5. The strict comparison is what leaves equal
        // distances in their order.
        for (std::size_t j = i; j > 0 && itemList[j - 1].Get()->distToTarget < itemList[j].Get()->distToTarget; --j) {
            std::swap(itemList[j - 1], itemList[j]);
        }
    }
    int index = 0;
    for (const auto& handle : itemList) {
        UIPerceptionItemBase* item = handle.Get();
        item->isUIBlocked = false;
        // The farthest marker gets index 0 and the nearest the highest, so nearer markers are
        // drawn over farther ones.
        if (updateSibling) {
            item->transform().SetSiblingIndex(index);
        }
        ++index;
    }
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        // After the sort each later entry is as near or nearer, so only those can cover this one.
        // One hit settles the flag, and the last entry is never flagged by this loop.
        UIPerceptionItemBase* far = itemList[i].Get();
        for (std::size_t j = i + 1; j < itemList.size(); ++j) {
            const UIPerceptionItemBase* near = itemList[j].Get();
            if (far->uiRect.IsOverLapWith(near->uiRect) || far->uiRect.IsOverLapWith(near->objRect)) {
                far->isUIBlocked = true;
                break;
            }
        }
    }
    const auto* world = context().proxy<BattleSceneProxy>();
    const PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* perception = context().get<Perception>();
    const IPerceptionFacts* facts = perception != nullptr ? perception->facts() : nullptr;
    // While the player aims a sniper weapon the body test is skipped, but the flags set by the
    // marker test above stay. Missing facts count as not aiming.
    if (main == nullptr || (facts != nullptr && facts->isSniperAiming())) {
        return;
    }
    const app::TRect body = app::UIScreenSpace::GetObjectScreenRect2(main->GetPosition(), kBodyWidth, kBodyHeight);
    for (const auto& handle : itemList) {
        UIPerceptionItemBase* item = handle.Get();
        // Both rectangles are treated as ellipses, so markers that merely touch the corners of the
        // body's rectangle stay unflagged.
        if (!item->isUIBlocked && app::IsTwoEllipseCollisionSimple(item->uiRect.center(), item->uiRect.size(),
                                                                   body.center(), body.size())) {
            item->isUIBlocked = true;
        }
    }
}

}  // namespace kestrow::battle
