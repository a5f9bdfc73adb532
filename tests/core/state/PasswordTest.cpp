#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/publication/VRSPlayerPublication.h"
#include "core/state/VRSPasswordList.h"
#include "core/state/VRSPasswordPrompt.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSFileException.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

VRSObjectCode Chapter(int32_t n) { return VRSObjectCode(0, 2, n); }

std::vector<std::string> Codes(const VRSPasswordList::Password& password) {
    std::vector<std::string> codes;
    VRSObjectCode code;
    for (int32_t i = 0; password.codes.GetAt(code, i); ++i)
        codes.push_back(CodeText(code));
    return codes;
}

TEST(PasswordList, OnlyTheFirstPasswordWithAMatchingTextCounts) {
    VRSPasswordList list;
    LoadPasswords(list, {{"Open", {{0, 2, 1}, {0, 2, 3}}}, {"open", {{0, 2, 2}}}, {"", {{0, 2, 4}}}, {"\xe9t\xe9", {{0, 2, 5}}}});
    const struct {
        const char* typed;
        VRSObjectCode chapter;
        bool opens;
    } cases[] = {
        {"Open", Chapter(1), true},
        {"OPEN", Chapter(3), true},
        {"open", Chapter(1), true},
        {"open", Chapter(2), false}, // the second "open" is never consulted
        {"open ", Chapter(1), false},
        {"ope", Chapter(1), false},
        {"", Chapter(4), true},      // an empty password opens for an empty text only
        {"x", Chapter(4), false},
        {"", Chapter(1), false},
        {"\xe9T\xe9", Chapter(5), true},
        {"\xc9T\xc9", Chapter(5), false}, // no folding beyond A to Z
        {"Open", VRSObjectCode(0, 2, -1), false},
        {"Open", VRSObjectCode(1, 2, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.Check(c.typed, c.chapter), c.opens) << '"' << c.typed << "\" " << CodeText(c.chapter);
    EXPECT_EQ(list.FindPassword("OPEN"), list.GetAt(0));
    EXPECT_EQ(list.FindPassword(""), list.GetAt(2));
    EXPECT_EQ(list.FindPassword("closed"), nullptr);
}

TEST(PasswordList, ReadingKeepsStoredOrderAndWhatADamagedRecordHeld) {
    VRSPasswordList list;
    LoadPasswords(list, {{"a", {{0, 2, 1}, {0, 2, 2}, {0, 2, 3}}}, {"b", {}}, {"c", {{0, 2, 9}}, false}});
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Codes(*list.GetAt(0)), (std::vector<std::string>{"0.2.1", "0.2.2", "0.2.3"}));
    EXPECT_TRUE(Codes(*list.GetAt(1)).empty());
    EXPECT_EQ(Codes(*list.GetAt(2)), std::vector<std::string>{"0.2.9"}); // the record ends inside the list

    // A count beyond what the record holds: the passwords read stay, and the
    // reader learns that the record was cut short.
    EXPECT_THROW(LoadPasswords(list, {{"x", {{0, 2, 1}}}, {"y", {}}}, 65535), VRSFileIncompleteReadException);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Std(list.GetAt(1)->text), "y");

    LoadPasswords(list, {}, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PasswordList, ACopyHoldsItsOwnPasswordsInOrder) {
    VRSPasswordList list;
    LoadPasswords(list, {{"one", {{0, 2, 1}}}, {"two", {{0, 2, 2}, {0, 2, 3}}}});
    VRSPasswordList copy;
    LoadPasswords(copy, {{"old", {{0, 2, 7}}}});
    copy.CopyFrom(list);
    list.RemoveAll();
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(Std(copy.GetAt(0)->text), "one");
    EXPECT_EQ(Codes(*copy.GetAt(1)), (std::vector<std::string>{"0.2.2", "0.2.3"}));
    EXPECT_TRUE(copy.Check("TWO", Chapter(3)));
    EXPECT_FALSE(copy.Check("old", Chapter(7)));
}

// A player whose password dialog gives the answers of the test, in turn.
class PromptingPlayer : public TestPlayer, public VRSPasswordPrompt {
public:
    KTString AskPassword() override {
        ++questions;
        if (whileAsking)
            whileAsking();
        if (answers.empty())
            return KTString();
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer.c_str();
    }

    std::vector<std::string> answers;
    std::function<void()> whileAsking;
    int32_t questions = 0;
};

class ChapterPasswordTest : public testing::Test {
protected:
    void SetUp() override { LoadPasswords(list, {{"gold", {{0, 2, 1}, {0, 2, 3}}}, {"silver", {{0, 2, 2}}}}); }

    VRSVariable& Stored() { return player.GetVariables()->FindOrCreate("CHAPTER_PASSWORD"); }

    TestClock clock{1000};
    PromptingPlayer player;
    VRSPasswordList list;
};

TEST_F(ChapterPasswordTest, AskingAtEachChapterOpensItWithTheStoredOrATypedPassword) {
    const struct {
        const char* stored;
        std::vector<std::string> answers;
        VRSObjectCode chapter;
        bool opens;
        int32_t questions;
        const char* storedAfter;
    } cases[] = {
        {"GOLD", {}, Chapter(3), true, 0, "GOLD"},             // no question
        {"gold", {"silver"}, Chapter(2), true, 1, "silver"},   // the typed one is kept as typed
        {"", {"Silver"}, Chapter(2), true, 1, "Silver"},
        {"silver", {"bronze"}, Chapter(1), false, 1, "silver"},
        {"silver", {}, Chapter(1), false, 1, "silver"},        // cancelled
        {"silver", {"gold"}, Chapter(4), false, 1, "silver"},  // no password lists it
    };
    for (const auto& c : cases) {
        Stored().SetString(c.stored);
        player.answers = c.answers;
        player.questions = 0;
        EXPECT_EQ(list.CheckChapter(c.chapter, true), c.opens) << c.stored << " " << CodeText(c.chapter);
        EXPECT_EQ(player.questions, c.questions) << c.stored << " " << CodeText(c.chapter);
        EXPECT_EQ(Std(Stored().GetString()), c.storedAfter) << c.stored << " " << CodeText(c.chapter);
    }
}

TEST_F(ChapterPasswordTest, AnAcceptedPasswordOpensItsOtherChaptersWithoutAQuestion) {
    player.answers = {"gold"};
    EXPECT_TRUE(list.CheckChapter(Chapter(1), true));
    EXPECT_TRUE(list.CheckChapter(Chapter(3), true));
    EXPECT_EQ(player.questions, 1);
    EXPECT_FALSE(list.CheckChapter(Chapter(2), true));
    EXPECT_EQ(player.questions, 2);
}

TEST_F(ChapterPasswordTest, AskingOnceAtStartRefusesOtherChaptersWithoutAQuestion) {
    Stored().SetString("gold");
    player.answers = {"silver"};
    EXPECT_TRUE(list.CheckChapter(Chapter(1), false));
    EXPECT_TRUE(list.CheckChapter(Chapter(3), false));
    EXPECT_FALSE(list.CheckChapter(Chapter(2), false));
    EXPECT_EQ(player.questions, 0);
}

TEST_F(ChapterPasswordTest, AnEmptyEntryNeverOpensAChapter) {
    LoadPasswords(list, {{"", {{0, 2, 5}}}});
    Stored().SetString("wrong");
    player.answers = {""};
    EXPECT_FALSE(list.CheckChapter(Chapter(5), true));
    EXPECT_EQ(player.questions, 1);
    Stored().SetString(""); // as the publication may set it
    EXPECT_TRUE(list.CheckChapter(Chapter(5), true));
    EXPECT_EQ(player.questions, 1);
}

// Queued actions are delivered while the dialog runs; one may clear every
// variable, and the accepted password still lands in a live variable.
TEST_F(ChapterPasswordTest, ThePasswordIsStoredEvenWhenTheVariablesWereClearedMeanwhile) {
    Stored().SetString("none");
    player.answers = {"gold"};
    player.whileAsking = [&] { player.GetVariables()->Clear(); };
    EXPECT_TRUE(list.CheckChapter(Chapter(1), true));
    ASSERT_NE(player.GetVariables()->Find("chapter_password"), nullptr);
    EXPECT_EQ(Std(player.GetVariables()->Find("chapter_password")->GetString()), "gold");
}

TEST(ChapterPasswordWithoutDialog, NobodyCanAnswerSoALockedChapterStaysShut) {
    TestClock clock(1000);
    TestPlayer player;
    VRSPasswordList list;
    LoadPasswords(list, {{"gold", {{0, 2, 1}}}});
    EXPECT_FALSE(list.CheckChapter(Chapter(1), true));
    player.GetVariables()->FindOrCreate("CHAPTER_PASSWORD").SetString("Gold");
    EXPECT_TRUE(list.CheckChapter(Chapter(1), true));
}

// ---- The publication's check, from its stored record

// Three chapters of one page each under the given record.
std::unique_ptr<VRSPlayerPublication> ReadPublication(const PublicationRoot& root) {
    PublicationWriter writer;
    FolderWriter& folder = WritePublication(writer, root);
    for (int32_t n = 1; n <= 3; ++n)
        WritePage(WriteChapter(folder, n, ChapterFields{}), n, PageFields{});
    return ::ReadPublication(writer);
}

TEST(PublicationChapterPassword, TheRecordSaysWhetherAndWhenToAsk) {
    const struct {
        uint8_t hasChapterPasswords;
        uint8_t askMode;
        std::vector<std::string> answers;
        bool opensChapter2;
        int32_t questions;
    } cases[] = {
        {0, 1, {}, true, 0},
        {1, 1, {"Key"}, true, 1},
        {1, 1, {"door"}, false, 1},
        {1, 0, {"key"}, false, 0},
    };
    for (const auto& c : cases) {
        TestClock clock(1000);
        PromptingPlayer player;
        PublicationRoot root;
        root.fields.hasChapterPasswords = c.hasChapterPasswords;
        root.fields.askMode = c.askMode;
        root.fields.chapterPasswords = {{"key", {{0, 2, 2}}}};
        std::unique_ptr<VRSPlayerPublication> publication = ReadPublication(root);
        ASSERT_NE(publication, nullptr);
        player.answers = c.answers;
        EXPECT_EQ(publication->CheckChapterPassword(Chapter(2)), c.opensChapter2)
            << int(c.hasChapterPasswords) << " " << int(c.askMode);
        EXPECT_EQ(player.questions, c.questions) << int(c.hasChapterPasswords) << " " << int(c.askMode);
        publication.reset(); // it leaves the player's receiver table
    }
}

} // namespace
