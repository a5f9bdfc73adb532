#pragma once
#include <cstdint>
#include <optional>

#include "core/app/VRSControlLibrary.h"
#include "core/app/VRSCover.h"
#include "core/app/VRSPlayer.h"
#include "core/app/VRSPlayerFileManager.h"
#include "core/app/VRSPrintJobHost.h"
#include "core/app/VRSPrinterDlg.h"
#include "core/app/VRSPrivateFonts.h"
#include "core/app/VRSSearchLibrary.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/publication/VRSPlayerPageManager.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSPublicationFile.h"
#include "core/state/VRSPasswordPrompt.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/KTString.h"
#include "graphics/VRSInternalImage.h"
#include "graphics/VRSPalette.h"

class VRSCodedObject;
class VRSPublicationReceiverFactory;
class VRSSoundMaker;
class VRSViewFactory;

struct HINSTANCE__;
struct HWND__;
struct tagMSG;
using MSG = tagMSG;

// The one application object: start-up in a fixed order, the program's single
// message loop, and shutdown in a fixed order, with one top-level handler
// around them.
class VRSPlayerApp : public VRSPlayer, public VRSPasswordPrompt, public VRSPrintJobHost {
public:
    explicit VRSPlayerApp(HINSTANCE__* instance);
    ~VRSPlayerApp() override;

    // The whole run; commandLine is null or empty when none was given, and a
    // parent window is given only by the screen saver.
    void Run(const char* commandLine, HWND__* parentWindow);
    // The run in its parts, for a caller that drives the main loop itself;
    // Run is BeginRun, passes until one answers false, then ShutDown. BeginRun
    // is the start-up and answers whether the main loop is to run. RunPass
    // is one pass of the loop and answers false once the loop has ended
    // (WM_QUIT came, or the top level caught a failure); a pass that may not
    // wait and finds no message waiting ends after its idle work with the
    // tick that follows a message.
    bool BeginRun(const char* commandLine, HWND__* parentWindow);
    bool RunPass(bool mayWait);
    void ShutDown();

    // The screen saver's run: no cover, the pointer hidden while the player
    // runs, and the main loop also ending on the close of the saver window.
    // Set by the saver before Run.
    void PlayAsScreenSaver() { screenSaver = true; }
    // The window whose WM_CLOSE ends the saver's main loop; none (null)
    // until the saver sees input that ends it, so that a close left over
    // from an earlier run does not end this one.
    void SetSaverWindow(HWND__* window) { saverWindow = window; }
    // The saver's preview: the start-up up to the publication path (the
    // handlers, the processor probe, the true-colour flag, the printer's
    // client, the resource manager) and the publication file holder; nothing
    // is read and no loop runs.
    void OpenPreview();
    // Paints the publication's cover picture stretched into the saver
    // window's client area, black when there is none; nothing is kept
    // between paints.
    void PaintPreview();
    // Paints the window's client area black between begin and end of painting.
    static void PaintBlack(HWND__* window);
    // The main view, to which the saver hands its window's messages.
    using VRSPlayer::FirstView;

    // The publication path of a command line: taken as it stands, less one
    // pair of enclosing double quotes (a Windows path cannot hold them).
    static KTString PathFromCommandLine(const char* commandLine);
    // The path made full against the current folder; as it is when it
    // cannot be (too long for a full path).
    static KTString FullPath(const KTString& path);
    // The path without a command line: the module's own file name with "vrs"
    // for its last three characters; empty for a name of 4 characters or fewer.
    static KTString DefaultPublicationPath(const char* moduleFileName);
    // The drive and directory of a path, with the trailing separator.
    static KTString FolderOf(const KTString& path);
    // The program's own file, and its folder, where its outside libraries lie.
    static KTString ProgramFile();
    static KTString ProgramFolder();

    // The application's part that the player leaves to the application.
    // The transitions by name; null until the program installs them.
    VRSFXManager* GetFXManager() override { return fxManager; }
    VRSPublicationFile* GetPublicationFile() override { return publicationFile.Get(); }
    VRSFileManager* GetFileManager() override;
    VRSPageManager* GetPageManager() override { return &pageManager; }
    HINSTANCE__* GetInstance() override { return instance; }

