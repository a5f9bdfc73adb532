#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VRSRect.h"
#include "media/KTRichTextLine.h"
#include "media/KTRichTextMeasureCache.h"
#include "media/KTRichTextRun.h"
#include "media/KTRichTextStyle.h"
#include "media/KTRichTextTagEffectStyle.h"
#include "media/KTRichTextTagIdList.h"

class KTRichTextFontItem;
class KTRichTextFontList;
class VRSDrawContext;
class VRSMemoryDC;

// The rich-text engine: a chain of runs, each in a shared style, that always
// ends with a run holding only the paragraph end; the named and derived
// styles the runs point to; the effect styles of tagged ranges; and the
// layout of the runs into lines inside a box, drawn into a drawing context.
// The page's text object and the printed text derive from it and lay out
// their own runs through CopyRuns and MeasureRun.
class KTRichText {
public:
    using TextStyle = KTRichTextStyle;
    using TagIdList = KTRichTextTagIdList;
    using TagEffectStyle = KTRichTextTagEffectStyle;
    using FontItem = KTRichTextFontItem;
    using FontList = KTRichTextFontList;

    static constexpr int32_t DefaultTabWidth = 30;
    static constexpr int32_t UnlimitedWidth = 30000;

    enum VerticalAlignment : int32_t { AlignTop = 0, AlignBottom = 1, AlignMiddle = 2, AlignSpread = 3 };

    KTRichText();
    KTRichText(const KTRichText&) = delete;
    KTRichText& operator=(const KTRichText&) = delete;

    // Copies the runs from first up to (not including) stop into a new chain
    // that the caller owns; layout works on the copy. An override that
    // gives a copy other text to show sets its modelLength to the model's.
    virtual void CopyRuns(const KTRichTextRun* first, KTRichTextRun*& copy, const KTRichTextRun* stop);
    // Measures the run in its font: its width, height and extents, and how
    // many of its characters fit in the width. Outside BeginMeasure and
    // EndMeasure (layout is inside them) it makes a context for the
    // one call.
    virtual int32_t MeasureRun(KTRichTextRun& run, int32_t maximumWidth);
    // After the two slots above: the text object and the printed text are
    // deleted through this class.
    virtual ~KTRichText();

    // The runs. A chain handed in is owned by the engine from then on; it is
    // normalised and the layout becomes stale.
    KTRichTextRun* GetFirstRun() { return firstRun; }
    const KTRichTextRun* GetFirstRun() const { return firstRun; }
    void ReplaceRuns(KTRichTextRun* first);
    // Restores the rules of the chain after an edit, from the run (the first
    // when null): paragraph ends end their runs, the text ends with a lone
    // paragraph end, a paragraph has the paragraph attributes of its first
    // run, and neighbours of one style within a paragraph are one run.
    void Normalise(KTRichTextRun* from = nullptr);

    // Styles. The default style is the first named style, a full one.
    const TextStyle& GetDefaultStyleEntry() const { return *namedStyles.front(); }
    void SetDefaultStyle(const TextStyle& style);
    void GetDefaultStyle(TextStyle& out) const;
    // The first named, then derived, style equal to the candidate; null when
    // none is.
    const TextStyle* FindEqualStyle(const TextStyle& candidate) const;
    // A new derived style, the flattened candidate setting what the
    // candidate's chain sets above its root.
    const TextStyle* AddDerivedStyle(const TextStyle& candidate);
    // The style equal to the candidate, made when there is none: how a run
    // gets a new look, so that runs share their styles.
    const TextStyle* ShareStyle(const TextStyle& candidate);
    int32_t GetDerivedStyleCount() const { return int32_t(derivedStyles.size()); }

