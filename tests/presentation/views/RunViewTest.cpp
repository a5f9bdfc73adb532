/*
 * Checks where a run view puts its page in the client area, and when it starts that page. A Scene
 * builds a chapter, a page, an instance and a view and joins them. The layout tests feed client
 * sizes to Layout and compare the page rect and offset that come out. The start tests read a
 * global list of calls that the instance and the view write to; it outlives the single test, so
 * they clear it just before the step they judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "presentation/views/VRSRunView.h"

namespace {

std::vector<std::string> calls;

// How a test page takes the window's size.
struct Stretching {
    // The tables fill these fields by position, as in {true, true} or {false, false, true, 900},
    // so their order must stay.
    bool horizontal = false;
    bool vertical = false;
    bool followsContent = false;
    int32_t contentHeight = 0;
};

// A showing of a page that answers the stretching questions as told and
// records when it is laid out and started.
class TestInstance : public VRSPageInstance {
public:
    TestInstance(VRSPage* page, const Stretching& stretching) : VRSPageInstance(page), stretching(stretching) {}
    bool HeightFollowsContent() const override { return stretching.followsContent; }
    int32_t GetHeightForWidth(int32_t) override { return stretching.contentHeight; }
    bool CanStretchHorizontally() const override { return stretching.horizontal; }
    bool CanStretchVertically() const override { return stretching.vertical; }
    void Start() override { calls.push_back("start"); }

private:
    Stretching stretching;
};

// A window-less view that records its updates.
class TestRunView : public VRSRunView {
public:
    TestRunView() : VRSRunView(1) {}
    bool Update() override {
        // Noted before the base runs, so a start that the base triggers from inside its Update
        // lands after this entry.
        calls.push_back("update");
        return VRSRunView::Update();
    }
};

// A page of design size width x height in a chapter whose window is 800 x 600.
struct Scene {
    Scene(int32_t width, int32_t height, bool keepAspect, const Stretching& stretching = {}) {
        chapter.GetProperties()->windowWidth = 800;
        chapter.GetProperties()->windowHeight = 600;
        chapter.GetProperties()->keepAspectRatio = keepAspect;
        page = new VRSPlayerPage(MakeClassCode(0, 4), 7);
        page->GetProperties()->pageRect.Set(0, 0, width, height);
        page->GetProperties()->backgroundColour = RGB(10, 20, 30);
        chapter.InsertAfter(page, nullptr);
        instance = std::make_unique<TestInstance>(page, stretching);
        view.SetPageInstance(instance.get());
    }

    // Members are destroyed in reverse order: the view before the instance it points to, and the
    // instance before the chapter that took its page.
    VRSPlayerChapter chapter{MakeClassCode(0, 2), 1};
    VRSPlayerPage* page;
    std::unique_ptr<TestInstance> instance;
    TestRunView view;
};

// A case's name with every character that a test name may not hold made '_'.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    // "keep aspect" becomes keep_aspect. Names that differ just in such characters would turn
    // equal, and GoogleTest needs them unique within a suite. The cast matters because isalnum is
    // undefined for a negative char.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

struct LayoutCase {
    const char* name;
    int32_t designWidth, designHeight;
    bool keepAspect;
    Stretching stretching;
    int32_t clientWidth, clientHeight;
    VRSRect page;
    // Where the page's top left corner lies in the client; the page rect itself keeps its origin
    // at 0, 0.
    POINT offset;
};

// Centring halves the spare room: (640 - 400) / 2 = 120, and 239 / 2 gives 119. A page larger than
// the client gets offset 0, not a negative one. Keeping the aspect, a width of 640 gives a height
// of 640 * 300 / 400 = 480 and leaves (600 - 480) / 2 = 60 above; a design width of 0 has no ratio
// to keep. When the height follows the content, the width becomes the client's though neither
// stretching flag is set.
const LayoutCase layoutCases[] = {
    {"fixed page centred", 400, 300, false, {}, 640, 480, {0, 0, 400, 300}, {120, 90}},
    {"odd difference rounds down", 401, 300, false, {}, 640, 481, {0, 0, 401, 300}, {119, 90}},
    {"fixed page larger than the client", 700, 500, false, {}, 640, 480, {0, 0, 700, 500}, {0, 0}},
    {"stretches to the client", 400, 300, false, {true, true}, 640, 480, {0, 0, 640, 480}, {0, 0}},
    {"stretching stops at the chapter's window", 400, 300, false, {true, true}, 1000, 700, {0, 0, 800, 600}, {100, 50}},
    {"stretching never below the design size", 400, 300, false, {true, true}, 200, 100, {0, 0, 400, 300}, {0, 0}},
    {"height follows content", 400, 300, false, {false, false, true, 900}, 640, 480, {0, 0, 640, 900}, {0, 0}},
    {"keep aspect", 400, 300, true, {true, true}, 640, 600, {0, 0, 640, 480}, {0, 60}},
    {"keep aspect with no design width", 0, 300, true, {true, true}, 640, 480, {0, 0, 640, 480}, {0, 0}},
};

class RunViewLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RunViewLayout, PlacesThePage) {
    const LayoutCase& c = GetParam();
    Scene scene(c.designWidth, c.designHeight, c.keepAspect, c.stretching);
    ASSERT_TRUE(scene.view.Layout(c.clientWidth, c.clientHeight, false, true));
    EXPECT_EQ(scene.view.GetPageRect(), c.page);
    EXPECT_EQ(scene.instance->GetRect(), c.page);
    EXPECT_EQ(scene.view.GetPageOffset().x, c.offset.x);
    EXPECT_EQ(scene.view.GetPageOffset().y, c.offset.y);
    EXPECT_EQ(scene.view.GetClientRect(), VRSRect(0, 0, c.clientWidth, c.clientHeight));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunViewLayout, testing::ValuesIn(layoutCases),
                         CaseName<LayoutCase>);

// The page covers 120 to 520 across and 90 to 390 down. The margins come in the order top, bottom,
// left, right; the side ones run the full height and so overlap the others in the corners.
TEST(RunView, MarginsSurroundACentredPage) {
    Scene scene(400, 300, false);
    scene.view.Layout(640, 480, false, true);
    const std::vector<VRSRect> expected = {
        {0, 0, 640, 90}, {0, 390, 640, 480}, {0, 0, 120, 480}, {520, 0, 640, 480}};
    EXPECT_EQ(scene.view.GetMargins(), expected);
    EXPECT_EQ(scene.view.GetPageColour(), RGB(10, 20, 30));
}

TEST(RunView, ASizeLikeThePagesChangesNothingUnlessForced) {
    Scene scene(400, 300, false, {true, true});
    scene.view.Layout(640, 480, false, true);
    scene.view.Layout(640, 480, false, false);
    EXPECT_EQ(scene.view.GetPageRect(), VRSRect(0, 0, 640, 480));
}

// Sizes that the window takes one after the other, each sent as its
// WM_SIZE would send it: not forced.
struct ResizeCase {
    const char* name;
    int32_t designWidth, designHeight;
    Stretching stretching;
    POINT first; // laid out forced, as when the page is set
    // Needs at least one size: the test takes the last with back(), which is undefined on an empty
    // vector.
    std::vector<POINT> then;
    VRSRect page;
    POINT offset;
};

// Back at a size like the page's, the window is laid out anew: the centring
// of the larger size goes with it.
const ResizeCase resizeCases[] = {
    {"fixed page larger then back to its size", 400, 300, {}, {400, 300}, {{640, 480}, {400, 300}},
     {0, 0, 400, 300}, {0, 0}},
    {"stretching page larger than the chapter's window then back to it", 400, 300, {true, true}, {800, 600},
     {{1000, 700}, {800, 600}}, {0, 0, 800, 600}, {0, 0}},
    {"fixed page smaller then larger", 400, 300, {}, {400, 300}, {{300, 200}, {640, 480}},
     {0, 0, 400, 300}, {120, 90}},
};

class RunViewResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(RunViewResize, PlacesThePageForTheLastSize) {
    const ResizeCase& c = GetParam();
    Scene scene(c.designWidth, c.designHeight, false, c.stretching);
    ASSERT_TRUE(scene.view.Layout(c.first.x, c.first.y, false, true));
    for (const POINT& size : c.then)
        ASSERT_TRUE(scene.view.Layout(size.x, size.y, false, false));
    const POINT last = c.then.back();
    EXPECT_EQ(scene.view.GetPageRect(), c.page);
    EXPECT_EQ(scene.view.GetPageOffset().x, c.offset.x);
    EXPECT_EQ(scene.view.GetPageOffset().y, c.offset.y);
    EXPECT_EQ(scene.view.GetClientRect(), VRSRect(0, 0, last.x, last.y));
    // The client rect as seen from the page, so shifted back by the offset: 120, 90 in a client of
    // 640 x 480 gives -120, -90, 520, 390.
    EXPECT_EQ(scene.view.GetBounds(), VRSRect(-c.offset.x, -c.offset.y, last.x - c.offset.x, last.y - c.offset.y));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunViewResize, testing::ValuesIn(resizeCases),
                         CaseName<ResizeCase>);

// Layout succeeds without a page; the page rect then reads -1, 0, -1, -1 rather than taking the
// client's size.
TEST(RunView, WithoutAPageLayoutRecordsTheClientOnly) {
    TestRunView view;
    EXPECT_TRUE(view.Layout(640, 480, false, true));
    EXPECT_EQ(view.GetClientRect(), VRSRect(0, 0, 640, 480));
    EXPECT_EQ(view.GetPageRect(), VRSRect(-1, 0, -1, -1));
}

// The page is presented before it starts, and starts once.
void ExpectStartedOnceAfterUpdate() {
    // A failure leaves this helper but not the calling test; it keeps front() and back() off an
    // empty list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "update");
    EXPECT_EQ(calls.back(), "start");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
}

TEST(RunView, PageStartsOnceWhenShownWithoutTransition) {
    Scene scene(400, 300, false);
    calls.clear();
    scene.view.ShowPage();
    ExpectStartedOnceAfterUpdate();
    EXPECT_TRUE(scene.view.IsPageStarted());
    calls.clear();
    // The page is running by now, so another update must not start it a second time.
    scene.view.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update"}));
}

TEST(RunView, LeavingForgetsThePageAndTheNextOneStartsAgain) {
    Scene scene(400, 300, false);
    scene.view.ShowPage();
    scene.view.LeavePage(scene.instance.get());
    EXPECT_FALSE(scene.view.HasPageInstance());
    EXPECT_EQ(scene.view.GetCurrentPageCode(), VRSObjectCode(0, 0, 0));
    // Made from the same page as before: what counts for starting is the new instance, not the
    // page.
    TestInstance next(scene.page, {});
    scene.view.SetPageInstance(&next);
    EXPECT_FALSE(scene.view.IsPageStarted());
    calls.clear();
    scene.view.ShowPage();
    ExpectStartedOnceAfterUpdate();
    EXPECT_EQ(scene.view.GetCurrentPageCode(), VRSObjectCode(0, 4, 7));
}

} // namespace
