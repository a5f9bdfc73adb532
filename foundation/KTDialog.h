#pragma once
#include <cstdint>

struct HINSTANCE__;
struct HWND__;

// A dialog box of the program's resources, run modally or modelessly through
// one shared dialog procedure; each dialog of the system is a subclass that
// overrides a few handlers. Every dialog is centred on the screen and kept
// above other windows.
class KTDialog {
public:
    // The end codes of DoModal after OK and after Cancel.
    static constexpr intptr_t EndedWithOK = 1;
    static constexpr intptr_t EndedWithCancel = 2;

    struct Origin {
        int32_t x;
        int32_t y;
    };

    // No window yet; the template is looked up in instance when the dialog runs.
    KTDialog(HINSTANCE__* instance, int32_t templateId, HWND__* parent);
    // Destroys the dialog's window when it still exists.
    virtual ~KTDialog();
    KTDialog(const KTDialog&) = delete;
    KTDialog& operator=(const KTDialog&) = delete;

    // Each answers whether the message was handled; OK and Cancel end the
    // dialog when theirs answers true.
    virtual bool OnInitDialog() { return true; }
    virtual bool OnOK() { return true; }
    virtual bool OnCancel() { return true; }
    virtual bool OnCommand(uintptr_t wParam, intptr_t lParam) { return false; }

    // Runs the dialog modally; the end code (EndedWithOK, EndedWithCancel),
    // -1 when the dialog could not be made (its template is missing).
    intptr_t DoModal();
    // Makes the dialog without blocking and keeps its window; null when it
    // could not be made.
    HWND__* Create();
    // The dialog's window; null before it exists and once it is gone.
    HWND__* GetWindow() const { return window; }

    // Where a dialog of the size given lies centred on a screen of the size given.
    static Origin CentredOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

private:
    static intptr_t __stdcall Procedure(HWND__* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool Route(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool RouteCommand(uintptr_t wParam, intptr_t lParam);
    void PlaceCentredOnTop();

    HINSTANCE__* instance;
    int32_t templateId;
    HWND__* parent;
    HWND__* window = nullptr;
};
