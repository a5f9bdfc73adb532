#include "programs/VRSPlayerClasses.h"

#include <cstdint>
#include <initializer_list>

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

namespace {

struct Registration {
    uint16_t category;
    uint16_t classIndex;
    VRSClassRegistry::Factory factory;
};

// One row per class code, in the order of the format's code table
// (categories: 0 containers of the object tree, 1 graphical page objects,
// 2 sound objects, 3 records, 4 resource objects). A row is added with its
// class: CreateWithCode<T> when the constructor takes (class code, instance),
// CreateFixed<T> when it sets its own code. Codes 3,6 and 3,12 stay
// unregistered, so their stored records are skipped; the system receivers
// {0,0,n} and the views {0,3,n} are made by the player, never from here.
const std::initializer_list<Registration> playerClasses = {
    {0, 1, CreateWithCode<VRSPlayerPublication>},
    {0, 2, CreateWithCode<VRSPlayerChapter>},
    {0, 4, CreateWithCode<VRSPlayerPage>},
    {0, 9, CreateWithCode<VRSPlayerAnimationController>},
    {1, 0, CreateWithCode<VRSPlayerBackground>},
    {1, 1, CreateWithCode<VRSPlayerFrame>},
    {1, 2, CreateWithCode<VRSPlayerButton>},
    {1, 3, CreateWithCode<VRSPlayerImage>},
    {1, 4, CreateWithCode<VRSPlayerText>},
    {1, 5, CreateWithCode<VRSPlayerVideo>},
    {1, 6, CreateWithCode<VRSPlayerImage>},
    {1, 7, CreateWithCode<VRSPlayerSimpleHotSpot>},
    {1, 8, CreateWithCode<VRSPlayerSlideshow>},
    {1, 9, CreateWithCode<VRSPlayerBorder>},
    {1, 16, CreateWithCode<VRSPlayerScrollbar>},
    {1, 17, CreateWithCode<VRSPlayerBrowser>},
    {2, 0, CreateWithCode<VRSPlayerWaveObject>},
    {2, 1, CreateWithCode<VRSPlayerMidiObject>},
    {2, 2, CreateWithCode<VRSPlayerCDAudioObject>},
    {3, 0, CreateFixed<VRSEvent>},
    {3, 1, CreateWithCode<VRSObjectAction>},
    {3, 2, CreateWithCode<VRSGraphicalObjectAction>},
    {3, 3, CreateWithCode<VRSPlayerGotoPageAction>},
    {3, 4, CreateWithCode<VRSSoundObjectAction>},
    {3, 5, CreateWithCode<VRSVideoObjectAction>},
    {3, 7, CreateFixed<VRSBlockFX::BlockFXProperties>},
    {3, 8, CreateFixed<VRSBlindFX::BlindFXProperties>},
    {3, 9, CreateFixed<VRSScrollFX::ScrollFXProperties>},
    {3, 10, CreateFixed<VRSFadeFX::FadeFXProperties>},
    {3, 11, CreateFixed<VRSPixelFX::PixelFXProperties>},
    {3, 13, CreateWithCode<VRSScrollbarObjectAction>},
    {3, 14, CreateFixed<VRSMouseTrigger>},
    {3, 15, CreateFixed<VRSKeyboardTrigger>},
    {3, 16, CreateFixed<VRSDropTrigger>},
    {3, 17, CreateFixed<VRSSynchronizationTrigger>},
    {3, 18, CreateFixed<VRSScoreObjectAction>},
    {3, 19, CreateFixed<VRSStoreInfoObjectAction>},
    {3, 20, CreateWithCode<VRSPrinterAction>},
    {3, 21, CreateWithCode<VRSLaunchAction>},
    {3, 22, CreateFixed<VRSAutoStartTrigger>},
    {3, 23, CreateFixed<VRSEventCondition>},
    {3, 24, CreateWithCode<VRSBookmarkAction>},
    {3, 25, CreateWithCode<VRSBrowserAction>},
    {3, 26, CreateWithCode<VRSFrameStreamObjectAction>},
    {3, 27, CreateFixed<VRSSlideFX::SlideFXProperties>},
    {3, 28, CreateFixed<VRSZoomFX::ZoomFXProperties>},
    {3, 29, CreateFixed<VRSShapeFX::ShapeFXProperties>},
    {4, 0, CreateWithCode<VRSPlayerExternalResourceObject>},
    {4, 1, CreateWithCode<VRSPlayerInternalResourceObject>},
};

} // namespace

void RegisterPlayerClasses() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    VRSClassRegistry& registry = VRSClassRegistry::Instance();
    for (const Registration& row : playerClasses)
        registry.RegisterClassFactory(row.category, row.classIndex, row.factory);
}