    // Tag effects: the look of the runs of a tag id, replacing an earlier
    // one; the laid-out runs take it at once.
    void AddTagEffectStyle(uint32_t tagId, const TextStyle& style);
    void RemoveTagEffectStyle(uint32_t tagId);
    // The effect that applies to the run, the first added of those of its
    // ids, now over the run's style; null when none does.
    TextStyle* FindTagEffectStyle(const KTRichTextRun& run);
    // The ids that any run carries.
    void CollectTagIds(TagIdList& out) const;

    // Layout settings. Only a new size makes the layout stale; the others
    // act at the next layout or drawing.
    void SetSize(int32_t width, int32_t height);
    void GetSize(int32_t& width, int32_t& height) const { width = layoutWidth; height = layoutHeight; }
    // Lines align (right, centred) within this width when it is above 0,
    // and within the layout width otherwise: a box made wide so that lines
    // never break still aligns its text in the part that is seen.
    void SetAlignmentWidth(int32_t width);
    void SetScrollOffset(int32_t x, int32_t y) { scrollX = x; scrollY = y; }
    void GetScrollOffset(int32_t& x, int32_t& y) const { x = scrollX; y = scrollY; }
    void SetDrawPartialLines(bool on) { drawPartialLines = on; }
    bool GetDrawPartialLines() const { return drawPartialLines; }
    void SetDefaultTabWidth(int32_t pixels) { tabWidth = pixels; }
    int32_t GetDefaultTabWidth() const { return tabWidth; }
    void SetVerticalAlignment(int32_t alignment) { verticalAlignment = alignment; }
    int32_t GetVerticalAlignment() const { return verticalAlignment; }
    void SetShadowOffset(int32_t x, int32_t y) { shadowX = x; shadowY = y; }
    void GetShadowOffset(int32_t& x, int32_t& y) const { x = shadowX; y = shadowY; }
    // Dots per inch of the measuring context, as at construction.
    int32_t GetResolution() const { return resolution; }
    bool IsLayoutStale() const { return layoutStale; }

    // Lays out the whole text.
    void Layout();
    // After an edit between the two positions: lays out again the paragraphs
    // that hold them and those between, and moves the lines after them by
    // the change in height. Nothing while suspended or stale.
    void Relayout(int32_t fromPosition, int32_t toPosition);
    // While suspended (the reading of a whole text), Relayout does nothing;
    // the reader leaves the layout stale.
    void SuspendRelayout(bool suspended);
    void MarkLayoutStale() { layoutStale = true; }

    // Queries, each laying out first when the layout is stale. Positions
    // count half characters: 2k before character k, 2k + 1 after it.
    int32_t GetTextHeight();
    int32_t GetLineCount();
    // The line of the position (-1: the caret's); -1 past the end.
    int32_t GetLineOfPosition(int32_t position);
    int32_t GetLineTop(int32_t line);
    int32_t GetLineHeight(int32_t line);
    const std::vector<KTRichTextLine>& GetLines();
    // The laid-out runs of the line, up to the next line's first run.
    const KTRichTextRun* GetLineEnd(int32_t line) const;

    // Draws the part of the text inside the clip rect (logical coordinates
    // of the context) in three passes: backgrounds, shadows, text.
    void Draw(VRSDrawContext& context, const VRSRect& clip);

    // Measuring happens on one memory context, made by the outermost Begin
    // and freed by the matching End. Drawing measures nothing: it draws at
    // the extents the layout measured.
    void BeginMeasure();
    void EndMeasure();

    // Where the run's shadow is drawn, from its own place: the shadow
    // offset in pixels when its x is above 0, else in percent of the run's
    // font: -x of its height across and -y of its average width down.
    void GetShadowPixels(const KTRichTextRun& run, int32_t& dx, int32_t& dy) const;

    // Positions count half characters over the whole text, its final
    // paragraph end included: 2k before character k, 2k + 1 after it. L, the
    // length, leaves out the final paragraph end; positions run from 0 to 2L.
    int32_t GetLength() const;

    // What SaveSelection keeps: the anchor, and the caret or the
    // selection's start and end; first and second are -1 when there is
    // neither caret nor selection, second is -1 for a caret.
    struct SavedSelection {
        int32_t anchor = 0;
        int32_t first = -1;
        int32_t second = -1;
    };

