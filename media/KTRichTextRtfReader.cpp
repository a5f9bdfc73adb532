/*
 * Turns RTF text into a linked chain of runs. Read checks the header and ReadBody then walks the
 * text: braces push and pop looks on a stack, control words either add a character to the pending
 * text or change the top look, and plain text is gathered in pending. Flush turns the pending text
 * into a run in the top look, so it has to come before that look changes or its group is popped.
 * The font and colour tables are filled as they are met, so words that refer to them find just the
 * entries read so far.
 */
#include "media/KTRichTextRtfReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "media/KTRichText.h"
#include "media/KTRichTextRun.h"

namespace {

using Style = KTRichTextStyle;

// Nesting deeper than this shares the deepest group's look, so that a text
// of braces cannot ask for a style per byte.
constexpr size_t DeepestGroup = 256;
// Letters of a word beyond these are read and dropped: no word is longer.
constexpr size_t LongestName = 32;

const char RtfStart[] = "{\\rtf";

struct SpecialCharacter {
    const char* name;
    char character;
};

const SpecialCharacter specialCharacters[] = {
    {"par", '\n'},   {"tab", '\t'},    {"emdash", '-'},     {"endash", '-'},    {"lquote", '\''},
    {"rquote", '\''}, {"ldblquote", '"'}, {"rdblquote", '"'},
};

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

int32_t Clamped(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsText(char c) {
    return c == '\r' || c == '\n' || c == '\\' || c == '{' || c == '}';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// base is kept by reference and becomes the parent of the looks made in Flush, so it must outlive
// the reader. The one group put here stands for the opening brace that Read skips with the header.
KTRichTextRtfReader::KTRichTextRtfReader(KTRichText& engine, const Style& start, const Style& base, bool ignoreIds)
    : engine(engine), base(base), ignoreIds(ignoreIds) {
    groups.emplace_back();
    groups.back().ResolveFrom(start);
}

KTRichTextRtfReader::~KTRichTextRtfReader() {
    KTRichTextRun::DeleteChain(first);
}

bool KTRichTextRtfReader::StartsAsRtf(const char* text, int32_t length) {
    const int32_t size = int32_t(sizeof RtfStart) - 1;
    return text && length >= size && std::memcmp(text, RtfStart, size_t(size)) == 0;
}

KTRichTextRun* KTRichTextRtfReader::Read(const char* text, int32_t length) {
    if (!StartsAsRtf(text, length))
        return nullptr;
    at = text + sizeof RtfStart - 1;
    end = text + length;
    // The version, a word's parameter whose space ends it as any word's
    // does; else the one character after the five.
    if (!AtEnd() && IsDigit(*at)) {
        while (!AtEnd() && IsDigit(*at))
            ++at;
        SkipOneSpace();
    } else if (!AtEnd() && *at != '\\') {
        ++at;
    }
    ReadBody();
    // Needed for a text that ends without its closing brace, where the last characters are still
    // pending. After the outermost brace has closed, the stack is empty and this does nothing.
    Flush();
    // The caller takes the chain; resetting first and tail keeps the destructor from deleting it.
    KTRichTextRun* read = first;
    first = nullptr;
    tail = &first;
    return read;
}

void KTRichTextRtfReader::ReadBody() {
    while (!AtEnd()) {
        const char c = *at;
        if (c == '\r' || c == '\n') {
            ++at;
        } else if (c == '{') {
            ++at;
            // A destination has been read through its closing brace, so no group is pushed for it;
            // otherwise the brace opens an ordinary group.
            if (!ReadDestination())
                PushGroup();
        } else if (c == '}') {
            ++at;
            Flush();
            PopGroup();
            SkipOneSpace();
            // The brace that closes the outermost group ends the reading; what follows it is
            // ignored.
            if (groups.empty())
                return;
        } else if (c == '\\') {
            Apply(ReadWord());
        } else {
            const char* text = at;
            while (!AtEnd() && !EndsText(*at))
                ++at;
            for (const char* p = text; p < at; ++p)
                if (*p != '\0')
                    pending += *p;
        }
    }
}

// At a backslash. A cut hex escape or a lone backslash at the end reads as
// a word that does nothing.
KTRichTextRtfReader::Word KTRichTextRtfReader::ReadWord() {
    Word word;
    ++at;
    if (AtEnd())
        return word;
    if (*at == '\'') {
        ++at;
        // An escape with fewer than two digits drops the ones it has.
        int value = 0;
        int digits = 0;
        // For \'e9 the value goes 0, 14, 14 * 16 + 9 = 233.
        for (; digits < 2 && !AtEnd() && HexValue(*at) >= 0; ++digits)
            value = value * 16 + HexValue(*at++);
        word.isHex = digits == 2;
        word.symbol = char(value);
        return word;
    }
    if (!IsLetter(*at)) {
        word.symbol = *at++;
        return word;
    }
    while (!AtEnd() && IsLetter(*at)) {
        if (word.name.size() < LongestName)
            word.name += *at;
        ++at;
    }
    // A minus sign belongs to the word only when a digit follows: \li-240 gives -240, while in
    // \b-x the minus stays as text.
    if (!AtEnd() && (IsDigit(*at) || (*at == '-' && end - at >= 2 && IsDigit(at[1])))) {
        word.hasParameter = true;
        word.parameter = ReadParameter();
    }
    if (!AtEnd() && *at == ' ')
        ++at;
    return word;
}

// Digits past the 32-bit range are read and the value clamped to it.
int32_t KTRichTextRtfReader::ReadParameter() {
    const bool negative = *at == '-';
    if (negative)
        ++at;
    int64_t value = 0;
    while (!AtEnd() && IsDigit(*at)) {
        // Once the value is past 2147483648, further digits are dropped. The largest it can reach
        // is 21474836489, far from overflowing 64 bits, and it still clamps to the right end.
        if (value <= int64_t(INT32_MAX) + 1)
            value = value * 10 + (*at - '0');
        ++at;
    }
    return Clamped(negative ? -value : value);
}

bool KTRichTextRtfReader::ReadDestination() {
    if (AtEnd() || *at != '\\')
        return false;
    const char* start = at;
    const Word word = ReadWord();
    if (word.name == "fonttbl") {
        ReadFontTable();
    } else if (word.name == "colortbl") {
        ReadColourTable();
    } else if (word.symbol == '*' || IsOneOf(word.name, {"stylesheet", "pict", "info"})) {
        SkipGroup();
    } else {
        // Any other word goes back to its backslash, so that ReadBody reads it again inside the
        // new group.
        at = start;
        return false;
    }
    return true;
}

// Inside a group: to the brace that closes it, counting braces and passing
// over escaped ones.
void KTRichTextRtfReader::SkipGroup() {
    int32_t depth = 1;
    while (!AtEnd()) {
        const char c = *at++;
        if (c == '\\') {
            // The character after a backslash is passed unseen, so \} does not close the group.
            if (!AtEnd())
                ++at;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            SkipOneSpace();
            return;
        }
    }
}

void KTRichTextRtfReader::SkipOneSpace() {
    if (!AtEnd() && *at == ' ')
        ++at;
}

// Entries end with ";": the text since the last entry names the font of the
// last number given.
void KTRichTextRtfReader::ReadFontTable() {
    // depth counts the table's own brace and those round single entries; the table ends when it
    // falls to 0. In {\f1 Arial;} the number becomes 1, the text Arial, and the semicolon stores
    // the pair.
    int32_t depth = 1;
    int32_t number = -1;
    std::string name;
    while (!AtEnd()) {
        const char c = *at;
        if (c == '{') {
            ++at;
            ++depth;
        } else if (c == '}') {
            ++at;
            if (--depth == 0) {
                SkipOneSpace();
                return;
            }
        } else if (c == '\\') {
            const Word word = ReadWord();
            if (word.name == "f" && word.hasParameter) {
                number = word.parameter;
            } else if (word.symbol == '*') {
                SkipGroup();
                // SkipGroup has consumed the brace that closes the current group, so the count
                // follows here.
                if (--depth == 0)
                    return;
            } else if (word.isHex && word.symbol != '\0') {
                name += word.symbol;
            }
        } else if (c == ';') {
            ++at;
            fonts.emplace_back(number, name.empty() ? KTString("Times New Roman")
                                                    : KTString(name.data(), int32_t(name.size())));
            name.clear();
        } else {
            ++at;
            if (c != '\r' && c != '\n' && c != '\0')
                name += c;
        }
    }
}

// Entries end with ";": the colour of the words given, a word not given
// counting as 0.
void KTRichTextRtfReader::ReadColourTable() {
    // Red sits in the low byte, then green, then blue: \red255\green128\blue0; gives 0x0080FF. A
    // table that opens with a semicolon gets 0 as its entry 0.
    uint32_t colour = 0;
    while (!AtEnd()) {
        const char c = *at;
        if (c == '}') {
            ++at;
            SkipOneSpace();
            return;
        }
        if (c == '{') {
            ++at;
            SkipGroup();
        } else if (c == ';') {
            ++at;
            colours.push_back(colour);
            colour = 0;
        } else if (c == '\\') {
            const Word word = ReadWord();
            const uint32_t byte = uint32_t(std::clamp(word.parameter, 0, 255));
            if (word.name == "red")
                colour = (colour & ~0xFFu) | byte;
            else if (word.name == "green")
                colour = (colour & ~0xFF00u) | byte << 8;
            else if (word.name == "blue")
                colour = (colour & ~0xFF0000u) | byte << 16;
        } else {
            ++at;
        }
    }
}

void KTRichTextRtfReader::Apply(const Word& word) {
    if (word.isHex) {
        if (word.symbol != '\0')
            pending += word.symbol;
        return;
    }
    // A symbol: escaped backslashes and braces are text, \~ and \_ become a plain space and
    // hyphen, and the rest are dropped.
    if (word.name.empty()) {
        if (word.symbol == '\\' || word.symbol == '{' || word.symbol == '}')
            pending += word.symbol;
        else if (word.symbol == '~')
            pending += ' ';
        else if (word.symbol == '_')
            pending += '-';
        return;
    }
    // These words add a character or nothing, so they come before Flush and the run is not split
    // at them.
    if (ApplySpecial(word))
        return;
    // A look that changes ends the text before it.
    Flush();
    if (!ApplyCharacter(word))
        ApplyParagraph(word);
}

bool KTRichTextRtfReader::ApplySpecial(const Word& word) {
    if (word.name == "ansi")
        return true;
    for (const SpecialCharacter& special : specialCharacters) {
        if (word.name == special.name) {
            pending += special.character;
            return true;
        }
    }
    return false;
}

bool KTRichTextRtfReader::ApplyCharacter(const Word& word) {
    Style& group = Group();
    const std::string& name = word.name;
    // \b and \b1 switch on, \b0 switches off. For dn and up the amount is not kept, just whether
    // it is zero.
    const bool on = !word.hasParameter || word.parameter != 0;
    const bool hasColour = word.hasParameter && word.parameter >= 0 && size_t(word.parameter) < colours.size();
    const uint32_t colour = hasColour ? colours[size_t(word.parameter)] : 0;
    if (name == "plain") {
        group.SetPlain();
        // Entry 0 of the table is the default text colour; the writer relies on this and writes no
        // \cf for it.
        if (!colours.empty())
            group.SetTextColour(colours.front());
        group.SetBackground(group.GetBackground().value.colour, true);
        group.SetShadow(group.GetShadow().value.colour, true);
        // The writer opens each run with \plain, so ids must not carry over from the run before.
        group.SetTagIds(KTRichTextTagIdList());
    } else if (name == "b") {
        group.SetBold(on);
    } else if (name == "i") {
        group.SetItalic(on);
    } else if (name == "ul") {
        group.SetUnderline(on);
    } else if (name == "dn") {
        group.SetSubscript(on);
    } else if (name == "up") {
        group.SetSuperscript(on);
    } else if (name == "f") {
        const auto font = std::find_if(fonts.begin(), fonts.end(), [&](const auto& entry) {
            return word.hasParameter && entry.first == word.parameter;
        });
        if (font != fonts.end())
            group.SetFontName(font->second);
    } else if (name == "fs") {
        // RTF counts in half points: \fs24 is size 12, and \fs25 is too.
        if (word.hasParameter)
            group.SetFontSize(word.parameter / 2);
    } else if (name == "cf") {
        if (hasColour)
            group.SetTextColour(colour);
    } else if (name == "cb") {
        if (hasColour)
            group.SetBackground(colour, false);
    } else if (name == "shad") {
        if (hasColour)
            group.SetShadow(colour, false);
    } else if (name == "id") {
        if (!ignoreIds && word.hasParameter) {
            // Ids add up within a group, without duplicates. The cast restores ids above the
            // signed range: -1 stands for 4294967295.
            KTRichTextTagIdList ids = group.GetTagIds().value;
            if (!ids.Contains(uint32_t(word.parameter)))
                ids.Add(uint32_t(word.parameter));
            group.SetTagIds(ids);
        }
    } else {
        return false;
    }
    return true;
}

bool KTRichTextRtfReader::ApplyParagraph(const Word& word) {
    Style& group = Group();
    const std::string& name = word.name;
    const int64_t parameter = word.parameter;
    if (name == "pard") {
        group.SetAlignment(Style::AlignLeft);
        group.SetLeftIndent(0);
        group.SetRightIndent(0);
        group.SetFirstLineIndent(0);
        group.SetTabStops({});
        group.SetBullet(false);
    } else if (IsOneOf(name, {"ql", "qr", "qc", "qj"})) {
        // The second letter's place in lrcj is the alignment value, in the order of the writer's
        // alignmentWords: \qc gives 2.
        const char kinds[] = "lrcj";
        group.SetAlignment(int32_t(std::strchr(kinds, name[1]) - kinds));
    } else if (name == "sl" && word.hasParameter) {
        // Negative spacing is an exact height, kept as negative pixels: at a resolution of 96,
        // -240 gives (720 + 23040) / -1440 = -16. Positive spacing is relative to the font size:
        // at size 12, 288 gives 288 * 1024 / 288 = 1024. So \fs has to come before \sl, as the
        // writer puts it.
        const int64_t size = group.GetFontSize().value;
        // 0 is automatic spacing, as word processors write it.
        if (parameter < 0)
            group.SetLineSpacing(Clamped((720 - engine.GetResolution() * parameter) / -1440));
        else if (parameter == 0)
            group.SetLineSpacing(KTRichTextStyle::SingleSpacing);
        else if (size != 0)
            group.SetLineSpacing(Clamped(parameter * 1024 / (size * 24)));
    } else if (name == "li" && word.hasParameter) {
        group.SetLeftIndent(Pixels(word.parameter));
    } else if (name == "ri" && word.hasParameter) {
        group.SetRightIndent(Pixels(word.parameter));
    } else if (name == "fi" && word.hasParameter) {
        group.SetFirstLineIndent(Pixels(word.parameter));
    } else if (name == "tqr") {
        // The kind waits for the next \tx, which uses it and sets it back to left.
        pendingTabKind = Style::TabRight;
    } else if (name == "tqc") {
        pendingTabKind = Style::TabCentre;
    } else if (name == "tqdec") {
        pendingTabKind = Style::TabDecimal;
    } else if (name == "tx" && word.hasParameter) {
        group.SetTabStops(group.GetTabStops().value);
        group.AddTabStop({pendingTabKind, Pixels(word.parameter)});
        pendingTabKind = Style::TabLeft;
    } else if (name == "bullet") {
        group.SetBullet(true);
    } else {
        return false;
    }
    return true;
}

// Twips are 1/1440 inch; 720 is half the divisor and rounds: at a resolution of 96, 100 twips give
// (9600 + 720) / 1440 = 7.
int32_t KTRichTextRtfReader::Pixels(int32_t twips) const {
    return Clamped((int64_t(engine.GetResolution()) * twips + 720) / 1440);
}

void KTRichTextRtfReader::PushGroup() {
    Flush();
    if (groups.size() >= DeepestGroup) {
        // Counting the groups beyond the limit keeps the braces paired: with 300 open, 256 are on
        // the stack and 44 in the counter, and the first 44 closing braces only lower the counter.
        ++deeperGroups;
        return;
    }
    Style inner;
    inner.ResolveFrom(Group());
    groups.push_back(inner);
}

void KTRichTextRtfReader::PopGroup() {
    if (deeperGroups > 0)
        --deeperGroups;
    else
        groups.pop_back();
}

// The text read since the last change of look becomes a run, in the group's
// look over the base, the group's tag ids replacing those beneath.
void KTRichTextRtfReader::Flush() {
    if (pending.empty() || groups.empty())
        return;
    Style candidate = Group();
    candidate.SetParent(&base);
    if (candidate.GetMask() & Style::TagIds)
        candidate.SetReplaceTagIds(true);
    *tail = new KTRichTextRun(pending.data(), int32_t(pending.size()), engine.ShareStyle(candidate));
    // tail points at the last next pointer, so runs are appended in order without walking the
    // chain.
    tail = &(*tail)->next;
    pending.clear();
}
