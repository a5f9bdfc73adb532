/*
 * Prints a view's window, a page, all pages of a publication or a text file, one queued request at
 * a time. Print picks the source, SetUp gets the picture and a printer context, and the page or
 * text routines then drive the device. Pages travel as an image: TakeImage copies a view's screen
 * buffer and PrintImage stretches it onto the paper. Messages are pumped between steps, so a job
 * can be cancelled and further requests can arrive while it runs. Success and failure both end in
 * EndJob, which gives back the view and the context.
 */
#include "presentation/printing/VRSPrinter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app/VRSPlayer.h"
#include "core/app/VRSPrintJobHost.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSPrinterAction.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSPublication.h"
#include "core/state/VRSInformationStore.h"
#include "core/state/VRSTextFile.h"
#include "core/tree/VRSContainerCursor.h"
#include "foundation/VRSCallbackGuard.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSDrawingSurface.h"
#include "graphics/VRSScreenDC.h"
#include "presentation/printing/VRSPrintDevice.h"
#include "presentation/printing/VRSPrintRichText.h"
#include "presentation/printing/VRSPrinterView.h"
#include "presentation/views/VRSRunView.h"
#include "presentation/views/VRSViewBuffer.h"

namespace {

constexpr const char* PageDocument = "Varossa page";
constexpr const char* PagesDocument = "Varossa pages";
constexpr const char* TextDocument = "Varossa - text file";
// The text file's margins: character widths at the sides, line heights at
// the top and bottom.
constexpr int32_t SideMargin = 10;
constexpr int32_t TopMargin = 5;

// The device-mode and device-names blocks are the dialog's to give and the
// caller's to free; the printer needs neither after the dialog.
void FreeDialogBlocks(PRINTDLGA& dialog) {
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    dialog.hDevMode = nullptr;
    dialog.hDevNames = nullptr;
}

// Dots per inch of the screen that shows the window.
SIZE ScreenResolution(HWND window) {
    VRSScreenDC screen(window);
    return {GetDeviceCaps(screen.Get(), LOGPIXELSX), GetDeviceCaps(screen.Get(), LOGPIXELSY)};
}

void CentreOnScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // The size is the primary monitor's; a window larger than it gets a negative corner and hangs
    // over both sides evenly.
    const int32_t x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int32_t y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every page of the publication that the reader may see now, in tree order:
// a chapter whose password this run has not accepted keeps its pages.
std::vector<VRSPage*> PagesOf(VRSPublication& publication) {
    std::vector<VRSPage*> pages;
    VRSContainerCursor walk(&publication);
    if (!walk.Begin())
        return pages;
    for (auto* node = walk.First(true); node; node = walk.Next(true)) {
        auto* page = dynamic_cast<VRSPage*>(node);
        const VRSChapter* chapter = page ? page->GetChapter() : nullptr;
        if (page && (!chapter || publication.IsChapterOpen(chapter->GetCode())))
            pages.push_back(page);
    }
    return pages;
}

// The name given comes from the publication: the text is cut to the box.
void ShowFileError(HWND owner, const KTString& name) {
    char text[512];
    std::snprintf(text, sizeof text, "Cannot open file - %s", name.CStr());
    MessageBoxA(owner, text, "File Error", MB_OK);
}

} // namespace

VRSPrinter::VRSPrinter() : device(&VRSPrintDevice::Platform()) {}

VRSPrinter::~VRSPrinter() { ReleasePrinterView(); }

void VRSPrinter::SetClient(VRSPlayer& player, VRSPrintJobHost& jobs) {
    // Both are borrowed and must outlive their use here. Until they are set, ReceiveAction turns
    // requests down.
    this->player = &player;
    this->jobs = &jobs;
}

bool VRSPrinter::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    auto* print = dynamic_cast<VRSPrinterAction*>(&action);
    if (!print || action.GetActionCode() != VRSActionCode::Print || !player)
        return false;
    // A clone is queued because the request may have to wait for a running job. One that arrives
    // through the messages pumped by that job finds busy set and is left to the loop already
    // running, so that no job starts inside another.
    queue.push_back(std::unique_ptr<VRSPrinterAction>(print->Clone()));
    if (!busy)
        WorkOffQueue();
    return true;
}

