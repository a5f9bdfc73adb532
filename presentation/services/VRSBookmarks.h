#pragma once
#include <cstdint>
#include <vector>

#include "core/app/VRSActionReceiver.h"
#include "foundation/KTString.h"
#include "foundation/VRSObjectCode.h"
#include "presentation/services/VRSBookmarkDlg.h"

class VRSPublication;

// The publication's bookmarks {0,0,14}: page codes in the order they were
// added and a current one, changed by the bookmark actions 950 to 955 and
// edited in the bookmarks dialog. A publication that does not keep a list
// holds one bookmark and has neither the dialog nor the steps. The list is
// read from its file on the first bookmark action of a run and saved when the
// bookmarks go, with the publication.
class VRSBookmarks : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 14;
    // The current index once the list was cleared.
    static constexpr int32_t NoCurrent = -1;

    explicit VRSBookmarks(VRSPublication& publication);
    // Saves the file when it was read in this run or the list holds entries.
    ~VRSBookmarks() override;

    // Takes every bookmark action, also one whose code it does not carry out.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

    // The page becomes the current bookmark unless it is one already.
    void Add(const VRSObjectCode& page);
    void Clear();
    void Next();
    void Previous();
    void Go();
    // Edits a copy of the list in the dialog, which the list becomes when
    // the dialog ends with OK; the current index stays.
    void ShowDialog(const VRSObjectCode& page, const VRSObjectCode& view);
    // Once a run: appends what the file holds.
    void Load();

    const std::vector<VRSObjectCode>& GetList() const { return list; }
    int32_t GetCurrent() const { return current; }
    KTString GetFilePath() const;

    // Sends the player, at once, the go-to-page of the entry at index, or of
    // none when the index lies outside the list (which changes nothing).
    static void GoToEntry(const std::vector<VRSObjectCode>& entries, int32_t index);

protected:
    // Runs the dialog over the first view's window; true when it ended with OK.
    virtual bool RunDialog(VRSBookmarkDlg::Request& request);

private:
    void Save();
    bool KeepsList();

    VRSPublication& publication;
    std::vector<VRSObjectCode> list;
    int32_t current = 0;
    bool loaded = false;
};
