// Patch slots and the prologue: a filled slot replaces the host body, a failing or mistyped patch
// falls back to it, constructors run their patch last, and values cross only as the marshalling
// layer allows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TestMovePacket.pb.h"
#include "app/account/Accounts.h"
#include "app/base/Proxy.h"
#include "engine/GameObject.h"
#include "framework/registry/ProxyBase.h"
#include "net/health/ConnectionProxy.h"
#include "scripting/PatchSlot.h"
#include "tests/app/scripting/ScriptTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app::testing {
namespace {

using kestrow::testing::TestVector3;

class TallyProxy : public framework::ProxyBase {
public:
    void Update() override { ++baseUpdates; }
    virtual std::string Tally(int count, const std::string& unit) const {
        return std::to_string(count) + " " + unit;
    }
    virtual std::size_t Measure(std::string_view text) const { return text.size(); }
    int baseUpdates = 0;
};

class StallProxy : public TallyProxy {
public:
    explicit StallProxy(int page) : m_page(page) { KESTROW_PATCHABLE_CONSTRUCTOR(StallProxy, page); }

    int GetPrice(int goodsId) const {
        KESTROW_PATCHABLE(StallProxy, GetPrice, goodsId);
        return goodsId + 1;
    }
    std::string Describe(const std::string& prefix, bool loud) {
        KESTROW_PATCHABLE(StallProxy, Describe, prefix, loud);
        return prefix + (loud ? "!" : ".");
    }
    static int Twice(int value) {
        KESTROW_PATCHABLE_STATIC(StallProxy, Twice, value);
        return value * 2;
    }
    bool TakeOut(int& out) {
        KESTROW_PATCHABLE(StallProxy, TakeOut, out);
        out = 1;
        return true;
    }
    int Overload(int value) {
        KESTROW_PATCHABLE_OVERLOAD(StallProxy, static_cast<int (StallProxy::*)(int)>(&StallProxy::Overload),
                                   "Overload", value);
        return value;
    }
    int Overload(const std::string& text) {
        KESTROW_PATCHABLE_OVERLOAD(
            StallProxy, static_cast<int (StallProxy::*)(const std::string&)>(&StallProxy::Overload),
            "Overload", text);
        return static_cast<int>(text.size());
    }
    static int Scale(int value) {
        KESTROW_PATCHABLE_STATIC_OVERLOAD(StallProxy, static_cast<int (*)(int)>(&StallProxy::Scale), "Scale",
                                          value);
        return value;
    }
    static int Scale(int value, int by) {
        KESTROW_PATCHABLE_STATIC_OVERLOAD(StallProxy, static_cast<int (*)(int, int)>(&StallProxy::Scale),
                                          "ScaleBy", value, by);
        return value * by;
    }
    const std::string& Label() const {
        KESTROW_PATCHABLE(StallProxy, Label);
        return m_label;
    }
    int Sum(const TestVector3& v) {
        KESTROW_PATCHABLE(StallProxy, Sum, v);
        return -1;
    }
    TestVector3 Origin() const {
        KESTROW_PATCHABLE(StallProxy, Origin);
        return TestVector3();
    }
    void Update() override {
        KESTROW_PATCHABLE(StallProxy, Update);
        ++ownUpdates;
    }
    KESTROW_BASE_CALL(TallyProxy, Update)
    std::string Tally(int count, const std::string& unit) const override {
        KESTROW_PATCHABLE(StallProxy, Tally, count, unit);
        return "none";
    }
    KESTROW_BASE_CALL(TallyProxy, Tally)
    std::size_t Measure(std::string_view text) const override {
        KESTROW_PATCHABLE(StallProxy, Measure, text);
        return 0;
    }
    KESTROW_BASE_CALL(TallyProxy, Measure)

    int Page() const { return m_page; }
    // Drops the last owner while a script calls it; reads a member afterwards.
    int ReleaseSelf() {
        s_owner.reset();
        return m_page;
    }
    static inline std::shared_ptr<StallProxy> s_owner;
    int ownUpdates = 0;

private:
    int m_page;
    std::string m_label = "shop";
};

KESTROW_SCRIPT_METHOD(StallProxy, Page);
KESTROW_SCRIPT_METHOD(StallProxy, ReleaseSelf);

// Neither an engine object nor shared: lent to a patch for one call only.
class PlainView {
public:
    int Width() {
        KESTROW_PATCHABLE(PlainView, Width);
        return 10;
    }
};

class SpawnView {
public:
    int Attach(engine::Handle<engine::GameObject> target) {
        KESTROW_PATCHABLE(SpawnView, Attach, target);
        return 0;
    }
};

class PatchSlotTest : public ScriptTest {
protected:
    void Install(const std::string& cls, const std::string& member, const std::string& function) {
        ASSERT_EQ(Run("HotPatch.Install('" + cls + "', '" + member + "', " + function + ")"), "");
    }

