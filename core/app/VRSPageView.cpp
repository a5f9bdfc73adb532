#include "core/app/VRSPageView.h"

#include "core/publication/VRSChapter.h"

bool VRSPageView::HasViewOfItsOwn(VRSChapter& chapter) {
    const int32_t instance = chapter.GetCode().instance;
    return chapter.HasOwnWindow() && instance != MainViewInstance && instance != PrinterViewInstance;
}
