/*
 * Opens a Lua runtime, starts loading the hot-patch set into it, and builds script tables and
 * Lua-backed proxies on it. OnInit installs the bindings and then starts the load, whose
 * completion runs the scripts and sets the ready flag. A load counter ties each completion to the
 * OnInit that asked for it, and OnDestroy raises the counter before closing the runtime.
 */
#include "app/scripting/LuaScriptProxy.h"

#include <exception>

#include "app/scripting/LuaHelper.h"
#include "app/scripting/LuaProxy.h"
#include "engine/Log.h"

namespace kestrow::app {

using namespace kestrow::scripting;

KESTROW_SCRIPT_METHOD(LuaScriptProxy, IsReady);

// Not delegating: each constructor runs its own patch only.
LuaScriptProxy::LuaScriptProxy() : m_assets(std::make_shared<ContentScriptAssetSource>()) {
    KESTROW_PATCHABLE_CONSTRUCTOR(LuaScriptProxy);
}

LuaScriptProxy::LuaScriptProxy(std::shared_ptr<IScriptAssetSource> assets) : m_assets(std::move(assets)) {
    KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(LuaScriptProxy, "ctorWithAssets", m_assets);
}

LuaScriptProxy::~LuaScriptProxy() = default;

void LuaScriptProxy::OnInit() {
    KESTROW_PATCHABLE(LuaScriptProxy, OnInit);
    if (m_env) {
        OnDestroy();
    }
    // The memory cap and call budget are handed over here, so they must be set before OnInit to
    // count for this runtime. The bindings go in before the load starts, so hot-patch scripts find
    // them however soon it completes.
    m_env = std::make_shared<LuaEnv>(scriptMemoryCap);
    m_env->SetAssetSource(m_assets);
    m_env->SetCallBudget(callInstructionBudget);
    m_env->RegisterBuiltinModules();
    LuaHelper::Open(*m_env);
    if (openBindings) {
        openBindings(*m_env, context());
    }

    // Suppose the first OnInit loads as generation 1. A second OnInit on the open runtime goes
    // through OnDestroy, which makes it 2, and then loads as 3, so a late completion carrying 1 no
    // longer matches and is ignored.
    const std::uint64_t generation = ++m_loadGeneration;
    std::weak_ptr<framework::ProxyBase> weak = weak_from_this();
    m_assets->Load(HOTFIX_PATH, true, [weak, generation](const ScriptLoadResult* result) {
        // The lock keeps the proxy alive while the completion runs; if it is already gone, the
        // cast yields null and the result is dropped.
        auto alive = weak.lock();
        auto* self = static_cast<LuaScriptProxy*>(alive.get());
        if (self != nullptr && self->m_loadGeneration == generation) {
            self->OnHotfixLoaded(result);
        }
    });
}

void LuaScriptProxy::OnDestroy() {
    KESTROW_PATCHABLE(LuaScriptProxy, OnDestroy);
    Proxy::OnDestroy();
    ++m_loadGeneration;
    // Moving the runtime out first makes Env() return nullptr while Close runs, and the local
    // still gives up its reference if Close throws.
    std::shared_ptr<LuaEnv> env = std::move(m_env);
    try {
        if (env) {
            env->Close();
        }
    } catch (...) {
        // Closing never stops the client.
    }
}

bool LuaScriptProxy::IsReady() const {
    KESTROW_PATCHABLE(LuaScriptProxy, IsReady);
    return m_isReady;
}

void LuaScriptProxy::RunScriptFromAsset(const ScriptAsset* asset) {
    KESTROW_PATCHABLE(LuaScriptProxy, RunScriptFromAsset, asset);
    if (asset == nullptr || !asset->text || !m_env) {
        return;
    }
    m_env->RunChunk(*asset->text, kHotfixChunkName, startupInstructionBudget);
}

ScriptTable LuaScriptProxy::CreateTableByByte(const std::string& name, std::span<const std::uint8_t> bytes) {
    KESTROW_PATCHABLE(LuaScriptProxy, CreateTableByByte, name, bytes);
    if (!m_env) {
        throw ScriptError("the Lua runtime is not open");
    }
    return m_env->CreateTable(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              name);
}

ScriptTable LuaScriptProxy::CreateTable(const std::string& name, std::string_view text) {
    KESTROW_PATCHABLE(LuaScriptProxy, CreateTable, name, text);
    return CreateTableByByte(name,
                             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::shared_ptr<LuaProxy> LuaScriptProxy::CreateProxy(const std::string& name, std::string_view text) {
    KESTROW_PATCHABLE(LuaScriptProxy, CreateProxy, name, text);
    // For the name "Shop" both the chunk and the proxy are called "ShopProxy". The script's
    // top-level code runs here, before the proxy exists, so "self" is not available to it until
    // OnInit.
    ScriptTable table = CreateTable(name + "Proxy", text);
    const EConnection connection = connectionForState ? connectionForState() : EConnection::Gameplay;
    return std::make_shared<LuaProxy>(name + "Proxy", std::move(table), connection);
}

LuaEnv* LuaScriptProxy::Env() const {
    KESTROW_PATCHABLE(LuaScriptProxy, Env);
    return m_env.get();
}

void LuaScriptProxy::OnHotfixLoaded(const ScriptLoadResult* result) {
    KESTROW_PATCHABLE(LuaScriptProxy, OnHotfixLoaded, result);
    std::string failure;
    if (result != nullptr && result->refused) {
        failure = "refused: " + *result->refused;
    } else if (result != nullptr) {
        try {
            if (result->allAssets) {
                // The first script that throws ends the loop: if the second of three fails, the
                // first one's changes stay and the third is not run.
                for (const ScriptAsset& asset : *result->allAssets) {
                    RunScriptFromAsset(&asset);
                }
            } else {
                RunScriptFromAsset(result->asset ? &*result->asset : nullptr);
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Reached after success, refusal, failure or a null result alike, so waiting on IsReady can't
    // hang on a bad set. The unload follows the run because the scripts are read from the loaded
    // result.
    m_isReady = true;
    m_assets->Unload(HOTFIX_PATH);
    if (!failure.empty()) {
        const std::string line = result != nullptr && result->refused
                                     ? "hot-patch set " + failure + "; nothing of it was run"
                                     : "hot-patch set stopped at a failing script: " + failure;
        if (m_env) {
            m_env->Log(true, line);
        } else {
            engine::LogError(line);
        }
    }
}

}  // namespace kestrow::app