    // Patches are the live registry's.
    std::optional<kestrow::testing::RegistryScope> registry{std::in_place};
};

TEST_F(PatchSlotTest, FilledSlotReplacesBodyUntilRemoved) {
    auto shop = std::make_shared<StallProxy>(3);
    EXPECT_EQ(shop->GetPrice(5), 6);

    Install("StallProxy", "GetPrice", "function(self, id) return self:Page() * 100 + id end");
    EXPECT_EQ(shop->GetPrice(5), 305);
    Install("StallProxy", "Describe", "function(self, prefix, loud) return prefix .. tostring(loud) end");
    EXPECT_EQ(shop->Describe("a", true), "atrue");
    Install("StallProxy", "Twice", "function(v) return v * 3 end");
    EXPECT_EQ(StallProxy::Twice(4), 12);

    EXPECT_EQ(Eval("HotPatch.Remove('StallProxy', 'GetPrice')"), "true");
    EXPECT_EQ(shop->GetPrice(5), 6);
    EXPECT_EQ(Eval("HotPatch.Remove('StallProxy', 'GetPrice')"), "false");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, StaticOverloadsArePatchedApartWithoutAnObject) {
    Install("StallProxy", "ScaleBy", "function(v, by) return v * 10 + by end");
    EXPECT_EQ(StallProxy::Scale(2, 3), 23);
    EXPECT_EQ(StallProxy::Scale(2), 2);
    Install("StallProxy", "Scale", "function(v) return -v end");
    EXPECT_EQ(StallProxy::Scale(2), -2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, ConstructorPatchRunsAfterTheBodyOnALentObject) {
    Install("StallProxy", "ctor", "function(self, page) seenPage = self:Page() + page; kept = self end");
    StallProxy shop(7);
    EXPECT_EQ(Eval("seenPage"), "14");
    // The object was lent for the call: the script's copy reads empty afterwards.
    EXPECT_EQ(Eval("LuaHelper.IsNull(kept)"), "true");
    EXPECT_NE(Run("kept:Page()"), "");
}

TEST_F(PatchSlotTest, FailingOrMistypedPatchFallsBackToTheHostBody) {
    const char* patches[] = {
        "function() return 'seven' end",  // string for int
        "function() return 1.5 end",      // not an integer
        "function() return 2^40 end",     // out of int range
        "function() return nil end",      // nothing
        "function() error('boom') end",   // run-time error
        "function() return {} end",       // table
    };
    auto shop = std::make_shared<StallProxy>(1);
    for (const char* patch : patches) {
        SCOPED_TRACE(patch);
        errors.clear();
        Install("StallProxy", "GetPrice", patch);
        EXPECT_EQ(shop->GetPrice(1), 2);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("StallProxy.GetPrice"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("chunk"), std::string::npos) << errors[0];
    }
}

TEST_F(PatchSlotTest, InstallRefusesWhatCannotBePatched) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"HotPatch.Install('StallProxy', 'TakeOut', function() end)", "out-parameter"},
        {"HotPatch.Install('StallProxy', 'Overload', function() end)", "ambiguous"},
        {"HotPatch.Install('StallProxy', 'Label', function() end)", "cannot come back from a script"},
        {"HotPatch.Install('StallProxy', 'Missing', function() end)", "no patch slot StallProxy.Missing"},
        {"HotPatch.Install('LuaScriptProxy', 'Env', function() end)", "cannot come back from a script"},
        {"HotPatch.Install('LuaScriptProxy', 'OnHotfixLoaded', function() end)", "cannot cross"},
        {"HotPatch.Install('StallProxy', 'GetPrice', 42)", "function expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string error = Run(c.script);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("chunk"), std::string::npos) << error;
    }
    EXPECT_EQ(env->installedPatchCount(), 0u);
}

