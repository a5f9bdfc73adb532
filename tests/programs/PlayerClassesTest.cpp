#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <typeinfo>

#include "core/behaviour/VRSAutoStartTrigger.h"
#include "core/behaviour/VRSBookmarkAction.h"
#include "core/behaviour/VRSBrowserAction.h"
#include "core/behaviour/VRSDropTrigger.h"
#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSFrameStreamObjectAction.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSKeyboardTrigger.h"
#include "core/behaviour/VRSLaunchAction.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/behaviour/VRSPrinterAction.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "core/behaviour/VRSSynchronizationTrigger.h"
#include "core/behaviour/VRSVideoObjectAction.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/state/VRSScoreObjectAction.h"
#include "core/state/VRSStoreInfoObjectAction.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/KTAutoPtr.h"
#include "objects/motion/VRSPlayerAnimationController.h"
#include "objects/pictures/VRSPlayerBackground.h"
#include "objects/pictures/VRSPlayerBorder.h"
#include "objects/browser/VRSPlayerBrowser.h"
#include "objects/controls/VRSPlayerButton.h"
#include "objects/sound/VRSPlayerCDAudioObject.h"
#include "objects/resources/VRSPlayerExternalResourceObject.h"
#include "objects/pictures/VRSPlayerFrame.h"
#include "objects/pictures/VRSPlayerImage.h"
#include "objects/resources/VRSPlayerInternalResourceObject.h"
#include "objects/sound/VRSPlayerMidiObject.h"
#include "objects/controls/VRSPlayerSimpleHotSpot.h"
#include "objects/controls/VRSPlayerScrollbar.h"
#include "objects/motion/VRSPlayerSlideshow.h"
#include "objects/text/VRSPlayerText.h"
#include "objects/motion/VRSPlayerVideo.h"
#include "objects/sound/VRSPlayerWaveObject.h"
#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSBlockFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"
#include "programs/VRSPlayerClasses.h"

