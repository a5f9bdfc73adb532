/*
 * Runs expression text in two modes: Execute writes assignments to the variables, while Evaluate
 * only computes a value. Perform walks the program's steps over a value stack: literals and reads
 * push, operators and calls replace their operands with a result, and an assignment pops it.
 * Values are written to variables as text, and reading turns numeric text back into a number.
 */
#include "core/expressions/VRSExpressionEvaluator.h"

#include <utility>
#include <vector>

#include "core/expressions/VRSExpressionFunctions.h"
#include "core/expressions/VRSExpressionOperators.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSNumberText.h"

namespace {

const char ResultName[] = "__BOOL_RESULT__";

} // namespace

int VRSExpressionEvaluator::Execute(const KTString& text) {
    evaluationMode = false;
    return Parse(text);
}

VRSExpressionValue VRSExpressionEvaluator::Evaluate(const KTString& text) {
    evaluationMode = true;
    // Cleared first, so that text whose assignment is never performed yields a default value and
    // not the previous result.
    result = VRSExpressionValue();
    KTString program(ResultName);
    // The language has only assignments, so 1 + 2 is parsed as __BOOL_RESULT__ = 1 + 2, and
    // SetVariableValue catches that name.
    program += " = ";
    program += text;
    Parse(program);
    return result;
}

bool VRSExpressionEvaluator::EvaluateBool(const KTString& text) { return Evaluate(text).ToBool(); }

KTString VRSExpressionEvaluator::EvaluateString(const KTString& text) { return Evaluate(text).ToText(); }

void VRSExpressionEvaluator::ReportError(const char* message) {
    errorText += message;
    errorText += " at ";
    errorText += GetTokenText();
    errorText += "\r\n";
}

void VRSExpressionEvaluator::Perform(const VRSExpressionProgram& program) {
    using Step = VRSExpressionProgram::Step;
    std::vector<VRSExpressionValue> stack;
    stack.reserve(8);
    for (const Step& step : program.GetSteps()) {
        switch (step.kind) {
        case Step::Literal:
            stack.push_back(program.GetLiteral(step.index));
            break;
        case Step::Read:
            stack.push_back(GetVariableValue(program.GetName(step.index)));
            break;
        case Step::Prefix:
            stack.back() = VRSExpressionOperators::ApplyPrefix(step.op, stack.back());
            break;
        case Step::Binary: {
            // The right operand was pushed last, so it comes off first; subtraction and division
            // depend on this order.
            const VRSExpressionValue right = std::move(stack.back());
            stack.pop_back();
            stack.back() = VRSExpressionOperators::ApplyBinary(step.op, stack.back(), right);
            break;
        }
        case Step::Call: {
            // Arguments lie in source order at the top: with 5 values and a count of 2, first is 3
            // and the function gets stack[3] and stack[4].
            const size_t first = stack.size() - size_t(step.count);
            VRSExpressionValue value =
                VRSExpressionFunctions::Call(program.GetName(step.index), &stack[first], step.count);
            stack.resize(first);
            stack.push_back(std::move(value));
            break;
        }
        case Step::Assign:
            SetVariableValue(program.GetName(step.index), stack.back());
            stack.pop_back();
            break;
        }
    }
}

VRSExpressionValue VRSExpressionEvaluator::GetVariableValue(const KTString& name) {
    const KTString& text = variables.FindOrCreate(name).GetString();
    int32_t integer = 0;
    // The integer form is tried first, so 12 does not become a float. A float must use up the
    // whole text: 1.5 is a number, 12 apples stays text.
    if (VRSNumberText::ReadWholeInteger(text.CStr(), text.GetLength(), integer))
        return VRSExpressionValue::FromInteger(integer);
    double real = 0.0;
    if (!text.IsEmpty() && VRSNumberText::ReadFloat(text.CStr(), text.GetLength(), real) == text.GetLength())
        return VRSExpressionValue::FromFloat(real);
    return VRSExpressionValue::FromText(text);
}

void VRSExpressionEvaluator::SetVariableValue(const KTString& name, const VRSExpressionValue& value) {
    if (!evaluationMode) {
        variables.FindOrCreate(name).SetString(value.ToText());
        return;
    }
    // While evaluating, an assignment to any other name is dropped.
    if (name == ResultName)
        result = value;
}
