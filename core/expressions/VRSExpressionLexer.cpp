/*
 * Reads one token per call from a caller's text, choosing the rule by the character at position.
 * The length methods only measure a candidate; the Make methods then fill the token and, through
 * Make, move position past it. A character that starts no token is skipped and the loop tries the
 * next one, so Next ends with a token or with End, and calling it again after End gives End again.
 * Token text and names point into the input, while a literal's value is built separately.
 */
#include "core/expressions/VRSExpressionLexer.h"

#include <cstring>
#include <string>

#include "foundation/VRSNumberText.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordCharacter(char c) { return IsLetter(c) || VRSNumberText::IsDigit(c); }

struct Keyword {
    const char* text;
    int32_t length;
    VRSExpressionTokenKind kind;
    bool value;
};

// Matched by exact case, so "True" and "NOT" are identifiers. The value column is read for the
// Bool rows only.
constexpr Keyword Keywords[] = {
    {"true", 4, VRSExpressionTokenKind::Bool, true}, {"false", 5, VRSExpressionTokenKind::Bool, false},
    {"not", 3, VRSExpressionTokenKind::Not, false},  {"and", 3, VRSExpressionTokenKind::And, false},
    {"or", 2, VRSExpressionTokenKind::Or, false},
};

char Escaped(char c) {
    if (c == 'n')
        return '\n';
    if (c == 't')
        return '\t';
    return c;
}

} // namespace

void VRSExpressionLexer::Next(VRSExpressionToken& token) {
    // Clears what an earlier token may have left, since Make sets only kind, text and length.
    token.value = VRSExpressionValue();
    token.name = nullptr;
    token.nameLength = 0;
    while (position < length) {
        const char c = input[position];
        if (IsLetter(c)) {
            MakeWord(token, WordLength());
            return;
        }
        if (VRSNumberText::IsDigit(c)) {
            bool isFloat = false;
            const int32_t count = NumberLength(isFloat);
            MakeNumber(token, count, isFloat);
            return;
        }
        if (c == '"') {
            // A quote that opens no complete literal is skipped like a blank, and the text after
            // it is read as ordinary tokens.
            if (const int32_t count = StringLength()) {
                MakeString(token, count);
                return;
            }
        } else if (MakeOperator(token)) {
            return;
        }
        ++position; // a blank, or a character that no rule takes
    }
    token.kind = VRSExpressionTokenKind::End;
    token.text = input + length;
    token.length = 0;
}

int32_t VRSExpressionLexer::WordLength() const {
    int32_t end = position + 1;
    while (end < length && IsWordCharacter(input[end]))
        ++end;
    return end - position;
}

// Digits, then a fraction only when a digit follows the point, then an
// exponent only when it has its sign and a digit.
int32_t VRSExpressionLexer::NumberLength(bool& isFloat) const {
    auto digitAt = [this](int32_t at) { return at < length && VRSNumberText::IsDigit(input[at]); };
    int32_t end = position;
    while (digitAt(end))
        ++end;
    // The point belongs to the number only with a digit behind it: "1." gives the integer 1 and
    // the point is then skipped. An exponent needs a fraction before it, so "1e+5" starts with the
    // integer 1, followed by the identifier e.
    isFloat = end < length && input[end] == '.' && digitAt(end + 1);
    if (!isFloat)
        return end - position;
    for (end += 1; digitAt(end);)
        ++end;
    // For "1.5e+3", end stands at 3 on the e, and the sign and digit at 4 and 5 bring the length
    // to 6. In "1.5e3" the sign is missing, so the number stops after 1.5 and e3 becomes an
    // identifier.
    if (end + 2 < length && (input[end] == 'e' || input[end] == 'E') && (input[end + 1] == '+' || input[end + 1] == '-') &&
        digitAt(end + 2)) {
        for (end += 2; digitAt(end);)
            ++end;
    }
    return end - position;
}

// The longest quoted text: a quote may end the literal or, doubled, stand in
// it; a backslash takes the character after it; a line feed ends the search.
int32_t VRSExpressionLexer::StringLength() {
    if (position < unclosedUntil)
        return 0;
    int32_t accepted = 0;
    int32_t at = position + 1;
    while (at < length) {
        const char c = input[at];
        if (c == '"') {
            // Remembers the best end so far before looking further. In "a""b" the quote at 2 gives
            // 3, the doubled pair is passed, and the quote at 5 gives 6. Were that last quote
            // missing, 3 would stand and the token would be "a".
            accepted = at + 1 - position;
            if (at + 1 < length && input[at + 1] == '"') {
                at += 2;
                continue;
            }
            break;
        }
        // A backslash with nothing, or only a line feed, after it cannot take a character, so the
        // search stops there too.
        if (c == '\n' || (c == '\\' && (at + 1 >= length || input[at + 1] == '\n')))
            break;
        at += c == '\\' ? 2 : 1;
    }
    if (accepted == 0)
        unclosedUntil = at;
    return accepted;
}

