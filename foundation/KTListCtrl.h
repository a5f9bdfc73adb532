#pragma once
#include <cstdint>

struct HWND__;

// A list-box control, normally one of a dialog's, with handlers for its
// notifications that a subclass overrides; the owner sets its window and
// passes it every command notification of that list box.
class KTListCtrl {
public:
    virtual ~KTListCtrl() = default;

    void SetWindow(HWND__* listBox) { window = listBox; }
    HWND__* GetWindow() const { return window; }

    // False only when the list box answers its error value.
    bool AddString(const char* text);
    bool DeleteString(int32_t index);
    bool ResetContent();
    int32_t GetCount();
    // The lowest selected index; -1 when none is selected or the list box
    // answers a question with its error value.
    int32_t GetFirstSelected();

    // Calls the handler that the notification code (the high word of
    // wParam) names; false for any other code. The control id is not looked
    // at: the owner passes only this list box's notifications.
    bool HandleNotification(uintptr_t wParam, intptr_t lParam);

    virtual bool OnSelChange() { return false; }
    virtual bool OnDblClk() { return false; }
    virtual bool OnSelCancel() { return false; }
    virtual bool OnSetFocus() { return false; }
    virtual bool OnKillFocus() { return false; }

private:
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam);

    HWND__* window = nullptr;
};
