/*
 * Checks how a browser object without a control completes addresses and when it passes them to the
 * system browser. Addresses are tested by calling ResolveAddress directly; commands go through
 * Send, which wraps them in an action and hands it to ReceiveAction. TestBrowser catches the
 * resulting shell opens in a list, and the player counts the questions put to the reader. A test
 * that expects an open keeps an HtmlAssociation alive while it sends, because the program is taken
 * from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSBrowserAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "objects/browser/VRSPlayerBrowser.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/HtmlAssociation.h"
#include "tests/support/TestPlayer.h"
#include "vrsfile/VRSFileManager.h"

namespace {

constexpr const char* PublicationFolder = "C:\\PUB\\";

// A browser whose shell opens are noted instead of made.
class TestBrowser : public VRSPlayerBrowser {
public:
    TestBrowser() : VRSPlayerBrowser(MakeClassCode(1, 17), 1) {}

    struct Opened {
        std::string program;
        std::string parameters;
    };
    std::vector<Opened> opened;

protected:
    // Takes the place of the real open, so no program starts during a test; the strings are copied
    // and stay readable after the call.
    void ShellOpen(const KTString& program, const KTString& parameters) override {
        opened.push_back({program.CStr(), parameters.CStr()});
    }
};

// A player whose file manager knows the publication's folder and a CD-ROM
// drive E:, and a browser on no view: it never has a control.
class Browser : public testing::Test {
protected:
    Browser() {
        files.SetPublicationFolder(PublicationFolder);
        player.fileManager = &files;
    }

    // Also checks that the browser reports the action as handled, whether or not anything was
    // opened.
    void Send(uint8_t command, const char* address, uint32_t mode) {
        VRSBrowserAction action;
        action.SetActionCode(VRSActionCode::BrowserCommand);
        action.GetProperties().command = command;
        action.GetProperties().address = address;
        action.GetProperties().addressMode = mode;
        VRSActionContext context(player, action);
        EXPECT_TRUE(browser.ReceiveAction(action, context));
    }

    TestPlayer player;
    // Must stay declared before files, whose constructor takes it: members are built in the order
    // of their declaration.
    FakeDrives drives{"CE", "E"};
    VRSFileManager files{drives};
    TestBrowser browser;
};

} // namespace

TEST_F(Browser, AddressesAreCompletedByTheirModeUnlessTheyStartWithAScheme) {
    player.GetVariables()->FindOrCreate("ADDRESS").SetString("news\\today.htm");
    player.GetVariables()->FindOrCreate("BLANK").SetString("");
    browser.GetProperties()->url = "start.htm";
    // Mode 0 leaves the address alone. Mode 1 keeps the path but puts it on the CD-ROM drive, so
    // C:\dir\f.htm becomes E:\dir\f.htm. Mode 2 keeps only the file name, so dir\f.htm becomes
    // C:\PUB\f.htm, and 7 gives the same result. A single letter before the colon is a drive, not
    // a scheme. An empty address takes the record's url, and variable names match in either case.
    const struct {
        const char* given;
        bool fromVariable;
        uint32_t mode;
        const char* expected;
    } cases[] = {
        {"HTTP://example.com/a.htm", false, 1, "HTTP://example.com/a.htm"},
        {"HTTP://example.com/a.htm", false, 2, "HTTP://example.com/a.htm"},
        {"ftp:files", false, 2, "ftp:files"},
        {"https://example.com/", false, 2, "https://example.com/"},
        {"mailto:someone@example.com", false, 1, "mailto:someone@example.com"},
        {"ms-help.v2+x:topic", false, 2, "ms-help.v2+x:topic"},
        {"E:f.htm", false, 2, "C:\\PUB\\f.htm"},
        {"dir\\f.htm", false, 0, "dir\\f.htm"},
        {"dir\\f.htm", false, 1, "E:\\dir\\f.htm"},
        {"C:\\dir\\f.htm", false, 1, "E:\\dir\\f.htm"},
        {"dir\\f.htm", false, 2, "C:\\PUB\\f.htm"},
        {"C:\\dir\\f.htm", false, 7, "C:\\PUB\\f.htm"},
        {"", false, 2, "C:\\PUB\\start.htm"},
        {"address", true, 2, "C:\\PUB\\today.htm"},
        {"NOSUCH", true, 0, ""},
        {"BLANK", true, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(browser.ResolveAddress(c.given, c.fromVariable, c.mode).CStr()), c.expected)
            << c.given << " mode " << c.mode;
}

// Without the control, a go hands the whole address, blanks and all, to the
// program of the ".htm" association as its one argument, when the record
// allows it; an address that could add arguments of its own is refused.
TEST_F(Browser, WithoutTheControlAnAddressGoesToTheSystemBrowserAsOneArgument) {
    const HtmlAssociation association("\"C:\\Program Files\\Some-Browser\\b.exe\" -nohome \"%1\"");
    Send(VRSBrowserAction::Navigate, "my pages\\a.htm", 2);
    EXPECT_TRUE(browser.opened.empty()) << "the record does not ask for the system browser";

    browser.GetProperties()->systemBrowserFallback = 1;
    Send(VRSBrowserAction::Navigate, "my pages\\a b.htm", 2);
    // The quote would close the argument early and turn the rest into a second one.
    Send(VRSBrowserAction::Navigate, "http://example.com/\" -evil", 0);
    // Even when quoted, a leading dash would be read as a switch by the program.
    Send(VRSBrowserAction::Navigate, "-new-window", 0);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0].program, "C:\\Program Files\\Some-Browser\\b.exe");
    // Only the address is passed on, without the association's -nohome; mode 2 has dropped the
    // folder "my pages".
    EXPECT_EQ(browser.opened[0].parameters, "\"C:\\PUB\\a b.htm\"");
    EXPECT_FALSE(browser.IsAttached());
}

TEST_F(Browser, TheReaderIsAskedBeforeEveryConnectionWhenTheRecordSaysSo) {
    const HtmlAssociation association("b.exe %1");
    browser.GetProperties()->systemBrowserFallback = 1;
    browser.GetProperties()->askBeforeConnecting = 1;
    Send(VRSBrowserAction::Navigate, "http://example.com/", 0);
    EXPECT_EQ(player.internetQuestions, 1);
    EXPECT_TRUE(browser.opened.empty());
    player.internetAnswer = true;
    Send(VRSBrowserAction::Navigate, "http://example.com/", 0);
    // The yes covers one connection only: the second go asks again, although the address is the
    // same.
    EXPECT_EQ(player.internetQuestions, 2);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0].program, "b.exe");
}

// Commands other than a go do nothing without a control, and every command
// counts as handled.
TEST_F(Browser, CommandsWithoutAControlDoNothing) {
    // With the fallback on, an empty list shows that the commands themselves open nothing, not
    // that the record forbids it.
    browser.GetProperties()->systemBrowserFallback = 1;
    for (uint8_t command : {2, 3, 4, 5, 6, 7, 255})
        Send(command, "http://example.com/", 0);
    EXPECT_TRUE(browser.opened.empty());
    EXPECT_FALSE(browser.IsBusy());
}
