#pragma once

#include <google/protobuf/message.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/pool/MessagePtr.h"
#include "net/pool/ProtoPool.h"

namespace kestrow::net {

template <class T = void>
class ProtoPoolManager;

// What a pooled message type registers so that code holding a message without knowing its
// type can create, reference and release it.
// addReference and release take a message of that type: the directory finds the actions by the
// message's own type.
struct PoolActions {
    MessagePtr (*create)() = nullptr;
    int (*addReference)(const MessagePtr& message, int id) = nullptr;
    void (*release)(const MessagePtr& message, int id) = nullptr;
};

// The directory of pooled message types, keyed by message type (ProtoPoolManager<>).
// Written when a proxy installs a pool, read by decoding threads and the dispatcher without a
// lock: entries are only ever added, and a type's actions never change.
template <>
class ProtoPoolManager<void> {
public:
    // Stores the actions of a message type (a constant that outlives every reader). Throws
    // std::length_error when the directory is full.
    static void Add(const google::protobuf::Descriptor* key, const PoolActions* actions);
    // The actions of a type, or null.
    static const PoolActions* Find(const google::protobuf::Descriptor* key);

    // For a pooled type: its add-reference action (the reference id it gives); otherwise 0.
    static int AddReference(const MessagePtr& message, int id);
    // For a pooled type: its release action; otherwise nothing.
    static void Release(const MessagePtr& message, int id);

    // Releases that matched no reference (a bug of the caller; each is also logged).
    static int UnbalancedReleases();
    static void ReportUnbalancedRelease(const std::string& what);

private:
    struct Directory;
    static Directory& Dir();
};

// Pool and reference counting of one message type T.
//
// Received messages of T come from the installed pool (Create). Every holder keeps a
// MessagePtr; the message goes back to its pool when the last one is dropped. The reference
// ids (IncReference/Release by id) are the dispatcher's and the death replay's way to keep a
// message by number: each id holds the message until its count drops to 0. Counting is always
// on for pooled types; a release that matches no reference is reported and changes nothing.
// The id table and counters are used on the main thread only.
template <class T>
class ProtoPoolManager : public ProtoPoolManager<void> {
public:
    // Installs the pool of T (replacing an earlier one; messages out return to the pool they
    // came from) and registers T's actions in the directory.
    static void SetPool(std::shared_ptr<ProtoPool<T>> pool) {
        Shared& state = State();
        state.installed.store(pool != nullptr, std::memory_order_release);
        state.pool.store(std::move(pool), std::memory_order_release);
        ProtoPoolManager<void>::Add(T::descriptor(), &kActions);
    }

    static std::shared_ptr<ProtoPool<T>> Pool() { return State().pool.load(std::memory_order_acquire); }

    // A message from the installed pool, or a new one without a pool. Any thread. The pooled
    // message's reference lives in its slot, and the slot goes back to the pool once the last
    // holder (and the last weak observer, if any) lets go: one pool lock to take, one to return.
    static std::shared_ptr<T> Create() {
        std::shared_ptr<ProtoPool<T>> pool = Pool();
        if (!pool) {
            return std::make_shared<T>();
        }
        std::unique_ptr<Slot> slot = pool->Get();
        T* message = slot->Renew();
        Slot* const taken = slot.release();
        return std::shared_ptr<T>(message, KeepInSlot{}, SlotAllocator<T>(taken, std::move(pool)));
    }

    static bool useSharedPtr() { return State().useSharedPtr; }
    // A change restarts the reference ids at 1 and forgets every recorded reference (dropping
    // what only those references held). Counting itself stays on.
    static void setUseSharedPtr(bool value) {
        auto& s = State();
        if (s.useSharedPtr == value) {
            return;
        }
        s.useSharedPtr = value;
        s.requestID = 0;
        std::vector<Entry> dropped;
        dropped.swap(s.references);
    }

    // Takes a reference under `requestID`, or under a new id (1, 2, 3, ... per type) when it
    // is 0; answers the id. Without a pool nothing is recorded.
    static int IncReference(const std::shared_ptr<T>& message, int requestID) {
        auto& s = State();
        if (requestID == 0) {
            // The id wraps (through the negatives) as a 32-bit count would, but never to 0,
            // which means "no id".
            s.requestID = static_cast<int>(static_cast<unsigned>(s.requestID) + 1u);
            if (s.requestID == 0) {
                s.requestID = 1;
            }
            requestID = s.requestID;
        }
        if (!message || !Installed()) {
            return requestID;
        }
        if (Entry* entry = FindEntry(requestID)) {
            if (entry->message != message) {
                ReportUnbalancedRelease("reference id " + std::to_string(requestID) + " of " +
                                        T::descriptor()->name() + " taken for another message");
                return requestID;
            }
            ++entry->useCount;
        } else {
            s.references.push_back(Entry{requestID, message, 1});
        }
        return requestID;
    }

