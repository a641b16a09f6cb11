/*
 * Shows a limited stack of rows, sorted by priority number and then newest first. AddRequest gives
 * a request a new row or an old one, queues it or drops it; PushupItems then sorts the rows, fades
 * new ones in and slides the others into place. The end of a fade in may schedule a fade out,
 * whose end calls OnItemDisappear to mark the row finished and perhaps admit a queued request.
 * Finished rows stay hidden in itemList until reused, and instances replaced by another type wait
 * in cachedItems.
 */
#include "ui/widgets/RollGroup.h"

#include <algorithm>
#include <cstddef>

#include "app/ui/UITransforms.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- RollItem

engine::ui::CanvasGroup* RollGroup::RollItem::canvasGroup() const {
    // Null both when the instance has gone and when it has no canvas group, so one test covers the
    // two cases.
    engine::ui::RectTransform* rect = transform.Get();
    return rect != nullptr ? rect->gameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void RollGroup::RollItem::ResetLifeTime() const {
    if (engine::ui::CanvasGroup* group = canvasGroup()) {
        // Acts on the canvas group, which carries the fades; a move runs on the RectTransform and
        // is not touched.
        engine::tween::Restart(*group);
    }
}

// --- RollGroup

RollGroup::RollGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RollGroup);
}

// A shown row runs at most its fade in, its move and its delayed fade out at once.
void RollGroup::ReserveMotions() {
    KESTROW_PATCHABLE(RollGroup, ReserveMotions);
    constexpr int kTweensPerRow = 3;
    // A negative maxItemCount would become a huge number in the cast, hence the max.
    engine::tween::Reserve(static_cast<std::size_t>(std::max(0, maxItemCount)) * kTweensPerRow);
}

// The rows' fades call back into this group by plain pointer: a group that goes before its rows
// takes their fades with it.
void RollGroup::OnDestroy() {
    for (const RollItem& item : itemList) {
        StopMotions(item);
    }
    for (const auto& [type, parked] : cachedItems) {
        for (const RollItem& item : parked) {
            StopMotions(item);
        }
    }
}

const std::vector<RollGroup::RollItem>& RollGroup::items() const {
    KESTROW_PATCHABLE(RollGroup, items);
    return itemList;
}

int RollGroup::curSequence() const {
    KESTROW_PATCHABLE(RollGroup, curSequence);
    return m_curSequence;
}

std::size_t RollGroup::queuedCount() const {
    KESTROW_PATCHABLE(RollGroup, queuedCount);
    return laterQueue.size();
}

std::size_t RollGroup::cachedCount(std::type_index type) const {
    KESTROW_PATCHABLE(RollGroup, cachedCount, type);
    // find, unlike operator[], does not add an empty entry for a type that was never parked.
    const auto it = cachedItems.find(type);
    return it == cachedItems.end() ? 0 : it->second.size();
}

// Ignores priority: when this is false, FindAvailable may still offer a shown row to take over.
bool RollGroup::IsAvailable() const {
    KESTROW_PATCHABLE(RollGroup, IsAvailable);
    return static_cast<int>(itemList.size()) < maxItemCount ||
           std::any_of(itemList.begin(), itemList.end(),
                       [](const RollItem& item) { return item.isFinished; });
}

// CheckAll(false) asks whether all rows are finished, CheckAll(true) whether none is. An empty
// list gives true for both.
bool RollGroup::CheckAll(bool enable) const {
    KESTROW_PATCHABLE(RollGroup, CheckAll, enable);
    return std::all_of(itemList.begin(), itemList.end(),
                       [enable](const RollItem& item) { return item.isFinished != enable; });
}

// Searches from the back, where PushupItems puts finished rows and larger priority numbers. The
// first pass takes a finished row or one with a smaller number than the request, the second one
// with an equal number. For a request of 1 and unfinished rows 0, 1, 2 the result is index 0; -1
// means an empty list or larger numbers throughout.
int RollGroup::FindAvailable(int priority) const {
    KESTROW_PATCHABLE(RollGroup, FindAvailable, priority);
    for (int i = static_cast<int>(itemList.size()) - 1; i >= 0; --i) {
        const RollItem& item = itemList[static_cast<std::size_t>(i)];
        if (item.priority < priority || item.isFinished) {
            return i;
        }
    }
    for (int i = static_cast<int>(itemList.size()) - 1; i >= 0; --i) {
        if (itemList[static_cast<std::size_t>(i)].priority == priority) {
            return i;
        }
    }
    return -1;
}

