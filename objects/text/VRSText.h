// objects/text/: The text object: rich text, input and variable fields, links and read-along, one file per concern.
// Start with VRSText.cpp, then VRSText.Input.cpp.

#pragma once
#include <cstdint>
#include <vector>

#include "core/behaviour/VRSEventList.h"
#include "core/behaviour/VRSEventMap.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "foundation/KTList.h"
#include "media/KTRichText.h"
#include "objects/controls/VRSHotSpot.h"
#include "vrsfile/VRSString.h"

class VRSGraphicalObjectAction;
class VRSPageInstance;
class VRSTrigger;
class VRSScrollbarObjectAction;
class VRSVariableList;

// A block of rich text on a page: the object is its own rich text. Its
// content is the RTF of its record, or the file of a resource child; it is
// laid out inside the margins of a border child, scrolled by lines,
// paragraphs and pages on the actions of a linked scroll bar, optionally cut
// into sections shown one at a time at its empty paragraphs, and drawn with
// or without the system's font smoothing. A text stored as the object's
// image shows that image alone.
class VRSText : public VRSHotSpot, public KTRichText {
public:
    // A hypertext range of the text: the tag id its runs carry, the state of
    // the pointer over it, and the events its triggers fire.
    class VRSHypertextLink {
    public:
        // The look of each state, by the record's link styles.
        enum State : int32_t { Normal = 0, State1 = 1, Hovered = 2, Pressed = 3 };

        VRSHypertextLink() = default;
        VRSHypertextLink(const VRSHypertextLink&) = delete;
        VRSHypertextLink& operator=(const VRSHypertextLink&) = delete;
        virtual ~VRSHypertextLink() = default;

        // A new link with the id and copies of the events and map; its
        // state is its own, from normal.
        virtual VRSHypertextLink* Clone() const;
        // A mouse action of the text, with whether its point lies on one of
        // the link's characters: its triggers fire and its state follows.
        virtual void HandleMouse(const VRSGraphicalObjectAction& action, bool inside, VRSText& text);
        // Every event the map names for the trigger, in map order.
        void FireLinkTrigger(const VRSTrigger& trigger);
        // The link's tag id takes the style of its state.
        void ApplyStateStyle(VRSText& text);

        uint32_t id = 0;
        int32_t state = 0;
        VRSEventList events;
        VRSEventMap eventMap; // destroyed before the events it names
    };

    // The hot-spot record, then the text's fields in the object folder's
    // data block; the links' event maps and, after the codes, their event
    // lists are the folder's next keyless entries in stored order. A text
    // stored as the object's image stores none of its fields.
    class VRSTextProperties : public VRSHotSpotProperties {
    public:
        // Text flags.
        static constexpr uint32_t DrawPartialLines = 0x1;
        static constexpr uint32_t Sections = 0x2;
        static constexpr uint32_t ReadAlongWhenShown = 0x4;
        static constexpr uint32_t JustificationSpacing = 0x8;
        // Edit flags.
        static constexpr uint32_t InputField = 0x1;
        static constexpr uint32_t TypeLetters = 0x2;
        static constexpr uint32_t TypeDigits = 0x4;
        static constexpr uint32_t TypeOthers = 0x8;
        static constexpr uint32_t TabMovesFocus = 0x10;
        static constexpr uint32_t EnterMovesFocus = 0x20;
        static constexpr uint32_t MultiLine = 0x40;
        static constexpr uint32_t CommitEveryChange = 0x80;
        static constexpr uint32_t ToUpperCase = 0x100;
        static constexpr uint32_t ToLowerCase = 0x200;
        static constexpr uint32_t FocusWhenShown = 0x400;
        static constexpr uint32_t KeyTriggerOnFocusLoss = 0x800;

        // What a fresh engine holds, and the link and highlight colours.
        VRSTextProperties();
        ~VRSTextProperties() override;

