/*
 * Turns focus, mouse, keyboard and variable actions into edits, selections and caret moves in a
 * text field. ReceiveFieldAction sorts the actions; the mouse and key handlers change the engine's
 * text and positions, and UpdateCaret then scrolls and places the Windows caret. The flags focused
 * and selecting gate the input: keys count only with focus and no mouse selection under way. A
 * commit writes the text to the field's variable, and a change of that variable comes back through
 * OnVariableChanged. Positions count two per character: in a run starting at 0, 2i lies before
 * character i and 2i + 1 behind it.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSKeyboardObjectAction.h"
#include "core/behaviour/VRSKeyboardTrigger.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "core/tree/VRSContainerCursor.h"
#include "objects/text/VRSText.h"
#include "presentation/views/VRSRunView.h"

namespace {

// Clears edit flags for a scope and puts back what they were, also when
// the scope ends by an exception.
class EditFlagsCleared {
public:
    // Just the cleared bits are put back, so other bits changed meanwhile survive: flags 7 with 2
    // cleared become 5, and if the scope adds 8, the 13 ends as 15.
    EditFlagsCleared(uint32_t& flags, uint32_t cleared) : flags(flags), saved(flags & cleared), cleared(cleared) {
        flags &= ~cleared;
    }
    EditFlagsCleared(const EditFlagsCleared&) = delete;
    EditFlagsCleared& operator=(const EditFlagsCleared&) = delete;
    ~EditFlagsCleared() { flags = (flags & ~cleared) | saved; }

private:
    uint32_t& flags;
    uint32_t saved;
    uint32_t cleared;
};

bool IsDown(int key) { return GetKeyState(key) < 0; }

// Names compare as variables match: ignoring the case of A to Z.
bool SameVariableName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char x = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
        const char y = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

VRSVariableList* VRSText::Variables() {
    VRSApp* app = VRSGetApp();
    return app ? app->GetVariables() : nullptr;
}

// Focus

void VRSText::TakeFocus() {
    auto* runView = dynamic_cast<VRSRunView*>(view);
    if (!runView)
        return;
    runView->SetFocusObject(this);
    focused = true;
    SetCaret(0);
    UpdateCaret(true);
}

// The fields are gathered first: taking the focus tells the field that
// loses it, whose handling may walk the tree again.
void VRSText::MoveFocus(bool forward, bool backward) {
    auto* runView = dynamic_cast<VRSRunView*>(view);
    if (!runView)
        return;
    // Without a direction the focus is given up rather than moved; EnterPressed relies on this
    // when Enter does not move the focus.
    if (!forward && !backward) {
        runView->SetFocusObject(nullptr);
        return;
    }
    std::vector<VRSText*> fields;
    VRSContainerCursor walk(GetParent());
    if (!walk.Begin())
        return;
    // A backward walk gathers the fields in reverse, so the next entry is the wanted one either
    // way: from A of A, B, C it gathers C, B, A and wraps to C.
    for (VRSRecursiveObjectContainer* node = backward ? walk.Last(true) : walk.First(true); node;
         node = backward ? walk.Prev(true) : walk.Next(true)) {
        if (auto* field = dynamic_cast<VRSText*>(node); field && field->GetTextProperties().IsInputField())
            fields.push_back(field);
    }
    walk.End();
    auto self = std::find_if(fields.begin(), fields.end(), [this](VRSText* field) { return field->GetCode() == GetCode(); });
    if (self == fields.end())
        return;
    ++self;
    (self == fields.end() ? fields.front() : *self)->TakeFocus();
}

// The trigger goes out while the field still counts as focused. The text is not committed here:
// EnterPressed and the Tab case commit before they move the focus.
void VRSText::LoseFocus() {
    if (GetTextProperties().editFlags & VRSTextProperties::KeyTriggerOnFocusLoss)
        FireTrigger(VRSKeyboardTrigger(VK_RETURN));
    focused = false;
    selecting = false;
    HideCaret();
    ClearSelection();
    DestroySystemCaret();
    Invalidate();
}

// Variable

// The field is no input field while it stores its own value, so that the
// change notice does not reload it.
void VRSText::CommitToVariable() {
    VRSTextProperties& record = GetTextProperties();
    VRSVariableList* variables = Variables();
    if (!IsOnInteractiveView() || record.variableName.IsEmpty() || !variables)
        return;
    std::string text;
    // The last run's final character is left out: runs of 4 and 3 characters store 6. An empty
    // last run adds nothing, as 0 - 1 would wrap to a huge size.
    for (const KTRichTextRun* run = GetFirstRun(); run; run = run->next)
        text.append(run->GetText(), size_t(run->next || run->GetLength() == 0 ? run->GetLength() : run->GetLength() - 1));
    VRSVariable& variable = variables->FindOrCreate(KTString(record.variableName.CStr()));
    const EditFlagsCleared notField(record.editFlags, VRSTextProperties::InputField);
    variable.SetString(KTString(text.data(), int32_t(text.size())));
}

void VRSText::LoadVariableIntoField() {
    VRSVariableList* variables = Variables();
    if (!variables)
        return;
    const KTString value = variables->FindOrCreate(KTString(GetTextProperties().variableName.CStr())).GetString();
    // With everything selected, the insertion replaces the old text. The user's selection is lost
    // by this, so the caller saves and restores it.
    SelectAll();
    InsertString(value.CStr());
    ClearSelection();
}

void VRSText::OnVariableChanged(const KTString& name) {
    TagIdList ids;
    CollectTagIds(ids);
    // A negative tag id marks a run that shows a variable. The name is not compared, so a change
    // of whichever variable lays such a text out anew.
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        if (int32_t(ids.Get(i)) < 0) {
            MarkLayoutStale();
            Invalidate();
            break;
        }
    const VRSTextProperties& record = GetTextProperties();
    if (!record.IsInputField() || record.variableName.IsEmpty() ||
        !SameVariableName(record.variableName.CStr(), name.CStr()))
        return;
    SavedSelection saved;
    SaveSelection(saved);
    LoadVariableIntoField();
    RestoreSelection(saved);
    UpdateCaret(true);
    Invalidate();
}

// Actions

bool VRSText::ReceiveFieldAction(VRSObjectAction& action, VRSActionContext& context, bool& handled) {
    // handled is set only where this returns true; after false the caller finds it unchanged.
    const int32_t code = action.GetActionCode();
    // Variable changes come before the receiver test, since texts that are no input field may show
    // variables too.
    if (code == VRSActionCode::VariableChanged) {
        if (const auto* change = dynamic_cast<const VRSVariableChangedAction*>(&action))
            OnVariableChanged(KTString(change->GetName().CStr()));
        return false;
    }
    if (!GetTextProperties().IsInputField() || action.GetReceiverCode() != GetCode())
        return false;
    if (code == VRSActionCode::FocusLost) {
        LoseFocus();
        handled = true;
        return true;
    }
    if (code == VRSActionCode::CaptureLost) {
        EndSelection();
        return false;
    }
    bool own = false;
    if (const auto* mouse = dynamic_cast<const VRSGraphicalObjectAction*>(&action)) {
        if (code < VRSActionCode::LeftButtonDown || code > VRSActionCode::MouseMoved || !IsVisible())
            return false;
        own = ReceiveFieldMouse(*mouse);
    } else if (const auto* key = dynamic_cast<const VRSKeyboardObjectAction*>(&action)) {
        // Keys are refused during a mouse selection, so whatever ends one must clear selecting or
        // the field stays deaf to them.
        if (code < VRSActionCode::KeyDown || code > VRSActionCode::Character || !focused || selecting)
            return false;
        own = code == VRSActionCode::KeyDown ? HandleKeyDown(key->GetKey())
              : code == VRSActionCode::KeyUp ? true
                                             : HandleChar(key->GetKey());
    } else {
        return false;
    }
    // Called before the results are joined, so that the hot spot gets the action even when the
    // field has used it.
    const bool hotSpot = VRSHotSpot::ReceiveAction(action, context);
    handled = own || hotSpot;
    return true;
}

bool VRSText::ReceiveFieldMouse(const VRSGraphicalObjectAction& action) {
    // Relative to the text box, inside the margins: a field at left 100 with a margin of 4 turns x
    // 110 into 6.
    const int32_t x = action.GetX() - GetRect().left - marginX;
    const int32_t y = action.GetY() - GetRect().top - marginY;
    auto* runView = dynamic_cast<VRSRunView*>(view);
    switch (action.GetActionCode()) {
    case VRSActionCode::LeftButtonDown:
        if (!focused && runView) {
            runView->SetFocusObject(this);
            focused = true;
        }
        if (runView)
            runView->SetCaptureObject(this);
        BeginSelectionAt(x, y);
        return true;
    case VRSActionCode::LeftButtonUp:
        // Releasing the capture ends the selection at once, so the
        // selection reaches the release point first.
        if (focused)
            EndSelectionAt(x, y);
        if (runView)
            runView->ReleaseCaptureObject(this);
        return true;
    case VRSActionCode::LeftDoubleClick:
        if (focused)
            EndSelectionAt(x, y);
        return true;
    case VRSActionCode::MouseMoved:
        if (!focused || !selecting)
            return false;
        ExtendSelectionTo(x, y);
        return true;
    default:
        return false;
    }
}

// Mouse selection

void VRSText::BeginSelectionAt(int32_t x, int32_t y) {
    int32_t start = 0, end = 0;
    if (GetSelection(start, end)) {
        ClearSelection();
        Invalidate();
    }
    SetCaretAtPoint(x, y);
    selecting = true;
    UpdateCaret(true);
}

void VRSText::ExtendSelectionTo(int32_t x, int32_t y) {
    ExtendSelectionToPoint(x, y);
    Invalidate();
    UpdateCaret(true);
}

void VRSText::EndSelectionAt(int32_t x, int32_t y) {
    if (selecting)
        ExtendSelectionTo(x, y);
    selecting = false;
}

// A selection cut off by a hide or a lost capture ends where it stands, so
// that keys reach the field again.
void VRSText::EndSelection() { selecting = false; }

// Keys

bool VRSText::HandleKeyDown(uint16_t key) {
    const bool shift = IsDown(VK_SHIFT);
    const bool control = IsDown(VK_CONTROL);
    switch (key) {
    case VK_RETURN:
        // In a multi-line field Enter does nothing here; its character 13 becomes the line feed in
        // HandleChar.
        if (!(GetTextProperties().editFlags & VRSTextProperties::MultiLine))
            EnterPressed();
        break;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        MoveByKey(key, shift, control);
        break;
    case VK_INSERT:
        if (shift && !control)
            Paste();
        else if (control && !shift)
            Copy();
        break;
    case VK_DELETE:
        if (shift)
            Cut();
        else
            DeleteByKey(false);
        break;
    case VK_BACK:
        DeleteByKey(true);
        break;
    default:
        break;
    }
    return true;
}

// The focus loss that Enter causes fires no key trigger of its own: the key
// itself reaches the triggers. The field's own bit is put back as it was.
void VRSText::EnterPressed() {
    CommitToVariable();
    VRSTextProperties& record = GetTextProperties();
    const bool next = (record.editFlags & VRSTextProperties::EnterMovesFocus) != 0;
    // The guard must outlive MoveFocus: LoseFocus reads the bit while the focus moves.
    const EditFlagsCleared quiet(record.editFlags, VRSTextProperties::KeyTriggerOnFocusLoss);
    MoveFocus(next, false);
}

bool VRSText::MovePosition(uint16_t key, bool control, int32_t& position) {
    switch (key) {
    case VK_END:
        return control ? TextEnd(position) : LineEnd(position);
    case VK_HOME:
        return control ? TextStart(position) : LineStart(position);
    case VK_LEFT:
        return PrevPosition(position);
    case VK_RIGHT:
        return NextPosition(position);
    case VK_UP:
        return LineUp(position);
    default:
        return LineDown(position);
    }
}

void VRSText::MoveByKey(uint16_t key, bool shift, bool control) {
    const bool backward = key == VK_HOME || key == VK_LEFT || key == VK_UP;
    int32_t caret = 0, start = 0, end = 0;
    const bool hadCaret = GetCaret(caret);
    const bool hadSelection = GetSelection(start, end);
    if (!hadCaret && !hadSelection)
        return;
    int32_t oldX = 0, oldY = 0;
    GetScrollOffset(oldX, oldY);
    if (shift) {
        // The engine's caret is the selection's moving end: the anchor
        // rounds to the selection's edge, so comparing with it picks the
        // wrong end whenever the anchor is odd.
        int32_t moving = caret;
        if (hadCaret)
            SetCaret(caret);
        MovePosition(key, control, moving);
        ExtendSelection(SkipVariableRun(moving, backward));
    } else {
        int32_t position = caret;
        if (!hadCaret) {
            const bool fromEnd = key == VK_END || key == VK_DOWN || key == VK_RIGHT;
            position = fromEnd ? end : start;
            // Left and Right just fold the selection to its edge: with 4 to 11 selected they start
            // from 4 or 11. The other keys move on from that edge, with a beep when the move
            // fails.
            if (key != VK_LEFT && key != VK_RIGHT && !MovePosition(key, control, position))
                MessageBeep(UINT(-1));
            ClearSelection();
            int32_t runStart = 0;
            // An odd position lies behind a character. When that is a line feed, the caret goes
            // before it and stays on its line: position 5 in a run from 0 looks at character 2 and
            // becomes 4.
            const KTRichTextRun* run = position % 2 ? RunAtPosition(position - 1, runStart) : nullptr;
            if (run && run->GetText()[(position - 1 - runStart) / 2] == KTRichTextRun::LineFeed)
                --position;
        } else {
            MovePosition(key, control, position);
        }
        MoveCaret(SkipVariableRun(position, backward));
    }
    UpdateCaret(true);
    int32_t x = 0, y = 0;
    GetScrollOffset(x, y);
    int32_t s = 0, e = 0;
    // A bare caret move shows through the Windows caret alone; selected or scrolled text needs
    // drawing.
    if (hadSelection || GetSelection(s, e) || x != oldX || y != oldY)
        Invalidate();
}

void VRSText::DeleteByKey(bool backward) {
    int32_t caret = 0, start = 0, end = 0;
    if (GetCaret(caret)) {
        if (backward) {
            int32_t position = caret;
            if (!PrevPosition(position))
                return;
            // Keeps the caret behind the character before the deleted one: if PrevPosition takes 5
            // to 4, in front of character 2, then 3 names the same gap behind character 1, and
            // DeleteNextChar removes character 2. At 0 there is no character before.
            if (caret % 2 == 1 && position % 2 == 0 && position != 0)
                --position;
            SetCaret(position);
        }
        DeleteNextChar();
        UpdateCaret(true);
    } else if (GetSelection(start, end)) {
        InsertText("", 0);
        SetCaret(start);
    } else {
        return;
    }
    UpdateCaret(false);
    if (GetTextProperties().editFlags & VRSTextProperties::CommitEveryChange)
        CommitToVariable();
    Invalidate();
}

// Characters

bool VRSText::FilterCharacter(uint32_t editFlags, char& character) {
    const char c = character;
    // Line feeds and spaces pass whatever the flags say. Letters are A to Z in both cases;
    // accented ones fall under TypeOthers.
    const bool accepted = c == '\n' || c == ' ' ? true
                          : c >= '0' && c <= '9' ? (editFlags & VRSTextProperties::TypeDigits) != 0
                          : IsLetter(c)          ? (editFlags & VRSTextProperties::TypeLetters) != 0
                                                 : (editFlags & VRSTextProperties::TypeOthers) != 0;
    if (!accepted)
        return false;
    if ((editFlags & VRSTextProperties::ToUpperCase) && character >= 'a' && character <= 'z')
        character = char(character - 32);
    // Tests the converted character, so with both case flags set lower case wins: 'a' turns to 'A'
    // and back.
    if ((editFlags & VRSTextProperties::ToLowerCase) && character >= 'A' && character <= 'Z')
        character = char(character + 32);
    return true;
}

bool VRSText::HandleChar(uint16_t code) {
    const VRSTextProperties& record = GetTextProperties();
    switch (code) {
    // Ctrl+C, Ctrl+V and Ctrl+X arrive as the control characters 3, 22 and 24.
    case 3:
        Copy();
        return true;
    case 22:
        Paste();
        return true;
    case 24:
        Cut();
        return true;
    // HandleKeyDown has already deleted for Backspace; its character must not reach the filter,
    // which could let it in as text.
    case 8:
        return true;
    case 13:
        if (!(record.editFlags & VRSTextProperties::MultiLine))
            return false;
        code = '\n';
        break;
    case 9:
        // Without the flag a tab is text, and enters only where TypeOthers allows it.
        if (record.editFlags & VRSTextProperties::TabMovesFocus) {
            CommitToVariable();
            const bool back = IsDown(VK_SHIFT);
            MoveFocus(!back, back);
            return true;
        }
        break;
    default:
        break;
    }
    char character = char(code);
    if (!FilterCharacter(record.editFlags, character))
        return true;
    if (record.maxLength > 0 && GetLength() >= record.maxLength)
        return true;
    InsertTyped(character);
    return true;
}

void VRSText::InsertTyped(char character) {
    InsertReplacing(&character, 1);
    Invalidate();
    UpdateCaret(true);
    if (GetTextProperties().editFlags & VRSTextProperties::CommitEveryChange)
        CommitToVariable();
}

// The engine leaves text that replaced a selection selected; typing goes on
// after it, at the start of the next line when it ends a paragraph.
void VRSText::InsertReplacing(const char* text, int32_t count) {
    InsertText(text, count);
    int32_t start = 0, end = 0;
    if (!GetSelection(start, end))
        return;
    KTString inserted;
    GetSelectedText(inserted);
    const bool endsParagraph = inserted.GetLength() > 0 && inserted.CStr()[inserted.GetLength() - 1] == '\n';
    // After a final line feed, end names the place behind it on the old line and end + 1 the start
    // of the next: 11 becomes 12.
    SetCaret(endsParagraph ? end + 1 : end);
}

// Variable fields

bool VRSText::IsVariableRun(const KTRichTextRun& run) const {
    if (!run.style)
        return false;
    const auto ids = run.style->GetTagIds();
    for (int32_t i = 0; ids.isSet && i < ids.value.GetCount(); ++i)
        if (int32_t(ids.value.Get(i)) < 0)
            return true;
    return false;
}

// The stored runs keep the names, so that every layout shows the values of
// the moment; positions go on counting the names' characters.
void VRSText::ShowVariableValues(KTRichTextRun* chain) {
    VRSVariableList* variables = Variables();
    for (KTRichTextRun* run = chain; run && run->next; run = run->next) {
        if (!IsVariableRun(*run))
            continue;
        const int32_t length = run->GetLength();
        // The name is the run's text without its first and last character: a run of 8 is looked up
        // by its middle 6. Unlike FindOrCreate, Find adds no variable; an unknown name shows as
        // empty text.
        VRSVariable* variable =
            variables && length >= 2 ? variables->Find(KTString(run->GetText() + 1, length - 2)) : nullptr;
        run->modelLength = length;
        run->text = variable ? variable->GetString() : KTString();
        // The extents belong to the name just replaced and must be measured anew.
        run->extents.clear();
    }
}

int32_t VRSText::SkipVariableRun(int32_t position, bool backward) {
    int32_t runStart = 0;
    const KTRichTextRun* run = RunAtPosition(position, runStart);
    if (!run || !IsVariableRun(*run))
        return position;
    // Leaves the run on the side the caret is heading for: a run of 4 characters from 10 gives 18
    // forward and 9 backward, and at the start of the text backward stops at 0.
    return backward ? std::max(runStart - 1, 0) : runStart + 2 * run->GetLength();
}

// Caret

void VRSText::UpdateCaret(bool scroll) {
    int32_t caret = 0;
    if (!GetCaret(caret)) {
        DestroySystemCaret();
        int32_t start = 0, end = 0;
        // With a selection GetCaret answers false but still gives the moving end, and scrolling
        // follows that.
        if (scroll && GetSelection(start, end))
            ScrollIntoView(caret);
        return;
    }
    if (scroll)
        ScrollIntoView(caret);
    VRSRect rect;
    HWND window = view ? view->GetWindow() : nullptr;
    if (!focused || !CaretClientRect(rect)) {
        DestroySystemCaret();
        return;
    }
    // A Windows caret keeps the height it was created with, so another line height needs a new
    // one. CreateCaret makes it hidden, hence ShowCaret; if it fails, caretCreated stays false and
    // the next update tries again.
    if (!caretCreated || caretHeight != rect.GetHeight()) {
        DestroySystemCaret();
        if (window && CreateCaret(window, nullptr, 2, rect.GetHeight())) {
            ShowCaret(window);
            caretCreated = true;
            caretHeight = rect.GetHeight();
        }
    }
    if (caretCreated)
        SetCaretPos(rect.left, rect.top);
}

bool VRSText::CaretClientRect(VRSRect& rect) {
    int32_t caret = 0;
    GetCaret(caret);
    const VRSRect own = GetRect();
    rect = GetCaretRect(caret);
    rect = VRSRect{rect.left + own.left + marginX, rect.top + own.top + marginY, rect.right + own.left + marginX,
                   rect.bottom + own.top + marginY};
    // Clips the caret to the field's height but drops it when it lies outside sideways: a field
    // from 100 to 120 cuts a caret from 110 to 130 down to 110 to 120.
    rect.top = std::max(rect.top, own.top);
    rect.bottom = std::min(rect.bottom, own.bottom);
    if (rect.GetHeight() <= 0 || rect.left < own.left || rect.left > own.right)
        return false;
    if (auto* shown = dynamic_cast<VRSView*>(view))
        shown->RectPageToClient(rect);
    return true;
}

void VRSText::DestroySystemCaret() {
    // A thread's message queue has one caret for all its windows, so a field destroys it only if
    // it created it.
    if (!caretCreated || !view)
        return;
    ::HideCaret(view->GetWindow());
    DestroyCaret();
    caretCreated = false;
}

void VRSText::ScrollIntoView(int32_t position) {
    int32_t oldX = 0, oldY = 0;
    GetScrollOffset(oldX, oldY);
    if (GetTextProperties().IsSingleLineField())
        ScrollColumnIntoView(position);
    else
        ScrollLineIntoView(position);
    NotifyScrollbar();
    int32_t x = 0, y = 0;
    GetScrollOffset(x, y);
    if (x != oldX || y != oldY)
        Invalidate();
}

void VRSText::ScrollLineIntoView(int32_t position) {
    const int32_t visible = VisibleHeight();
    if (GetTextHeight() < visible) {
        SetScrollY(0);
        return;
    }
    int32_t line = 0;
    if (!GetLineAtPosition(position, line))
        return;
    const int32_t top = GetLineTop(line);
    const int32_t bottom = top + GetLineHeight(line);
    const int32_t y = ScrollY();
    if (top >= y && bottom <= y + visible)
        return;
    if (top < y) {
        SetScrollY(top);
        return;
    }
    int32_t k = line;
    while (k > 0 && GetLineTop(k - 1) + visible >= bottom)
        --k;
    SetScrollY(GetLineTop(k));
}

// The caret rect is in box coordinates with the scroll offset applied.
void VRSText::ScrollColumnIntoView(int32_t position) {
    const int32_t width = GetRect().GetWidth() - 2 * marginX;
    const int32_t x = GetCaretRect(position).left;
    int32_t offsetX = 0, offsetY = 0;
    GetScrollOffset(offsetX, offsetY);
    // The 2 leaves room for the caret's width of 2: width 100, offset 30 and x 112 give 44, which
    // puts the caret at 98. To the left, x -5 gives 23 and the caret at 2.
    if (x > width)
        SetScrollOffset(offsetX + x - width + 2, offsetY);
    else if (x < 0)
        SetScrollOffset(offsetX + x - 2, offsetY);
}
