/*
 * Builds the point objects of a patrol path and registers the marker components' fields by name,
 * so that the template system can fill them. The two parts meet in PatrolPath: its registered size
 * decides how many points CreatePoints makes, and the handles it stores land in the registered
 * patrolPoints list.
 */
#include "battle/session/SceneMarkers.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void PatrolPath::CreatePoints() {
    // A negative size gives an empty list and the loop makes nothing; otherwise the slots exist
    // before the loop writes them by index.
    patrolPoints.assign(static_cast<std::size_t>(std::max(size, 0)), {});
    for (int i = 0; i < size; ++i) {
        engine::GameObject& point = engine::GameObject::Create(std::to_string(i), &transform());
        point.transform().SetLocalPosition(engine::Vector3::zero());
        patrolPoints[static_cast<std::size_t>(i)] = engine::Handle<engine::Transform>(&point.transform());
        // The mark hangs under its point, so it follows when the point is moved.
        engine::GameObject& mark = engine::GameObject::Create("Sphere", &point.transform());
        mark.transform().SetLocalScale(engine::Vector3::one() * 0.1f);
        mark.AddComponent<engine::rendering::MeshRenderer>();
    }
}

// The name strings stand apart from the C++ members: renaming a member leaves its registered name
// as it was, and a new member needs its own line here to be registered.
void RegisterSceneMarkerTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<CampPoint>("CampPoint")
        .Field("GunRangeMaxValue", &CampPoint::GunRangeMaxValue)
        .Field("GunRangeMinValue", &CampPoint::GunRangeMinValue);
    types.Add<PatrolPath>("PatrolPath")
        .Field("patrolPoints", &PatrolPath::patrolPoints)
        .Field("teamSide", &PatrolPath::teamSide)
        .Field("size", &PatrolPath::size)
        .Field("type", &PatrolPath::type);
    types.Add<Waypoint>("Waypoint")
        .Field("id", &Waypoint::id)
        .Field("keyPointType", &Waypoint::keyPointType)
        .Field("figure", &Waypoint::figure)
        .Field("arriveRadius", &Waypoint::arriveRadius)
        .Field("calculatedFigures", &Waypoint::calculatedFigures)
        .Field("connectedWayPointTransforms", &Waypoint::connectedWayPointTransforms)
        .Field("connectedWayPoints", &Waypoint::connectedWayPoints)
        .Field("campPointSize", &Waypoint::campPointSize)
        .Field("nodeRadiusVisualization", &Waypoint::nodeRadiusVisualization)
        .Field("patrolPoints", &Waypoint::patrolPoints)
        .Field("lineColor", &Waypoint::lineColor)
        .Field("errorWaypoints", &Waypoint::errorWaypoints);
}

}  // namespace kestrow::battle
