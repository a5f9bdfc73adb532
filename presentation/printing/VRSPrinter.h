// presentation/printing/: Printing: the printer, the hidden view that renders a page for it, and the seam over the
// print dialog and device. Start with VRSPrinter.

#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include <windows.h>

#include "core/app/VRSPrintReceiver.h"
#include "foundation/KTString.h"
#include "foundation/VRSObjectCode.h"
#include "foundation/VRSRect.h"
#include "graphics/VRSDib.h"

class VRSPage;
class VRSPlayer;
class VRSPrintDevice;
class VRSPrinterAction;
class VRSPrinterView;
class VRSPrintJobHost;
class VRSView;

// The receiver of the print action 900: prints the page shown or a given
// page, every page of the publication in tree order, the window of a view,
// or a plain text file. A page is drawn off screen by a printer view, copied
// and stretched onto the printer's page at the size it has on screen.
// Requests are queued and printed one after the other; while one prints the
// message queue is worked between steps, so the printing window's Annulla
// and the rest of the program stay alive, and requests that arrive then wait.
class VRSPrinter : public VRSPrintReceiver {
public:
    // The platform's print dialog and printer.
    VRSPrinter();
    ~VRSPrinter() override;

    void SetClient(VRSPlayer& player, VRSPrintJobHost& jobs) override;
    // The print dialog and printer used from now on; it outlives the printer.
    void SetDevice(VRSPrintDevice& device) { this->device = &device; }

    // A print action is queued (a copy) and, unless a request prints, the
    // queue is worked off; true. Other actions, and any action before the
    // printer has its client: false.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    bool IsBusy() const { return busy; }

    // The print dialog's flags for the action's flag bits.
    static DWORD DialogFlags(uint32_t actionFlags);
    // Where an image of the size, shown at the screen's dots per inch,
    // lands on a printer's page of the size at the printer's dots per inch:
    // scaled on each axis by the larger resolution over the smaller, fitted
    // into the page and centred on it.
    static VRSRect PlaceImage(int32_t width, int32_t height, SIZE screenResolution, SIZE printerResolution,
                              SIZE page);
    // Enters the folder that the action's text file is taken in and gives
    // the name to open there: the temporary folder (the first of TMP, TEMP
    // and TMPDIR that is set, else "c:\") with the temporary-folder byte,
    // else the publication's folder (`publicationFolder`, unchanged when
    // empty), with the name's own folder dropped when the publication-folder
    // byte asks for it. The folder stays the current one.
    static KTString EnterTextFileFolder(const VRSPrinterAction& action, const KTString& publicationFolder);

private:
    void WorkOffQueue();
    void Print(const VRSPrinterAction& request);
    VRSPage* FindPrintedPage(const VRSPrinterAction& request, VRSView* view);
    bool SetUp(HWND owner, uint32_t flags, VRSPage* page);
    bool ChoosePrinter(HWND owner, uint32_t flags);
    void ShowPrintingWindow(uint32_t flags);
    bool MakePrinterView(VRSPage& page);
    bool ShowInPrinterView(VRSPage& page);
    // Copies the view's screen buffer over the rect into the image.
    bool TakeImage(VRSView& view, const VRSRect& rect);
    void PrintPages();
    void PrintAllPages();
    bool PrintImage();
    void PrintTextFile(const VRSPrinterAction& request);
    bool PrintTextPages(const char* text);
    // Works off the messages that wait; false once the printing flag is
    // cleared, when the program is told to quit, or when the view whose
    // window prints has been closed.
    bool PumpAndAsk();
    // Ends a document that failed or was cancelled, and the job with it.
    void AbortDocument();
    // The end of a job that failed: the image goes too.
    void Abort();
    // The end of every job: the printing window, the printer view, the
    // printer's context and the printing flag go.
    void EndJob();
    void ReleasePrinterView();
    void DeletePrinterContext();
    // Looked up again after every pump: the reader may close the view while
    // its window prints. Null once it is gone.
    VRSView* SourceView() const;

    VRSPlayer* player = nullptr;
    VRSPrintJobHost* jobs = nullptr;
    VRSPrintDevice* device;
    bool printsViewWindow = false;
    VRSObjectCode sourceViewCode;
    std::unique_ptr<VRSPrinterView> printerView;
    bool allPages = false;
    VRSDib image;
    VRSRect imageRect;
    std::deque<std::unique_ptr<VRSPrinterAction>> queue;
    bool busy = false;
    HDC printerContext = nullptr;
    HWND owner = nullptr;
};
