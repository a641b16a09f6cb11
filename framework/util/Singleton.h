#pragma once

#include <memory>

#include "framework/base/Errors.h"
#include "framework/base/TypeName.h"

namespace kestrow::framework {

// One static instance of a plain class T (T derives from Singleton<T>). Creating again disposes
// and replaces the previous instance. Main thread only.
template <class T>
class Singleton {
public:
    static T* instance() { return s_instance.get(); }

    static T& CreateInstance() {
        if (s_instance) {
            DestoryInstance();
        }
        s_instance = std::make_unique<T>();
        return *s_instance;
    }

    // Disposes the instance (Dispose() when T has one, then destruction) and clears it.
    static void DestoryInstance() {
        if (!s_instance) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + "is not Create before Destory");
        }
        // Dispose still sees itself as the instance; a Dispose that throws keeps it.
        if constexpr (requires(T & t) { t.Dispose(); }) {
            s_instance->Dispose();
        }
        s_instance.reset();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
};

}  // namespace kestrow::framework
