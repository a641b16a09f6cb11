// The battle HUD as a player sees it: the whole client on the sample content enters a battle of each
// game mode against the loopback battle server, on each screen the template layout test uses, with a
// kill of the own player's as the room sends it (the death, the scores, the score gain, the
// multi-kill and the kill record), and then holds the scoreboard. Every module the battle state
// opened is judged as drawn: no text leaves its box or the canvas or loses lines, nothing is drawn
// over a text, no module lies over another, no control lies under another's graphic (of its own
// module too), and the held scoreboard is drawn over the rest of the HUD. The perception's world markers are
// judged only among themselves. With KESTROW_SNAPSHOT_DIR set, each case leaves its two pictures there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "CustomEnum.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerKillInfo.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "battle/session/BattleInfoProxy.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "shell/BattleStates.h"
#include "tests/battle/entry/ModeHudLoopbackFixture.h"
#include "tests/peers/battle/RoomLife.h"

namespace kestrow::testing {
namespace {

namespace ids = ::kestrow::protocol::ids;

struct FitScreen {
    const char* name;
    int width;
    int height;
    engine::Rect safeArea;  // empty: the whole screen
};

// The screens of the template layout test.
constexpr FitScreen kFitScreens[] = {
    {"1920x1080", 1920, 1080, {}},
    {"2340x1080notch", 2340, 1080, {60.0f, 0.0f, 2220.0f, 1080.0f}},
    {"1334x750", 1334, 750, {}},
    {"2048x1536", 2048, 1536, {}},
};

// Names as long as the hall lets a player choose, so the feed and the board show their room.
constexpr const char* kEnemyName = "Marksman0777";
constexpr const char* kMateName = "Quartermastr";

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 - x0 < 0.5f || y1 - y0 < 0.5f; }
    Box Cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Box Join(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Overlapping by more than a pixel's rounding each way.
    bool Meets(const Box& o) const {
        return !Cut(o).empty() && Cut(o).x1 - Cut(o).x0 > 1 && Cut(o).y1 - Cut(o).y0 > 1;
    }
    bool Inside(const Box& o) const {
        constexpr float slack = 1.0f;  // rounding of the scaled units
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    std::string Describe() const { return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", x0, y0, x1, y1); }
};

// One graphic as drawn: its module, where, in which order, and for a text its glyphs.
struct Drawn {
    const engine::ui::Graphic* graphic = nullptr;
    std::string module;
    std::string path;
    Box box;  // the part its masks show
    std::tuple<int, int, int> order;
    std::vector<Box> glyphs;  // texts: every glyph that inks, as shown
    bool fullScreen = false;
    bool DrawnAfter(const Drawn& o) const { return order > o.order; }
};

const engine::Camera* CameraOf(const engine::ui::Graphic& g) {
    engine::ui::Canvas* canvas = g.canvas();
    if (canvas == nullptr) {
        return nullptr;
    }
    engine::ui::Canvas& root = canvas->rootCanvas();
    return root.renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay ? nullptr : root.eventCamera();
}

Box ScreenBoxOfLocal(const engine::Transform& t, const engine::Camera* camera, engine::Vector2 min,
                     engine::Vector2 max) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector2 c : {min, engine::Vector2{min.x, max.y}, max, engine::Vector2{max.x, min.y}}) {
        const engine::Vector2 p =
            engine::ui::RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({c.x, c.y, 0.0f}));
        box = box.Join({p.x, p.y, p.x, p.y});
    }
    return box;
}

Box ScreenBoxOf(const engine::ui::RectTransform& rect, const engine::Camera* camera) {
    const engine::Rect r = rect.rect();
    return ScreenBoxOfLocal(rect.transform(), camera, r.min(), r.max());
}

// The screen the masks above a graphic leave it.
Box ClipOf(const engine::ui::Graphic& g, const engine::Camera* camera, Box clip) {
    for (const engine::Transform* t = g.transform().parent(); t != nullptr; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        const auto* mask = go.GetComponent<engine::ui::Mask>();
        const auto* rectMask = go.GetComponent<engine::ui::RectMask2D>();
        if ((mask != nullptr && mask->MaskEnabled()) ||
            (rectMask != nullptr && rectMask->isActiveAndEnabled())) {
            if (const auto* rect = engine::ui::RectTransformOf(go)) {
                clip = clip.Cut(ScreenBoxOf(*rect, camera));
            }
        }
    }
    return clip;
}

std::string PathBelow(const engine::GameObject& object, const engine::GameObject& root) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &root;
         t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// Nothing of it reaches the screen: transparent, culled, or a filled image filled to nothing.
