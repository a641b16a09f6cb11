#pragma once

namespace kestrow::framework {

class RegistryBase;

class AbstractManager {
public:
    virtual ~AbstractManager() = default;

    // The registry that now holds the manager: a manager that needs its registry's other
    // members keeps this (as a context) rather than asking for the current registry later.
    virtual void OnAdded(RegistryBase& /*registry*/) {}

    virtual void OnInit() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnUpdate() {}
    // What the registry calls when it drops the manager.
    virtual void Destroy() { OnDestroy(); }
};

}  // namespace kestrow::framework