        // Fields that the record lacks where they are optional take their
        // missing-field values; a record that ends inside another raises
        // VRSFileIncompleteReadException, as does a read-along count that
        // the rest of the record cannot hold.
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        // Every field, the styles resolved and the arrays and links copied.
        void CopyFrom(const VRSObjectProperties& other) override;
        // The engine takes the layout settings, the RTF and the default style.
        void ApplyTo(KTRichText& engine) const;

        bool IsInputField() const { return (editFlags & InputField) != 0; }
        bool IsSingleLineField() const { return IsInputField() && !(editFlags & MultiLine); }

        VRSString rtf;
        int32_t verticalAlignment = KTRichText::AlignTop;
        uint32_t textFlags = DrawPartialLines;
        uint32_t defaultTabWidth = KTRichText::DefaultTabWidth;
        int32_t shadowOffsetX = 3;
        int32_t shadowOffsetY = 3;
        KTRichText::TextStyle defaultStyle{true};
        KTRichText::TextStyle highlightStyle;
        int32_t readAlongCount = 0;
        std::vector<uint32_t> readAlongTagIds;
        std::vector<uint32_t> readAlongEndTimes;
        VRSObjectCode readAlongSound{0, 0, 0};
        uint32_t editFlags = 0xBE;
        VRSString variableName;
        int32_t maxLength = 0;
        KTList<VRSHypertextLink*, 1> links;
        KTRichText::TextStyle linkStyleNormal;
        KTRichText::TextStyle linkStyleHover;
        KTRichText::TextStyle linkStyleState1;
        KTRichText::TextStyle linkStylePressed;
        VRSObjectCode scrollbar{0, 0, 0};
        VRSObjectCode contentResource{0, 0, 0};
        VRSObjectCode extraCode{0, 0, 0};
        int32_t scrollMode = 0;
        uint8_t applyPending = 1;
        uint8_t smoothTextOption = 1;

    private:
        void ReadTextFields(VRSCompiledFile& file);
        void ReadReadAlong(VRSCompiledFile& file);
        void ReadInputField(VRSCompiledFile& file);
        void ReadLinks(VRSCompiledFile& file, uint32_t count);
        void ReadLinkEvents(VRSCompiledFile& file);
        void DeleteLinks();
    };

    // One section of a sectioned text, in text coordinates.
    struct Section {
        int32_t top;
        int32_t height;
    };

    // What scrollMode asks of actions 608 and 609.
    enum ScrollMode : int32_t { ScrollByLine = 0, ScrollByParagraph = 1, ScrollByPage = 2 };

    static constexpr int32_t BorderGap = 3;
    static constexpr int32_t SingleLineWidth = 10000000;

    VRSText(VRSClassCode classCode, int32_t instance);
    // The graphical copy with a fresh, empty engine and reset instance
    // state; its content comes from its record at its next page start.
    VRSText(const VRSText& other);
    ~VRSText() override;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    void EndPageInstance(bool active) override;
    // A field that takes the focus when shown takes it.
    void Show(int32_t depth) override;
    void Hide(int32_t depth) override;
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    void SetRect(const VRSRect& newRect) override;
    int32_t GetContentHeight(int32_t width) override;
    bool IsTransparent() const override { return true; }
    bool HasTransitionOrAnimation() const override;
    bool IsEmpty(bool withChildren) override;
    void ComputeFlags() override;

    // The engine's caret rect and the line of a position.
    virtual VRSRect GetCaretRect(int32_t position);
    virtual bool GetLineAtPosition(int32_t position, int32_t& line);
    virtual VRSTextProperties& GetTextProperties() = 0;

