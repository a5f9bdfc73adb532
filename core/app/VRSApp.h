#pragma once
#include <cstdint>

#include "foundation/VRSObjectCode.h"
#include "graphics/VRSGraphicsHost.h"

class VRSActionReceiver;
class VRSEventCondition;
class VRSFileManager;
class VRSFXManager;
class VRSObjectAction;
class VRSPageManager;
class VRSPalette;
class VRSPublication;
class VRSPublicationFile;
class VRSReceiverTable;
class VRSResourceManager;
class VRSScoreManager;
class VRSSoundReceiver;
class VRSUpdateController;
class VRSVariableList;

struct HINSTANCE__;

// The one interface through which every part of the system reaches the
// running player: its managers, the publication, the delivery of actions (at
// once, after a delay, to every object shown), the search for a receiver by
// code, and a few hooks. One process-wide pointer names it while the player
// exists (VRSGetApp), and the drawing code reaches it as its host.
//
// Managers that a run has not made yet answer null.
class VRSApp : public VRSGraphicsHost {
public:
    // 4.0: high 16 bits 4, low 16 bits 0.
    static constexpr uint32_t Version = 0x00040000;

    virtual ~VRSApp() = default;

    virtual VRSResourceManager* GetResourceManager() = 0;
    // The resource manager, as the images of the drawing code reach it.
    VRSResourceBlocks* GetResourceBlocks() override;
    virtual VRSSoundReceiver* GetSoundManager() = 0;
    virtual VRSReceiverTable& GetReceiverTable() = 0;
    virtual VRSFXManager* GetFXManager() = 0;
    virtual VRSPublicationFile* GetPublicationFile() = 0;
    virtual VRSFileManager* GetFileManager() = 0;
    virtual VRSPageManager* GetPageManager() = 0;
    virtual VRSUpdateController* GetUpdateController() = 0;
    virtual VRSVariableList* GetVariables() = 0;
    virtual VRSScoreManager* GetScoreManager() = 0;
    virtual HINSTANCE__* GetInstance() = 0;
    // Clock time of the latest drain of the event queue.
    virtual uint32_t GetLastTickTime() = 0;

    // The receiver of an action addressed to (code, view code, page code);
    // null when there is none.
    virtual VRSActionReceiver* FindReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                            const VRSObjectCode& pageCode) = 0;

    // Error hooks. A media error's answer 2 asks the caller to try again; any
    // other answer gives up.
    virtual int32_t ReportMediaError(const char* path, int32_t errorCode, int32_t extra) = 0;
    virtual void ReportMissingPage(const VRSObjectCode& pageCode) = 0;
    // An operation without arguments, result or caller, kept so that the
    // interface has every operation of the application; it does nothing.
    virtual void ReservedOperation() = 0;
    // Throw a new VRSMidiErrorException / VRSWaveErrorException by pointer.
    [[noreturn]] virtual void ThrowMidiError(int32_t code) = 0;
    [[noreturn]] virtual void ThrowWaveError(int32_t code) = 0;
    // A window or drawing call failed: 1 class registration, 2 window
    // creation, 3 pen, 4 brush, 5 region, 6 palette, 7 restoring a device
    // context, 8 timer, 9 bitmap, 10 device context, 11 bit-block copy,
    // 12 stretched copy, 14 object selection, 15 stretched DIB copy, 16 font.
    void ReportError(int32_t code) override = 0;
    virtual void ReportResourceError(int32_t code) = 0;
    virtual bool ConfirmInternetConnection() = 0;
    // Whether the outside control-hosting library was loaded and registered
    // for this run, so that browser objects may make their control.
    virtual bool HasControlLibrary() { return false; }

    // Delivery of actions. PostAction takes ownership of the action and the
    // condition (null: none); the condition is evaluated when the action
    // falls due and a false one drops it. SendAction delivers at once and
    // swallows whatever the receiver throws. BroadcastAction gives a copy to
    // every object of every page shown and lets exceptions through; true
    // when some object handled it.
    virtual void PostAction(uint32_t delay, VRSObjectAction* action, VRSEventCondition* condition) = 0;
    virtual void SendAction(VRSObjectAction& action) = 0;
    virtual bool BroadcastAction(const VRSObjectAction& action) = 0;
    // Sends the quit action (VRSPlayerGotoPageAction::MakeQuit) when the
    // publication has the flag that the check asks for, such as
    // &VRSPublication::EscapeQuits; true then.
    bool QuitIfPublicationAllows(bool (VRSPublication::*allows)());

    // The publication, null before it is read; its palette, null without one.
    virtual VRSPublication* GetPublication() = 0;
    VRSPalette* GetPalette() override = 0;
    // True when no view had key or mouse input since the last question.
    virtual bool NoInputSinceLastCheck() = 0;
    // Opens the outside search window.
    virtual int32_t LaunchSearcher() = 0;
    // While set, the views show the publication's busy cursor.
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() = 0;
    virtual uint32_t GetVersion() = 0;
    // A view has shown a page: the cover may go. An application without a
    // cover has nothing to do.
    virtual void ReleaseCover() {}
};

// The running application, or null before the player is made and after the
// application is gone.
VRSApp* VRSGetApp();
void VRSSetApp(VRSApp* app);
// The running application's resource manager; null without an application
// or before it has made one.
VRSResourceManager* VRSGetResourceManager();
