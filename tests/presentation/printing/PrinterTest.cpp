/*
 * Checks printing from its calculations up to whole jobs in a played publication: image placement,
 * dialog options, the folder of a text file, the split of text into pages, then print actions sent
 * to the player. For most jobs TestPrintDevice stands in for the printer: it answers the dialog,
 * records documents, pages and images, and can call back after a page or fail a chosen call.
 * Sending an action runs its job to the end unless another job is running, so the tests read the
 * record straight after. Fixtures that change the environment or the current folder put them back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/VRSPlayer.h"
#include "core/app/VRSPrintReceiver.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/behaviour/VRSPrinterAction.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPublication.h"
#include "core/state/VRSPasswordList.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "graphics/VRSDrawContext.h"
#include "presentation/printing/VRSPrintRichText.h"
#include "presentation/printing/VRSPrinter.h"
#include "presentation/printing/VRSPrinterView.h"
#include "presentation/views/VRSRunView.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/ScenePlayer.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPrintDevice.h"
#include "tests/support/fixtures/Fixtures.h"

namespace {

// Gives the position and then the size, not the right and bottom edges: the rect from 88,288 to
// 728,768 reads "88,288 640x480".
std::string RectText(const VRSRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.GetWidth()) + "x" +
           std::to_string(r.GetHeight());
}

} // namespace

TEST(PrinterPlacement, TheImageIsScaledByTheResolutionsThenFittedAndCentred) {
    const struct {
        const char* name;
        int32_t width, height;
        SIZE screen, printer, page;
        // Sizes lose their fraction, as 2666.67 becomes 2666. The position agrees with half the
        // page less half the image, each halved on its own: 459 high on 792 gives 396 - 229 = 167,
        // where halving the difference of 333 would give 166.
        const char* placed;
    } cases[] = {
        {"600 dpi, page of 4800 x 6600", 640, 480, {96, 96}, {600, 600}, {4800, 6600}, "400,1800 4000x3000"},
        {"600 dpi, page 3000 wide", 640, 480, {96, 96}, {600, 600}, {3000, 6600}, "0,2175 3000x2250"},
        {"600 dpi, page 2000 high", 640, 480, {96, 96}, {600, 600}, {4800, 2000}, "1067,0 2666x2000"},
        {"the screen's resolution", 640, 480, {96, 96}, {96, 96}, {816, 1056}, "88,288 640x480"},
        // The larger over the smaller: a coarser printer enlarges too.
        {"72 dpi", 640, 480, {96, 96}, {72, 72}, {612, 792}, "0,167 612x459"},
        {"72 dpi, room enough", 300, 150, {96, 96}, {72, 72}, {612, 792}, "106,296 400x200"},
        {"axes of their own", 100, 100, {96, 96}, {300, 150}, {2000, 2000}, "844,922 312x156"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectText(VRSPrinter::PlaceImage(c.width, c.height, c.screen, c.printer, c.page)), c.placed)
            << c.name;
}

// PD_RETURNDEFAULT makes the platform hand back the default printer without showing a dialog, so
// it goes as soon as ShowPrintDialog or OfferAllPages is set. OfferAllPages outweighs
// ShowPrintDialog: with both set, PD_SELECTION stays and PD_NOSELECTION is left out.
TEST(PrinterDialog, TheFlagBitsChooseTheDialogsOptions) {
    // PD_RETURNDC asks for a device context of the printer along with the answer, and whoever
    // receives it has to delete it.
    constexpr DWORD Always = PD_HIDEPRINTTOFILE | PD_RETURNDC | PD_NOPAGENUMS;
    const struct {
        uint32_t flags;
        DWORD options;
    } cases[] = {
        {0, Always | PD_RETURNDEFAULT | PD_SELECTION},
        {VRSPrinterAction::ShowPrintingWindow, Always | PD_RETURNDEFAULT | PD_SELECTION},
        {VRSPrinterAction::ShowPrintDialog, Always | PD_NOSELECTION},
        {VRSPrinterAction::OfferAllPages, Always | PD_SELECTION},
        {VRSPrinterAction::OfferAllPages | VRSPrinterAction::ShowPrintDialog, Always | PD_SELECTION},
        {VRSPrinterAction::PrintTextFile | VRSPrinterAction::PrintViewWindow, Always | PD_RETURNDEFAULT | PD_SELECTION},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSPrinter::DialogFlags(c.flags), c.options) << std::hex << c.flags;
}

namespace {

// The order is the order of precedence. The index of a name is also the index of its folder in the
// fixture below, so the two lists must be changed together.
const char* const FolderVariables[] = {"TMP", "TEMP", "TMPDIR"};

// The buffer starts zeroed, so a call that fails gives an empty string.
std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// An empty value takes the variable out of the run time's environment.
void SetEnvironment(const char* name, const std::string& value) { _putenv((std::string(name) + "=" + value).c_str()); }

// Three folders for the temporary-folder variables and one for the
// publication; the variables and the current folder are put back after.
class PrinterTextFolder : public testing::Test {
protected:
    // The current folder is read in the initialiser list, before a test can move it. The variables
    // are saved before anything is set, as the tests write to the environment of the whole
    // process.
    PrinterTextFolder() : savedFolder(CurrentFolder()) {
        for (const char* name : FolderVariables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt. The destructor turns that into an empty value,
            // which unsets it again.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps two runs at the same time out of each other's folders.
        root = std::string(temp) + "vrsprint" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(root.c_str(), nullptr);
        // The first three line up with FolderVariables; the fourth, folders[3], is the
        // publication's folder.
        for (const char* name : {"tmp", "temp", "tmpdir", "book"}) {
            folders.push_back(root + "\\" + name);
            CreateDirectoryA(folders.back().c_str(), nullptr);
        }
    }
    ~PrinterTextFolder() override {
        // The current folder has to be left first, because Windows does not remove a directory
        // that a process has as its current one.
        SetCurrentDirectoryA(savedFolder.c_str());
        for (size_t i = 0; i < std::size(FolderVariables); ++i)
            SetEnvironment(FolderVariables[i], saved[i].value_or(""));
        // RemoveDirectoryA takes empty directories only, so the four inner folders go before their
        // root.
        for (const std::string& folder : folders)
            RemoveDirectoryA(folder.c_str());
        RemoveDirectoryA(root.c_str());
    }

    std::string savedFolder;
    std::vector<std::optional<std::string>> saved;
    std::string root;
    std::vector<std::string> folders;
};

} // namespace

// Each variable in turn goes; "c:\" is the folder when none is left.
TEST_F(PrinterTextFolder, TheTemporaryFolderIsTheFirstOfTMPTEMPAndTMPDIRThatIsSet) {
    VRSPrinterAction action;
    action.SetFileName("sub\\notes.txt");
    action.SetInTemporaryFolder(1);
    action.SetInPublicationFolder(1);
    // Runs one pass more than there are variables, so that the last pass, with unset at 3, finds
    // none of them set.
    for (size_t unset = 0; unset <= std::size(FolderVariables); ++unset) {
        // Variables before the index unset are cleared and the rest name their folders. With unset
        // at 1, TMP is gone and TEMP names folders[1], which is then the folder expected.
        for (size_t i = 0; i < std::size(FolderVariables); ++i)
            SetEnvironment(FolderVariables[i], i < unset ? "" : folders[i]);
        // Each pass begins in the saved folder, so a folder entered by the pass before cannot be
        // mistaken for the result of this one.
        SetCurrentDirectoryA(savedFolder.c_str());
        const KTString name = VRSPrinter::EnterTextFileFolder(action, (folders[3] + "\\").c_str());
        EXPECT_STREQ(name.CStr(), "sub\\notes.txt") << "the temporary folder wins; the name stays whole";
        EXPECT_EQ(CurrentFolder(), unset < 3 ? folders[unset] : std::string("c:\\")) << unset << " unset";
    }
}

// With the publication-folder flag the name loses everything up to its last backslash, slash or
// drive colon, so that it opens in the folder just entered. Without the flag the name stays whole,
// yet the publication's folder still becomes the current one.
TEST_F(PrinterTextFolder, WithoutTheTemporaryFolderThePublicationsFolderIsCurrent) {
    const struct {
        uint8_t inPublicationFolder;
        const char* fileName;
        const char* opened;
    } cases[] = {
        {0, "sub\\notes.txt", "sub\\notes.txt"},
        {1, "sub\\notes.txt", "notes.txt"},
        {1, "d:/far/notes.txt", "notes.txt"},
        {1, "c:notes.txt", "notes.txt"},
        {1, "notes.txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        SetCurrentDirectoryA(savedFolder.c_str());
        VRSPrinterAction action;
        action.SetFileName(c.fileName);
        action.SetInPublicationFolder(c.inPublicationFolder);
        EXPECT_STREQ(VRSPrinter::EnterTextFileFolder(action, (folders[3] + "\\").c_str()).CStr(), c.opened)
            << c.fileName;
        EXPECT_EQ(CurrentFolder(), folders[3]) << c.fileName;
    }
}

namespace {

// Lines 0 to count - 1, each its own paragraph.
std::string NumberedLines(int count, const char* ending = "\n") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + ending;
    return text;
}

} // namespace

// A page holds the lines that fit whole; the next starts with the first
// that does not.
TEST(PrintRichText, APageHoldsTheLinesThatFitWholeAndTheLastSaysNoMore) {
    const std::string text = NumberedLines(10);
    VRSPrintRichText printed(text.c_str());
    TestBitmapDC page(TestBitmapDC::Colour, 400, 400, RGB(255, 255, 255));
    VRSDrawContext canvas(page.Get());
    printed.SetSize(300, 300);
    const int32_t lineHeight = printed.GetLineHeight(0);
    ASSERT_GT(lineHeight, 0);
    // The rect below is measured in whole lines, which only works if the lines are equally high,
    // so that is asserted first.
    ASSERT_EQ(printed.GetLineTop(3), 3 * lineHeight) << "lines of one height";
    // Room for three lines and most of a fourth.
    const VRSRect rect(20, 30, 320, 30 + 4 * lineHeight - 1);
    // PrintPage takes the line by reference and moves it on to the first line of the next page.
    // The loop notes it before each call, so ten lines at three a page give 0, 3, 6 and 9, the
    // last page holding a single line.
    int32_t line = 0;
    std::vector<int32_t> firstLines;
    bool more = true;
    // The limit of 20 pages ends the loop even if the line never moved on.
    while (more && firstLines.size() < 20) {
        firstLines.push_back(line);
        more = printed.PrintPage(line, rect, canvas);
    }
    EXPECT_EQ(firstLines, (std::vector<int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(line, printed.GetLineCount());
    EXPECT_FALSE(printed.PrintPage(line, rect, canvas)) << "past the end: nothing more";
}

// No line fits whole into a height of two pixels. A page takes one line all the same, for
// otherwise the line would not move on and a caller that loops while there is more would never
// finish.
TEST(PrintRichText, ALineTallerThanThePageHasAPageOfItsOwn) {
    VRSPrintRichText printed("one\ntwo\n");
    TestBitmapDC page(TestBitmapDC::Colour, 100, 100);
    VRSDrawContext canvas(page.Get());
    const VRSRect tiny(0, 0, 100, 2);
    int32_t line = 0;
    EXPECT_TRUE(printed.PrintPage(line, tiny, canvas));
    EXPECT_EQ(line, 1);
}

TEST(PrintRichText, TheTextDrawsInsideTheRectOnly) {
    VRSPrintRichText printed(NumberedLines(3).c_str());
    TestBitmapDC page(TestBitmapDC::Colour, 200, 200, RGB(255, 255, 255));
    VRSDrawContext canvas(page.Get());
    int32_t line = 0;
    printed.PrintPage(line, VRSRect(50, 60, 190, 190), canvas);
    bool inked = false;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The page was created white, so any other colour counts as ink, the blended edges of
            // smoothed letters included.
            const bool ink = page.Pixel(x, y) != RGB(255, 255, 255);
            inked = inked || ink;
            if (ink && (x < 50 || y < 60))
                ADD_FAILURE() << "ink at " << x << "," << y;
        }
    // A blank page would pass the check for stray ink, so some ink is required as well.
    EXPECT_TRUE(inked);
}

namespace {

constexpr VRSObjectCode MainView{0, 3, 1};

// Builds an action addressed to the printer's receiver. With no page given, the page that the main
// view shows is printed; with PrintViewWindow among the flags, the window of the view named here
// is printed instead, and a test may name another view.
VRSPrinterAction PrintAction(uint32_t flags, const VRSObjectCode& page = VRSObjectCode::None()) {
    VRSPrinterAction action;
    action.SetReceiverCode(VRSObjectCode(0, 0, VRSPrintReceiver::ReceiverInstance));
    action.SetActionCode(VRSActionCode::Print);
    action.SetViewCode(MainView);
    action.SetFlags(flags);
    action.SetPrintedPage(page);
    return action;
}

constexpr VRSObjectCode DemoPage(int32_t instance) { return VRSObjectCode(0, 4, instance); }

// The demo played with the double as its printer.
class PrintingScene : public testing::Test {
protected:
    explicit PrintingScene(const std::vector<uint8_t>& publication = FindFixture("demo.vrs").Bytes())
        : demo(publication), scene(demo.Path()) {
        scene.GetPrinter().SetDevice(device);
    }

    // Returns once the job is over. When called while a job is running, as from the device's
    // callback, it only leaves the action waiting and returns at once.
    void Print(uint32_t flags, const VRSObjectCode& page = VRSObjectCode::None()) {
        VRSPrinterAction action = PrintAction(flags, page);
        scene.GetApp().SendAction(action);
    }
    // The job is over: nothing waits, no flag is left and no context open.
    void ExpectIdle() {
        EXPECT_FALSE(scene.GetPrinter().IsBusy());
        EXPECT_FALSE(scene.GetApp().IsPrinting());
        EXPECT_EQ(device.openContexts, 0) << "the printer's context is deleted";
        EXPECT_EQ(FindWindowA(nullptr, "Stampa"), nullptr) << "the printing window is closed";
        EXPECT_EQ(FindWindowA(VRSPrinterView::ClassName, nullptr), nullptr) << "the printer view is deleted";
        EXPECT_EQ(device.HeldBlocks(), 0) << "the dialog's blocks are freed";
    }
    // Every page printed, with `act` run once the first has ended.
    void PrintAllPagesActingAfterTheFirst(const std::function<void()>& act) {
        device.answer = TestPrintDevice::Answer::All;
        // The device calls this after each page with the number of pages so far. The check for 1
        // makes act run a single time, while the job still has pages to print.
        device.afterPage = [&](int pages) {
            if (pages == 1)
                act();
        };
        Print(VRSPrinterAction::OfferAllPages);
    }
    // Puts the name and the fate of each document into one string, so that a single comparison
    // covers both. A document cut short reads "Varossa pages (not ended) (aborted)", and one that
    // went through is its bare name.
    std::vector<std::string> DocumentNames() const {
        std::vector<std::string> names;
        for (const auto& document : device.documents)
            names.push_back(document.name + (document.ended ? "" : " (not ended)") +
                            (document.aborted ? " (aborted)" : ""));
        return names;
    }

    // Members are destroyed in reverse order, so the scene goes first, while the device its
    // printer uses and the file it plays still exist. Keep the scene last.
    TestPrintDevice device;
    const TempFile demo;
    ScenePlayer scene;
};

} // namespace

TEST_F(PrintingScene, APrintedPagesPixelsAreWhatThePageShows) {
    ASSERT_TRUE(scene.IsRunning());
    Print(0);
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page"}));
    ASSERT_EQ(device.documents[0].pages.size(), 1u);
    const TestPrintDevice::Page& page = device.documents[0].pages[0];
    ASSERT_EQ(page.images.size(), 1u);
    // Equal to the placement table's row for the screen's own resolution: (816 - 640) / 2 = 88 and
    // (1056 - 480) / 2 = 288, with no scaling.
    EXPECT_EQ(RectText(page.destinations[0]), "88,288 640x480");
    const TestPrintDevice::Image& image = page.images[0];
    ASSERT_EQ(image.width, DemoWidth);
    ASSERT_EQ(image.height, DemoHeight);
    const POINT points[] = {{0, 0},
                            {639, 479},
                            {(DemoRedButton.left + DemoRedButton.right) / 2, DemoRedButton.top + 2},
                            {(DemoPicture.left + DemoPicture.right) / 2, (DemoPicture.top + DemoPicture.bottom) / 2},
                            {DemoPictureButton.left, DemoPictureButton.top},
                            {DemoPictureButton.left + DemoPictureBevel, DemoPictureButton.top + DemoPictureBevel}};
    // The expected colours come from the scene's own buffer rather than from constants.
    // CLR_INVALID is no real colour, so a point the buffer cannot give does not pass for a match.
    for (const POINT& p : points)
        EXPECT_EQ(image.At(p.x, p.y), scene.BufferPixel(p.x, p.y).value_or(CLR_INVALID)) << p.x << "," << p.y;
    EXPECT_EQ(device.dialogFlags, (std::vector<DWORD>{VRSPrinter::DialogFlags(0)}));
}

// The printer shows the page in a view of its own, so the main view's buffer must still hold the
// menu page afterwards.
TEST_F(PrintingScene, AGivenPageIsPrintedWhileTheViewShowsItsOwn) {
    Print(0, DemoPage(DemoBluePage));
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page"}));
    EXPECT_EQ(device.documents[0].pages.at(0).images.at(0).At(320, 240), DemoBlueColour);
    EXPECT_EQ(scene.BufferPixel(0, 0), DemoMenuColour);
}

TEST_F(PrintingScene, AllPrintsEveryPageInTreeOrderInOneDocument) {
    device.answer = TestPrintDevice::Answer::All;
    Print(VRSPrinterAction::OfferAllPages);
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa pages"}));
    const COLORREF colours[] = {DemoMenuColour,       DemoRedColour, DemoGradientFrom, DemoBlueColour,
                                StyledTextPageColour, 0x0000C0C0,    0x00C000C0};
    ASSERT_EQ(device.documents[0].pages.size(), std::size(colours));
    // Pages are told apart by their colour at 600,0 alone, so the order of the list above is the
    // page order under test.
    for (size_t i = 0; i < std::size(colours); ++i)
        EXPECT_EQ(device.documents[0].pages[i].images.at(0).At(600, 0), colours[i]) << "page " << i;
    EXPECT_EQ(scene.BufferPixel(0, 0), DemoMenuColour) << "the view still shows its page";
}

// The demo's chapters are locked behind passwords: the one the run accepted
// opens the first chapter only, and with none accepted every page is locked
// and the job ends without a document.
TEST_F(PrintingScene, AllLeavesOutThePagesOfChaptersTheRunHasNotOpened) {
    VRSPublication::VRSPublicationProperties& properties = *scene.GetApp().GetPublication()->GetProperties();
    properties.hasChapterPasswords = true;
    // Each password is listed with the chapter it opens. Of the demo's seven pages, "menu" lets
    // five through; the other two stay out, since "colours" is not accepted in either case.
    LoadPasswords(properties.chapterPasswords, {{"menu", {{0, 2, 1}}}, {"colours", {{0, 2, 2}}}});
    const struct {
        const char* accepted;
        std::vector<COLORREF> pages;
    } cases[] = {
        {"menu", {DemoMenuColour, DemoRedColour, DemoGradientFrom, DemoBlueColour, StyledTextPageColour}},
        {"", {}},
    };
    device.answer = TestPrintDevice::Answer::All;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("accepted \"") + c.accepted + "\"");
        device.documents.clear();
        // Accepted passwords are kept in a variable of the run, so setting it has the effect of a
        // reader having entered one.
        scene.GetApp().GetVariables()->FindOrCreate(VRSPasswordList::VariableName).SetString(c.accepted);
        Print(VRSPrinterAction::OfferAllPages);
        ExpectIdle();
        // Without pages the job ends normally and is not aborted, so the count stays at 0 in both
        // cases.
        EXPECT_EQ(device.aborts, 0);
        if (c.pages.empty()) {
            EXPECT_EQ(DocumentNames(), std::vector<std::string>{}) << "no document without pages";
            continue;
        }
        ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa pages"}));
        ASSERT_EQ(device.documents[0].pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(device.documents[0].pages[i].images.at(0).At(600, 0), c.pages[i]) << "page " << i;
    }
}

// The printer view shows a page without its entry transition: the clock,
// which each read moves on, would otherwise pass the interlace's minute in
// its modal loop before the page is printed.
TEST(PrintingTransitions, APrintedPageRunsNoneOfItsTransitions) {
    const TempFile publication(FindFixture("long_entry_pages.vrs").Bytes());
    ScenePlayer scene(publication.Path());
    TestPrintDevice device;
    scene.GetPrinter().SetDevice(device);
    // With a step of 1, each read moves the clock on by a millisecond. A modal transition would
    // therefore run to its end instead of hanging the test, and would show up as elapsed time
    // below.
    scene.GetClock().SetReadStep(1);
    const uint32_t before = VRSClock::Read();
    VRSPrinterAction action = PrintAction(0, DemoPage(2));
    scene.GetApp().SendAction(action);
    EXPECT_LT(VRSClock::Read() - before, 1000u);
    scene.GetClock().SetReadStep(0);
    ASSERT_EQ(device.documents.size(), 1u);
    const TestPrintDevice::Image& image = device.documents[0].pages.at(0).images.at(0);
    EXPECT_EQ(image.At(SmallPageWidth / 2, SmallPageHeight / 2), SecondPageColour);
}

// Offering all pages is not choosing them: the device answers Ok here, so one page is printed
// under the singular name, where the answer All prints seven.
TEST_F(PrintingScene, OkWithAllPagesOfferedPrintsThePageShown) {
    Print(VRSPrinterAction::OfferAllPages);
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page"}));
    EXPECT_EQ(device.documents[0].pages.size(), 1u);
}

TEST_F(PrintingScene, AnnullaOfThePrintingWindowDuringAllPagesAbortsTheDocument) {
    bool shown = false;
    PrintAllPagesActingAfterTheFirst([&] {
        HWND printing = FindWindowA(nullptr, "Stampa");
        shown = printing && IsWindowVisible(printing);
        // The click is posted, not sent, so it waits in the queue until the job's message pump
        // reaches it after this callback has returned.
        PostMessageA(printing, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_TRUE(shown) << "bit 29 shows the printing window";
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa pages (not ended) (aborted)"}));
    // Images are counted over all recorded pages, so a page that was started but still empty when
    // the abort came makes no difference.
    size_t images = 0;
    for (const auto& page : device.documents[0].pages)
        images += page.images.size();
    EXPECT_EQ(images, 1u);
    // The abort must end the job alone: after the clock has run on, the demo is still playing and
    // its window shows the menu page.
    scene.RunTo(500);
    EXPECT_TRUE(scene.IsRunning());
    EXPECT_EQ(scene.WindowPixel(320, 10), DemoMenuColour);
}

// The printer alone deletes its view: a close of the view's window, which
// the job's own message pump dispatches, leaves the job printing.
TEST_F(PrintingScene, AClosedPrinterViewWindowLeavesTheJobPrinting) {
    bool closed = false;
    PrintAllPagesActingAfterTheFirst([&] {
        HWND view = FindWindowA(VRSPrinterView::ClassName, nullptr);
        // Records that the view's window was found and the close really posted. Without this the
        // test would also pass if there had been nothing to close.
        closed = view && PostMessageA(view, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(closed);
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa pages"}));
    EXPECT_EQ(device.documents[0].pages.size(), 7u);
}

TEST_F(PrintingScene, ThePrintingWindowShowsOnlyWhenAskedFor) {
    const struct {
        uint32_t flags;
        bool shown;
    } cases[] = {{0, false}, {VRSPrinterAction::ShowPrintDialog, false}, {VRSPrinterAction::ShowPrintingWindow, true},
                 {VRSPrinterAction::OfferAllPages, true}};
    for (const auto& c : cases) {
        // An optional tells a callback that never ran from a window that was not shown. Left empty
        // it equals neither true nor false, so a job that printed no page fails the comparison.
        std::optional<bool> shown;
        device.afterPage = [&](int) {
            HWND printing = FindWindowA(nullptr, "Stampa");
            shown = printing && IsWindowVisible(printing);
        };
        Print(c.flags);
        EXPECT_EQ(shown, c.shown) << std::hex << c.flags;
    }
    ExpectIdle();
}

TEST_F(PrintingScene, ACancelledDialogPrintsNothing) {
    device.answer = TestPrintDevice::Answer::Cancel;
    Print(VRSPrinterAction::ShowPrintDialog);
    ExpectIdle();
    EXPECT_TRUE(device.documents.empty());
    // One entry proves that the dialog was reached, so it was the cancel that stopped the job.
    EXPECT_EQ(device.dialogFlags.size(), 1u);
}

TEST_F(PrintingScene, APrinterWithoutBitBlockTransferSaysSoAndPrintsNothing) {
    // RC_BITBLT is the bit left out. Being able to stretch does not make up for it, and the job is
    // refused before a document starts.
    device.rasterCaps = RC_STRETCHDIB;
    // The answerer has to exist before Print, because the message box holds up the call until
    // somebody presses its button.
    DialogAnswerer answerer("Device Error", {DialogAnswerer::Press(IDOK)});
    Print(0);
    EXPECT_EQ(answerer.Answered(), 1u);
    ExpectIdle();
    EXPECT_TRUE(device.documents.empty());
}

TEST_F(PrintingScene, ActionsPrintOneAfterTheOtherAndAMissingPageBlocksNone) {
    // The queued action runs later, in RunTo, when the temporary made by PrintAction is long gone;
    // hence the clone.
    scene.GetApp().PostAction(0, PrintAction(0, DemoPage(99)).Clone(), nullptr);
    scene.GetApp().PostAction(0, PrintAction(0, DemoPage(DemoRedPage)).Clone(), nullptr);
    scene.GetApp().PostAction(0, PrintAction(0, DemoPage(DemoBluePage)).Clone(), nullptr);
    scene.RunTo(300);
    ExpectIdle();
    // Three actions leave two documents, as page 99 does not exist and its action ends without
    // printing.
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page", "Varossa page"}));
    EXPECT_EQ(device.documents[0].pages.at(0).images.at(0).At(0, 0), DemoRedColour);
    EXPECT_EQ(device.documents[1].pages.at(0).images.at(0).At(0, 0), DemoBlueColour);
}

TEST_F(PrintingScene, AnActionArrivingDuringAJobWaitsForItsEnd) {
    size_t documentsWhenSent = 0;
    device.afterPage = [&](int pages) {
        // The second job's page calls back too. The count runs on to 2 there, and without this
        // check each job would send another one, with no end.
        if (pages != 1)
            return;
        Print(0, DemoPage(DemoRedPage));
        // Read as soon as the inner Print returns: still one document means the new action was put
        // off and not run inside the current job.
        documentsWhenSent = device.documents.size();
        EXPECT_TRUE(scene.GetPrinter().IsBusy());
    };
    Print(0);
    EXPECT_EQ(documentsWhenSent, 1u) << "nothing printed inside the running job";
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page", "Varossa page"}));
    EXPECT_EQ(device.documents[1].pages.at(0).images.at(0).At(0, 0), DemoRedColour);
}

TEST_F(PrintingScene, AViewsWindowPrintsWhatItsScreenBufferHolds) {
    Print(VRSPrinterAction::PrintViewWindow);
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page"}));
    const TestPrintDevice::Image& image = device.documents[0].pages.at(0).images.at(0);
    EXPECT_EQ(image.width, DemoWidth);
    EXPECT_EQ(image.At(0, 0), DemoMenuColour);
    VRSPrinterAction nowhere = PrintAction(VRSPrinterAction::PrintViewWindow);
    nowhere.SetViewCode(VRSObjectCode(0, 3, 7));
    scene.GetApp().SendAction(nowhere);
    EXPECT_EQ(device.documents.size(), 1u) << "no such view: nothing";
}

// All pages are those of a printed page's publication; a view's window
// has none, and prints alone.
TEST_F(PrintingScene, AViewsWindowWithAllChosenPrintsTheWindowAlone) {
    device.answer = TestPrintDevice::Answer::All;
    Print(VRSPrinterAction::PrintViewWindow | VRSPrinterAction::OfferAllPages);
    ExpectIdle();
    ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page"}));
    EXPECT_EQ(device.documents[0].pages.at(0).images.at(0).At(0, 0), DemoMenuColour);
    EXPECT_TRUE(scene.IsRunning());
}

TEST_F(PrintingScene, APrinterCallThatFailsAbortsTheDocumentAndDeletesThePrintersContext) {
    using Call = TestPrintDevice::Call;
    const struct {
        Call call;
        TestPrintDevice::Answer answer;
        // Empty where StartDocument fails, since no document has been recorded by then. One abort
        // is expected even so, as in the other rows.
        std::vector<std::string> documents;
    } cases[] = {
        {Call::StartDocument, TestPrintDevice::Answer::Ok, {}},
        {Call::StartPage, TestPrintDevice::Answer::Ok, {"Varossa page (not ended) (aborted)"}},
        {Call::StretchImage, TestPrintDevice::Answer::Ok, {"Varossa page (not ended) (aborted)"}},
        {Call::EndPage, TestPrintDevice::Answer::Ok, {"Varossa page (not ended) (aborted)"}},
        {Call::StartDocument, TestPrintDevice::Answer::All, {}},
        {Call::StartPage, TestPrintDevice::Answer::All, {"Varossa pages (not ended) (aborted)"}},
        {Call::StretchImage, TestPrintDevice::Answer::All, {"Varossa pages (not ended) (aborted)"}},
        {Call::EndPage, TestPrintDevice::Answer::All, {"Varossa pages (not ended) (aborted)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("call " + std::to_string(int(c.call)) + (c.answer == TestPrintDevice::Answer::All ? ", all" : ""));
        // The device keeps its record from job to job, so the documents and the abort count are
        // cleared for each row.
        device.documents.clear();
        device.aborts = 0;
        device.answer = c.answer;
        device.failing = c.call;
        // All pages are offered in each row and the device's answer decides: Ok prints the page
        // shown as "Varossa page", All prints the whole as "Varossa pages".
        Print(VRSPrinterAction::OfferAllPages);
        EXPECT_EQ(device.aborts, 1);
        EXPECT_EQ(DocumentNames(), c.documents);
        ExpectIdle();
    }
    device.failing = TestPrintDevice::Call::None;
    device.answer = TestPrintDevice::Answer::Ok;
    Print(0);
    EXPECT_EQ(DocumentNames().back(), "Varossa page") << "the next job prints";
}

namespace {

constexpr VRSObjectCode PopUpView{0, 3, 2};

// A publication whose first page shows in the main view and whose second,
// in a chapter with a window of its own, in the pop-up view {0,3,2}.
std::vector<uint8_t> PopUpPublication() {
    PublicationWriter publication;
    FolderWriter& root = WritePublication(publication, PublicationRoot{});
    WritePage(WriteChapter(root, 1, ChapterFields{}), 1, PageFields{});
    ChapterFields popUp;
    popUp.ownWindow = 1;
    WritePage(WriteChapter(root, 2, popUp), 2, PageFields{});
    return publication.Build();
}

class PrintingPopUpScene : public PrintingScene {
protected:
    PrintingPopUpScene() : PrintingScene(PopUpPublication()) {}
};

} // namespace

// The reader closes the pop-up view by its close box while its window
// prints: the job ends with the view.
TEST_F(PrintingPopUpScene, AViewClosedWhileItsWindowPrintsEndsTheJob) {
    // The pop-up view exists only once a page of its chapter is shown, so page 2 is opened before
    // the view is looked up.
    std::unique_ptr<VRSPlayerGotoPageAction> show(
        VRSPlayer::NewPlayerAction(VRSActionCode::GotoPage, DemoPage(2), VRSObjectCode::None()));
    scene.GetApp().SendAction(*show);
    // Looks the view up anew at each call. The job ends with the view deleted, so the pointer
    // taken before it must not be used afterwards.
    const auto findPopUp = [&] {
        return dynamic_cast<VRSView*>(
            scene.GetApp().FindReceiver(PopUpView, VRSObjectCode::None(), VRSObjectCode::None()));
    };
    VRSView* popUp = findPopUp();
    ASSERT_NE(popUp, nullptr);
    // Posted before the job begins, the close stays in the queue until the job's own message pump
    // dispatches it, which puts the end of the view in the middle of the printing.
    PostMessageA(popUp->GetWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    VRSPrinterAction action = PrintAction(VRSPrinterAction::PrintViewWindow);
    action.SetViewCode(PopUpView);
    scene.GetApp().SendAction(action);
    EXPECT_EQ(findPopUp(), nullptr) << "the close reached the view while the job ran";
    ExpectIdle();
    EXPECT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa page (not ended) (aborted)"}));
    EXPECT_TRUE(scene.IsRunning());
}

namespace {

// A text file in a folder of its own, which TMP names for the job.
class PrintingTextScene : public PrintingScene {
protected:
    PrintingTextScene() : savedFolder(CurrentFolder()) {
        const char* value = std::getenv("TMP");
        // Copied at once, because changing the environment can invalidate the pointer from getenv.
        // An unset TMP is kept as an empty string, which unsets it again in the destructor.
        savedTmp = value ? value : "";
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "vrsprinttext" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        // The base class has already started the scene here. That is early enough, since the
        // variable is looked up when a text job runs.
        SetEnvironment("TMP", folder);
    }
    ~PrintingTextScene() override {
        // A text job leaves the process in this folder, so it has to be left, and the file
        // deleted, before the folder can be removed.
        SetCurrentDirectoryA(savedFolder.c_str());
        SetEnvironment("TMP", savedTmp);
        DeleteFileA(Path().c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string Path() const { return folder + "\\notes.txt"; }
    // The bytes go to the disk as given, with no translation of line ends, so a test decides
    // between "\n" and "\r\n" itself. A file from an earlier call is replaced.
    void Write(const std::string& text) {
        HANDLE file = CreateFileA(Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    void PrintText(const std::string& name = "notes.txt") {
        VRSPrinterAction action = PrintAction(VRSPrinterAction::PrintTextFile);
        action.SetFileName(name.c_str());
        // Sends the job to the folder in TMP, where Write puts the file.
        action.SetInTemporaryFolder(1);
        scene.GetApp().SendAction(action);
    }

    std::string savedFolder;
    std::string savedTmp;
    std::string folder;
};

// The lines of a page of the double's size, less the margins, in the
// default font of its context.
int32_t LinesOnAPage(const TestPrintDevice& device) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    DeleteDC(dc);
    VRSPrintRichText one("x\n");
    // The margins take ten lines of the context's default font from the height, and the division
    // drops the part of a line left over. On a page 300 high with both line heights at 16, 300 -
    // 160 = 140 leaves room for 8 lines.
    const int32_t room = device.page.cy - 10 * (metrics.tmHeight + metrics.tmExternalLeading);
    return room / one.GetLineHeight(0);
}

} // namespace

// Text mode reads a line's carriage return and line feed as one byte: the
// text ends where the bytes read end, and prints as the same lines.
TEST_F(PrintingTextScene, ATextFileIsPrintedAPageAtATimeAsItsLinesFit) {
    device.page = {400, 300};
    const int32_t perPage = LinesOnAPage(device);
    ASSERT_GT(perPage, 0);
    for (const char* ending : {"\n", "\r\n"}) {
        device.documents.clear();
        // Two full pages and one line over make three pages. If a page took even one line more
        // than expected, two would be enough.
        Write(NumberedLines(2 * perPage + 1, ending));
        PrintText();
        ExpectIdle();
        ASSERT_EQ(DocumentNames(), (std::vector<std::string>{"Varossa - text file"}));
        EXPECT_EQ(device.documents[0].pages.size(), 3u) << perPage << " lines a page, ending " << int(ending[0]);
        EXPECT_EQ(CurrentFolder(), folder) << "the current folder stays changed";
    }
}

// The name comes from the publication: a long one is cut to the message.
TEST_F(PrintingTextScene, AMissingTextFileIsNamedInAMessageAndNothingPrints) {
    // Far longer than the message can hold: of the 511 characters expected, "Cannot open file - "
    // takes 19, which leaves 492 for the name.
    const std::string longName(700, 'n');
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"notes.txt", "Cannot open file - notes.txt"},
        {longName, ("Cannot open file - " + longName).substr(0, 511)},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The box is open while this runs, so its text is read first and OK is posted after. The
        // job waits for the box, and PrintText would not return without the answer.
        DialogAnswerer answerer("File Error", {[&](HWND box) {
                                    // Larger than the longest message expected, so a cut in the
                                    // text is the message's own and not made by reading it.
                                    char text[1024] = {};
                                    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                                    shown = text;
                                    PostMessageA(box, WM_COMMAND, IDOK, 0);
                                }});
        PrintText(c.name);
        EXPECT_EQ(answerer.Answered(), 1u);
        EXPECT_EQ(shown, c.shown);
        ExpectIdle();
        EXPECT_TRUE(device.documents.empty());
    }
}

// With no printer installed the default printer cannot be had: nothing
// prints, and everything the job took is let go.
TEST(PrintingOnThePlatform, WithoutAPrinterAJobEndsWithNothingPrintedAndNothingHeld) {
    const TempFile demo(FindFixture("demo.vrs").Bytes());
    // No device is set here, unlike in PrintingScene, so the job asks the platform itself for the
    // default printer.
    ScenePlayer scene(demo.Path());
    auto* page = dynamic_cast<VRSPage*>(scene.GetApp().FindObject(MakeClassCode(0, 4), DemoMenuPage));
    ASSERT_NE(page, nullptr);
    // The scene is showing this page and may hold references of its own, so the count from before
    // the job is the measure, not zero.
    const int32_t held = page->GetReferenceCount();
    VRSPrinterAction action = PrintAction(0);
    scene.GetApp().SendAction(action);
    EXPECT_FALSE(scene.GetPrinter().IsBusy());
    EXPECT_FALSE(scene.GetApp().IsPrinting());
    EXPECT_EQ(page->GetReferenceCount(), held) << "the printer view's instance is released";
    EXPECT_TRUE(scene.IsRunning());
}
