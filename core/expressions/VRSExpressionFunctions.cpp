/*
 * Finds a function in a fixed table by name and argument count, then runs it over the arguments.
 * Call converts the first argument to text once and passes it as s, and the whole argument array
 * goes along for the later arguments and for functions that need the first one in its own kind.
 * Left, Right and Mid clamp their numbers to the text before Piece cuts from it, so a number out
 * of range shortens the result instead of failing.
 */
#include "core/expressions/VRSExpressionFunctions.h"

#include <cstring>
#include <string>

#include "foundation/VRSLetterCase.h"

namespace {

using Arguments = const VRSExpressionValue*;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// Checks nothing itself: start and count must already lie within s.
VRSExpressionValue Piece(const KTString& s, int32_t start, int32_t count) {
    return VRSExpressionValue::FromText(KTString(s.CStr() + start, count));
}

VRSExpressionValue Left(const KTString& s, Arguments a, int32_t) {
    return Piece(s, 0, Clamp(a[1].ToInteger(), 0, s.GetLength()));
}

VRSExpressionValue Right(const KTString& s, Arguments a, int32_t) {
    const int32_t count = Clamp(a[1].ToInteger(), 0, s.GetLength());
    return Piece(s, s.GetLength() - count, count);
}

VRSExpressionValue Mid(const KTString& s, Arguments a, int32_t n) {
    const int32_t length = s.GetLength();
    // Positions count from 1, and length + 1 is allowed as the empty place behind the last
    // character. For "abcd", 2 and 9, start is 2, rest is 4 + 1 - 2 = 3 and count drops from 9 to
    // 3, which gives "bcd".
    const int32_t start = Clamp(a[1].ToInteger(), 1, length + 1);
    const int32_t rest = length + 1 - start;
    const int32_t count = n == 3 ? Clamp(a[2].ToInteger(), 0, rest) : rest;
    return Piece(s, start - 1, count);
}

VRSExpressionValue MapLetters(const KTString& s, char (*map)(char)) {
    std::string mapped(s.CStr(), size_t(s.GetLength()));
    for (char& c : mapped)
        c = map(c);
    return VRSExpressionValue::FromText(KTString(mapped.data(), s.GetLength()));
}

VRSExpressionValue ToUpper(const KTString& s, Arguments, int32_t) { return MapLetters(s, VRSLetterCase::ToUpper); }
VRSExpressionValue ToLower(const KTString& s, Arguments, int32_t) { return MapLetters(s, VRSLetterCase::ToLower); }
VRSExpressionValue Length(const KTString& s, Arguments, int32_t) { return VRSExpressionValue::FromInteger(s.GetLength()); }

VRSExpressionValue Contains(const KTString& s, Arguments a, int32_t) {
    const KTString t = a[1].ToText();
    // Negative when t is longer than s, so the loop does not run and the answer is false. An empty
    // t matches at 0, even in an empty s.
    const int32_t last = s.GetLength() - t.GetLength();
    for (int32_t at = 0; at <= last; ++at)
        if (std::memcmp(s.CStr() + at, t.CStr(), size_t(t.GetLength())) == 0)
            return VRSExpressionValue::FromBool(true);
    return VRSExpressionValue::FromBool(false);
}

// Words are the runs of characters that are not separators.
VRSExpressionValue Word(const KTString& s, Arguments a, int32_t n) {
    const int32_t wanted = a[1].ToInteger();
    const KTString separators = n == 3 ? a[2].ToText() : KTString(" ");
    auto isSeparator = [&separators](char c) {
        return std::memchr(separators.CStr(), c, size_t(separators.GetLength())) != nullptr;
    };
    const char* text = s.CStr();
    const int32_t length = s.GetLength();
    int32_t words = 0;
    // Each turn passes one separator or one whole word, so a run of separators makes no empty
    // words: "a  b" holds two.
    for (int32_t at = 0; at < length;) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        const int32_t start = at;
        while (at < length && !isSeparator(text[at]))
            ++at;
        // Counting starts at 1, so a wanted of 0 or less never matches and the loop ends with the
        // total in words. Only -1 asks for that total; the others, like a number past the last
        // word, give an empty text.
        if (++words == wanted)
            return Piece(s, start, at - start);
    }
    if (wanted == -1)
        return VRSExpressionValue::FromInteger(words);
    return VRSExpressionValue::FromText(KTString());
}

// Reads a[0] rather than s, because every non-empty text is true: boolean false would arrive as
// "False" and count as true.
VRSExpressionValue Bool(const KTString&, Arguments a, int32_t) { return VRSExpressionValue::FromBool(a[0].ToBool()); }
VRSExpressionValue Integer(const KTString&, Arguments a, int32_t) {
    return VRSExpressionValue::FromInteger(a[0].ToInteger());
}
VRSExpressionValue Float(const KTString&, Arguments a, int32_t) { return VRSExpressionValue::FromFloat(a[0].ToFloat()); }
VRSExpressionValue String(const KTString& s, Arguments, int32_t) { return VRSExpressionValue::FromText(s); }

struct Function {
    const char* name;
    int32_t nameLength;
    int32_t fewestArguments;
    int32_t mostArguments;
    VRSExpressionValue (*run)(const KTString& s, Arguments arguments, int32_t count);
};

// Each nameLength is written by hand and must agree with its name. No entry may accept zero
// arguments, since Call reads arguments[0] for whichever function it runs.
constexpr Function Functions[] = {
    {"left", 4, 2, 2, Left},         {"right", 5, 2, 2, Right},       {"mid", 3, 2, 3, Mid},
    {"toupper", 7, 1, 1, ToUpper},   {"tolower", 7, 1, 1, ToLower},   {"length", 6, 1, 1, Length},
    {"contains", 8, 2, 2, Contains}, {"word", 4, 2, 3, Word},         {"bool", 4, 1, 1, Bool},
    {"integer", 7, 1, 1, Integer},   {"float", 5, 1, 1, Float},       {"string", 6, 1, 1, String},
};

} // namespace

VRSExpressionValue VRSExpressionFunctions::Call(const KTString& name, const VRSExpressionValue* arguments,
                                                int32_t count) {
    for (const Function& function : Functions) {
        if (!VRSLetterCase::EqualIgnoringCase(name.CStr(), name.GetLength(), function.name, function.nameLength))
            continue;
        if (count < function.fewestArguments || count > function.mostArguments)
            break;
        return function.run(arguments[0].ToText(), arguments, count);
    }
    return VRSExpressionValue::FromBool(false);
}
