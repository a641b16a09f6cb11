/*
 * Hands out copies of a template object and tracks each through a Slot owned by m_slots. Between
 * calls a tracked slot sits, as a raw pointer, in either m_idlesQueue or m_usingList, so it has to
 * leave its list before it is freed. Get moves a slot from idle to in use, growing the pool or
 * taking back the oldest when none is idle; ReleaseSlot moves it back. Raising the generation in
 * the shared LeaseBlock is what makes earlier leases read empty.
 */
#include "app/util/SceneObjectPool.h"

#include <algorithm>
#include <utility>

namespace kestrow::app {

using engine::GameObject;
using engine::Handle;
using engine::Object;
using engine::Transform;

GameObject* SceneObjectPool::Lease::Get() const {
    if (!m_block || m_block->generation != m_generation) {
        return nullptr;
    }
    return m_block->object.Get();
}

SceneObjectPool::SceneObjectPool(Handle<GameObject> templ, int expendCount, int maxCount,
                                 bool dontCreateWhenExceeded, bool changeActive, bool changeActiveLate,
                                 bool changeParentLate)
    : SceneObjectPool(Handle<Transform>(), std::move(templ), expendCount, maxCount, dontCreateWhenExceeded,
                      changeActive, changeActiveLate, changeParentLate) {}

SceneObjectPool::SceneObjectPool(Handle<Transform> root, Handle<GameObject> templ, int expendCount,
                                 int maxCount, bool dontCreateWhenExceeded, bool changeActive,
                                 bool changeActiveLate, bool changeParentLate)
    : m_expendCount(expendCount),
      m_maxCount(maxCount),
      m_template(std::move(templ)),
      m_root(std::move(root)),
      m_dontCreateWhenExceeded(dontCreateWhenExceeded),
      m_changeActive(changeActive),
      m_changeActiveLate(changeActiveLate),
      m_changeParentLate(changeParentLate) {}

SceneObjectPool::~SceneObjectPool() {
    // The copies stay in the scene with whoever holds them; leases keep reading them.
    m_usingList.Clear();
    m_idlesQueue.Clear();
}

// A lower maximum removes nothing by itself; the surplus goes as objects are released. With 8 in
// use, none idle and the maximum cut to 5, the next three releases destroy their objects and later
// ones are kept.
void SceneObjectPool::ChangeCount(int expendCount, int maxCount) {
    if (expendCount > 0) {
        m_expendCount = expendCount;
    }
    if (maxCount > 0) {
        m_maxCount = maxCount;
    }
}

// The new slot is in neither list, so the caller has to place it. The maximum is not checked here,
// which lets Get go past it.
SceneObjectPool::Slot& SceneObjectPool::MakeCopy() {
    GameObject& copy = Object::Instantiate(*m_template);
    if (Transform* root = m_root.Get()) {
        copy.transform().SetParent(root, true);
    }
    auto slot = std::make_unique<Slot>();
    slot->instanceId = copy.GetInstanceID();
    slot->lease = std::make_shared<LeaseBlock>();
    slot->lease->object = copy.GetHandle();
    slot->lease->pool = this;
    Slot& made = *slot;
    m_slots.emplace(made.instanceId, std::move(slot));
    return made;
}

void SceneObjectPool::CheckPoolSize() {
    if (!m_template || GetCurrentCount() >= m_maxCount) {
        return;
    }
    const int count = std::min(m_expendCount, m_maxCount - GetCurrentCount());
    for (int i = 0; i < count; ++i) {
        Slot& slot = MakeCopy();
        if (m_changeActive && !m_changeActiveLate) {
            ObjectOf(slot)->SetActive(false);
        }
        slot.state = State::Idle;
        m_idlesQueue.AddLast(&slot);
    }
}

SceneObjectPool::Lease SceneObjectPool::Get(TakenBack onTakenBack) {
    if (!m_template) {
        return {};
    }
    if (m_idlesQueue.Count() == 0) {
        CheckPoolSize();
    }
    TakenBack toldHolder;
    if (m_idlesQueue.Count() == 0 && m_dontCreateWhenExceeded && m_usingList.Count() > 0) {
        Slot& oldest = *m_usingList.First()->Value();
        // Moved out first, because ReleaseSlot clears the callback and may free the slot.
        toldHolder = std::move(oldest.onTakenBack);
        if (ObjectOf(oldest) != nullptr) {
            // Normally this queues the object as idle for the loop below; if the maximum was
            // lowered it is destroyed instead and MakeCopy supplies another.
            ReleaseSlot(oldest);
        } else {
            PurgeGoneInUse();
        }
    }
    Slot* slot = nullptr;
    while (m_idlesQueue.Count() > 0) {
        Slot* head = m_idlesQueue.First()->Value();
        m_idlesQueue.RemoveFirst();
        if (ObjectOf(*head) != nullptr) {
            slot = head;
            break;
        }
        Forget(*head);  // destroyed by someone else while idle
    }
    if (slot == nullptr) {
        // No idle copy is left alive. This one may exceed the maximum; it is destroyed on release
        // if the pool is still over.
        slot = &MakeCopy();
    }
    slot->state = State::InUse;
    slot->usingNode = m_usingList.AddLast(slot);
    slot->onTakenBack = std::move(onTakenBack);
    GameObject* object = ObjectOf(*slot);
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    // Built before the callback runs: the callback may release this object or free its slot, and
    // the lease then reads empty.
    Lease lease(slot->lease, slot->lease->generation);
    // Told last, so the callback sees the pool settled and may use it.
    if (toldHolder) {
        toldHolder();
    }
    return lease;
}

void SceneObjectPool::Release(const Lease& lease) {
    // A stale lease has to stop here, since passing its nullptr on would run the purge in the
    // other overload.
    if (!lease.m_block || lease.m_block->pool != this || lease.Get() == nullptr) {
        return;
    }
    Release(lease.Get());
}

void SceneObjectPool::Release(GameObject* object) {
    if (object == nullptr) {
        PurgeGoneInUse();
        return;
    }
    Slot* slot = FindSlot(*object);
    if (slot == nullptr) {
        Object::Destroy(object);
        return;
    }
    ReleaseSlot(*slot);
}

// Callers make sure the object is alive, as it is used without a null check. A slot that is
// already idle skips the first block, so a second release cannot queue it twice.
void SceneObjectPool::ReleaseSlot(Slot& slot) {
    GameObject* object = ObjectOf(slot);
    if (slot.state == State::InUse) {
        ++slot.lease->generation;  // the holder's lease reads empty from here on
        slot.onTakenBack = nullptr;
        DropFromUsing(slot);
        // The slot is in neither list now, so + 1 counts it again: with a maximum of 20 and 20
        // others tracked, 21 > 20 and the object is destroyed.
        if (GetCurrentCount() + 1 > m_maxCount) {
            Object::Destroy(object);
            Forget(slot);
        } else {
            slot.state = State::Idle;
            m_idlesQueue.AddLast(&slot);
        }
    }
    // The slot may have been freed above, so from here on the code uses `object` alone.
    if (m_changeActive && !m_changeActiveLate && object->activeSelf()) {
        object->SetActive(false);
    }
    if (Transform* root = m_root.Get(); root != nullptr && !m_changeParentLate) {
        object->transform().SetParent(root, true);
    }
}

void SceneObjectPool::Destroy() {
    for (Slot* slot : m_usingList) {
        if (GameObject* object = ObjectOf(*slot)) {
            Object::DestroyImmediate(object);
        }
    }
    for (Slot* slot : m_idlesQueue) {
        if (GameObject* object = ObjectOf(*slot)) {
            Object::DestroyImmediate(object);
        }
    }
    // Leases share these blocks and can outlive the slots, so the generations have to move on
    // before the slots are freed.
    for (auto& [id, slot] : m_slots) {
        ++slot->lease->generation;
    }
    m_usingList.Clear();
    m_idlesQueue.Clear();
    m_slots.clear();
}

// An object released and handed out again before this call has left the idle queue, so it stays
// active throughout.
void SceneObjectPool::ChangeActiveLate() {
    if (!m_changeActive || !m_changeActiveLate) {
        return;
    }
    Transform* root = m_root.Get();
    for (Slot* slot : m_idlesQueue) {
        GameObject* object = ObjectOf(*slot);
        if (object == nullptr) {
            continue;
        }
        if (object->activeSelf()) {
            object->SetActive(false);
        }
        if (m_changeParentLate && root != nullptr && object->transform().parent() != root) {
            object->transform().SetParent(root, true);
        }
    }
}

SceneObjectPool::Slot* SceneObjectPool::FindSlot(const GameObject& object) {
    const auto found = m_slots.find(object.GetInstanceID());
    return found == m_slots.end() ? nullptr : found->second.get();
}

void SceneObjectPool::DropFromUsing(Slot& slot) {
    if (slot.usingNode != nullptr) {
        m_usingList.Remove(slot.usingNode);
        slot.usingNode = nullptr;
    }
}

// The slot must be out of both lists already, and the caller's reference to it is dead afterwards.
void SceneObjectPool::Forget(Slot& slot) {
    ++slot.lease->generation;
    m_slots.erase(slot.instanceId);  // frees the slot
}

void SceneObjectPool::PurgeGoneInUse() {
    auto* node = m_usingList.First();
    while (node != nullptr) {
        // Read before Remove, which gives up the node.
        auto* next = node->Next();
        Slot& slot = *node->Value();
        if (ObjectOf(slot) == nullptr) {
            m_usingList.Remove(node);
            slot.usingNode = nullptr;
            Forget(slot);
        }
        node = next;
    }
}

}  // namespace kestrow::app
