/*
 * Checks how a launch action turns into a started program, at three depths. One table calls
 * VRSLaunchManager::ResolvePath directly over fake drives. The LaunchManager fixture sends actions
 * through a player to a manager whose shell call is overridden, so its arguments can be compared.
 * LaunchingForReal puts the real manager in its place and reads back what the started program
 * wrote to a file. A launch changes the current folder of the whole process, so the fixture saves
 * it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSLaunchAction.h"
#include "core/publication/VRSPlayerPublication.h"
#include "presentation/services/VRSLaunchManager.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/HtmlAssociation.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestPlayer.h"
#include "vrsfile/VRSFileManager.h"

namespace {

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// Fills only the three members that place a file; tests that need parameters or the quit byte set
// those on the returned value.
VRSLaunchAction::Properties Launch(const char* location, const char* folder, const char* file) {
    VRSLaunchAction::Properties launch;
    launch.location = location;
    launch.folder = folder;
    launch.file = file;
    return launch;
}

// A launch manager whose shell keeps what it is asked to open and answers
// `result`.
class TestLaunchManager : public VRSLaunchManager {
public:
    using VRSLaunchManager::VRSLaunchManager;

    // The current folder is sampled inside the shell call, which proves that it was changed before
    // the program would start and not merely by the end of the launch.
    struct Opened {
        std::string file;
        std::string parameters;
        int32_t show;
        std::string currentFolder;
    };
    std::vector<Opened> opened;
    // Above 32, the Windows sign of a successful ShellExecute, so a launch counts as started
    // unless a test sets a lower value.
    intptr_t result = 42;

protected:
    intptr_t ShellOpen(const KTString& file, const KTString& parameters, int32_t show) override {
        opened.push_back({Std(file), Std(parameters), show, CurrentFolder()});
        return result;
    }
};

} // namespace

TEST(LaunchManagerTest, TheLocationWordPlacesTheFile) {
    const struct {
        VRSLaunchAction::Properties launch;
        const char* cdRoms;
        const char* path; // null: none
    } cases[] = {
        {Launch("PUBDIR", "docs", "a.pdf"), "F", "C:\\PUB\\docs\\a.pdf"},
        {Launch("PUBDIR", "docs\\", "a.pdf"), "F", "C:\\PUB\\docs\\a.pdf"},
        {Launch("PUBDIR", "", "a.pdf"), "F", "C:\\PUB\\a.pdf"},
        {Launch("CDROM", "D:\\SETUP\\", "install.exe"), "F", "F:\\SETUP\\install.exe"},
        {Launch("CDROM", "\\SETUP\\", "install.exe"), "F", "F:\\SETUP\\install.exe"},
        {Launch("CDROM", "S", "install.exe"), "F", "F:\\Sinstall.exe"},
        {Launch("CDROM", "", "install.exe"), "F", "F:\\install.exe"},
        {Launch("CDROM", "D:\\SETUP\\", "install.exe"), "", nullptr},
        {Launch("", "", "readme.txt"), "F", "\\readme.txt"},
        // No separator is put in after a folder without its final backslash.
        {Launch("", "C:\\APPS", "x.exe"), "F", "C:\\APPSx.exe"},
        // The word is compared with its case.
        {Launch("cdrom", "D:\\SETUP\\", "install.exe"), "F", "D:\\SETUP\\install.exe"},
        {Launch("Pubdir", "docs\\", "a.pdf"), "F", "docs\\a.pdf"},
        {Launch("PUBDIR", "docs", ""), "F", nullptr},
    };
    for (const auto& c : cases) {
        // Declared before the file manager built on it, so that it is destroyed after it.
        const FakeDrives drives("CDF", c.cdRoms);
        VRSFileManager files(drives);
        // PUBDIR joins the folder to this one and adds a missing separator, so docs gives
        // C:\PUB\docs\a.pdf. CDROM adds none after its folder: S gives F:\Sinstall.exe.
        files.SetPublicationFolder(KTString("C:\\PUB\\"));
        // A resolve that answers true without writing the path would leave this text and fail the
        // comparison.
        KTString path("untouched");
        const bool resolved = VRSLaunchManager::ResolvePath(c.launch, &files, path);
        const std::string description = std::string(c.launch.location.CStr()) + " \"" + c.launch.folder.CStr() +
                                        "\" " + c.launch.file.CStr() + " CD-ROM \"" + c.cdRoms + "\"";
        EXPECT_EQ(resolved, c.path != nullptr) << description;
        // Both are tested because a mismatch above does not end the round, and a null expected
        // path must not reach the string comparison.
        if (resolved && c.path) {
            EXPECT_EQ(Std(path), c.path) << description;
        }
    }
}

// A player with a publication in a temporary folder, whose launch manager
// never reaches the shell.
class LaunchManager : public testing::Test {
protected:
    // The current folder is saved first, before a launch can change it. The process id in the
    // folder's name keeps test programs running at the same time apart.
    LaunchManager() : savedFolder(CurrentFolder()) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "vrslaunch" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        publication = new VRSPlayerPublication(MakeClassCode(0, 1), 0);
        // Given the path of a file, not of a folder: launches are expected to run in the folder
        // that would hold ATLAS.VRS.
        publication->SetFolder((folder + "\\ATLAS.VRS").c_str());
        manager = new TestLaunchManager(*publication);
        publication->SetActionHandlers(manager, nullptr);
        player.SetPublication(publication);
    }
    ~LaunchManager() override {
        // Must come before the removal: Windows does not remove a folder that is the current
        // folder of a process, and a launch leaves this one current.
        SetCurrentDirectoryA(savedFolder.c_str());
        // Removes the folder only when it is empty, so a derived fixture has to delete its own
        // files in its destructor, which runs before this one.
        RemoveDirectoryA(folder.c_str());
    }

    // The answer tells whether the action was taken, not whether anything was opened: a launch
    // whose file has no place still gives true. The receiver code 0, 1, 0 matches the class code
    // 0, 1 the publication was created with.
    bool Send(int32_t actionCode, const VRSLaunchAction::Properties& launch) {
        VRSLaunchAction action;
        action.SetReceiverCode(VRSObjectCode(0, 1, 0));
        action.SetActionCode(actionCode);
        action.GetProperties() = launch;
        return player.SendActionNow(action);
    }

    std::string savedFolder;
    std::string folder;
    TestPlayer player;
    VRSPlayerPublication* publication;
    TestLaunchManager* manager;
};

TEST_F(LaunchManager, ALaunchOpensTheFileWithItsParametersFromThePublicationsFolder) {
    VRSLaunchAction::Properties launch = Launch("", "C:\\APPS\\", "x.exe");
    launch.parameters = "/a /b";
    EXPECT_TRUE(Send(VRSActionCode::Launch, launch));
    ASSERT_EQ(manager->opened.size(), 1u);
    EXPECT_EQ(manager->opened[0].file, "C:\\APPS\\x.exe");
    EXPECT_EQ(manager->opened[0].parameters, "/a /b");
    EXPECT_EQ(manager->opened[0].show, SW_SHOWNORMAL);
    char expected[MAX_PATH] = {};
    // Brings the temporary path into its full form, as its text need not be spelled like the
    // current folder. The comparison ignores case, as Windows paths do.
    GetFullPathNameA(folder.c_str(), MAX_PATH, expected, nullptr);
    EXPECT_STRCASEEQ(manager->opened[0].currentFolder.c_str(), expected);
    EXPECT_STRCASEEQ(CurrentFolder().c_str(), expected) << "the folder is left changed";
}

TEST_F(LaunchManager, TheQuitByteEndsThePlayerOnlyAfterASuccessfulStart) {
    const struct {
        uint8_t quit;
        // 33 and 32 lie on either side of the shell's limit for success: with the quit byte set,
        // 33 gives one exit request and 32 gives none.
        intptr_t result;
        int32_t exits;
    } cases[] = {{1, 33, 1}, {1, 32, 0}, {1, 2, 0}, {0, 42, 0}};
    for (const auto& c : cases) {
        // One player serves all rows, so without the reset the exit of the first row would still
        // be counted in the second.
        player.exitRequests = 0;
        player.log.clear();
        manager->result = c.result;
        VRSLaunchAction::Properties launch = Launch("", "", "x.exe");
        launch.quitAfterLaunch = c.quit;
        Send(VRSActionCode::Launch, launch);
        EXPECT_EQ(player.exitRequests, c.exits) << "quit " << int(c.quit) << " result " << c.result;
    }
}

TEST_F(LaunchManager, AFileWithoutAPlaceIsNotOpened) {
    // The test player has no file manager: nothing resolves on the disc.
    EXPECT_TRUE(Send(VRSActionCode::Launch, Launch("CDROM", "", "install.exe")));
    EXPECT_TRUE(Send(VRSActionCode::Launch, Launch("", "C:\\", "")));
    EXPECT_TRUE(manager->opened.empty());
}

// The two refusals differ: the first action has the launch type but another code, the second has
// the Launch code but is a plain VRSObjectAction.
TEST_F(LaunchManager, OnlyTheTwoLaunchCodesAreTaken) {
    EXPECT_FALSE(Send(VRSActionCode::AddBookmark, Launch("", "", "x.exe")));
    VRSObjectAction plain;
    plain.SetReceiverCode(VRSObjectCode(0, 1, 0));
    plain.SetActionCode(VRSActionCode::Launch);
    EXPECT_FALSE(player.SendActionNow(plain));
    EXPECT_TRUE(manager->opened.empty());
}

TEST_F(LaunchManager, AnAddressOpensAsOneArgumentOfTheAssociatedProgram) {
    // Only the quoted path is used from this command. Neither -nohome nor the %1 shows up in the
    // recorded parameters, which hold just the address.
    const HtmlAssociation association("\"C:\\Program Files\\Some-Browser\\b.exe\" -nohome \"%1\"");
    EXPECT_TRUE(Send(VRSActionCode::OpenWebAddress, Launch("", "", "http://example.com/a b")));
    // Refused, yet answered with true, so only the single entry in the opened list shows that
    // nothing was started for it.
    EXPECT_TRUE(Send(VRSActionCode::OpenWebAddress, Launch("", "", "http://example.com/\" -evil")));
    ASSERT_EQ(manager->opened.size(), 1u) << "an address holding a double quote is refused";
    EXPECT_EQ(manager->opened[0].file, "C:\\Program Files\\Some-Browser\\b.exe");
    EXPECT_EQ(manager->opened[0].parameters, "\"http://example.com/a\"");
    EXPECT_EQ(manager->opened[0].show, SW_SHOW);
}

namespace {

// The folder of this test program.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// What record_launch wrote: its command line and its current folder; empty
// when it wrote nothing in time.
std::vector<std::string> WaitForRecord(const std::string& path) {
    // 400 rounds of 50 ms give the started program about 20 seconds.
    for (int waited = 0; waited < 400; ++waited) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::vector<std::string> lines;
            std::FILE* file = std::fopen(path.c_str(), "rb");
            // A line of more than 4095 characters would come back as two entries and upset the
            // callers' count of two lines.
            char line[4096];
            while (file && std::fgets(line, sizeof line, file))
                lines.push_back(std::string(line, std::strcspn(line, "\n")));
            if (file)
                std::fclose(file);
            return lines;
        }
        Sleep(50);
    }
    return {};
}

// The size is compared first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// The real launch manager starts a real program: record_launch of the e2e
// programs, copied into a folder whose name holds a blank and a "-", writes
// down how it was started.
class LaunchingForReal : public LaunchManager {
protected:
    LaunchingForReal()
        : programFolder(folder + "\\launch me-now\\"), program(programFolder + "record launch.exe"),
          record(folder + "\\record.txt") {
        CreateDirectoryA(programFolder.c_str(), nullptr);
        // The copy's result is not looked at here; tests that need the program assert that it
        // exists before they launch it.
        CopyFileA((ProgramFolder() + "..\\e2e\\record_launch.exe").c_str(), program.c_str(), FALSE);
        // A started program inherits the environment of this process, so this has to be set before
        // the launch for the record to land where the test waits for it.
        environment.Set("VRS_LAUNCH_RECORD", record);
        // From here on launches no longer reach the recording manager of the base fixture, so
        // these tests look at the record file instead of manager->opened.
        publication->SetActionHandlers(new VRSLaunchManager(*publication), nullptr);
    }
    // Both files go before the folder that holds the program, and the base destructor then finds
    // its own folder empty.
    ~LaunchingForReal() override {
        DeleteFileA(record.c_str());
        DeleteFileA(program.c_str());
        RemoveDirectoryA(programFolder.c_str());
    }

    ScopedEnvironment environment;
    // Has to stay declared before program, which is built from it: members are initialised in the
    // order of their declaration.
    std::string programFolder;
    std::string program;
    std::string record;
};

TEST_F(LaunchingForReal, AProgramStartsInThePublicationsFolderWithItsParametersAndThePlayerEnds) {
    ASSERT_NE(GetFileAttributesA(program.c_str()), INVALID_FILE_ATTRIBUTES) << "no record_launch.exe";
    VRSLaunchAction::Properties launch = Launch("", programFolder.c_str(), "record launch.exe");
    launch.parameters = "one \"two words\"";
    launch.quitAfterLaunch = 1;
    EXPECT_TRUE(Send(VRSActionCode::Launch, launch));
    const std::vector<std::string> recorded = WaitForRecord(record);
    ASSERT_EQ(recorded.size(), 2u) << "record_launch did not run";
    // Only the end is compared, which leaves open how the program's own path is written at the
    // front of the command line.
    EXPECT_TRUE(EndsWith(recorded[0], " one \"two words\"")) << recorded[0];
    char expected[MAX_PATH] = {};
    GetFullPathNameA(folder.c_str(), MAX_PATH, expected, nullptr);
    EXPECT_STRCASEEQ(recorded[1].c_str(), expected);
    EXPECT_EQ(player.exitRequests, 1);
}

// Here the shell itself reports the failure; the action still counts as taken, but the quit byte
// must have no effect.
TEST_F(LaunchingForReal, AProgramThatIsNotThereKeepsThePlayer) {
    VRSLaunchAction::Properties launch = Launch("", programFolder.c_str(), "no such program.exe");
    launch.quitAfterLaunch = 1;
    EXPECT_TRUE(Send(VRSActionCode::Launch, launch));
    EXPECT_EQ(player.exitRequests, 0);
}

// The association's command names the program by a quoted path holding a
// blank and a "-", followed by options: the program gets the address, cut
// at its blank, as one quoted argument.
TEST_F(LaunchingForReal, AnAddressOpensInTheProgramOfTheHtmAssociation) {
    ASSERT_NE(GetFileAttributesA(program.c_str()), INVALID_FILE_ATTRIBUTES) << "no record_launch.exe";
    const HtmlAssociation association("\"" + program + "\" -nohome \"%1\"");
    EXPECT_TRUE(Send(VRSActionCode::OpenWebAddress, Launch("", "", "http://example.com/a b")));
    const std::vector<std::string> recorded = WaitForRecord(record);
    ASSERT_EQ(recorded.size(), 2u) << "record_launch did not run";
    EXPECT_NE(recorded[0].find("record launch.exe"), std::string::npos) << recorded[0];
    EXPECT_TRUE(EndsWith(recorded[0], " \"http://example.com/a\"")) << recorded[0];
    EXPECT_EQ(recorded[0].find("-nohome"), std::string::npos) << recorded[0];
}