namespace {

// How a class's factory builds it: Code passes the class code and instance
// on to the constructor, Fixed leaves the constructor to set its own code
// (instance 0) whatever was asked for.
enum class Construction { Code, Fixed };

// The values a new object holds before Read fills it, written as the format's
// table of class codes writes them ("mouse code -1").
using MadeWith = std::string (*)(const VRSCodedObject& made);

struct Row {
    uint16_t category;
    uint16_t classIndex;
    const std::type_info& concreteClass;
    Construction construction;
    MadeWith madeWith = nullptr;
    const char* expectedMadeWith = "";
};

std::string CodeText(const VRSObjectCode& code) {
    std::string text = "{";
    text += std::to_string(code.category) + "," + std::to_string(code.classIndex) + "," +
            std::to_string(code.instance) + "}";
    return text;
}

// The 16-bit codes are shown signed, as the table gives them.
std::string MouseCode(const VRSCodedObject& made) {
    return "mouse code " + std::to_string(int16_t(static_cast<const VRSMouseTrigger&>(made).GetMouseCode()));
}
std::string Key(const VRSCodedObject& made) {
    return "key " + std::to_string(int16_t(static_cast<const VRSKeyboardTrigger&>(made).GetKey()));
}
std::string DroppedObject(const VRSCodedObject& made) {
    return "object code " + CodeText(static_cast<const VRSDropTrigger&>(made).GetDropped());
}
std::string NoticeAndObject(const VRSCodedObject& made) {
    const auto& trigger = static_cast<const VRSSynchronizationTrigger&>(made);
    return "notice " + std::to_string(trigger.GetNotice()) + ", object code " + CodeText(trigger.GetSource());
}

std::string FlagPointsAndVariable(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSScoreObjectAction&>(made);
    return "flag " + std::to_string(action.GetFlag()) + ", points " + std::to_string(action.GetPoints()) +
           ", variable \"" + action.GetVariableName().CStr() + "\"";
}

std::string SourceAndTargets(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSStoreInfoObjectAction&>(made).GetProperties();
    return "kind " + std::to_string(record.sourceKind) + ", source \"" + record.sourceText.CStr() + "\", file \"" +
           record.targetFile.CStr() + "\", variable \"" + record.targetVariable.CStr() + "\", ask " +
           std::to_string(record.askForFile) + ", replace " + std::to_string(record.replace) + ", flags " +
           std::to_string(record.sourceInTemporaryFolder) + std::to_string(record.targetInTemporaryFolder) +
           std::to_string(record.sourceNamedByVariable) + std::to_string(record.targetNamedByVariable);
}

std::string PageFlagsAndFile(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSPrinterAction&>(made);
    return "page " + CodeText(action.GetPrintedPage()) + ", flags " + std::to_string(action.GetFlags()) + ", file \"" +
           action.GetFileName().CStr() + "\", folders " + std::to_string(action.GetInPublicationFolder()) +
           std::to_string(action.GetInTemporaryFolder());
}

std::string TextsAndBytes(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSLaunchAction&>(made).GetProperties();
    std::string texts;
    for (const VRSString* text : {&record.file, &record.secondText, &record.folder, &record.parameters,
                                  &record.fifthText, &record.location})
        texts += std::string("\"") + text->CStr() + "\" ";
    return texts + "bytes " + std::to_string(record.seventhByte) + "," + std::to_string(record.quitAfterLaunch);
}

std::string StoredPage(const VRSCodedObject& made) {
    const VRSObjectCode& page = static_cast<const VRSBookmarkAction&>(made).GetStoredPage();
    return "page " + std::to_string(int16_t(page.category)) + "," + std::to_string(int16_t(page.classIndex)) + "," +
           std::to_string(page.instance);
}

std::string BrowserFields(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSPlayerBrowser&>(made).GetBrowserProperties();
    return "navigate " + std::to_string(record.autoNavigate) + ", url \"" + record.url.CStr() + "\", ask " +
           std::to_string(record.askBeforeConnecting) + ", frame " + std::to_string(record.drawFrame) + ", status " +
           std::to_string(record.statusLine) + ", mode " + std::to_string(record.urlMode) + ", fallback " +
           std::to_string(record.systemBrowserFallback);
}

std::string CommandAddressAndMode(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSBrowserAction&>(made).GetProperties();
    return "command " + std::to_string(record.command) + ", address \"" + record.address.CStr() + "\", mode " +
           std::to_string(record.addressMode);
}

std::string PointRectAndModifiers(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSGraphicalObjectAction&>(made);
    const VRSRect& rect = action.GetRect();
    return "point " + std::to_string(action.GetX()) + "," + std::to_string(action.GetY()) + ", rect " +
           std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ", modifiers " + std::to_string(action.GetModifiers());
}

std::string SoundFields(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSSoundObjectAction&>(made);
    return "from " + std::to_string(action.GetFrom()) + ", to " + std::to_string(int32_t(action.GetTo())) +
           ", loops " + std::to_string(action.GetLoops()) + ", fade " + std::to_string(action.GetFade()) +
           ", channels " + std::to_string(action.GetChannels()) + ", relative " +
           std::to_string(action.IsRelative()) + ", volume " + std::to_string(action.GetVolume());
}

std::string SlideIndex(const VRSCodedObject& made) {
    return "slide " + std::to_string(static_cast<const VRSFrameStreamObjectAction&>(made).GetSlideIndex());
}

std::string ShowFlagsLoopsAndSlides(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSPlayerSlideshow&>(made).GetSlideshowProperties();
    return "flags " + std::to_string(record.showFlags) + ", loops " + std::to_string(record.loops) + ", slides " +
           std::to_string(record.slideCountStored);
}

std::string PathAndMotion(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSPlayerAnimationController&>(made).GetAnimationProperties();
    return "points " + std::to_string(record.path.GetPoints().size()) + ", kind " + std::to_string(record.kind) +
           ", speed " + std::to_string(record.speed) + ", angles " + std::to_string(record.flyInAngle) + "," +
           std::to_string(record.flyOutAngle) + ", limit " + std::to_string(record.bounceLimit) + ", ms " +
           std::to_string(record.flyInMs) + "," + std::to_string(record.flyOutMs);
}

std::string ScrollbarFields(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSScrollbarObjectAction&>(made);
    return "flags " + std::to_string(action.GetScrollFlags()) + ", position " + std::to_string(action.GetPosition()) +
           ", page " + std::to_string(action.GetPage());
}

std::string ScrollbarRecord(const VRSCodedObject& made) {
    const auto& record =
        const_cast<VRSPlayerScrollbar&>(static_cast<const VRSPlayerScrollbar&>(made)).GetScrollbarProperties();
    char text[120];
    std::snprintf(text, sizeof text, "target %s, vertical %u, ratios %.2f,%.2f, frame %d, proportional %d",
                  CodeText(record.target).c_str(), record.vertical, record.pageRatio, record.positionRatio,
                  record.frame, record.proportionalThumb);
    return text;
}

std::string TextDefaults(const VRSCodedObject& made) {
    const auto& record = const_cast<VRSPlayerText&>(static_cast<const VRSPlayerText&>(made)).GetTextProperties();
    char text[160];
    std::snprintf(text, sizeof text, "flags %x, tab %u, shadow %d,%d, edit %x, smooth %d, modes %d,%d, highlight %06x",
                  record.textFlags, record.defaultTabWidth, record.shadowOffsetX, record.shadowOffsetY,
                  record.editFlags, record.smoothTextOption, record.horizontalMode, record.verticalMode,
                  record.highlightStyle.GetTextColour().value);
    return text;
}

std::string FillAndModes(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSPlayerBackground&>(made).GetBackgroundProperties();
    char colours[32];
    std::snprintf(colours, sizeof colours, "%06lx %06lx", record.colour1, record.colour2);
    return "fill " + std::to_string(record.fillKind) + ", colours " + colours + ", direction " +
           std::to_string(record.direction) + ", modes " + std::to_string(record.horizontalMode) + "," +
           std::to_string(record.verticalMode);
}

std::string VideoRecord(const VRSCodedObject& made) {
    const auto& record = const_cast<VRSPlayerVideo&>(static_cast<const VRSPlayerVideo&>(made)).GetVideoProperties();
    return "flags " + std::to_string(record.videoFlags) + ", repeat " + std::to_string(record.repeat) + ", key " +
           std::to_string(int32_t(record.keyColour)) + ", no sound " + std::to_string(record.noSound);
}

std::string VideoValues(const VRSCodedObject& made) {
    const auto& action = static_cast<const VRSVideoObjectAction&>(made);
    return "values " + std::to_string(action.GetFirst()) + "," + std::to_string(action.GetSecond());
}

std::string BorderFields(const VRSCodedObject& made) {
    const auto& record = static_cast<const VRSPlayerBorder&>(made).GetBorderProperties();
    char colours[32];
    std::snprintf(colours, sizeof colours, "%06lx %06lx", record.colour1, record.colour2);
    return "style " + std::to_string(record.style) + ", width " + std::to_string(record.width) + ", radius " +
           std::to_string(record.radius) + ", colours " + colours + ", opacity " +
           std::to_string(record.edgeOpacity) + ", picture " + CodeText(record.picture) + ", modes " +
           std::to_string(record.horizontalMode) + "," + std::to_string(record.verticalMode);
}

std::string SoundRecord(const VRSCodedObject& made) {
    const auto& record = dynamic_cast<const VRSSoundObject&>(made).GetSoundProperties();
    return "flags " + std::to_string(record.flags) + ", loops " + std::to_string(record.loops) + ", from " +
           std::to_string(record.from) + ", to " + std::to_string(int32_t(record.to)) + ", volume " +
           std::to_string(record.volume) + ", fades " + std::to_string(record.fadeIn) + "," +
           std::to_string(record.fadeOut);
}

constexpr const char* NewSoundRecord = "flags 0, loops 0, from 0, to -1, volume 100, fades 0,0";

std::string BlindFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSBlindFX::BlindFXProperties&>(made).fields;
    return "count " + std::to_string(f.count) + ", mode " + std::to_string(f.mode) + ", duration " +
           std::to_string(f.duration) + ", keep " + std::to_string(f.keepContent) + ", vertical " +
           std::to_string(f.vertical);
}
std::string BlockFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSBlockFX::BlockFXProperties&>(made).fields;
    return "columns " + std::to_string(f.columns) + ", rows " + std::to_string(f.rows) + ", duration " +
           std::to_string(f.duration) + ", order " + std::to_string(f.order);
}
std::string ScrollFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSScrollFX::ScrollFXProperties&>(made).fields;
    return "dx " + std::to_string(f.dx) + ", dy " + std::to_string(f.dy) + ", duration " +
           std::to_string(f.duration) + ", wipe " + std::to_string(f.wipe);
}
std::string FadeFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSFadeFX::FadeFXProperties&>(made).fields;
    return "duration " + std::to_string(f.duration) + ", steps " + std::to_string(f.steps) + ", colour " +
           std::to_string(f.colour);
}
std::string PixelFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSPixelFX::PixelFXProperties&>(made).fields;
    return "duration " + std::to_string(f.duration) + ", mode " + std::to_string(f.mode);
}
std::string SlideFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSSlideFX::SlideFXProperties&>(made).fields;
    return "dx " + std::to_string(f.dx) + ", dy " + std::to_string(f.dy) + ", duration " +
           std::to_string(f.duration);
}

