/*
 * Gives the rich-text tests plain values to compare in place of linked lists. Chain links specs
 * into a list of runs for an engine to take, and the readers walk the engine's own list through
 * next, so they show the runs as the engine holds them. LineTexts instead goes by the laid-out
 * lines.
 */
#include "tests/media/RichTextRuns.h"

const KTRichTextStyle* SharedLook(KTRichText& text, const std::function<void(KTRichTextStyle&)>& look) {
    KTRichTextStyle candidate;
    candidate.SetParent(&text.GetDefaultStyleEntry());
    look(candidate);
    // candidate ends with this call, so callers get the pointer ShareStyle returns and not one to
    // the local.
    return text.ShareStyle(candidate);
}

KTRichTextRun* Chain(const std::vector<RunSpec>& runs) {
    KTRichTextRun* first = nullptr;
    // tail points at the link to fill next, at first the head itself, so the first run needs no
    // special case and an empty list gives null.
    KTRichTextRun** tail = &first;
    for (const RunSpec& spec : runs) {
        *tail = new KTRichTextRun(spec.text.data(), int32_t(spec.text.size()), spec.style);
        tail = &(*tail)->next;
    }
    return first;
}

std::vector<std::string> RunTexts(const KTRichText& text) {
    std::vector<std::string> texts;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        texts.emplace_back(run->GetText());
    return texts;
}

std::string AllText(const KTRichText& text) {
    std::string all;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        all += run->GetText();
    return all;
}

std::vector<const KTRichTextStyle*> RunStyles(const KTRichText& text) {
    std::vector<const KTRichTextStyle*> styles;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        styles.push_back(run->style);
    return styles;
}

std::vector<std::string> LineTexts(KTRichText& text) {
    std::vector<std::string> texts;
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    for (size_t line = 0; line < lines.size(); ++line) {
        std::string joined;
        // GetLineEnd gives the run to stop before, which is not part of the line.
        for (const KTRichTextRun* run = lines[line].firstRun; run != text.GetLineEnd(int32_t(line)); run = run->next)
            joined += run->GetText();
        texts.push_back(joined);
    }
    return texts;
}