    // Drops one reference of `requestID`; the entry goes when its count reaches 0.
    static void Release(const std::shared_ptr<T>& t, int requestID) {
        if (requestID == 0) {
            throw std::invalid_argument("request id can't be 0!!!");
        }
        if (!Installed()) {
            return;
        }
        auto& s = State();
        Entry* entry = FindEntry(requestID);
        if (entry == nullptr || (t && entry->message != t)) {
            ReportUnbalancedRelease("release of " + std::string(T::descriptor()->name()) +
                                    " without a reference under id " + std::to_string(requestID));
            return;
        }
        if (--entry->useCount > 0) {
            return;
        }
        std::shared_ptr<T> last = std::move(entry->message);
        *entry = std::move(s.references.back());
        s.references.pop_back();
        // `last` goes out of scope here: if it was the final holder, the message returns.
    }

    // Live reference ids of T (for diagnostics and tests).
    static std::size_t ReferenceCount() { return State().references.size(); }
    static int UseCount(int requestID) {
        const Entry* entry = FindEntry(requestID);
        return entry != nullptr ? entry->useCount : 0;
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<T> message;
        int useCount;
    };

    using Slot = typename ProtoPool<T>::Slot;

    struct Shared {
        std::atomic<std::shared_ptr<ProtoPool<T>>> pool;
        std::atomic<bool> installed{false};
        bool useSharedPtr = false;  // these three: main thread only
        int requestID = 0;
        std::vector<Entry> references;  // few at a time; kept without per-entry allocation
    };

    // The message lives on in its slot after its last holder; the slot is renewed when it is
    // next handed out.
    struct KeepInSlot {
        void operator()(T*) const noexcept {}
    };

    // Places the reference's control block in the slot and gives the slot back to its pool
    // when the block is freed, after the control block is gone, so the next taker of the slot
    // never meets a block still in use.
    template <class U>
    struct SlotAllocator {
        using value_type = U;
        template <class V>
        struct rebind {
            using other = SlotAllocator<V>;
        };

        SlotAllocator(Slot* s, std::shared_ptr<ProtoPool<T>> p) noexcept : slot(s), pool(std::move(p)) {}
        template <class V>
        SlotAllocator(const SlotAllocator<V>& other) noexcept : slot(other.slot), pool(other.pool) {}

        U* allocate(std::size_t n) {
            static_assert(sizeof(U) <= Slot::kCounterBytes && alignof(U) <= alignof(std::max_align_t),
                          "the slot's counter storage is too small for the control block");
            if (n != 1) {
                throw std::bad_alloc();
            }
            return static_cast<U*>(slot->CounterStorage());
        }
        void deallocate(U*, std::size_t) noexcept { pool->Release(std::unique_ptr<Slot>(slot)); }

        template <class V>
        bool operator==(const SlotAllocator<V>& other) const noexcept {
            return slot == other.slot;
        }

        Slot* slot;
        std::shared_ptr<ProtoPool<T>> pool;
    };

    static bool Installed() { return State().installed.load(std::memory_order_acquire); }

    static Shared& State() {
        // Never destroyed: pooled messages may be dropped during static destruction.
        static auto* s_state = new Shared();
        return *s_state;
    }

    static Entry* FindEntry(int id) {
        for (Entry& entry : State().references) {
            if (entry.id == id) {
                return &entry;
            }
        }
        return nullptr;
    }

    // For the directory's actions, which are only ever handed a T (asking a message its type
    // again costs more than the rest of taking a reference).
    static std::shared_ptr<T> Typed(const MessagePtr& message) {
        return std::static_pointer_cast<T>(message);
    }

    static MessagePtr CreateAny() { return Create(); }
    static int AddReferenceAny(const MessagePtr& message, int id) {
        auto typed = Typed(message);
        return typed ? IncReference(typed, id) : 0;
    }
    static void ReleaseAny(const MessagePtr& message, int id) {
        if (auto typed = Typed(message)) {
            Release(typed, id);
        }
    }

    static constexpr PoolActions kActions{&CreateAny, &AddReferenceAny, &ReleaseAny};
};

}  // namespace kestrow::net
