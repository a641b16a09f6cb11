#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <memory>

#include "net/pool/MessagePools.h"
#include "net/pool/MessagePtr.h"
#include "net/pool/ProtoPool.h"

namespace kestrow::net {

template <class T = void>
class ProtoPoolManager;

// The calls on pooled messages, on the pools a caller was handed (its network service's, a
// connection manager's `Pools()`). Without pools (null), nothing is pooled: Create gives a new
// message, and the reference calls behave as for a type without a pool. Main thread; a socket
// thread takes its messages from the pools it was handed (its codec's).
//
// ProtoPoolManager<>: the directory of pooled types, for code holding a message without knowing
// its type.
template <>
class ProtoPoolManager<void> {
public:
    // The actions of a type, or null.
    static PoolActions* Find(MessagePools* pools, const google::protobuf::Descriptor* key) {
        return pools != nullptr ? pools->Find(key) : nullptr;
    }

    // For a pooled type: its add-reference action (the reference id it gives); otherwise 0.
    static int AddReference(MessagePools* pools, const MessagePtr& message, int id) {
        return pools != nullptr ? pools->AddReference(message, id) : 0;
    }
    // For a pooled type: its release action; otherwise nothing.
    static void Release(MessagePools* pools, const MessagePtr& message, int id) {
        if (pools != nullptr) {
            pools->Release(message, id);
        }
    }

    // Releases that matched no reference (a bug of the caller; each is also logged).
    static int UnbalancedReleases(const MessagePools* pools) {
        return pools != nullptr ? pools->UnbalancedReleases() : 0;
    }
};

// Pool and reference counting of one message type T (MessageTypePool<T> of the given pools).
template <class T>
class ProtoPoolManager : public ProtoPoolManager<void> {
public:
    // Installs the pool of T (see MessageTypePool<T>::SetPool); nothing without pools.
    static void SetPool(MessagePools* pools, std::shared_ptr<ProtoPool<T>> pool) {
        if (pools != nullptr) {
            pools->Of<T>().SetPool(std::move(pool));
        }
    }
    static std::shared_ptr<ProtoPool<T>> Pool(const MessagePools* pools) {
        MessageTypePool<T>* typed = Typed(pools);
        return typed != nullptr ? typed->Pool() : nullptr;
    }

    // A message from the installed pool, or a new one.
    static std::shared_ptr<T> Create(MessagePools* pools) {
        return pools != nullptr ? pools->Create<T>() : std::make_shared<T>();
    }

    static bool useSharedPtr(const MessagePools* pools) {
        MessageTypePool<T>* typed = Typed(pools);
        return typed != nullptr && typed->useSharedPtr();
    }
    static void setUseSharedPtr(MessagePools* pools, bool value) {
        if (pools != nullptr) {
            pools->Of<T>().setUseSharedPtr(value);
        }
    }

    // The reference id taken (a new one for 0); without pools no id is given, so 0 stays 0.
    static int IncReference(MessagePools* pools, const std::shared_ptr<T>& message, int requestID) {
        return pools != nullptr ? pools->Of<T>().IncReference(message, requestID) : requestID;
    }
    // Throws std::invalid_argument for id 0, with or without pools.
    static void Release(const MessagePools* pools, const std::shared_ptr<T>& t, int requestID) {
        MessageTypePool<T>::ThrowOnNoId(requestID);
        if (MessageTypePool<T>* typed = Typed(pools)) {
            typed->Release(t, requestID);
        }
    }

    // Live reference ids of T (for diagnostics and tests).
    static std::size_t ReferenceCount(const MessagePools* pools) {
        MessageTypePool<T>* typed = Typed(pools);
        return typed != nullptr ? typed->ReferenceCount() : 0;
    }
    static int UseCount(const MessagePools* pools, int requestID) {
        MessageTypePool<T>* typed = Typed(pools);
        return typed != nullptr ? typed->UseCount(requestID) : 0;
    }

private:
    static MessageTypePool<T>* Typed(const MessagePools* pools) {
        return pools != nullptr ? pools->Find<T>() : nullptr;
    }
};

}  // namespace kestrow::net
