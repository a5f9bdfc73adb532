#pragma once
#include <vector>

#include "foundation/KTDialog.h"
#include "foundation/KTString.h"
#include "foundation/VRSObjectCode.h"
#include "presentation/services/VRSBookmarkList.h"

class VRSPublication;

// The modal bookmarks dialog: lists the bookmarks by their pages' names and
// edits a working copy, which the request's list becomes on OK. Go (and a
// double click in the list) changes the page while the dialog is still open,
// then closes it with OK.
class VRSBookmarkDlg : public KTDialog {
public:
    struct Request {
        std::vector<VRSObjectCode> list;
        // The page and view of the action that opened the dialog: Add adds
        // that page.
        VRSObjectCode pageCode;
        VRSObjectCode viewCode;
        VRSPublication* publication;
    };

    VRSBookmarkDlg(HINSTANCE__* instance, HWND__* parent, Request& request);

    bool OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override;
    bool OnCommand(uintptr_t wParam, intptr_t lParam) override;

    // Goes to the selected bookmark and posts OK; nothing without a selection.
    void Go();

    // The list box's text for a bookmark: its page's name, or its page code
    // when the publication no longer has the page, so that every entry of
    // the working list has its item.
    static KTString ItemText(VRSPublication* publication, const VRSObjectCode& page);

private:
    void Add();
    void DisableAdd();
    void Delete();
    void DeleteAll();
    bool ConfirmDeleteAll();

    Request& request;
    std::vector<VRSObjectCode> working;
    VRSBookmarkList listBox{*this};
};
