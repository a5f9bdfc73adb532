#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KTString.h"

class KTRichText;
class KTRichTextStyle;
struct KTRichTextRun;

// Writes the content of a rich-text engine as Rich Text Format: the font and
// colour tables, then each run with its character formatting and, where it
// starts a paragraph, the paragraph's; tag ids as the private word "id".
class KTRichTextRtfWriter {
public:
    KTRichTextRtfWriter(const KTRichText& text, bool omitIds);

    std::string Write();

private:
    void NumberFonts();
    void NumberColours();
    void AddColour(uint32_t colour);
    int32_t ColourIndex(uint32_t colour) const;
    void WriteTables();
    void WriteCharacterFormat(const KTRichTextStyle& style);
    void WriteParagraphFormat(const KTRichTextStyle& style);
    void WriteCharacters(const KTRichTextRun& run);
    void Add(const char* format, long value);
    int32_t Twips(int32_t pixels) const;

    const KTRichText& text;
    const bool omitIds;
    std::vector<KTString> fonts;
    std::vector<uint32_t> colours;
    std::string out;
};
