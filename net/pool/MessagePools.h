#pragma once

#include <google/protobuf/message.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ThreadSafety.h"
#include "net/pool/MessagePtr.h"
#include "net/pool/ProtoPool.h"

namespace kestrow::net {

template <class T>
class MessageTypePool;

// What the pools of one message type do for code that holds a message without knowing its type.
// The directory finds them by the message's own C++ type, so they are only ever handed messages
// of that type.
class PoolActions {
public:
    virtual ~PoolActions() = default;
    // A message from the type's installed pool, else a new one. Any thread.
    virtual MessagePtr CreateAny() = 0;
    // The reference calls of the type (MessageTypePool<T>::IncReference, Release). Main thread.
    virtual int AddReferenceAny(const MessagePtr& message, int id) = 0;
    virtual void ReleaseAny(const MessagePtr& message, int id) = 0;
    // Uninstalls the pool and forgets every reference id. Main thread.
    virtual void Reset() = 0;
};

// The received-message pools of one network service: per message type its pool, its counting
// switch and its table of reference ids, found by the type's descriptor (a codec naming what to
// make) or by a message's own C++ type (a holder of the message). The connection manager
// owns one and hands it to the codecs it makes, so socket threads take received messages from
// it; whoever installs pools or takes references is handed the same (ProtoPoolManager).
//
// A pooled message never needs its MessagePools: it holds the pool it came from and goes back to
// it whenever its last holder lets go, also after the MessagePools is gone. Types are only ever
// added, so a reader finds them without a lock.
class MessagePools {
public:
    MessagePools() = default;
    MessagePools(const MessagePools&) = delete;
    MessagePools& operator=(const MessagePools&) = delete;
    ~MessagePools();

    // T's pools, made on first use. Throws std::length_error when the directory is full.
    template <class T>
    MessageTypePool<T>& Of() {
        if (MessageTypePool<T>* found = Find<T>()) {
            return *found;
        }
        return static_cast<MessageTypePool<T>&>(
            Add(T::descriptor(), typeid(T), std::make_unique<MessageTypePool<T>>(*this)));
    }
    // T's pools, or null. Any thread.
    template <class T>
    MessageTypePool<T>* Find() const {
        return static_cast<MessageTypePool<T>*>(Find(T::descriptor()));
    }
    // The actions of a type, or null. Any thread.
    PoolActions* Find(const google::protobuf::Descriptor* type) const;
    // The actions of the message's own type, or null: a message is asked its C++ type, which
    // costs a read of its vtable, where asking its descriptor costs a call into the runtime.
    // Any thread.
    PoolActions* FindOf(const google::protobuf::Message& message) const;

    // A T from its installed pool, or a new one. Any thread.
    template <class T>
    std::shared_ptr<T> Create() {
        MessageTypePool<T>* pools = Find<T>();
        return pools != nullptr ? pools->Create() : std::make_shared<T>();
    }

    // For a type with pools: its add-reference (the reference id it gives); otherwise 0. Main
    // thread.
    int AddReference(const MessagePtr& message, int id);
    // For a type with pools: its release; otherwise nothing. Main thread.
    void Release(const MessagePtr& message, int id);

    // The network service's teardown: uninstalls every pool and forgets every reference id, so
    // what only an id held goes back now, and a codec that still holds these pools on a socket
    // thread takes new messages from then on. Main thread.
    void Reset();

    // Releases that matched no reference (a bug of the caller; each is also logged). Any thread.
    int UnbalancedReleases() const { return m_unbalanced.load(); }
    void ReportUnbalancedRelease(const std::string& what);

private:
    // Open addressing over a fixed table: a few pooled types at a time, far below its size.
    static constexpr std::size_t kCellBits = 8;
    static constexpr std::size_t kCells = std::size_t{1} << kCellBits;

    // A cell's actions are stored before its key, so a reader that finds the key finds them.
    template <class Key>
    struct Cell {
        std::atomic<const Key*> key{nullptr};
        std::atomic<PoolActions*> actions{nullptr};
    };
    template <class Key>
    using Cells = std::array<Cell<Key>, kCells>;

