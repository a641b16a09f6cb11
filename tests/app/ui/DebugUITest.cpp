/*
 * Exercises the debug overlay from two sides: shapes drawn through its static calls, and values
 * dumped into its tree panel with Log. The fixture creates the overlay hidden, so a test that
 * wants output calls Shown() first. A drawn shape becomes a graph that stays due until a frame
 * paints it, which makes harness.Step() the frame boundary in these tests. Dumps need no frame:
 * their lines can be read from treeView() right after Log. Painting into the engine's debug
 * interface happens only with developer tools built in, so the last test is compiled only then.
 */
#include "app/ui/DebugUI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "tests/support/EngineHarness.h"

#if KESTROW_DEVELOPER_TOOLS
#include "engine/ui/DebugGui.h"
#endif

namespace kestrow::app {
namespace {

// One field for each kind of value the dump treats differently: plain text and number, a list, a
// pointer to another record, and a map.
struct DebugDumpNode {
    std::string name;
    int level = 0;
    std::vector<std::string> tags;
    std::shared_ptr<DebugDumpNode> next;  // a cycle when it points back
    std::map<std::string, int> scores;
};

class DebugUITest : public ::testing::Test {
protected:
    DebugUITest() {
        // The order of registration is the order of the dumped lines. Tests index by it: "next" is
        // registered fourth, so it is found at children().at(3).
        fields.Add<DebugDumpNode>("DebugDumpNode")
            .Field("name", &DebugDumpNode::name)
            .Field("level", &DebugDumpNode::level)
            .Field("tags", &DebugDumpNode::tags)
            .Field("next", &DebugDumpNode::next)
            .Field("scores", &DebugDumpNode::scores);
        // The game object holds the component; the fixture keeps a plain pointer to it. The engine
        // of the harness must be running before this line, which the member order below ensures.
        overlay = &engine::GameObject::Create("DebugUI").AddComponent<DebugUI>();
    }

    DebugUI& Shown() {
        DebugUI::Show(true);
        return *overlay;
    }
    // Counts the graphs still waiting to be drawn. This can be less than the length of
    // graphList(), because a graph stays in the list after it has been painted.
    std::size_t DueGraphs() const {
        std::size_t due = 0;
        for (const auto& graph : overlay->graphList()) {
            due += graph->isShow() ? 1 : 0;
        }
        return due;
    }
    static std::vector<std::string> Titles(const std::vector<DebugUITreeViewItem*>& lines) {
        std::vector<std::string> titles;
        for (const DebugUITreeViewItem* line : lines) {
            titles.emplace_back(line->titleText());
        }
        return titles;
    }

