#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/expressions/VRSExpressionOperators.h"
#include "core/expressions/VRSExpressionValue.h"
#include "foundation/KTString.h"

// A parsed text: the semantic actions of its reductions in the order in which
// the parser reduced them, to be run over a stack of values. A text that does
// not parse keeps the actions reduced before its error and the error itself.
// A program does not change when it runs, so one parse may serve many runs.
class VRSExpressionProgram {
public:
    struct Step {
        enum Kind : uint8_t {
            Literal,  // push literal[index]
            Read,     // push the value of the variable name[index]
            Prefix,   // replace the top value by op of it
            Binary,   // replace the two top values by op of them
            Call,     // replace the count top values by the function name[index] of them
            Assign,   // pop a value into the variable name[index]
        };
        Kind kind;
        VRSExpressionOperator op;
        int32_t index;
        int32_t count;
    };

    VRSExpressionProgram();

    void AddLiteral(const VRSExpressionValue& value);
    void AddRead(int32_t name);
    void AddOperator(Step::Kind kind, VRSExpressionOperator op);
    void AddCall(int32_t name, int32_t count);
    void AddAssign(int32_t name);
    int32_t AddName(const char* text, int32_t length);
    void Fail(const char* message, const char* tokenText, int32_t tokenLength);

    const std::vector<Step>& GetSteps() const { return steps; }
    const VRSExpressionValue& GetLiteral(int32_t index) const { return literals[size_t(index)]; }
    const KTString& GetName(int32_t index) const { return names[size_t(index)]; }
    bool IsAccepted() const { return accepted; }
    const KTString& GetErrorMessage() const { return errorMessage; }
    // The text of the token at which the parse stopped.
    const KTString& GetErrorToken() const { return errorToken; }

private:
    std::vector<Step> steps;
    std::vector<VRSExpressionValue> literals;
    std::vector<KTString> names;
    bool accepted = true;
    KTString errorMessage;
    KTString errorToken;
};
