/*
 * Collects the steps of a parsed text in the order they are added, with literals and names in side
 * tables that the steps refer to by index. A name must go through AddName first, and the index it
 * returns is then passed to AddRead, AddCall or AddAssign.
 */
#include "core/expressions/VRSExpressionProgram.h"

// Room for a typical condition or assignment at once: parsing is dominated
// by allocations otherwise.
VRSExpressionProgram::VRSExpressionProgram() {
    steps.reserve(16);
    literals.reserve(4);
    names.reserve(8);
}

void VRSExpressionProgram::AddLiteral(const VRSExpressionValue& value) {
    literals.push_back(value);
    // Not is only a filler for op in steps that apply no operator.
    steps.push_back({Step::Literal, VRSExpressionOperator::Not, int32_t(literals.size() - 1), 0});
}

void VRSExpressionProgram::AddRead(int32_t name) { steps.push_back({Step::Read, VRSExpressionOperator::Not, name, 0}); }

void VRSExpressionProgram::AddOperator(Step::Kind kind, VRSExpressionOperator op) { steps.push_back({kind, op, 0, 0}); }

void VRSExpressionProgram::AddCall(int32_t name, int32_t count) {
    steps.push_back({Step::Call, VRSExpressionOperator::Not, name, count});
}

void VRSExpressionProgram::AddAssign(int32_t name) {
    steps.push_back({Step::Assign, VRSExpressionOperator::Not, name, 0});
}

int32_t VRSExpressionProgram::AddName(const char* text, int32_t length) {
    // Repeated names are not merged; each call gives a new index.
    names.emplace_back(text, length);
    return int32_t(names.size() - 1);
}

void VRSExpressionProgram::Fail(const char* message, const char* tokenText, int32_t tokenLength) {
    // Steps already added stay in place and can still be run.
    accepted = false;
    errorMessage = message;
    errorToken = KTString(tokenText, tokenLength);
}
