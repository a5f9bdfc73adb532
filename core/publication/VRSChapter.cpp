/*
 * Reads a chapter's window record, answers questions about its window from that record, and picks
 * pages among its children. The window methods split on whether the chapter has a window of its
 * own: without one, a fixed style is given and no rectangle. Random picks share one deck of page
 * indexes, which RandomPage sizes to the page count and shuffles before NextShuffledPage draws
 * from it. The deck holds numbers, not pages, so each draw is looked up in a freshly collected
 * page list.
 */
#include "core/publication/VRSChapter.h"

#include "core/publication/VRSPage.h"
#include "core/publication/VRSScreenMetrics.h"
#include "core/tree/VRSContainerCursor.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// Window style bits.
constexpr uint32_t StylePopup = 0x80000000;      // WS_POPUP
constexpr uint32_t StyleCaption = 0x00C00000;    // WS_CAPTION
constexpr uint32_t StyleBorder = 0x00800000;     // WS_BORDER
constexpr uint32_t StyleThickFrame = 0x00040000; // WS_THICKFRAME
constexpr uint32_t StyleScrollBars = 0x00300000; // WS_VSCROLL | WS_HSCROLL
// The chapter's pages open in the publication's main window: caption,
// sizing frame, both scroll bars, minimise and maximise boxes.
constexpr uint32_t StyleSharedWindow = 0x00F70000;

} // namespace

void VRSChapter::VRSChapterProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    // The reads follow the order of the fields in the entry, so moving one would shift the values
    // of those after it.
    ReadIntPair(file, windowWidth, windowHeight);
    ReadField(file, ownWindow);
    ReadField(file, hasCaption);
    ReadField(file, title);
    ReadField(file, borderStyle);
    ReadIntPair(file, positionX, positionY);
    ReadIntPair(file, clientWidth, clientHeight);
    ReadOptionalField(file, extraStyle, 0);
    ReadOptionalField(file, keepAspectRatio, false);
}

VRSChapter::VRSChapter(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) { Lock(); }

// Pages are owned here: each is taken out of the child list before it is deleted, and the next one
// is then found at position 0 again. The closing Unlock pairs with the constructor's Lock.
VRSChapter::~VRSChapter() {
    deck.Reset();
    while (VRSRecursiveObjectContainer* page = GetAt(0)) {
        Remove(page, false);
        delete page;
    }
    Unlock();
}

bool VRSChapter::AcceptsChild(VRSClassCode classCode) { return classCode == MakeClassCode(0, VRSPage::ClassIndex); }

// A surplus call does nothing once the count is 0.
void VRSChapter::Unlock() {
    if (GetLockCount() > 0)
        VRSRecursiveObjectContainer::Unlock();
}

// The order of this list gives the deck's indexes their meaning; children that are not pages take
// no index.
std::vector<VRSPage*> VRSChapter::GetPages() {
    std::vector<VRSPage*> pages;
    VRSContainerCursor walk(this);
    walk.Begin();
    for (VRSRecursiveObjectContainer* child = walk.First(false); child; child = walk.Next(false))
        if (VRSPage* page = dynamic_cast<VRSPage*>(child))
            pages.push_back(page);
    return pages;
}

VRSPage* VRSChapter::GetFirstPage() {
    VRSContainerCursor walk(this);
    walk.Begin();
    for (VRSRecursiveObjectContainer* child = walk.First(false); child; child = walk.Next(false))
        if (VRSPage* page = dynamic_cast<VRSPage*>(child))
            return page;
    return nullptr;
}

VRSPage* VRSChapter::GetLastPage() {
    VRSContainerCursor walk(this);
    walk.Begin();
    for (VRSRecursiveObjectContainer* child = walk.Last(false); child; child = walk.Prev(false))
        if (VRSPage* page = dynamic_cast<VRSPage*>(child))
            return page;
    return nullptr;
}

void VRSChapter::GetWindowSize(VRSRect& size) {
    const VRSChapterProperties& record = *GetProperties();
    size.Set(0, 0, record.windowWidth, record.windowHeight);
}

