#pragma once
#include <cstdint>
#include <vector>

#include "core/expressions/VRSExpressionLexer.h"
#include "core/expressions/VRSExpressionProgram.h"
#include "foundation/KTString.h"

// The grammar of the expression language: a program is assignments separated
// by ";", an expression joins operands with operators of twelve levels, every
// two-operand operator left-associative. The parser shifts and reduces on an
// explicit stack of pending operators, so no nesting deepens the native
// stack, and it reduces exactly where an LALR(1) parser of the grammar
// reduces: a variable is read only when the token after its name may follow
// an expression, an assignment is made only when ";" or the end follows it.
class VRSExpressionCompiler {
public:
    // Pending operators, brackets and arguments beyond this make the parse
    // fail as a stack overflow.
    static constexpr int32_t MaxDepth = 10000;

    static void Compile(const KTString& text, VRSExpressionProgram& program);

private:
    enum class Expecting { Statement, Operand, Operator, Nothing };

    struct Pending {
        enum Kind { Binary, Prefix, Group, Call, Statement };
        Kind kind;
        VRSExpressionOperator op;
        int32_t level;
        int32_t name;      // Call, Statement
        int32_t arguments; // Call: the arguments read so far
    };

    VRSExpressionCompiler(const KTString& text, VRSExpressionProgram& program);
    void Run();
    Expecting Statement();
    Expecting Operand();
    Expecting Operator();
    Expecting CloseCall();
    Expecting Shift(const Pending& entry);
    // Reduces the pending operators that bind at least as tightly as an
    // operator of the given level that follows them.
    void ReduceAbove(int32_t level);
    Expecting Fail(const char* message);
    void Advance() { lexer.Next(token); }

    VRSExpressionLexer lexer;
    VRSExpressionProgram& program;
    VRSExpressionToken token;
    std::vector<Pending> pending;
    int32_t depth = 0;
};