    testing::EngineHarness harness;
    FieldRegistry fields;
    DebugUI* overlay = nullptr;
};

TEST_F(DebugUITest, HiddenOverlayDrawsAndDumpsNothing) {
    // With the overlay hidden, the drawing calls below create no graph, and Log does not even
    // build the tree panel, so treeView() stays null.
    harness.Step();
    EXPECT_FALSE(DebugUI::IsShow());
    DebugUI::DrawCircle(TCircle(10, 10, 5), engine::Color{1, 0, 0, 1});
    DebugUI::DrawLine({0, 0}, {5, 5}, engine::Color{1, 0, 0, 1});
    std::vector<std::string> tags = {"a"};
    overlay->Log(fields, tags, 1);
    EXPECT_TRUE(overlay->graphList().empty());
    EXPECT_EQ(overlay->treeView(), nullptr);
}

TEST_F(DebugUITest, KeyDrawsOncePerFrameAndNullKeysAlways) {
    Shown();
    harness.Step();
    // The second "aim" circle is dropped because its key was already used in this frame. The two
    // circles without a key both count, giving 1 + 2 = 3.
    DebugUI::DrawCircle(TCircle(10, 10, 5), engine::Color{1, 0, 0, 1}, "aim");
    DebugUI::DrawCircle(TCircle(20, 10, 5), engine::Color{1, 0, 0, 1}, "aim");
    DebugUI::DrawCircle(TCircle(30, 10, 5), engine::Color{1, 0, 0, 1});
    DebugUI::DrawCircle(TCircle(40, 10, 5), engine::Color{1, 0, 0, 1});
    EXPECT_EQ(DueGraphs(), 3u);
    harness.Step();  // drawn and idle again; the key is free in the new frame
    // Without developer tools nothing paints the graphs, so all three are still due after the
    // frame.
    EXPECT_EQ(DueGraphs(), KESTROW_DEVELOPER_TOOLS ? 0u : 3u);
    DebugUI::DrawCircle(TCircle(10, 10, 5), engine::Color{1, 0, 0, 1}, "aim");
    // The list does not grow to four: with developer tools on, the new circle takes over a graph
    // that has become idle.
    EXPECT_EQ(overlay->graphList().size(), 3u);
}

TEST_F(DebugUITest, AtMost101GraphsAFrame) {
    Shown();
    harness.Step();
    // The lines carry no key, so none is dropped as a repeat and only the limit can stop them. The
    // 102nd is refused.
    for (int i = 0; i < 102; ++i) {
        DebugUI::DrawLine({0, 0}, {static_cast<float>(i), 1}, engine::Color{1, 1, 1, 1});
    }
    EXPECT_EQ(overlay->graphList().size(), DebugUI::MAX_GRAPH_COUNT + 1);
    EXPECT_EQ(DueGraphs(), 101u);
}

TEST_F(DebugUITest, ShapesBreakIntoTheirSegments) {
    // firstTo is compared only for the shapes with at most four segments; the curves leave it
    // empty and are checked for closure instead.
    struct Case {
        const char* what;
        std::function<void(DebugUIGraph&)> set;
        std::size_t segments;
        engine::Vector2 firstFrom, firstTo;
    };
    const engine::Color white{1, 1, 1, 1};
    // The curves start at angle 0. The circle of radius 2 therefore begins at (2, 0), and the
    // ellipse 8 wide begins at half its width, (4, 0).
    const std::vector<Case> cases = {
        {"line",
         [&](DebugUIGraph& g) {
             g.SetLine({1, 2}, {3, 4}, white);
         },
         1,
         {1, 2},
         {3, 4}},
        // centre (10, 20), 4 wide, 6 high: left 8, right 12, top 23, bottom 17
        {"rect", [&](DebugUIGraph& g) { g.SetRect(TRect(10, 20, 4, 6), white); }, 4, {8, 23}, {8, 17}},
        {"circle", [&](DebugUIGraph& g) { g.SetCircle(TCircle(0, 0, 2), white); }, 50, {2, 0}, {}},
        {"ellipse", [&](DebugUIGraph& g) { g.SetEllipse(TEllipse(0, 0, 8, 4), white); }, 50, {4, 0}, {}},
    };
    for (const Case& c : cases) {
        DebugUIGraph graph;
        c.set(graph);
        std::vector<std::pair<engine::Vector2, engine::Vector2>> segments;
        graph.ForEachSegment([&](engine::Vector2 a, engine::Vector2 b) { segments.emplace_back(a, b); });
        // Must stop the test on a mismatch, since the lines below read the first and last segment
        // without checking that there is one.
        ASSERT_EQ(segments.size(), c.segments) << c.what;
        EXPECT_NEAR(segments[0].first.x, c.firstFrom.x, 1e-4) << c.what;
        EXPECT_NEAR(segments[0].first.y, c.firstFrom.y, 1e-4) << c.what;
        if (c.segments > 4) {
            // The last segment closes back at angle 0.
            EXPECT_NEAR(segments.back().second.x, c.firstFrom.x, 1e-4) << c.what;
            EXPECT_NEAR(segments.back().second.y, c.firstFrom.y, 1e-4) << c.what;
        } else {
            EXPECT_NEAR(segments[0].second.x, c.firstTo.x, 1e-4) << c.what;
            EXPECT_NEAR(segments[0].second.y, c.firstTo.y, 1e-4) << c.what;
        }
    }
}

TEST_F(DebugUITest, ListDumpIsOneFoldedRootWithIndexedLines) {
    Shown();
    std::vector<std::string> abc = {"a", "b", "c"};
    overlay->Log(fields, abc, 1);
    ASSERT_NE(overlay->treeView(), nullptr);
    const auto roots = overlay->treeView()->children();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->titleText(), "List");
    EXPECT_TRUE(roots[0]->isFold());
    EXPECT_EQ(roots[0]->iconSprite(), DebugUITreeViewItem::kFoldSprite);
    // An element line shows its index, two spaces, and then the element's text both as name and as
    // value.
    EXPECT_EQ(Titles(roots[0]->children()),
              (std::vector<std::string>{"[0]  a = a", "[1]  b = b", "[2]  c = c"}));
    for (const DebugUITreeViewItem* line : roots[0]->children()) {
        EXPECT_FALSE(line->gameObject().activeSelf());  // folded away
        EXPECT_TRUE(line->iconSprite().empty());
    }
    // The root starts folded, so one click opens it: its lines become active and the icon changes
    // with the state.
    roots[0]->OnClickFold();
    EXPECT_TRUE(roots[0]->children()[0]->gameObject().activeSelf());
    EXPECT_EQ(roots[0]->iconSprite(), DebugUITreeViewItem::kUnfoldSprite);
}

TEST_F(DebugUITest, RecordDumpListsFieldsCountsAndStopsAtCyclesAndDepth) {
    Shown();
    auto node = std::make_shared<DebugDumpNode>();
    node->name = "root";
    node->level = 3;
    node->tags = {"x", "y"};
    auto child = std::make_shared<DebugDumpNode>();
    child->name = "child";
    node->next = child;
    // The two records now own each other. The dump has to notice this by itself, since depth 3
    // alone would let it enter the root again.
    child->next = node;  // back to the root
    overlay->Log(fields, *node, 3);
    const auto root = overlay->treeView()->children().at(0);
    EXPECT_EQ(root->titleText(), "DebugDumpNode");
    // Containers show their element count in brackets, including an empty one, while a nested
    // record shows only its field name and opens into its own lines.
    EXPECT_EQ(Titles(root->children()),
              (std::vector<std::string>{"name = root", "level = 3", "tags(2)", "next", "scores(0)"}));
    EXPECT_EQ(Titles(root->children()[3]->children()).at(3), "next = (cycle)");

    // Past the depth a record is one leaf with its type name.
    overlay->Log(fields, *node, 1);
    // Dumps are appended, so the second one is found at index 1.
    const auto shallow = overlay->treeView()->children().at(1);
    EXPECT_EQ(Titles(shallow->children()).at(3), "next = DebugDumpNode");
    // Breaks the ownership cycle; otherwise neither shared pointer would reach a count of zero and
    // both records would leak.
    child->next.reset();
}

TEST_F(DebugUITest, LongListsAndLongTextsAreCut) {
    Shown();
    std::vector<std::string> many(250, "v");
    // 59 ASCII characters then a two-byte letter: the cut keeps the letter whole.
    many[0] = std::string(59, 'x') + "\xC3\xA9" + "tail";
    overlay->Log(fields, many, 1);
    const auto lines = overlay->treeView()->children().at(0)->children();
    // 100 element lines plus one closing line for the remaining 250 - 100 = 150.
    ASSERT_EQ(lines.size(), 101u);
    // Compares only the name half of the title: 5 bytes of index prefix, 59 letters, 2 bytes of
    // the accented letter and 3 dots. The value half after it is left out.
    EXPECT_EQ(lines[0]->titleText().substr(0, 5 + 59 + 2 + 3),
              "[0]  " + std::string(59, 'x') + "\xC3\xA9...");
    EXPECT_EQ(lines.back()->titleText(), "\xE2\x80\xA6 150 more");
}

TEST_F(DebugUITest, PanelKeepsTheNewest100DumpsAndClears) {
    Shown();
    for (int i = 0; i < 101; ++i) {
        std::vector<std::string> one = {std::to_string(i)};
        overlay->Log(fields, one, 1);
    }
    auto roots = overlay->treeView()->children();
    ASSERT_EQ(roots.size(), DebugUI::MAX_LOG_COUNT);
    // Dumps 0 to 100 make 101, one above the limit, so dump 0 has gone and dump 1 is now the
    // oldest.
    EXPECT_EQ(roots.front()->children().at(0)->titleText(), "[0]  1 = 1");
    // An empty slot still produces a line of its own, and the text passed with it does not appear
    // in the title.
    overlay->Log(FieldSlot{}, "ignored", 1);
    EXPECT_EQ(overlay->treeView()->children().back()->titleText(), "null = null");
    DebugUI::ClearNetMsg();
    EXPECT_TRUE(overlay->treeView()->children().empty());
}

TEST_F(DebugUITest, BattleClockPrefixesTheRoot) {
    Shown();
    // The clock's value goes in square brackets directly before the root's title. Without a clock
    // the same dump is titled just "List".
    overlay->SetBattleClock([] { return std::optional<double>(12.5); });
    std::vector<std::string> one = {"a"};
    overlay->Log(fields, one, 1);
    EXPECT_EQ(overlay->treeView()->children().at(0)->titleText(), "[12.5]List");
}

TEST_F(DebugUITest, PanelFoldShrinksTowardsItsButton) {
    Shown();
    auto& view = engine::GameObject::Create("panel").AddComponent<DebugUITreeView>();
    auto& part = engine::GameObject::Create("part", &view.transform());
    auto& button = engine::GameObject::Create("fold", &view.transform());
    // Button and part share a parent, so the button's local position is directly the point the
    // part shrinks to: x = 100.
    button.transform().SetLocalPosition({100, 50, 0});
    view.toHideTrans = &part.transform();
    view.foldTrans = &button.transform();
    view.OnClickFold();
    EXPECT_TRUE(view.isFold());
    // The fold flag is set at the click, but scale and position move over time; 0.3 seconds is
    // enough for them to arrive.
    harness.StepSeconds(0.3);
    EXPECT_NEAR(part.transform().localScale().x, 0.0f, 1e-5);
    EXPECT_NEAR(part.transform().localPosition().x, 100.0f, 1e-3);
    view.OnClickFold();
    harness.StepSeconds(0.3);
    EXPECT_NEAR(part.transform().localScale().x, 1.0f, 1e-5);
    EXPECT_NEAR(part.transform().localPosition().x, 0.0f, 1e-3);
}

TEST_F(DebugUITest, DestroyForgetsTheOverlay) {
    // From here on the static calls must cope without an overlay: Show(true) does nothing and
    // IsShow() reports false.
    DebugUI::Destroy();
    EXPECT_EQ(DebugUI::Find(), nullptr);
    DebugUI::Show(true);  // nothing to show
    EXPECT_FALSE(DebugUI::IsShow());
}

#if KESTROW_DEVELOPER_TOOLS
TEST_F(DebugUITest, DueShapesReachTheEngineInterfaceAndEachEngineHasItsOwn) {
    Shown();
    harness.Step();
    // Centre (50, 50) and size 20 put the left edge at x = 40, the column whose red byte is read
    // below.
    DebugUI::DrawRect(TRect(50, 50, 20, 20), engine::Color{1, 0, 0, 1});
    harness.Step();
    auto& gui = engine::ui::DebugGui::Current();
    EXPECT_TRUE(gui.hasDrawing());
    EXPECT_GT(gui.lastTriangleCount(), 0);

    // Paint: the outline's left edge is red, the middle is untouched.
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // The buffer starts at zero with four bytes a pixel, so a pixel that still reads 0 was not
    // painted.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    gui.Paint(pixels.data(), w, h);
    const auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_GT(at(40, 50)[0], 100);
    EXPECT_EQ(at(50, 50)[0], 0);

    // A second engine in the process has its own interface, untouched by the first.
    testing::EngineHarness other;
    EXPECT_EQ(other.engine().FindExtension<engine::ui::DebugGui>(), nullptr);
    other.Step();
    // Makes the first engine current again until the end of the test, so the steps and static
    // calls below act on it and not on the second engine.
    engine::Engine::CurrentScope back(harness.engine());
    harness.Step();  // nothing due: an empty frame
    EXPECT_FALSE(gui.hasDrawing());
    // Hiding also takes the overlay's pass out of the interface; passes are looked up by the
    // overlay's address.
    DebugUI::Show(false);
    EXPECT_FALSE(gui.HasPass(overlay));
}
#endif

}  // namespace
}  // namespace kestrow::app
