#pragma once
// A short stack of transient hint items that roll into place, stay for a life time and fade out.
// A new item takes the slot its priority earns, pushing the others one cell on; a full stack
// gives a new item a slot of lower or equal priority or of a faded item, or queues it, or drops
// it. Items are copies of templates of any item type, reused: each type keeps parked copies.

#include <deque>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

class RollGroup : public engine::Cloneable<RollGroup> {
public:
    struct RollItem {
        int priority = 0;
        int sequence = 0;
        int curIndex = -1;
        engine::Handle<engine::ui::RectTransform> transform;
        std::type_index type = typeid(void);
        bool isPermanent = false;
        bool isFinished = false;

        engine::ui::CanvasGroup* canvasGroup() const;
        // Restarts the item's fades, delays included: a shown item stays a full life time again.
        void ResetLifeTime() const;
    };

    RollGroup();
    void OnDestroy() override;
    // Makes the tweens of a full stack before its first item, so the stack's rows then roll and
    // fade without allocating. The owner calls it when it opens: a hidden group never starts.
    void ReserveMotions();

    int maxItemCount = 3;
    engine::Vector3 cellSize{1.0f, 1.0f, 1.0f};
    float itemLifeTime = 1.0f;
    float animationTime = 0.2f;
    bool laterWhenFull = false;
    std::function<void()> onAllDisappear;
    std::function<void()> onItemDisappear;

    // The item's id, also when it was queued or dropped; -1 without a template.
    template <class TItem, class TData>
    int Add(TItem* itemTemplate, TData data, std::function<void(TItem&, const TData&)> setContentFunc,
            int priority, bool isPermanent) {
        return _Add<TItem, TData>(itemTemplate, std::move(data), std::move(setContentFunc), priority,
                                  isPermanent, -1);
    }
    // A negative sequence asks for a new id.
    template <class TItem, class TData>
    int _Add(TItem* itemTemplate, TData data, std::function<void(TItem&, const TData&)> setContentFunc,
             int priority, bool isPermanent, int sequence) {
        if (itemTemplate == nullptr) {
            return -1;
        }
        Request request;
        request.itemTemplate = itemTemplate;
        request.type = typeid(TItem);
        request.priority = priority;
        request.isPermanent = isPermanent;
        request.find = [](engine::GameObject& go) -> engine::Component* { return go.GetComponent<TItem>(); };
        if (setContentFunc) {
            request.setContent = [f = std::move(setContentFunc), d = std::move(data)](engine::Component& c) {
                f(static_cast<TItem&>(c), d);
            };
        }
        return AddRequest(std::move(request), sequence);
    }

    void RemoveItem(int id);
    const std::vector<RollItem>& items() const;
    bool IsAvailable() const;
    bool CheckAll(bool enable) const;
    int FindAvailable(int priority) const;
    RollItem CreateItem(engine::Component& itemTemplate, std::type_index type, int priority, int sequence,
                        int index, bool isPermanent);
    engine::ui::RectTransform& CreateTransform(engine::Component& itemTemplate);
    void PushupItems();
    void SetItemDisappear(engine::ui::RectTransform& trans);
    void OnItemDisappear(engine::GameObject& go);
    int curSequence() const;
    std::size_t queuedCount() const;
    std::size_t cachedCount(std::type_index type) const;

private:
    struct Request {
        engine::Handle<engine::Component> itemTemplate;
        std::type_index type = typeid(void);
        int priority = 0;
        bool isPermanent = false;
        std::function<engine::Component*(engine::GameObject&)> find;
        std::function<void(engine::Component&)> setContent;
    };
    struct Deferred {
        Request request;
        int sequence = 0;
    };

    int AddRequest(Request request, int sequence);
    static void StopMotions(const RollItem& item);

    std::map<std::type_index, std::vector<RollItem>> cachedItems;
    std::vector<RollItem> itemList;
    int m_curSequence{0};
    std::deque<Deferred> laterQueue;
};

}  // namespace kestrow::ui
