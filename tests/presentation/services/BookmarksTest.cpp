/*
 * Sends bookmark actions through a test player and checks the list, the current index, the go-to
 * actions that come out and the file kept between runs. An action enters by the player, reaches
 * the publication by its receiver code and is handled by the bookmarks, whose go-to returns to the
 * player and is recorded there. In the fixture the dialog is replaced by a function, while the
 * later tests open the real VRSBookmarkDlg and work its controls from a callback during DoModal.
 * The file is saved when a set of bookmarks is replaced, so a test must start a new run before it
 * looks at the file.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSBookmarkAction.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "presentation/services/VRSBookmarkFile.h"
#include "presentation/services/VRSBookmarks.h"
#include "resources/resource.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestPlayer.h"

namespace {

// The default code is what a go-to carries as its target when the current index names no entry;
// the all-zero code below is what it carries as its view and page.
const VRSObjectCode None;
const VRSObjectCode Nowhere(0, 0, 0);
const VRSObjectCode MainView(0, 3, 1);

// Class 4 is the class the fixture gives its pages, so Page(1) to Page(3) name real pages and a
// higher number names a page that does not exist.
VRSObjectCode Page(int32_t n) { return VRSObjectCode(0, 4, n); }

// The texts of a list box's items, in order.
std::vector<std::string> Items(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_BOOKMARK_LIST);
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// SendMessageA returns only after the dialog has handled the command, so the caller can look at
// the result on the next line.
void Click(HWND dialog, int button) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// Setting the selection by message sends the dialog no LBN_SELCHANGE, unlike a choice made by a
// user.
void Select(HWND dialog, int item) { SendDlgItemMessageA(dialog, IDC_BOOKMARK_LIST, LB_SETCURSEL, WPARAM(item), 0); }

// A player that keeps the go-to-page actions it is sent instead of showing pages.
class GotoRecorder : public TestPlayer {
public:
    bool GotoPage(VRSPlayerGotoPageAction& action) override {
        // The action is copied, so the checks can read it after the sender's own object is gone.
        gotos.push_back(action);
        return true;
    }
    std::vector<VRSPlayerGotoPageAction> gotos;
};

// Bookmarks whose dialog is a function of the test's: it edits the request
// and answers whether the dialog ended with OK.
class TestBookmarks : public VRSBookmarks {
public:
    using VRSBookmarks::VRSBookmarks;
    std::function<bool(VRSBookmarkDlg::Request&)> dialog;
    // Counts the calls, so that a test can tell a dialog that was cancelled from one that was
    // never opened.
    int32_t dialogs = 0;

protected:
    bool RunDialog(VRSBookmarkDlg::Request& request) override {
        ++dialogs;
        // With no function set the dialog counts as cancelled.
        return dialog ? dialog(request) : false;
    }
};

} // namespace

// A publication at <temporary folder>\ATLAS.VRS with pages 1 to 3 of one
// chapter, whose bookmark file lies in a temporary folder of its own that
// TEMP names.
class Bookmarks : public testing::Test {
protected:
    Bookmarks() {
        char temp[MAX_PATH] = {};
        // The real temporary folder has to be asked for before TEMP is pointed at the test's own
        // folder below.
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "vrsbookmarks" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // A file left by an earlier process with the same id would otherwise be read as the
        // bookmarks of a previous run.
        DeleteFileA(FilePath().c_str());
        environment.Set("TEMP", folder);
        publication = new VRSPlayerPublication(MakeClassCode(0, 1), 0);
        publication->SetFolder((folder + "ATLAS.VRS").c_str());
        auto* chapter = new VRSPlayerChapter(MakeClassCode(0, 2), 1);
        publication->InsertAfter(chapter, nullptr);
        const char* const names[] = {"Uno", "Due", "Tre"};
        // Each page is inserted after nullptr, so the loop counts down and page 1 goes in last.
        // The index n - 1 pairs page 1 with "Uno" and page 3 with "Tre".
        for (int32_t n = 3; n >= 1; --n) {
            auto* page = new VRSPlayerPage(MakeClassCode(0, 4), n);
            page->GetProperties()->name = names[n - 1];
            chapter->InsertAfter(page, nullptr);
        }
        player.SetPublication(publication);
        NewRun();
    }
    ~Bookmarks() override {
        // The publication goes first, because bookmarks that are let go may save their file.
        // Deleting the file before that would let it come back, and RemoveDirectoryA fails on a
        // folder that is not empty.
        player.SetPublication(nullptr);
        DeleteFileA(FilePath().c_str());
        RemoveDirectoryA(folder.c_str());
    }

    std::string FilePath() const { return folder + "ATLAS.bmk"; }
    // The bookmarks of a new run: the ones held go, saving their file.
    void NewRun() {
        // The new object is made before the old one is let go, so the file of the last run does
        // not yet exist in its final form here. This works because the bookmarks read the file at
        // their first action and not when they are constructed. The old pointer must not be used
        // after this.
        bookmarks = new TestBookmarks(*publication);
        publication->SetActionHandlers(nullptr, bookmarks);
    }
    // Without this flag a new bookmark replaces the one held, and the steps and the dialog do
    // nothing.
    void KeepList() { publication->GetProperties()->flags |= VRSPublication::BookmarkList; }
    // A bookmark action to the publication, bound to page n of the main view.
    bool Send(int32_t actionCode, int32_t page = 1) {
        // The receiver (0, 1, 0) matches the class and instance the publication was created with.
        // The result tells whether the action was taken, which is also true of an action that
        // changes nothing.
        VRSBookmarkAction action;
        action.SetReceiverCode(VRSObjectCode(0, 1, 0));
        action.SetActionCode(actionCode);
        action.SetViewCode(MainView);
        action.SetPageCode(Page(page));
        return player.SendActionNow(action);
    }
    std::vector<VRSObjectCode> Targets() const {
        std::vector<VRSObjectCode> targets;
        for (const VRSPlayerGotoPageAction& action : player.gotos)
            targets.push_back(action.GetTarget());
        return targets;
    }

    // Declared first and so destroyed last: TEMP still names the test folder while the player and
    // what it holds are torn down.
    ScopedEnvironment environment;
    std::string folder;
    GotoRecorder player;
    VRSPlayerPublication* publication;
    // Points at the bookmarks last handed to the publication; NewRun renews it.
    TestBookmarks* bookmarks;
};

TEST_F(Bookmarks, WithoutTheListFlagOneBookmarkIsKeptAndTheStepsAndTheDialogDoNothing) {
    Send(VRSActionCode::AddBookmark, 1);
    Send(VRSActionCode::AddBookmark, 2);
    EXPECT_EQ(bookmarks->GetList(), std::vector<VRSObjectCode>{Page(2)});
    // These actions are still taken, so the result is true although no go-to is sent and no dialog
    // opens.
    for (int32_t code : {VRSActionCode::NextBookmark, VRSActionCode::PreviousBookmark, VRSActionCode::OpenBookmarks})
        EXPECT_TRUE(Send(code)) << code;
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(bookmarks->dialogs, 0);
    Send(VRSActionCode::CurrentBookmark);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{Page(2)});
}

TEST_F(Bookmarks, WithTheListFlagAPageAlreadyMarkedChangesNothing) {
    KeepList();
    for (int32_t page : {1, 2, 1})
        Send(VRSActionCode::AddBookmark, page);
    EXPECT_EQ(bookmarks->GetList(), (std::vector<VRSObjectCode>{Page(1), Page(2)}));
    // The third add finds page 1 already listed and does not move the current index to it: the
    // index stays at 1, the entry for page 2.
    EXPECT_EQ(bookmarks->GetCurrent(), 1);
}

TEST_F(Bookmarks, AfterClearingThereIsNoCurrentBookmarkUntilTheNextAdd) {
    KeepList();
    Send(VRSActionCode::AddBookmark, 1);
    Send(VRSActionCode::ClearBookmarks);
    EXPECT_EQ(bookmarks->GetCurrent(), VRSBookmarks::NoCurrent);
    // With no current entry neither the go-to nor a step sends anything, not even a go-to without
    // a target.
    for (int32_t code : {VRSActionCode::CurrentBookmark, VRSActionCode::NextBookmark, VRSActionCode::PreviousBookmark})
        Send(code);
    EXPECT_TRUE(Targets().empty());
    Send(VRSActionCode::AddBookmark, 3);
    EXPECT_EQ(bookmarks->GetCurrent(), 0);
    Send(VRSActionCode::CurrentBookmark);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{Page(3)});
}

TEST_F(Bookmarks, TheStepsGoBetweenTheEntriesAndStopAtTheEnds) {
    KeepList();
    for (int32_t page : {1, 2, 3})
        Send(VRSActionCode::AddBookmark, page);
    // The three adds leave the index at 2. Next finds no further entry and sends nothing, two
    // Previous go to 1 and 0, the third Previous is stopped at the start, and the last Next goes
    // to 1. Five actions thus give three go-tos.
    for (int32_t code : {VRSActionCode::NextBookmark, VRSActionCode::PreviousBookmark, VRSActionCode::PreviousBookmark,
                         VRSActionCode::PreviousBookmark, VRSActionCode::NextBookmark})
        Send(code);
    EXPECT_EQ(Targets(), (std::vector<VRSObjectCode>{Page(2), Page(1), Page(2)}));
    EXPECT_EQ(bookmarks->GetCurrent(), 1);
}

// The go-to of an empty list has no target, which changes no page.
TEST_F(Bookmarks, APreviousStepOverAnEmptyListGoesToNoneAndLeavesNoCurrent) {
    KeepList();
    // Unlike the state after a clear, a list that was never filled does not silence the step: one
    // go-to is sent, and only then is there no current bookmark.
    Send(VRSActionCode::PreviousBookmark);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{None});
    EXPECT_EQ(bookmarks->GetCurrent(), VRSBookmarks::NoCurrent);
}

TEST_F(Bookmarks, TheGoToIsAPageActionToThePlayerFromNoViewWithSelectorFive) {
    Send(VRSActionCode::AddBookmark, 2);
    Send(VRSActionCode::CurrentBookmark);
    // Asserted rather than expected, since the next line would read past the end of an empty
    // vector.
    ASSERT_EQ(player.gotos.size(), 1u);
    const VRSPlayerGotoPageAction& sent = player.gotos[0];
    EXPECT_EQ(sent.GetReceiverCode(), VRSObjectCode(0, 0, 1));
    EXPECT_EQ(sent.GetActionCode(), VRSActionCode::GotoPage);
    EXPECT_EQ(sent.GetViewCode(), Nowhere);
    EXPECT_EQ(sent.GetPageCode(), Nowhere);
    EXPECT_EQ(sent.GetViewSelector(), VRSObjectCode(0, 0, 5));
    EXPECT_EQ(sent.GetTarget(), Page(2));
}

TEST_F(Bookmarks, EveryBookmarkActionIsTakenAndOtherActionsAreDeclined) {
    // What decides is the type of the action, not its code: a VRSBookmarkAction is taken with a
    // code of any other kind, while a plain VRSObjectAction is declined even with the code
    // AddBookmark.
    EXPECT_TRUE(Send(956));
    EXPECT_TRUE(Send(VRSActionCode::Launch));
    VRSObjectAction other;
    other.SetReceiverCode(VRSObjectCode(0, 1, 0));
    other.SetActionCode(VRSActionCode::AddBookmark);
    EXPECT_FALSE(player.SendActionNow(other));
    // This takes the bookmarks away from the publication, so the fixture's pointer is not to be
    // used in the rest of the test.
    publication->SetActionHandlers(nullptr, nullptr);
    EXPECT_FALSE(Send(VRSActionCode::AddBookmark)) << "with no bookmarks the publication declines";
}

TEST_F(Bookmarks, TheDialogsListBecomesTheBookmarksOnOkOnlyAndTheCurrentIndexStays) {
    KeepList();
    for (int32_t page : {1, 2})
        Send(VRSActionCode::AddBookmark, page);
    // The request holds a copy of the list: emptying it and answering false must leave both
    // bookmarks in place. The page and view in it are those of the action that opened the dialog.
    bookmarks->dialog = [](VRSBookmarkDlg::Request& request) {
        EXPECT_EQ(request.pageCode, Page(3));
        EXPECT_EQ(request.viewCode, MainView);
        request.list.clear();
        return false;
    };
    Send(VRSActionCode::OpenBookmarks, 3);
    EXPECT_EQ(bookmarks->GetList().size(), 2u) << "cancelled";
    bookmarks->dialog = [](VRSBookmarkDlg::Request& request) {
        request.list.pop_back();
        return true;
    };
    Send(VRSActionCode::OpenBookmarks, 3);
    EXPECT_EQ(bookmarks->GetList(), std::vector<VRSObjectCode>{Page(1)});
    // Two adds left the index at 1, and the shorter list taken over from the dialog does not pull
    // it back to 0.
    EXPECT_EQ(bookmarks->GetCurrent(), 1);
    // The current index now lies past the end: the go-to has no target.
    Send(VRSActionCode::CurrentBookmark);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{None});
}

TEST_F(Bookmarks, ARunThatNeverUsesTheBookmarksNeitherReadsNorWritesTheFile) {
    VRSObjectAction other;
    other.SetReceiverCode(VRSObjectCode(0, 1, 0));
    other.SetActionCode(VRSActionCode::AddBookmark);
    // A declined action does not count as use, so letting these bookmarks go in NewRun must not
    // create a file.
    EXPECT_FALSE(player.SendActionNow(other));
    NewRun();
    EXPECT_EQ(GetFileAttributesA(FilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Bookmarks, TheNextRunFindsTheBookmarksOfTheLast) {
    KeepList();
    for (int32_t page : {1, 2, 3})
        Send(VRSActionCode::AddBookmark, page);
    NewRun();
    // An action has to come before the list is looked at, as it is what makes the new bookmarks
    // read their file. The adds left the index at 2, but the file holds only the count and the
    // entries, so the new run begins at 0.
    Send(VRSActionCode::CurrentBookmark);
    EXPECT_EQ(bookmarks->GetList(), (std::vector<VRSObjectCode>{Page(1), Page(2), Page(3)}));
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{Page(1)}) << "a new run starts at the first";
}

TEST_F(Bookmarks, ARunThatDeletesEveryBookmarkLeavesACountOfZero) {
    KeepList();
    for (int32_t page : {1, 2, 3})
        Send(VRSActionCode::AddBookmark, page);
    // Puts the three entries into the file first, so that the clear in the second run has
    // something to remove and its save must overwrite them.
    NewRun();
    Send(VRSActionCode::ClearBookmarks);
    NewRun();
    std::vector<VRSObjectCode> stored;
    VRSBookmarkFile::Read(KTString(FilePath().c_str()), stored);
    EXPECT_TRUE(stored.empty());
    // Reading a missing file also gives an empty list, so the check above cannot tell the two
    // apart without this one.
    EXPECT_NE(GetFileAttributesA(FilePath().c_str()), INVALID_FILE_ATTRIBUTES) << "the file is written with count 0";
    Send(VRSActionCode::CurrentBookmark);
    EXPECT_TRUE(bookmarks->GetList().empty());
}

// The bookmarks dialog itself, answered from inside the test: a bookmark
// whose page is gone keeps an item of its own, so Delete and Go act on the
// entry the item shows.
TEST_F(Bookmarks, TheDialogAddsDeletesAndGoesWhileOpen) {
    // The second entry, page 7, is not in the publication and is shown by its code instead of a
    // name. Page 2 is the page that Add will mark.
    VRSBookmarkDlg::Request request{{Page(1), Page(7)}, Page(2), MainView, publication};
    std::vector<std::string> shown, added, deleted;
    // Starts as true so that the check for false fails if the callback never runs.
    bool addEnabled = true;
    size_t gotosWhileOpen = 0;
    // The callback has to be set up before DoModal, which does not return until the dialog is
    // closed. The steps build on each other: Add appends "Due" at index 2, deleting index 1
    // removes the item of page 7, and index 1 is then "Due", so Go sends page 2.
    DialogAnswerer answerer("Segnalibri", {[&](HWND dialog) {
                                shown = Items(dialog);
                                Click(dialog, IDC_BOOKMARK_ADD);
                                added = Items(dialog);
                                addEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_BOOKMARK_ADD));
                                Select(dialog, 1);
                                Click(dialog, IDC_BOOKMARK_DELETE);
                                deleted = Items(dialog);
                                Select(dialog, 1);
                                Click(dialog, IDC_BOOKMARK_GO);
                                // Counted inside the callback to show that the go-to is sent by
                                // the button itself and not after DoModal has returned.
                                gotosWhileOpen = player.gotos.size();
                            }});
    VRSBookmarkDlg dialog(GetModuleHandleA(nullptr), nullptr, request);
    EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithOK) << "Go closes the dialog with OK";
    EXPECT_EQ(answerer.Answered(), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"Uno", "(0,4,7)"}));
    EXPECT_EQ(added, (std::vector<std::string>{"Uno", "(0,4,7)", "Due"}));
    EXPECT_FALSE(addEnabled);
    EXPECT_EQ(deleted, (std::vector<std::string>{"Uno", "Due"}));
    EXPECT_EQ(gotosWhileOpen, 1u);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{Page(2)});
    EXPECT_EQ(request.list, (std::vector<VRSObjectCode>{Page(1), Page(2)}));
}

TEST_F(Bookmarks, ADoubleClickInTheListGoesAsGoDoes) {
    VRSBookmarkDlg::Request request{{Page(1), Page(3)}, Page(2), MainView, publication};
    // Sends what a list box sends its parent on a double click, with the list's handle as the last
    // parameter. A real double click selects the item first, so the test does that too.
    DialogAnswerer answerer("Segnalibri", {[](HWND dialog) {
                                Select(dialog, 1);
                                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BOOKMARK_LIST, LBN_DBLCLK),
                                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_BOOKMARK_LIST)));
                            }});
    VRSBookmarkDlg dialog(GetModuleHandleA(nullptr), nullptr, request);
    EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithOK);
    EXPECT_EQ(Targets(), std::vector<VRSObjectCode>{Page(3)});
}

// The question is asked each time: Cancel keeps the list, OK empties it.
TEST_F(Bookmarks, DeleteAllAsksItsQuestionFirst) {
    const struct {
        int answer;
        std::vector<std::string> left;
        std::vector<VRSObjectCode> list;
    } cases[] = {{IDCANCEL, {"Uno", "Due"}, {Page(1), Page(2)}}, {IDOK, {}, {}}};
    for (const auto& c : cases) {
        VRSBookmarkDlg::Request request{{Page(1), Page(2)}, Page(3), MainView, publication};
        std::string question;
        std::vector<std::string> left;
        // Both answerers must exist before DoModal. The click on Delete All does not return until
        // the message box is closed, so this callback runs while the other one is still waiting
        // inside its own.
        DialogAnswerer box("Attenzione", {[&](HWND messageBox) {
                               char text[256] = {};
                               // 0xFFFF is the id a message box gives the control that holds its
                               // text.
                               GetDlgItemTextA(messageBox, 0xFFFF, text, sizeof text);
                               question = text;
                               DialogAnswerer::Press(c.answer)(messageBox);
                           }});
        DialogAnswerer answerer("Segnalibri", {[&](HWND dialog) {
                                    Click(dialog, IDC_BOOKMARK_DELETE_ALL);
                                    left = Items(dialog);
                                    // The dialog ends with OK in both cases, so a difference in
                                    // the list can come only from the answer to the question.
                                    DialogAnswerer::Press(IDOK)(dialog);
                                }});
        VRSBookmarkDlg dialog(GetModuleHandleA(nullptr), nullptr, request);
        EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithOK);
        EXPECT_EQ(box.Answered(), 1u) << c.answer;
        // The byte E8 is the accented e of the Windows code page 1252. The space after it ends the
        // escape, which would otherwise take in the c of the next word as a hexadecimal digit.
        EXPECT_EQ(question, "Si \xe8 certi di voler cancellare tutti i segnalibri?");
        EXPECT_EQ(left, c.left) << c.answer;
        EXPECT_EQ(request.list, c.list) << c.answer;
    }
}

TEST_F(Bookmarks, CancelLeavesTheRequestsListAsItWas) {
    VRSBookmarkDlg::Request request{{Page(1)}, Page(2), MainView, publication};
    DialogAnswerer answerer("Segnalibri", {[](HWND dialog) {
                                // Add changes the dialog's own list; the request's list is
                                // replaced only when the dialog ends with OK.
                                Click(dialog, IDC_BOOKMARK_ADD);
                                DialogAnswerer::Press(IDCANCEL)(dialog);
                            }});
    VRSBookmarkDlg dialog(GetModuleHandleA(nullptr), nullptr, request);
    EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithCancel);
    EXPECT_EQ(request.list, std::vector<VRSObjectCode>{Page(1)});
}

// Add, disabled once its page is listed, does not keep the keyboard: the
// next button takes it, so the dialog still answers keys.
TEST_F(Bookmarks, AddHandsTheKeyboardOnAsItIsDisabled) {
    VRSBookmarkDlg::Request request{{Page(1)}, Page(2), MainView, publication};
    HWND focused = nullptr;
    HWND deleteButton = nullptr;
    bool addHadTheKeyboard = false;
    DialogAnswerer answerer("Segnalibri", {[&](HWND dialog) {
                                HWND add = GetDlgItem(dialog, IDC_BOOKMARK_ADD);
                                // Click sends a command without moving the focus, so Add is given
                                // the keyboard by hand, as a real click would do.
                                SetFocus(add);
                                addHadTheKeyboard = GetFocus() == add;
                                Click(dialog, IDC_BOOKMARK_ADD);
                                // Read while the dialog is open, since its windows are gone once
                                // DoModal returns. The handles are only compared afterwards.
                                focused = GetFocus();
                                deleteButton = GetDlgItem(dialog, IDC_BOOKMARK_DELETE);
                                DialogAnswerer::Press(IDOK)(dialog);
                            }});
    VRSBookmarkDlg dialog(GetModuleHandleA(nullptr), nullptr, request);
    EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithOK);
    // If Add never had the keyboard, the check below would say nothing about handing it on.
    ASSERT_TRUE(addHadTheKeyboard);
    EXPECT_EQ(focused, deleteButton);
}