std::string ZoomFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSZoomFX::ZoomFXProperties&>(made).fields;
    return "duration " + std::to_string(f.duration) + ", flags " + std::to_string(f.flags);
}
std::string ShapeFields(const VRSCodedObject& made) {
    const auto& f = static_cast<const VRSShapeFX::ShapeFXProperties&>(made).fields;
    return "shape " + std::to_string(f.shape) + ", ratio " + std::to_string(f.starRatio) + ", points " +
           std::to_string(f.points) + ", columns " + std::to_string(f.columns) + ", rows " +
           std::to_string(f.rows) + ", rotation " + std::to_string(f.rotation) + ", duration " +
           std::to_string(f.duration);
}

constexpr Construction Code = Construction::Code;
constexpr Construction Fixed = Construction::Fixed;

// Every registration of the player, in the order of the format's table of
// class codes. A class entered in RegisterPlayerClasses adds its row here.
const Row Registrations[] = {
    {0, 1, typeid(VRSPlayerPublication), Fixed},
    {0, 2, typeid(VRSPlayerChapter), Code},
    {0, 4, typeid(VRSPlayerPage), Code},
    {0, 9, typeid(VRSPlayerAnimationController), Code, PathAndMotion,
     "points 0, kind 0, speed 1, angles 0,0, limit -1, ms 1000,1000"},
    {1, 0, typeid(VRSPlayerBackground), Code, FillAndModes, "fill 0, colours ffffff ffffff, direction 2, modes 1,1"},
    {1, 1, typeid(VRSPlayerFrame), Code},
    {1, 2, typeid(VRSPlayerButton), Code},
    {1, 3, typeid(VRSPlayerImage), Code},
    {1, 4, typeid(VRSPlayerText), Code, TextDefaults,
     "flags 1, tab 30, shadow 3,3, edit be, smooth 1, modes 1,2, highlight 6464ff"},
    {1, 5, typeid(VRSPlayerVideo), Code, VideoRecord, "flags 0, repeat 0, key -1, no sound 0"},
    {1, 6, typeid(VRSPlayerImage), Code},
    {1, 7, typeid(VRSPlayerSimpleHotSpot), Code},
    {1, 8, typeid(VRSPlayerSlideshow), Code, ShowFlagsLoopsAndSlides, "flags 1, loops 0, slides 0"},
    {1, 9, typeid(VRSPlayerBorder), Code, BorderFields,
     "style 0, width 1, radius 0, colours ffffff 000000, opacity 256, picture {0,0,0}, modes 1,1"},
    {1, 16, typeid(VRSPlayerScrollbar), Code, ScrollbarRecord,
     "target {0,0,0}, vertical 1, ratios 0.10,0.00, frame 0, proportional 1"},
    {1, 17, typeid(VRSPlayerBrowser), Code, BrowserFields, "navigate 1, url \"\", ask 0, frame 1, status 1, mode 0, fallback 0"},
    {2, 0, typeid(VRSPlayerWaveObject), Code, SoundRecord, NewSoundRecord},
    {2, 1, typeid(VRSPlayerMidiObject), Code, SoundRecord, NewSoundRecord},
    {2, 2, typeid(VRSPlayerCDAudioObject), Code, SoundRecord, NewSoundRecord},
    {3, 0, typeid(VRSEvent), Fixed},
    {3, 1, typeid(VRSObjectAction), Code},
    {3, 2, typeid(VRSGraphicalObjectAction), Code, PointRectAndModifiers, "point -1,-1, rect 0,0,-1,-1, modifiers 0"},
    {3, 3, typeid(VRSPlayerGotoPageAction), Code},
    {3, 4, typeid(VRSSoundObjectAction), Code, SoundFields,
     "from 0, to -1, loops 0, fade 0, channels 7, relative 0, volume 100"},
    {3, 5, typeid(VRSVideoObjectAction), Code, VideoValues, "values -1,-1"},
    {3, 7, typeid(VRSBlockFX::BlockFXProperties), Fixed, BlockFields, "columns 10, rows 10, duration 500, order 10"},
    {3, 8, typeid(VRSBlindFX::BlindFXProperties), Fixed, BlindFields,
     "count 4, mode 0, duration 500, keep 1, vertical 1"},
    {3, 9, typeid(VRSScrollFX::ScrollFXProperties), Fixed, ScrollFields, "dx 0, dy 0, duration 500, wipe 1"},
    {3, 10, typeid(VRSFadeFX::FadeFXProperties), Fixed, FadeFields, "duration 500, steps 8, colour -1"},
    {3, 11, typeid(VRSPixelFX::PixelFXProperties), Fixed, PixelFields, "duration 500, mode 0"},
    {3, 13, typeid(VRSScrollbarObjectAction), Code, ScrollbarFields, "flags 0, position 0.000000, page 0.100000"},
    {3, 14, typeid(VRSMouseTrigger), Fixed, MouseCode, "mouse code -1"},
    {3, 15, typeid(VRSKeyboardTrigger), Fixed, Key, "key -1"},
    {3, 16, typeid(VRSDropTrigger), Fixed, DroppedObject, "object code {0,0,0}"},
    {3, 17, typeid(VRSSynchronizationTrigger), Fixed, NoticeAndObject, "notice 0, object code {0,0,0}"},
    {3, 18, typeid(VRSScoreObjectAction), Fixed, FlagPointsAndVariable, "flag 0, points 0, variable \"\""},
    {3, 19, typeid(VRSStoreInfoObjectAction), Fixed, SourceAndTargets, "kind 0, source \"\", file \"\", variable \"\", ask 0, replace 0, flags 0000"},
    {3, 20, typeid(VRSPrinterAction), Code, PageFlagsAndFile, "page {65535,65535,-1}, flags 0, file \"\", folders 00"},
    {3, 21, typeid(VRSLaunchAction), Code, TextsAndBytes, "\"\" \"\" \"\" \"\" \"\" \"\" bytes 0,0"},
    {3, 22, typeid(VRSAutoStartTrigger), Fixed},
    {3, 23, typeid(VRSEventCondition), Fixed},
    {3, 24, typeid(VRSBookmarkAction), Code, StoredPage, "page -1,-1,-1"},
    {3, 25, typeid(VRSBrowserAction), Code, CommandAddressAndMode, "command 0, address \"\", mode 0"},
    {3, 26, typeid(VRSFrameStreamObjectAction), Code, SlideIndex, "slide 0"},
    {3, 27, typeid(VRSSlideFX::SlideFXProperties), Fixed, SlideFields, "dx 0, dy 0, duration 500"},
    {3, 28, typeid(VRSZoomFX::ZoomFXProperties), Fixed, ZoomFields, "duration 500, flags 5"},
    {3, 29, typeid(VRSShapeFX::ShapeFXProperties), Fixed, ShapeFields,
     "shape 0, ratio 256, points 5, columns 1, rows 1, rotation 0, duration 500"},
    {4, 0, typeid(VRSPlayerExternalResourceObject), Code},
    {4, 1, typeid(VRSPlayerInternalResourceObject), Code},
};

} // namespace

