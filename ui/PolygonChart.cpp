/*
 * Draws a radar chart from one SetData call: outline and guide polygons, then corner titles, then
 * the data polygon. The overload with maxima only turns values into fractions and passes them on.
 * Each polygon is built by DrawPolygonLine in the shared buffers m_points and m_distances, so the
 * steps must run one after another. Titles follow the outline because PlaceTitle reads its points
 * back.
 */
#include "ui/PolygonChart.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "app/util/SceneObjectHelper.h"
#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;
using WithMaxima = void (PolygonChart::*)(std::span<const std::string>, std::span<const float>,
                                          std::span<const float>, float);
using WithFractions = void (PolygonChart::*)(std::span<const std::string>, std::span<const float>, float);

PolygonChart::PolygonChart() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PolygonChart);
}

void PolygonChart::Awake() {
    // The template is only the source of the corner titles, so its own object is hidden.
    if (Text* templ = vertexTextTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
}

// The negated sine makes the corners run counter-clockwise from the top: corner 1 of 4 has theta
// 90° and gives (-1, 0), the left. n must be above zero.
Vector2 PolygonChart::CornerDirection(int i, int n) {
    KESTROW_PATCHABLE_STATIC(PolygonChart, CornerDirection, i, n);
    const double theta = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    return {static_cast<float>(-std::sin(theta)), static_cast<float>(std::cos(theta))};
}

const std::vector<engine::Handle<Text>>& PolygonChart::vertexTexts() const {
    KESTROW_PATCHABLE(PolygonChart, vertexTexts);
    return m_vertexTexts;
}

void PolygonChart::SetData(std::span<const std::string> titles, std::span<const float> datas,
                           std::span<const float> maxDatas, float newRadius) {
    KESTROW_PATCHABLE_OVERLOAD(PolygonChart, static_cast<WithMaxima>(&PolygonChart::SetData),
                               "SetDataWithMax", titles, datas, maxDatas, newRadius);
    // Surplus maxima are ignored. Too few throw before anything is drawn or stored.
    if (maxDatas.size() < datas.size()) {
        throw std::invalid_argument(
            fmt::format("PolygonChart.SetData: {} maxima for {} values", maxDatas.size(), datas.size()));
    }
    std::vector<float> fractions(datas.size());
    for (std::size_t i = 0; i < datas.size(); ++i) {
        // A value of 30 with a maximum of 50 becomes 0.6.
        fractions[i] = datas[i] / maxDatas[i];
    }
    SetData(titles, fractions, newRadius);
}

void PolygonChart::SetData(std::span<const std::string> titles, std::span<const float> percentDatas,
                           float newRadius) {
    KESTROW_PATCHABLE_OVERLOAD(PolygonChart, static_cast<WithFractions>(&PolygonChart::SetData), "SetData",
                               titles, percentDatas, newRadius);
    // Checked before any member changes, so a throw leaves the previous chart in place. Surplus
    // values are allowed and never drawn, because the polygon takes one point per title.
    if (percentDatas.size() < titles.size()) {
        throw std::invalid_argument(fmt::format("PolygonChart.SetData: {} values for {} corners",
                                                percentDatas.size(), titles.size()));
    }
    radius = newRadius;
    edgeNum = static_cast<int>(titles.size());
    engine::ui::UILineRenderer* outline = bgLine.Get();
    // With fewer than three corners, no positive radius or no outline, the outline and guides keep
    // the points they had.
    if (edgeNum >= 3 && radius > 0.0f && outline != nullptr) {
        DrawPolygonLine(*outline, radius);
        const auto guides = static_cast<float>(bgLineDecoration.size());
        for (std::size_t k = 0; k < bgLineDecoration.size(); ++k) {
            if (engine::ui::UILineRenderer* guide = bgLineDecoration[k].Get()) {
                // Guides split the radius evenly, with the outline as the last ring: three guides
                // at radius 100 lie at 25, 50 and 75. A missing guide still counts, which leaves
                // its gap empty.
                DrawPolygonLine(*guide, radius * static_cast<float>(k + 1) / (guides + 1.0f));
            }
        }
    }
    if (const Text* templ = vertexTextTemplate.Get()) {
        engine::Transform* root = vertexTextRoot.Get();
        app::SceneObjectHelper::CreateListItems<Text>(
            *templ, root, &m_vertexTexts, edgeNum,
            [&](int i, Text& title) { PlaceTitle(title, i, titles[static_cast<std::size_t>(i)]); });
    }
    if (engine::ui::UILineRenderer* data = dataLine.Get()) {
        // Filled only now, because drawing the outline and guides overwrites m_distances. A
        // fraction of 0.6 at radius 100 puts the corner 60 from the centre; fractions aren't
        // clamped, so one above 1 lies outside the outline.
        m_distances.resize(percentDatas.size());
        for (std::size_t i = 0; i < percentDatas.size(); ++i) {
            m_distances[i] = radius * percentDatas[i];
        }
        DrawPolygonLine(*data, m_distances);
    }
}

// Needs at least edgeNum distances and sends one point more than there are corners: five corners
// give six points, the last equal to the first.
void PolygonChart::DrawPolygonLine(engine::ui::UILineRenderer& line, std::span<const float> distances) {
    m_points.clear();
    for (int i = 0; i <= edgeNum; ++i) {
        const int corner = i == edgeNum ? 0 : i;  // the last point closes the outline
        m_points.push_back(CornerDirection(corner, edgeNum) * distances[static_cast<std::size_t>(corner)]);
    }
    line.SetPoints(m_points);
}

void PolygonChart::DrawPolygonLine(engine::ui::UILineRenderer& line, float distance) {
    m_distances.assign(static_cast<std::size_t>(edgeNum), distance);
    DrawPolygonLine(line, m_distances);
}

void PolygonChart::PlaceTitle(Text& title, int i, const std::string& key) {
    // The text goes in first, since the preferred size read below depends on it.
    title.SetText(app::LT::GetText(key));
    // The direction comes from the outline's corner; without an outline point, from the corner
    // the titles make on their own.
    const engine::ui::UILineRenderer* outline = bgLine.Get();
    Vector2 direction = CornerDirection(i, edgeNum);
    // The outline may hold fewer points than there are titles, as it isn't redrawn on each call,
    // and a point at the centre has no direction to normalise.
    if (outline != nullptr && static_cast<std::size_t>(i) < outline->points().size() &&
        outline->points()[static_cast<std::size_t>(i)].sqrMagnitude() > 0.0f) {
        direction = outline->points()[static_cast<std::size_t>(i)].normalized();
    }
    auto& rect = title.rectTransform();
    rect.SetAnchoredPosition(direction * (radius + kTitleGap));
    rect.SetSizeDelta({title.preferredWidth(), title.preferredHeight()});
    // The turn from up to the direction, in [0, 360).
    double angle = std::atan2(-static_cast<double>(direction.x), static_cast<double>(direction.y)) * 180.0 /
                   std::numbers::pi;
    // atan2 gives -180 to 180, so a direction of (1, 0) comes out as -90 and becomes 270, within
    // the right-hand range below.
    if (angle < 0.0) {
        angle += 360.0;
    }
    // The pivot is the point of the title that sits at the corner position, chosen so that the
    // text extends away from the chart. Five corners lie at 0, 72, 144, 216 and 288°, giving top,
    // left, bottom, bottom and right. Exactly 45 and 315 count as top, 135 and 225 as bottom.
    Vector2 pivot{0.5f, 1.0f};  // bottom
    if (angle > 45.0 && angle < 135.0) {
        pivot = {1.0f, 0.5f};  // left: the title ends at the corner
    } else if (angle > 225.0 && angle < 315.0) {
        pivot = {0.0f, 0.5f};  // right
    } else if (angle <= 45.0 || angle >= 315.0) {
        pivot = {0.5f, 0.0f};  // top
    }
    rect.SetPivot(pivot);
}

}  // namespace kestrow::ui
