#pragma once
// Copies of one template scene object kept for reuse (effects, sound sources, badges). The pool
// grows in steps up to a maximum; when full it either makes extra copies or takes back the
// oldest object in use; deactivation and re-parenting of returned objects can wait for a late
// step of the frame.
//
// Ownership: the engine owns every copy; the pool keeps handles. A taker gets a Lease, which
// reads empty once the object is given back, taken back by the pool or destroyed, so a holder
// whose object was taken back can never drive it together with its new holder; the pool also
// calls the holder's take-back callback then. Handing out and taking back allocate nothing once
// the pool has grown. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/collections/PooledLinkedList.h"

namespace kestrow::app {

class SceneObjectPool {
    struct LeaseBlock;

public:
    // One holder's hold on a pooled object.
    class Lease {
    public:
        Lease() = default;
        // The object while this lease holds it, else nullptr.
        engine::GameObject* Get() const;
        engine::GameObject* operator->() const { return Get(); }
        engine::GameObject& operator*() const { return *Get(); }
        explicit operator bool() const { return Get() != nullptr; }

    private:
        friend class SceneObjectPool;
        Lease(std::shared_ptr<const LeaseBlock> block, std::uint64_t generation)
            : m_block(std::move(block)), m_generation(generation) {}

        std::shared_ptr<const LeaseBlock> m_block;
        std::uint64_t m_generation = 0;
    };

    // Called when the pool takes the object back from its holder to hand it to another.
    using TakenBack = std::function<void()>;

    explicit SceneObjectPool(engine::Handle<engine::GameObject> templ, int expendCount = 3, int maxCount = 20,
                             bool dontCreateWhenExceeded = false, bool changeActive = true,
                             bool changeActiveLate = false, bool changeParentLate = false);
    SceneObjectPool(engine::Handle<engine::Transform> root, engine::Handle<engine::GameObject> templ,
                    int expendCount = 3, int maxCount = 20, bool dontCreateWhenExceeded = false,
                    bool changeActive = true, bool changeActiveLate = false, bool changeParentLate = false);
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;
    ~SceneObjectPool();

    // Each value is replaced only when the new one is greater than 0.
    void ChangeCount(int expendCount, int maxCount);
    // One growth step: up to expendCount new idle copies, never beyond maxCount.
    void CheckPoolSize();

    // An object for the caller, or an empty lease without a template. `onTakenBack` is called
    // if the pool later takes this object back without the caller releasing it.
    Lease Get(TakenBack onTakenBack = {});
    // Gives the leased object back; a lease that no longer holds its object changes nothing.
    void Release(const Lease& lease);
    // Gives an object back by itself. nullptr drops in-use entries whose object is gone; an
    // object that is not from this pool is destroyed at the end of the frame.
    void Release(engine::GameObject* object);
    // Destroys every pooled object at once and empties the pool; it grows again on demand.
    void Destroy();

    int GetCurrentCount() const { return GetIdleCount() + GetUsingCount(); }
    int GetIdleCount() const { return m_idlesQueue.Count(); }
    int GetUsingCount() const { return m_usingList.Count(); }

    // The deferred deactivation (and re-parenting) of idle objects; the owner calls it once per
    // frame, late in the frame. Does something only with changeActive and changeActiveLate.
    void ChangeActiveLate();

private:
    struct LeaseBlock {
        engine::Handle<engine::GameObject> object;
        std::uint64_t generation = 0;  // moves on each time the object changes hands
        const SceneObjectPool* pool = nullptr;
    };
    enum class State { Idle, InUse };
    struct Slot {
        int instanceId = 0;
        std::shared_ptr<LeaseBlock> lease;
        State state = State::Idle;
        framework::LinkedListNode<Slot*>* usingNode = nullptr;
        TakenBack onTakenBack;
    };

    Slot& MakeCopy();
    engine::GameObject* ObjectOf(const Slot& slot) const { return slot.lease->object.Get(); }
    Slot* FindSlot(const engine::GameObject& object);
    // Steps 3 to 5 of a release for an object of this pool.
    void ReleaseSlot(Slot& slot);
    void DropFromUsing(Slot& slot);
    void Forget(Slot& slot);
    void PurgeGoneInUse();

    framework::PooledLinkedList<Slot*> m_idlesQueue;         // oldest returned first
    framework::PooledLinkedList<Slot*> m_usingList;          // in hand-out order, oldest first
    std::unordered_map<int, std::unique_ptr<Slot>> m_slots;  // by the object's instance id
    int m_expendCount;
    int m_maxCount;
    engine::Handle<engine::GameObject> m_template;
    engine::Handle<engine::Transform> m_root;
    bool m_dontCreateWhenExceeded;
    bool m_changeActive;
    bool m_changeActiveLate;
    bool m_changeParentLate;
};

}  // namespace kestrow::app
