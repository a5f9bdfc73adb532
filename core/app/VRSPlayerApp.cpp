#include "core/app/VRSPlayerApp.h"

#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <cstring>

#include "core/app/VRSClock.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSPrintReceiver.h"
#include "core/app/VRSPasswordDlg.h"
#include "core/app/VRSPublicationReceiverFactory.h"
#include "core/app/VRSSoundMaker.h"
#include "core/app/VRSViewFactory.h"
#include "core/app/VRSViewRequest.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPage.h"
#include "core/resources/VRSInternalResourceIdentifier.h"
#include "core/resources/VRSResourceBlock.h"
#include "core/state/VRSPasswordList.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSCallbackGuard.h"
#include "foundation/VRSException.h"
#include "graphics/VRSDrawContext.h"
#include "resources/resource.h"
#include "vrsfile/KTPackedDib.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileObject.h"

namespace {

constexpr size_t MaxModuleName = 1024;
constexpr uint32_t OncePerSecond = 1000;
// The cover picture: the first frame of the image sequence stored in slot 1.
constexpr int32_t CoverSlot = 1;
constexpr int32_t CoverType = 12;
// Pages tried in turn when the publication names no start page.
constexpr int32_t LastSearchedPage = 199;


void ShowCursorShape(LPCSTR shape) { SetCursor(LoadCursorA(nullptr, shape)); }

bool MessageWaiting() {
    MSG peeked;
    return PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
}

VRSPlayerApp* runningApp = nullptr;

// The top-level handler: what escapes the start-up or a pass of the main
// loop is reported (a processor fault silently) and ends the run, whose
// shutdown then follows. The body answers whether the run goes on.
template <class Body>
bool AtTopLevel(Body&& body) {
    try {
        return body();
    } catch (VRSNewFailException& failure) {
        failure.Report();
    } catch (VRSAssertException* failure) {
        failure->Report();
        delete failure;
    } catch (VRSUserExitException&) {
    } catch (VRSException* failure) {
        failure->Report();
        delete failure;
    } catch (...) {
    }
    return false;
}

// A processor fault ends the run as the top level would end it for one: the
// display and the fonts are put back and the process ends without a message.
LONG WINAPI OnProcessorFault(EXCEPTION_POINTERS* fault) {
    VRSSEException(fault->ExceptionRecord->ExceptionCode).Report();
    if (runningApp)
        runningApp->RestoreDesktop();
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

VRSPlayerApp::VRSPlayerApp(HINSTANCE__* instance) : instance(instance), fileManager(new VRSPlayerFileManager) {}

// Whatever the shutdown left, in its order: the run's hold on the file goes
// before the holder it counts in.
VRSPlayerApp::~VRSPlayerApp() {
    publication.Reset();
    runScope.reset();
    publicationFile.Reset();
    soundManager.Reset();
    fileManager.Reset();
    DeleteResourceManager();
    if (runningApp == this)
        runningApp = nullptr;
}

KTString VRSPlayerApp::PathFromCommandLine(const char* commandLine) {
    KTString path(commandLine);
    const int32_t n = path.GetLength();
    if (n >= 2 && path.GetText()[0] == '"' && path.GetText()[n - 1] == '"')
        path.Assign(path.GetText() + 1, n - 2);
    return path;
}

KTString VRSPlayerApp::FullPath(const KTString& path) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.CStr(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? KTString(full) : path;
}

KTString VRSPlayerApp::DefaultPublicationPath(const char* moduleFileName) {
    KTString name(moduleFileName);
    if (name.GetLength() <= 4)
        return KTString();
    KTString path(name.GetText(), name.GetLength() - 3);
    path += "vrs";
    return path;
}

KTString VRSPlayerApp::FolderOf(const KTString& path) {
    int32_t end = path.GetLength();
    while (end > 0 && !std::strchr("\\/:", path.GetText()[end - 1]))
        --end;
    return KTString(path.GetText(), end);
}

// Also points the file manager at the publication's folder: the folder of the
// path given, else the program's own.
// A path named relative to the current folder is made full at once: the
// folder that it and the publication's folder name must not change when the
// current folder does (stored information moves it).
KTString VRSPlayerApp::WorkOutPublicationPath(const char* commandLine) {
    if (commandLine && *commandLine) {
        KTString path = FullPath(PathFromCommandLine(commandLine));
        fileManager->SetPublicationFolder(FolderOf(path));
        return path;
    }
    const KTString module = ProgramFile();
    fileManager->SetPublicationFolder(FolderOf(module));
    return DefaultPublicationPath(module.CStr());
}

KTString VRSPlayerApp::ProgramFile() {
    char module[MaxModuleName + 1] = {};
    GetModuleFileNameA(nullptr, module, MaxModuleName);
    return KTString(module);
}

KTString VRSPlayerApp::ProgramFolder() { return FolderOf(ProgramFile()); }

void VRSPlayerApp::LoadControlLibrary() {
    if (publication->NeedsControlLibrary())
        controlLibrary.Load(ProgramFolder().CStr());
}

void VRSPlayerApp::LoadSearchLibrary() { searchLibrary.Load(ProgramFolder().CStr(), publication->TakeSearchDictionary()); }

int32_t VRSPlayerApp::LaunchSearcher() {
    VRSPageView* mainView = FirstView();
    searchLibrary.Launch(mainView ? mainView->GetWindow() : nullptr, this);
    return searchLibrary.IsOpen();
}

bool VRSPlayerApp::ConfirmInternetConnection() {
    if (!internetAnswer) {
        char text[256] = {};
        LoadStringA(instance, IDS_INTERNET_QUESTION, text, sizeof text);
        internetAnswer = MessageBoxA(nullptr, text, "", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    return *internetAnswer;
}

void VRSPlayerApp::DetectTrueColour() {
    HDC screen = GetDC(nullptr);
    trueColour = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) ? 0 : 1;
    ReleaseDC(nullptr, screen);
}

void VRSPlayerApp::InstallFaultFilter() {
    runningApp = this;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(OnProcessorFault);
}

void VRSPlayerApp::ShowPublicationMissing() {
    MessageBoxA(nullptr, "Cannot find publication file!!", "VRS", MB_OK | MB_ICONWARNING);
}

void VRSPlayerApp::Run(const char* commandLine, HWND__* parentWindow) {
    if (BeginRun(commandLine, parentWindow))
        MessageLoop();
    ShutDown();
}

bool VRSPlayerApp::BeginRun(const char* commandLine, HWND__* parentWindow) {
    InstallProcessHandlers();
    return AtTopLevel([&] { return StartUp(commandLine, parentWindow); });
}

void VRSPlayerApp::InstallProcessHandlers() {
    VRSInstallAllocationFailureHandler();
    InstallFaultFilter();
    VRSPlayer::DetectMMX();
}

bool VRSPlayerApp::RunPass(bool mayWait) {
    return AtTopLevel([&] { return Pass(mayWait); });
}

bool VRSPlayerApp::StartUp(const char* commandLine, HWND__* parentWindow) {
    ShowCursorShape(IDC_WAIT);
    StartUpToPublicationFile(commandLine);
    runScope.emplace(*publicationFile);
    if (!runScope->Get()) {
        ShowPublicationMissing();
        return false;
    }

    // The screen saver has no cover; its pointer stays hidden while it plays.
    if (!screenSaver)
        ShowCover();
    AVIFileInit();
    if (screenSaver)
        ShowPointer(false);
    CreateSoundManager();
    CreateEventQueue(instance);

    if (!OpenPublication()) {
        ShowPublicationMissing();
        return false;
    }
    publication->SetFolder(publicationFile->GetIdentifier().path);
    GivePublicationItsHandlers();
    LoadControlLibrary();
    LoadSearchLibrary();
    AddFonts();

    if (!PassStartPassword())
        return false;
    if (ChangesDisplayMode())
        SetDisplayMode(publication->GetProperties()->displayMode);
    if (publication->GetProperties()->flags & VRSPublication::IdleTimer)
        ArmIdleTimer();
    if (parentWindow)
        OpenEmbeddedView(parentWindow);

    // Without a view (its window could not be made, or the chapter's password
    // was refused) nothing could ever end the loop.
    if (!ShowStartPage(parentWindow) || !FirstView())
        return false;
    ShowCursorShape(IDC_ARROW);
    return true;
}

void VRSPlayerApp::StartUpToPublicationFile(const char* commandLine) {
    DetectTrueColour();
    if (printer)
        printer->SetClient(*this, *this);
    CreateResourceManager();
    CreatePublicationFile(commandLine);
}

void VRSPlayerApp::CreatePublicationFile(const char* commandLine) {
    const VRSExternalResourceIdentifier identifier(WorkOutPublicationPath(commandLine).CStr(),
                                                   VRSExternalResourceIdentifier::LocationAsIs,
                                                   VRSExternalResourceIdentifier::ResourceFile);
    publicationFile.Reset(new VRSPublicationFile(identifier, *fileManager));
}

void VRSPlayerApp::OpenPreview() {
    InstallProcessHandlers();
    StartUpToPublicationFile(nullptr);
}

void VRSPlayerApp::PaintBlack(HWND__* window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
}

void VRSPlayerApp::PaintPreview() {
    const uint32_t resource = AddCoverResource();
    if (!resource) {
        PaintBlack(saverWindow);
        return;
    }
    previewImage.Reset(new VRSInternalImage(resource, VRSImageParameters{}));
    const bool locked = previewImage->Lock();
    if (locked && !trueColour)
        previewPalette.Reset(VRSCover::MakePalette(previewImage->GetBitmapInfo()));
    PaintCover(locked);
    if (locked)
        previewImage->Unlock();
    previewImage.Reset();
    previewPalette.Reset();
}

uint32_t VRSPlayerApp::AddCoverResource() {
    VRSResourceManager* resources = GetResourceManager();
    const VRSInternalResourceIdentifier identifier{CoverSlot, CoverType};
    return resources ? resources->AddInternal(identifier, 0, 0, VRSResourceBlock::ToEnd) : 0;
}

// A publication without a cover shows none.
void VRSPlayerApp::ShowCover() {
    const uint32_t resource = AddCoverResource();
    if (!resource)
        return;
    cover.Reset(new VRSCover(instance, resource));
    coverShownAt = VRSClock::Read();
    coverReleaseDue = false;
}

void VRSPlayerApp::DeleteCover() {
    cover.Reset();
    coverReleaseDue = false;
}

void VRSPlayerApp::ReleaseCover() {
    if (!cover)
        return;
    if (VRSCover::HasShownLongEnough(coverShownAt, VRSClock::Read()))
        DeleteCover();
    else
        coverReleaseDue = true;
}

void VRSPlayerApp::ReleaseCoverWhenDue(uint32_t now) {
    if (coverReleaseDue && VRSCover::HasShownLongEnough(coverShownAt, now))
        DeleteCover();
}

void VRSPlayerApp::AddFonts() { fonts.AddFolder(fileManager->GetPublicationFolder()); }

void VRSPlayerApp::PaintCover(bool locked) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(saverWindow, &paint);
    {
        VRSDrawContext context(dc);
        if (previewPalette) {
            context.SelectPalette(previewPalette->GetHPalette());
            context.RealizePalette();
        }
        RECT client;
        GetClientRect(saverWindow, &client);
        const RECT& dirty = paint.rcPaint;
        if (locked)
            previewImage->Draw(context, VRSRect(client.left, client.top, client.right, client.bottom),
                               VRSRect(dirty.left, dirty.top, dirty.right, dirty.bottom));
    }
    EndPaint(saverWindow, &paint);
}

// ShowCursor keeps a count: each hiding is undone once.
void VRSPlayerApp::ShowPointer(bool shown) {
    if (pointerHidden != shown)
        return;
    ShowCursor(shown);
    pointerHidden = !shown;
}

// Tested before any other handling of the message: the saver's close ends
// its run before it is dispatched.
bool VRSPlayerApp::EndsSaverRun(const MSG& message) const {
    return saverWindow && message.message == WM_CLOSE && message.hwnd == saverWindow;
}

// Reads the root object of the publication: the first entry of top-level
// slot 0, whose 4 key bytes are the root's category and class.
bool VRSPlayerApp::OpenPublication() {
    VRSPublicationFile::Scope scope(*publicationFile);
    VRSCompiledFile* container = scope.Get();
    if (!container)
        return false;
    KTAutoPtr<VRSCodedObject> root;
    try {
        const uint32_t slot = 0;
        container->OpenFolder(&slot, sizeof slot, false, true, true);
        try {
            root.Reset(ReadPublicationRoot(*container));
        } catch (...) {
            container->CloseFolder();
            throw;
        }
        container->CloseFolder();
    } catch (const VRSFileException&) {
        // A damaged or foreign file holds no readable publication.
    }
    if (root && AdoptPublication(root.Get())) {
        root.Release();
        return true;
    }
    container->Close();
    return false;
}

VRSCodedObject* VRSPlayerApp::ReadPublicationRoot(VRSCompiledFile& container) {
    VRSObjectCode code = VRSObjectCode::None();
    uint8_t key[VRSObjectCode::StoredSize];
    code.ToBytes(key);
    if (!container.EnumFirst(key, VRSRecordKeyLength))
        return nullptr;
    code = VRSObjectCode::FromBytes(key);
    if (code.IsNone())
        return nullptr;
    KTAutoPtr<VRSCodedObject> root(VRSClassRegistry::Instance().Create(code.GetClassCode(), code.instance));
    auto* fileObject = dynamic_cast<VRSFileObject*>(root.Get());
    if (!fileObject)
        return nullptr;
    fileObject->Read(container);
    if (!fileObject->Validate())
        return nullptr;
    return root.Release();
}

// The root becomes the application's publication when it is one; any other
// root holds no publication.
bool VRSPlayerApp::AdoptPublication(VRSCodedObject* root) {
    auto* read = dynamic_cast<VRSPlayerPublication*>(root);
    if (!read)
        return false;
    publication.Reset(read);
    return true;
}

// The first page shown is the first page of the first chapter. Without one,
// the pages {0,4,1} to {0,4,199} are tried in turn; when none of them can be
// shown the run ends without a message. The action goes to GotoPage directly,
// so its receiver and action codes play no part.
bool VRSPlayerApp::ShowStartPage(HWND__* parentWindow) {
    VRSPlayerGotoPageAction action;
    action.SetViewSelector(parentWindow ? VRSObjectCode(0, 3, 1) : VRSObjectCode(0, 0, 6));
    const VRSObjectCode startPage = publication->GetStartPage();
    if (startPage != VRSObjectCode(0, 0, 0)) {
        action.SetTarget(startPage);
        GotoPage(action);
        return true;
    }
    for (int32_t instance = 1; instance <= LastSearchedPage; ++instance) {
        action.SetTarget(VRSObjectCode(0, VRSPage::ClassIndex, instance));
        if (GotoPage(action))
            return true;
    }
    return false;
}

// After the folder is set: the bookmarks take their file's name from it.
void VRSPlayerApp::GivePublicationItsHandlers() {
    if (!receiverFactory)
        return;
    KTAutoPtr<VRSActionReceiver> launchManager(receiverFactory->MakeLaunchManager(*publication));
    VRSActionReceiver* bookmarks = receiverFactory->MakeBookmarks(*publication);
    publication->SetActionHandlers(launchManager.Release(), bookmarks);
}

void VRSPlayerApp::ArmIdleTimer() { idleTimer.Arm(publication->GetProperties()->idleSeconds); }

void VRSPlayerApp::TickIdleTimer(uint32_t now) {
    if (idleTimer.IsDue(now))
        idleTimer.Tick();
}

void VRSPlayerApp::MessageLoop() {
    while (RunPass(true)) {
    }
}

bool VRSPlayerApp::Pass(bool mayWait) {
    const uint32_t now = VRSClock::Read();
    RunOncePerSecond(now);
    ReleaseCoverWhenDue(now);
    TickIdleTimer(now);
    RunDueUpdates();
    const bool idle = !MessageWaiting();
    // A pass that preloaded a resource goes straight on to the next one.
    if (idle && DoIdleWork())
        return true;
    if (mayWait || !idle) {
        MSG message;
        if (!VRSCallbackGuard::NextMessage(message) || EndsSaverRun(message))
            return false;
        HandleMessage(message);
    }
    lastTickTime = VRSClock::Read();
    OnTimerTick(lastTickTime);
    return true;
}

// Escape goes to the application first, then the search window may take the
// message; what neither takes is dispatched.
void VRSPlayerApp::HandleMessage(MSG& message) {
    const bool consumed =
        (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && OnEscape()) || IsSearcherMessage(message);
    if (consumed)
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    VRSCallbackGuard::RethrowPending();
}

bool VRSPlayerApp::RunOncePerSecond(uint32_t now) {
    // Elapsed time in unsigned arithmetic: right across the clock's wrap, and
    // from the start value 0 whatever the clock reads.
    if (now - lastSecondPass < OncePerSecond)
        return false;
    lastSecondPass = now;
    GetVariables()->UpdateSystemVariables(now - GetStartTime());
    UpdateViews();
    return true;
}

// A publication whose chapters share one password asks it once, at start:
// a refused password is asked again, a cancelled one ends the run, and the
// accepted one is kept in the variable CHAPTER_PASSWORD.
bool VRSPlayerApp::PassStartPassword() {
    VRSPublication::VRSPublicationProperties& properties = *publication->GetProperties();
    if (!properties.hasChapterPasswords || properties.askMode != 0)
        return true;
    DeleteCover();
    for (;;) {
        const KTString typed = AskPassword();
        if (typed.IsEmpty())
            return false;
        if (properties.chapterPasswords.Check(typed, publication->GetFirstChapterCode())) {
            GetVariables()->FindOrCreate(KTString(VRSPasswordList::VariableName)).SetString(typed);
            return true;
        }
        ShowPasswordRefused();
    }
}

void VRSPlayerApp::RestoreDesktop() {
    if (ChangesDisplayMode())
        SetDisplayMode(-1);
    RemoveFonts();
}

bool VRSPlayerApp::ChangesDisplayMode() {
    return publication && publication->GetProperties()->changeDisplayMode;
}

// With the Escape-quits flag the key quits, through the exit page when the
// publication has one; otherwise it reaches the focused window like any key.
bool VRSPlayerApp::OnEscape() { return QuitIfPublicationAllows(&VRSPublication::EscapeQuits); }

// The clock and the earliest due time are read afresh on every turn: the
// loop busy-waits for a target due soon, and a message ends the wait at once.
void VRSPlayerApp::RunDueUpdates() {
    VRSUpdateController& updates = *GetUpdateController();
    while (updates.IsDueBy(VRSClock::Read() + SpinAhead) && !MessageWaiting()) {
        updates.Run();
        UpdateViews();
    }
}

bool VRSPlayerApp::DoIdleWork() {
    pageManager.Trim();
    IdleViews();
    VRSResourceManager* resources = GetResourceManager();
    if (!resources)
        return false;
    resources->RecomputeBudget();
    return resources->PreloadStep();
}

void VRSPlayerApp::ShutDown() {
    ShowCursorShape(IDC_WAIT);
    CloseAllViews();
    ShowPointer(true);
    RestoreDesktop();
    // No tick may deliver an action while the tree it addresses is taken down.
    DeleteEventQueue();
    publication.Reset();
    // The publication's teardown reads through the file: the run lets go of
    // it only now, which closes it.
    runScope.reset();
    publicationFile.Reset();
    DeleteCoverAndDevices();
    fileManager.Reset();
    DeleteResourceManager();
    ShowCursorShape(IDC_ARROW);
}

VRSPageView* VRSPlayerApp::OpenView(VRSPage& page) {
    if (!viewFactory || !publication)
        return nullptr;
    const VRSViewRequest request = VRSViewRequest::For(page, *publication);
    VRSPageView* mainView = FirstView();
    HWND parent = request.chapterWindow && mainView ? mainView->GetWindow() : nullptr;
    VRSPageView* view = viewFactory->MakeView(request.instance, instance, parent, request.style);
    if (!view)
        return nullptr;
    if (request.showsTitle)
        SetWindowTextA(view->GetWindow(), request.title.CStr());
    AddView(view);
    return view;
}

void VRSPlayerApp::OpenEmbeddedView(HWND__* parentWindow) {
    if (viewFactory)
        AddView(viewFactory->MakeEmbeddedView(VRSPageView::MainViewInstance, parentWindow));
}

VRSFileManager* VRSPlayerApp::GetFileManager() { return fileManager.Get(); }

VRSPublication* VRSPlayerApp::GetPublication() { return publication.Get(); }

void VRSPlayerApp::ThrowMidiError(int32_t code) { throw new VRSMidiErrorException(code); }

void VRSPlayerApp::ThrowWaveError(int32_t code) { throw new VRSWaveErrorException(code); }

bool VRSPlayerApp::RequestExit(VRSObjectAction&) {
    if (exitRequestActive)
        return false;
    VRSPublication::VRSPublicationProperties* properties = publication ? publication->GetProperties() : nullptr;
    if (properties && (properties->flags & VRSPublication::AsksExitPassword)) {
        exitRequestActive = true;
        const KTString typed = AskPassword();
        // Byte for byte, case-sensitive.
        if (!(typed == properties->exitPassword)) {
            if (typed.GetLength() > 0)
                ShowPasswordRefused();
            exitRequestActive = false;
            return false;
        }
    }
    PostQuitMessage(0);
    return true;
}

KTString VRSPlayerApp::AskPassword() {
    VRSPasswordDlg dialog(instance, DialogParent());
    return dialog.DoModal() == KTDialog::EndedWithOK ? dialog.GetText() : KTString();
}

HWND__* VRSPlayerApp::ShowPrinterDialog() {
    ClosePrinterDialog();
    printerDialog.Reset(new VRSPrinterDlg(instance, DialogParent()));
    HWND window = printerDialog->Create();
    if (window)
        ShowWindow(window, SW_SHOW);
    return window;
}

HWND__* VRSPlayerApp::DialogParent() {
    VRSPageView* mainView = FirstView();
    return mainView ? mainView->GetWindow() : nullptr;
}

void VRSPlayerApp::DeleteCoverAndDevices() {
    DeleteCover();
    ClosePrinterDialog();
    soundManager.Reset();
}

void VRSPlayerApp::CreateSoundManager() {
    if (soundMaker)
        soundManager.Reset(soundMaker->MakeSoundManager());
}

// The refusal notice of the start and exit passwords is string 1800.
void VRSPlayerApp::ShowPasswordRefused() {
    char text[256] = {};
    LoadStringA(instance, IDS_PASSWORD_REFUSED, text, sizeof text);
    MessageBoxA(nullptr, text, "", MB_OK | MB_ICONWARNING);
}