// Needs a letter first and the closing bracket directly after the word: <total> measures 7, but
// <1> and "< b" give 0 and leave a plain less-than sign. It wins over the comparison, so a<b>c
// reads as a, <b>, c.
int32_t VRSExpressionLexer::BracketedNameLength() const {
    if (position + 1 >= length || !IsLetter(input[position + 1]))
        return 0;
    int32_t end = position + 2;
    while (end < length && IsWordCharacter(input[end]))
        ++end;
    return end < length && input[end] == '>' ? end + 1 - position : 0;
}

void VRSExpressionLexer::MakeWord(VRSExpressionToken& token, int32_t count) {
    const char* text = input + position;
    for (const Keyword& keyword : Keywords) {
        // Lengths are compared first, so a longer word that begins with a keyword, such as
        // "nothing", stays an identifier.
        if (keyword.length == count && std::memcmp(keyword.text, text, size_t(count)) == 0) {
            Make(token, keyword.kind, count);
            if (keyword.kind == VRSExpressionTokenKind::Bool)
                token.value = VRSExpressionValue::FromBool(keyword.value);
            return;
        }
    }
    Make(token, VRSExpressionTokenKind::Identifier, count);
    token.name = text;
    token.nameLength = count;
}

void VRSExpressionLexer::MakeNumber(VRSExpressionToken& token, int32_t count, bool isFloat) {
    const char* text = input + position;
    if (isFloat) {
        double value = 0.0;
        VRSNumberText::ReadFloat(text, count, value);
        token.value = VRSExpressionValue::FromFloat(value);
    } else {
        token.value = VRSExpressionValue::FromInteger(VRSNumberText::ReadWrappingInteger(text, count));
    }
    Make(token, isFloat ? VRSExpressionTokenKind::Float : VRSExpressionTokenKind::Integer, count);
}

// Inside the quotes, a backslash or a quote and the character after it stand
// for that character; \n and \t for a line feed and a tab.
void VRSExpressionLexer::MakeString(VRSExpressionToken& token, int32_t count) {
    const char* inside = input + position + 1;
    // StringLength accepts at least the two quotes, so this is never negative; it is 0 for an
    // empty literal.
    const int32_t insideLength = count - 2;
    std::string text;
    text.reserve(size_t(insideLength));
    for (int32_t at = 0; at < insideLength; ++at) {
        const char c = inside[at];
        // An unescaped quote in here is always the first of a doubled pair, so taking the next
        // character keeps one of the two.
        if ((c == '\\' || c == '"') && at + 1 < insideLength)
            text += Escaped(inside[++at]);
        else
            text += c;
    }
    token.value = VRSExpressionValue::FromText(KTString(text.data(), int32_t(text.size())));
    Make(token, VRSExpressionTokenKind::String, count);
}

void VRSExpressionLexer::Make(VRSExpressionToken& token, VRSExpressionTokenKind kind, int32_t count) {
    token.kind = kind;
    // Must be taken before position moves on.
    token.text = input + position;
    token.length = count;
    position += count;
}

bool VRSExpressionLexer::MakeOperator(VRSExpressionToken& token) {
    const char c = input[position];
    switch (c) {
    case '<':
        if (const int32_t count = BracketedNameLength()) {
            Make(token, VRSExpressionTokenKind::Identifier, count);
            // Goes by token.text because Make has already moved position past the closing bracket.
            token.name = token.text + 1;
            token.nameLength = count - 2;
        } else if (At(1, '=')) {
            Make(token, VRSExpressionTokenKind::LessOrEqual, 2);
        } else {
            Make(token, VRSExpressionTokenKind::Less, 1);
        }
        return true;
    case '>':
        if (At(1, '='))
            Make(token, VRSExpressionTokenKind::GreaterOrEqual, 2);
        else
            Make(token, VRSExpressionTokenKind::Greater, 1);
        return true;
    case '!':
    case '~':
    case '/':
        if (At(1, '='))
            Make(token, VRSExpressionTokenKind::NotEqual, 2);
        else if (c == '/')
            Make(token, VRSExpressionTokenKind::Divide, 1);
        else
            return false;
        return true;
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case ';':
    case '=':
    case '[':
    case ']':
    case '{':
    case '}':
        // The cast works because these kinds have their character code as value; a new
        // single-character token needs the same.
        Make(token, VRSExpressionTokenKind(c), 1);
        return true;
    default:
        return false;
    }
}
