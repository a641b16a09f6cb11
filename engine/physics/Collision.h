#pragma once
// What a dynamic body's contacts tell the components of the objects in touch: the first physics
// step of a contact (enter) and each later step it lasts (stay). A component takes part by
// implementing ICollisionReceiver.

#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::engine::physics {

class Collider;

struct Collision {
    // The other side of the contact.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    // The first contact point's normal, pointing from the other side towards this one.
    Vector3 normal;
    Vector3 point;
};

class ICollisionReceiver {
public:
    virtual ~ICollisionReceiver() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
};

}  // namespace kestrow::engine::physics
