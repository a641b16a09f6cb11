#pragma once
// Weak handles to scene objects and components. Every engine object owns a small shared control
// block; a handle shares the block, and the block is cleared when the object is destroyed, so a
// handle reads empty from then on. Copying a handle costs one reference-count increment.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace kestrow::engine {

class Object;

namespace detail {
struct HandleBlock {
    Object* target = nullptr;
};
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}               // NOLINT
    Handle(T* object);                      // NOLINT: made from what GetComponent returns
    Handle(T& object) : Handle(&object) {}  // NOLINT

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : m_block(other.Block()) {}  // NOLINT

    // The target, or nullptr once it has been destroyed.
    T* Get() const {
        if (!m_block || m_block->target == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(m_block->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_block.reset(); }

    const std::shared_ptr<detail::HandleBlock>& Block() const { return m_block; }

    // Two handles are equal when they were made from the same object (or are both unset).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return m_block == other.Block();
    }
    // Compared with nullptr, a handle is "null" when unset or when its target is gone.
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend Handle<U> MakeHandleFromBlock(std::shared_ptr<detail::HandleBlock> block);
    explicit Handle(std::shared_ptr<detail::HandleBlock> block) : m_block(std::move(block)) {}

    std::shared_ptr<detail::HandleBlock> m_block;
};

template <class U>
Handle<U> MakeHandleFromBlock(std::shared_ptr<detail::HandleBlock> block) {
    return Handle<U>(std::move(block));
}

// Checked downcast: empty when the target is gone or is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& handle) {
    T* target = handle.Get();
    if (target == nullptr || dynamic_cast<U*>(target) == nullptr) {
        return {};
    }
    return MakeHandleFromBlock<U>(handle.Block());
}

}  // namespace kestrow::engine

template <class T>
struct std::hash<kestrow::engine::Handle<T>> {
    std::size_t operator()(const kestrow::engine::Handle<T>& h) const noexcept {
        return std::hash<const void*>()(h.Block().get());
    }
};