    // The caret and the selection: the caret is shown or a selection exists,
    // never both. Each setter refuses a position outside 0 .. 2L.
    bool SetCaret(int32_t position);
    // As SetCaret, leaving the anchor where it is.
    bool MoveCaret(int32_t position);
    // Selects from the anchor to the position: the characters between the
    // two boundaries; none, and the caret at the position, when they are one.
    bool ExtendSelection(int32_t position);
    bool SetCaretAtPoint(int32_t x, int32_t y);
    bool ExtendSelectionToPoint(int32_t x, int32_t y);
    void ClearSelection() { hasSelection = false; }
    void HideCaret() { caretShown = false; }
    // The whole text less its final paragraph end.
    void SelectAll();
    // The selection's start (even) and end (odd); false when there is none.
    bool GetSelection(int32_t& start, int32_t& end) const;
    // False when the caret is hidden.
    bool GetCaret(int32_t& position) const;
    int32_t GetAnchor() const { return anchor; }
    void SaveSelection(SavedSelection& saved) const;
    // Clamped to the text as it is now.
    void RestoreSelection(const SavedSelection& saved);

    // Navigation: each moves the position and is false when it cannot.
    bool PrevPosition(int32_t& position) const;
    bool NextPosition(int32_t& position) const;
    bool TextStart(int32_t& position) const;
    bool TextEnd(int32_t& position) const;
    bool LineStart(int32_t& position);
    bool LineEnd(int32_t& position);
    bool LineUp(int32_t& position);
    bool LineDown(int32_t& position);
    // The position nearest the point (box coordinates, before the scroll
    // offset), and whether the point lies inside the run's box.
    int32_t PositionFromPoint(int32_t x, int32_t y, bool* insideRun = nullptr);
    // The laid-out run under the point, as PositionFromPoint chooses it, and
    // whether the point lies inside its box. Its text is what is shown there
    // (a variable field's value), which positions do not count.
    const KTRichTextRun* RunFromPoint(int32_t x, int32_t y, bool& insideRun);
    // A zero-width rect where the caret at the position stands; the whole
    // box past the text.
    VRSRect CaretRect(int32_t position);
    // The run holding the position and the position of its start; null
    // outside the text. The odd position after the last character belongs to
    // the final paragraph end.
    KTRichTextRun* RunAtPosition(int32_t position, int32_t& runStart);
    // The laid-out line holding the position; false outside the text.
    bool LineAtPosition(int32_t position, int32_t& line);

    // Editing, each laying out again the paragraphs it touched. The text
    // replaces the selection, or goes in at the caret; count -1 takes it to
    // its NUL, any other negative count inserts nothing.
    void InsertText(const char* text, int32_t count);
    void InsertChar(char character) { InsertText(&character, 1); }
    void InsertString(const char* text) { InsertText(text, -1); }
    // Deletes the character after the caret; false when there is none.
    bool DeleteNextChar();
    // The paragraphs of the caret or the selection take what the style sets.
    void ApplyParagraphStyle(const TextStyle& style);
    // What all the runs under the caret or the selection have in common.
    void GetSelectionStyle(TextStyle& out);
    // Selects the next range of runs that carry the id, after the caret or
    // the selection; false when there is none.
    bool SelectNextTaggedRange(uint32_t tagId);
    void GetSelectedText(KTString& out) const;

    // The whole content as Rich Text Format and back. SetRtf refuses a text
    // that does not start with "{\rtf" and leaves the content as it was.
    bool SetRtf(const KTString& rtf, bool ignoreIds);
    bool GetRtf(KTString& out, bool omitIds) const;

protected:
    // Fonts for the runs from first up to stop, from their looks.
    void AssignFonts(KTRichTextRun* first, const KTRichTextRun* stop);
    // The context of the measuring in progress; null outside BeginMeasure.
    VRSDrawContext* GetMeasureContext() const { return measureContext; }
    // On (as made), a run measured again unchanged in one measuring session
    // takes what the context reported the first time; off, every measuring
    // asks the context, which a check of the kept measurements compares with.
    void KeepMeasurements(bool on) { keepMeasurements = on; }

