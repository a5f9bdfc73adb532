#pragma once
// DialogAnswerer: answers, from inside the test, the dialogs that the code
// under test runs on this thread. A thread timer, dispatched by the dialog's
// own message loop, finds each new visible dialog of this thread with the
// caption given and hands it to the next answer in turn; a dialog met after
// the answers have run out is left alone. The answers usually set a
// control's text and post OK or Cancel. Answerers of different captions may
// live at once: an answer may open a dialog (a message box) that another
// answers.
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

class DialogAnswerer {
public:
    using Answer = std::function<void(HWND dialog)>;

    DialogAnswerer(std::string caption, std::vector<Answer> answers);
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    ~DialogAnswerer();

    // How many dialogs were answered so far.
    size_t Answered() const { return next; }

    // Answers that press a button: the command is posted, as a click posts it.
    static Answer Press(int command);
    // Sets the text of the control, then presses the button.
    static Answer Type(int control, std::string text, int command);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK TakeIfNew(HWND window, LPARAM answerer);
    void Look();

    std::string caption;
    std::vector<Answer> answers;
    size_t next = 0;
    UINT_PTR timer;
};
