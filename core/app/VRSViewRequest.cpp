#include "core/app/VRSViewRequest.h"

#include "core/app/VRSPageView.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPublication.h"

VRSViewRequest VRSViewRequest::For(VRSPage& page, VRSPublication& publication) {
    VRSViewRequest request;
    if (VRSChapter* chapter = VRSPageView::ChapterWithViewOfItsOwn(page)) {
        request.instance = chapter->GetCode().instance;
        request.chapterWindow = true;
        chapter->GetWindowStyle(request.style);
        chapter->GetTitle(request.title, request.showsTitle);
    } else {
        request.instance = VRSPageView::MainViewInstance;
        publication.GetWindowStyle(request.style);
        publication.GetTitle(request.title, request.showsTitle);
    }
    return request;
}