    // Whether the run is being measured or drawn as the last of its line,
    // where a final space takes no room.
    bool EndsItsLine(const KTRichTextRun& run) const { return &run == lineLastRun; }

    // The caret's position, which selection and editing keep.
    int32_t caretPosition = 0;
    int32_t anchor = 0;
    bool caretShown = false;
    bool hasSelection = false;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;

private:
    class MeasureScope;
    friend class KTRichTextRtfWriter;

    // Positions and edits.
    int32_t CharacterOfPosition(int32_t position) const;
    bool IsValidPosition(int32_t position) const { return position >= 0 && position <= 2 * GetLength(); }
    // The laid-out run holding the character, with its line and first
    // character; null past the text.
    const KTRichTextRun* LaidOutRunAt(int32_t character, size_t& line, int32_t& runStart);
    // The run PositionFromPoint takes the point into, with its first character.
    const KTRichTextRun* LaidOutRunAtPoint(int32_t x, int32_t y, int32_t& runStart, bool& insideRun);
    // Where a tab that starts the run begins: the line's indent, or the end
    // of the run before.
    int32_t TabStartX(size_t line, const KTRichTextRun& run) const;
    bool MoveToLine(int32_t& position, int32_t lineChange);
    // Cuts the runs so that one starts at the character; returns it (null at
    // the text's end) and the run before it.
    KTRichTextRun* SplitAtCharacter(int32_t character, KTRichTextRun*& before);
    KTRichTextRun* RunBefore(const KTRichTextRun* run) const;
    void InsertAtCaret(const std::string& text);
    void ReplaceSelection(const std::string& text);
    // Puts the chain in at the caret and selects it.
    void InsertRuns(KTRichTextRun* chain);
    void InvertSelected(VRSDrawContext& context, size_t line, const KTRichTextRun& run, int32_t runStart);

    // Normalising.
    void SplitRuns(KTRichTextRun* from, bool beforeTabs);
    void EndWithParagraphEnd();
    void UnifyParagraphs(KTRichTextRun* from);
    void MergeRuns(KTRichTextRun* from);
    void DropEmptyRuns(KTRichTextRun* from);
    bool IsFinalParagraphEnd(const KTRichTextRun& run) const;

    // Layout.
    static int32_t MeasuringResolution();
    void FreeLayout();
    KTRichTextRun* CopyForLayout(const KTRichTextRun* first, const KTRichTextRun* stop);
    void AssignFont(KTRichTextRun& run, const TextStyle& look);
    KTRichTextRun* LayoutParagraph(KTRichTextRun* first, int32_t& y, std::vector<KTRichTextLine>& out);
    KTRichTextRun* BreakLine(KTRichTextRun* first, int32_t x0, int32_t room, const TextStyle& paragraph);
    KTRichTextRun* TakeParagraphEnd(KTRichTextRun* last);
    KTRichTextRun* BreakFullLine(std::vector<KTRichTextRun*>& lineRuns, int32_t fit);
    int32_t TabPosition(KTRichTextRun& run, int32_t x, int32_t limit, const TextStyle& paragraph);
    int32_t FollowingWidth(const KTRichTextRun& run, bool toPeriod) const;
    void PlaceLine(KTRichTextLine& line, KTRichTextRun* last, int32_t x0, int32_t room, bool lastOfParagraph,
                   const TextStyle& paragraph);
    void Justify(KTRichTextRun* first, KTRichTextRun* last, int32_t free);
    void ApplyVerticalAlignment();
    void MoveLine(size_t line, int32_t dy);
    void RefreshTagEffects();
    void LayOutIfStale();
    // The model's run that starts paragraph n; null past the last.
    KTRichTextRun* ParagraphStart(int32_t paragraph);
    int32_t ParagraphOfPosition(int32_t position) const;
    // For each line, the paragraph it belongs to.
    std::vector<int32_t> LineParagraphs() const;
    KTRichTextRun* LastRunOfLine(size_t line) const;
    int32_t SpacesOfRun(const KTRichTextRun& run) const;
    // Whether the run had a font to select: if not, the context keeps the
    // font it held.
    bool SelectMeasuringFont(const KTRichTextRun& run);
    // The width through each character of the run's text after the skip
    // (at least those that fit), how many of them fit in the limit and the
    // height: what this measuring session found for the run's text, or a
    // text it starts, in the same font when it fits, else what the measuring
    // context reports. The widths hold until the next measuring.
    const std::vector<int>& MeasureText(const KTRichTextRun& run, int32_t skip, int32_t limit, int32_t& fit,
                                        int32_t& height);
    // Adds the run's extra space to the extents of its spaces; the
    // characters that still fit in the width.
    int32_t SpreadExtraSpace(KTRichTextRun& run, int32_t maximumWidth) const;

