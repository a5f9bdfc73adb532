#pragma once
#include <cstdint>

#include "core/expressions/VRSExpressionValue.h"

// The tokens of the expression language; single-character tokens are their
// own character code.
enum class VRSExpressionTokenKind : int32_t {
    End = 0,
    Identifier = 257,
    Bool = 258,
    Integer = 259,
    Float = 260,
    String = 261,
    Or = 262,
    And = 263,
    Not = 264,
    NotEqual = 266,
    Less = 267,
    Greater = 268,
    LessOrEqual = 269,
    GreaterOrEqual = 270,
    Join = '&',
    Open = '(',
    Close = ')',
    Multiply = '*',
    Plus = '+',
    Comma = ',',
    Minus = '-',
    Separator = ';',
    Equals = '=',
    OpenBracket = '[',
    CloseBracket = ']',
    OpenBrace = '{',
    CloseBrace = '}',
    Divide = '/',
};

struct VRSExpressionToken {
    VRSExpressionTokenKind kind = VRSExpressionTokenKind::End;
    // The text the token was read from (empty at the end of the input).
    const char* text = nullptr;
    int32_t length = 0;
    // An identifier's name: its text, or what stands between its angle brackets.
    const char* name = nullptr;
    int32_t nameLength = 0;
    // The value of a literal.
    VRSExpressionValue value;
};

// Splits a text into tokens, each the longest text that a lexical rule
// accepts, the earlier rule winning between two of the same length. Blanks
// and the characters that no rule takes are passed over without an error.
class VRSExpressionLexer {
public:
    // The text stays the caller's and must outlive the tokens.
    VRSExpressionLexer(const char* text, int32_t length) : input(text), length(length) {}

    void Next(VRSExpressionToken& token);

private:
    // Each answers the length of the token it accepts at position, 0 for none.
    int32_t WordLength() const;
    int32_t NumberLength(bool& isFloat) const;
    int32_t StringLength();
    int32_t BracketedNameLength() const;

    void MakeWord(VRSExpressionToken& token, int32_t count);
    void MakeNumber(VRSExpressionToken& token, int32_t count, bool isFloat);
    void MakeString(VRSExpressionToken& token, int32_t count);
    void Make(VRSExpressionToken& token, VRSExpressionTokenKind kind, int32_t count);
    // One of the operators and punctuation; false for a character no rule takes.
    bool MakeOperator(VRSExpressionToken& token);

    bool At(int32_t offset, char c) const { return position + offset < length && input[position + offset] == c; }

    const char* input;
    int32_t length;
    int32_t position = 0;
    // Where the last quoted text that found no closing quote stopped its
    // search: every quote before it fails the same way, so it is not searched
    // again (a line of unclosed quotes would otherwise cost quadratic time).
    int32_t unclosedUntil = 0;
};
