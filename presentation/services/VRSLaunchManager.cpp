/*
 * Carries out launch actions by handing files, programs and web addresses to the Windows shell.
 * ReceiveAction sends an action either to Launch, which has ResolvePath build the full path, or to
 * OpenURL, which gets a program and its argument from the web browser association. Both end in
 * ShellOpen, whose result only Launch looks at, to decide whether the player quits.
 */
#include "presentation/services/VRSLaunchManager.h"

#include <windows.h>

#include <shellapi.h>

#include "core/app/VRSApp.h"
#include "core/app/VRSPlayer.h"
#include "core/app/VRSPlayerApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/publication/VRSPublication.h"
#include "presentation/services/VRSWebBrowserAssociation.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"
#include "vrsfile/VRSFileManager.h"

namespace {

// The length is tested first, so that an empty text is not indexed at -1.
bool EndsWithSeparator(const KTString& text) {
    return text.GetLength() > 0 && text.GetText()[text.GetLength() - 1] == '\\';
}

bool Resolve(const VRSFileManager* files, const KTString& relative, int16_t location, KTString& path) {
    // Without a file manager CDROM and PUBDIR launches fail here, while other location words never
    // need one.
    if (!files)
        return false;
    const VRSExternalResourceIdentifier identifier(relative.CStr(), location);
    return files->ResolvePath(identifier, path);
}

// The folder on the disc: its drive letter and colon, when it has them, give
// way to the CD-ROM drive's.
KTString FolderOnDisc(const KTString& folder) {
    if (folder.IsEmpty())
        return KTString("\\");
    // "D:\DOCS\" has 8 characters, of which the 6 after the colon stay: "\DOCS\".
    if (folder.GetLength() >= 2 && folder.GetText()[1] == ':')
        return KTString(folder.GetText() + 2, folder.GetLength() - 2);
    return folder;
}

KTString FolderBesidePublication(const KTString& folder) {
    KTString joined = folder;
    // "DOCS" becomes "DOCS\" and "DOCS\" stays as it is. An empty folder gets no backslash, so the
    // file's name alone is resolved.
    if (!folder.IsEmpty() && !EndsWithSeparator(folder))
        joined += "\\";
    return joined;
}

} // namespace

VRSLaunchManager::VRSLaunchManager(VRSPublication& publication)
    : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance), publication(publication) {}

VRSLaunchManager::~VRSLaunchManager() = default;

bool VRSLaunchManager::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    // The code alone is not enough: both cases read launch properties, so an action of another
    // type is refused whatever its code.
    auto* launch = dynamic_cast<VRSLaunchAction*>(&action);
    if (!launch)
        return false;
    switch (action.GetActionCode()) {
    case VRSActionCode::Launch:
        // The action counts as taken even when nothing could be opened.
        Launch(*launch);
        return true;
    case VRSActionCode::OpenWebAddress:
        OpenURL(launch->GetProperties().file);
        return true;
    default:
        return false;
    }
}

bool VRSLaunchManager::ResolvePath(const VRSLaunchAction::Properties& launch, const VRSFileManager* files,
                                   KTString& path) {
    if (launch.file.IsEmpty())
        return false;
    if (launch.location == "CDROM") {
        // Without a CD-ROM drive the file has no place.
        if (!files || files->GetCdRomRoot().IsEmpty())
            return false;
        KTString relative = FolderOnDisc(launch.folder);
        relative += launch.file;
        return Resolve(files, relative, VRSExternalResourceIdentifier::LocationCdRomRoot, path);
    }
    if (launch.location == "PUBDIR") {
        KTString relative = FolderBesidePublication(launch.folder);
        relative += launch.file;
        return Resolve(files, relative, VRSExternalResourceIdentifier::LocationPublicationFolder, path);
    }
    // No separator is put in: a folder written without its final backslash
    // joins the file's name, as the publications were made to expect.
    path = launch.folder.IsEmpty() ? KTString("\\") : KTString(launch.folder);
    path += launch.file;
    return true;
}

void VRSLaunchManager::Launch(const VRSLaunchAction& action) {
    // The folder is left changed: a document opened by a relative path is
    // found beside the publication.
    SetCurrentDirectoryA(VRSPlayerApp::FolderOf(publication.GetFolder()).CStr());
    VRSApp* app = VRSGetApp();
    const VRSLaunchAction::Properties& launch = action.GetProperties();
    // A path that does not resolve ends the launch before the shell is called, so quitAfterLaunch
    // has no effect then.
    if (!ResolvePath(launch, app ? app->GetFileManager() : nullptr, resolvedPath))
        return;
    const intptr_t result = ShellOpen(resolvedPath, launch.parameters, SW_SHOWNORMAL);
    // Cleared after a failed start too, which keeps the member empty between launches.
    resolvedPath.Clear();
    // ShellExecute reports errors as values up to 32, so a failed start leaves the player running.
    if (result > 32 && launch.quitAfterLaunch && app) {
        VRSObjectAction exit;
        exit.SetReceiverCode(VRSObjectCode(0, 0, VRSPlayer::ReceiverInstance));
        exit.SetActionCode(VRSActionCode::ExitNow);
        // The player is ended by an action sent to its receiver, not from here.
        app->SendAction(exit);
    }
}

void VRSLaunchManager::OpenURL(const KTString& address) {
    KTString program;
    KTString argument;
    // The argument is built only once a program is found; if either step fails, nothing is opened.
    if (VRSWebBrowserAssociation::FindProgram(program) && VRSWebBrowserAssociation::AddressArgument(address, argument))
        ShellOpen(program, argument, SW_SHOW);
}

intptr_t VRSLaunchManager::ShellOpen(const KTString& file, const KTString& parameters, int32_t show) {
    HINSTANCE result = ShellExecuteA(nullptr, "open", file.CStr(), parameters.IsEmpty() ? nullptr : parameters.CStr(),
                                     nullptr, show);
    // The HINSTANCE is no real module handle, only a number to compare with 32.
    return reinterpret_cast<intptr_t>(result);
}
