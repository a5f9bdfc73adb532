/*
 * Decides from a chapter's window flag and instance whether its pages get a separate view.
 */
#include "core/app/VRSPageView.h"

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"

bool VRSPageView::HasViewOfItsOwn(VRSChapter& chapter) {
    const int32_t instance = chapter.GetCode().instance;
    return chapter.HasOwnWindow() && instance != MainViewInstance && instance != PrinterViewInstance;
}

VRSChapter* VRSPageView::ChapterWithViewOfItsOwn(VRSPage& page) {
    VRSChapter* chapter = page.GetChapter();
    // A page without a chapter gives null too, and so plays in the main view.
    return chapter && HasViewOfItsOwn(*chapter) ? chapter : nullptr;
}
