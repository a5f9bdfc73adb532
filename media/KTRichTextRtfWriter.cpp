/*
 * Writes the text of an engine as RTF that KTRichTextRtfReader can read back. Write first numbers
 * the fonts and colours, then puts out the tables, then goes through the runs, giving the
 * character look for each and the paragraph look where a paragraph starts. The numbers are
 * positions in fonts and colours, so both lists must be complete before the tables are written and
 * must not change after.
 */
#include "media/KTRichTextRtfWriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "media/KTRichText.h"

namespace {

using Style = KTRichTextStyle;

// Indexed by the alignment and tab kind values, so the order must follow those; the range is
// checked before each use.
const char* const alignmentWords[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
const char* const tabKindWords[] = {"", "\\tqr", "\\tqc", "\\tqdec"};

long Clamped(int64_t value) {
    return long(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

KTRichTextRtfWriter::KTRichTextRtfWriter(const KTRichText& text, bool omitIds) : text(text), omitIds(omitIds) {}

// Everything but the final paragraph end.
std::string KTRichTextRtfWriter::Write() {
    NumberFonts();
    NumberColours();
    out = "{\\rtf1\\ansi\\deff0\n";
    WriteTables();
    bool startsParagraph = true;
    for (const KTRichTextRun* run = text.firstRun; run && run->next; run = run->next) {
        // The character format comes first because the reader works out a positive \sl from the
        // font size in force.
        WriteCharacterFormat(*run->style);
        if (startsParagraph)
            WriteParagraphFormat(*run->style);
        WriteCharacters(*run);
        startsParagraph = run->EndsParagraph();
    }
    out += "}";
    return out;
}

// The font names of the derived styles, then of the named ones, numbered
// as met.
void KTRichTextRtfWriter::NumberFonts() {
    const auto add = [this](const Style& style) {
        const KTString& name = style.GetFontName().value;
        if (std::find(fonts.begin(), fonts.end(), name) == fonts.end())
            fonts.push_back(name);
    };
    for (const std::unique_ptr<Style>& style : text.derivedStyles)
        add(*style);
    for (const std::unique_ptr<Style>& style : text.namedStyles)
        add(*style);
}

void KTRichTextRtfWriter::NumberColours() {
    // Colours are numbered as met, starting with the text colour of the first run, which becomes
    // entry 0 and so the reader's default after \plain.
    for (const KTRichTextRun* run = text.firstRun; run; run = run->next) {
        AddColour(run->style->GetTextColour().value);
        const Style::Fill background = run->style->GetBackground().value;
        if (!background.none)
            AddColour(background.colour);
        const Style::Fill shadow = run->style->GetShadow().value;
        if (!shadow.none)
            AddColour(shadow.colour);
    }
}

void KTRichTextRtfWriter::AddColour(uint32_t colour) {
    if (ColourIndex(colour) < 0)
        colours.push_back(colour);
}

int32_t KTRichTextRtfWriter::ColourIndex(uint32_t colour) const {
    const auto found = std::find(colours.begin(), colours.end(), colour);
    return found == colours.end() ? -1 : int32_t(found - colours.begin());
}

// The font table from the highest number down.
void KTRichTextRtfWriter::WriteTables() {
    out += "{\\fonttbl";
    // The test comes before the decrement, so the unsigned counter ends at the right place: three
    // fonts give 2, 1, 0, and an empty list gives no pass.
    for (size_t number = fonts.size(); number-- > 0;) {
        Add("{\\f%ld ", long(number));
        out += fonts[number].CStr();
        out += ";}";
    }
    out += "}\n{\\colortbl";
    for (const uint32_t colour : colours) {
        Add("\\red%ld", long(colour & 0xFF));
        Add("\\green%ld", long(colour >> 8 & 0xFF));
        Add("\\blue%ld;", long(colour >> 16 & 0xFF));
    }
    out += "}\n";
}

void KTRichTextRtfWriter::WriteCharacterFormat(const Style& style) {
    // \plain clears the character look of the run before, so just what is switched on has to
    // follow.
    out += "\\plain";
    if (style.GetBold().value)
        out += "\\b";
    if (style.GetItalic().value)
        out += "\\i";
    if (style.GetUnderline().value)
        out += "\\ul";
    const int32_t textColour = ColourIndex(style.GetTextColour().value);
    if (textColour > 0)
        Add("\\cf%ld", textColour);
    const Style::Fill background = style.GetBackground().value;
    if (!background.none)
        Add("\\cb%ld", ColourIndex(background.colour));
    const Style::Fill shadow = style.GetShadow().value;
    if (!shadow.none)
        Add("\\shad%ld", ColourIndex(shadow.colour));
    const auto font = std::find(fonts.begin(), fonts.end(), style.GetFontName().value);
    Add("\\f%ld", font == fonts.end() ? 0 : long(font - fonts.begin()));
    const int64_t size = style.GetFontSize().value;
    // Half points: size 12 is written as 24. The shift for sub- or superscript is a quarter of
    // that, 6.
    Add("\\fs%ld", Clamped(2 * size));
    if (style.GetSubscript().value)
        Add("\\dn%ld", Clamped(2 * size / 4));
    if (style.GetSuperscript().value)
        Add("\\up%ld", Clamped(2 * size / 4));
    if (!omitIds) {
        const KTRichTextTagIdList ids = style.GetTagIds().value;
        // Written as signed 32-bit numbers, as they are read.
        for (int32_t i = 0; i < ids.GetCount(); ++i)
            Add("\\id%ld", long(int32_t(ids.Get(i))));
    }
    // The space ends the last word and the reader drops it; without it the text would run into the
    // word.
    out += " ";
}

void KTRichTextRtfWriter::WriteParagraphFormat(const Style& style) {
    out += "\\pard";
    const int32_t alignment = style.GetAlignment().value;
    if (alignment >= Style::AlignLeft && alignment <= Style::AlignJustified)
        out += alignmentWords[alignment];
    const int64_t spacing = style.GetLineSpacing().value;
    const int64_t resolution = text.GetResolution();
    // The reverse of the reader's sum: at a resolution of 96, -16 gives (48 + 23040) / 96 = 240
    // and is written as \sl-240. Relative spacing 1024 at size 12 gives 12 * 1024 * 24 / 1024 =
    // 288.
    if (spacing < 0)
        Add("\\sl%ld", Clamped(-((resolution / 2 - spacing * 1440) / resolution)));
    else
        Add("\\sl%ld", Clamped(style.GetFontSize().value * spacing * 24 / 1024));
    Add("\\li%ld", Twips(style.GetLeftIndent().value));
    Add("\\ri%ld", Twips(style.GetRightIndent().value));
    Add("\\fi%ld", Twips(style.GetFirstLineIndent().value));
    for (const Style::TabStop& stop : style.GetTabStops().value) {
        if (stop.kind > Style::TabLeft && stop.kind <= Style::TabDecimal)
            out += tabKindWords[stop.kind];
        Add("\\tx%ld", Twips(stop.position));
    }
    if (style.GetBullet().value)
        out += "\\bullet";
    out += " ";
}

void KTRichTextRtfWriter::WriteCharacters(const KTRichTextRun& run) {
    for (const char* c = run.GetText(); *c; ++c) {
        if (*c == KTRichTextRun::LineFeed) {
            out += "\\par";
            continue;
        }
        if (*c == '\\' || *c == '{' || *c == '}')
            out += '\\';
        out += *c;
    }
}

// format must hold one %ld. Callers pass values in the 32-bit range, at most 11 characters, so the
// words used here fit in 32 bytes.
void KTRichTextRtfWriter::Add(const char* format, long value) {
    char word[32];
    std::snprintf(word, sizeof word, format, value);
    out += word;
}

// Adding half the resolution rounds: 48 pixels at 96 give (69120 + 48) / 96 = 720, which the
// reader's Pixels turns back into 48. The resolution must not be 0.
int32_t KTRichTextRtfWriter::Twips(int32_t pixels) const {
    const int64_t resolution = text.GetResolution();
    return int32_t(Clamped((int64_t(pixels) * 1440 + resolution / 2) / resolution));
}
