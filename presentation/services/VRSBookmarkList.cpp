/*
 * Hands a double click to the dialog's Go.
 */
#include "presentation/services/VRSBookmarkList.h"

#include "presentation/services/VRSBookmarkDlg.h"

bool VRSBookmarkList::OnDblClk() {
    dialog.Go();
    return true;
}
