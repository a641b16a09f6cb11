// The scene asset reader: a list of root template paths, or one report and nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/SceneAsset.h"

namespace kestrow::app {
namespace {

TEST(SceneAsset, ReadsTheRootsInOrderOrReportsWhyNot) {
    struct Case {
        const char* text;
        bool read;
        std::vector<std::string> roots;
    };
    // An empty list of roots is valid and reads as a scene without roots. One bad entry rejects
    // the whole asset, so the good path before it is not returned either.
    const Case cases[] = {
        {R"({"scene": 1, "roots": ["Scenes/Hall/A", "Scenes/Hall/B"]})",
         true,
         {"Scenes/Hall/A", "Scenes/Hall/B"}},
        {R"({"scene": 1, "roots": []})", true, {}},
        {"not json", false, {}},
        {R"(["Scenes/Hall/A"])", false, {}},
        {R"({"scene": 2, "roots": ["A"]})", false, {}},  // a form this reader does not know
        {R"({"scene": 1, "roots": "A"})", false, {}},
        {R"({"scene": 1, "roots": ["A", ""]})", false, {}},  // an empty path
        {R"({"scene": 1, "roots": ["A", 7]})", false, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case by its text, as all cases share the checks below.
        SCOPED_TRACE(c.text);
        std::vector<std::string> reports;
        const auto scene = ReadSceneAsset(c.text, [&](const std::string& r) { reports.push_back(r); });
        ASSERT_EQ(scene.has_value(), c.read);
        // A refused text gives exactly one report, and an accepted one gives none.
        EXPECT_EQ(reports.size(), c.read ? 0u : 1u);
        if (scene) {
            EXPECT_EQ(scene->roots, c.roots);
        }
    }
    std::string many = R"({"scene": 1, "roots": [)";
    // The `<=` is deliberate: it writes kMaxSceneRoots + 1 entries, one over the limit. With a
    // limit of 2 the text would hold three "A" entries, each valid by itself, so only their number
    // can cause the refusal.
    for (std::size_t i = 0; i <= kMaxSceneRoots; ++i) {
        many += (i == 0 ? "\"A\"" : ", \"A\"");
    }
    many += "]}";
    EXPECT_FALSE(ReadSceneAsset(many, [](const std::string&) {}).has_value());
}

}  // namespace
}  // namespace kestrow::app
