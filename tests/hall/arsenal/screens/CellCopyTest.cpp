// A cell copied from a live cell, as lists copy their first row, is a cell of its own: a press on
// the copy reaches the copy with the copy's data (never the original, whose controls are bound to
// it), and the copy keeps every field of its template. The cells come from the sample screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/modules/View.h"
#include "app/text/GameText.h"
#include "data/gun/GunData.h"
#include "engine/FileBytes.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiTemplateTypes.h"
#include "hall/arsenal/ArsenalModuleClasses.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunStageUpModule.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "hall/shell/ShellModuleClasses.h"
#include "presentation/PresentationServices.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "ui/Button.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::hall {
namespace {

using testing::GunOf;
// Who answered a press, with the uid of the gun it was given: "copy 3".
using Heard = std::vector<std::string>;
using Bind =
    std::function<void(app::EventHandleItem& cell, const data::GunData& gun, Heard& heard, std::string who)>;

std::function<void(const data::GunData&)> Tell(Heard& heard, std::string who) {
    return
        [&heard, who](const data::GunData& gun) { heard.push_back(who + " " + std::to_string(gun.uid())); };
}

struct CellKind {
    const char* screen;  // the screen's template under UI/Prefabs/Hall
    app::EventHandleItem* (*find)(engine::GameObject& screen);
    Bind bind;
};

template <class Cell>
app::EventHandleItem* First(engine::GameObject& screen) {
    return screen.GetComponentInChildren<Cell>(true);
}

const CellKind kKinds[] = {
    {"GunView", &First<GunItem>,
     [](app::EventHandleItem& cell, const data::GunData& gun, Heard& heard, std::string who) {
         const auto tell = Tell(heard, std::move(who));
         static_cast<GunItem&>(cell).SetData(&gun, false, [tell](const data::GunData* g) { tell(*g); });
     }},
    {"StorageView", &First<StorageGunItem>,
     [](app::EventHandleItem& cell, const data::GunData& gun, Heard& heard, std::string who) {
         static_cast<StorageGunItem&>(cell).SetData(gun, false, Tell(heard, std::move(who)));
     }},
    {"GunStageUpView", &First<GunStageUpCostGunItem>,
     [](app::EventHandleItem& cell, const data::GunData& gun, Heard& heard, std::string who) {
         const auto tell = Tell(heard, std::move(who));
         static_cast<GunStageUpCostGunItem&>(cell).SetData(&gun, false,
                                                           [tell](const data::GunData* g) { tell(*g); });
     }},
};

class CellCopy : public ::testing::Test {
protected:
    CellCopy() : canvas(engine::ui::Canvas::Create("Canvas")) {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        presentation::RegisterPresentationTemplateTypes(types);  // the buttons' click sounds
        app::RegisterGameTextTemplateType(types);
        RegisterShellTemplateTypes(types);
        RegisterArsenalTemplateTypes(types);
        testing::LoadGunLevels(500, 10, 2);
        testing::LoadPowerRows();
        for (std::int64_t uid = 2; uid <= 3; ++uid) {
            fx.guns().SetData(GunOf(uid, static_cast<std::int32_t>(uid)));
        }
    }

    engine::GameObject& Screen(const std::string& name) {
        const auto text = engine::ReadFileText(std::string(KESTROW_SAMPLE_CONTENT_DIR "/UI/Prefabs/Hall/") +
                                               name + ".json");
        EXPECT_TRUE(text.has_value()) << name;
        return engine::templates::ReadTemplate(text.value_or("{}"), name,
                                               engine::Engine::Current().templateTypes());
    }
    // The template form of a cell's tree, its name left out: the fields of every component.
    static engine::templates::Json Fields(const engine::GameObject& cell) {
        engine::templates::Json json =
            engine::templates::WriteTemplateJson(cell, engine::Engine::Current().templateTypes());
        json["root"].erase("name");
        return json;
    }
    static void Press(app::EventHandleItem& cell) {
        auto* button = cell.gameObject().GetComponentInChildren<ui::Button>(true);
        ASSERT_NE(button, nullptr) << cell.gameObject().name();
        engine::ui::PointerEventData click;
        button->OnPointerClick(click);
    }

    testing::ScreensFixture fx;
    engine::ui::Canvas& canvas;
};

TEST_F(CellCopy, ACopyOfALiveCellAnswersItsOwnButtonsAndKeepsEveryField) {
    for (const CellKind& kind : kKinds) {
        SCOPED_TRACE(kind.screen);
        engine::GameObject& screen = Screen(kind.screen);
        app::EventHandleItem* row = kind.find(screen);
        ASSERT_NE(row, nullptr);
        auto& original = engine::Object::Instantiate(*row, &canvas.transform());
        original.gameObject().SetActive(true);
        fx.data.engine().Step();  // the original wakes and starts: its controls are bound to it
        Heard heard;
        kind.bind(original, *fx.guns().GetData(2), heard, "original");

        auto& copy = engine::Object::Instantiate(original, &canvas.transform());
        fx.data.engine().Step();
        EXPECT_EQ(Fields(copy.gameObject()), Fields(original.gameObject()));
        kind.bind(copy, *fx.guns().GetData(3), heard, "copy");

        Press(copy);
        EXPECT_EQ(heard, (Heard{"copy 3"}));
        Press(original);
        EXPECT_EQ(heard, (Heard{"copy 3", "original 2"}));
        engine::Object::DestroyImmediate(&screen);
    }
}

}  // namespace
}  // namespace kestrow::hall