// The hot-patch set is verified before it runs, and the account proxy that drives the accounts
// is patchable anyway: the account kinds take patches like any other patchable class.
TEST_F(PatchSlotTest, AccountClassesArePatchable) {
    GooglePlayAccount games(nullptr);
    Install("GooglePlayAccount", "LanguageID", "function(self) return 'PATCHED' end");
    EXPECT_EQ(games.LanguageID(), "PATCHED");
    EXPECT_EQ(GooglePlayAccount(nullptr).GetAccountType(), message::GOOGLEPLAY);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, MessagesCrossAsTables) {
    auto shop = std::make_shared<StallProxy>(1);
    Install("StallProxy", "Sum", "function(self, v) return math.floor(v.x + v.y + v.z) end");
    TestVector3 v;
    v.set_x(1.0f);
    v.set_y(2.0f);
    v.set_z(3.5f);
    EXPECT_EQ(shop->Sum(v), 6);

    Install("StallProxy", "Origin", "function() return {x = 4, z = -1} end");
    const TestVector3 origin = shop->Origin();
    EXPECT_EQ(origin.x(), 4.0f);
    EXPECT_EQ(origin.y(), 0.0f);
    EXPECT_EQ(origin.z(), -1.0f);

    Install("StallProxy", "Origin", "function() return {w = 1} end");
    EXPECT_EQ(shop->Origin().x(), 0.0f);
    EXPECT_TRUE(LoggedError("has no field 'w'"));
}

