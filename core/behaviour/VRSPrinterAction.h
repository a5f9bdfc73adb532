#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "vrsfile/VRSString.h"

// Print (action code 900, to the printer {0,0,12}): the page shown or a given
// page, every page, the window of a view, or a plain text file, as the flag
// bits say.
//
// Stored form: the base fields, then the page code, the flags and the file
// name, all required; then the two folder bytes, each in a guard of its own,
// 0 when missing (older publications end after the file name).
class VRSPrinterAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 20);

    enum Flag : uint32_t {
        // The print dialog, without page range or selection.
        ShowPrintDialog = 0x80000000,
        // The printing window shows while printing.
        ShowPrintingWindow = 0x40000000,
        // The print dialog offers the page shown (preselected) or all pages;
        // the printing window shows.
        OfferAllPages = 0x20000000,
        // The text file named by the action is printed instead of pages.
        PrintTextFile = 0x10000000,
        // The window of the view the action's view code names is printed.
        PrintViewWindow = 0x01000000,
    };

    // Page code none: the page shown.
    VRSPrinterAction() : VRSPrinterAction(ClassCode, 0) {}
    VRSPrinterAction(VRSClassCode classCode, int32_t instance);
    VRSPrinterAction(const VRSPrinterAction& other) = default;
    ~VRSPrinterAction() override;

    VRSPrinterAction* Clone() const override;

    const VRSObjectCode& GetPrintedPage() const { return printedPage; }
    void SetPrintedPage(const VRSObjectCode& code) { printedPage = code; }
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t value) { flags = value; }
    const VRSString& GetFileName() const { return fileName; }
    void SetFileName(const char* name) { fileName = name; }
    // Not 0: the folder part of the file name is dropped, and the name is
    // taken in the publication's folder.
    uint8_t GetInPublicationFolder() const { return inPublicationFolder; }
    void SetInPublicationFolder(uint8_t value) { inPublicationFolder = value; }
    // Not 0: the file is taken in the temporary folder; this wins over the
    // publication's folder.
    uint8_t GetInTemporaryFolder() const { return inTemporaryFolder; }
    void SetInTemporaryFolder(uint8_t value) { inTemporaryFolder = value; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    VRSObjectCode printedPage;
    uint32_t flags = 0;
    VRSString fileName;
    uint8_t inPublicationFolder = 0;
    uint8_t inTemporaryFolder = 0;
};
