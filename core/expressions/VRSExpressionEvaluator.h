#pragma once
#include <cstdint>

#include "core/expressions/VRSExpressionValue.h"
#include "core/expressions/VRSYACCParser.h"
#include "foundation/KTString.h"

class VRSVariableList;

// Runs a text of the expression language over the publication's variables:
// as a program of assignments (Execute), or as an expression whose value is
// returned (Evaluate and its boolean and text forms). An evaluator serves one
// condition or one stored-information action and is then destroyed.
class VRSExpressionEvaluator : public VRSYACCParser {
public:
    explicit VRSExpressionEvaluator(VRSVariableList& variables) : variables(variables) {}

    // 0 when the text parsed; each assignment reduced sets its variable.
    int Execute(const KTString& text);
    // The value the text gives, found as the value assigned to
    // "__BOOL_RESULT__" in "__BOOL_RESULT__ = " followed by the text, even
    // when a syntax error follows that assignment; boolean false when none
    // was made. No other variable is assigned.
    VRSExpressionValue Evaluate(const KTString& text);
    bool EvaluateBool(const KTString& text);
    KTString EvaluateString(const KTString& text);

    // One line for each failed parse: the message, " at " and the token.
    const KTString& GetErrorText() const { return errorText; }

protected:
    void ReportError(const char* message) override;
    void Perform(const VRSExpressionProgram& program) override;

private:
    // The variable's text as an integer when it is one, else as a float when
    // it is one, else as a text; a variable not known yet is made empty.
    VRSExpressionValue GetVariableValue(const KTString& name);
    void SetVariableValue(const KTString& name, const VRSExpressionValue& value);

    VRSVariableList& variables;
    VRSExpressionValue result;
    bool evaluationMode = false;
    KTString errorText;
};
