/*
 * Passes the static step and sync settings of Physics through to the current engine's
 * PhysicsWorld, which holds the flags and counters, so nothing is cached here and each call looks
 * the world up again.
 */
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrow::engine::physics {

namespace {
PhysicsWorld& StepWorld() {
    return Engine::Current().physics();
}
}  // namespace

bool Physics::autoSimulation() {
    return StepWorld().autoSimulation;
}

void Physics::SetAutoSimulation(bool on) {
    StepWorld().autoSimulation = on;
}

bool Physics::autoSyncTransforms() {
    return StepWorld().autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool on) {
    StepWorld().autoSyncTransforms = on;
}

void Physics::Simulate(float step) {
    // A zero, negative or NaN step fails this test, so it neither reaches StepBodies nor raises
    // the counter.
    if (step > 0.0f) {
        ++StepWorld().simulatedSteps;
        StepWorld().StepBodies(step);
    }
}

void Physics::SyncTransforms() {
    // Every query places the colliders from their transforms first, so a sync is only counted.
    ++StepWorld().transformSyncs;
}

std::uint64_t Physics::simulatedSteps() {
    return StepWorld().simulatedSteps;
}

std::uint64_t Physics::transformSyncs() {
    return StepWorld().transformSyncs;
}

}  // namespace kestrow::engine::physics
