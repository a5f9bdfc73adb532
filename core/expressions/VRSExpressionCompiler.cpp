/*
 * Turns expression text into the steps of a program, using operator levels and an explicit stack.
 * Run is a state machine: each handler takes tokens and returns what must come next. Operands
 * become steps as soon as they are read, while operators wait in pending until the next token
 * shows that they bind first, so the steps come out in postfix order. Calls and assignments become
 * steps when they close.
 */
#include "core/expressions/VRSExpressionCompiler.h"

namespace {

using Kind = VRSExpressionTokenKind;
using Op = VRSExpressionOperator;

struct BinaryOperator {
    Kind token;
    Op op;
    int32_t level;
};

// A higher level binds tighter. Each comparison has its own level, so a = b < c inside an
// expression groups as a = (b < c).
constexpr BinaryOperator BinaryOperators[] = {
    {Kind::Or, Op::Or, 1},
    {Kind::And, Op::And, 2},
    {Kind::Equals, Op::Equal, 4},
    {Kind::NotEqual, Op::NotEqual, 5},
    {Kind::Less, Op::Less, 6},
    {Kind::Greater, Op::Greater, 7},
    {Kind::LessOrEqual, Op::LessOrEqual, 8},
    {Kind::GreaterOrEqual, Op::GreaterOrEqual, 9},
    {Kind::Plus, Op::Add, 10},
    {Kind::Minus, Op::Subtract, 10},
    {Kind::Join, Op::Join, 10},
    {Kind::Multiply, Op::Multiply, 11},
    {Kind::Divide, Op::Divide, 11},
};

// Between And (2) and Equals (4): a Not before a = b negates the whole comparison, but before a
// And b it negates a alone.
constexpr int32_t NotLevel = 3;
constexpr int32_t NegateLevel = 12;

const BinaryOperator* FindBinary(Kind kind) {
    for (const BinaryOperator& binary : BinaryOperators)
        if (binary.token == kind)
            return &binary;
    return nullptr;
}

// The tokens that may follow an expression anywhere in the grammar.
bool MayFollowExpression(Kind kind) {
    return FindBinary(kind) || kind == Kind::Close || kind == Kind::Comma || kind == Kind::Separator ||
           kind == Kind::End;
}

} // namespace

void VRSExpressionCompiler::Compile(const KTString& text, VRSExpressionProgram& program) {
    VRSExpressionCompiler(text, program).Run();
}

VRSExpressionCompiler::VRSExpressionCompiler(const KTString& text, VRSExpressionProgram& program)
    : lexer(text.CStr(), text.GetLength()), program(program) {
    pending.reserve(8);
}

void VRSExpressionCompiler::Run() {
    // The handlers look at the current token on entry, so the first one must be loaded before the
    // loop.
    Advance();
    Expecting next = Expecting::Statement;
    while (next != Expecting::Nothing) {
        switch (next) {
        case Expecting::Statement:
            next = Statement();
            break;
        case Expecting::Operand:
            next = Operand();
            break;
        case Expecting::Operator:
            next = Operator();
            break;
        case Expecting::Nothing:
            break;
        }
    }
}

VRSExpressionCompiler::Expecting VRSExpressionCompiler::Statement() {
    // Empty text and a ";" with nothing after it both end here as syntax errors, since a statement
    // must begin with a name.
    if (token.kind != Kind::Identifier)
        return Fail("syntax error");
    const int32_t name = program.AddName(token.name, token.nameLength);
    Advance();
    if (token.kind != Kind::Equals)
        return Fail("syntax error");
    // Op::Not is only a filler here, as in groups and calls: op is used for Binary and Prefix
    // entries alone. The Equals taken here assigns; a later one in the same statement compares.
    return Shift({Pending::Statement, Op::Not, 0, name, 0});
}