engine::ui::RectTransform& RollGroup::CreateTransform(engine::Component& itemTemplate) {
    KESTROW_PATCHABLE(RollGroup, CreateTransform, itemTemplate);
    engine::GameObject& copy = engine::Object::Instantiate(itemTemplate.gameObject());
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(copy);
    if (rect == nullptr) {
        rect = &copy.AddComponent<engine::ui::RectTransform>();
    }
    engine::ui::RectTransform* children[] = {rect};
    app::UITransforms::SetParent(&transform(), true, children);
    // PushupItems neither places nor fades a row without a canvas group.
    copy.AddComponent<engine::ui::CanvasGroup>();
    return *rect;
}

RollGroup::RollItem RollGroup::CreateItem(engine::Component& itemTemplate, std::type_index type, int priority,
                                          int sequence, int index, bool isPermanent) {
    KESTROW_PATCHABLE(RollGroup, CreateItem, itemTemplate, type, priority, sequence, index, isPermanent);
    RollItem item;
    item.priority = priority;
    item.sequence = sequence;
    item.curIndex = index;
    item.transform = &CreateTransform(itemTemplate);
    item.type = type;
    item.isPermanent = isPermanent;
    return item;
}

// A slot's instance that changes hands must not carry the motions and fades of its last item,
// or a fade-out still pending would hide the new item early.
void RollGroup::StopMotions(const RollItem& item) {
    if (engine::ui::RectTransform* rect = item.transform.Get()) {
        engine::tween::Kill(*rect);
    }
    if (engine::ui::CanvasGroup* group = item.canvasGroup()) {
        engine::tween::Kill(*group);
    }
}

// Returns the request's id, or -1 if its template has gone. A queued or dropped request gets an id
// too, so an id does not prove that a row is showing. A queued request comes back with its old
// sequence, which keeps the id its caller holds.
int RollGroup::AddRequest(Request request, int sequence) {
    engine::Component* templ = request.itemTemplate.Get();
    if (templ == nullptr) {
        return -1;
    }
    templ->gameObject().SetActive(false);
    if (sequence < 0) {
        sequence = ++m_curSequence;
    }
    const int index = FindAvailable(request.priority);
    // A request waits when there is no room and no row it may take over. One with an equal or
    // larger priority number than some shown row replaces that row instead.
    if (laterWhenFull && index < 0 && !IsAvailable()) {
        laterQueue.push_back({std::move(request), sequence});
        return sequence;
    }
    RollItem* slot = nullptr;
    if (static_cast<int>(itemList.size()) < maxItemCount) {
        itemList.push_back(
            CreateItem(*templ, request.type, request.priority, sequence, -1, request.isPermanent));
        slot = &itemList.back();
    } else if (index < 0) {
        return sequence;
    } else {
        RollItem& old = itemList[static_cast<std::size_t>(index)];
        engine::Handle<engine::ui::RectTransform> instance = old.transform;
        StopMotions(old);
        // An instance serves one type. On a change of type the old one is parked under its own
        // type, and a parked one of the new type is preferred to making a copy.
        if (old.type != request.type) {
            auto& parked = cachedItems[request.type];
            if (!parked.empty()) {
                instance = parked.back().transform;
                parked.pop_back();
                StopMotions(RollItem{.transform = instance});
            } else {
                instance = &CreateTransform(*templ);
            }
            cachedItems[old.type].push_back(old);
        }
        if (engine::ui::RectTransform* oldRect = old.transform.Get()) {
            // With an unchanged type this is the instance about to be shown, so it goes off here
            // and on again below.
            oldRect->gameObject().SetActive(false);
        }
        // The values are given by position and depend on the field order of RollItem. Index -1
        // makes PushupItems treat the row as new.
        old = RollItem{request.priority, sequence, -1, instance, request.type, request.isPermanent, false};
        slot = &old;
    }
    engine::ui::RectTransform* rect = slot->transform.Get();
    if (rect == nullptr) {
        return sequence;
    }
    // slot points into itemList, whose rows PushupItems swaps about, so from here on the row is
    // reached through its instance.
    engine::Handle<engine::ui::RectTransform> shown = rect;
    rect->gameObject().SetActive(true);
    PushupItems();
    if (request.setContent && shown) {
        if (engine::Component* component = request.find(shown->gameObject())) {
            request.setContent(*component);
        }
    }
    return sequence;
}