    // Drawing.
    // Lines from first up to (not including) end; those outside the span
    // cannot meet the clip.
    struct LineSpan {
        size_t first = 0;
        size_t end = 0;
    };
    LineSpan LinesMeeting(const VRSRect& clip);
    void BuildLineIndex();
    void DrawPass(VRSDrawContext& context, const VRSRect& clip, int pass);
    void DrawBullet(VRSDrawContext& context, const KTRichTextLine& line, int pass);
    void DrawRun(VRSDrawContext& context, const KTRichTextRun& run, const TextStyle& look, int pass);
    const int* DrawnAdvances(const KTRichTextRun& run, int32_t first, int32_t length);

    KTRichTextRun* firstRun = nullptr;
    std::vector<std::unique_ptr<TextStyle>> namedStyles;
    std::deque<std::unique_ptr<TextStyle>> derivedStyles; // newest first
    std::list<TagEffectStyle> tagEffects;                 // newest first

    // Layout settings.
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
    int32_t alignmentWidth = 0;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool drawPartialLines = true;
    int32_t tabWidth = DefaultTabWidth;
    int32_t verticalAlignment = AlignTop;
    int32_t shadowX = 3;
    int32_t shadowY = 3;
    int32_t resolution;

    // The layout: its own copy of the runs and the lines over it.
    bool layoutStale = true;
    bool relayoutSuspended = false;
    KTRichTextRun* layoutRuns = nullptr;
    std::vector<KTRichTextLine> lines;
    // The run measured as the last of its line, whose final space counts
    // neither in its width nor among the spaces justification widens.
    const KTRichTextRun* lineLastRun = nullptr;
    // What drawing a part of a long text needs so that it does not walk all
    // of it, made on first need after the lines change (emptied then): for
    // each line, the greatest bottom of it and the lines before it, the
    // least top of it and the lines after it, and its first character.
    struct LineIndexEntry {
        int32_t bottomSoFar = 0;
        int32_t topFromHere = 0;
        int32_t firstCharacter = 0;
    };
    std::vector<LineIndexEntry> lineIndex;
    // Every change to the lines goes through here, so the index is never
    // read for lines it was not made from.
    void LinesChanged() { lineIndex.clear(); }

    // Measuring.
    int32_t measureDepth = 0;
    std::unique_ptr<VRSMemoryDC> measureDC;
    std::unique_ptr<VRSDrawContext> ownMeasureContext;
    VRSDrawContext* measureContext = nullptr;
    KTRichTextMeasureCache measureCache;
    bool keepMeasurements = true;
    // The widths of the last measuring the context answered.
    std::vector<int> measuredWidths;
    // The advances of the characters of the run drawn last.
    std::vector<int> drawnAdvances;
};