VRSExpressionCompiler::Expecting VRSExpressionCompiler::Operand() {
    switch (token.kind) {
    case Kind::Minus:
        return Shift({Pending::Prefix, Op::Negate, NegateLevel, 0, 0});
    case Kind::Not:
        return Shift({Pending::Prefix, Op::Not, NotLevel, 0, 0});
    case Kind::Open:
        return Shift({Pending::Group, Op::Not, 0, 0, 0});
    case Kind::Identifier: {
        // The name must be added before Advance, which overwrites the token.
        const int32_t name = program.AddName(token.name, token.nameLength);
        Advance();
        if (token.kind == Kind::Open)
            return Shift({Pending::Call, Op::Not, 0, name, 0});
        if (!MayFollowExpression(token.kind))
            return Fail("syntax error");
        program.AddRead(name);
        return Expecting::Operator;
    }
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Float:
    case Kind::String:
        program.AddLiteral(token.value);
        Advance();
        return Expecting::Operator;
    default:
        return Fail("syntax error");
    }
}

VRSExpressionCompiler::Expecting VRSExpressionCompiler::Operator() {
    if (const BinaryOperator* binary = FindBinary(token.kind)) {
        // Reducing equal levels before the shift makes operators left-associative: in a - b + c
        // the minus becomes a step before the plus is pending.
        ReduceAbove(binary->level);
        return Shift({Pending::Binary, binary->op, binary->level, 0, 0});
    }
    // No operator follows, so all operators down to the nearest group, call or statement are
    // reduced. A Statement entry lies at the bottom whenever an operator is expected, so back()
    // below has an entry to return.
    ReduceAbove(0);
    Pending& top = pending.back();
    switch (token.kind) {
    case Kind::Close:
        if (top.kind == Pending::Call)
            return CloseCall();
        if (top.kind != Pending::Group)
            break;
        pending.pop_back();
        --depth;
        Advance();
        return Expecting::Operator;
    case Kind::Comma:
        if (top.kind != Pending::Call)
            break;
        if (++depth > MaxDepth)
            return Fail("yacc stack overflow");
        ++top.arguments;
        Advance();
        return Expecting::Operand;
    case Kind::Separator:
    case Kind::End:
        if (top.kind != Pending::Statement)
            break;
        // top refers into pending, so its name must be used before the pop.
        program.AddAssign(top.name);
        pending.pop_back();
        --depth;
        if (token.kind == Kind::End)
            return Expecting::Nothing;
        Advance();
        return Expecting::Statement;
    default:
        break;
    }
    return Fail("syntax error");
}

VRSExpressionCompiler::Expecting VRSExpressionCompiler::CloseCall() {
    const Pending call = pending.back();
    pending.pop_back();
    depth -= 1 + call.arguments;
    // arguments counts commas, so f(a, b) has 1 there and is called with 2 values. Its depth was
    // also 2, one for the call and one for the comma. An empty f() fails earlier, in Operand.
    program.AddCall(call.name, call.arguments + 1);
    Advance();
    return Expecting::Operator;
}

// Takes the current token into a pending entry; an operand comes next.
VRSExpressionCompiler::Expecting VRSExpressionCompiler::Shift(const Pending& entry) {
    // depth counts pending entries plus the commas of open calls, so it can exceed pending.size().
    if (++depth > MaxDepth)
        return Fail("yacc stack overflow");
    pending.push_back(entry);
    Advance();
    return Expecting::Operand;
}

// In 2 + 3 * 4 the star (11) leaves the pending plus (10) alone; at the end the star is reduced
// first, giving 2 3 4 * +. Groups, calls and statements pass neither test and stop the loop.
void VRSExpressionCompiler::ReduceAbove(int32_t level) {
    while (!pending.empty()) {
        const Pending& top = pending.back();
        const bool binds = (top.kind == Pending::Binary && top.level >= level) ||
                           (top.kind == Pending::Prefix && top.level > level);
        if (!binds)
            return;
        program.AddOperator(top.kind == Pending::Binary ? VRSExpressionProgram::Step::Binary
                                                        : VRSExpressionProgram::Step::Prefix,
                            top.op);
        pending.pop_back();
        --depth;
    }
}

VRSExpressionCompiler::Expecting VRSExpressionCompiler::Fail(const char* message) {
    program.Fail(message, token.text, token.length);
    return Expecting::Nothing;
}
