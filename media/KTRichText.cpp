// The runs and styles, free of the platform: layout, measuring and drawing,
// with the construction that takes the measuring resolution, are in
// KTRichText.Layout.cpp and KTRichText.Draw.cpp.
#include "media/KTRichText.h"

// The caret and the selection are kept within the new text.
void KTRichText::ReplaceRuns(KTRichTextRun* first) {
    SavedSelection saved;
    SaveSelection(saved);
    KTRichTextRun::DeleteChain(firstRun);
    firstRun = first;
    Normalise();
    layoutStale = true;
    RestoreSelection(saved);
}

// The five steps, each over the chain from the run on.
void KTRichText::Normalise(KTRichTextRun* from) {
    if (!from)
        from = firstRun;
    for (KTRichTextRun* run = firstRun; run; run = run->next)
        if (!run->style)
            run->style = &GetDefaultStyleEntry();
    SplitRuns(from, false);
    EndWithParagraphEnd();
    if (!from)
        from = firstRun;
    UnifyParagraphs(from);
    MergeRuns(from);
    DropEmptyRuns(from);
}

// A run is cut after each line feed that is not its last character, and,
// in the layout's copy, before each tab that is not its first.
void KTRichText::SplitRuns(KTRichTextRun* from, bool beforeTabs) {
    for (KTRichTextRun* run = from; run; run = run->next) {
        const char* text = run->GetText();
        const int32_t length = run->GetLength();
        for (int32_t i = 0; i < length; ++i) {
            if (text[i] == KTRichTextRun::LineFeed && i < length - 1) {
                run->SplitAfter(i + 1);
                break;
            }
            if (beforeTabs && text[i] == KTRichTextRun::Tab && i > 0) {
                run->SplitAfter(i);
                break;
            }
        }
    }
}

// The last run holds only the paragraph end; a chain that lost its final
// paragraph end gets one again.
void KTRichText::EndWithParagraphEnd() {
    KTRichTextRun* last = firstRun;
    while (last && last->next)
        last = last->next;
    if (!last || !last->EndsParagraph()) {
        auto* end = new KTRichTextRun("\n", 1, last ? last->style : &GetDefaultStyleEntry());
        (last ? last->next : firstRun) = end;
        return;
    }
    if (last->GetLength() > 1)
        last->SplitAfter(last->GetLength() - 1);
}

// A paragraph has the paragraph attributes of its first run: each run that
// goes on a paragraph passes them to its follower.
void KTRichText::UnifyParagraphs(KTRichTextRun* from) {
    for (KTRichTextRun* run = from; run && run->next; run = run->next) {
        KTRichTextRun* follower = run->next;
        if (run->EndsParagraph() || run->style->ParagraphEquals(*follower->style))
            continue;
        TextStyle candidate;
        candidate.SetParent(follower->style);
        candidate.TakeParagraphFrom(*run->style);
        follower->style = ShareStyle(candidate);
    }
}

// A tab that starts a run and the final paragraph end keep runs of their
// own, and paragraph ends end runs.
void KTRichText::MergeRuns(KTRichTextRun* from) {
    for (KTRichTextRun* run = from; run; run = run->next) {
        while (run->next && !run->EndsParagraph() && !run->next->StartsWithTab() &&
               !IsFinalParagraphEnd(*run->next) &&
               (run->style == run->next->style || run->style->StyleEquals(*run->next->style)))
            run->MergeNext();
    }
}

void KTRichText::DropEmptyRuns(KTRichTextRun* from) {
    for (KTRichTextRun* run = from; run && run->next; run = run->next) {
        while (run->GetLength() == 0 && run->next && run->next->GetLength() == 0) {
            KTRichTextRun* dropped = run->next;
            run->next = dropped->next;
            delete dropped;
        }
        if (run->GetLength() == 0 && run->next && IsFinalParagraphEnd(*run->next))
            run->next->style = run->style;
    }
}

bool KTRichText::IsFinalParagraphEnd(const KTRichTextRun& run) const {
    return !run.next && run.GetLength() == 1 && run.EndsParagraph();
}

void KTRichText::SetDefaultStyle(const TextStyle& style) {
    TextStyle& entry = *namedStyles.front();
    const KTString name = entry.GetName();
    entry.ResolveFrom(style);
    // The default stays the full, named root of every chain; what the given
    // style leaves unset takes that style's own field.
    entry.SetParent(nullptr);
    entry.SetName(name);
    entry.SetMask(entry.GetMask() | TextStyle::AllAttributes);
    layoutStale = true;
}

void KTRichText::GetDefaultStyle(TextStyle& out) const {
    out.ResolveFrom(GetDefaultStyleEntry());
}

const KTRichText::TextStyle* KTRichText::FindEqualStyle(const TextStyle& candidate) const {
    for (const std::unique_ptr<TextStyle>& style : namedStyles)
        if (style->StyleEquals(candidate))
            return style.get();
    for (const std::unique_ptr<TextStyle>& style : derivedStyles)
        if (style->StyleEquals(candidate))
            return style.get();
    return nullptr;
}

const KTRichText::TextStyle* KTRichText::AddDerivedStyle(const TextStyle& candidate) {
    auto derived = std::make_unique<TextStyle>();
    derived->ResolveFrom(candidate);
    uint32_t mask = 0;
    for (const TextStyle* style = &candidate; style->GetParent(); style = style->GetParent())
        mask |= style->GetMask();
    derived->SetMask(mask & ~TextStyle::ReplaceTagIds);
    derivedStyles.push_front(std::move(derived));
    return derivedStyles.front().get();
}

const KTRichText::TextStyle* KTRichText::ShareStyle(const TextStyle& candidate) {
    const TextStyle* equal = FindEqualStyle(candidate);
    return equal ? equal : AddDerivedStyle(candidate);
}

void KTRichText::AddTagEffectStyle(uint32_t tagId, const TextStyle& style) {
    tagEffects.remove_if([&](const TagEffectStyle& effect) { return effect.tagId == tagId; });
    tagEffects.push_front(TagEffectStyle{tagId, TextStyle()});
    tagEffects.front().style.ResolveFrom(style);
    RefreshTagEffects();
}

void KTRichText::RemoveTagEffectStyle(uint32_t tagId) {
    tagEffects.remove_if([&](const TagEffectStyle& effect) { return effect.tagId == tagId; });
    RefreshTagEffects();
}

KTRichText::TextStyle* KTRichText::FindTagEffectStyle(const KTRichTextRun& run) {
    if (tagEffects.empty())
        return nullptr;
    const TagIdList ids = run.style->GetTagIds().value;
    TextStyle* found = nullptr;
    for (TagEffectStyle& effect : tagEffects)
        if (ids.Contains(effect.tagId))
            found = &effect.style;
    if (found)
        found->SetParent(run.style);
    return found;
}

void KTRichText::CollectTagIds(TagIdList& out) const {
    out.Clear();
    for (const KTRichTextRun* run = firstRun; run; run = run->next)
        out.Union(run->style->GetTagIds().value);
}
