/*
 * Runs the action that stores information and checks what ends up in the target variable, the
 * target file and the current folder. A fixture case fills a Properties, passes it through Store
 * to the player's score manager, and reads the outcome back with Value and Bytes. The current
 * folder and the environment belong to the whole process, so the fixture saves both before a case
 * changes them. Files are written and read here in binary, which keeps the line ends that the
 * action produces visible to the comparisons.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/state/VRSInformationStore.h"
#include "core/state/VRSSaveInformationDialog.h"
#include "core/state/VRSScoreManager.h"
#include "core/state/VRSStoreInfoObjectAction.h"
#include "core/state/VRSTextFile.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/TestPlayer.h"

namespace {

using Properties = VRSStoreInfoObjectAction::Properties;

// The order counts: the case on the temporary folder unsets these from the front and expects the
// next one to take over.
const char* const FolderVariables[] = {"TMP", "TEMP", "TMPDIR"};

// The text is copied because a later _putenv may invalidate the pointer that getenv returns. An
// unset variable gives nullopt, which the fixture's destructor turns into an empty value, so the
// variable is unset again.
std::optional<std::string> GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// An empty value takes the variable out of the run time's environment.
void SetEnvironment(const char* name, const std::string& value) { _putenv((std::string(name) + "=" + value).c_str()); }

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// Binary mode keeps "\r\n" as two bytes. A file that does not open gives an empty string, the same
// as an empty file, so a comparison with "" does not prove that the file exists.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on. Earlier content is truncated.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Copies by length instead of stopping at the first zero byte, so a stray zero inside the text
// would show up in a comparison.
std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

// A player whose publication lies in a folder of its own, beside a folder
// that TMP names; the current folder and the three folder variables are put
// back, and both folders removed, after each case.
class StoreInformation : public testing::Test {
protected:
    StoreInformation() : savedFolder(CurrentFolder()) {
        for (const char* name : FolderVariables)
            savedVariables.push_back(GetEnvironment(name));
        char temp[MAX_PATH] = {};
        // GetTempPathA looks at TMP itself, so the root has to be worked out before TMP is pointed
        // to a folder below it. The path it gives ends in a backslash, which is why the name
        // follows directly.
        GetTempPathA(MAX_PATH, temp);
        root = std::string(temp) + "vrsstore" + std::to_string(GetCurrentProcessId()) + "\\";
        // Wine hands out the same process numbers again: a run that was cut
        // short may have left the folders behind.
        for (const char* name : {"book", "tmp"})
            RemoveFolder(root + name + "\\");
        // CreateDirectoryA makes one level at a time, so the root must exist before MakeFolder
        // adds to it.
        CreateDirectoryA(root.c_str(), nullptr);
        publicationFolder = MakeFolder("book");
        temporaryFolder = MakeFolder("tmp");
        SetEnvironment("TMP", temporaryFolder);
        auto* publication = new VRSPlayerPublication(MakeClassCode(0, 1), 0);
        // The path names a file inside the folder, though no such file is written; the cases
        // expect relative names to be resolved in the folder that holds it.
        publication->SetFolder((publicationFolder + "book.vrs").c_str());
        player.SetPublication(publication);
    }
    ~StoreInformation() override {
        // Storing to a file moves the process into the target's folder, and Windows does not
        // remove a folder that is some process's current one. Stepping out therefore comes before
        // the removals.
        SetCurrentDirectoryA(savedFolder.c_str());
        for (size_t i = 0; i < std::size(FolderVariables); ++i)
            SetEnvironment(FolderVariables[i], savedVariables[i].value_or(""));
        // The subfolders go before the root, because RemoveDirectoryA takes away empty folders and
        // nothing else.
        for (const std::string& folder : made)
            RemoveFolder(folder);
        RemoveDirectoryA(root.c_str());
    }

    // The returned path ends in a backslash, so callers append file names directly. Recording it
    // in made is what gets the folder removed after the case.
    std::string MakeFolder(const std::string& name) {
        const std::string folder = root + name + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        made.push_back(folder);
        return folder;
    }
    // Works one level deep: DeleteFileA fails on "." and "..", which the search also returns, and
    // on subfolders, and the loop simply goes on. A folder that does not exist gives no search
    // handle and passes without effect.
    static void RemoveFolder(const std::string& folder) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((folder + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            // An open search keeps the folder in use, so it is closed before the folder is
            // removed.
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }
    // The directory flag leaves out ".", ".." and subfolders. A missing folder counts as 0, like
    // an empty one.
    static int FileCount(const std::string& folder) {
        int count = 0;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        do
            count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        while (FindNextFileA(search, &found));
        FindClose(search);
        return count;
    }

    // Builds a new action for each call and assigns the properties to it, so a case can change a
    // few fields of its own Properties and store again. The result is what ReceiveAction returns.
    bool Store(const Properties& properties) {
        VRSStoreInfoObjectAction action;
        action.SetActionCode(VRSActionCode::StoreInformation);
        action.GetProperties() = properties;
        VRSActionContext context(player, action);
        return player.GetScoreManager()->ReceiveAction(action, context);
    }
    VRSVariableList& Variables() { return *player.GetVariables(); }
    // "(none)" tells a variable that does not exist from one that holds empty text; the cases rely
    // on this difference.
    std::string Value(const char* name) {
        VRSVariable* variable = Variables().Find(name);
        return variable ? Std(variable->GetString()) : "(none)";
    }

    TestPlayer player;
    std::string savedFolder;
    std::vector<std::optional<std::string>> savedVariables;
    std::string root;
    std::vector<std::string> made;
    std::string publicationFolder;
    std::string temporaryFolder;
};

// How the text is read depends on the kind: as literal text, as an expression or program, or as
// the name of a variable or file. The target fields keep their defaults until the case sets them.
Properties Source(uint8_t kind, const char* text) {
    Properties properties;
    properties.sourceKind = kind;
    properties.sourceText = text;
    return properties;
}

// The current folder as GetCurrentDirectory gives it, without the last separator.
std::string AsCurrent(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

} // namespace

TEST_F(StoreInformation, AFileReadInTextModeEndsWhereItsTextEnds) {
    std::string crlf;
    std::string expected;
    // The text gets shorter when read: these 2000 lines take 20890 bytes in the file but 18890
    // characters once each "\r\n" has become "\n". A reader that took the file size as the text
    // length would leave 2000 surplus characters at the end.
    for (int line = 0; line < 2000; ++line) {
        crlf += "line " + std::to_string(line) + "\r\n";
        expected += "line " + std::to_string(line) + "\n";
    }
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"short.txt", "one\r\ntwo\r\n\r\nend", "one\ntwo\n\nend"},
        {"long.txt", crlf, expected},
        {"empty.txt", "", ""},
    };
    for (const auto& c : cases) {
        WriteBytes(publicationFolder + c.name, c.bytes);
        Properties properties = Source(VRSStoreInfoObjectAction::SourceFile, c.name);
        properties.targetVariable = "got";
        properties.replace = true;
        EXPECT_TRUE(Store(properties));
        const std::string got = Value("got");
        EXPECT_EQ(got.size(), c.text.size()) << c.name;
        // Comparing inside EXPECT_TRUE keeps the long text out of a failure message, which shows
        // the last 12 characters instead. The minimum stops the offset from wrapping below zero
        // when the text is shorter than that.
        EXPECT_TRUE(got == c.text) << c.name << " ends in \"" << got.substr(got.size() - std::min<size_t>(got.size(), 12)) << "\"";
        EXPECT_EQ(CurrentFolder(), AsCurrent(publicationFolder)) << "the current folder stays changed";
    }
}

TEST_F(StoreInformation, TheSourceKinds) {
    Variables().FindOrCreate("answer").SetString("42");
    Variables().FindOrCreate("file").SetString("named.txt");
    WriteBytes(temporaryFolder + "named.txt", "from\r\nfile");
    const struct {
        Properties source;
        const char* text;
    } cases[] = {
        {Source(VRSStoreInfoObjectAction::SourceText, "plain"), "plain"},
        {Source(VRSStoreInfoObjectAction::SourceVariable, "answer"), "42"},
        {Source(VRSStoreInfoObjectAction::SourceVariable, "nobody"), ""},
        {Source(VRSStoreInfoObjectAction::SourceExpression, "answer + 1"), "43"},
        {Source(VRSStoreInfoObjectAction::SourceFile, "missing.txt"), ""},
        {Source(9, "unknown kind"), ""},
    };
    for (const auto& c : cases) {
        Properties properties = c.source;
        properties.targetVariable = "got";
        // Replacing makes the rows independent: after "42" the row for "nobody" must give "", not
        // the text left by the row before.
        properties.replace = true;
        EXPECT_TRUE(Store(properties));
        EXPECT_EQ(Value("got"), c.text) << c.source.sourceText.CStr();
    }
    EXPECT_EQ(Value("nobody"), "") << "the variable named is made";

    // Here "file" is a variable's name: its value "named.txt" is the file to open, and the flag
    // below has it looked for in the temporary folder.
    Properties byVariable = Source(VRSStoreInfoObjectAction::SourceFile, "file");
    byVariable.sourceNamedByVariable = true;
    byVariable.sourceInTemporaryFolder = true;
    byVariable.targetVariable = "got";
    byVariable.replace = true;
    Store(byVariable);
    EXPECT_EQ(Value("got"), "from\nfile");
}

TEST_F(StoreInformation, AProgramSetsItsVariablesAndStoresNothing) {
    Properties properties = Source(VRSStoreInfoObjectAction::SourceProgram, "a = 1; b = a + 1");
    properties.targetFile = "program.txt";
    properties.targetVariable = "got";
    properties.replace = true;
    EXPECT_TRUE(Store(properties));
    EXPECT_EQ(Value("a"), "1");
    EXPECT_EQ(Value("b"), "2");
    // Both targets are filled in above, yet "got" is not even created: running a program has its
    // effect through its own assignments.
    EXPECT_EQ(Value("got"), "(none)");
    EXPECT_FALSE(Exists(publicationFolder + "program.txt"));
    EXPECT_FALSE(Exists(temporaryFolder + "program.txt"));
}

TEST_F(StoreInformation, AppendingAddsAtTheEndAndReplacingStartsAnew) {
    // The field replace keeps its default at first, so the second store appends. The variable
    // holds "\n" where the file gets "\r\n", because the file is written in text mode.
    Properties properties = Source(VRSStoreInfoObjectAction::SourceText, "one\n");
    properties.targetFile = "out.txt";
    properties.targetInTemporaryFolder = true;
    properties.targetVariable = "got";
    Store(properties);
    properties.sourceText = "two\n";
    Store(properties);
    EXPECT_EQ(Bytes(temporaryFolder + "out.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(Value("got"), "one\ntwo\n");
    EXPECT_EQ(CurrentFolder(), AsCurrent(temporaryFolder));

    properties.replace = true;
    properties.sourceText = "three";
    Store(properties);
    EXPECT_EQ(Bytes(temporaryFolder + "out.txt"), "three");
    EXPECT_EQ(Value("got"), "three");
    EXPECT_EQ(FileCount(temporaryFolder), 1) << "no new file left beside it";
}

TEST_F(StoreInformation, TheTargetFileCanBeNamedByAVariableInThePublicationsFolder) {
    Variables().FindOrCreate("where").SetString("chosen.txt");
    Properties properties = Source(VRSStoreInfoObjectAction::SourceText, "text");
    properties.targetFile = "where";
    properties.targetNamedByVariable = true;
    properties.replace = true;
    Store(properties);
    EXPECT_EQ(Bytes(publicationFolder + "chosen.txt"), "text");
    EXPECT_EQ(CurrentFolder(), AsCurrent(publicationFolder));
}

TEST_F(StoreInformation, AFileThatDoesNotOpenIsPassedOver) {
    // The order of the two rounds matters. Appending to the variable that does not exist yet gives
    // "lost", and replacing then gives "lost" again; the other way round the append would give
    // "lostlost".
    for (bool replace : {false, true}) {
        Properties properties = Source(VRSStoreInfoObjectAction::SourceText, "lost");
        properties.targetFile = "no such folder\\out.txt";
        properties.targetVariable = "got";
        properties.replace = replace;
        EXPECT_TRUE(Store(properties)) << replace;
        EXPECT_EQ(Value("got"), "lost") << "the variable is written first";
        EXPECT_EQ(FileCount(publicationFolder), 0) << replace;
    }
}

TEST(TextFile, AReplacementThatFailsPartWayKeepsTheOldContent) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "vrsreplace" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "kept.txt";
    WriteBytes(path, "what it held");
    // The callback writes the new content and reports success by its result. Returning false after
    // a partial write must discard what was written and leave the file at path as it was.
    const bool replaced = VRSTextFile::ReplaceWith(path.c_str(), [](std::FILE* file) {
        std::fputs("half of it", file);
        return false;
    });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Bytes(path), "what it held");
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    // Removing a folder succeeds when it is empty, so this also proves that no partly written file
    // stayed behind.
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str())) << "the new file is gone too";
}

// Each of the three in turn goes; the folder the first one left names takes
// the file, and "c:\" is the folder when none is left.
TEST_F(StoreInformation, TheTemporaryFolderIsTheFirstOfTMPTEMPAndTMPDIRThatIsSet) {
    const std::string folders[] = {temporaryFolder, MakeFolder("temp"), MakeFolder("tmpdir")};
    // Runs four rounds, from none unset to all three. With unset at 1, TMP is taken out and the
    // folder of TEMP, folders[1], is expected.
    for (size_t unset = 0; unset <= std::size(FolderVariables); ++unset) {
        for (size_t i = 0; i < std::size(FolderVariables); ++i)
            SetEnvironment(FolderVariables[i], i < unset ? "" : folders[i]);
        if (unset == std::size(FolderVariables)) {
            EXPECT_STREQ(VRSInformationStore::TemporaryFolder().CStr(), "c:\\");
            // Nothing is stored in this round, so the test does not write to the root of the
            // drive.
            continue;
        }
        EXPECT_EQ(VRSInformationStore::TemporaryFolder().CStr(), folders[unset]);
        Properties properties = Source(VRSStoreInfoObjectAction::SourceText, "here");
        properties.targetFile = "where.txt";
        properties.targetInTemporaryFolder = true;
        properties.replace = true;
        Store(properties);
        EXPECT_EQ(Bytes(folders[unset] + "where.txt"), "here") << unset << " unset";
        EXPECT_EQ(CurrentFolder(), AsCurrent(folders[unset]));
    }
}

namespace {

// Answers the save dialog on its own thread once it shows: types the name in
// the name field of either dialog style, then presses the button.
DialogAnswerer::Answer NameAndPress(std::string name, int button) {
    // Name and button are captured by value, since the answer runs after this function has
    // returned.
    return [name, button](HWND dialog) {
        for (int field : {0x47c, 0x480}) {
            if (HWND control = GetDlgItem(dialog, field))
                SetWindowTextA(control, name.c_str());
        }
        // Posting returns at once, whereas sending would wait here until the dialog had handled
        // the button.
        PostMessageA(dialog, WM_COMMAND, button, 0);
    };
}

} // namespace

TEST_F(StoreInformation, TheSaveDialogChoosesTheFileAndCancellingWritesNone) {
    // A full path beyond the first name's 200 characters.
    const std::string chosen = temporaryFolder + std::string(200, 'n') + ".txt";
    Properties properties = Source(VRSStoreInfoObjectAction::SourceText, "asked\nfor");
    // This name is 300 characters long, beyond MAX_PATH (260), yet the file chosen in the dialog
    // must still be written.
    properties.targetFile = std::string(300, 'f').c_str();
    properties.askForFile = true;
    properties.targetVariable = "got";
    properties.replace = true;
    {
        // The answerer has to exist before Store, which does not return until the dialog has
        // closed. Its scope ends before the next one starts, so the two dialogs are counted
        // separately.
        DialogAnswerer answer(VRSSaveInformationDialog::Title, {NameAndPress(chosen, IDOK)});
        Store(properties);
        EXPECT_EQ(answer.Answered(), 1u);
    }
    EXPECT_EQ(Bytes(chosen), "asked\r\nfor");

    properties.sourceText = "cancelled";
    {
        DialogAnswerer answer(VRSSaveInformationDialog::Title, {DialogAnswerer::Press(IDCANCEL)});
        Store(properties);
        EXPECT_EQ(answer.Answered(), 1u);
    }
    EXPECT_EQ(Value("got"), "cancelled") << "the variable is written before the dialog";
    // The one file is that of the first, confirmed dialog; the cancelled one added none.
    EXPECT_EQ(FileCount(temporaryFolder), 1);
    EXPECT_EQ(FileCount(publicationFolder), 0);
}
