#include <algorithm>

#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSFontSmoothingOff.h"
#include "media/KTRichTextFontItem.h"
#include "media/VRSCoverageMaskCanvas.h"
#include "objects/text/VRSText.h"

namespace {

// The engine draws its runs less the scroll offset; for the duration of a
// drawing the offset also carries where the text box lies, and then comes
// back as it was.
class BoxOffset {
public:
    BoxOffset(KTRichText& engine, const VRSRect& box) : engine(engine) {
        engine.GetScrollOffset(x, y);
        engine.SetScrollOffset(x - box.left, y - box.top);
    }
    BoxOffset(const BoxOffset&) = delete;
    BoxOffset& operator=(const BoxOffset&) = delete;
    ~BoxOffset() { engine.SetScrollOffset(x, y); }

private:
    KTRichText& engine;
    int32_t x = 0;
    int32_t y = 0;
};

VRSRect Intersection(const VRSRect& a, const VRSRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

VRSRect VRSText::TextBox() const {
    const VRSRect& rect = GetRect();
    return {rect.left + marginX, rect.top + marginY, rect.right - marginX, rect.bottom - marginY};
}

// A text stored as its image lies over its background and border.
void VRSText::DrawStoredImage(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    DrawChildren(area, canvas);
    DrawImage(area, canvas);
}

void VRSText::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    if (IsStoredAsImage()) {
        DrawStoredImage(area, canvas);
        return;
    }
    // The inverted selection is drawn anew over what lies behind.
    int32_t start = 0, end = 0;
    if (HasOwnSurface() && GetSelection(start, end))
        RefreshFromParent(area);
    VRSHotSpot::DrawContent(area, canvas);
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    if (!smoothText) {
        const VRSFontSmoothingOff unsmoothed;
        DrawTextBox(area, canvas);
    } else if (SmoothsIntoMask(canvas)) {
        DrawSmoothedIntoMask(area, canvas);
    } else {
        DrawTextBox(area, canvas);
    }
}

// Drawn over what lies behind it, on a surface of its own deep enough for
// the smoothing's shades, the text's mask can take every pixel the
// smoothing touches: the edges then show blended with the right background.
bool VRSText::SmoothsIntoMask(const VRSDrawContext& canvas) const {
    const VRSDrawingSurface* surface = GetSurface();
    return (GetFlags() & VRSObjectFlags::TranslucentChild) && HasOwnSurface() && surface &&
           surface->GetColorDepth() > 8 && canvas.GetMaskDC();
}

void VRSText::DrawSmoothedIntoMask(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSRect clipped = canvas.GetClipRect();
    if (clipped.GetWidth() <= 0 || clipped.GetHeight() <= 0)
        return;
    VRSDrawingSurface* surface = GetSurface();
    const auto* bitmaps = dynamic_cast<const VRSBitmapObjectSurface*>(surface);
    VRSCoverageMaskCanvas coverage(canvas, clipped, bitmaps && bitmaps->IsDIB(), surface->GetColorDepth());
    if (!coverage.IsReady()) {
        DrawTextBox(area, canvas);
        return;
    }
    DrawTextBox(area, coverage.GetContext());
    coverage.CopyBack();
}

void VRSText::DrawTextBox(const VRSRect& area, VRSDrawContext& canvas) {
    VRSRect box = TextBox();
    if (sectionCount > 0) {
        SetScrollY(sectionTops[size_t(currentSection)]);
        box.bottom = std::min(box.bottom, box.top + sectionHeights[size_t(currentSection)]);
    } else {
        ApplyPendingProperties();
    }
    const BoxOffset offset(*this, box);
    Draw(canvas, Intersection(box, area));
}

// Rich-text overrides

int32_t VRSText::BlankWidth(const KTRichTextRun& run) {
    VRSDrawContext* context = GetMeasureContext();
    if (!context || !run.font)
        return 0;
    context->SelectFont(run.font->GetFont());
    SIZE size{};
    context->GetTextExtent(" ", 1, size);
    return size.cx;
}

void VRSText::CopyRuns(const KTRichTextRun* first, KTRichTextRun*& copy, const KTRichTextRun* stop) {
    KTRichText::CopyRuns(first, copy, stop);
    if (IsOnContentView())
        ShowVariableValues(copy);
    if (!(GetTextProperties().textFlags & VRSTextProperties::JustificationSpacing) || !copy)
        return;
    BeginMeasure();
    AssignFonts(copy, nullptr);
    for (KTRichTextRun* run = copy; run->next; run = run->next)
        run->extraSpace = run->CountSpaces(run->GetLength()) * BlankWidth(*run);
    EndMeasure();
}

int32_t VRSText::MeasureRun(KTRichTextRun& run, int32_t maximumWidth) {
    if (GetTextProperties().textFlags & VRSTextProperties::JustificationSpacing) {
        BeginMeasure();
        GetMeasureContext()->SetTextJustification(0, 0);
        run.extraSpace = run.CountSpaces(run.GetLength()) * BlankWidth(run);
        const int32_t fit = KTRichText::MeasureRun(run, maximumWidth);
        EndMeasure();
        return fit;
    }
    return KTRichText::MeasureRun(run, maximumWidth);
}
