#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"

namespace kestrow::app {

// A named, counted handle with a removal callback: the owner keeps it under `name()` and is
// told when the last holder lets go (unless `neverRemove`), or at once on Remove.
template <class T>
class Reference {
public:
    using RemoveHandler = std::function<void(Reference&)>;

    Reference(std::string name, T held, RemoveHandler onRemoveHandler)
        : value(std::move(held)), m_name(std::move(name)), m_onRemoveHandler(std::move(onRemoveHandler)) {}

    const std::string& name() const { return m_name; }
    std::int32_t ReferenceCount() const { return m_referenceCount; }

    void Increase() { ++m_referenceCount; }
    // The count reaching 0 removes the handle unless neverRemove. A surplus decrease at 0 does
    // nothing: running the handler again would release what another holder still counts.
    void Decrease() {
        if (m_referenceCount == 0) {
            if (!m_surplusLogged) {
                m_surplusLogged = true;
                engine::LogWarning(fmt::format("reference {}: released more often than taken", m_name));
            }
            return;
        }
        --m_referenceCount;
        if (m_referenceCount == 0 && !neverRemove && m_onRemoveHandler) {
            m_onRemoveHandler(*this);
        }
    }
    void Remove() {
        m_referenceCount = 0;
        if (m_onRemoveHandler) {
            m_onRemoveHandler(*this);
        }
    }

    T value;
    bool neverRemove = false;

private:
    std::string m_name;
    RemoveHandler m_onRemoveHandler;
    std::int32_t m_referenceCount = 0;
    bool m_surplusLogged = false;
};

}  // namespace kestrow::app