    // Puts back what the run changed outside the process: the display mode
    // and the private fonts. Also the last act of a processor fault.
    void RestoreDesktop();

    // The password dialog over the main view's window (over none without
    // views): the text typed when it ends with OK, else the empty text. A
    // program without the dialog's template (the screen saver) cannot ask,
    // and every question counts as cancelled.
    KTString AskPassword() override;
    // The printing dialog over the main view's window, and the printing flag.
    HWND__* ShowPrinterDialog() override;
    void ClosePrinterDialog() override { printerDialog.Reset(); }
    bool IsPrinting() override { return printing != 0; }
    void BeginPrinting() override { printing = 1; }
    void EndPrinting() override { printing = 0; }
    // The error hooks report nothing; a media error is given up (1).
    int32_t ReportMediaError(const char* path, int32_t errorCode, int32_t extra) override { return 1; }
    void ReportMissingPage(const VRSObjectCode& pageCode) override {}
    void ReservedOperation() override {}
    [[noreturn]] void ThrowMidiError(int32_t code) override;
    [[noreturn]] void ThrowWaveError(int32_t code) override;
    void ReportError(int32_t code) override {}
    void ReportResourceError(int32_t code) override {}
    // The Internet question, asked once a run: every later call answers as
    // the first did.
    bool ConfirmInternetConnection() override;
    bool HasControlLibrary() override { return controlLibrary.IsRegistered(); }
    VRSPublication* GetPublication() override;
    // Opens the search window over the main view's, once while it is open;
    // true when it is open.
    int32_t LaunchSearcher() override;
    uint32_t GetVersion() override { return Version; }
    // The cover goes at once when it has been shown long enough, else as
    // soon as it has (the main loop's pass).
    void ReleaseCover() override;
    // The cover window; null without one.
    HWND__* GetCoverWindow() const { return cover ? cover->GetWindow() : nullptr; }

    // The player's part that the application fills. The printer is the
    // program's, installed before the run (none: print actions find no
    // receiver); it outlives the application.
    VRSPrintReceiver* GetPrinter() override { return printer; }
    void SetPrinter(VRSPrintReceiver& printer) { this->printer = &printer; }
    // A new view for the page: its chapter's window, else the main window.
    // Null without a view factory or when the window cannot be made.
    VRSPageView* OpenView(VRSPage& page) override;
    // The views come from this factory, which outlives the application.
    void SetViewFactory(VRSViewFactory& factory) { viewFactory = &factory; }
    // The program makes the manager of the transitions (it lives above the
    // core) and keeps it for the application's life.
    void SetFXManager(VRSFXManager& manager) { fxManager = &manager; }
    // The publication's launch manager and bookmarks come from this factory,
    // which outlives the application; without one the publication declines
    // the actions addressed to it.
    void SetReceiverFactory(VRSPublicationReceiverFactory& factory) { receiverFactory = &factory; }
    // The sound manager comes from this maker, which outlives the
    // application; without one the run has no sound manager.
    void SetSoundMaker(VRSSoundMaker& maker) { soundMaker = &maker; }
    VRSSoundReceiver* GetSoundManager() override { return soundManager.Get(); }
    // Ends the run (the loop ends with WM_QUIT) unless the publication asks
    // for its exit password and the one typed differs; false then, and while
    // a request is already under way.
    bool RequestExit(VRSObjectAction& action) override;

