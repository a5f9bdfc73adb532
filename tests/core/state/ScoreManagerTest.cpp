#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/state/VRSScoreManager.h"
#include "core/state/VRSScoreObjectAction.h"
#include "core/state/VRSStoreInfoObjectAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSFileException.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

// A player showing one page with one object that counts the change notices
// it is sent.
struct ScoredPlayer {
    ScoredPlayer() : page(MakeClassCode(0, 4), 1) {
        auto* object = new TestReceiver(VRSObjectCode(1, 2, 5), VRSObjectCode(0, 3, 1), page.GetCode());
        page.InsertAfter(object, nullptr);
        object->onReceive = [this](VRSObjectAction& action, VRSActionContext&) {
            if (action.GetActionCode() == VRSActionCode::VariableChanged)
                ++notices;
        };
        player.AddTestView(1)->Show(&page);
    }

    bool Send(VRSObjectAction& action) {
        VRSActionContext context(player, action);
        return player.GetScoreManager()->ReceiveAction(action, context);
    }
    bool Score(int32_t code, uint8_t flag, int32_t points, const char* variable = "") {
        VRSScoreObjectAction action;
        action.SetActionCode(code);
        action.SetFlag(flag);
        action.SetPoints(points);
        action.SetVariableName(variable);
        return Send(action);
    }
    int32_t Value(const char* name) { return player.GetVariables()->FindOrCreate(name).GetInteger(); }
    // "VALUE CORRECT TOTAL PERCENT".
    std::string ScoreText() {
        return std::to_string(Value("SCORE_VALUE")) + " " + std::to_string(Value("SCORE_CORRECT")) + " " +
               std::to_string(Value("SCORE_TOTAL")) + " " + std::to_string(Value("SCORE_PERCENT"));
    }

    TestClock clock{1000};
    TestPlayer player;
    VRSPlayerPage page;
    int32_t notices = 0;
};

struct ScoreStep {
    int32_t code;
    uint8_t flag;
    int32_t points;
    const char* question;
    const char* score; // after the step
    int32_t questionPoints = 0;
};

} // namespace

TEST(ScoreManager, AnswersAndQuestionsAddUpToTheScore) {
    const int32_t Answer = VRSActionCode::ScoreAnswer;
    const int32_t Question = VRSActionCode::ScoreQuestion;
    const struct {
        const char* name;
        std::vector<ScoreStep> steps;
    } cases[] = {
        {"three answers", {{Answer, 1, 10, "", "10 1 1 100"}, {Answer, 0, 0, "", "10 1 2 50"}, {Answer, 1, 5, "", "15 2 3 66"}}},
        {"a question answered again", {{Question, 0, 5, "q1", "5 1 1 100", 5}, {Question, 0, 0, "q1", "0 0 1 0", 0}}},
        {"a question that accumulates", {{Question, 1, 5, "q1", "5 1 1 100", 5}, {Question, 1, 3, "q1", "8 1 1 100", 8}}},
        {"a question first wrong then right", {{Question, 0, 0, "q1", "0 0 1 0", 0}, {Question, 0, 4, "q1", "4 1 1 100", 4}}},
        {"two questions", {{Question, 0, 2, "q1", "2 1 1 100", 2}, {Question, 0, -1, "q2", "1 1 2 50", -1}}},
        {"a question without a variable", {{Question, 0, 5, "", "0 0 0 0"}}},
    };
    for (const auto& c : cases) {
        ScoredPlayer scored;
        for (const ScoreStep& step : c.steps) {
            EXPECT_TRUE(scored.Score(step.code, step.flag, step.points, step.question)) << c.name;
            EXPECT_EQ(scored.ScoreText(), step.score) << c.name;
            if (*step.question) {
                EXPECT_EQ(scored.Value(step.question), step.questionPoints) << c.name;
            }
        }
    }
}

TEST(ScoreManager, ResetAndClearingSendTheirNotices) {
    ScoredPlayer scored;
    scored.Score(VRSActionCode::ScoreAnswer, 1, 7);
    scored.player.GetVariables()->FindOrCreate("name").SetString("x");
    VRSObjectAction reset;
    reset.SetActionCode(VRSActionCode::ResetScore);
    scored.notices = 0;
    EXPECT_TRUE(scored.Send(reset));
    EXPECT_EQ(scored.notices, 4);
    EXPECT_EQ(scored.ScoreText(), "0 0 0 0");

    VRSObjectAction clear;
    clear.SetActionCode(VRSActionCode::ClearVariables);
    scored.notices = 0;
    EXPECT_TRUE(scored.Send(clear));
    EXPECT_EQ(scored.notices, 5 + 4) << "one for each of the five variables, then the score's four";
    EXPECT_EQ(scored.player.GetVariables()->GetCount(), 4);
    EXPECT_EQ(scored.player.GetVariables()->Find("name"), nullptr);
}

