#pragma once
#include <cstdint>

#include "core/VRSPlayer.h"
#include "core/VRSPlayerFileManager.h"
#include "core/VRSPublicationFile.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/KTString.h"

class VRSCodedObject;

struct HINSTANCE__;
struct HWND__;

// The one application object: start-up in a fixed order, the program's single
// message loop, and shutdown in a fixed order, with one top-level handler
// around them.
class VRSPlayerApp : public VRSPlayer {
public:
    explicit VRSPlayerApp(HINSTANCE__* instance);
    ~VRSPlayerApp() override;

    // The whole run; commandLine is null or empty when none was given, and a
    // parent window is given only by the screen saver.
    void Run(const char* commandLine, HWND__* parentWindow);

    // The publication path of a command line: taken as it stands, less one
    // pair of enclosing double quotes (a Windows path cannot hold them).
    static KTString PathFromCommandLine(const char* commandLine);
    // The path without a command line: the module's own file name with "vrs"
    // for its last three characters; empty for a name of 4 characters or fewer.
    static KTString DefaultPublicationPath(const char* moduleFileName);
    // The drive and directory of a path, with the trailing separator.
    static KTString FolderOf(const KTString& path);

    HINSTANCE__* GetInstance() const { return instance; }

private:
    void StartUp(const char* commandLine, HWND__* parentWindow);
    void MessageLoop();
    bool RunOncePerSecond(uint32_t now);
    void DoIdleWork();
    bool OnEscape() { return false; }
    void ShutDown();
    bool OpenPublication();
    void ShowPublicationMissing();
    KTString WorkOutPublicationPath(const char* commandLine);
    VRSCodedObject* ReadPublicationRoot(VRSCompiledFile& container);
    bool AdoptPublication(VRSCodedObject* root);
    void DetectTrueColour();
    void InstallFaultFilter();

    HINSTANCE__* instance;
    KTAutoPtr<VRSPlayerFileManager> fileManager;
    KTAutoPtr<VRSPublicationFile> publicationFile;
    int32_t trueColour = 0;
    uint32_t lastSecondPass = 0;
};
