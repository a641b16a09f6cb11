#pragma once
// A radar chart: an outline polygon with guide polygons inside it, a data polygon whose corners
// lie at fractions of the radius, and a localised title at each corner. Corner i of n points
// along up turned by 360° × i ÷ n counter-clockwise, so the first corner is at the top.

#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UILineRenderer.h"
#include "ui/UIText.h"

namespace kestrow::ui {

class PolygonChart : public engine::Cloneable<PolygonChart> {
public:
    // Titles stand this far beyond the outline.
    static constexpr float kTitleGap = 10.0f;

    PolygonChart();

    engine::Handle<engine::ui::UILineRenderer> bgLine;
    std::vector<engine::Handle<engine::ui::UILineRenderer>> bgLineDecoration;
    engine::Handle<engine::ui::UILineRenderer> dataLine;
    int edgeNum = 0;
    float radius = 0.0f;
    engine::Handle<Text> vertexTextTemplate;
    engine::Handle<engine::Transform> vertexTextRoot;

    // fractions[i] = datas[i] ÷ maxDatas[i]; maxDatas must hold as many values as datas.
    void SetData(std::span<const std::string> titles, std::span<const float> datas,
                 std::span<const float> maxDatas, float radius);
    // The titles are text keys; percentDatas must hold a value for every title.
    void SetData(std::span<const std::string> titles, std::span<const float> percentDatas, float radius);
    // The corner titles made so far (surplus ones hidden).
    const std::vector<engine::Handle<Text>>& vertexTexts() const;
    // The direction of corner i of n.
    static engine::Vector2 CornerDirection(int i, int n);

protected:
    void Awake() override;

private:
    void DrawPolygonLine(engine::ui::UILineRenderer& line, std::span<const float> distances);
    void DrawPolygonLine(engine::ui::UILineRenderer& line, float distance);
    void PlaceTitle(Text& title, int i, const std::string& key);

    std::vector<engine::Handle<Text>> m_vertexTexts;
    std::vector<engine::Vector2> m_points;
    std::vector<float> m_distances;
};

}  // namespace kestrow::ui