    // Input fields. The focus goes to the field on a run view; MoveFocus
    // with neither direction leaves the view without a focus object.
    void TakeFocus();
    void MoveFocus(bool forward, bool backward);
    // The text, less its final paragraph end, into the named variable.
    void CommitToVariable();
    // Every key down is taken; a character is not when it is a CR in a
    // single-line field. Shift and Control are read from the key state.
    bool HandleKeyDown(uint16_t key);
    bool HandleChar(uint16_t character);
    // The clipboard's text form, with no owner window.
    void Cut();
    void Copy();
    void Paste();
    // Mouse selection, at points of the text box.
    void BeginSelectionAt(int32_t x, int32_t y);
    void ExtendSelectionTo(int32_t x, int32_t y);
    void EndSelectionAt(int32_t x, int32_t y);
    // The system caret follows the engine's caret, scrolled into view when
    // asked; none while the caret lies outside the object.
    void UpdateCaret(bool scroll);
    void DestroySystemCaret();
    void ScrollIntoView(int32_t position);
    // A position inside a variable field moves out of it.
    int32_t SkipVariableRun(int32_t position, bool backward);
    // Read-along: the sound is asked to play, its start notice starts the
    // steps; a stop tells the sound and takes the highlight away.
    void StartReadAlong();
    void StopReadAlong();
    void ReadAlongStep();
    bool IsReadAlongRunning() const { return readAlongRunning; }
    int32_t GetReadAlongStep() const { return readAlongStep; }

    bool IsFocused() const { return focused; }
    bool IsLinkHovered() const { return linkHovered; }
    bool IsSelecting() const { return selecting; }
    bool HasSystemCaret() const { return caretCreated; }

    // The character as the edit flags let it be typed: false when refused,
    // else the character with its case mapped.
    static bool FilterCharacter(uint32_t editFlags, char& character);

    // Variable fields show their variables' values; with justification
    // spacing, every run's spaces take one more blank.
    void CopyRuns(const KTRichTextRun* first, KTRichTextRun*& copy, const KTRichTextRun* stop) override;
    int32_t MeasureRun(KTRichTextRun& run, int32_t maximumWidth) override;

    // The record goes into the engine when it is pending.
    void MarkPropertiesApplied();
    void ApplyPendingProperties();
    // The content file of the resource child the record names, when there
    // is one: RTF, plain text, or nothing for a ".doc" file.
    void LoadExternalContent();
    // The text box: the rect, or the inside of a border child less a gap,
    // and the layout size that follows from it.
    void ComputeLayoutBox();

    // Scrolling.
    int32_t GetTopLine(bool& exact);
    void ScrollToLine(int32_t line);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollParagraphUp();
    void ScrollParagraphDown();
    // Tells the linked scroll bar where the text stands.
    void NotifyScrollbar();

    int32_t GetMarginX() const { return marginX; }
    int32_t GetMarginY() const { return marginY; }
    int32_t GetCurrentSection() const { return currentSection; }
    int32_t GetSectionCount() const { return sectionCount; }
    bool IsSmoothText() const { return smoothText; }

    // Plain text with its line ends made single line feeds: CR LF and LF CR
    // are one, a lone CR is dropped.
    static KTString NormaliseLineEnds(const char* text, size_t length);
    // The sections of a laid-out text whose empty paragraphs (lines whose
    // only run is a line feed) separate them.
    static std::vector<Section> FindSections(const std::vector<KTRichTextLine>& lines,
                                             const KTRichText& engine);

protected:
    // While the text has links, its own mouse triggers fire without the
    // hot spot's cursor changes or the end of a repeat, and moves with the
    // right button held are ignored.
    void FireLeftDown(uint16_t modifiers) override;
    void FireLeftUp(uint16_t modifiers) override;
    void FireRightDown(uint16_t modifiers) override;
    void FireRightUp(uint16_t modifiers) override;
    void FireLeave(uint16_t modifiers) override;
    bool OnMouseMove(const VRSGraphicalObjectAction& action) override;

