#pragma once
// The life of an owner that is not an engine object (engine objects hand out engine::Handle), as
// seen by what may outlive it: a loader's callback, a table of a closed script runtime, a task
// queued by a transport thread. The owner holds a LifetimeToken; an observer keeps a LifetimeWatch
// taken from it, which reads expired once the token has ended (Expire, or the owner's destruction).
// A watch says only whether the owner is still there; it never keeps the owner alive.

#include <memory>

namespace kestrow::framework {

class LifetimeWatch {
public:
    LifetimeWatch() = default;  // expired

    bool Expired() const noexcept { return m_block.expired(); }
    explicit operator bool() const noexcept { return !Expired(); }
    void Reset() noexcept { m_block.reset(); }

private:
    friend class LifetimeToken;
    explicit LifetimeWatch(std::weak_ptr<const char> block) : m_block(std::move(block)) {}

    std::weak_ptr<const char> m_block;
};

class LifetimeToken {
public:
    LifetimeToken() = default;
    // A copied or moved owner is another owner: it gets a token of its own, and the watches of the
    // source keep following the source.
    LifetimeToken(const LifetimeToken& /*other*/) {}
    LifetimeToken& operator=(const LifetimeToken& /*other*/) { return *this; }
    ~LifetimeToken() = default;

    // A watch of this token; an expired one once the token has ended.
    LifetimeWatch Watch() const { return LifetimeWatch(m_block); }
    // Ends the token before its owner goes (a runtime closed but not yet destroyed); for good.
    void Expire() noexcept { m_block.reset(); }
    bool Expired() const noexcept { return m_block == nullptr; }

private:
    std::shared_ptr<const char> m_block = std::make_shared<const char>('\0');
};

}  // namespace kestrow::framework
