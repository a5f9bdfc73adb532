#include "presentation/VRSBookmarkList.h"

#include "presentation/VRSBookmarkDlg.h"

bool VRSBookmarkList::OnDblClk() {
    dialog.Go();
    return true;
}
