#include <gtest/gtest.h>

#include "core/app/VRSPageView.h"
#include "core/app/VRSViewRequest.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"

namespace {

struct RequestCase {
    const char* name;
    int32_t chapterInstance;
    bool ownWindow;
    bool chapterWindow; // expected: the chapter's window rather than the main one
};

const RequestCase requestCases[] = {
    {"a_chapter_window", 5, true, true},
    {"a_chapter_sharing_the_main_window", 5, false, false},
    {"a_chapter_numbered_as_the_main_view", VRSPageView::MainViewInstance, true, false},
    {"a_chapter_numbered_as_the_printer_view", VRSPageView::PrinterViewInstance, true, false},
};

class ViewRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(ViewRequest, ComesFromTheChapterOrThePublication) {
    const RequestCase& c = GetParam();
    VRSPlayerPublication publication(MakeClassCode(0, 1), 1);
    publication.GetProperties()->fullScreen = false;
    publication.GetProperties()->windowStyle = 0x00C00000;
    publication.GetProperties()->title = "Main";
    auto* chapter = new VRSPlayerChapter(MakeClassCode(0, 2), c.chapterInstance);
    chapter->GetProperties()->ownWindow = c.ownWindow;
    chapter->GetProperties()->title = "Chapter";
    publication.InsertAfter(chapter, nullptr);
    auto* page = new VRSPlayerPage(MakeClassCode(0, 4), 1);
    chapter->InsertAfter(page, nullptr);

    const VRSViewRequest request = VRSViewRequest::For(*page, publication);
    uint32_t chapterStyle = 0;
    chapter->GetWindowStyle(chapterStyle);
    EXPECT_EQ(request.chapterWindow, c.chapterWindow);
    EXPECT_EQ(request.instance, c.chapterWindow ? c.chapterInstance : VRSPageView::MainViewInstance);
    EXPECT_EQ(request.style, c.chapterWindow ? chapterStyle : 0x00C00000u);
    EXPECT_EQ(request.title, c.chapterWindow ? "Chapter" : "Main");
    EXPECT_TRUE(request.showsTitle);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewRequest, testing::ValuesIn(requestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(ViewRequestTest, AFullScreenMainWindowHasNoStyle) {
    VRSPlayerPublication publication(MakeClassCode(0, 1), 1);
    publication.GetProperties()->fullScreen = true;
    auto* chapter = new VRSPlayerChapter(MakeClassCode(0, 2), 1);
    publication.InsertAfter(chapter, nullptr);
    auto* page = new VRSPlayerPage(MakeClassCode(0, 4), 1);
    chapter->InsertAfter(page, nullptr);
    EXPECT_EQ(VRSViewRequest::For(*page, publication).style, 0u);
}

} // namespace
