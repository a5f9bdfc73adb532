#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "media/KTRichTextLine.h"
#include "media/KTRichTextRun.h"
#include "media/KTRichTextStyle.h"
#include "media/KTRichTextTagEffectStyle.h"
#include "media/KTRichTextTagIdList.h"

class KTRichTextFontItem;
class KTRichTextFontList;
class VRSDrawContext;
class VRSMemoryDC;
struct VRSRect;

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
    // that the caller owns; layout works on the copy.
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

protected:
    // Whether the run is being measured or drawn as the last of its line,
    // where a final space takes no room.
    bool EndsItsLine(const KTRichTextRun& run) const { return &run == lineLastRun; }

    // The caret's position, which selection and editing keep.
    int32_t caretPosition = 0;

private:
    class MeasureScope;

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
    void AssignFonts(KTRichTextRun* first, const KTRichTextRun* stop);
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
    // Adds the run's extra space to the extents of its spaces; the
    // characters that still fit in the width.
    int32_t SpreadExtraSpace(KTRichTextRun& run, int32_t maximumWidth) const;

    // Drawing.
    void DrawPass(VRSDrawContext& context, const VRSRect& clip, int pass);
    void DrawBullet(VRSDrawContext& context, const KTRichTextLine& line, int pass);
    void DrawRun(VRSDrawContext& context, const KTRichTextRun& run, const TextStyle& look, int pass);

    KTRichTextRun* firstRun = nullptr;
    std::vector<std::unique_ptr<TextStyle>> namedStyles;
    std::deque<std::unique_ptr<TextStyle>> derivedStyles; // newest first
    std::list<TagEffectStyle> tagEffects;                 // newest first

    // Layout settings.
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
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

    // Measuring.
    int32_t measureDepth = 0;
    std::unique_ptr<VRSMemoryDC> measureDC;
    std::unique_ptr<VRSDrawContext> ownMeasureContext;
    VRSDrawContext* measureContext = nullptr;
};
