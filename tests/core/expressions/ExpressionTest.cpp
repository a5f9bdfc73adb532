/*
 * Pins down the expression language: how texts become values, how programs assign variables, and
 * how errors and very large inputs end. The fixture holds one variable list and runs texts through
 * a new evaluator on each call, keeping the error text for later checks. Tables of cases go
 * through ExpectValues, which compares both kind and text. Programs that must start without
 * variables use a fresh list per case instead. Two groups of tests call VRSNumberText directly,
 * because its limits and rounding are checked on exact doubles and bit patterns.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/expressions/VRSExpressionEvaluator.h"
#include "core/state/VRSVariableList.h"
#include "core/state/VRSVariableNotifier.h"
#include "foundation/VRSNumberText.h"

namespace {

using Kind = VRSExpressionValue::Kind;
constexpr Kind B = VRSExpressionValue::Boolean;
constexpr Kind I = VRSExpressionValue::Integer;
constexpr Kind F = VRSExpressionValue::Float;
constexpr Kind T = VRSExpressionValue::Text;

KTString Text(const std::string& text) { return KTString(text.data(), int32_t(text.size())); }
std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

// The texts are bare pointers, so whatever they point to must live until ExpectValues returns.
struct Case {
    const char* text;
    Kind kind;
    const char* shown; // ToText of the value
};

// GoogleTest builds a new fixture for each test, so the variables start empty there, but they stay
// from one call to the next within a test.
class Expression : public ::testing::Test {
protected:
    void Set(const char* name, const std::string& value) { variables.FindOrCreate(name).SetString(Text(value)); }
    std::string Get(const char* name) {
        VRSVariable* variable = variables.Find(name);
        return variable ? Std(variable->GetString()) : "<none>";
    }
    bool Exists(const char* name) { return variables.Find(name) != nullptr; }

    // The evaluator ends with this call, so its error text is copied out first. Each call replaces
    // errorText, so check it before evaluating again.
    VRSExpressionValue Evaluate(const std::string& text) {
        VRSExpressionEvaluator evaluator(variables);
        VRSExpressionValue value = evaluator.Evaluate(Text(text));
        errorText = Std(evaluator.GetErrorText());
        return value;
    }
    // Returns 0 on success. Unlike Evaluate, the text is a program whose assignments stay in the
    // variables.
    int Execute(const std::string& text) {
        VRSExpressionEvaluator evaluator(variables);
        const int failed = evaluator.Execute(Text(text));
        errorText = Std(evaluator.GetErrorText());
        return failed;
    }

    // The text alone would not do: 1 & 2 gives the Text "12", while a variable holding 12 reads as
    // the Integer "12".
    void ExpectValues(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const VRSExpressionValue value = Evaluate(c.text);
            EXPECT_EQ(value.GetKind(), c.kind) << c.text;
            EXPECT_EQ(Std(value.ToText()), c.shown) << c.text;
        }
    }

    VRSVariableList variables;
    std::string errorText;
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST_F(Expression, ArithmeticFollowsTheKindsAndNeverFaults) {
    // Integers wrap at 32 bits: 65536 * 65536 is 2^32, which leaves 0, and -2147483647 - 2 comes
    // round to 2147483647. Division by zero gives the largest integer or the largest finite
    // double, whatever the sign. The lowest integer divided by -1 has its own case because
    // 2147483648 does not fit and a plain machine division may trap. Text without a number counts
    // as 0.
    ExpectValues({
        {"2 + 3", I, "5"},
        {R"("2" + "3")", I, "5"},
        {"2 + 3.5", F, "5.5"},
        {"2.5 - 1", F, "1.5"},
        {"7 - 10", I, "-3"},
        {"6 * 7", I, "42"},
        {"1.5 * 2", F, "3.0"},
        {"7 / 2", I, "3"},
        {"-7 / 2", I, "-3"},
        {"7.0 / 2", F, "3.5"},
        {"6.0 / 2", F, "3.0"},
        {"1 / 0", I, "2147483647"},
        {"-1 / 0", I, "2147483647"},
        {"1.0 / 0", F, "1.79769e+308"},
        {"-1.0 / 0", F, "1.79769e+308"},
        {"0.0 / 0.0", F, "1.79769e+308"},
        {"2147483647 + 1", I, "-2147483648"},
        {"-2147483647 - 2", I, "2147483647"},
        {"65536 * 65536", I, "0"},
        {"-2147483648", I, "-2147483648"},
        {"(-2147483647 - 1) / -1", I, "-2147483648"},
        {"(-2147483647 - 1) / 1", I, "-2147483648"},
        {"true + true", I, "2"},
        {R"("abc" + 1)", I, "1"},
        {R"(- "5")", I, "-5"},
        {"-2.5", F, "-2.5"},
        {"- true", I, "-1"},
        {"- -3", I, "3"},
    });
}

TEST_F(Expression, JoiningAndComparingTexts) {
    // The variable holds the text 10 but reads as a number, so s = 10 must be true.
    Set("s", "10");
    // 10 < "9x" is False because the text counts as 9; compared as texts, "10" would come before
    // "9x". Texts compare by unsigned bytes: \xe9 is 233 and follows z at 122, while as a signed
    // char it would be negative and come first. Equality does not go by truth: "" = false is False
    // although not "" is True.
    ExpectValues({
        {R"("a" & 1)", T, "a1"},
        {"1 & 2", T, "12"},
        {"true & 1.5", T, "True1.5"},
        {R"(3.0 & "")", T, "3.0"},
        {R"(10 = "10")", B, "True"},
        {"s = 10", B, "True"},
        {R"("abc" = "ABC")", B, "False"},
        {"1 = 1.0", B, "True"},
        {"true = 1", B, "False"},
        {R"(true = "True")", B, "True"},
        {R"("" = false)", B, "False"},
        {R"("a" != "b")", B, "True"},
        {"1 ~= 1", B, "False"},
        {"1 /= 2", B, "True"},
        {R"("abc" < "abd")", B, "True"},
        {R"("" < "a")", B, "True"},
        {R"("a" < "")", B, "False"},
        {R"("Z" < "a")", B, "True"},
        {"\"\xe9\" > \"z\"", B, "True"},
        {R"(10 < "9x")", B, "False"},
        {"true < 2", B, "True"},
        {"true > false", B, "True"},
        {"1.5 < 2", B, "True"},
        {"2 > 1", B, "True"},
        {"1 <= 1", B, "True"},
        {"2 >= 3", B, "False"},
        {R"("b" <= "a")", B, "False"},
        {R"("a" >= "a")", B, "True"},
    });
}

TEST_F(Expression, BooleanOperators) {
    // Zero, 0.0 and the empty text count as false; the result is a Boolean whatever the operands
    // were, so 1 and 2.5 gives True and not 2.5.
    ExpectValues({
        {"true and false", B, "False"},
        {"true or false", B, "True"},
        {"not 0", B, "True"},
        {R"(not "")", B, "True"},
        {R"(not "x")", B, "False"},
        {"1 and 2.5", B, "True"},
        {R"(0.0 or "")", B, "False"},
    });
}

// Each case tells the grammar's grouping from the other one.
TEST_F(Expression, PrecedenceAndAssociativity) {
    // Joining ranks with + and groups from the left: 1 & 2 + 3 is "12" + 3, the Integer 15, where
    // 1 & 5 would be the Text "15". With 1 < 2 > 0, grouping from the left would compare True with
    // 0 and give True, so the expected False shows that 2 > 0 is taken first.
    ExpectValues({
        {"2 + 3 * 4", I, "14"},
        {"(2 + 3) * 4", I, "20"},
        {"-2 * 3", I, "-6"},
        {"- 2 * - 3", I, "6"},
        {"10 - 2 - 3", I, "5"},
        {"100 / 10 / 5", I, "2"},
        {"1 + 2 & 3", T, "33"},
        {"1 & 2 + 3", I, "15"},
        {"2 * 3 & 4", T, "64"},
        {"-2 & 3", T, "-23"},
        {"1 < 2 > 0", B, "False"},   // 1 < (2 > 0)
        {"3 > 2 < 1", B, "False"},   // (3 > 2) < 1
        {"1 != 2 = 0", B, "False"},  // (1 != 2) = 0
        {"1 = 2 != 3", B, "False"},  // 1 = (2 != 3)
        {"1 < 2 <= 1", B, "False"},  // 1 < (2 <= 1)
        {"5 >= 3 > 4", B, "False"},  // (5 >= 3) > 4
        {"1 = 1 = true", B, "True"}, // (1 = 1) = true
        {"not 1 = 2", B, "True"},    // not (1 = 2)
        {"not 1 and 0", B, "False"}, // (not 1) and 0
        {"1 or 0 and 0", B, "True"}, // 1 or (0 and 0)
        {"1 + 1 = 2", B, "True"},
        {"1 = 1 + 1", B, "False"},
    });
}

TEST_F(Expression, BuiltInFunctions) {
    // Function names ignore case, and a wrong number of arguments or an unknown name gives False
    // without a syntax error. Positions in mid count from 1, and 0 acts like 1. word treats a run
    // of delimiters as one, so "a  b c" has 3 words, which is what -1 asks for. Numbers and
    // Booleans are measured as texts: length(true) is 4, for "True". Changing case leaves bytes
    // such as \xe9 alone.
    ExpectValues({
        {R"(left("abc", 2))", T, "ab"},
        {R"(left("abc", 10))", T, "abc"},
        {R"(left("abc", -1))", T, ""},
        {R"(LEFT("abc", 1))", T, "a"},
        {R"(left("abc"))", B, "False"},
        {R"(right("abc", 2))", T, "bc"},
        {R"(right("abc", 5))", T, "abc"},
        {R"(right("abc", -1))", T, ""},
        {R"(mid("abcdef", 2, 3))", T, "bcd"},
        {R"(mid("abc", 0))", T, "abc"},
        {R"(mid("abcdef", 5))", T, "ef"},
        {R"(mid("abc", 4))", T, ""},
        {R"(mid("abc", 2, 10))", T, "bc"},
        {R"(mid("abc", 2, -1))", T, ""},
        {R"(mid("abc", 1, 1, 1))", B, "False"},
        {"toupper(\"aBc\xe9\")", T, "ABC\xe9"},
        {R"(ToLower("AbC"))", T, "abc"},
        {"toupper(12)", T, "12"},
        {R"(length("abc"))", I, "3"},
        {R"(length(""))", I, "0"},
        {"length(1.5)", I, "3"},
        {"length(true)", I, "4"},
        {R"(contains("Hello", "ell"))", B, "True"},
        {R"(contains("Hello", "ELL"))", B, "False"},
        {R"(contains("abc", ""))", B, "True"},
        {R"(contains("", ""))", B, "True"},
        {R"(contains("ab", "abc"))", B, "False"},
        {R"(word("a  b c", 2))", T, "b"},
        {R"(word("a  b c", -1))", I, "3"},
        {R"(word("a,b", 2, ","))", T, "b"},
        {R"(word(" a b ", 1))", T, "a"},
        {R"(word("a b", 3))", T, ""},
        {R"(word("a b", 0))", T, ""},
        {R"(word("a b", -2))", T, ""},
        {R"(word("a b", 1, ""))", T, "a b"},
        {R"(word("", -1))", I, "0"},
        {R"(word(",,", -1, ","))", I, "0"},
        {R"(word("a;b,c", 3, ";,"))", T, "c"},
        {R"(bool("x"))", B, "True"},
        {"bool(0)", B, "False"},
        {R"(integer("12abc"))", I, "12"},
        {R"(integer("  -7"))", I, "-7"},
        {"integer(2.9)", I, "2"},
        {"integer(-2.9)", I, "-2"},
        {R"(float("2.5e1x"))", F, "25.0"},
        {"float(3)", F, "3.0"},
        {"string(1.0)", T, "1.0"},
        {"string(true)", T, "True"},
        {"nofunction(1)", B, "False"},
        {"length(1, 2)", B, "False"},
        {R"(left(mid("abcdef", 2), length("xyz")))", T, "bcd"},
    });
}

TEST_F(Expression, FloatToIntegerIsDefinedForEveryValue) {
    // The fraction is dropped toward zero and the low 32 bits of the 64-bit whole number are kept:
    // 4294967301 is 2^32 + 5 and gives 5, and 2^63 - 1024 gives -1024. Values outside 64 bits,
    // infinities and NaN give 0, since C++ leaves such a conversion undefined.
    ExpectValues({
        {"integer(1.0e+300)", I, "0"},
        {"integer(-1.0e+300)", I, "0"},
        {"integer(4294967301.0)", I, "5"},
        {"integer(2147483648.0)", I, "-2147483648"},
        {"integer(-0.5)", I, "0"},
        {"integer(9223372036854774784.0)", I, "-1024"}, // the last double below 2^63
        {"integer(9223372036854775808.0)", I, "0"},
        {R"(integer(float("1e999")))", I, "0"},
        {R"(integer(float("1e999") - float("1e999")))", I, "0"}, // NaN
        {R"(string(float("1e999")))", T, "inf"},
        {R"(string(-float("1e999")))", T, "-inf"},
    });
}

TEST_F(Expression, FloatsAsTexts) {
    // Whole numbers that fit in 32 bits are written in full with ".0"; others get six significant
    // digits. So 1234567.0 keeps its seven digits while 1234567.5 becomes 1.23457e+06, and the
    // switch lies between 2147483647.0 and 2147483648.0.
    ExpectValues({
        {"string(1.0e+10)", T, "1e+10"},
        {"string(2.5)", T, "2.5"},
        {"string(0.1)", T, "0.1"},
        {"string(0.1 + 0.2)", T, "0.3"},
        {"string(1.0 / 3)", T, "0.333333"},
        {"string(2.0 / 3)", T, "0.666667"},
        {"string(-0.5 * 0)", T, "-0.0"},
        {"string(2147483647.0)", T, "2147483647.0"},
        {"string(2147483648.0)", T, "2.14748e+09"},
        {"string(-2147483648.0)", T, "-2147483648.0"},
        {"string(-2147483649.0)", T, "-2.14748e+09"},
        {"string(1234567.0)", T, "1234567.0"},
        {"string(1234567.5)", T, "1.23457e+06"},
        {"string(123456.5)", T, "123456"}, // a tie goes to the even digit
        {"string(999999.5)", T, "1e+06"},
        {"string(0.0001)", T, "0.0001"},
        {"string(0.00001)", T, "1e-05"},
        {"string(1.5e-7)", T, "1.5e-07"},
        {"string(1.0e+100)", T, "1e+100"},
        {"string(0.000123456789)", T, "0.000123457"},
    });
}

TEST(NumberText, FormatsExtremeDoubles) {
    // The bit pattern 1 is the smallest double above zero, and DBL_MIN the smallest with full
    // precision.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {DBL_MAX, "1.79769e+308"},
        {-DBL_MAX, "-1.79769e+308"},
        {std::bit_cast<double>(uint64_t(1)), "4.94066e-324"},
        {DBL_MIN, "2.22507e-308"},
        {std::nan(""), "nan"},
        {0.0, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Std(VRSNumberText::FormatFloat(c.value)), c.text) << c.text;
}

TEST(NumberText, ReadsDecimalNumbersOnlyAndRoundsThemCorrectly) {
    // taken counts the characters used, leading spaces included: "  -2e3x" uses 6 and leaves the
    // x. An exponent without digits is left unread, so "1e+" uses 1. The number 9007199254740993
    // is 2^53 + 1, halfway between two doubles, and goes to the even one below; a single 1 far
    // behind the point must tip it to the one above.
    const struct {
        const char* text;
        int32_t taken;
        uint64_t bits;
    } cases[] = {
        {"1.5", 3, std::bit_cast<uint64_t>(1.5)},
        {"  -2e3x", 6, std::bit_cast<uint64_t>(-2000.0)},
        {"1e", 1, std::bit_cast<uint64_t>(1.0)},
        {"1e+", 1, std::bit_cast<uint64_t>(1.0)},
        {"5.", 2, std::bit_cast<uint64_t>(5.0)},
        {".5", 2, std::bit_cast<uint64_t>(0.5)},
        {".", 0, 0},
        {"0x1A", 1, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"-0", 2, std::bit_cast<uint64_t>(-0.0)},
        {"1e400", 5, std::bit_cast<uint64_t>(HUGE_VAL)},
        {"1e-400", 6, 0},
        {"2.2250738585072011e-308", 23, 0x000FFFFFFFFFFFFFull},
        {"4.9e-324", 8, 1},
        {"2.4703282292062328e-324", 23, 1},                      // just above half the smallest
        {"2.4703282292062327208828439643411068618e-324", 44, 0}, // below half: nothing
        {"1.7976931348623158e308", 22, std::bit_cast<uint64_t>(DBL_MAX)},
        {"1.7976931348623159e308", 22, std::bit_cast<uint64_t>(HUGE_VAL)},
        {"9007199254740993", 16, std::bit_cast<uint64_t>(9007199254740992.0)}, // a tie to even
        {"9007199254740993.0000000000000000000001", 39, std::bit_cast<uint64_t>(9007199254740994.0)},
    };
    for (const auto& c : cases) {
        // Starting from -1.0 shows that the value is set to zero even when no character is taken,
        // as for "." and "inf".
        double value = -1.0;
        const int32_t taken = VRSNumberText::ReadFloat(c.text, int32_t(std::string(c.text).size()), value);
        EXPECT_EQ(taken, c.taken) << c.text;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(value), c.bits) << c.text;
    }
}

TEST_F(Expression, VariablesReadAsIntegerFloatOrText) {
    // The whole text must be a number to read as one: leading blanks are accepted, but a trailing
    // one makes it Text. Integers beyond 32 bits stop at the nearest limit here, whereas a literal
    // in an expression wraps, so 4294967297 written there is 1.
    const struct {
        const char* value;
        Kind kind;
        const char* shown;
    } cases[] = {
        {"12", I, "12"},
        {" 12", I, "12"},
        {"\t7", I, "7"},
        {"12 ", T, "12 "},
        {"-12", I, "-12"},
        {"+12", I, "12"},
        {"007", I, "7"},
        {"99999999999", I, "2147483647"},
        {"-99999999999", I, "-2147483648"},
        {"1.5", F, "1.5"},
        {"1e5", F, "100000.0"},
        {"1.", F, "1.0"},
        {".5", F, "0.5"},
        {" -1.5e-3", F, "-0.0015"},
        {"0x1A", T, "0x1A"},
        {"1e", T, "1e"},
        {"inf", T, "inf"},
        {"nan", T, "nan"},
        {"1,5", T, "1,5"},
        {"- 7", T, "- 7"},
        {"", T, ""},
        {"abc", T, "abc"},
    };
    for (const auto& c : cases) {
        Set("v", c.value);
        const VRSExpressionValue value = Evaluate("v");
        EXPECT_EQ(value.GetKind(), c.kind) << '"' << c.value << '"';
        EXPECT_EQ(Std(value.ToText()), c.shown) << '"' << c.value << '"';
    }
    // The stored text stays 007, but calculating with it gives a number, and assigning that stores
    // its plain form, 7.
    Set("v", "007");
    EXPECT_TRUE(Evaluate("v = 7").ToBool());
    ASSERT_EQ(Execute("w = v + 0"), 0);
    EXPECT_EQ(Get("w"), "7");
}

TEST_F(Expression, NumberTextsOfManyDigits) {
    // With 500 digits, the value passes the range of an integer and of a double alike.
    const std::string nines(500, '9');
    Set("big", nines);
    Set("negative", "-" + nines);
    Set("tail", nines + "x");
    // There are 495 zeros and two digits behind the point, so this is 15 x 10^-497 times 10^497,
    // exactly 15. Neither factor fits a double, so the digits and the exponent must be combined
    // before rounding.
    Set("fraction", std::string("0.").append(495, '0') + "15e+497");
    // The c_str() pointers belong to temporary strings that live until this whole call ends.
    // Moving the list into a variable first would leave them dangling.
    ExpectValues({
        {std::string("1").append(499, '0').c_str(), I, "0"}, // 10^499 wraps to 0 modulo 2^32
        {(std::string(490, '0') + "4294967297").c_str(), I, "1"},
        {std::string("0.").append(500, '3').c_str(), F, "0.333333"},
        {std::string("1").append(400, '0').append(".0").c_str(), F, "inf"},
        {std::string("0.").append(400, '0').append("1").c_str(), F, "0.0"},
        {"big", I, "2147483647"},
        {"negative", I, "-2147483648"},
        {"tail + 0", I, "2147483647"},
        {"fraction", F, "15.0"},
    });
}

TEST_F(Expression, LiteralsNamesAndSkippedCharacters) {
    // Variables may bear the names of keywords. Angle brackets reach them: <or> + 1 is 4 + 1.
    // Keywords count case while variable names do not, so TRUE finds the variable true.
    Set("or", "4");
    Set("true", "x");
    Set("a_1", "y");
    Set("a", "1");
    Set("b", "2");
    // Characters that start no token are skipped, so "1." is the Integer 1 and ".5" is 5. A name
    // is read as a whole: notes is a variable, not the operator not followed by es. In a<b no
    // closing bracket follows, so < compares.
    ExpectValues({
        {"TRUE", T, "x"}, // the variable true, not the literal
        {"true", B, "True"},
        {"<or> + 1", I, "5"},
        {"<true>", T, "x"},
        {"<a_1>", T, "y"},
        {"notes", T, ""},
        {"a<b", B, "True"},
        {"a<=b", B, "True"},
        {"1.5e+10", F, "1.5e+10"},
        {"1.5E-3", F, "0.0015"},
        {"007", I, "7"},
        {"1.", I, "1"},
        {".5", I, "5"},
        {"4294967297", I, "1"},
        {"$1", I, "1"},
        {"!1", I, "1"},
        {"~1", I, "1"},
        {R"("a""b")", T, "a\"b"},
        {R"("a\"b")", T, "a\"b"},
        {R"("a\\b")", T, "a\\b"},
        {R"("a\nb")", T, "a\nb"},
        {R"("a\tb")", T, "a\tb"},
        {R"("\x")", T, "x"},
        {R"(left("ab"", 1))", T, "a"}, // the longest string ends before a quote with no partner
        {R"("unclosed)", T, ""},        // a lone quote is skipped: the variable unclosed
    });
    // Merely reading an unknown variable creates it.
    EXPECT_TRUE(Exists("unclosed"));
}

// A line of quotes that never close, as a damaged publication may hold, is
// skipped quote by quote; each search for a partner ends where the last ended.
TEST_F(Expression, ALongLineOfUnclosedQuotesIsSkipped) {
    // The line feed matters: no string runs past it, so the assignment after it is still read as a
    // statement.
    const std::string line = std::string("\"").append(Repeat("\\\"", 100000)).append("\nx = 1");
    EXPECT_EQ(Execute(line), 0);
    EXPECT_EQ(Std(Evaluate("x").ToText()), "1");
}

TEST_F(Expression, SyntaxErrorsFailWithTheirToken) {
    // The message names the token where parsing stopped, and nothing at the end of the text. In "x
    // = 1 # 2" the # is skipped, so 2 follows 1 directly. An exponent in a literal needs its sign:
    // 1.5e10 is 1.5 followed by the name e10. In a<b>c the <b> is a bracketed name, not two
    // comparisons.
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"", "syntax error at \r\n"},
        {"x", "syntax error at \r\n"},
        {"f(x)", "syntax error at (\r\n"},
        {"x = 1 # 2", "syntax error at 2\r\n"},
        {"x = 1.5e10", "syntax error at e10\r\n"},
        {"x = left()", "syntax error at )\r\n"},
        {"x == 1", "syntax error at =\r\n"},
        {"x = [1]", "syntax error at [\r\n"},
        {"x = {1}", "syntax error at {\r\n"},
        {"x = 1 | 2", "syntax error at 2\r\n"},
        {"x = a<b>c", "syntax error at <b>\r\n"},
        {R"(x = "a" "b")", "syntax error at \"b\"\r\n"},
        {"x = \"a\nb\"", "syntax error at b\r\n"}, // a raw line feed ends no string
        {"x = (1", "syntax error at \r\n"},
        {"x = 1)", "syntax error at )\r\n"},
        {"x = f(1,)", "syntax error at )\r\n"},
        {"x = 1 +", "syntax error at \r\n"},
        {"x = * 1", "syntax error at *\r\n"},
        {"x = (a)(b)", "syntax error at (\r\n"},
        {"x = not", "syntax error at \r\n"},
        {"1 = x", "syntax error at 1\r\n"},
    };
    for (const auto& c : cases) {
        // A new list per case keeps an x made by one program from being found after the next.
        VRSVariableList fresh;
        VRSExpressionEvaluator evaluator(fresh);
        EXPECT_NE(evaluator.Execute(c.program), 0) << c.program;
        EXPECT_EQ(Std(evaluator.GetErrorText()), c.error) << c.program;
        EXPECT_EQ(fresh.Find("x"), nullptr) << c.program;
    }
}

// A statement takes effect when its reduction is made, which needs ";" or the
// end after it; a variable is read when the token after its name may follow
// an expression.
TEST_F(Expression, ProgramsRunWhatWasReducedBeforeAnError) {
    // In "x = 1; y = 2 3; z = 4" the ; completes x, the 3 stops y before it is assigned, and z is
    // never reached. A closing ; with nothing behind it is an error too, yet x keeps its 1. In "x
    // = a = b" the second = compares: both are new and empty, hence True.
    const struct {
        const char* program;
        int failed;
        std::vector<std::pair<const char*, const char*>> after; // "<none>": not made
    } cases[] = {
        {"x = 1; y = 2", 0, {{"x", "1"}, {"y", "2"}}},
        {"x = 1;", 1, {{"x", "1"}}},
        {"x = 1 # 2", 1, {{"x", "<none>"}}},
        {"x = 1; y = 2 3; z = 4", 1, {{"x", "1"}, {"y", "<none>"}, {"z", "<none>"}}},
        {"x = a b", 1, {{"a", "<none>"}}},
        {"x = a)", 1, {{"a", ""}, {"x", "<none>"}}},
        {"x = (a;", 1, {{"a", ""}, {"x", "<none>"}}},
        {"x = f(a b)", 1, {{"a", "<none>"}}},
        {"x = f(a, b", 1, {{"a", ""}, {"b", ""}}},
        {"x = a not b", 1, {{"a", "<none>"}}},
        {"x = 2 + 3 * 4", 0, {{"x", "14"}}},
        {"x = 7.0 / 2", 0, {{"x", "3.5"}}},
        {"x = a = b", 0, {{"x", "True"}}},
        {"<and> = 3", 0, {{"and", "3"}}},
        {"X = 1; x = x + 1", 0, {{"X", "2"}}},
        {"__BOOL_RESULT__ = 5", 0, {{"__BOOL_RESULT__", "5"}}},
        {"x = 1 and y", 0, {{"x", "False"}, {"y", ""}}},
    };
    for (const auto& c : cases) {
        VRSVariableList fresh;
        VRSExpressionEvaluator evaluator(fresh);
        // Only zero or not zero is compared; the exact failure number is left open.
        EXPECT_EQ(evaluator.Execute(c.program) != 0, c.failed != 0) << c.program;
        for (const auto& [name, value] : c.after) {
            VRSVariable* variable = fresh.Find(name);
            EXPECT_EQ(variable ? Std(variable->GetString()) : "<none>", value) << c.program << ": " << name;
        }
    }
}

TEST_F(Expression, EvaluationAssignsOnlyTheResult) {
    // The first expression acts as if assigned to __BOOL_RESULT__, which later statements may
    // overwrite. A syntax error after that assignment does not undo it, so "1; 2" gives 1, while
    // "1 2" fails before it and gives False.
    const struct {
        const char* text;
        Kind kind;
        const char* shown;
    } cases[] = {
        {"1; y = 5", I, "1"},
        {"1; __BOOL_RESULT__ = 2", I, "2"},
        {"1; __bool_result__ = 2", I, "1"}, // the result's name counts case
        {"1; 2", I, "1"}, // assigned before the error
        {"1 2", B, "False"},
        {"", B, "False"},
        {"1;", I, "1"},
    };
    for (const auto& c : cases) {
        const VRSExpressionValue value = Evaluate(c.text);
        EXPECT_EQ(value.GetKind(), c.kind) << c.text;
        EXPECT_EQ(Std(value.ToText()), c.shown) << c.text;
    }
    // Neither the other assignments nor the result's own name may leak into the variables.
    EXPECT_FALSE(Exists("y"));
    EXPECT_FALSE(Exists("__BOOL_RESULT__"));

    // One evaluator serves several calls here; its error text is that of the last one.
    VRSExpressionEvaluator evaluator(variables);
    EXPECT_TRUE(evaluator.EvaluateBool("2 > 1"));
    EXPECT_EQ(Std(evaluator.EvaluateString("7.0 / 2")), "3.5");
    EXPECT_EQ(Std(evaluator.EvaluateString("1 2")), "False");
    EXPECT_EQ(Std(evaluator.GetErrorText()), "syntax error at 2\r\n");
}

TEST_F(Expression, BothOperandsOfAndOrAreEvaluated) {
    // An empty x already decides the and, so y can exist afterwards only if the right side was
    // evaluated as well. Evaluation assigns nothing to y, but reading it creates it.
    Set("x", "");
    EXPECT_FALSE(Evaluate("x and f(y)").ToBool());
    EXPECT_TRUE(Exists("y"));
    EXPECT_TRUE(Evaluate("1 or z").ToBool());
    EXPECT_TRUE(Exists("z"));
}

TEST_F(Expression, AssignmentsNotifyBeforeTheNextStatement) {
    class Recorder : public VRSVariableNotifier {
    public:
        void VariableChanged(const VRSVariable& variable) override {
            const VRSVariable* y = list->Find("y");
            seen.push_back(Std(variable.GetName()) + "=" + Std(variable.GetString()) +
                           " y:" + (y ? Std(y->GetString()) : "<none>"));
        }
        VRSVariableList* list = nullptr;
        std::vector<std::string> seen;
    };
    Recorder recorder;
    // The list takes the recorder's address and the recorder needs the list's, so the second link
    // is set afterwards, before any assignment calls VariableChanged. Declared later, the list is
    // destroyed first and the recorder outlives it.
    VRSVariableList observed(&recorder);
    recorder.list = &observed;
    ASSERT_EQ(VRSExpressionEvaluator(observed).Execute("x = 1; y = x + 1; x = x"), 0);
    // The last entry comes from x = x: an assignment notifies even when the value stays the same.
    const std::vector<std::string> expected = {"x=1 y:<none>", "y=2 y:2", "x=1 y:2"};
    EXPECT_EQ(recorder.seen, expected);

    recorder.seen.clear();
    // As an expression, x = 1 compares and is true; y = 9 is an assignment but is not carried out,
    // so nobody is notified.
    EXPECT_TRUE(VRSExpressionEvaluator(observed).EvaluateBool("x = 1; y = 9"));
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(Expression, DeepNestingIsBoundedInsteadOfOverflowingTheStack) {
    // Nesting this deep must still work; the limit itself may lie anywhere between this and the
    // 200000 used below.
    const int allowed = 9000;
    EXPECT_EQ(Std(Evaluate(Repeat("(", allowed) + "1" + Repeat(")", allowed)).ToText()), "1");
    EXPECT_EQ(errorText, "");

    // Each shape piles up unfinished pieces in its own way: brackets, signs, not, calls, and a
    // long argument list, which grows the stack without any nesting.
    const struct {
        std::string text;
    } tooDeep[] = {
        {Repeat("(", 200000) + "1" + Repeat(")", 200000)},
        {Repeat("-", 200000) + "1"},
        {Repeat("not ", 200000) + "1"},
        {Repeat("left(", 200000) + "1"},
        {"length(1" + Repeat(", 1", 200000) + ")"},
        {Repeat("1 + (", 200000) + "1"},
    };
    for (const auto& c : tooDeep) {
        EXPECT_FALSE(Evaluate(c.text).ToBool()) << c.text.substr(0, 20);
        // Finding the message at position 0 checks only its beginning, since the token named after
        // it differs from case to case.
        EXPECT_EQ(errorText.rfind("yacc stack overflow at ", 0), 0u) << c.text.substr(0, 20);
    }

    // Left-associative chains keep the stack flat, however long.
    EXPECT_EQ(Std(Evaluate(std::string("0").append(Repeat(" + 1", 200000))).ToText()), "200000");
}