TEST(ScoreManager, AnActionOfAnotherClassOrCodeIsNotHandled) {
    ScoredPlayer scored;
    for (int32_t code : {VRSActionCode::ScoreAnswer, VRSActionCode::ScoreQuestion, VRSActionCode::StoreInformation}) {
        VRSObjectAction plain;
        plain.SetActionCode(code);
        EXPECT_FALSE(scored.Send(plain)) << code;
    }
    VRSStoreInfoObjectAction store;
    store.SetActionCode(VRSActionCode::ScoreAnswer);
    EXPECT_FALSE(scored.Send(store));
    EXPECT_FALSE(scored.Score(VRSActionCode::StoreInformation, 1, 5));
    EXPECT_FALSE(scored.Score(VRSActionCode::GotoPage, 1, 5));
    EXPECT_EQ(scored.player.GetVariables()->Find("SCORE_VALUE"), nullptr);
}

TEST(ScoreManager, ThePlayersVariablesAreTheScoreManagers) {
    TestPlayer player;
    ASSERT_NE(player.GetScoreManager(), nullptr);
    EXPECT_EQ(player.GetVariables(), &player.GetScoreManager()->GetVariables());
    EXPECT_EQ(player.FindReceiver(VRSObjectCode(0, 0, 4), VRSObjectCode(0, 0, 0), VRSObjectCode(0, 0, 0)),
              player.GetScoreManager());
}

namespace {

RecordWriter& BaseFields(PublicationWriter& pub, uint16_t classIndex, int32_t code) {
    return pub.Slot(0).Record(3, classIndex).Data().Code(0, 0, 4).I32(code).Code(0, 0, 0).Code(0, 0, 0).U32(0);
}

} // namespace

TEST(ScoreRecords, AScoreRecordHoldsTheFlagThePointsAndTheVariable) {
    PublicationWriter pub(Version);
    BaseFields(pub, 18, VRSActionCode::ScoreQuestion).U8(1).I32(-3).String("q7");
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSScoreObjectAction action;
    action.Read(file.File());
    EXPECT_EQ(action.GetActionCode(), VRSActionCode::ScoreQuestion);
    EXPECT_EQ(action.GetFlag(), 1);
    EXPECT_EQ(action.GetPoints(), -3);
    EXPECT_STREQ(action.GetVariableName().CStr(), "q7");

    PublicationWriter cut(Version);
    BaseFields(cut, 18, VRSActionCode::ScoreQuestion).U8(1).I32(-3);
    TestPublication cutFile(cut);
    cutFile.Open(SlotKey(0));
    EXPECT_THROW(action.Read(cutFile.File()), VRSFileNonFatalException) << "the variable name is required";
}

// The four flags at the end are each read in a guard of their own: a record
// that ends after n of them gives the rest false.
TEST(ScoreRecords, AStoreRecordReadsItsFourFlagsEachInItsOwnGuard) {
    for (int flags = 0; flags <= 4; ++flags) {
        PublicationWriter pub(Version);
        RecordWriter& record =
            BaseFields(pub, 19, VRSActionCode::StoreInformation).U8(2).String("in.txt").String("out.txt").U8(1);
        record.String("answer").U8(1);
        for (int i = 0; i < flags; ++i)
            record.U8(1);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSStoreInfoObjectAction action;
        action.Read(file.File());
        const VRSStoreInfoObjectAction::Properties& read = action.GetProperties();
        EXPECT_EQ(read.sourceKind, 2);
        EXPECT_STREQ(read.sourceText.CStr(), "in.txt");
        EXPECT_STREQ(read.targetFile.CStr(), "out.txt");
        EXPECT_TRUE(read.askForFile);
        EXPECT_STREQ(read.targetVariable.CStr(), "answer");
        EXPECT_TRUE(read.replace);
        const bool got[] = {read.sourceInTemporaryFolder, read.targetInTemporaryFolder, read.sourceNamedByVariable,
                            read.targetNamedByVariable};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], i < flags) << flags << " flags stored, flag " << i;
    }
    PublicationWriter cut(Version);
    BaseFields(cut, 19, VRSActionCode::StoreInformation).U8(2).String("in.txt").String("out.txt").U8(1).String("a");
    TestPublication cutFile(cut);
    cutFile.Open(SlotKey(0));
    VRSStoreInfoObjectAction action;
    EXPECT_THROW(action.Read(cutFile.File()), VRSFileNonFatalException) << "replace is required";
}
