// The built-in modules "rapidjson", "pb" and "lpeg" as scripts use them.

#include <gtest/gtest.h>

#include "tests/app/scripting/ScriptTestSupport.h"

namespace kestrow::app::testing {
namespace {

class ModulesTest : public ScriptTest {
protected:
    ModulesTest() { Run("json = require('rapidjson'); pb = require('pb'); lpeg = require('lpeg')"); }
};

TEST_F(ModulesTest, JsonRoundTripsKeepShapesAndNull) {
    EXPECT_EQ(Eval("json.encode(json.decode('{\"a\":[1,2.5,\"x\",true,null],\"b\":{},\"c\":[]}'))"),
              R"({"a":[1,2.5,"x",true,null],"b":{},"c":[]})");
    EXPECT_EQ(Eval("json.decode('[null]')[1] == json.null"), "true");
    EXPECT_EQ(Eval("json.encode({1, 2, 3})"), "[1,2,3]");
    EXPECT_EQ(Eval("json.encode({})"), "{}");
    EXPECT_EQ(Eval("json.encode(json.array())"), "[]");
    EXPECT_EQ(Eval("json.encode({n = 1, [2] = 'x'})"), R"({"2":"x","n":1})");
}

TEST_F(ModulesTest, JsonBadInputIsReportedNotFatal) {
    EXPECT_EQ(Eval("select(2, json.decode('{oops'))"), "rapidjson.decode: the text is not valid JSON");
    EXPECT_EQ(Eval("json.decode('{oops')"), "nil");
    EXPECT_NE(Run("local t = {} t.self = t json.encode(t)").find("nested too deeply"), std::string::npos);
    EXPECT_NE(Run("json.encode({f = print})").find("cannot encode a function"), std::string::npos);
    EXPECT_NE(Run("json.encode(0/0)").find("finite"), std::string::npos);
    EXPECT_NE(Run("json.decode(string.rep('[', 300) .. string.rep(']', 300))").find("nested too deeply"),
              std::string::npos);
}

TEST_F(ModulesTest, PbEncodesAndDecodesByMessageName) {
    ASSERT_EQ(Run(R"(
        bytes = pb.encode('kestrow.testing.TestMovePacket', {
            moveInfoList = { { playerId = 7, position = { x = 1.5 }, isBlink = true }, { playerId = -2 } } })
        back = pb.decode('kestrow.testing.TestMovePacket', bytes)
        way = pb.decode('kestrow.testing.TestWayPoint',
                        pb.encode('kestrow.testing.TestWayPoint', { id = 3, values = { speed = 2.5 } }))
    )"),
              "");
    EXPECT_EQ(Eval("#back.moveInfoList"), "2");
    EXPECT_EQ(Eval("back.moveInfoList[1].playerId"), "7");
    EXPECT_EQ(Eval("back.moveInfoList[1].position.x"), "1.5");
    EXPECT_EQ(Eval("back.moveInfoList[1].isBlink"), "true");
    EXPECT_EQ(Eval("back.moveInfoList[2].playerId"), "-2");
    EXPECT_EQ(Eval("back.moveInfoList[2].position"), "nil");  // unset sub-message
    EXPECT_EQ(Eval("back.moveInfoList[2].actMark"), "0");     // unset scalar reads its default
    EXPECT_EQ(Eval("way.values.speed"), "2.5");
    EXPECT_EQ(Eval("pb.type('kestrow.testing.TestPing') and not pb.type('no.Such')"), "true");
}

TEST_F(ModulesTest, PbRejectsBadTablesAndBytes) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"pb.encode('no.Such', {})", "unknown message type 'no.Such'"},
        {"pb.encode('kestrow.testing.TestPing', { sequence = 1 })", "has no field 'sequence'"},
        {"pb.encode('kestrow.testing.TestPing', { seq = 'one' })", "integer expected, got string"},
        {"pb.encode('kestrow.testing.TestPing', { seq = 2^40 })", "out of range"},
        {"pb.encode('kestrow.testing.TestMovePacket', { moveInfoList = 5 })", "array table expected"},
        {"pb.encode('kestrow.testing.TestMovePacket', { moveInfoList = { 5 } })",
         "table expected, got number"},
        {"pb.encode('kestrow.testing.TestWayPoint', { values = { speed = 'fast' } })", "number expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string error = Run(c.script);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(Eval("select(2, pb.decode('kestrow.testing.TestPing', '\\255\\255'))"),
              "pb.decode: the bytes are not a valid kestrow.testing.TestPing");
}

TEST_F(ModulesTest, LpegMatchesGrammars) {
    EXPECT_EQ(Eval("lpeg.match(lpeg.C(lpeg.R('09')^1) * ',' * lpeg.C(lpeg.R('az')^1), '42,abc')"), "42");
    EXPECT_EQ(Eval("lpeg.match(lpeg.P('x'), 'y')"), "nil");
}

}  // namespace
}  // namespace kestrow::app::testing
