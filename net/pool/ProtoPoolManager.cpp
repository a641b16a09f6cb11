#include "net/pool/ProtoPoolManager.h"

#include <unordered_map>

#include "engine/ThreadSafety.h"
#include "framework/base/FrameworkLog.h"

namespace kestrow::net {

struct ProtoPoolManager<void>::Directory {
    engine::SharedMutex lock;
    std::unordered_map<const google::protobuf::Descriptor*, PoolActions> actions KESTROW_GUARDED_BY(lock);
    std::atomic<int> unbalanced{0};
};

ProtoPoolManager<void>::Directory& ProtoPoolManager<void>::Dir() {
    static auto* s_directory = new Directory();
    return *s_directory;
}

void ProtoPoolManager<void>::Add(const google::protobuf::Descriptor* key, PoolActions actions) {
    Directory& dir = Dir();
    engine::WriterLock lock(dir.lock);
    dir.actions[key] = actions;
}

std::optional<PoolActions> ProtoPoolManager<void>::Find(const google::protobuf::Descriptor* key) {
    Directory& dir = Dir();
    engine::ReaderLock lock(dir.lock);
    auto it = dir.actions.find(key);
    if (it == dir.actions.end()) {
        return std::nullopt;
    }
    return it->second;
}

int ProtoPoolManager<void>::AddReference(const MessagePtr& message, int id) {
    if (!message) {
        return 0;
    }
    const auto actions = Find(message->GetDescriptor());
    return actions ? actions->addReference(message, id) : 0;
}

void ProtoPoolManager<void>::Release(const MessagePtr& message, int id) {
    if (!message) {
        return;
    }
    if (const auto actions = Find(message->GetDescriptor())) {
        actions->release(message, id);
    }
}

int ProtoPoolManager<void>::UnbalancedReleases() {
    return Dir().unbalanced.load();
}

void ProtoPoolManager<void>::ReportUnbalancedRelease(const std::string& what) {
    Dir().unbalanced.fetch_add(1);
    framework::LogFrameworkError("ProtoPoolManager: " + what);
}

}  // namespace kestrow::net