// A request that fails by an exception ends its job before the exception
// goes on; the requests after it wait for the next one to arrive.
void VRSPrinter::WorkOffQueue() {
    while (!queue.empty()) {
        busy = true;
        std::unique_ptr<VRSPrinterAction> request = std::move(queue.front());
        // Taken off before printing, so that a request that throws is not tried again.
        queue.pop_front();
        try {
            Print(*request);
        } catch (...) {
            Abort();
            busy = false;
            throw;
        }
        busy = false;
    }
}

void VRSPrinter::Print(const VRSPrinterAction& request) {
    auto* view = dynamic_cast<VRSView*>(
        player->FindReceiver(request.GetViewCode(), VRSObjectCode::None(), VRSObjectCode::None()));
    const uint32_t flags = request.GetFlags();
    VRSPage* page = nullptr;
    printsViewWindow = false;
    // A text file wins over a view window when both bits are set. A request without a suitable
    // view or page is dropped before BeginPrinting, so there is no job to end.
    if (!(flags & VRSPrinterAction::PrintTextFile)) {
        if (flags & VRSPrinterAction::PrintViewWindow) {
            auto* runView = dynamic_cast<VRSRunView*>(view);
            if (!runView)
                return;
            printsViewWindow = true;
            sourceViewCode = request.GetViewCode();
            // Copied before the print dialog opens, so what changes in the view meanwhile does not
            // reach the paper. The result is not tested here: PrintImage refuses an image without
            // a header.
            TakeImage(*runView, runView->GetPageRect());
        } else if (!(page = FindPrintedPage(request, view))) {
            return;
        }
    }
    jobs->BeginPrinting();
    owner = view ? view->GetWindow() : nullptr;
    // SetUp has already ended the job when it answers false.
    if (!SetUp(owner, flags, page))
        return;
    if (flags & VRSPrinterAction::PrintTextFile)
        PrintTextFile(request);
    else
        PrintPages();
}

// No page named: the page that the view shows, else the action's own page.
VRSPage* VRSPrinter::FindPrintedPage(const VRSPrinterAction& request, VRSView* view) {
    VRSObjectCode code = request.GetPrintedPage();
    if (code.IsNone()) {
        VRSPageInstance* shown = view ? view->GetPageInstance() : nullptr;
        code = shown ? shown->GetPageCode() : request.GetPageCode();
    }
    return dynamic_cast<VRSPage*>(player->FindObject(code.GetClassCode(), code.instance));
}

// PD_SELECTION stands for the single page. It is preset when all pages are offered, and the dialog
// clears it when the user picks all, which ChoosePrinter reads back. With neither action bit,
// PD_RETURNDEFAULT takes the default printer without showing a dialog.
DWORD VRSPrinter::DialogFlags(uint32_t actionFlags) {
    constexpr DWORD Always = PD_HIDEPRINTTOFILE | PD_RETURNDC | PD_NOPAGENUMS;
    if (actionFlags & VRSPrinterAction::OfferAllPages)
        return Always | PD_SELECTION;
    if (actionFlags & VRSPrinterAction::ShowPrintDialog)
        return Always | PD_NOSELECTION;
    return Always | PD_RETURNDEFAULT | PD_SELECTION;
}

// The page is drawn and copied before a printer is asked for, and the context is checked before
// the printing window appears. A false answer comes after Abort, so the caller has nothing left to
// undo.
bool VRSPrinter::SetUp(HWND ownerWindow, uint32_t flags, VRSPage* page) {
    allPages = false;
    if (page) {
        if (!MakePrinterView(*page)) {
            Abort();
            return false;
        }
        TakeImage(*printerView, printerView->GetPageInstance()->GetPageRect());
    }
    if (!ChoosePrinter(ownerWindow, flags)) {
        Abort();
        return false;
    }
    if (!(device->GetCaps(printerContext, RASTERCAPS) & RC_BITBLT)) {
        // Not held while the message box waits for the user; the member is null afterwards, so
        // Abort does not delete the context again.
        DeletePrinterContext();
        MessageBoxA(ownerWindow, "Printer cannot display bitmaps.", "Device Error", MB_OK);
        Abort();
        return false;
    }
    ShowPrintingWindow(flags);
    return true;
}