bool Unseen(const engine::ui::Graphic& g) {
    if (g.depth() < 0 || g.canvasRenderer().cull() || g.renderedColor().a < 0.02f) {
        return true;
    }
    const auto* image = dynamic_cast<const engine::ui::Image*>(&g);
    return image != nullptr && image->type() == engine::ui::Image::Type::Filled &&
           image->fillAmount() <= 0.0f;
}

// Every glyph of a text that inks (no space, no markup), on the screen.
std::vector<Box> GlyphsOf(const engine::ui::Text& text, const engine::Camera* camera, const Box& clip) {
    std::vector<Box> glyphs;
    const auto& vertices = text.canvasRenderer().mesh().vertices;
    const std::u16string& units = text.text16();
    if (units.empty()) {
        return glyphs;
    }
    for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
        const char16_t unit = units[(i / 4) % units.size()];
        if (unit == u' ' || unit == u'\n') {
            continue;
        }
        engine::Vector2 min{1e9f, 1e9f};
        engine::Vector2 max{-1e9f, -1e9f};
        for (std::size_t k = 0; k < 4; ++k) {
            const engine::Vector3& p = vertices[i + k].position;
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f) {
            continue;  // markup
        }
        const Box glyph = ScreenBoxOfLocal(text.transform(), camera, min, max).Cut(clip);
        if (!glyph.empty()) {
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

class HudFitLoopbackTest : public ModeHudLoopbackFixture,
                           public ::testing::WithParamInterface<std::tuple<std::string_view, FitScreen>> {
protected:
    // The modules the battle state opened, the mode's among them, and the scoreboard when held.
    std::vector<std::string> OpenedModules(bool boardHeld) const {
        std::vector<std::string> ids = app::GameplayState::HudModules();
        if (const auto* info = BattleInfo(); info != nullptr && !info->currentModeModule().empty()) {
            ids.push_back(info->currentModeModule());
        }
        if (boardHeld) {
            ids.emplace_back("BattleRecord");
        }
        return ids;
    }

    std::vector<Drawn> DrawnNow(bool boardHeld) const {
        const FitScreen& screen = std::get<1>(GetParam());
        const Box canvas{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        std::vector<Drawn> drawn;
        for (const std::string& id : OpenedModules(boardHeld)) {
            framework::ControllerBase* controller = client->registry().GetController(id);
            if (controller == nullptr) {
                continue;  // not part of this build: the battle state opens nothing there
            }
            auto* mediator = dynamic_cast<framework::MediatorBase*>(controller);
            framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
            if (view == nullptr || !view->gameObject().activeInHierarchy()) {
                ADD_FAILURE() << id << " is not shown";
                continue;
            }
            for (const engine::ui::Graphic* g :
                 view->gameObject().GetComponentsInChildren<engine::ui::Graphic>(false)) {
                if (!g->isActiveAndEnabled() || Unseen(*g)) {
                    continue;
                }
                const engine::Camera* camera = CameraOf(*g);
                // The masks' clip; the canvas's is judged, not applied, for texts.
                const Box clip = ClipOf(*g, camera, Box{-1e9f, -1e9f, 1e9f, 1e9f});
                Drawn d;
                d.graphic = g;
                d.module = id;
                d.path = PathBelow(g->gameObject(), view->gameObject());
                const Box whole = ScreenBoxOf(g->rectTransform(), camera);
                d.fullScreen = whole.x0 <= canvas.x0 + 1 && whole.y0 <= canvas.y0 + 1 &&
                               whole.x1 >= canvas.x1 - 1 && whole.y1 >= canvas.y1 - 1;
                d.box = whole.Cut(clip).Cut(canvas);
                const engine::ui::Canvas* own = g->canvas();
                d.order = {
                    own != nullptr ? const_cast<engine::ui::Canvas*>(own)->rootCanvas().sortingOrder() : 0,
                    own != nullptr ? own->sortingOrder() : 0, g->depth()};
                if (const auto* text = dynamic_cast<const engine::ui::Text*>(g)) {
                    d.glyphs = GlyphsOf(*text, camera, clip);
                    if (d.glyphs.empty()) {
                        continue;
                    }
                } else if (d.box.empty()) {
                    continue;
                }
                drawn.push_back(std::move(d));
            }
        }
        return drawn;
    }

    static std::string Name(const Drawn& d) { return d.module + "/" + d.path; }
    // The perception's markers stand over places in the world and go wherever the camera puts
    // them, under the HUD: they are judged among themselves, not against the HUD's layout.
    static bool FollowsTheWorld(const Drawn& d) { return d.module == "Perception"; }

    // No text leaves its box or the canvas or loses lines; nothing is drawn over a text.
    void ExpectTextsFit(const std::vector<Drawn>& drawn, const char* state) const {
        const FitScreen& screen = std::get<1>(GetParam());
        const Box canvas{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        for (const Drawn& t : drawn) {
            if (t.glyphs.empty()) {
                continue;
            }
            const auto& text = static_cast<const engine::ui::Text&>(*t.graphic);
            Box inked = t.glyphs.front();
            for (const Box& g : t.glyphs) {
                inked = inked.Join(g);
            }
            const Box own = ScreenBoxOf(text.rectTransform(), CameraOf(text));
            EXPECT_TRUE(inked.Inside(own)) << state << ": " << Name(t) << " \"" << text.text() << "\" inks "
                                           << inked.Describe() << " outside its box " << own.Describe();
            // A world marker's placement clamps its point to its screen area, not its box: at the
            // screen's edge its label may stand out by part of its width.
            EXPECT_TRUE(FollowsTheWorld(t) || inked.Inside(canvas))
                << state << ": " << Name(t) << " \"" << text.text() << "\" inks " << inked.Describe()
                << " outside the canvas";
            EXPECT_GE(text.cachedTextGenerator().characterCount(), static_cast<int>(text.text16().size()))
                << state << ": " << Name(t) << " \"" << text.text() << "\" loses lines in its box "
                << own.Describe();
            for (const Drawn& o : drawn) {
                // A text meets another text either way (judged once); any other graphic only when
                // drawn over it, and a full-screen layer is a screen, not a collision.
                const bool otherText = !o.glyphs.empty();
                if (&o == &t || o.fullScreen || (otherText ? &o < &t : !o.DrawnAfter(t)) ||
                    FollowsTheWorld(o) != FollowsTheWorld(t)) {
                    continue;
                }
                const std::vector<Box> others = otherText ? o.glyphs : std::vector<Box>{o.box};
                bool meets = false;
                for (const Box& g : t.glyphs) {
                    for (const Box& h : others) {
                        meets = meets || g.Meets(h);
                    }
                }
                EXPECT_FALSE(meets) << state << ": " << Name(o) << " " << o.box.Describe()
                                    << " lies over the text " << Name(t) << " \"" << text.text() << "\" "
                                    << inked.Describe();
            }
        }
    }

    // No module lies over another: whatever one draws stays off what the others draw.
    void ExpectModulesApart(const std::vector<Drawn>& drawn, const char* state) const {
        for (const Drawn& a : drawn) {
            for (const Drawn& b : drawn) {
                if (a.module == b.module || a.fullScreen || b.fullScreen || FollowsTheWorld(a) ||
                    FollowsTheWorld(b) || !b.DrawnAfter(a)) {
                    continue;
                }
                EXPECT_FALSE(b.box.Meets(a.box)) << state << ": " << Name(b) << " " << b.box.Describe()
                                                 << " lies over " << Name(a) << " " << a.box.Describe();
            }
        }
    }

    // No control a player touches lies under a graphic drawn after it, another control's of its own
    // module included; only its own parts (icon, label, ring) may.
    void ExpectControlsFree(const std::vector<Drawn>& drawn, const char* state) const {
        for (const Drawn& c : drawn) {
            if (c.fullScreen || !c.graphic->raycastTarget()) {
                continue;
            }
            const engine::GameObject* control = HandlerOf(c);
            if (control == nullptr) {
                continue;
            }
            for (const Drawn& o : drawn) {
                if (&o == &c || o.fullScreen || !o.DrawnAfter(c) || FollowsTheWorld(o) ||
                    IsSelfOrBelow(o.graphic->gameObject(), *control)) {
                    continue;
                }
                EXPECT_FALSE(o.box.Meets(c.box))
                    << state << ": " << Name(o) << " " << o.box.Describe() << " lies over the control "
                    << Name(c) << " " << c.box.Describe();
            }
        }
    }

    // The object that takes a press, a click or a drag on the graphic; none when nothing does.
    static const engine::GameObject* HandlerOf(const Drawn& d) {
        auto* object = const_cast<engine::GameObject*>(&d.graphic->gameObject());
        for (engine::GameObject* handler :
             {engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IPointerDownHandler>(object),
              engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IPointerClickHandler>(object),
              engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IDragHandler>(object)}) {
            if (handler != nullptr) {
                return handler;
            }
        }
        return nullptr;
    }

    static bool IsSelfOrBelow(const engine::GameObject& object, const engine::GameObject& top) {
        for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
            if (&t->gameObject() == &top) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(HudFitLoopbackTest, EveryModuleFitsAndNothingLiesOverItsTextsOrControls) {
    const auto& [mode, screen] = GetParam();
    battle.SetRemotePlayers({{2, kEnemyName, 2}, {3, kMateName, 1}});
    engine::ScreenInfo info;
    info.width = screen.width;
    info.height = screen.height;
    info.safeArea = screen.safeArea;
    ASSERT_NO_FATAL_FAILURE(EnterMode(mode, info));
    ASSERT_TRUE(UntilModeStates(2)) << battle.Tally();
    // The own player takes the enemy down: the feed, the centre line and the board have a row.
    message::SCP_PlayerDead dead;
    dead.set_playeruuid(2);
    dead.set_fireplayeruuid(BattleTestServer::kOwnPlayerId);
    dead.set_killtype(message::CustomEnum::kill_type_body);
    dead.set_killway(message::CustomEnum::kill_way_gun);
    dead.set_revivetime(3);
    battle.Push(ids::SCP_PlayerDead, dead);
    message::SCP_BattleScorePanel panel;
    for (const auto& [id, kills, deaths] : {std::tuple{1, 1, 0}, std::tuple{2, 0, 1}, std::tuple{3, 0, 0}}) {
        auto* row = panel.add_playerscores();
        row->set_playeridinroom(id);
        row->set_killcount(kills);
        row->set_deadcount(deaths);
    }
    battle.Push(ids::SCP_BattleScorePanel, panel);
    // What follows the room's every kill of the own player's: the score gain, the multi-kill and
    // the kill's score items (the centre list's second line), and the kill record.
    message::SCP_PlayerAddScore gain;
    gain.set_fireplayerid(BattleTestServer::kOwnPlayerId);
    gain.set_addscoretype(message::ADD_SCORE_KILL);
    gain.set_addscore(100);
    battle.Push(ids::SCP_PlayerAddScore, gain);
    message::SCP_MultiKill multi;
    multi.set_multnum(1);
    battle.Push(ids::SCP_MultiKill, multi);
    message::SCP_PlayerScoreUpdate items;
    auto* item = items.add_battlescore();
    item->set_scorekey(RoomLife::kKillScoreKey);
    item->set_scorevalue(100);
    battle.Push(ids::SCP_PlayerScoreUpdate, items);
    message::SCP_PlayerKillInfo record;
    record.set_fireplayerid(BattleTestServer::kOwnPlayerId);
    record.set_killedplayerid(2);
    record.set_weapontype(1);
    battle.Push(ids::SCP_PlayerKillInfo, record);
    ASSERT_TRUE(Until([&] { return BattleInfo()->scores().Count() >= 3; }));
    loopback.Frames(10);

    // With KESTROW_SNAPSHOT_DIR set, the HUD at rest and held as pictures to look at.
    const std::string picture = fmt::format("HudFit-{}-{}", mode, screen.name);
    loopback.Picture(picture);
    const std::vector<Drawn> rest = DrawnNow(false);
    ExpectTextsFit(rest, "at rest");
    ExpectControlsFree(rest, "at rest");
    ExpectModulesApart(rest, "at rest");

    // Held, the board is drawn over every other module, and its own texts fit.
    ASSERT_TRUE(loopback.Hold("BtnShowBattleInfo", 1.0, [&] {
        if (!loopback.Shown("BattleRecord")) {
            return false;
        }
        loopback.Frames(2);
        loopback.Picture(picture + "-scoreboard");
        const std::vector<Drawn> held = DrawnNow(true);
        std::vector<Drawn> board;
        for (const Drawn& d : held) {
            if (d.module == "BattleRecord") {
                board.push_back(d);
            }
        }
        EXPECT_FALSE(board.empty());
        ExpectTextsFit(board, "scoreboard held");
        for (const Drawn& d : held) {
            for (const Drawn& b : board) {
                if (d.module != "BattleRecord" && d.DrawnAfter(b) && (b.fullScreen || d.box.Meets(b.box))) {
                    ADD_FAILURE() << "scoreboard held: " << Name(d) << " " << d.box.Describe()
                                  << " is drawn over the scoreboard's " << b.path;
                    return true;
                }
            }
        }
        return true;
    })) << "the scoreboard never showed while its button was held";
}

INSTANTIATE_TEST_SUITE_P(ModesAndScreens, HudFitLoopbackTest,
                         ::testing::Combine(::testing::Values("time", "kill", "conflict", "resource",
                                                              "attack-defence", "conquer"),
                                            ::testing::ValuesIn(kFitScreens)),
                         [](const ::testing::TestParamInfo<HudFitLoopbackTest::ParamType>& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace kestrow::testing