bool VRSChapter::KeepAspectRatio() { return GetProperties()->keepAspectRatio; }

bool VRSChapter::HasOwnWindow() { return GetProperties()->ownWindow; }

// A shared window ignores the rest of the record, extraStyle included. For an own window, a
// caption with borderStyle 1 gives 0x80F00000 before extraStyle, and borderStyle 0 without a
// caption gives 0x80340000. A borderStyle other than 0 or 1 adds neither border nor scroll bars.
void VRSChapter::GetWindowStyle(uint32_t& style) {
    const VRSChapterProperties& record = *GetProperties();
    if (!record.ownWindow) {
        style = StyleSharedWindow;
        return;
    }
    style = StylePopup;
    if (record.hasCaption)
        style |= StyleCaption;
    if (record.borderStyle == 0)
        style |= StyleThickFrame | StyleScrollBars;
    else if (record.borderStyle == 1)
        style |= StyleBorder | StyleScrollBars;
    style |= record.extraStyle;
}

void VRSChapter::GetTitle(KTString& title, bool& hasCaption) {
    const VRSChapterProperties& record = *GetProperties();
    hasCaption = record.hasCaption;
    if (hasCaption)
        title = record.title;
    else
        title.Clear();
}

bool VRSChapter::GetWindowRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    return GetWindowRect(VRSScreenMetrics::Current(), x, y, width, height);
}

// On false the four outputs are left as the caller had them.
bool VRSChapter::GetWindowRect(const VRSScreenMetrics& metrics, int32_t& x, int32_t& y, int32_t& width,
                               int32_t& height) {
    const VRSChapterProperties& record = *GetProperties();
    if (!record.ownWindow)
        return false;
    const VRSWindowLayout layout = VRSWindowLayout::Of(record);
    metrics.PlaceWindow(layout, VRSScreenMetrics::CaptionedThinFrame::FrameHeight, x, y, width, height);
    return true;
}

bool VRSChapter::RandomPage(const VRSObjectCode& current, VRSPage*& page) {
    const int32_t count = static_cast<int32_t>(GetPages().size());
    if (count == 0)
        return false;
    // The deck is made anew only when the page count changed, and it exists before
    // NextShuffledPage is called, so the two methods cannot keep calling each other.
    if (!deck || deck->GetCount() != count) {
        deck.Reset(new VRSShuffleSequence);
        deck->Resize(count);
    }
    deck->Shuffle();
    return NextShuffledPage(current, page);
}

// A page that carries the current code is drawn again after a new shuffle.
// The draws are bounded: in a damaged chapter every page may carry the
// current code, and then the last page drawn is the answer.
bool VRSChapter::NextShuffledPage(const VRSObjectCode& current, VRSPage*& page) {
    if (!deck)
        return RandomPage(current, page);
    const std::vector<VRSPage*> pages = GetPages();
    const int32_t count = static_cast<int32_t>(pages.size());
    // With a deck of 3 the limit is 12: the twelfth page drawn is returned even if it carries the
    // current code.
    const int32_t maxDraws = 4 * deck->GetCount();
    for (int32_t draw = 1;; ++draw) {
        const int32_t index = deck->Next();
        // A deck sized before pages were removed can give an index past the list. After a rejected
        // draw, page still holds the rejected page when false is returned.
        if (index < 0 || index >= count)
            return false;
        page = pages[index];
        // With a single page there is no other to draw, so the current one may be returned.
        if (deck->GetCount() == 1 || page->GetCode() != current || draw >= maxDraws)
            return true;
        deck->Shuffle();
    }
}

void VRSChapter::ReadPageObjects(VRSCompiledFile& file, VRSPage& page) {
    VRSFolderScope folder(file);
    // The chapter's folder is opened under its own code first, and the scope lasts until the page
    // has read its objects.
    folder.Open(code, VRSObjectKeyLength, false, false);
    page.ReadObjects(file);
}