bool VRSPrinter::ChoosePrinter(HWND ownerWindow, uint32_t flags) {
    // Zeroed, hDevMode and hDevNames are null, as PD_RETURNDEFAULT requires.
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ownerWindow;
    dialog.Flags = DialogFlags(flags);
    dialog.nFromPage = 1;
    dialog.nToPage = 1;
    dialog.nMinPage = 0;
    dialog.nMaxPage = 0;
    dialog.nCopies = 1;
    dialog.hInstance = player->GetInstance();
    const bool chosen = device->ChoosePrinter(dialog);
    FreeDialogBlocks(dialog);
    printerContext = chosen ? dialog.hDC : nullptr;
    if (!printerContext) {
        // A context that comes with a refused choice still has to be deleted.
        if (dialog.hDC)
            device->DeleteContext(dialog.hDC);
        return false;
    }
    // The dialog clears the selection when all pages were chosen. All pages
    // are those of the printed page's publication: a view's window, which
    // has no printer view, prints alone.
    allPages = printerView && (flags & VRSPrinterAction::OfferAllPages) && !(dialog.Flags & PD_SELECTION);
    return true;
}

// Without either bit the window stays hidden, and the job cannot be cancelled.
void VRSPrinter::ShowPrintingWindow(uint32_t flags) {
    HWND window = jobs->ShowPrinterDialog();
    if (!window)
        return;
    if (flags & (VRSPrinterAction::ShowPrintingWindow | VRSPrinterAction::OfferAllPages)) {
        CentreOnScreen(window);
        ShowWindow(window, SW_SHOW);
    } else {
        ShowWindow(window, SW_HIDE);
    }
}

bool VRSPrinter::MakePrinterView(VRSPage& page) {
    auto view = std::make_unique<VRSPrinterView>();
    HINSTANCE module = player->GetInstance() ? player->GetInstance() : GetModuleHandleA(nullptr);
    const VRSRect& rect = page.GetProperties()->pageRect;
    if (!view->CreateViewWindow(module, nullptr, rect.left, rect.top, rect.right, rect.bottom))
        return false;
    // Kept in the member before the page is shown, so that Abort finds the view and releases it
    // when showing fails.
    printerView = std::move(view);
    return ShowInPrinterView(page);
}

// The page's instance in the printer view, drawn whole into its screen buffer.
bool VRSPrinter::ShowInPrinterView(VRSPage& page) {
    if (!page.GetInstanceForView(*printerView, false) || printerView->HasFailed() ||
        !printerView->GetPageInstance())
        return false;
    // Drawn now, since TakeImage reads the buffer straight afterwards without waiting for a paint
    // message.
    printerView->InvalidateAll();
    printerView->Update();
    return true;
}

bool VRSPrinter::TakeImage(VRSView& view, const VRSRect& rect) {
    // Emptied first, so that a failure leaves no picture of an earlier page to be printed.
    image.Clear();
    imageRect = VRSRect();
    auto* surface = dynamic_cast<VRSDrawingSurface*>(view.GetScreenBuffer());
    if (!surface)
        return false;
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    VRSRect covered = rect;
    surface->LockBits(colour, mask, header, covered);
    bool copied = false;
    if (colour && header && image.Create(header)) {
        // Made from the same header, the image has room for the locked pixels. The rows are copied
        // as they lie and turned bottom-up afterwards.
        std::memcpy(image.GetBits(), colour, size_t(image.GetImageSize()));
        image.FlipToBottomUp();
        imageRect = covered;
        copied = true;
    }
    // Reached whether or not the copy worked, so that the lock is given back.
    surface->UnlockBits(false);
    return copied;
}

// A 640 x 480 image from a 96 dpi screen grows by 6.25 on a 600 dpi printer, to 4000 x 3000. On a
// page of 4800 x 6600 dots it is centred at 400, 1800. On a page 3000 dots wide the width is cut
// to 3000 and the height follows as 3000 * 3000 / 4000 = 2250, which keeps the proportions.
VRSRect VRSPrinter::PlaceImage(int32_t width, int32_t height, SIZE screen, SIZE printer, SIZE page) {
    auto scale = [](int32_t a, int32_t b) {
        return a <= 0 || b <= 0 ? 1.0f : float(std::max(a, b)) / float(std::min(a, b));
    };
    int32_t w = int32_t(float(width) * scale(screen.cx, printer.cx));
    int32_t h = int32_t(float(height) * scale(screen.cy, printer.cy));
    if (w > page.cx && w > 0) {
        h = int32_t(int64_t(page.cx) * h / w);
        w = page.cx;
    }
    if (h > page.cy && h > 0) {
        w = int32_t(int64_t(page.cy) * w / h);
        h = page.cy;
    }
    const int32_t x = std::max<int32_t>(0, page.cx / 2 - w / 2);
    const int32_t y = std::max<int32_t>(0, page.cy / 2 - h / 2);
    return VRSRect(x, y, x + w, y + h);
}

