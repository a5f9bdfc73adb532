/*
 * Compiles a text into a program and runs it; after a failed parse the steps kept from before the
 * error still run, then the error is reported.
 */
#include "core/expressions/VRSYACCParser.h"

#include "core/expressions/VRSExpressionCompiler.h"

int VRSYACCParser::Parse(const KTString& text) {
    VRSExpressionProgram program;
    VRSExpressionCompiler::Compile(text, program);
    return Run(program);
}

int VRSYACCParser::Run(const VRSExpressionProgram& program) {
    Perform(program);
    if (program.IsAccepted())
        return 0;
    // Set before ReportError, so that the handler can use it.
    tokenText = program.GetErrorToken();
    ReportError(program.GetErrorMessage().CStr());
    return 1;
}
