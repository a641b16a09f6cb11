/*
 * Works on engine objects through their transforms. A shared walk applies layers, tags, alpha and
 * renderer actions to a hierarchy; the rest copies nodes, tests points and spheres against shapes,
 * and builds delayed or asynchronous work. Nothing is kept here between calls: AddChildAsync puts
 * what it needs into the callback it gives the loader, and since that callback refers to the
 * loader, the loader must still exist when it runs.
 */
#include "app/util/SceneObjectHelper.h"

#include <cmath>

#include "app/assets/ResourceManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Graphic.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"
#include "framework/text/StringTools.h"

namespace kestrow::app {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The object itself, then its descendants depth-first; an inactive descendant (and so its
// subtree) only with includeInactive.
template <class Visit>
void VisitHierarchy(GameObject& obj, bool includeInactive, bool isRoot, Visit& visit) {
    // The root passes even when inactive. Its descendants then count as inactive too, because the
    // test looks at the whole hierarchy, so without includeInactive the root alone is visited.
    if (!isRoot && !includeInactive && !obj.activeInHierarchy()) {
        return;
    }
    // The parent is handled before its children are counted, so a change the visit makes to the
    // child list is seen by the loop.
    visit(obj);
    const Transform& transform = obj.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        VisitHierarchy(transform.GetChild(i).gameObject(), includeInactive, false, visit);
    }
}

template <class Visit>
void VisitHierarchy(GameObject* obj, bool includeInactive, Visit visit) {
    if (obj != nullptr) {
        VisitHierarchy(*obj, includeInactive, true, visit);
    }
}

void ChangeLayerWhere(GameObject* obj, int layer, std::string_view ingoreByName, bool includeInActive,
                      int ignoreByLayer, bool ignoreParticles) {
    VisitHierarchy(obj, includeInActive, [&](GameObject& go) {
        // A return skips this one object and not its subtree: with the prefix "fx", an object
        // "fx_root" keeps its layer while its child "body" still changes.
        if (!ingoreByName.empty() && framework::StringUnsafeTools::StartsWith_(go.name(), ingoreByName)) {
            return;
        }
        if (ignoreByLayer != -1 && go.layer() == ignoreByLayer) {
            return;
        }
        if (ignoreParticles && go.GetComponent<engine::effects::ParticleSystem>() != nullptr) {
            return;
        }
        go.SetLayer(layer);
    });
}

Transform* FindNode(Transform& node, std::string_view name) {
    // Preorder decides between equal names: a match deep under the first child wins over the
    // second child itself.
    if (node.gameObject().name() == name) {
        return &node;
    }
    for (int i = 0; i < node.childCount(); ++i) {
        if (Transform* found = FindNode(node.GetChild(i), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void SceneObjectHelper::ChangeLayer(GameObject* obj, int layer, std::string_view ingoreByName,
                                    bool includeInActive, int ignoreByLayer) {
    ChangeLayerWhere(obj, layer, ingoreByName, includeInActive, ignoreByLayer, false);
}

void SceneObjectHelper::ChangeLayerIgnorePaticles(GameObject* obj, int layer, std::string_view ingoreByName,
                                                  bool includeInActive, int ignoreByLayer) {
    ChangeLayerWhere(obj, layer, ingoreByName, includeInActive, ignoreByLayer, true);
}

void SceneObjectHelper::ChangeTag(GameObject* obj, std::string_view tag, bool includeInActive) {
    VisitHierarchy(obj, includeInActive, [&](GameObject& go) { go.SetTag(std::string(tag)); });
}

void SceneObjectHelper::ChangeSkinnedMeshRendererAttribute(
    GameObject* obj, bool includeInactive,
    const std::function<void(engine::rendering::SkinnedMeshRenderer&)>& action) {
    // Checked before the walk, because calling an empty std::function throws.
    if (!action) {
        return;
    }
    VisitHierarchy(obj, includeInactive, [&](GameObject& go) {
        for (auto* renderer : go.GetComponents<engine::rendering::SkinnedMeshRenderer>()) {
            action(*renderer);
        }
    });
}

void SceneObjectHelper::SetSceneObjectAlpha(GameObject* obj, float alpha) {
    VisitHierarchy(obj, false, [&](GameObject& go) {
        for (auto* graphic : go.GetComponents<engine::ui::Graphic>()) {
            engine::Color color = graphic->color();
            color.a = alpha;
            graphic->SetColor(color);
        }
    });
}

Transform* SceneObjectHelper::GetNodeTransform(GameObject* obj, std::string_view nodeName) {
    return obj == nullptr ? nullptr : FindNode(obj->transform(), nodeName);
}

Transform* SceneObjectHelper::CopyTransform(Transform* node, Transform* newParent, bool copyNodeLocalMartix) {
    if (node == nullptr) {
        return nullptr;
    }
    GameObject& copy = engine::Object::Instantiate(node->gameObject(), newParent, false);
    Transform& transform = copy.transform();
    // Instantiate names the copy itself, so the node's name is put back here. The local values are
    // now relative to newParent, so the copy's world placement differs from the node's when the
    // two parents are placed differently.
    if (copyNodeLocalMartix) {
        copy.SetName(node->gameObject().name());
        transform.SetLocalPosition(node->localPosition());
        transform.SetLocalRotation(node->localRotation());
        transform.SetLocalScale(node->localScale());
    }
    return &transform;
}

void SceneObjectHelper::NormalizedTransform(Transform* transform) {
    if (transform == nullptr) {
        return;
    }
    transform->SetLocalPosition(Vector3::zero());
    transform->SetLocalRotation(engine::Quaternion::identity());
    transform->SetLocalScale(Vector3::one());
}

void SceneObjectHelper::CopyCameraState(const engine::Camera& source, engine::Camera& target) {
    // The pose is set in world space, so the two cameras may have different parents.
    target.transform().SetPositionAndRotation(source.transform().position(), source.transform().rotation());
    target.fieldOfView = source.fieldOfView;
    target.nearClipPlane = source.nearClipPlane;
    target.farClipPlane = source.farClipPlane;
}

bool SceneObjectHelper::PointInSector(const Vector3& objectCenter, float objectBottomOffset,
                                      float objectTopOffset, float objectRadius, const Vector3& sectorCenter,
                                      const Vector3& sectorForward, float halfAngleCosin, float sectorRadius,
                                      float sectorHeightBottom, float sectorHeightTop,
                                      Vector3& hitPosOnXZPlane) {
    hitPosOnXZPlane = Vector3::zero();
    // The overlap of two vertical spans runs from the higher bottom to the lower top. An object
    // spanning 1 to 3 and a sector spanning 0 to 1 give bottom 1 and top 1, which passes; a sector
    // ending at 0.5 gives top 0.5 and fails.
    const float bottom = std::max(objectCenter.y + objectBottomOffset, sectorCenter.y + sectorHeightBottom);
    const float top = std::min(objectCenter.y + objectTopOffset, sectorCenter.y + sectorHeightTop);
    if (top < bottom) {
        return false;
    }
    const Vector3 d(objectCenter.x - sectorCenter.x, 0.0f, objectCenter.z - sectorCenter.z);
    // The negated comparison also turns a NaN in x or z into false.
    if (!(Vector3::Dot(d, sectorForward) >= halfAngleCosin)) {
        return false;
    }
    if (!(d.magnitude() < objectRadius + sectorRadius)) {
        return false;
    }
    // Steps back from the object's center towards the sector by the object's radius and keeps the
    // object's height: center (5, 1, 0), radius 1 and a sector at the origin give (4, 1, 0).
    hitPosOnXZPlane = objectCenter - d.normalized() * objectRadius;
    return true;
}

bool SceneObjectHelper::SameSideAndSamePlane(const Vector3& p1, const Vector3& p2, const Vector3& lineStart,
                                             const Vector3& lineEnd) {
    const Vector3 e = lineEnd - lineStart;
    // Each cross product is perpendicular to the plane through the line and its point, and its
    // direction flips with the side. For the line (0,0,0) to (1,0,0), the points (0,1,0) and
    // (0,2,0) give (0,0,-1) and (0,0,-2): the dot product 2 means the same side. A point on the
    // line gives a zero vector and so false.
    const Vector3 c1 = Vector3::Cross(p1 - lineStart, e);
    const Vector3 c2 = Vector3::Cross(p2 - lineStart, e);
    if (Vector3::Dot(c1, c2) <= 0.0f) {
        return false;
    }
    // Parallel normals have a zero cross product, which means both points lie in one plane with
    // the line.
    return Vector3::Cross(c1, c2) == Vector3::zero();
}

bool SceneObjectHelper::PointInTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                                        const Vector3& c) {
    // Each corner serves as the reference for the edge opposite it, and p must be on that corner's
    // side three times. Two equal corners make an edge of zero length, so the result is false.
    return SameSideAndSamePlane(p, a, b, c) && SameSideAndSamePlane(p, b, a, c) &&
           SameSideAndSamePlane(p, c, a, b);
}

Vector3 SceneObjectHelper::GetNormalByPos(const Vector3& position, const Vector3& fireDirection,
                                          int layerMask) {
    // Normalized so that the probe length does not depend on the length of fireDirection: a shot
    // along +x to (2, 0, 0) is tested from (1.95, 0, 0).
    const Vector3 n = fireDirection.normalized();
    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::Linecast(position - n * 0.05f, position, hit, layerMask)) {
        return hit.normal;
    }
    return Vector3::zero();
}

float SceneObjectHelper::CheckSphereInFrustum(std::span<const engine::Plane> planes, const Vector3& center,
                                              float radius) {
    const engine::Camera* camera = engine::Camera::main();
    // The 0 for a missing camera looks the same to the caller as a sphere outside the planes.
    if (camera == nullptr) {
        return 0.0f;
    }
    return CheckSphereInFrustum(planes, center, radius, *camera);
}

float SceneObjectHelper::CheckSphereInFrustum(std::span<const engine::Plane> planes, const Vector3& center,
                                              float radius, const engine::Camera& camera) {
    for (const engine::Plane& plane : planes) {
        // The center may lie behind a plane by up to the radius: with radius 2, a distance of -1.5
        // still passes and -2.5 does not.
        if (plane.GetDistanceToPoint(center) < -radius) {
            return 0.0f;
        }
    }
    const float distance = (camera.transform().position() - center).magnitude();
    // The divisor is the height of the view at that distance, with the field of view turned from
    // degrees to radians. A screen 1000 pixels high, a 90 degree view, radius 1 and distance 10
    // give 1000 / 20 = 50.
    return static_cast<float>(camera.pixelHeight()) * radius /
           (2.0f * distance * std::tan(camera.fieldOfView * 0.5f * 0.017453292f));
}

framework::TaskPtr SceneObjectHelper::DelayDoSomething(float delay, framework::Callback<> handler) {
    // The delay and the handler are parameters, not captures: a coroutine keeps its parameters in
    // its own frame, while captures would be gone with the temporary lambda before the first
    // resume.
    return framework::MakeRoutine([](float seconds, framework::Callback<> action) -> framework::Routine {
        if (!action) {
            co_return;
        }
        co_yield framework::Task::Seconds(seconds);
        action();
    }(delay, std::move(handler)));
}

void SceneObjectHelper::AddChildAsync(ResourceManager& loader, engine::Handle<Transform> parent,
                                      std::string_view path,
                                      std::function<engine::Component*(GameObject&)> find,
                                      std::function<void(engine::Component*)> done, bool active) {
    // Remembered now to tell two cases apart later: a request made without a parent still gets its
    // copy, but one whose parent was destroyed during loading fails.
    const bool hadParent = static_cast<bool>(parent);
    // An owned string, because the caller's view may be gone when the load finishes.
    std::string templatePath(path);
    loader.GetResourceByPathAsync(
        templatePath, [&loader, parent = std::move(parent), hadParent, templatePath, find = std::move(find),
                       done = std::move(done), active](const AsyncResourcePtr& res) {
            Transform* under = parent.Get();
            if (!res || !res->loadedAsset || (hadParent && under == nullptr)) {
                done(nullptr);
                return;
            }
            GameObject* templ = nullptr;
            try {
                // A TemplateError ends here as a log entry and a null result; other exceptions
                // pass through to whoever runs this callback.
                templ = &engine::templates::ReadTemplateAsset(*res->loadedAsset, templatePath,
                                                              engine::Engine::Current().templateTypes());
            } catch (const engine::templates::TemplateError& error) {
                engine::LogError(error.what());
                done(nullptr);
                return;
            }
            GameObject& copy = engine::Object::Instantiate(*templ);
            engine::Object::DestroyImmediate(templ);  // read for this copy only
            engine::Component* component = find(copy);
            if (component == nullptr) {
                // The copy was made before the component could be looked for, so it has to be
                // removed again.
                engine::Object::DestroyImmediate(&copy);
                done(nullptr);
                return;
            }
            copy.SetName(res->loadedAsset->name());
            // The parent comes first, so that the reset below places the copy at the parent's
            // origin. Name, placement and active state are set before done, which therefore
            // receives a finished object.
            copy.transform().SetParent(under, false);
            NormalizedTransform(&copy.transform());
            copy.SetActive(active);
            done(component);
            // Comes last because the name above is still read from the loaded asset, and the
            // callback runs before the path is given up.
            loader.UnloadResouce(templatePath, false, false, true);
        });
}

void ObjectUtility::DestroyImmediate(GameObject* obj, bool allowDestroyingAssets) {
    // A refusal is logged but not returned, so the caller cannot tell that the template still
    // exists. A null object skips this test and goes on to the engine call.
    if (obj != nullptr && obj->isTemplate() && !allowDestroyingAssets) {
        engine::LogError("Destroying a template is not allowed without allowDestroyingAssets: " +
                         obj->name());
        return;
    }
    engine::Object::DestroyImmediate(obj);
}

}  // namespace kestrow::app
