#pragma once
// Named text colours: properties reading rows of the text colour table, and a fixed map from a
// colour name to the hex code rich-text markup uses ("c:" variables of templates). The two are
// independent.

#include <string_view>

#include "engine/Math.h"

namespace kestrow::app {

class ColorConfig {
public:
    // The `value` of the colour row, or white when the row is missing (logged).
    static engine::Color Row(int id);
    static engine::Color None() { return Row(1); }
    static engine::Color white1() { return Row(37); }
    static engine::Color white2() { return Row(21); }
    static engine::Color white3() { return Row(22); }
    static engine::Color white4() { return Row(23); }
    static engine::Color white5() { return Row(24); }
    static engine::Color yellow1() { return Row(31); }
    static engine::Color yellow2() { return Row(32); }
    static engine::Color yellow3() { return Row(33); }
    static engine::Color yellow4() { return Row(34); }
    static engine::Color yellow5() { return Row(35); }
    static engine::Color yellow6() { return Row(36); }
    static engine::Color blue1() { return Row(41); }
    static engine::Color blue2() { return Row(42); }
    static engine::Color blue3() { return Row(43); }
    static engine::Color blue4() { return Row(44); }
    static engine::Color blue5() { return Row(45); }
    static engine::Color blue6() { return Row(46); }
    static engine::Color red1() { return Row(51); }
    static engine::Color red2() { return Row(52); }
    static engine::Color red3() { return Row(53); }
    static engine::Color red4() { return Row(54); }
    static engine::Color red5() { return Row(55); }
    static engine::Color red6() { return Row(56); }
    static engine::Color red7() { return Row(57); }
    static engine::Color green1() { return Row(61); }
    static engine::Color green2() { return Row(62); }
    static engine::Color green3() { return Row(63); }

    // By exact, case-sensitive name; "#ffffff" for any other name.
    static std::string_view GetColorCode(std::string_view name);
};

}  // namespace kestrow::app
