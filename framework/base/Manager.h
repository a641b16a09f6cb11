#pragma once

#include <memory>

#include "framework/base/AbstractManager.h"

namespace kestrow::framework {

// A manager with a process-wide instance. The instance is shared with the registry that
// holds it, so dropping it here never frees an object the registry still walks.
template <typename T>
class Manager : public AbstractManager {
public:
    static T* instance() noexcept { return s_instance.get(); }
    static const std::shared_ptr<T>& sharedInstance() noexcept { return s_instance; }

    static std::shared_ptr<T> CreateInstance() {
        if (!s_instance) {
            s_instance = std::make_shared<T>();
            s_instance->OnInit();
        }
        return s_instance;
    }

    static void DestroyInstance() {
        if (s_instance) {
            auto keep = s_instance;
            keep->OnDestroy();
            s_instance.reset();
        }
    }

    void Destroy() override { DestroyInstance(); }

private:
    static inline std::shared_ptr<T> s_instance;
};

}  // namespace kestrow::framework
