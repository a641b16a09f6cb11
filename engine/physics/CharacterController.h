#pragma once
// A capsule moved by offsets rather than simulated: `Move` sweeps it through the collision world,
// slides it along what it meets, climbs steps up to `stepOffset`, refuses slopes steeper than
// `slopeLimit` and pushes it out of colliders it starts inside. The capsule is upright, on its
// object's position plus `center`, and is itself a collider other queries find; its own moves
// never meet it. Grounded and the collision flags describe the last move only.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class btCapsuleShape;

namespace kestrow::engine::physics {

// Which parts of the capsule touched something in the last move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

class CharacterController;

// One contact of a move, reported to `onColliderHit` while the move runs.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.0f;
};

class CharacterController final : public Cloneable<CharacterController, Collider> {
public:
    CharacterController();
    ~CharacterController() override;

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    // The gap kept between the capsule and what it touches; contacts within it count.
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees from level
    // The layers the capsule is stopped by.
    int collisionMask = Physics::kAllLayers;
    // Called for each contact during a move (after the move's sweeps, before it returns).
    std::function<void(const ControllerColliderHit&)> onColliderHit;

    // Moves by `motion` (world units). A disabled controller or a non-finite motion moves nothing
    // and reports no contact.
    CollisionFlags Move(const Vector3& motion);

    CollisionFlags collisionFlags() const { return m_flags; }
    bool isGrounded() const { return HasFlag(m_flags, CollisionFlags::Below); }
    // What the last move achieved per second of the step it ran in.
    const Vector3& velocity() const { return m_velocity; }

private:
    // The capsule's centre in the world.
    Vector3 WorldCenter() const;
    float ScaledRadius() const;
    float ScaledHalfHeight() const;
    const btCapsuleShape& Shape();
    // Pushes the capsule out of what it overlaps; returns the world offset applied.
    Vector3 Depenetrate(const Vector3& centre);
    enum class Pass { Up, Side, Down };
    // Collide-and-slide of `centre` by `motion`; returns where the centre ends.
    Vector3 Slide(const Vector3& centre, const Vector3& motion, Pass pass);
    // One try of a move from the centre `start`, lifted by `lift` for a step.
    Vector3 MoveFrom(const Vector3& start, const Vector3& motion, float lift);
    void Record(Collider* collider, const Vector3& point, const Vector3& normal, const Vector3& centre,
                const Vector3& moveDir, float moveLength);

    std::unique_ptr<btCapsuleShape> m_shape;
    float m_shapeRadius = -1.0f;
    float m_shapeHalfHeight = -1.0f;
    CollisionFlags m_flags = CollisionFlags::None;
    Vector3 m_velocity;
    static constexpr int kMaxHits = 8;
    ControllerColliderHit m_hits[kMaxHits];
    int m_hitCount = 0;
    // The down pass of the current try: whether it ended on walkable ground, its highest contact.
    bool m_landed = false;
    float m_landPointY = 0.0f;
};

}  // namespace kestrow::engine::physics