void VRSPrinter::PrintPages() {
    if (allPages) {
        PrintAllPages();
        return;
    }
    if (device->StartDocument(printerContext, PageDocument) <= 0 || !PrintImage()) {
        AbortDocument();
        return;
    }
    device->EndDocument(printerContext);
    EndJob();
}

void VRSPrinter::PrintAllPages() {
    VRSPublication* publication = printerView->GetPageInstance()->GetPage()->FindPublication();
    const std::vector<VRSPage*> pages = publication ? PagesOf(*publication) : std::vector<VRSPage*>();
    // With every chapter locked there is nothing to print: the spooler gets
    // no document rather than one without pages.
    if (pages.empty()) {
        Abort();
        return;
    }
    if (device->StartDocument(printerContext, PagesDocument) <= 0) {
        AbortDocument();
        return;
    }
    for (VRSPage* page : pages) {
        // The printer view's present page is released before the next one is shown. This includes
        // the page SetUp showed, which is drawn again when its turn in the tree comes.
        if (VRSPageInstance* previous = printerView->GetPageInstance())
            previous->GetPage()->ReleaseInstance(*printerView);
        if (!ShowInPrinterView(*page) || !TakeImage(*printerView, printerView->GetPageInstance()->GetPageRect()) ||
            !PrintImage()) {
            AbortDocument();
            return;
        }
    }
    device->EndDocument(printerContext);
    image.Clear();
    EndJob();
}

// One page of the document, the image stretched onto it.
bool VRSPrinter::PrintImage() {
    if (device->StartPage(printerContext) <= 0 || !PumpAndAsk())
        return false;
    VRSView* source = printsViewWindow ? SourceView() : nullptr;
    // The scale needs the resolution of the screen the picture came from: the source view's, or
    // the printer view's for a page.
    HWND shownIn = source ? source->GetWindow() : printerView ? printerView->GetWindow() : nullptr;
    const SIZE screen = ScreenResolution(shownIn);
    const SIZE printer = {device->GetCaps(printerContext, LOGPIXELSX), device->GetCaps(printerContext, LOGPIXELSY)};
    const SIZE page = {device->GetCaps(printerContext, HORZRES), device->GetCaps(printerContext, VERTRES)};
    const VRSRect destination = PlaceImage(image.GetWidth(), image.GetHeight(), screen, printer, page);
    if (!PumpAndAsk() || !image.GetHeader() || device->StretchImage(printerContext, destination, image) == 0 ||
        !PumpAndAsk())
        return false;
    return device->EndPage(printerContext) > 0 && PumpAndAsk();
}

// Changes the current directory of the whole process and leaves it changed; the name returned is
// meant to be opened from there. The temporary folder comes first and keeps the name as given.
// With the publication folder flag the name loses its path: docs/list.txt becomes list.txt. With
// neither flag the name is kept, and a relative path starts at the publication folder.
KTString VRSPrinter::EnterTextFileFolder(const VRSPrinterAction& action, const KTString& publicationFolder) {
    KTString name = action.GetFileName();
    if (action.GetInTemporaryFolder()) {
        SetCurrentDirectoryA(VRSInformationStore::TemporaryFolder().CStr());
        return name;
    }
    if (action.GetInPublicationFolder()) {
        const char* text = name.CStr();
        const char* last = std::max({std::strrchr(text, '\\'), std::strrchr(text, '/'), std::strrchr(text, ':')});
        if (last)
            name = KTString(last + 1);
    }
    if (!publicationFolder.IsEmpty())
        SetCurrentDirectoryA(publicationFolder.CStr());
    return name;
}

void VRSPrinter::PrintTextFile(const VRSPrinterAction& request) {
    const KTString name = EnterTextFileFolder(request, VRSInformationStore::PublicationFolder());
    KTString text;
    if (!VRSTextFile::Read(name, text)) {
        // Without a view for the request, owner is null and the box has no owner window.
        ShowFileError(owner, name);
        Abort();
        return;
    }
    if (device->StartDocument(printerContext, TextDocument) <= 0 || !PrintTextPages(text.CStr())) {
        AbortDocument();
        return;
    }
    device->EndDocument(printerContext);
    EndJob();
}

