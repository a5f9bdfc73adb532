#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/KTString.h"
#include "media/KTRichTextStyle.h"

class KTRichText;
struct KTRichTextRun;

// Reads Rich Text Format into a chain of runs in the engine's shared styles:
// character and paragraph formatting, the font and colour tables, and the
// private word "id" that carries the tag ids of hypertext ranges. Every read
// stops at the end of the text, whatever the text holds.
class KTRichTextRtfReader {
public:
    // Groups start with the look of start; the runs' styles lie over base.
    KTRichTextRtfReader(KTRichText& engine, const KTRichTextStyle& start, const KTRichTextStyle& base,
                        bool ignoreIds);
    KTRichTextRtfReader(const KTRichTextRtfReader&) = delete;
    KTRichTextRtfReader& operator=(const KTRichTextRtfReader&) = delete;
    ~KTRichTextRtfReader();

    static bool StartsAsRtf(const char* text, int32_t length);
    // The runs read, for the caller to own; null when the text held none.
    KTRichTextRun* Read(const char* text, int32_t length);

private:
    // A control word: a hex escape's byte, a symbol, or letters with a
    // parameter or none.
    struct Word {
        std::string name;
        char symbol = '\0';
        bool isHex = false;
        bool hasParameter = false;
        int32_t parameter = 0;
    };

    bool AtEnd() const { return at >= end; }
    Word ReadWord();
    int32_t ReadParameter();
    void ReadBody();
    // After a brace: true when a destination followed and was read.
    bool ReadDestination();
    void SkipGroup();
    void SkipOneSpace();
    void ReadFontTable();
    void ReadColourTable();
    void Apply(const Word& word);
    bool ApplySpecial(const Word& word);
    bool ApplyCharacter(const Word& word);
    bool ApplyParagraph(const Word& word);
    void PushGroup();
    void PopGroup();
    KTRichTextStyle& Group() { return groups.back(); }
    void Flush();
    int32_t Pixels(int32_t twips) const;

    KTRichText& engine;
    const KTRichTextStyle& base;
    const bool ignoreIds;
    const char* at = nullptr;
    const char* end = nullptr;
    std::vector<KTRichTextStyle> groups;
    // Groups nested deeper than the stack holds share its top.
    int32_t deeperGroups = 0;
    std::vector<std::pair<int32_t, KTString>> fonts;
    std::vector<uint32_t> colours;
    int32_t pendingTabKind = KTRichTextStyle::TabLeft;
    std::string pending;
    KTRichTextRun* first = nullptr;
    KTRichTextRun** tail = &first;
};
