// Byte-level reading of table cells and the tagged object values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "config/format/BitArrayMask.h"
#include "config/format/ByteReader.h"
#include "config/format/DeserializeHelper.h"
#include "config/format/FormatHelper.h"
#include "tests/support/ExpectColor.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config {
namespace {

using Bytes = std::vector<std::uint8_t>;

using kestrow::testing::ExpectColor;

// The length prefix holds seven bits per byte, low group first, with the top bit meaning that
// another byte follows. 200 gives 0x48 with that bit set, 0xC8, then 200 >> 7 = 1, so the 200
// characters take 202 bytes.
TEST(ByteReader, StringLengthPrefixIsSevenBitGroups) {
    tools::ByteWriter w;
    w.WriteString(std::string(200, 'x'));
    ASSERT_EQ(w.Bytes().size(), 202u);
    EXPECT_EQ(w.Bytes()[0], 0xC8);
    EXPECT_EQ(w.Bytes()[1], 0x01);
    ByteReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), std::string(200, 'x'));
    EXPECT_TRUE(r.AtEnd());
}

// The prefix counts stored bytes, not characters: 3 covers 'a', the bad byte and 'b'. The lone
// 0xFF comes back as the three bytes of U+FFFD, so the result is five bytes long.
TEST(ByteReader, InvalidUtf8BecomesReplacementCharacter) {
    const Bytes bytes = {3, 'a', 0xFF, 'b'};
    ByteReader r(bytes);
    // The literal is split before the last letter because a hex escape takes every hex digit after
    // it, and "\xBDb" would be read as one escape.
    EXPECT_EQ(r.ReadString(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(ByteReader, RejectsBadStringsWithoutAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The fifth prefix byte supplies bits 28 and up. 0x07 there gives 0x7FFFFFFF, the largest
    // length, while 0x0F sets all 32 bits and so reads as -1. In the six-byte case the fifth byte
    // still asks for another, and a lone 0x80 promises a byte that is not there.
    const Case cases[] = {
        {"length past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},  // 2^31-1 bytes claimed
        {"six-byte prefix", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"truncated prefix", {0x80}},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        EXPECT_THROW(r.ReadString(), DataFormatError) << c.name;
    }
}

TEST(ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    const Bytes bytes = {0x78, 0x56, 0x34, 0x12, 0xFE};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadInt32(), 0x12345678);
    // A read that does not fit consumes nothing. One byte is left when two are asked for, and the
    // next ReadByte still gets that 0xFE.
    EXPECT_THROW(r.ReadInt16(), EndOfStreamError);
    EXPECT_EQ(r.ReadByte(), 0xFE);
    EXPECT_THROW(r.ReadByte(), EndOfStreamError);
}

TEST(BitArrayMask, BitsAreLeastSignificantFirstPerByte) {
    EXPECT_EQ(BitArrayMask::GetArrayCount(9), 2);
    EXPECT_EQ(BitArrayMask::GetArrayCount(8), 1);
    EXPECT_EQ(BitArrayMask::GetArrayCount(0), 0);
    BitArrayMask mask(9);
    // Length() counts mask bytes, not columns: nine columns round up to two bytes. Bits 9 to 15
    // therefore have storage too, and 16 is the first index outside it.
    EXPECT_EQ(mask.Length(), 2);
    mask.Set(8, true);
    mask.Set(3, true);
    EXPECT_EQ(mask.MaskArray()[0], 0x08);
    EXPECT_EQ(mask.MaskArray()[1], 0x01);  // column 8 is bit 0 of the second byte
    EXPECT_TRUE(mask.Get(8));
    mask.Set(3, false);
    EXPECT_FALSE(mask.Get(3));
    // Outside the mask: reads false, writes nothing.
    mask.Set(16, true);
    mask.Set(-1, true);
    EXPECT_FALSE(mask.Get(16));
    EXPECT_FALSE(mask.Get(-1));
    // Bit 8 is still set at this point, so the zero below comes from Clear() and not from an
    // earlier Set.
    mask.Clear();
    EXPECT_EQ(mask.MaskArray()[1], 0);
}

// A cell below 0x01000000 is taken as RRGGBB with alpha 1, a larger one as RRGGBBAA. The
// comparison has to be unsigned: 0xFF0000FF is negative as a signed int and would fall into the
// first form.
TEST(FormatHelper, ColourCellFormsAreChosenByTheUnsignedValue) {
    struct Case {
        std::uint32_t cell;
        float r, g, b, a;
    };
    const float k = 1.0f / 255.0f;
    const Case cases[] = {
        {0x00FF8000u, 1, 128 * k, 0, 1},  // RRGGBB orange
        {0x0000FF80u, 0, 1, 128 * k, 1},  // below 0x01000000: RRGGBB, not RRGGBBAA
        {0x01020304u, 1 * k, 2 * k, 3 * k, 4 * k},
        {0xFF0000FFu, 1, 0, 0, 1},  // opaque red, top byte 0x80 or more
        {0x80FF0000u, 128 * k, 1, 0, 0},
    };
    for (const Case& c : cases) {
        tools::ByteWriter w;
        w.WriteUInt32(c.cell);
        ByteReader r(w.Bytes());
        SCOPED_TRACE(c.cell);
        ExpectColor(FormatHelper::Getcolor(r), c.r, c.g, c.b, c.a);
    }
}

TEST(FormatHelper, AbsentCellsReadNothingAndGiveDefaults) {
    BitArrayMask mask(16);
    const Bytes none;
    // The reader has no bytes at all, so a getter that tried to read an absent cell would throw
    // instead of returning its default.
    ByteReader r(none);
    EXPECT_EQ(FormatHelper::Getint(mask, 0, r), 0);
    EXPECT_EQ(FormatHelper::Getfloat(mask, 1, r), 0.0f);
    EXPECT_FALSE(FormatHelper::Getbool(mask, 2, r));
    EXPECT_EQ(FormatHelper::Getstring(mask, 3, r), "");
    EXPECT_TRUE(FormatHelper::GetArrayint(mask, 4, r).empty());
    // An absent colour has alpha 0, unlike a stored black RRGGBB cell, which reads with alpha 1.
    ExpectColor(FormatHelper::Getcolor(mask, 5, r), 0, 0, 0, 0);
    EXPECT_EQ(FormatHelper::Getdatetime(mask, 6, r), DateTime());
    EXPECT_EQ(FormatHelper::Getdatetime(mask, 6, r).Year(), 1);
    // A column beyond the mask reads as absent.
    EXPECT_EQ(FormatHelper::Getint(mask, 300, r), 0);
}

TEST(FormatHelper, ArrayCountLargerThanTheBytesFailsBeforeAllocating) {
    BitArrayMask mask(8);
    mask.Set(0, true);
    // The element count takes two bytes. 65535 ints would need 262140 bytes and four remain, so
    // the count has to be compared with the bytes left before the vector is sized.
    const Bytes bytes = {0xFF, 0xFF, 1, 2, 3, 4};  // 65535 ints claimed, one present
    ByteReader r(bytes);
    EXPECT_THROW(FormatHelper::GetArrayint(mask, 0, r), EndOfStreamError);
    // After the failure Column() gives the index that was passed to the getter.
    EXPECT_EQ(r.Column(), 0);
}

TEST(DeserializeHelper, ListsCountWithInt32AndRejectNegativeCounts) {
    tools::ByteWriter w;
    w.WriteInt32(2);
    w.WriteString("a");
    w.WriteString("");
    w.WriteInt32(-1);
    // One reader serves both calls, so the -1 is reached as a count only if the string list
    // consumed its bytes exactly, including the one-byte prefix of the empty string.
    ByteReader r(w.Bytes());
    EXPECT_EQ(DeserializeHelper::ReadListString(r), (std::vector<std::string>{"a", ""}));
    EXPECT_THROW(DeserializeHelper::ReadListInt32(r), DataFormatError);
}

TEST(DeserializeHelper, ColourReadersDifferOnlyBelowTheAlphaThreshold) {
    tools::ByteWriter w;
    // The same cell is written twice because each colour reader consumes four bytes. As RRGGBBAA
    // it splits into 00, FF, 80, 00; as RRGGBB it is FF, 80, 00 with alpha 1.
    w.WriteUInt32(0x00FF8000u);
    w.WriteUInt32(0x00FF8000u);
    ByteReader r(w.Bytes());
    const float k = 1.0f / 255.0f;
    ExpectColor(DeserializeHelper::ReadColor(r), 0, 1, 128 * k, 0);  // always RRGGBBAA
    ExpectColor(DeserializeHelper::ReadColor_Alpha(r), 1, 128 * k, 0, 1);
}

}  // namespace
}  // namespace kestrow::config
