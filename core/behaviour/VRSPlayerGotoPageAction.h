#pragma once
#include "core/behaviour/VRSObjectAction.h"

// Go to a page (action code 101, to the player {0,0,1}). The target is a page
// code or one of the relative targets {0,0,n} below, which the player
// resolves against the view the action comes from. The view selector is kept
// and copied with the action; the player takes the view from the action's
// view code, not from it.
//
// Stored form: the base fields, then the view selector and the target page
// code, both required.
class VRSPlayerGotoPageAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 3);

    // Relative targets, category 0 and class index 0.
    enum Relative : int32_t {
        NextPage = 8,     // across chapters
        PreviousPage = 9, // across chapters
        HistoryBack = 10,
        HistoryForward = 11,
        RandomPage = 15,      // of the current chapter, with a new shuffle
        NextShuffledPage = 16, // of the current shuffle
    };

    // View selector and target none.
    VRSPlayerGotoPageAction() : VRSPlayerGotoPageAction(ClassCode, 0) {}
    VRSPlayerGotoPageAction(VRSClassCode classCode, int32_t instance);
    VRSPlayerGotoPageAction(const VRSPlayerGotoPageAction& other) = default;
    ~VRSPlayerGotoPageAction() override;

    // A run-time action with that code to the player, from no view and no page.
    static VRSPlayerGotoPageAction ToPlayer(int32_t actionCode, const VRSObjectCode& target,
                                            const VRSObjectCode& viewSelector);
    // Quit (VRSActionCode::Quit) to the player, from no view and no page,
    // with view selector {0,0,5} and target {0,0,0}: what the Escape key
    // sends when the publication lets it quit.
    static VRSPlayerGotoPageAction MakeQuit();

    VRSPlayerGotoPageAction* Clone() const override;

    const VRSObjectCode& GetViewSelector() const { return viewSelector; }
    void SetViewSelector(const VRSObjectCode& code) { viewSelector = code; }
    const VRSObjectCode& GetTarget() const { return target; }
    void SetTarget(const VRSObjectCode& code) { target = code; }
    // Whether the page shown goes into the view's history. Not stored: only
    // the player's own retry of a step back or forward clears it, as that
    // step has moved through the history already.
    bool GetPushesHistory() const { return pushesHistory; }
    void SetPushesHistory(bool pushes) { pushesHistory = pushes; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    VRSObjectCode viewSelector;
    VRSObjectCode target;
    bool pushesHistory = true;
};
