#pragma once
// A sandboxed runtime with its log captured, and a one-line way to run script text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scripting/LuaHelper.h"
#include "scripting/LuaEnv.h"
#include "scripting/LuaSupport.h"

namespace kestrow::app::testing {

using namespace kestrow::scripting;

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() : env(std::make_shared<LuaEnv>()) {
        env->SetLogger(
            [this](bool isError, std::string_view line) { (isError ? errors : infos).emplace_back(line); });
        env->RegisterBuiltinModules();
        LuaHelper::Open(*env);
    }

    // Runs text as a chunk; the error text, or "" on success.
    std::string Run(const std::string& text, const std::string& chunk = "chunk") {
        try {
            env->RunChunk(text, chunk);
            return "";
        } catch (const ScriptError& e) {
            return e.what();
        }
    }

    // Evaluates `return <expression>` and gives its result as text ("nil", "true", "42", ...).
    std::string Eval(const std::string& expression) {
        const std::string error = Run("__result = tostring(" + expression + ")");
        if (!error.empty()) {
            return "error: " + error;
        }
        lua_State* L = env->state();
        lua_getglobal(L, "__result");
        std::string value(lua::ToView(L, -1));
        lua_pop(L, 1);
        return value;
    }

    bool LoggedError(std::string_view part) const {
        for (const auto& line : errors) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<LuaEnv> env;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

}  // namespace kestrow::app::testing
