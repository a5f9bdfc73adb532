/*
 * Lets the reader visit, add and delete bookmarks on a working copy that goes back to the request
 * only on OK. Item i of the list box and entry i of the copy stand for the same page, so every
 * edit changes both at the same place and a selected index can be used on the copy directly.
 */
#include "presentation/services/VRSBookmarkDlg.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "core/publication/VRSPage.h"
#include "core/publication/VRSPublication.h"
#include "presentation/services/VRSBookmarks.h"
#include "resources/resource.h"

namespace {

KTString LoadText(HINSTANCE module, UINT id) {
    // Zero-filled, so a string that cannot be loaded gives an empty text.
    char text[256] = {};
    LoadStringA(module, id, text, sizeof text);
    return KTString(text);
}

} // namespace

VRSBookmarkDlg::VRSBookmarkDlg(HINSTANCE__* instance, HWND__* parent, Request& request)
    : KTDialog(instance, IDD_BOOKMARKS, parent), request(request) {}

bool VRSBookmarkDlg::OnInitDialog() {
    listBox.SetWindow(GetDlgItem(GetWindow(), IDC_BOOKMARK_LIST));
    working = request.list;
    for (const VRSObjectCode& page : working)
        listBox.AddString(ItemText(request.publication, page).CStr());
    return true;
}

bool VRSBookmarkDlg::OnOK() {
    request.list = working;
    return true;
}

// The request's list is left as it came; only the copy is dropped.
bool VRSBookmarkDlg::OnCancel() {
    working.clear();
    return true;
}

bool VRSBookmarkDlg::OnCommand(uintptr_t wParam, intptr_t lParam) {
    const int control = LOWORD(wParam);
    // The list box gets its own notifications back; a double click returns from there to Go.
    if (control == IDC_BOOKMARK_LIST)
        return listBox.HandleNotification(wParam, lParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (control) {
    case IDC_BOOKMARK_GO:
        Go();
        return true;
    case IDC_BOOKMARK_ADD:
        Add();
        return true;
    case IDC_BOOKMARK_DELETE:
        Delete();
        return true;
    case IDC_BOOKMARK_DELETE_ALL:
        DeleteAll();
        return true;
    // A command for OK or Cancel that comes this way is not handled here and is left to the base
    // dialog.
    default:
        return false;
    }
}

void VRSBookmarkDlg::Go() {
    const int32_t selected = listBox.GetFirstSelected();
    if (selected < 0)
        return;
    VRSBookmarks::GoToEntry(working, selected);
    // Posted, not sent: Go may be running inside the list box's double click, which must return
    // before the dialog closes. A high word of 0 makes it look like a click on OK.
    PostMessageA(GetWindow(), WM_COMMAND, IDOK, 0);
}

// The item is added whether or not the page is found, so that the list box
// and the working list stay in step.
void VRSBookmarkDlg::Add() {
    // The page is the same for the whole life of the dialog, so the button is disabled even when
    // the page was already listed.
    if (std::find(working.begin(), working.end(), request.pageCode) == working.end()) {
        working.push_back(request.pageCode);
        listBox.AddString(ItemText(request.publication, request.pageCode).CStr());
    }
    DisableAdd();
}

// A disabled button that keeps the keyboard leaves the keyboard nowhere:
// the keyboard moves on to the next control first.
void VRSBookmarkDlg::DisableAdd() {
    HWND add = GetDlgItem(GetWindow(), IDC_BOOKMARK_ADD);
    if (GetFocus() == add)
        SendMessageA(GetWindow(), WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(add, FALSE);
}

void VRSBookmarkDlg::Delete() {
    const int32_t selected = listBox.GetFirstSelected();
    if (selected < 0 || selected >= int32_t(working.size()))
        return;
    // Later entries move up by one in both: deleting 1 from A, B, C leaves C at 1 in the box and
    // in the copy.
    listBox.DeleteString(selected);
    working.erase(working.begin() + selected);
}

void VRSBookmarkDlg::DeleteAll() {
    if (!ConfirmDeleteAll())
        return;
    working.clear();
    listBox.ResetContent();
}

bool VRSBookmarkDlg::ConfirmDeleteAll() {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(GetWindow(), GWLP_HINSTANCE));
    const KTString text = LoadText(module, IDS_BOOKMARKS_DELETE_ALL);
    const KTString caption = LoadText(module, IDS_WARNING);
    // Any answer but OK, closing the box included, keeps the bookmarks.
    return MessageBoxA(GetWindow(), text.CStr(), caption.CStr(), MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
}

KTString VRSBookmarkDlg::ItemText(VRSPublication* publication, const VRSObjectCode& page) {
    VRSPage* found = nullptr;
    // Both the result and the pointer are checked before the name is read.
    if (publication && publication->FindPage(page.GetClassCode(), page.instance, found) && found)
        return found->GetName();
    // Two unsigned numbers of 10 digits, a signed one of 11 characters and the punctuation take 35
    // characters, so the text fits. An example is "(0,4,12)".
    char code[40];
    std::snprintf(code, sizeof code, "(%u,%u,%ld)", unsigned(page.category), unsigned(page.classIndex),
                  long(page.instance));
    return KTString(code);
}
