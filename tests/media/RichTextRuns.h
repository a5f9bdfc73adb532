#pragma once
// Builds chains of rich-text runs from texts and reads them back.
//
//   KTRichText text;
//   text.ReplaceRuns(Chain({{"ab", &bold}, {"c", &bold}}));
//   EXPECT_EQ(RunTexts(text), (std::vector<std::string>{"abc", "\n"}));
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "media/KTRichText.h"

struct RunSpec {
    std::string text;
    const KTRichTextStyle* style = nullptr; // null: the default style
};

// The engine's shared style for the default style changed by look: how a
// run gets a new look.
const KTRichTextStyle* SharedLook(KTRichText& text, const std::function<void(KTRichTextStyle&)>& look);
KTRichTextRun* Chain(const std::vector<RunSpec>& runs);
std::vector<std::string> RunTexts(const KTRichText& text);
// The characters of all runs, the final paragraph end included.
std::string AllText(const KTRichText& text);
std::vector<const KTRichTextStyle*> RunStyles(const KTRichText& text);
// The texts of the runs of each laid-out line.
std::vector<std::string> LineTexts(KTRichText& text);
