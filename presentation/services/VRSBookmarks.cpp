/*
 * Carries out the bookmark actions of one publication on a list of page codes and an index into
 * it, current. The list comes from its file at the first such action, changes in memory only, and
 * is written back when the object is destroyed. Going to a bookmark sends a go-to-page action
 * through the application, and the dialog's Go takes the same path.
 */
#include "presentation/services/VRSBookmarks.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSPlayerApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSBookmarkAction.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPublication.h"
#include "foundation/VRSException.h"
#include "presentation/services/VRSBookmarkFile.h"

namespace {

const VRSObjectCode NoPage; // none

} // namespace

VRSBookmarks::VRSBookmarks(VRSPublication& publication)
    : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance), publication(publication) {}

VRSBookmarks::~VRSBookmarks() {
    // The publication must still be alive here, since Save asks it for the path. An exception that
    // left the destructor would end the program.
    VRSRunSwallowing([this] { Save(); });
}

// The file is read on the first bookmark action only: a run whose other
// actions pass through here neither reads nor writes it.
bool VRSBookmarks::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    if (!dynamic_cast<VRSBookmarkAction*>(&action))
        return false;
    // Loading comes before every action, even a clear; otherwise a later load would bring the old
    // entries back.
    Load();
    const bool keeps = KeepsList();
    switch (action.GetActionCode()) {
    case VRSActionCode::AddBookmark:
        Add(action.GetPageCode());
        break;
    case VRSActionCode::OpenBookmarks:
        // Without a kept list the dialog and both steps do nothing, yet the action still counts as
        // received.
        if (keeps)
            ShowDialog(action.GetPageCode(), action.GetViewCode());
        break;
    case VRSActionCode::NextBookmark:
        if (keeps)
            Next();
        break;
    case VRSActionCode::PreviousBookmark:
        if (keeps)
            Previous();
        break;
    case VRSActionCode::CurrentBookmark:
        Go();
        break;
    case VRSActionCode::ClearBookmarks:
        Clear();
        break;
    default:
        break;
    }
    return true;
}

void VRSBookmarks::Add(const VRSObjectCode& page) {
    // When no list is kept, the new page replaces everything, and current becomes 0.
    if (!KeepsList())
        Clear();
    // A page already listed changes neither the order nor current.
    if (std::find(list.begin(), list.end(), page) != list.end())
        return;
    list.push_back(page);
    current = int32_t(list.size()) - 1;
}

void VRSBookmarks::Clear() {
    list.clear();
    current = NoCurrent;
}

void VRSBookmarks::Next() {
    if (current == NoCurrent)
        return;
    const int32_t next = current + 1;
    // There is no wrap: with three entries and current 2, next is 3 and nothing happens.
    if (next < int32_t(list.size())) {
        current = next;
        GoToEntry(list, current);
    }
}

// With an empty list and current 0 the index becomes -1 and the go-to has
// no target: the step changes nothing but the index.
void VRSBookmarks::Previous() {
    if (current == NoCurrent)
        return;
    const int32_t previous = current - 1;
    // At the first entry of a filled list previous is -1 and the step is ignored.
    if (previous >= 0 || list.empty()) {
        current = previous;
        GoToEntry(list, current);
    }
}

void VRSBookmarks::Go() {
    if (current != NoCurrent)
        GoToEntry(list, current);
}

void VRSBookmarks::ShowDialog(const VRSObjectCode& page, const VRSObjectCode& view) {
    // The request holds a copy, taken over only on OK. Deleting entries does not move current,
    // which may then lie past the end; GoToEntry checks for that.
    VRSBookmarkDlg::Request request{list, page, view, &publication};
    if (RunDialog(request))
        list = request.list;
}

void VRSBookmarks::Load() {
    if (loaded)
        return;
    // Set before reading, so a read that throws is not repeated and cannot append entries twice.
    loaded = true;
    VRSBookmarkFile::Read(GetFilePath(), list);
}

void VRSBookmarks::Save() {
    // A loaded list that has since been emptied is written too, so that the old entries leave the
    // file.
    if (loaded || !list.empty())
        VRSBookmarkFile::Write(GetFilePath(), list);
    list.clear();
}

KTString VRSBookmarks::GetFilePath() const { return VRSBookmarkFile::PathFor(publication.GetFolder()); }

bool VRSBookmarks::KeepsList() { return publication.KeepsBookmarkList(); }

// Takes the entries as an argument so that the dialog can pass its working copy before OK.
void VRSBookmarks::GoToEntry(const std::vector<VRSObjectCode>& entries, int32_t index) {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    const bool inList = index >= 0 && index < int32_t(entries.size());
    // An index outside the entries still sends the action, with NoPage as its page.
    VRSPlayerGotoPageAction action =
        VRSPlayerGotoPageAction::ToPlayer(VRSActionCode::GotoPage, inList ? entries[size_t(index)] : NoPage,
                                          VRSObjectCode(0, 0, 5));
    app->SendAction(action);
}

// The dialog is made here rather than by the application, which cannot
// reach the presentation layer; its parent is the window of the first view.
bool VRSBookmarks::RunDialog(VRSBookmarkDlg::Request& request) {
    auto* app = dynamic_cast<VRSPlayerApp*>(VRSGetApp());
    if (!app)
        return false;
    VRSPageView* firstView = app->FirstView();
    // Without a view the dialog has no parent. It refers to the request, which must live until
    // DoModal returns.
    VRSBookmarkDlg dialog(app->GetInstance(), firstView ? firstView->GetWindow() : nullptr, request);
    return dialog.DoModal() == KTDialog::EndedWithOK;
}
