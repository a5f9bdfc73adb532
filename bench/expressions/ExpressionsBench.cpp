// Parses and evaluates typical conditions and assignment programs, each text
// parsed anew on every evaluation as the player does, and runs the same
// computations written directly in C++ over the same variables (the same
// lookups and number conversions, no parsing). Prints the time per
// evaluation of both and their ratio.
//   expressions.exe [evaluations, default 1000000 in all]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/expressions/VRSExpressionEvaluator.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSNumberText.h"

namespace {

using Clock = std::chrono::steady_clock;

int32_t Integer(VRSVariableList& variables, const char* name) {
    const KTString& text = variables.FindOrCreate(name).GetString();
    return VRSNumberText::ReadLeadingInteger(text.CStr(), text.GetLength());
}

const KTString& Text(VRSVariableList& variables, const char* name) { return variables.FindOrCreate(name).GetString(); }

bool ContainsFolded(const KTString& text, const char* part) {
    std::string folded(text.CStr());
    for (char& c : folded)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return folded.find(part) != std::string::npos;
}

struct Case {
    const char* text;
    bool isCondition; // else a program of assignments
    // The same computation in C++; answers what a condition gives, or 1 for a program.
    std::function<int(VRSVariableList&)> direct;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"SCORE_VALUE >= 10", true, [](VRSVariableList& v) { return Integer(v, "SCORE_VALUE") >= 10 ? 1 : 0; }},
        {R"(answer = "Paris" and tries < 3)", true,
         [](VRSVariableList& v) { return Text(v, "answer") == "Paris" && Integer(v, "tries") < 3 ? 1 : 0; }},
        {R"(contains(tolower(name), "ann"))", true,
         [](VRSVariableList& v) { return ContainsFolded(Text(v, "name"), "ann") ? 1 : 0; }},
        {"SCORE_PERCENT > 50 or not bonus", true, [](VRSVariableList& v) {
             return Integer(v, "SCORE_PERCENT") > 50 || Text(v, "bonus").IsEmpty() ? 1 : 0;
         }},
        {"SCORE_VALUE = SCORE_VALUE + 5; SCORE_TOTAL = SCORE_TOTAL + 1", false,
         [](VRSVariableList& v) {
             VRSVariable& value = v.FindOrCreate("SCORE_VALUE");
             value.SetInteger(Integer(v, "SCORE_VALUE") + 5);
             VRSVariable& total = v.FindOrCreate("SCORE_TOTAL");
             total.SetInteger(Integer(v, "SCORE_TOTAL") + 1);
             return 1;
         }},
        {R"(greeting = "Hello " & left(name, 3) & "!")", false,
         [](VRSVariableList& v) {
             const KTString& name = Text(v, "name");
             KTString greeting("Hello ");
             greeting += KTString(name.CStr(), name.GetLength() < 3 ? name.GetLength() : 3);
             greeting += "!";
             v.FindOrCreate("greeting").SetString(greeting);
             return 1;
         }},
        {"ratio = SCORE_CORRECT * 100.0 / SCORE_TOTAL", false,
         [](VRSVariableList& v) {
             const int32_t total = Integer(v, "SCORE_TOTAL");
             const double ratio = total == 0 ? 1.7976931348623157e308 : Integer(v, "SCORE_CORRECT") * 100.0 / total;
             v.FindOrCreate("ratio").SetString(VRSNumberText::FormatFloat(ratio));
             return 1;
         }},
    };
    return cases;
}

// The variables of a publication in the middle of a run.
void Prepare(VRSVariableList& variables) {
    const char* values[][2] = {
        {"SYSTEM_TIME_DAY", "Thu"}, {"SYSTEM_TIME_HOUR", "09"}, {"PUBLICATION_TIME", "125"},
        {"SCORE_VALUE", "12"},      {"SCORE_CORRECT", "3"},     {"SCORE_TOTAL", "4"},
        {"SCORE_PERCENT", "75"},    {"answer", "Paris"},        {"tries", "2"},
        {"name", "Annabel"},        {"bonus", ""},              {"greeting", ""},
        {"ratio", ""},
    };
    for (const auto& value : values)
        variables.FindOrCreate(value[0]).SetString(value[1]);
}

double NanosecondsPer(Clock::duration elapsed, long count) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / double(count);
}

} // namespace

int main(int argc, char** argv) {
    const long total = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long perCase = total / long(Cases().size()) > 0 ? total / long(Cases().size()) : 1;
    std::printf("%ld evaluations of each of %zu texts, each parsed anew\n\n", perCase, Cases().size());
    std::printf("%-62s %12s %12s %8s\n", "text", "evaluator", "direct C++", "ratio");

    Clock::duration evaluatorSum{}, directSum{};
    long checksum = 0;
    bool agree = true;
    for (const Case& c : Cases()) {
        const KTString text(c.text);
        VRSVariableList evaluated, direct;
        Prepare(evaluated);
        Prepare(direct);

        long evaluatorResults = 0;
        const Clock::time_point evaluatorStart = Clock::now();
        for (long i = 0; i < perCase; ++i) {
            VRSExpressionEvaluator evaluator(evaluated);
            evaluatorResults += c.isCondition ? (evaluator.EvaluateBool(text) ? 1 : 0) : (evaluator.Execute(text) == 0 ? 1 : 0);
        }
        const Clock::duration evaluatorTime = Clock::now() - evaluatorStart;

        long directResults = 0;
        const Clock::time_point directStart = Clock::now();
        for (long i = 0; i < perCase; ++i)
            directResults += c.direct(direct);
        const Clock::duration directTime = Clock::now() - directStart;

        agree = agree && evaluatorResults == directResults;
        for (const char* name : {"SCORE_VALUE", "SCORE_TOTAL", "greeting", "ratio"})
            agree = agree && evaluated.FindOrCreate(name).GetString() == direct.FindOrCreate(name).GetString();
        checksum += evaluatorResults + directResults;
        evaluatorSum += evaluatorTime;
        directSum += directTime;
        const double evaluatorNs = NanosecondsPer(evaluatorTime, perCase);
        const double directNs = NanosecondsPer(directTime, perCase);
        std::printf("%-62s %9.0f ns %9.0f ns %7.1fx\n", c.text, evaluatorNs, directNs, evaluatorNs / directNs);
    }
    const long all = perCase * long(Cases().size());
    const double evaluatorNs = NanosecondsPer(evaluatorSum, all);
    const double directNs = NanosecondsPer(directSum, all);
    std::printf("%-62s %9.0f ns %9.0f ns %7.1fx\n", "all", evaluatorNs, directNs, evaluatorNs / directNs);
    std::printf("\nresults %s (checksum %ld)\n", agree ? "agree" : "DIFFER", checksum);
    return agree ? 0 : 1;
}
