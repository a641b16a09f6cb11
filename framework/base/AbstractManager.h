#pragma once

namespace kestrow::framework {

class AbstractManager {
public:
    virtual ~AbstractManager() = default;

    virtual void OnInit() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnUpdate() {}
    // What the registry calls when it drops the manager.
    virtual void Destroy() { OnDestroy(); }
};

}  // namespace kestrow::framework
