/*
 * Drives input fields through a page's view the way a user would, with characters, keys and the
 * mouse, then checks their text, caret, selection, focus, bound variable and fired triggers. A
 * fixture test adds its fields first, calls Show() to start the page, and then sends input; what
 * was typed reaches the variable at a commit, and a change to the variable reaches the field
 * through Broadcast(). Characters and keys travel separately, by OnChar and by OnKeyDown with
 * OnKeyUp, and modifiers are read from the thread's key state. The system clipboard is shared with
 * other processes, so tests that use it hold a ClipboardTurn for their whole body.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "objects/text/VRSPlayerText.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/TextRecordWriter.h"

namespace {

using Flags = VRSText::VRSTextProperties;

// The text the engine holds, less its final paragraph end.
std::string FieldText(VRSText& text) {
    std::string out;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        out += run->GetText();
    // The guard matters because size() - 1 on an empty string would wrap round. A text held as
    // "ab" plus its paragraph end comes back as "ab".
    return out.empty() ? out : out.substr(0, out.size() - 1);
}

// An input field that accepts letters, digits and other characters, without the multi-line,
// focus-moving or commit-on-change flags; tests add those with |.
constexpr uint32_t Letters = Flags::InputField | Flags::TypeLetters | Flags::TypeDigits | Flags::TypeOthers;
// The code sent by the fields' VK_RETURN trigger, so Fired() shows when that trigger ran.
constexpr int32_t TriggerThirteen = 1300;

// Fields of 40 x 10, one under the other, each bound to its variable.
// The clipboard is the display's, one for every test program: ctest runs
// tests side by side, so those that use it take turns.
class ClipboardTurn {
public:
    // The mutex is created unowned and then waited for, so it makes no difference whether this
    // process or another created it. The name is what joins the processes and must be the same in
    // each. The wait also returns as the owner if an earlier holder died without releasing.
    ClipboardTurn() : mutex(CreateMutexA(nullptr, FALSE, "VRSTestClipboard")) { WaitForSingleObject(mutex, INFINITE); }
    // A mutex must be released by the thread that waited for it, so the object has to be destroyed
    // on the thread that made it. As a local declared first in a test, it is released after
    // everything else in the body.
    ~ClipboardTurn() {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    // A copy would release the mutex and close the same handle a second time.
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;

private:
    HANDLE mutex;
};

// Adds to the hot spot fixture the means to build fields and to send them keys and characters.
// Events go to the view rather than to a field, so the focus decides who receives them.
class TextInputTest : public HotSpotTestBase {
protected:
    // Gives a record without a box: a caller that does not go through AddField must set the
    // rectangle itself. A maxLength of 0 stands for no limit here, as the tests that leave it out
    // type freely.
    static TextFields FieldFields(uint32_t editFlags, const std::string& variable = {}, uint32_t maxLength = 0) {
        TextFields fields;
        fields.rtf = "{\\rtf1 }";
        fields.editFlags = editFlags;
        fields.variableName = variable;
        fields.maxLength = maxLength;
        // VK_RETURN is 13, the key trigger that a focus loss by Tab can fire as well as the key
        // itself.
        fields.hotSpot.graphical.triggers = {{StoredTrigger::Keyboard, VK_RETURN, TriggerThirteen}};
        return fields;
    }
    VRSPlayerText* AddField(int32_t instance, uint32_t editFlags, const std::string& variable = {},
                            uint32_t maxLength = 0) {
        TextFields fields = FieldFields(editFlags, variable, maxLength);
        GraphicalFields& place = fields.hotSpot.graphical;
        // Instance numbers start at 1: field 1 gets top 0 and bottom 9, field 2 gets top 10 and
        // bottom 19, so stacked fields do not overlap.
        place.left = 0, place.top = 10 * (instance - 1), place.right = 40, place.bottom = 10 * instance - 1;
        return ReadField(instance, fields);
    }
    // Takes the record as it stands, for tests that need their own box or start hidden.
    VRSPlayerText* ReadField(int32_t instance, const TextFields& fields) {
        return Read<VRSPlayerText>(4, instance, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }

    VRSVariableList& Variables() { return *VRSGetApp()->GetVariables(); }
    std::string Value(const char* name) {
        VRSVariable* variable = Variables().Find(KTString(name));
        return variable ? variable->GetString().CStr() : "<none>";
    }

    void Click(VRSText& text) {
        // The rectangle is copied before the press, so press and release hit the same point even
        // if the press changes the field. Two pixels in keeps the point clear of the edge.
        const VRSRect rect = text.GetRect();
        Send({LeftDown, rect.left + 2, rect.top + 2});
        Send({LeftUp, rect.left + 2, rect.top + 2});
    }
    // Sends characters alone, with no key down or up. The cast to uint8_t stops a char above 127
    // from being sign-extended into a huge WPARAM.
    void Type(const std::string& characters) {
        for (char c : characters)
            view.OnChar(WPARAM(uint8_t(c)), 0);
    }
    // The key with the modifiers down in the thread's key state, which the
    // field reads, and up again after.
    void Press(uint16_t key, std::initializer_list<int> held = {}) {
        SetHeld(held, true);
        view.OnKeyDown(key, 0);
        view.OnKeyUp(key, 0);
        SetHeld(held, false);
    }
    // For control characters, which Windows delivers as characters while Ctrl is down: 3 is
    // Ctrl+C, 22 is Ctrl+V and 24 is Ctrl+X. Without the modifier in the key state, the field
    // would see a bare character code.
    void PressCharacter(char c, std::initializer_list<int> held) {
        SetHeld(held, true);
        view.OnChar(WPARAM(uint8_t(c)), 0);
        SetHeld(held, false);
    }
    static void SetHeld(std::initializer_list<int> keys, bool down) {
        BYTE state[256];
        // The table is read first and written back whole, so keys not listed keep their state.
        GetKeyboardState(state);
        for (int key : keys)
            state[key] = down ? 0x80 : 0;
        // This sets the calling thread's own table, where 0x80 is the bit for "down". A key left
        // set here would turn the next plain press into a modified one, hence the second call with
        // false after each press.
        SetKeyboardState(state);
    }
    VRSObject* Focus() { return view.GetFocusObject(); }
    // The change notice as the player's broadcast hands it to the page's
    // objects (this window-less view is none of the player's).
    void Broadcast(const char* name) {
        VRSObject::ForEachObjectIn(view.instance, [&](VRSObject& object) {
            // A fresh notice for each object, because it carries the receiver's code and must be
            // addressed before it is delivered.
            VRSVariableChangedAction notice{KTString(name)};
            notice.SetReceiverCode(object.GetCode());
            VRSActionContext context(player, &view);
            object.ReceiveAction(notice, context);
        });
    }
};

// One character offered to the filter. The inserted character is compared when the filter accepts,
// so refused cases leave it 0.
struct FilterCase {
    uint32_t flags;
    char typed;
    bool accepted;
    char inserted;
};

// Tab counts among the other characters, while space and line feed pass with no flags at all. When
// both case flags are set, lower case wins: 'A' becomes 'a', and 'a' stays as it is.
const FilterCase FilterCases[] = {
    {Flags::TypeLetters, 'a', true, 'a'},
    {Flags::TypeLetters, '5', false, 0},
    {Flags::TypeDigits, '5', true, '5'},
    {Flags::TypeDigits, 'x', false, 0},
    {Flags::TypeOthers, '-', true, '-'},
    {Flags::TypeOthers, '\t', true, '\t'},
    {Flags::TypeLetters | Flags::TypeDigits, '-', false, 0},
    {0, ' ', true, ' '},
    {0, '\n', true, '\n'},
    {Flags::TypeLetters | Flags::ToUpperCase, 'q', true, 'Q'},
    {Flags::TypeLetters | Flags::ToLowerCase, 'Q', true, 'q'},
    {Flags::TypeLetters | Flags::ToUpperCase | Flags::ToLowerCase, 'a', true, 'a'},
    {Flags::TypeLetters | Flags::ToUpperCase | Flags::ToLowerCase, 'A', true, 'a'},
};

} // namespace

TEST(TextInputFilter, CharactersFollowTheEditFlags) {
    for (const FilterCase& c : FilterCases) {
        // The filter takes its character by reference and may change its case, so it works on a
        // copy and the table keeps the typed one for the message.
        char character = c.typed;
        EXPECT_EQ(VRSText::FilterCharacter(c.flags, character), c.accepted) << std::hex << c.flags << " " << c.typed;
        if (c.accepted) {
            EXPECT_EQ(character, c.inserted) << std::hex << c.flags << " " << c.typed;
        }
    }
}

TEST_F(TextInputTest, AClickFocusesAndTypingFillsTheField) {
    VRSPlayerText* field = AddField(1, Letters | Flags::ToUpperCase, "Name");
    Show();
    EXPECT_FALSE(field->IsFocused());
    Click(*field);
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(field->IsSelecting());
    Type("ab1-");
    EXPECT_EQ(FieldText(*field), "AB1-");
    Press(VK_BACK);
    EXPECT_EQ(FieldText(*field), "AB1");
    // Home puts the caret before the A, so Delete removes it and "AB1" becomes "B1"; Backspace
    // above took the character before the caret instead.
    Press(VK_HOME);
    Press(VK_DELETE);
    EXPECT_EQ(FieldText(*field), "B1");
    EXPECT_EQ(Value("NAME"), "") << "made empty at the page's start; commits only on Enter, Tab or leaving";
    // This field lacks EnterMovesFocus, so Enter commits and then leaves the view with no focused
    // object. The variable is read as "NAME" though the field binds "Name": names match in any
    // case.
    Press(VK_RETURN);
    EXPECT_EQ(Value("NAME"), "B1");
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(TextInputTest, AnObjectThatIsNoFieldTakesNoFocusNorText) {
    VRSPlayerText* text = AddField(1, 0xBE);
    Show();
    Click(*text);
    EXPECT_EQ(Focus(), nullptr);
    Type("ab");
    // The field text is checked as well as the focus, since characters could otherwise reach an
    // object that was merely clicked.
    EXPECT_EQ(FieldText(*text), "");
}

TEST_F(TextInputTest, TheLengthLimitRefusesTypingButNotPasting) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters, "Short", 5);
    Show();
    Click(*field);
    Type("abcdefg");
    EXPECT_EQ(FieldText(*field), "abcde");
    // The length is checked before the selection is taken out: five characters plus "z" makes six,
    // so the key is refused although the result would be one character long. The refusal also
    // leaves the selection in place for the Copy below.
    field->SelectAll();
    Type("z");
    EXPECT_EQ(FieldText(*field), "abcde") << "a sixth character over a selection";
    field->Copy();
    // End drops the selection and puts the caret last, so the paste appends. Pasting five
    // characters to five gives ten, past the limit of 5.
    Press(VK_END);
    field->Paste();
    EXPECT_EQ(FieldText(*field), "abcdeabcde");
}

TEST_F(TextInputTest, CutCopyAndPasteGoThroughTheClipboard) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Click(*field);
    Type("hello world");
    Press(VK_HOME);
    // Each Shift+Right takes in one whole character, so five of them from the start select
    // "hello".
    for (int i = 0; i < 5; ++i)
        Press(VK_RIGHT, {VK_SHIFT});
    PressCharacter(3, {VK_CONTROL});
    // The test opens the clipboard itself to see what other programs would get. The handle stays
    // the clipboard's, so it is unlocked but not freed, and the clipboard must be closed again
    // before the field can open it for the cut.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "hello");
    GlobalUnlock(data);
    CloseClipboard();
    PressCharacter(24, {VK_CONTROL});
    EXPECT_EQ(FieldText(*field), " world");
    Press(VK_END);
    PressCharacter(22, {VK_CONTROL});
    EXPECT_EQ(FieldText(*field), " worldhello");
    // The caret stands after the pasted text, so Shift+Home selects the whole line. Shift+Delete
    // and Shift+Insert are the older keys for cut and paste and must work like Ctrl+X and Ctrl+V.
    Press(VK_HOME, {VK_SHIFT});
    Press(VK_DELETE, {VK_SHIFT});
    EXPECT_EQ(FieldText(*field), "");
    Press(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(FieldText(*field), " worldhello");
}

namespace {

// The bytes as the clipboard's CF_TEXT, as another program may leave them.
void PlaceOnClipboard(const char* bytes, size_t size) {
    // SetClipboardData needs movable memory. Once it succeeds the system owns the block, which is
    // why it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

} // namespace

// A clipboard text without its terminator ends with its block.
TEST_F(TextInputTest, PastingStaysInsideTheClipboardBlock) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Click(*field);
    // Three bytes and no terminating zero, so a paste that looked for one would read past the
    // block.
    PlaceOnClipboard("xyz", 3);
    field->Paste();
    const std::string text = FieldText(*field);
    // The first two characters must arrive. The third may or may not, but nothing may follow it.
    EXPECT_EQ(text.substr(0, 2), "xy");
    EXPECT_LE(text.size(), 3u);
}

namespace {

// What replaces a whole selection of "zz": a paste of its text (none: no
// paste), then the typed characters.
struct OverSelectionCase {
    const char* pasted;
    const char* typed;
    const char* expected;
};

// In the last case the pasted text ends in a line feed, so the caret must stand at the start of
// the new line for the "2" to land there.
const OverSelectionCase OverSelectionCases[] = {
    {nullptr, "xyz", "xyz"},
    {"12", "3", "123"},
    {"1\n", "2", "1\n2"},
};

} // namespace

// The caret goes after what replaced the selection, so typing goes on there.
TEST_F(TextInputTest, TypingAndPastingOverASelectionGoOnAfterTheirText) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Click(*field);
    for (const OverSelectionCase& c : OverSelectionCases) {
        // One field serves every case: selecting everything and inserting "zz" clears what the
        // previous case left.
        field->SelectAll();
        field->InsertString("zz");
        field->SelectAll();
        if (c.pasted) {
            // The + 1 hands over the terminating zero too, as a well-formed CF_TEXT has it.
            PlaceOnClipboard(c.pasted, std::strlen(c.pasted) + 1);
            PressCharacter(22, {VK_CONTROL});
        }
        Type(c.typed);
        EXPECT_EQ(FieldText(*field), c.expected) << (c.pasted ? c.pasted : "") << "|" << c.typed;
    }
}

namespace {

// Fields that pass the focus on by Tab and by Enter, and that fire their key trigger when they
// lose it.
constexpr uint32_t Moving = Letters | Flags::TabMovesFocus | Flags::EnterMovesFocus | Flags::KeyTriggerOnFocusLoss;

} // namespace

// Tab's focus loss fires key trigger 13, Enter's does not; either commits.
TEST_F(TextInputTest, TabShiftTabAndEnterMoveTheFocusRound) {
    VRSPlayerText* first = AddField(1, Moving, "One");
    VRSPlayerText* second = AddField(2, Moving, "Two");
    VRSPlayerText* third = AddField(3, Moving, "Three");
    Show();
    first->TakeFocus();
    // The result is dropped on purpose: reading the fired codes empties the list, so later checks
    // see just what the next keys caused.
    Fired();
    Type("a");
    Type("\t");
    EXPECT_EQ(Focus(), second);
    EXPECT_EQ(Value("One"), "a");
    EXPECT_EQ(Fired(), std::vector<int32_t>{TriggerThirteen});
    Type("b");
    // Enter is itself the key of the trigger, so it fires once from the key press. A second 1300
    // here would mean that the focus loss had fired it too.
    Press(VK_RETURN);
    EXPECT_EQ(Focus(), third);
    EXPECT_EQ(Value("Two"), "b");
    EXPECT_EQ(Fired(), std::vector<int32_t>{TriggerThirteen}) << "the key's own trigger alone";
    // The Enter move holds back the focus-loss trigger for that one move; the flag must still be
    // set afterwards, or a later Tab would fire nothing.
    EXPECT_NE(second->GetTextProperties().editFlags & Flags::KeyTriggerOnFocusLoss, 0u);
    Type("\t");
    EXPECT_EQ(Focus(), first) << "the last field wraps to the first";
    PressCharacter('\t', {VK_SHIFT});
    EXPECT_EQ(Focus(), third) << "Shift+Tab on the first goes to the last";
    EXPECT_FALSE(first->IsFocused());
}

// Enter without 0x800 leaves the bit unset after its focus move.
TEST_F(TextInputTest, EnterGivesNoFieldTheFocusLossTrigger) {
    VRSPlayerText* first = AddField(1, Letters | Flags::EnterMovesFocus);
    // A second field gives Enter somewhere to move the focus to.
    AddField(2, Letters);
    Show();
    first->TakeFocus();
    Press(VK_RETURN);
    EXPECT_EQ(first->GetTextProperties().editFlags & Flags::KeyTriggerOnFocusLoss, 0u);
}

TEST_F(TextInputTest, ALineFeedIsTypedEvenInASingleLineField) {
    VRSPlayerText* single = AddField(1, Letters);
    Show();
    single->TakeFocus();
    Type("a");
    // The view may report the carriage return as handled or not; either way it must add nothing to
    // the text.
    EXPECT_FALSE(view.OnChar(13, 0) && FieldText(*single) != "a");
    EXPECT_EQ(FieldText(*single), "a");
    // Character 10 is what Ctrl+Enter produces. It goes into the text although the field lacks
    // MultiLine.
    PressCharacter(10, {VK_CONTROL});
    EXPECT_EQ(FieldText(*single), "a\n");
}

TEST_F(TextInputTest, ShiftedArrowsSelectAndPlainOnesCollapse) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    field->TakeFocus();
    Type("abcd");
    Press(VK_LEFT, {VK_SHIFT});
    Press(VK_LEFT, {VK_SHIFT});
    int32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelection(start, end));
    KTString selected;
    field->GetSelectedText(selected);
    EXPECT_STREQ(selected.CStr(), "cd");
    // A plain Left with a selection does not step a character: it drops the selection and leaves
    // the caret at its start, before the "c".
    Press(VK_LEFT);
    int32_t caret = 0;
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, start);
    Press(VK_HOME, {VK_CONTROL, VK_SHIFT});
    Press(VK_END, {VK_CONTROL});
    ASSERT_TRUE(field->GetCaret(caret));
    // Positions count two per character, so in a text of length n the last one covers 2n - 2 and
    // 2n - 1. With a length of 5 that is 8 and 9, and the caret goes to its left half, 8.
    EXPECT_EQ(caret, 2 * field->GetLength() - 2) << "before the last character";
}

namespace {

// Shift is looked at before control when a key is sent, so a key with both set would be pressed
// with Shift alone.
struct Key {
    uint16_t key;
    bool shift = false;
    bool control = false;
};

// Keys pressed from the text's start, then the selection they leave (its
// text), or the caret (where no text is given). The text is three lines of
// "abcd"; positions count half characters, line 1 starts at 10, line 2 at
// 20, and a Right from an even position lands on an odd one.
struct MoveCase {
    const char* name;
    std::vector<Key> keys;
    // Null makes the test compare the caret instead. Where a text is given, the caret column is a
    // mere filler of -1.
    const char* selected;
    int32_t caret;
};

// The plain names carry no modifier. TextEnd is Ctrl+End, which goes to the end of the text, where
// End stops at the end of the line.
const Key SRight{VK_RIGHT, true}, SLeft{VK_LEFT, true}, SUp{VK_UP, true}, SDown{VK_DOWN, true},
    SHome{VK_HOME, true}, SEnd{VK_END, true}, Right{VK_RIGHT}, Left{VK_LEFT}, Up{VK_UP}, Down{VK_DOWN},
    Home{VK_HOME}, End{VK_END}, TextEnd{VK_END, false, true};

// Worked example: Down goes from 0 to 10, Right to 11, and Shift+Right selects the "b" at 12 and
// 13. From there Home gives 10, End gives 18 (before the line break at 18 and 19), Left gives 12
// and Right 13. In the first case Right reaches 1, behind the "a", so three Shift+Rights take
// "bcd".
const MoveCase MoveCases[] = {
    {"right grows from an odd caret", {Right, SRight, SRight, SRight}, "bcd", -1},
    {"left shrinks it again", {Right, SRight, SRight, SRight, SLeft}, "bc", -1},
    {"right grows from an even caret", {Right, Right, Left, SRight, SRight}, "bc", -1},
    {"left grows from an even caret", {End, SLeft, SLeft}, "cd", -1},
    {"left grows from an odd caret", {Right, Right, Right, SLeft, SLeft}, "bc", -1},
    {"end then home from an odd caret", {Right, SEnd, SHome}, "a", -1},
    {"home from an odd caret, then end over the anchor", {Down, Right, Right, SHome, SEnd}, "cd", -1},
    {"down grows from an odd caret", {Right, SDown, SDown}, "bcd\nabcd\na", -1},
    {"up shrinks it again", {Right, SDown, SDown, SUp}, "bcd\na", -1},
    {"up grows from an odd caret", {TextEnd, Right, SUp, SUp}, "\nabcd\nabcd", -1},
    {"home from a selection goes to its line's start", {Down, Right, SRight, Home}, nullptr, 10},
    {"end from a selection goes to its line's end", {Down, Right, SRight, End}, nullptr, 18},
    {"up from a selection leaves from its start", {Down, Right, SRight, Up}, nullptr, 2},
    {"down from a selection leaves from its end", {Down, Right, SRight, Down}, nullptr, 24},
    {"left from a selection goes to its start", {Down, Right, SRight, Left}, nullptr, 12},
    {"right from a selection goes to its end", {Down, Right, SRight, Right}, nullptr, 13},
    {"up on the first line stays at the start", {Right, SRight, Up}, nullptr, 2},
    {"down on the last line stays at the end", {TextEnd, SLeft, Down}, nullptr, 25},
};

} // namespace

TEST_F(TextInputTest, ArrowsMoveTheSelectionsMovingEndOrLeaveIt) {
    TextFields fields = FieldFields(Letters | Flags::MultiLine);
    // Wide and high enough that the lines break just where the text has a line feed; wrapping
    // would shift the positions in the table.
    fields.hotSpot.graphical.right = 80, fields.hotSpot.graphical.bottom = 60;
    VRSPlayerText* field = ReadField(1, fields);
    Show();
    field->TakeFocus();
    Type("abcd\nabcd\nabcd");
    // The expected carets rest on three lines, so another layout stops the test here instead of
    // failing case after case.
    ASSERT_EQ(field->GetLineCount(), 3);
    for (const MoveCase& c : MoveCases) {
        // Ctrl+Home drops the previous case's selection and returns the caret to 0, as the cases
        // share one field.
        Press(VK_HOME, {VK_CONTROL});
        for (const Key& key : c.keys) {
            if (key.shift)
                Press(key.key, {VK_SHIFT});
            else if (key.control)
                Press(key.key, {VK_CONTROL});
            else
                Press(key.key);
        }
        int32_t start = 0, end = 0, caret = 0;
        if (c.selected) {
            KTString selected;
            field->GetSelectedText(selected);
            EXPECT_TRUE(field->GetSelection(start, end)) << c.name;
            EXPECT_STREQ(selected.CStr(), c.selected) << c.name;
        } else {
            EXPECT_TRUE(field->GetCaret(caret)) << c.name;
            EXPECT_EQ(caret, c.caret) << c.name;
        }
    }
}

// A release outside the text still ends the selection where it lies.
TEST_F(TextInputTest, AMouseSelectionEndsAtTheRelease) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    field->TakeFocus();
    Type("abcd");
    Send({LeftDown, 0, 3});
    // The move covers a single pixel, so the selection of "abcd" has to come from the release at x
    // 150, far right of the 40-wide field.
    Send({Move, 1, 3});
    Send({LeftUp, 150, 3});
    KTString selected;
    field->GetSelectedText(selected);
    EXPECT_STREQ(selected.CStr(), "abcd");
}

// Enter types a line break in a multi-line field, and a caret that goes
// below the box scrolls its line into view, no further.
TEST_F(TextInputTest, AMultiLineFieldBreaksLinesOnEnterAndScrollsToTheCaret) {
    TextFields fields = FieldFields(Letters | Flags::MultiLine, "Lines");
    fields.hotSpot.graphical.right = 80, fields.hotSpot.graphical.bottom = 29;
    VRSPlayerText* field = ReadField(1, fields);
    Show();
    field->TakeFocus();
    // A carriage return that arrives as a character is stored as a line feed, giving four lines
    // with indexes 0 to 3.
    Type("a\rb\rc\rd");
    EXPECT_EQ(FieldText(*field), "a\nb\nc\nd");
    // Key down and up without the character: the break comes from the character, so the caret is
    // still on the "d" line for the scroll checks below.
    Press(VK_RETURN);
    EXPECT_EQ(Focus(), field) << "Enter neither commits nor moves the focus";
    EXPECT_EQ(Value("Lines"), "");
    // The box holds more than one line and less than two: the caret's line
    // shows from its top.
    ASSERT_LT(field->GetRect().GetHeight(), 2 * field->GetLineHeight(0));
    int32_t x = 0, y = 0;
    field->GetScrollOffset(x, y);
    EXPECT_EQ(y, field->GetLineTop(3));
    // The "c" line now lies above the visible part, so the text scrolls back by exactly one line.
    Press(VK_UP);
    field->GetScrollOffset(x, y);
    EXPECT_EQ(y, field->GetLineTop(2));
    Press(VK_HOME, {VK_CONTROL});
    field->GetScrollOffset(x, y);
    EXPECT_EQ(y, 0) << "back at the top with the caret";
}

TEST_F(TextInputTest, LeavingThePageCommitsTheField) {
    VRSPlayerText* field = AddField(1, Letters, "Left");
    Show();
    field->TakeFocus();
    Type("typed");
    EXPECT_EQ(Value("Left"), "");
    // Called on the field directly, in place of the page ending. It has to store the text and give
    // up the focus without an Enter or Tab.
    field->EndPageInstance(true);
    EXPECT_EQ(Value("Left"), "typed");
    EXPECT_FALSE(field->IsFocused());
}

// A field hidden at the start that asks for the focus takes it when shown.
TEST_F(TextInputTest, AFieldShownLaterTakesTheFocus) {
    TextFields fields = FieldFields(Letters | Flags::FocusWhenShown);
    fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 9;
    fields.hotSpot.graphical.visibleAtStart = 0;
    VRSPlayerText* field = ReadField(1, fields);
    Show();
    // FocusWhenShown must wait for the field to be visible; at the page's start this one is not.
    EXPECT_EQ(Focus(), nullptr);
    Deliver(*field, VRSActionCode::Show, 0, 0);
    Tick();
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
}

// Only the show that makes a field visible focuses it: showing it again
// leaves its caret where typing put it, and a child hidden at start that
// its container shows stays hidden and unfocused.
TEST_F(TextInputTest, OnlyBecomingVisibleFocusesTheField) {
    TextFields fields = FieldFields(Letters | Flags::FocusWhenShown);
    fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 9;
    VRSPlayerText* shown = ReadField(1, fields);
    fields.hotSpot.graphical.visibleAtStart = 0;
    VRSPlayerText* hidden = ReadField(2, fields);
    Show();
    ASSERT_EQ(Focus(), shown);
    Type("ab");
    // The field is already visible, so this show must change nothing. Focusing it anew could move
    // the caret away from 3, the right half of the "b" ("a" is 0 and 1, "b" is 2 and 3).
    shown->Show(0);
    int32_t caret = 0;
    ASSERT_TRUE(shown->GetCaret(caret));
    EXPECT_EQ(caret, 3) << "after the b";
    hidden->Show(1);
    Tick();
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(Focus(), shown);
}

TEST_F(TextInputTest, TheFieldLoadsItsVariableAndFollowsItsChangesInAnyCase) {
    // Set before the page starts, so that the field finds a value to load.
    Variables().FindOrCreate(KTString("Name")).SetString(KTString("old"));
    VRSPlayerText* field = AddField(1, Letters, "Name");
    Show();
    EXPECT_EQ(FieldText(*field), "old");
    // Setting the variable sends no notice to this view's objects, so Broadcast() follows. The
    // other spelling reaches the same variable and the same field.
    Variables().FindOrCreate(KTString("NAME")).SetString(KTString("new"));
    Broadcast("NAME");
    EXPECT_EQ(FieldText(*field), "new");
    // A notice about some other variable must leave the field's text alone.
    Variables().FindOrCreate(KTString("Other")).SetString(KTString("other"));
    Broadcast("Other");
    EXPECT_EQ(FieldText(*field), "new");
}

TEST_F(TextInputTest, CommittingDoesNotReloadTheField) {
    VRSPlayerText* field = AddField(1, Letters | Flags::CommitEveryChange, "Typed");
    Show();
    field->TakeFocus();
    // With CommitEveryChange each character is stored as it is typed. If the field reacted to its
    // own store by loading again, the typing could be disturbed between "x" and "y".
    Type("xy");
    EXPECT_EQ(Value("Typed"), "xy");
    EXPECT_EQ(FieldText(*field), "xy");
    EXPECT_TRUE(field->GetTextProperties().IsInputField()) << "an input field again after storing";
}

TEST_F(TextInputTest, AMouseDragSelectsWithTheCaptureHeld) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    field->TakeFocus();
    Type("abcdefgh");
    Send({LeftDown, 0, 3});
    EXPECT_TRUE(field->IsSelecting());
    Send({Move, 39, 3});
    // The left button is still down, so the character is dropped rather than replacing the
    // selection.
    Type("z");
    EXPECT_EQ(FieldText(*field), "abcdefgh") << "keys wait while the mouse selects";
    Send({LeftUp, 39, 3});
    EXPECT_FALSE(field->IsSelecting());
    KTString selected;
    field->GetSelectedText(selected);
    // How many characters 39 pixels cover depends on the font, so the test asks just for some
    // selection.
    EXPECT_FALSE(std::string(selected.CStr()).empty());
}

// A hide in the middle of a mouse selection ends it: keys reach the field
// again once it is shown and focused.
TEST_F(TextInputTest, HidingDuringASelectionEndsIt) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Send({LeftDown, 2, 3});
    ASSERT_TRUE(field->IsSelecting());
    Deliver(*field, VRSActionCode::Hide, 0, 0);
    Tick();
    EXPECT_FALSE(field->IsSelecting());
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Focus(), nullptr);
    Deliver(*field, VRSActionCode::Show, 0, 0);
    Tick();
    // The field has no FocusWhenShown, so being shown again does not focus it. If the selection
    // were still running, the "k" would be ignored.
    field->TakeFocus();
    Type("k");
    EXPECT_EQ(FieldText(*field), "k");
}

TEST_F(TextInputTest, AFieldTakesTheFocusWhenThePageStarts) {
    // Being visible when the page starts counts as being shown, so no click or TakeFocus() is
    // needed.
    VRSPlayerText* field = AddField(1, Letters | Flags::FocusWhenShown);
    Show();
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
}

namespace {

// What the layout shows: the laid-out runs of every line.
std::string ShownText(VRSText& text) {
    std::string out;
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    // Runs are linked on across lines, so each walk stops at its line's end run, which belongs to
    // the next line; otherwise later lines would be added twice.
    for (size_t i = 0; i < lines.size(); ++i)
        for (const KTRichTextRun* run = lines[i].firstRun; run && run != text.GetLineEnd(int32_t(i)); run = run->next)
            out += run->GetText();
    return out;
}

} // namespace

// Fields whose text holds a variable in the middle: "ab", the variable Who, then "cd". The
// engine's text has the name "[Who]", the layout has the value, and these tests check that the two
// are kept in step.
class TextVariableFieldTest : public TextInputTest {
protected:
    VRSPlayerText* AddVariableText(uint32_t editFlags) {
        TextFields fields;
        fields.rtf = "{\\rtf1 ab{\\id-1 [Who]}cd}";
        fields.editFlags = editFlags;
        fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 20;
        return Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }
};

TEST_F(TextVariableFieldTest, ShowsNothingWithoutItsVariableAndItsValueAfter) {
    VRSPlayerText* text = AddVariableText(0);
    Show();
    // A variable that does not exist shows as nothing, not as its name. The "\n" is the final
    // paragraph end, which ShownText() keeps and FieldText() cuts off.
    EXPECT_EQ(ShownText(*text), "abcd\n");
    Variables().FindOrCreate(KTString("WHO")).SetString(KTString("you"));
    Broadcast("WHO");
    EXPECT_EQ(ShownText(*text), "abyoucd\n");
}

// Positions count half characters: "ab" is 0 to 3, the field's "[Who]" 4
// to 13, "cd" from 14.
TEST_F(TextVariableFieldTest, ArrowsStepOverAVariableField) {
    VRSPlayerText* field = AddVariableText(Letters);
    Show();
    field->TakeFocus();
    // The caret goes from 0 to 1 behind "a", to 3 behind "b", and then over all of 4 to 13 to 14,
    // before the "c".
    for (int i = 0; i < 3; ++i)
        Press(VK_RIGHT);
    int32_t caret = 0;
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, 14);
    Press(VK_LEFT);
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, 3);
    // From 3, one Shift+Right takes the five characters of the name at once, so the selection ends
    // at 13 and not at 5.
    Press(VK_RIGHT, {VK_SHIFT});
    int32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelection(start, end));
    EXPECT_EQ(end, 13) << "the selection takes the field whole";
}

// Positions count the field's name, the line shows its value: the caret
// and a click after the field stand where the text after it is drawn,
// whether the value is longer, shorter or as long as the name; a click on
// the value goes before or after the field, never inside it.
TEST_F(TextVariableFieldTest, TheCaretAndClicksOnAndAfterAFieldMeetTheTextShownThere) {
    VRSPlayerText* field = AddVariableText(Letters);
    // Wide enough for the longest value to stay on one line, which the test requires below.
    field->SetRect(VRSRect(0, 0, 200, 20));
    Show();
    // Against the five characters of "[Who]" these are longer, shorter, equally long and empty.
    for (const char* value : {"a longer value", "w", "Alice", ""}) {
        SCOPED_TRACE(value);
        Variables().FindOrCreate(KTString("WHO")).SetString(KTString(value));
        Broadcast("WHO");
        const std::vector<KTRichTextLine>& lines = field->GetLines();
        ASSERT_EQ(lines.size(), 1u);
        // The line's runs are "ab", the value and "cd". An empty value still has its run, of width
        // 0, so "cd" is the third either way.
        const KTRichTextRun* after = lines[0].firstRun->next->next;
        ASSERT_STREQ(after->GetText(), "cd");
        EXPECT_EQ(field->GetCaretRect(14).left, after->x) << "before the c";
        // 16 is the left half of the "d", so it is drawn where the "c" ends: the run's left edge
        // plus the extent of its first character.
        EXPECT_EQ(field->GetCaretRect(16).left, after->x + after->extents[0]) << "after the c";
        EXPECT_EQ(field->PositionFromPoint(after->x + 1, 3), 14);
        // One pixel inside the run's right edge is the right half of the "d", which covers 16 and
        // 17.
        EXPECT_EQ(field->PositionFromPoint(after->x + after->width - 1, 3), 17);
        const KTRichTextRun* shown = lines[0].firstRun->next;
        // An empty value has no pixels to click on.
        if (shown->width == 0)
            continue;
        EXPECT_EQ(field->PositionFromPoint(shown->x + shown->width / 2 - 1, 3), 4) << "left half of the value";
        EXPECT_EQ(field->PositionFromPoint(shown->x + shown->width / 2 + 1, 3), 13) << "right half of the value";
    }
}
