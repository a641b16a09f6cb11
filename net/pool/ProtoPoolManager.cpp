#include "net/pool/ProtoPoolManager.h"

#include <unordered_map>

#include "framework/base/FrameworkLog.h"

namespace kestrow::net {

struct ProtoPoolManager<void>::Directory {
    std::shared_mutex lock;
    std::unordered_map<const google::protobuf::Descriptor*, PoolActions> actions;
    std::atomic<int> unbalanced{0};
};

ProtoPoolManager<void>::Directory& ProtoPoolManager<void>::Dir() {
    static auto* s_directory = new Directory();
    return *s_directory;
}

void ProtoPoolManager<void>::Add(const google::protobuf::Descriptor* key, PoolActions actions) {
    std::unique_lock lock(Dir().lock);
    Dir().actions[key] = actions;
}

std::optional<PoolActions> ProtoPoolManager<void>::Find(const google::protobuf::Descriptor* key) {
    std::shared_lock lock(Dir().lock);
    auto it = Dir().actions.find(key);
    if (it == Dir().actions.end()) {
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
