#pragma once
// The markers level designers put in a battle map: camp points with their gun ranges, patrol and
// search paths of the robots, and the waypoint graph. They are read from the map's templates; the
// client only keeps them (the battle server plays the robots' routes).

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::battle {

class CampPoint final : public engine::Cloneable<CampPoint, engine::Component> {
public:
    float GunRangeMaxValue = 40.0f;
    float GunRangeMinValue = 20.0f;
};

enum class pathType { patrolPoints = 1, searchPoint = 2 };

class PatrolPath final : public engine::Cloneable<PatrolPath, engine::Component> {
public:
    // A design tool: `size` new children named 0, 1, … at the path's origin, each with a small
    // sphere as its visible mark, become the points.
    void CreatePoints();

    std::vector<engine::Handle<engine::Transform>> patrolPoints;
    int teamSide = 0;
    int size = 10;
    pathType type = pathType::patrolPoints;
};

enum class KeyPointType { Normal = 0, Center = 1, Dominate = 2 };

class Waypoint final : public engine::Cloneable<Waypoint, engine::Component> {
public:
    int id = 0;
    KeyPointType keyPointType = KeyPointType::Normal;
    int figure = 50;
    float arriveRadius = 1.0f;
    float calculatedFigures = -1.0f;
    std::vector<engine::Handle<Waypoint>> connectedWayPointTransforms;
    std::vector<int> connectedWayPoints;
    int campPointSize = 0;
    float nodeRadiusVisualization = 0.1f;
    std::vector<engine::Handle<engine::Transform>> patrolPoints;
    engine::Color lineColor = engine::Color::green();
    std::vector<int> errorWaypoints;
};

void RegisterSceneMarkerTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