    // How far ahead of the clock the main loop looks for due update targets:
    // while one is due that soon it spins on the controller instead of
    // waiting for a message.
    static constexpr uint32_t SpinAhead = 400;

protected:
    // Runs the update controller, and then updates the views, for as long as
    // a target is due within SpinAhead ms and no message waits.
    void RunDueUpdates();
    // The work of a pass on which no message waits: the loaded pages are
    // trimmed, every view does its idle work, the resource budget is
    // recomputed and one resource preloaded. True when one was: the next
    // pass begins without waiting for a message.
    bool DoIdleWork();

private:
    // What the run and the preview both begin with: the handlers of failed
    // allocations and processor faults, and the processor probe.
    void InstallProcessHandlers();
    bool StartUp(const char* commandLine, HWND__* parentWindow);
    // The start-up's first steps, which the preview shares: the true-colour
    // flag, the printer's client, the resource manager and the publication
    // file holder.
    void StartUpToPublicationFile(const char* commandLine);
    void CreatePublicationFile(const char* commandLine);
    bool EndsSaverRun(const MSG& message) const;
    void ShowPointer(bool shown);
    void PaintCover(bool locked);
    // The cover's resource: 0 when the publication has no cover.
    uint32_t AddCoverResource();
    void ShowCover();
    void DeleteCover();
    void ReleaseCoverWhenDue(uint32_t now);
    // The font files of the publication's folder, for the run.
    void AddFonts();
    void RemoveFonts() { fonts.RemoveAll(); }
    void MessageLoop();
    bool Pass(bool mayWait);
    void HandleMessage(MSG& message);
    bool RunOncePerSecond(uint32_t now);
    bool OnEscape();
    bool ChangesDisplayMode();
    bool OpenPublication();
    void ShowPublicationMissing();
    KTString WorkOutPublicationPath(const char* commandLine);
    VRSCodedObject* ReadPublicationRoot(VRSCompiledFile& container);
    bool AdoptPublication(VRSCodedObject* root);
    void GivePublicationItsHandlers();
    bool ShowStartPage(HWND__* parentWindow);
    // The main view over the screen saver's window.
    void OpenEmbeddedView(HWND__* parentWindow);
    void DetectTrueColour();
    void InstallFaultFilter();
    bool PassStartPassword();
    void ArmIdleTimer();
    // Ticks the idle timer when its check is due at `now`.
    void TickIdleTimer(uint32_t now);
    void ShowPasswordRefused();

    void CreateResourceManager() { SetResourceManager(new VRSResourceManager); }
    // Through the maker, when one was installed.
    void CreateSoundManager();
    void DeleteResourceManager() { SetResourceManager(nullptr); }

    // Steps of the run whose subsystems are not built yet; each does nothing
    // until its subsystem arrives.
    void LoadControlLibrary();
    void LoadSearchLibrary();
    // True when the search window took the message.
    bool IsSearcherMessage(const MSG& message) { return searchLibrary.TakesMessage(message); }
    // The cover, the printing dialog and the sound manager (which restores
    // the mixer volumes), in that order.
    void DeleteCoverAndDevices();
    // The window that the dialogs are shown over: the main view's, else none.
    HWND__* DialogParent();

    HINSTANCE__* instance;
    // The outside libraries go after everything of the publication, whose
    // objects may hold what they made.
    VRSControlLibrary controlLibrary;
    VRSSearchLibrary searchLibrary;
    std::optional<bool> internetAnswer;
    KTAutoPtr<VRSPlayerFileManager> fileManager;
    KTAutoPtr<VRSPublicationFile> publicationFile;
    // The run's hold on the publication file, from start-up until the
    // publication has been deleted: its teardown reads through the file.
    std::optional<VRSPublicationFile::Scope> runScope;
    // Before the publication: its pages tell the page manager when they go.
    VRSPlayerPageManager pageManager;
    KTAutoPtr<VRSPlayerPublication> publication;
    int32_t trueColour = 0;
    uint32_t lastSecondPass = 0;
    bool exitRequestActive = false;
    VRSViewFactory* viewFactory = nullptr;
    VRSFXManager* fxManager = nullptr;
    VRSPrintReceiver* printer = nullptr;
    VRSPublicationReceiverFactory* receiverFactory = nullptr;
    VRSSoundMaker* soundMaker = nullptr;
    KTAutoPtr<VRSSoundReceiver> soundManager;
    bool screenSaver = false;
    bool pointerHidden = false;
    HWND__* saverWindow = nullptr;
    KTAutoPtr<VRSPrinterDlg> printerDialog;
    int32_t printing = 0;
    // The preview's, for one paint each.
    KTAutoPtr<VRSPalette> previewPalette;
    KTAutoPtr<VRSInternalImage> previewImage;
    KTAutoPtr<VRSCover> cover;
    VRSPrivateFonts fonts;
    uint32_t coverShownAt = 0;
    bool coverReleaseDue = false;
};
