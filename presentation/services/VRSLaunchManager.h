// presentation/services/: The publication's services: the launch manager, the bookmarks with their file and dialog,
// and the association that finds the system's web browser. Start with VRSLaunchManager, then VRSBookmarks.

#pragma once
#include <cstdint>

#include "core/app/VRSActionReceiver.h"
#include "core/behaviour/VRSLaunchAction.h"
#include "foundation/KTString.h"

class VRSFileManager;
class VRSPublication;

// The publication's launch manager {0,0,13}: opens documents and starts
// programs that launch actions name (1000), placing them by their location
// word, and opens web addresses in the system's browser (1001). After a
// successful start it can end the player.
class VRSLaunchManager : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 13;

    explicit VRSLaunchManager(VRSPublication& publication);
    ~VRSLaunchManager() override;

    // Takes the launch actions 1000 and 1001; false for anything else.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

    // Where the launch's file lies, by its location word (case counts):
    // "CDROM" from the CD-ROM drive's root (the folder's drive letter
    // dropped, "\" for an empty folder), "PUBDIR" under the publication's
    // folder (a separator added after the folder), any other word the folder
    // as it stands, "\" when empty, joined to the file without a separator.
    // False when the file is empty or its place does not resolve (also
    // "CDROM" without a CD-ROM drive).
    static bool ResolvePath(const VRSLaunchAction::Properties& launch, const VRSFileManager* files, KTString& path);
    // Opens the address, cut at its first blank, with the program of the
    // ".htm" association; nothing when there is none or the address cannot
    // be one argument.
    void OpenURL(const KTString& address);

protected:
    // The shell's open of the file with its parameters (none when empty),
    // shown as asked; the shell's result, above 32 on success.
    virtual intptr_t ShellOpen(const KTString& file, const KTString& parameters, int32_t show);

private:
    void Launch(const VRSLaunchAction& action);

    VRSPublication& publication;
    // Empty between launches.
    KTString resolvedPath;
};