TEST(PlayerClasses, EveryRegisteredCodeMakesItsClassWithItsCodeAndFirstValues) {
    RegisterPlayerClasses();
    VRSClassRegistry& registry = VRSClassRegistry::Instance();
    EXPECT_EQ(registry.GetCount(), int32_t(std::size(Registrations))) << "a registration without its row here";
    for (const Row& row : Registrations) {
        // -1 is the instance of the publication's root key.
        for (int32_t instance : {7, -1}) {
            const VRSObjectCode asked(row.category, row.classIndex, instance);
            KTAutoPtr<VRSCodedObject> made(registry.Create(asked.GetClassCode(), instance));
            if (!made) {
                ADD_FAILURE() << "Create " << CodeText(asked) << ": nothing";
                continue;
            }
            if (typeid(*made) != row.concreteClass) {
                ADD_FAILURE() << "Create " << CodeText(asked) << ": " << typeid(*made).name() << ", not "
                              << row.concreteClass.name();
                continue;
            }
            const int32_t madeInstance = row.construction == Code ? instance : 0;
            EXPECT_EQ(CodeText(made->GetCode()), CodeText(VRSObjectCode(row.category, row.classIndex, madeInstance)))
                << "Create " << CodeText(asked);
            if (row.madeWith) {
                EXPECT_EQ(row.madeWith(*made), row.expectedMadeWith) << "Create " << CodeText(asked);
            }
        }
    }
}

TEST(PlayerClasses, RegisterOnceAndLeaveTheUnassignedCodesEmpty) {
    RegisterPlayerClasses();
    VRSClassRegistry& registry = VRSClassRegistry::Instance();
    const int32_t count = registry.GetCount();
    RegisterPlayerClasses();
    EXPECT_EQ(registry.GetCount(), count);
    for (VRSClassCode unassigned : {MakeClassCode(3, 6), MakeClassCode(3, 12), MakeClassCode(0, 0), MakeClassCode(0, 3),
                                     MakeClassCode(5, 0)})
        EXPECT_EQ(registry.Create(unassigned, 1), nullptr) << std::hex << unassigned;
}
