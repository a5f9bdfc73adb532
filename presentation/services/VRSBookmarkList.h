#pragma once
#include "foundation/KTListCtrl.h"

class VRSBookmarkDlg;

// The bookmarks dialog's list box, where a double click goes to the
// bookmark as the dialog's Go button does.
class VRSBookmarkList : public KTListCtrl {
public:
    explicit VRSBookmarkList(VRSBookmarkDlg& dialog) : dialog(dialog) {}

    bool OnDblClk() override;

private:
    VRSBookmarkDlg& dialog;
};