    // The view's kind: interactive, or the printer's off-screen one.
    bool IsOnInteractiveView() const;
    bool IsOnContentView() const;

private:
    void ResetInstanceState();
    // Input-field actions; false when the action is not the field's.
    bool ReceiveFieldAction(VRSObjectAction& action, VRSActionContext& context, bool& handled);
    bool ReceiveFieldMouse(const VRSGraphicalObjectAction& action);
    void LoseFocus();
    bool TakesFocusWhenShown();
    // Hidden or leaving its page, the field holds neither focus nor caret.
    void GiveUpFocus();
    void EndSelection();
    // The variable's value replaces the whole text.
    void LoadVariableIntoField();
    void OnVariableChanged(const KTString& name);
    void EnterPressed();
    void MoveByKey(uint16_t key, bool shift, bool control);
    bool MovePosition(uint16_t key, bool control, int32_t& position);
    void DeleteByKey(bool backward);
    void InsertTyped(char character);
    // Inserted text that replaces a selection leaves the caret after it.
    void InsertReplacing(const char* text, int32_t count);
    bool CopySelection();
    // The caret's place in client coordinates; false when it lies outside.
    bool CaretClientRect(VRSRect& rect);
    void ScrollLineIntoView(int32_t position);
    void ScrollColumnIntoView(int32_t position);
    bool IsVariableRun(const KTRichTextRun& run) const;
    // Read-along actions; true when taken.
    bool ReadAlongAction(int32_t code, const VRSObjectAction& action);
    bool ReadAlongStarted(const VRSObjectAction& action);
    void PostToReadAlongSound(int32_t code);
    void ClearReadAlongHighlights();
    bool ReadsAlongWhenShown();
    // Links.
    bool HasLinks();
    void BeginLinks(VRSPageInstance& instance);
    // Each link hears of the mouse action, with whether its point lies on it.
    void MouseToLinks(const VRSGraphicalObjectAction& action);
    bool RefreshLinkCursor(const VRSGraphicalObjectAction& action);
    // With links, the gesture's trigger fires on the text alone; false
    // without links.
    bool FiresOwnTrigger(VRSMouseTrigger::Gesture gesture, uint16_t modifiers);
    // Each variable field of the copied runs but the last shows its
    // variable's value, or nothing without the variable.
    void ShowVariableValues(KTRichTextRun* chain);
    static VRSVariableList* Variables();

    bool IsStoredAsImage();
    // The inside of the first border child; false without one.
    bool FindBorderInnerRect(VRSRect& inner);
    void BuildSections();
    // The plain text replaces the whole of the engine's.
    void ReplaceWithPlainText(const KTString& text);

    // Scrolling helpers.
    int32_t VisibleHeight() const;
    int32_t HighestOffset();
    int32_t ScrollY() const;
    void SetScrollY(int32_t y);
    void AfterScroll();
    int32_t TopLineAt(int32_t y);
    // The first line of the paragraph that holds the line.
    int32_t ParagraphFirstLine(int32_t line);
    bool LineEndsParagraph(int32_t line);
    bool StepSection(int32_t step);
    void ScrollToRatio(const VRSScrollbarObjectAction& action);
    bool ScrollAction(int32_t code, const VRSObjectAction& action);
    // Actions 12 and 13 go to the linked scroll bar first.
    void ForwardToScrollbar(int32_t code);

    // Drawing.
    void DrawStoredImage(const VRSRect& area, VRSDrawContext& canvas);
    void DrawTextBox(const VRSRect& area, VRSDrawContext& canvas);
    // Smoothed text whose mask takes the smoothing's shades, through an
    // off-screen canvas over the clipped area.
    bool SmoothsIntoMask(const VRSDrawContext& canvas) const;
    void DrawSmoothedIntoMask(const VRSRect& area, VRSDrawContext& canvas);
    VRSRect TextBox() const;
    // The width of one blank in the run's font, in the measuring context.
    int32_t BlankWidth(const KTRichTextRun& run);

    VRSPageView* view = nullptr;
    bool focused = false;
    bool selecting = false;
    bool caretCreated = false;
    int32_t caretHeight = 0;
    bool readAlongRunning = false;
    int32_t readAlongStep = 0;
    uint32_t readAlongStart = 0;
    int32_t currentSection = 0;
    int32_t sectionCount = 0;
    std::vector<int32_t> sectionTops;
    std::vector<int32_t> sectionHeights;
    int32_t marginX = 0;
    int32_t marginY = 0;
    bool linkHovered = false;
    bool smoothText = false;
};
