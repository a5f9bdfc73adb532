#pragma once
#include <cstdint>

#include "media/KTRichTextStyle.h"

// How the runs that carry a tag id look in one of the states of a hypertext
// range (the text object sets them). The style sets only what the state
// changes; the rest comes from the run's own style.
struct KTRichTextTagEffectStyle {
    uint32_t tagId;
    KTRichTextStyle style;
};
