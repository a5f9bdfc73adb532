#include <windows.h>

#include <cstring>
#include <string>

#include "objects/text/VRSText.h"
#include "vrsfile/KTGlobalBlock.h"

namespace {

// The clipboard open on no owner window for a scope.
class OpenClipboardScope {
public:
    OpenClipboardScope() : open(OpenClipboard(nullptr) != FALSE) {}
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() {
        if (open)
            CloseClipboard();
    }
    bool IsOpen() const { return open; }

private:
    bool open;
};

// The text with its terminating zero placed as CF_TEXT; false when it was not.
bool PlaceText(const KTString& text) {
    const size_t size = size_t(text.GetLength()) + 1;
    KTGlobalBlock block;
    if (!block.Allocate(size))
        return false;
    std::memcpy(block.Data(), text.CStr(), size);
    const OpenClipboardScope clipboard;
    if (!clipboard.IsOpen() || !EmptyClipboard())
        return false;
    HGLOBAL memory = block.Release();
    if (!SetClipboardData(CF_TEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

// Another program's CF_TEXT may lack its terminator: the text ends at the
// first zero or at the end of the block, whichever comes first.
bool ReadText(std::string& text) {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return false;
    const OpenClipboardScope clipboard;
    if (!clipboard.IsOpen())
        return false;
    HANDLE memory = GetClipboardData(CF_TEXT);
    const auto* bytes = memory ? static_cast<const char*>(GlobalLock(memory)) : nullptr;
    if (!bytes)
        return false;
    const size_t size = GlobalSize(memory);
    text.assign(bytes, strnlen(bytes, size));
    GlobalUnlock(memory);
    return true;
}

} // namespace

// False when there was nothing to place or it could not be placed.
bool VRSText::CopySelection() {
    int32_t start = 0, end = 0;
    if (!GetSelection(start, end))
        return false;
    KTString text;
    GetSelectedText(text);
    return text.GetLength() > 0 && PlaceText(text);
}

void VRSText::Copy() { CopySelection(); }

void VRSText::Cut() {
    if (!CopySelection())
        return;
    InsertText("", 0);
    Invalidate();
    UpdateCaret(true);
}

// Pasted text goes in as it is: the edit flags' filters and the length
// limit are for typing.
void VRSText::Paste() {
    std::string text;
    if (!ReadText(text))
        return;
    InsertReplacing(text.data(), int32_t(text.size()));
    Invalidate();
    UpdateCaret(true);
    if (GetTextProperties().editFlags & VRSTextProperties::CommitEveryChange)
        CommitToVariable();
}