// The text is laid out in the text engine's units, the screen's pixels,
// which the printer's context maps onto its own: the print has the size
// the text has on screen, whatever the printer's resolution.
bool VRSPrinter::PrintTextPages(const char* text) {
    VRSPrintRichText printed(text);
    TEXTMETRICA metrics{};
    // Read before the mapping is set below, so the metrics are in device dots, like HORZRES and
    // VERTRES.
    GetTextMetricsA(printerContext, &metrics);
    const int32_t lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int32_t charWidth = metrics.tmAveCharWidth;
    const int32_t width = device->GetCaps(printerContext, HORZRES);
    const int32_t height = device->GetCaps(printerContext, VERTRES);
    // At least 1, since MulDiv divides by them below.
    const SIZE printer = {std::max(device->GetCaps(printerContext, LOGPIXELSX), 1),
                          std::max(device->GetCaps(printerContext, LOGPIXELSY), 1)};
    const int32_t units = printed.GetResolution();
    // With 96 units and 600 dots an inch, characters 50 dots wide give a side margin of 500 dots,
    // or MulDiv(500, 96, 600) = 80 units.
    const VRSRect rect(MulDiv(SideMargin * charWidth, units, printer.cx), MulDiv(TopMargin * lineHeight, units, printer.cy),
                       MulDiv(width - SideMargin * charWidth, units, printer.cx),
                       MulDiv(height - TopMargin * lineHeight, units, printer.cy));
    int32_t line = 0;
    // The page is started before lines are asked for, so a text without lines still gives one
    // page.
    for (bool more = true; more;) {
        if (device->StartPage(printerContext) <= 0)
            return false;
        // An inch is units wide in logical coordinates and printer.cx dots on paper, so the
        // layout's coordinates can be used unchanged.
        SetMapMode(printerContext, MM_ANISOTROPIC);
        SetWindowExtEx(printerContext, units, units, nullptr);
        SetViewportExtEx(printerContext, printer.cx, printer.cy, nullptr);
        {
            // The inner scope ends the canvas before EndPage and before messages are pumped.
            VRSDrawContext canvas(printerContext);
            more = printed.PrintPage(line, rect, canvas);
        }
        if (device->EndPage(printerContext) <= 0 || !PumpAndAsk())
            return false;
    }
    return true;
}

// Answers whether the job may go on. The dispatched messages can cancel the job, bring a new print
// action or close the source view, so the state is asked after the queue has been emptied.
bool VRSPrinter::PumpAndAsk() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit is the main loop's: it gets it back, and the job ends.
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // An exception kept back during the dispatch goes on from here, to the catch in
        // WorkOffQueue that ends the job.
        VRSCallbackGuard::RethrowPending();
    }
    return jobs->IsPrinting() && (!printsViewWindow || SourceView());
}

// Looked up by code at each call: the view may have gone while messages were dispatched, and a
// stored pointer would then dangle.
VRSView* VRSPrinter::SourceView() const {
    return dynamic_cast<VRSView*>(player->FindReceiver(sourceViewCode, VRSObjectCode::None(), VRSObjectCode::None()));
}

// The document is aborted first, while its context still exists; Abort then deletes the context.
void VRSPrinter::AbortDocument() {
    if (printerContext)
        device->AbortDocument(printerContext);
    Abort();
}

void VRSPrinter::Abort() {
    image.Clear();
    EndJob();
}

// Also runs after a setup that stopped half way: the two releases do nothing without a view or a
// context. EndPrinting comes last, when both are gone.
void VRSPrinter::EndJob() {
    jobs->ClosePrinterDialog();
    ReleasePrinterView();
    DeletePrinterContext();
    jobs->EndPrinting();
}

void VRSPrinter::ReleasePrinterView() {
    if (!printerView)
        return;
    // The page's instance is released while the view it belongs to still exists; the reset then
    // destroys the view.
    if (VRSPageInstance* instance = printerView->GetPageInstance())
        instance->GetPage()->ReleaseInstance(*printerView);
    printerView.reset();
}

void VRSPrinter::DeletePrinterContext() {
    if (printerContext)
        device->DeleteContext(printerContext);
    printerContext = nullptr;
}
