#include "core/publication/VRSPublication.h"

#include <algorithm>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSScreenMetrics.h"
#include "core/tree/VRSContainerCursor.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPublication::VRSPublication(VRSClassCode classCode, int32_t instance) : VRSActionReceiver(classCode, instance) {
    Register();
    Lock();
}

VRSPublication::~VRSPublication() {
    Unregister();
    while (VRSRecursiveObjectContainer* chapter = GetAt(0)) {
        Remove(chapter, false);
        delete chapter;
    }
    // The bookmarks save their file through the publication's path, which
    // is still set here.
    SetActionHandlers(nullptr, nullptr);
    Unlock();
}

bool VRSPublication::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    for (VRSActionReceiver* handler : {launchManager.Get(), bookmarks.Get()})
        if (handler && handler->ReceiveAction(action, context))
            return true;
    return false;
}

void VRSPublication::SetActionHandlers(VRSActionReceiver* newLaunchManager, VRSActionReceiver* newBookmarks) {
    launchManager.Reset(newLaunchManager);
    bookmarks.Reset(newBookmarks);
}

bool VRSPublication::AcceptsChild(VRSClassCode classCode) {
    return classCode == MakeClassCode(0, VRSChapter::ClassIndex);
}

std::vector<VRSChapter*> VRSPublication::GetChapters() {
    std::vector<VRSChapter*> chapters;
    VRSContainerCursor walk(this);
    walk.Begin();
    for (VRSRecursiveObjectContainer* child = walk.First(false); child; child = walk.Next(false))
        if (VRSChapter* chapter = dynamic_cast<VRSChapter*>(child))
            chapters.push_back(chapter);
    return chapters;
}

bool VRSPublication::FindPage(VRSClassCode classCode, int32_t instance, VRSPage*& page) {
    const VRSObjectCode wanted = VRSObjectCode::FromClassCode(classCode, instance);
    for (VRSChapter* chapter : GetChapters()) {
        for (VRSPage* candidate : chapter->GetPages()) {
            if (candidate->GetCode() == wanted) {
                page = candidate;
                return true;
            }
        }
    }
    return false;
}

bool VRSPublication::CheckChapterPassword(const VRSObjectCode& chapterCode) {
    const VRSPublicationProperties& properties = *GetProperties();
    return !properties.hasChapterPasswords ||
           properties.chapterPasswords.CheckChapter(chapterCode, properties.askMode == 1);
}

bool VRSPublication::IsChapterOpen(const VRSObjectCode& chapterCode) {
    const VRSPublicationProperties& properties = *GetProperties();
    return !properties.hasChapterPasswords || properties.chapterPasswords.CheckChapter(chapterCode, false);
}

bool VRSPublication::GetNextPage(const VRSObjectCode& pageCode, VRSPage*& page) {
    return GetAdjacentPage(pageCode, Step::Forward, page);
}

bool VRSPublication::GetPreviousPage(const VRSObjectCode& pageCode, VRSPage*& page) {
    return GetAdjacentPage(pageCode, Step::Backward, page);
}

// The first chapter, in walking order, that holds the page decides: its
// neighbour page, else the nearest page of the chapter beside it.
bool VRSPublication::GetAdjacentPage(const VRSObjectCode& pageCode, Step step, VRSPage*& page) {
    std::vector<VRSChapter*> chapters = GetChapters();
    if (step == Step::Backward)
        std::reverse(chapters.begin(), chapters.end());
    for (size_t c = 0; c < chapters.size(); ++c) {
        std::vector<VRSPage*> pages = chapters[c]->GetPages();
        if (step == Step::Backward)
            std::reverse(pages.begin(), pages.end());
        for (size_t p = 0; p < pages.size(); ++p) {
            if (pages[p]->GetCode() != pageCode)
                continue;
            VRSPage* found = nullptr;
            if (p + 1 < pages.size())
                found = pages[p + 1];
            else if (c + 1 < chapters.size())
                found = step == Step::Forward ? chapters[c + 1]->GetFirstPage() : chapters[c + 1]->GetLastPage();
            if (!found)
                return false;
            page = found;
            return true;
        }
    }
    return false;
}

VRSObjectCode VRSPublication::GetStartPage() {
    const std::vector<VRSChapter*> chapters = GetChapters();
    VRSPage* first = chapters.empty() ? nullptr : chapters.front()->GetFirstPage();
    return first ? first->GetCode() : VRSObjectCode(0, 0, 0);
}

VRSObjectCode VRSPublication::GetFirstChapterCode() {
    const std::vector<VRSChapter*> chapters = GetChapters();
    return chapters.empty() ? VRSObjectCode(0, 0, 0) : chapters.front()->GetCode();
}

VRSObjectCode VRSPublication::GetRefusedPage() { return GetProperties()->refusedPage; }

bool VRSPublication::GetWindowRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    return GetWindowRect(VRSScreenMetrics::Current(), x, y, width, height);
}

bool VRSPublication::GetWindowRect(const VRSScreenMetrics& metrics, int32_t& x, int32_t& y, int32_t& width,
                                   int32_t& height) {
    const VRSPublicationProperties& record = *GetProperties();
    if (record.fullScreen) {
        x = 0;
        y = 0;
        width = metrics.screenWidth;
        height = metrics.screenHeight;
        return true;
    }
    const VRSWindowLayout layout = VRSWindowLayout::Of(record);
    metrics.PlaceWindow(layout, VRSScreenMetrics::CaptionedThinFrame::FrameWidth, x, y, width, height);
    return true;
}

void VRSPublication::GetWindowStyle(uint32_t& style) {
    const VRSPublicationProperties& record = *GetProperties();
    style = record.fullScreen ? 0 : record.windowStyle;
}

void VRSPublication::GetTitle(KTString& title, bool& hasCaption) {
    const VRSPublicationProperties& record = *GetProperties();
    title = record.title;
    hasCaption = record.hasCaption;
}

uint32_t VRSPublication::GetDefaultPageColour() { return GetProperties()->defaultPageColour; }

bool VRSPublication::HasFlag(uint32_t flag) { return (GetProperties()->flags & flag) != 0; }

bool VRSPublication::EscapeQuits() { return HasFlag(EscapeQuitsFlag); }

bool VRSPublication::CloseQuits() { return HasFlag(CloseQuitsFlag); }

bool VRSPublication::KeepsBookmarkList() { return HasFlag(BookmarkList); }

bool VRSPublication::IsTopmost() { return HasFlag(Topmost); }

bool VRSPublication::UsesEdgeScroll() { return HasFlag(EdgeScroll) && GetProperties()->fullScreen; }

void VRSPublication::ReadPageObjects(VRSCompiledFile& file, VRSPage& page) {
    VRSChapter* chapter = page.GetChapter();
    if (!chapter)
        return;
    VRSFolderScope folder(file);
    folder.Open(code, VRSRecordKeyLength, false, true);
    chapter->ReadPageObjects(file, page);
}