    // Stores `made` under its descriptor and C++ type unless another thread stored the type
    // first; answers the stored.
    PoolActions& Add(const google::protobuf::Descriptor* type, const std::type_info& cppType,
                     std::unique_ptr<PoolActions> made);
    template <class Key>
    static PoolActions* Probe(const Cells<Key>& cells, const Key* key);
    template <class Key>
    static void Store(Cells<Key>& cells, const Key* key, PoolActions& actions);

    engine::Mutex m_addLock;
    std::vector<std::unique_ptr<PoolActions>> m_owned KESTROW_GUARDED_BY(m_addLock);
    Cells<google::protobuf::Descriptor> m_byDescriptor;
    Cells<std::type_info> m_byType;
    std::atomic<int> m_unbalanced{0};
};

// Pool and reference counting of message type T in one MessagePools.
//
// Received messages of T come from the installed pool (Create). Every holder keeps a
// MessagePtr; the message goes back to its pool when the last one is dropped. The reference
// ids (IncReference/Release by id) are the dispatcher's and the death replay's way to keep a
// message by number: each id holds the message until its count drops to 0. Counting is always
// on for pooled types; a release that matches no reference is reported and changes nothing.
// The id table and counters are used on the main thread only.
template <class T>
class MessageTypePool final : public PoolActions {
public:
    explicit MessageTypePool(MessagePools& owner) : m_owner(owner) {}

    // Installs the pool of T (replacing an earlier one; messages out return to the pool they
    // came from). Any thread.
    void SetPool(std::shared_ptr<ProtoPool<T>> pool) {
        m_installed.store(pool != nullptr, std::memory_order_release);
        m_pool.store(std::move(pool));
    }
    std::shared_ptr<ProtoPool<T>> Pool() const { return m_pool.load(); }

    // A message from the installed pool, or a new one without a pool. Any thread. The pooled
    // message's reference lives in its slot, and the slot goes back to the pool once the last
    // holder (and the last weak observer, if any) lets go: one pool lock to take, one to return.
    std::shared_ptr<T> Create() {
        std::shared_ptr<ProtoPool<T>> pool = Pool();
        if (!pool) {
            return std::make_shared<T>();
        }
        std::unique_ptr<Slot> slot = pool->Get();
        T* message = slot->Renew();
        slot->SetHome(std::move(pool));
        return std::shared_ptr<T>(message, KeepInSlot{}, SlotAllocator<T>(slot.release()));
    }

    bool useSharedPtr() const { return m_useSharedPtr; }
    // A change restarts the reference ids at 1 and forgets every recorded reference (dropping
    // what only those references held). Counting itself stays on.
    void setUseSharedPtr(bool value) {
        if (m_useSharedPtr == value) {
            return;
        }
        m_useSharedPtr = value;
        m_requestID = 0;
        std::vector<Entry> dropped;
        dropped.swap(m_references);
    }

    // Takes a reference under `requestID`, or under a new id (1, 2, 3, ... per type) when it
    // is 0; answers the id. Without a pool nothing is recorded.
    int IncReference(const std::shared_ptr<T>& message, int requestID) { return Take(message, requestID); }

    // Drops one reference of `requestID`; the entry goes when its count reaches 0. Throws
    // std::invalid_argument for id 0.
    void Release(const std::shared_ptr<T>& t, int requestID) { Drop(t, requestID); }

    // Room for `count` reference ids at once, so taking them allocates nothing. Main thread.
    void ReserveReferences(std::size_t count) { m_references.reserve(count); }

    // Live reference ids of T (for diagnostics and tests).
    std::size_t ReferenceCount() const { return m_references.size(); }
    int UseCount(int requestID) const {
        const Entry* entry = FindEntry(requestID);
        return entry != nullptr ? entry->useCount : 0;
    }

    // The one check of a release's id, also for releases that find no pools.
    static void ThrowOnNoId(int requestID) {
        if (requestID == 0) {
            throw std::invalid_argument("request id can't be 0!!!");
        }
    }

    // The directory's actions, which are only ever handed a T. They keep the untyped pointer
    // they are given: a typed copy would cost two more count changes per call.
    MessagePtr CreateAny() override { return Create(); }
    int AddReferenceAny(const MessagePtr& message, int id) override {
        return message ? Take(message, id) : 0;
    }
    void ReleaseAny(const MessagePtr& message, int id) override {
        if (message) {
            Drop(message, id);
        }
    }
    void Reset() override {
        SetPool(nullptr);
        std::vector<Entry> dropped;
        dropped.swap(m_references);
    }

private:
    struct Entry {
        int id;
        MessagePtr message;  // a T
        int useCount;
    };

