#include "core/behaviour/VRSEventCondition.h"

#include <algorithm>
#include <string_view>

#include "core/app/VRSApp.h"
#include "core/expressions/VRSExpressionEvaluator.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSLetterCase.h"
#include "foundation/VRSNumberText.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// The part of a text that a comparison looks at.
std::string_view Compared(const KTString& text) {
    return std::string_view(text.CStr(), size_t(std::min(text.GetLength(), VRSEventCondition::ComparedLength)));
}

int32_t Sign(int64_t difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// The leading digits without the zeros in front of them.
std::string_view SignificantDigits(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && VRSNumberText::IsDigit(text[end]))
        ++end;
    const size_t start = std::min(text.find_first_not_of('0'), end);
    return text.substr(start, end - start);
}

// Numbers of any length: the one with more significant digits is larger, and
// equally long ones compare digit by digit.
int32_t CompareNumbers(std::string_view value, std::string_view right) {
    const std::string_view a = SignificantDigits(value);
    const std::string_view b = SignificantDigits(right);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

unsigned char Folded(char c) { return static_cast<unsigned char>(VRSLetterCase::ToLower(c)); }

int32_t CompareTexts(std::string_view value, std::string_view right) {
    const size_t common = std::min(value.size(), right.size());
    for (size_t i = 0; i < common; ++i)
        if (Folded(value[i]) != Folded(right[i]))
            return Folded(value[i]) < Folded(right[i]) ? -1 : 1;
    return Sign(int64_t(value.size()) - int64_t(right.size()));
}

// A text every record of this kind holds: a record that ends before its
// length is damaged, not an older form.
} // namespace

VRSEventCondition::VRSEventCondition() : VRSEventCondition(ClassCode, 0) {}

VRSEventCondition::VRSEventCondition(VRSClassCode classCode, int32_t instance)
    : VRSFileDataObject(classCode, instance) {}

VRSEventCondition::VRSEventCondition(uint32_t flags, const KTString& leftText, const KTString& rightText)
    : VRSFileDataObject(ClassCode, 0), flags(flags) {
    left = leftText;
    right = rightText;
}

VRSEventCondition::~VRSEventCondition() = default;

void VRSEventCondition::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    if (file.GetVersion() > WideFlagsVersion) {
        uint16_t stored = 0;
        ReadOptionalField(file, stored, 0);
        flags = stored;
    } else {
        uint8_t storedOperator = 0;
        ReadOptionalField(file, storedOperator, 0);
        flags = storedOperator;
    }
    left.ReadRequired(file);
    right.ReadRequired(file);
}

VRSEventCondition* VRSEventCondition::Clone() const { return new VRSEventCondition(*this); }

bool VRSEventCondition::Evaluate() {
    if (flags & ExpressionMode)
        return EvaluateExpression();
    const bool result = EvaluatePlain();
    return (flags & Negate) ? !result : result;
}

bool VRSEventCondition::EvaluateExpression() {
    VRSApp* app = VRSGetApp();
    VRSVariableList* variables = app ? app->GetVariables() : nullptr;
    if (left.IsEmpty() || !variables)
        return false;
    return VRSExpressionEvaluator(*variables).EvaluateBool(left);
}

bool VRSEventCondition::EvaluatePlain() {
    const uint32_t op = flags & OperatorMask;
    // The variable is looked up (and made) whatever the operator.
    const KTString value = ReadVariable();
    if (op == AlwaysTrue || op == AlwaysFalse || op > Contains)
        return op == AlwaysTrue;
    if (op == Contains)
        return ContainsIgnoringCase(value, right);
    const int32_t c = Compare(value, right);
    switch (op) {
    case Equal:
        return c == 0;
    case Different:
        return c != 0;
    case Less:
        return c < 0;
    case LessOrEqual:
        return c <= 0;
    case Greater:
        return c > 0;
    default:
        return c >= 0;
    }
}

KTString VRSEventCondition::ReadVariable() {
    VRSApp* app = VRSGetApp();
    VRSVariableList* variables = app ? app->GetVariables() : nullptr;
    return variables ? variables->FindOrCreate(left).GetString() : KTString();
}

int32_t VRSEventCondition::Compare(const KTString& value, const KTString& right) {
    const std::string_view a = Compared(value);
    const std::string_view b = Compared(right);
    const bool numbers = !a.empty() && !b.empty() && VRSNumberText::IsDigit(a[0]) && VRSNumberText::IsDigit(b[0]);
    return numbers ? CompareNumbers(a, b) : CompareTexts(a, b);
}

bool VRSEventCondition::ContainsIgnoringCase(const KTString& value, const KTString& right) {
    const std::string_view haystack = Compared(value);
    const std::string_view needle = Compared(right);
    const auto same = [](char a, char b) { return Folded(a) == Folded(b); };
    return needle.empty() ||
           std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), same) != haystack.end();
}