TEST_F(PatchSlotTest, BaseCallCompanionReachesTheBaseBehaviour) {
    auto shop = std::make_shared<StallProxy>(1);
    Install("StallProxy", "Update", "function(self) self:BaseUpdate() end");
    shop->Update();
    EXPECT_EQ(shop->baseUpdates, 1);
    EXPECT_EQ(shop->ownUpdates, 0);

    // A companion takes the override's parameters and gives the base's result back.
    EXPECT_EQ(shop->Tally(2, "coins"), "none");
    Install("StallProxy", "Tally", "function(self, n, unit) return self:BaseTally(n + 1, unit) .. '!' end");
    EXPECT_EQ(shop->Tally(2, "coins"), "3 coins!");
    // A viewed string reaches the base as the script's string.
    Install("StallProxy", "Measure", "function(self, text) return self:BaseMeasure(text .. text) end");
    EXPECT_EQ(shop->Measure("abc"), 6u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, ScriptCopiesOfObjectsNeverOutliveTheirTargets) {
    Install("PlainView", "Width", "function(self) lent = self; return 3 end");
    PlainView view;
    EXPECT_EQ(view.Width(), 3);
    EXPECT_EQ(Eval("LuaHelper.IsNull(lent)"), "true");

    auto shop = std::make_shared<StallProxy>(9);
    Install("StallProxy", "GetPrice", "function(self) owner = self; return 0 end");
    shop->GetPrice(0);
    EXPECT_EQ(Eval("owner:Page()"), "9");
    shop.reset();
    EXPECT_EQ(Eval("LuaHelper.IsNull(owner)"), "true");
    EXPECT_NE(Run("owner:Page()").find("gone"), std::string::npos);
}

TEST_F(PatchSlotTest, MethodCallKeepsARegistryObjectAliveUntilItReturns) {
    StallProxy::s_owner = std::make_shared<StallProxy>(4);
    Install("StallProxy", "GetPrice", "function(self) owner = self; return 0 end");
    StallProxy::s_owner->GetPrice(0);
    EXPECT_EQ(Eval("owner:ReleaseSelf()"), "4");  // the object dies only after the call
    EXPECT_EQ(StallProxy::s_owner, nullptr);
    EXPECT_EQ(Eval("LuaHelper.IsNull(owner)"), "true");
}

TEST_F(PatchSlotTest, GameAndConnectionProxyBasesArePatchable) {
    auto proxy = std::make_shared<Proxy>();
    Install("Proxy", "HandlerCount", "function(self) return 42 end");
    EXPECT_EQ(proxy->HandlerCount(), 42u);
    Install("Proxy", "OnDestroy", "function(self) self:BaseOnDestroy(); proxyDestroyed = true end");
    proxy->OnDestroy();
    EXPECT_EQ(Eval("proxyDestroyed"), "true");

    auto connections = std::make_shared<net::ConnectionProxy>();
    Install("ConnectionProxy", "GetStatisticsDesc", "function(self, kind) return 'kind ' .. kind end");
    EXPECT_EQ(connections->GetStatisticsDesc(net::EConnection::Gameplay),
              "kind " + std::to_string(static_cast<int>(net::EConnection::Gameplay)));
    Install("ConnectionProxy", "Update", "function(self) self:BaseUpdate(); updated = true end");
    connections->Update();
    EXPECT_EQ(Eval("updated"), "true");

    // Members whose values cannot cross keep their slot but refuse a patch.
    EXPECT_NE(Run("HotPatch.Install('Proxy', 'RegisterNetworkHandler', function() end)").find("cannot cross"),
              std::string::npos);
    EXPECT_NE(Run("HotPatch.Install('ConnectionProxy', 'Record', function() end)").find("cannot come back"),
              std::string::npos);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, EngineObjectReadsNullOnceDestroyed) {
    kestrow::testing::EngineHarness harness;
    auto& object = engine::GameObject::Create("Target");
    Install("SpawnView", "Attach", "function(self, target) attached = target; return 1 end");
    SpawnView view;
    EXPECT_EQ(view.Attach(engine::Handle<engine::GameObject>(object)), 1);
    EXPECT_EQ(Eval("LuaHelper.IsNull(attached)"), "false");
    EXPECT_EQ(Eval("LuaHelper.IsNull(nil)"), "true");
    engine::Object::DestroyImmediate(&object);
    EXPECT_EQ(Eval("LuaHelper.IsNull(attached)"), "true");
}

TEST_F(PatchSlotTest, PatchesEndWithTheirRuntime) {
    auto shop = std::make_shared<StallProxy>(1);
    Install("StallProxy", "GetPrice",
            "function(self, id) HotPatch.Remove('StallProxy', 'GetPrice'); return 50 end");
    EXPECT_EQ(shop->GetPrice(1), 50);  // removed itself while running
    EXPECT_EQ(shop->GetPrice(1), 2);

    Install("StallProxy", "GetPrice", "function() return 70 end");
    EXPECT_EQ(shop->GetPrice(1), 70);
    env->Close();
    EXPECT_EQ(shop->GetPrice(1), 2);
}

TEST_F(PatchSlotTest, PatchesBelongToTheRegistryTheyWereInstalledIn) {
    auto shop = std::make_shared<StallProxy>(1);
    Install("StallProxy", "GetPrice", "function() return 70 end");
    Install("StallProxy", "Twice", "function() return 80 end");
    EXPECT_EQ(shop->GetPrice(1), 70);

    registry.reset();
    EXPECT_EQ(shop->GetPrice(1), 2);  // no registry, no patch
    EXPECT_EQ(env->installedPatchCount(), 0u);
    EXPECT_NE(Run("HotPatch.Install('StallProxy', 'GetPrice', function() return 90 end)").find("no registry"),
              std::string::npos);

    registry.emplace();
    EXPECT_EQ(shop->GetPrice(1), 2);  // a later registry starts with none
    EXPECT_EQ(StallProxy::Twice(4), 8);
    EXPECT_EQ(Eval("HotPatch.Remove('StallProxy', 'GetPrice')"), "false");

    // The runtime installs in the later registry: only what it installed there counts.
    Install("StallProxy", "GetPrice", "function() return 90 end");
    EXPECT_EQ(shop->GetPrice(1), 90);
    EXPECT_EQ(StallProxy::Twice(4), 8);
    EXPECT_EQ(env->installedPatchCount(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PatchSlotTest, ARuntimeThatGoesLeavesNoPatchBehind) {
    auto shop = std::make_shared<StallProxy>(1);
    auto other = std::make_shared<LuaEnv>();
    other->RunChunk("HotPatch.Install('StallProxy', 'Twice', function(v) return v * 5 end)", "other");
    Install("StallProxy", "GetPrice", "function() return 70 end");
    EXPECT_EQ(StallProxy::Twice(2), 10);

    // The last install of a slot wins; the loser's patch is not put back when the winner goes.
    other->RunChunk("HotPatch.Install('StallProxy', 'GetPrice', function() return 60 end)", "other");
    EXPECT_EQ(shop->GetPrice(1), 60);
    EXPECT_EQ(Eval("HotPatch.Remove('StallProxy', 'GetPrice')"), "false");

    other.reset();
    EXPECT_EQ(StallProxy::Twice(2), 4);
    EXPECT_EQ(shop->GetPrice(1), 2);

    Install("StallProxy", "GetPrice", "function() return 70 end");
    env.reset();  // destroyed without a close
    EXPECT_EQ(shop->GetPrice(1), 2);
    EXPECT_EQ(registry->registry().installedPatches(), nullptr);
}

}  // namespace
}  // namespace kestrow::app::testing
