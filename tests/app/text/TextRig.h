#pragma once
// The language service on a temporary content folder served by the asset loader: language rows,
// text tables, font style tables and font records written as the content build writes them.

#include <filesystem>
#include <fstream>
#include <string>

#include "app/text/Localization.h"
#include "framework/registry/GameFacade.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::testing {

inline constexpr const char* kLanguages = R"({
  "columns": ["id:string", "name:string", "text:string", "fileName:string", "fontStyleName:string", "fontName:string", "fontBoldName:string"],
  "rows": [
    ["EN", "English", "English", "Text_EN", "FontStyle_EN", "Noto-Regular", "Noto-Bold"],
    ["FR", "French", "Francais", "Text_FR", "FontStyle_FR", "Noto-Regular", "Noto-Bold"],
    ["JA", "Japanese", "Nihongo", "Text_JA", "FontStyle_JA", "Mincho-Regular", "Mincho-Regular"]
  ]
})";

class TextRig {
public:
    TextRig() {
        config::TableManager::LoadOneTableByContent<config::TableLanguage>(
            tools::WriteTableText(kLanguages, "TableLanguage"));
        config::TextData::Clear();
        config::FontStyleData::Clear();
        WriteFont("Arial", "Arial");
        WriteFont("Noto/Noto-Regular", "Noto-Regular");
        WriteFont("Noto/Noto-Bold", "Noto-Bold");
        BundleSet::WriteText(rig.contentDir() / "Preload" / "PreloadRules.json",
                             R"({"rules":[],"items":[]})");
        rig.Start({}, /*withStorage=*/false);
        rig.loader().Init();
        rig.Frame();
        auto& service = app::Localization::CreateInstance();
        service.Setup(rig.loaderPtr(), rig.clock,
                      framework::GameFacade::instance() != nullptr
                          ? framework::GameFacade::instance()->context()
                          : framework::Context());
    }
    ~TextRig() {
        if (app::Localization::instance() != nullptr) {
            app::Localization::DestoryInstance();
        }
    }

    app::Localization& service() { return *app::Localization::instance(); }

    // rows: JSON rows of [id, unused, text].
    void WriteTexts(const std::string& path, const std::string& rows) {
        WriteTable(path, R"({"columns": ["id:string", "n:int", "text:string"], "rows": [)" + rows + "]}");
    }
    // rows: JSON rows of [id, name, fontSize, fontStyle].
    void WriteStyles(const std::string& path, const std::string& rows) {
        WriteTable(path,
                   R"({"columns": ["id:int", "name:string", "fontSize:int", "fontStyle:int"], "rows": [)" +
                       rows + "]}");
    }
    void WriteTable(const std::string& path, const std::string& json) {
        const auto bytes = tools::WriteTableText(json, path);
        const auto file = rig.contentDir() / (path + ".bytes");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteFont(const std::string& path, const std::string& name) {
        BundleSet::WriteText(
            rig.contentDir() / "Font" / (path + ".json"),
            R"({"name": ")" + name + R"(", "fontSize": 24, "advance": 0.5, "lineHeight": 1.2})");
    }
    // Frames of the loader until the service is ready (bounded).
    bool LoadUntilReady() {
        return rig.RunUntil([this] { return service().IsReady(); });
    }

    // The device facts (system language) and the scene the styles are re-applied under.
    EngineHarness harness;
    RegistryScope registry;  // serves the language service
    TableScope tables;       // its rows
    AssetRig rig;
};

}  // namespace kestrow::testing