    // IncReference and Release for a T held typed or untyped.
    template <class Ptr>
    int Take(const Ptr& message, int requestID) {
        if (requestID == 0) {
            // The id wraps (through the negatives) as a 32-bit count would, but never to 0,
            // which means "no id".
            m_requestID = static_cast<int>(static_cast<unsigned>(m_requestID) + 1u);
            if (m_requestID == 0) {
                m_requestID = 1;
            }
            requestID = m_requestID;
        }
        if (!message || !Installed()) {
            return requestID;
        }
        if (Entry* entry = FindEntry(requestID)) {
            if (entry->message != message) {
                m_owner.ReportUnbalancedRelease("reference id " + std::to_string(requestID) + " of " +
                                                T::descriptor()->name() + " taken for another message");
                return requestID;
            }
            ++entry->useCount;
        } else {
            m_references.push_back(Entry{requestID, message, 1});
        }
        return requestID;
    }

    template <class Ptr>
    void Drop(const Ptr& t, int requestID) {
        ThrowOnNoId(requestID);
        if (!Installed()) {
            return;
        }
        Entry* entry = FindEntry(requestID);
        if (entry == nullptr || (t && entry->message != t)) {
            m_owner.ReportUnbalancedRelease("release of " + std::string(T::descriptor()->name()) +
                                            " without a reference under id " + std::to_string(requestID));
            return;
        }
        if (--entry->useCount > 0) {
            return;
        }
        MessagePtr last = std::move(entry->message);
        *entry = std::move(m_references.back());
        m_references.pop_back();
        // `last` goes out of scope here: if it was the final holder, the message returns.
    }

    using Slot = typename ProtoPool<T>::Slot;

    // The message lives on in its slot after its last holder; the slot is renewed when it is
    // next handed out.
    struct KeepInSlot {
        void operator()(T*) const noexcept {}
    };

    // Places the reference's control block in the slot and gives the slot back to its home pool
    // when the block is freed, after the control block is gone, so the next taker of the slot
    // never meets a block still in use. The slot holds its pool while it is out, so a message
    // held past its pools (and past the MessagePools) still has a pool to go back to; the
    // allocator itself is a bare pointer, copied without touching any count.
    template <class U>
    struct SlotAllocator {
        using value_type = U;
        template <class V>
        struct rebind {
            using other = SlotAllocator<V>;
        };

        explicit SlotAllocator(Slot* s) noexcept : slot(s) {}
        template <class V>
        SlotAllocator(const SlotAllocator<V>& other) noexcept : slot(other.slot) {}

        U* allocate(std::size_t n) {
            static_assert(sizeof(U) <= Slot::kCounterBytes && alignof(U) <= alignof(std::max_align_t),
                          "the slot's counter storage is too small for the control block");
            if (n != 1) {
                throw std::bad_alloc();
            }
            return static_cast<U*>(slot->CounterStorage());
        }
        void deallocate(U*, std::size_t) noexcept {
            const std::shared_ptr<ProtoPool<T>> home = slot->TakeHome();
            home->Release(std::unique_ptr<Slot>(slot));
        }

        template <class V>
        bool operator==(const SlotAllocator<V>& other) const noexcept {
            return slot == other.slot;
        }

        Slot* slot;
    };

    bool Installed() const { return m_installed.load(std::memory_order_acquire); }

    Entry* FindEntry(int id) {
        for (Entry& entry : m_references) {
            if (entry.id == id) {
                return &entry;
            }
        }
        return nullptr;
    }
    const Entry* FindEntry(int id) const { return const_cast<MessageTypePool*>(this)->FindEntry(id); }

    MessagePools& m_owner;
    engine::SharedSlot<ProtoPool<T>> m_pool;
    std::atomic<bool> m_installed{false};
    bool m_useSharedPtr = false;  // these three: main thread only
    int m_requestID = 0;
    std::vector<Entry> m_references;  // few at a time; kept without per-entry allocation
};

}  // namespace kestrow::net
