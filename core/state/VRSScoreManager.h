#pragma once
#include <cstdint>

#include "core/app/VRSActionReceiver.h"
#include "core/state/VRSVariableBroadcaster.h"
#include "core/state/VRSVariableList.h"

class VRSScoreObjectAction;
class VRSVariable;

// The receiver of score and store-information actions, {0,0,4}, embedded in
// the player. It owns the publication's variables, every change of which is
// broadcast to the objects shown; the score lives only in them, in
// SCORE_VALUE, SCORE_CORRECT, SCORE_TOTAL and SCORE_PERCENT.
class VRSScoreManager : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 4;

    VRSScoreManager();
    // The variables go without change notices.
    ~VRSScoreManager() override;

    VRSVariableList& GetVariables() { return variables; }

    // 800 score an answer, 801 reset the score, 802 store information, 804
    // score a question, 805 clear every variable then reset; an action of
    // another class than its code takes is not handled.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

private:
    struct Score {
        VRSVariable& value;
        VRSVariable& correct;
        VRSVariable& total;
        VRSVariable& percent;
    };

    // Found or made in the order value, correct, total, percent.
    Score FindScore();
    void ResetScore();
    void ScoreAnswer(const VRSScoreObjectAction& action);
    void ScoreQuestion(const VRSScoreObjectAction& action);
    // Adds to the counts and recomputes the percentage.
    static void AddToScore(Score& score, int32_t points, int32_t correct, int32_t total);

    VRSVariableBroadcaster broadcaster;
    VRSVariableList variables{&broadcaster};
};
