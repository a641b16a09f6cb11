#pragma once

#include <memory>
#include <typeindex>

#include "framework/base/AbstractManager.h"

namespace kestrow::framework {

// The registry as the layers below it reach it: its managers and its services (one object of a
// type, not stepped each frame) by type. Each client owns one registry; the current one (set while
// its client builds, steps or takes down its frame, `CurrentScope`) serves the static accessors
// that scripts, patch slots and tables need (Manager<T>::instance(), Singleton<T>::instance()).
// Everything else reaches its own client's registry through the context it was given. Main
// thread only.
class RegistryBase {
public:
    RegistryBase(const RegistryBase&) = delete;
    RegistryBase& operator=(const RegistryBase&) = delete;
    virtual ~RegistryBase() = default;

    // The current registry, or nullptr.
    static RegistryBase* Current() noexcept { return s_current; }

    // Makes `registry` current (the composition root, as its client builds, steps or goes).
    static void MakeCurrent(RegistryBase* registry) noexcept { Point(registry); }

    // Makes a registry current for the scope's lifetime and restores the one before.
    class CurrentScope {
    public:
        explicit CurrentScope(RegistryBase* registry) noexcept : m_previous(s_current) { Point(registry); }
        ~CurrentScope() { Point(m_previous); }
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        RegistryBase* m_previous;
    };

    // The manager registered under `type`, or nullptr.
    virtual AbstractManager* FindManager(std::type_index type) const = 0;
    virtual std::shared_ptr<AbstractManager> FindSharedManager(std::type_index type) const = 0;
    // Registers `manager` under `type` (replacing and destroying one there before).
    virtual void AddManager(std::type_index type, std::shared_ptr<AbstractManager> manager) = 0;
    // Drops the manager under `type` without destroying it; returns it.
    virtual std::shared_ptr<AbstractManager> RemoveManager(std::type_index type) = 0;

    // The service under `type`, or nullptr. Services are freed with the registry.
    virtual void* FindService(std::type_index type) const = 0;
    // Sets the service under `type` (freeing one there before); returns it.
    virtual void* SetService(std::type_index type, std::shared_ptr<void> service) = 0;
    // Drops the service under `type`; returns it.
    virtual std::shared_ptr<void> TakeService(std::type_index type) = 0;

    // The script patches installed in this registry (the scripting layer's table, a service of
    // this registry), or nullptr while none is. Every patchable member's prologue reads it, so it
    // is a plain member rather than a service looked up by type. Set by that table only.
    const void* installedPatches() const noexcept { return m_installedPatches; }
    // The current registry's installedPatches(), null while none is current: one read for the
    // prologue whether or not a registry lives.
    static const void* CurrentInstalledPatches() noexcept { return *s_currentPatches; }
    void SetInstalledPatches(const void* table) noexcept { m_installedPatches = table; }

    // The table manager of this registry (a service), kept here once a read has found it so that
    // every row and constant read is a slot read rather than a look-up by type. Set and cleared by
    // the table manager only.
    void* cachedTables() const noexcept { return m_cachedTables; }
    void SetCachedTables(void* tables) noexcept { m_cachedTables = tables; }

protected:
    RegistryBase() = default;

    // The slot of the registry a bare test makes without a client (GameFacade::CreateInstance):
    // owned here and current until it is taken back.
    static void SetCurrent(std::unique_ptr<RegistryBase> registry) noexcept {
        s_owned = std::move(registry);
        Point(s_owned.get());
    }
    static std::unique_ptr<RegistryBase> TakeCurrent() noexcept {
        if (s_current == s_owned.get()) {
            Point(nullptr);
        }
        return std::move(s_owned);
    }
    static RegistryBase* OwnedCurrent() noexcept { return s_owned.get(); }

private:
    static void Point(RegistryBase* registry) noexcept {
        s_current = registry;
        s_currentPatches = registry != nullptr ? &registry->m_installedPatches : &kNoPatches;
    }

    static constexpr const void* kNoPatches = nullptr;
    static inline RegistryBase* s_current = nullptr;
    static inline const void* const* s_currentPatches = &kNoPatches;
    static inline std::unique_ptr<RegistryBase> s_owned;
    const void* m_installedPatches = nullptr;
    void* m_cachedTables = nullptr;
};

}  // namespace kestrow::framework