void RollGroup::PushupItems() {
    KESTROW_PATCHABLE(RollGroup, PushupItems);
    // Unfinished rows come first, then smaller priority numbers, then newer sequences: (1, 5), (0,
    // 3), (1, 7) as priority and sequence become (0, 3), (1, 7), (1, 5).
    const auto before = [](const RollItem& a, const RollItem& b) {
        if (a.isFinished != b.isFinished) {
            return !a.isFinished;
        }
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        return a.sequence > b.sequence;
    };
    // A stable insertion sort in place: the stack holds a few items, and std::stable_sort would
    // take a buffer from the heap at every hint.
    for (std::size_t i = 1; i < itemList.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(itemList[j], itemList[j - 1]); --j) {
            std::swap(itemList[j], itemList[j - 1]);
        }
    }
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        RollItem& item = itemList[i];
        engine::ui::RectTransform* rect = item.transform.Get();
        engine::ui::CanvasGroup* group = item.canvasGroup();
        const float n = static_cast<float>(i);
        // The offset grows with the row's index: a cellSize of (0, 40) puts row 2 at (0, 80).
        const engine::Vector2 place{cellSize.x * n, cellSize.y * n};
        if (rect != nullptr && group != nullptr) {
            if (item.curIndex < 0) {
                engine::tween::Kill(*rect);
                rect->SetAnchoredPosition(place);
                group->SetAlpha(0.0f);
                // Plain pointers keep the callback off the heap: the fade is the row's own and ends
                // quietly with it, and this group stops its rows' fades when it goes (OnDestroy).
                engine::tween::Fade(*group, 1.0f, animationTime).OnComplete([this, rect] {
                    SetItemDisappear(*rect);
                });
            } else {
                // No new fade is started here, so being moved does not give a row a second
                // lifetime.
                group->SetAlpha(1.0f);
                engine::tween::AnchorPos(*rect, place, animationTime);
            }
        }
        item.curIndex = static_cast<int>(i);
    }
}

void RollGroup::SetItemDisappear(engine::ui::RectTransform& trans) {
    KESTROW_PATCHABLE(RollGroup, SetItemDisappear, trans);
    // A lifetime of zero or less keeps rows up until they are removed or replaced.
    if (itemLifeTime <= 0.0f) {
        return;
    }
    for (const RollItem& item : itemList) {
        if (item.transform.Get() == &trans && item.isPermanent) {
            return;
        }
    }
    auto* group = trans.gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        return;
    }
    // The row's own fade, as in PushupItems: plain pointers.
    engine::GameObject* go = &trans.gameObject();
    // With an itemLifeTime of 2 and an animationTime of 0.3, a row is gone about 0.3 + 2 + 0.3 =
    // 2.6 after it began to fade in.
    engine::tween::Fade(*group, 0.0f, animationTime).SetDelay(itemLifeTime).OnComplete([this, go] {
        OnItemDisappear(*go);
    });
}

// The row is marked finished before the callbacks run, so a request made in one of them can reuse
// it. onAllDisappear comes before the queue is served and may fire although a queued row is about
// to appear.
void RollGroup::OnItemDisappear(engine::GameObject& go) {
    KESTROW_PATCHABLE(RollGroup, OnItemDisappear, go);
    go.SetActive(false);
    for (RollItem& item : itemList) {
        const engine::ui::RectTransform* rect = item.transform.Get();
        if (rect != nullptr && &rect->gameObject() == &go) {
            item.isFinished = true;
        }
    }
    if (onItemDisappear) {
        onItemDisappear();
    }
    if (CheckAll(false) && onAllDisappear) {
        onAllDisappear();
    }
    if (laterWhenFull && !laterQueue.empty() && IsAvailable()) {
        // Taken off the queue before AddRequest, which runs the request's setContent and so may
        // lead to further requests. One is admitted per disappearance.
        Deferred next = std::move(laterQueue.front());
        laterQueue.pop_front();
        AddRequest(std::move(next.request), next.sequence);
    }
}

void RollGroup::RemoveItem(int id) {
    KESTROW_PATCHABLE(RollGroup, RemoveItem, id);
    for (RollItem& item : itemList) {
        if (item.sequence != id || item.isFinished) {
            continue;
        }
        // Its pending fade-out would report the disappearance a second time.
        StopMotions(item);
        if (engine::ui::RectTransform* rect = item.transform.Get()) {
            OnItemDisappear(rect->gameObject());
        }
        // The loop must end here: OnItemDisappear can add a row to itemList, which may invalidate
        // the iterators and item.
        break;
    }
    // Sorts the finished row behind the others, which slide up to close the gap.
    PushupItems();
}

}  // namespace kestrow::ui
