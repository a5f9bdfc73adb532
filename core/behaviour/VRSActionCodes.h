#pragma once
#include <cstdint>

// Every action code of the player, in one number space shared by all
// receivers. A receiver interprets the codes it knows and ignores the rest; a
// number may mean different things to different receivers (Play starts a
// sound, a video, a slideshow or a read-along text), so the receiver, not the
// code, decides. The comments name the receiver and the carrier class of the
// parameters where the base action carries none.
namespace VRSActionCode {
enum : int32_t {
    // Input, handed by the views to the objects (VRSGraphicalObjectAction:
    // point in page coordinates, page rectangle, modifier bits 1 Ctrl, 2 Alt,
    // 4 Shift).
    LeftButtonDown = 2,
    LeftButtonUp = 3,
    LeftDoubleClick = 4,
    RightButtonDown = 5,
    RightButtonUp = 6,
    RightDoubleClick = 7,
    MouseMoved = 8, // every visible object; only the Alt bit
    KeyDown = 9,    // VRSKeyboardObjectAction; the focus object first
    KeyUp = 10,
    Character = 11,

    // Showing and ordering of an object (base action unless noted).
    Show = 12,
    Hide = 13,
    FocusLost = 16,   // VRSGraphicalObjectAction
    CaptureLost = 17, // VRSGraphicalObjectAction
    HideNow = 18,
    BringToFront = 19,
    RestoreOrder = 20,
    Activate = 21,      // sent when a show is drawn
    RefreshCursor = 22, // VRSGraphicalObjectAction, every visible object

    // The player {0,0,1}.
    Beep = 100,
    GotoPage = 101, // VRSPlayerGotoPageAction
    Quit = 102,     // through the exit page when the publication has one
    ExitNow = 103,  // asks the exit password when the publication wants one
    CloseView = 104, // the view, by its own code
    OpenSearcher = 105,

    // Media: sound objects (VRSSoundObjectAction), video (VRSVideoObjectAction),
    // slideshows and read-along texts (base); Stop and SetVolume also go to
    // the sound manager {0,0,2}.
    Play = 200,
    Stop = 201,
    Pause = 202,
    Resume = 203,
    Seek = 204, // video: position, mode 0 from the start, 1 relative, 2 from the end
    NextSlide = 205,
    PreviousSlide = 206,
    LastSlide = 207,
    FirstSlide = 208,
    ShowSlide = 209,     // VRSFrameStreamObjectAction: n
    PlayFromSlide = 210, // VRSFrameStreamObjectAction: n
    SetVolume = 300,
    SlideshowStep = 400, // posted by a playing slideshow to itself

    // Text scrolling.
    ScrollLineUp = 502,
    ScrollLineDown = 503,
    ScrollPageUp = 504,
    ScrollPageDown = 505,
    ScrollParagraphUp = 506,   // to the previous section when the text is sectioned
    ScrollParagraphDown = 507, // to the next section when the text is sectioned
    ReadAlongStep = 510,       // posted by a read-along text to itself
    ScrollToTop = 511,
    ScrollToBottom = 512,
    ScrollToLine = 513, // the extra word is the line

    // Between a scroll bar and the text it scrolls.
    TargetScrolled = 600, // to the scroll bar, VRSScrollbarObjectAction: position and page ratios
    TargetLineUp = 601,
    TargetPageUp = 602,
    TargetParagraphUp = 603,
    TargetLineDown = 604,
    TargetPageDown = 605,
    TargetParagraphDown = 606,
    TargetScrollTo = 607, // VRSScrollbarObjectAction: position ratio 0 to 1
    TargetStepUp = 608,   // by the text's scroll mode: 0 line, 1 paragraph, 2 page
    TargetStepDown = 609,

    // Notices broadcast to every object of the pages shown.
    ObjectStarted = 700, // VRSSynchronizationObjectAction: the starting object
    ObjectEnded = 701,   // VRSSynchronizationObjectAction: the ending object
    VariableChanged = 803, // VRSVariableChangedAction: the variable's name

    // The score manager {0,0,4}.
    ScoreAnswer = 800,   // VRSScoreObjectAction
    ResetScore = 801,
    StoreInformation = 802, // VRSStoreInfoObjectAction
    ScoreQuestion = 804,    // VRSScoreObjectAction
    ClearVariables = 805,   // all variables and the score

    // The printer {0,0,12}.
    Print = 900, // VRSPrinterAction

    // The publication's bookmarks (VRSBookmarkAction).
    AddBookmark = 950,
    OpenBookmarks = 951,
    NextBookmark = 952,
    PreviousBookmark = 953,
    CurrentBookmark = 954,
    ClearBookmarks = 955,

    // A browser object (VRSBrowserAction).
    BrowserCommand = 980,

    // The publication's launch manager (VRSLaunchAction).
    Launch = 1000,
    OpenWebAddress = 1001, // the address is the first text

    // The sound manager {0,0,2}.
    StopWave = 1100,
    StopMidi = 1101,
    StopCDAudio = 1102,
    WaveFadeStep = 1103, // posted every 100 ms while a fade runs
    MidiFadeStep = 1104,
    CDAudioFadeStep = 1105,

    // The playing sound object of each kind.
    WaveStarted = 1106,
    WaveEnded = 1107,
    MidiStarted = 1108,
    MidiEnded = 1109,
    CDAudioStarted = 1110,
    CDAudioEnded = 1111,

    // A held button or scroll bar, posted to itself
    // (VRSHotSpot::VRSHotspotAutoRepeatObjectAction).
    AutoRepeat = 20000,
};
} // namespace VRSActionCode
