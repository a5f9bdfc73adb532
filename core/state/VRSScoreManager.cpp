/*
 * Carries out score and store-information actions on the publication's variables. ReceiveAction
 * picks the work by action code; both kinds of scoring work out their changes and pass them to
 * AddToScore, which updates the totals and the percentage. No tally is kept beside the variables,
 * so whatever else writes to them changes what the next scoring starts from.
 */
#include "core/state/VRSScoreManager.h"

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/state/VRSInformationStore.h"
#include "core/state/VRSScoreObjectAction.h"
#include "core/state/VRSStoreInfoObjectAction.h"
#include "core/state/VRSVariable.h"

VRSScoreManager::VRSScoreManager() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}

VRSScoreManager::~VRSScoreManager() = default;

bool VRSScoreManager::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    // Null for an action of another class; the two scoring codes then report it as not handled,
    // while the reset codes do not need it.
    auto* score = dynamic_cast<VRSScoreObjectAction*>(&action);
    switch (action.GetActionCode()) {
    case VRSActionCode::ResetScore:
        ResetScore();
        return true;
    case VRSActionCode::ClearVariables:
        variables.Clear();
        // Must follow Clear, which deletes the score variables too; this makes them again, holding
        // 0.
        ResetScore();
        return true;
    case VRSActionCode::ScoreAnswer:
        if (score)
            ScoreAnswer(*score);
        return score != nullptr;
    case VRSActionCode::ScoreQuestion:
        if (score)
            ScoreQuestion(*score);
        return score != nullptr;
    case VRSActionCode::StoreInformation:
        if (auto* store = dynamic_cast<VRSStoreInfoObjectAction*>(&action)) {
            VRSInformationStore(variables, VRSInformationStore::PublicationFolder()).Store(store->GetProperties());
            return true;
        }
        return false;
    default:
        return false;
    }
}

VRSScoreManager::Score VRSScoreManager::FindScore() {
    VRSVariable& value = variables.FindOrCreate("SCORE_VALUE");
    VRSVariable& correct = variables.FindOrCreate("SCORE_CORRECT");
    VRSVariable& total = variables.FindOrCreate("SCORE_TOTAL");
    VRSVariable& percent = variables.FindOrCreate("SCORE_PERCENT");
    return Score{value, correct, total, percent};
}

void VRSScoreManager::ResetScore() {
    Score score = FindScore();
    score.value.SetInteger(0);
    score.correct.SetInteger(0);
    score.total.SetInteger(0);
    score.percent.SetInteger(0);
}

void VRSScoreManager::ScoreAnswer(const VRSScoreObjectAction& action) {
    Score score = FindScore();
    AddToScore(score, action.GetPoints(), action.GetFlag(), 1);
}

// The correct count is the number of questions holding more than 0 points.
void VRSScoreManager::ScoreQuestion(const VRSScoreObjectAction& action) {
    // A question without a name changes nothing, though ReceiveAction still reports the action as
    // handled.
    if (action.GetVariableName().IsEmpty())
        return;
    Score score = FindScore();
    VRSVariable& question = variables.FindOrCreate(action.GetVariableName());
    // Any text counts as an answer, so a question holding "0" is answered already and is not added
    // to the total again.
    const bool answered = !question.GetString().IsEmpty();
    const int32_t old = question.GetInteger();
    const int32_t points = action.GetFlag() ? action.GetPoints() + old : action.GetPoints();
    question.SetInteger(points);
    // Gives 1 when the question rises above 0 points, -1 when it falls back, else 0. Going from 5
    // to 0 gives 0 - 1 = -1; a first answer worth 0 gives 1 - 1 = 0.
    const int32_t correct = (!answered || old <= 0 ? 1 : 0) - (points <= 0 ? 1 : 0);
    // Only the difference is added: changing a question from 5 points to 3 moves the score by -2.
    AddToScore(score, points - old, correct, answered ? 0 : 1);
}

void VRSScoreManager::AddToScore(Score& score, int32_t points, int32_t correct, int32_t total) {
    score.value.SetInteger(score.value.GetInteger() + points);
    const int32_t newCorrect = score.correct.GetInteger() + correct;
    score.correct.SetInteger(newCorrect);
    const int32_t newTotal = score.total.GetInteger() + total;
    score.total.SetInteger(newTotal);
    // A total of 0 would divide by zero. The fraction is dropped: 2 correct of 3 gives 66.
    score.percent.SetInteger(newTotal == 0 ? 0 : newCorrect * 100 / newTotal);
}
