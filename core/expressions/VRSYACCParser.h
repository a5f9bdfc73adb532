#pragma once
#include "core/expressions/VRSExpressionProgram.h"
#include "foundation/KTString.h"

// The parser object of the expression language: it parses a text and runs the
// semantic actions of the reductions, each when its production was reduced
// and in that order, so the statements before a syntax error have had their
// effect when it is reported. A derived class gives the actions their meaning.
class VRSYACCParser {
public:
    VRSYACCParser() = default;
    virtual ~VRSYACCParser() = default;
    VRSYACCParser(const VRSYACCParser&) = delete;
    VRSYACCParser& operator=(const VRSYACCParser&) = delete;

    // 0 when the whole text was accepted, else not 0.
    int Parse(const KTString& text);
    // The same for a text parsed before: a parse may be kept and run again.
    int Run(const VRSExpressionProgram& program);

protected:
    // Told "syntax error" or "yacc stack overflow" when a parse fails.
    virtual void ReportError(const char* message) {}
    // Runs the semantic actions of a program, first to last.
    virtual void Perform(const VRSExpressionProgram& program) = 0;
    // The text of the token at which the last parse failed.
    const KTString& GetTokenText() const { return tokenText; }

private:
    KTString tokenText;
};
