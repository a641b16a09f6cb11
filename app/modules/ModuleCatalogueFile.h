#pragma once
// The catalogue file ("Preload/ModuleInfo") and the script id list ("LuaScript/UI/EModule") as
// read from their JSON text. Reading never throws: a text that is not JSON or not of the
// expected shape gives what could be read, and each entry left out is reported.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::app {

// One entry of the catalogue file (its JSON keys are the field names).
struct ModuleInfoFileItem {
    std::string viewType;    // short class name of the view
    std::string moduleType;  // short class name of the mediator
    std::string eModule;     // the module id
    bool isLUA = false;
    std::string path;       // below "UI/Prefabs/"
    std::int32_t type = 0;  // 0 hall, 1 battle HUD, 2 both
    std::int32_t indexHUD = -1;
    std::int32_t indexHall = -1;
    std::int32_t layer = 0;

    bool isHall() const { return type % 2 == 0; }
    bool isHUD() const { return ((static_cast<std::int64_t>(type) + 1) & 2) != 0; }
};

using CatalogueReport = std::function<void(const std::string& problem)>;

// The entries of the file in file order; an entry with a value of the wrong type or a negative
// layer is reported and left out.
std::vector<ModuleInfoFileItem> ReadModuleInfoList(std::string_view text, const CatalogueReport& report);

// The ids of the script id list ({"list": [...]}); values that are not strings are reported.
std::vector<std::string> ReadModuleIdList(std::string_view text, const CatalogueReport& report);

}  // namespace kestrow::app
