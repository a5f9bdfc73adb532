#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/publication/VRSFXParams.h"
#include "foundation/VRSFolderScope.h"
#include "presentation/effects/VRSBlockFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

using Fade = VRSFadeFX::FadeFXProperties;
using Slide = VRSSlideFX::SlideFXProperties;

const VRSObjectCode Holder(1, 41, 1);

// A slide stored after the transition under test, which must still read:
// the first one closed every folder it opened.
void WriteSlide(FolderWriter& holder) {
    FolderWriter& entry = holder.Keyless();
    entry.Data().String("Slide");
    entry.Record(3, 27).Data().I32(1).I32(0).I32(300);
}

struct Read {
    VRSFXParams first;
    VRSFXParams second;
};

// The transition that `write` stores, then the slide, both read from the
// holder's folder.
Read ReadTwo(const std::function<void(FolderWriter&)>& write) {
    RegisterPlayerClasses();
    PublicationWriter writer;
    FolderWriter& holder = writer.Slot(0).Object(Holder.category, Holder.classIndex, Holder.instance);
    write(holder);
    WriteSlide(holder);
    TestPublication publication(writer);
    publication.Open(SlotKey(0));
    VRSFolderScope folder(publication.File());
    folder.Open(Holder, VRSObjectKeyLength, false, true);
    Read read;
    read.first.Read(publication.File());
    read.second.Read(publication.File());
    return read;
}

// What the record read holds: "none" without one, else its kind and fields.
std::string RecordText(const VRSFXProperties* record) {
    if (!record)
        return "none";
    if (const auto* fade = dynamic_cast<const Fade*>(record))
        return "fade " + std::to_string(fade->fields.duration) + " " + std::to_string(fade->fields.steps) + " " +
               std::to_string(fade->fields.colour);
    if (const auto* pixel = dynamic_cast<const VRSPixelFX::PixelFXProperties*>(record))
        return "pixel " + std::to_string(pixel->fields.duration) + " " + std::to_string(pixel->fields.mode);
    if (const auto* block = dynamic_cast<const VRSBlockFX::BlockFXProperties*>(record))
        return "block " + std::to_string(block->fields.columns) + " " + std::to_string(block->fields.rows) + " " +
               std::to_string(block->fields.duration) + " " + std::to_string(block->fields.order);
    if (const auto* zoom = dynamic_cast<const VRSZoomFX::ZoomFXProperties*>(record))
        return "zoom " + std::to_string(zoom->fields.duration) + " " + std::to_string(zoom->fields.flags);
    if (const auto* shape = dynamic_cast<const VRSShapeFX::ShapeFXProperties*>(record)) {
        const VRSShapeFX::ShapeFXProperties::Fields& f = shape->fields;
        return "shape " + std::to_string(f.shape) + " " + std::to_string(f.starRatio) + " " +
               std::to_string(f.points) + " " + std::to_string(f.columns) + " " + std::to_string(f.rows) + " " +
               std::to_string(f.rotation) + " " + std::to_string(f.duration);
    }
    return "other";
}

struct ParamsCase {
    const char* name;
    std::function<void(FolderWriter&)> write;
    const char* expectedName; // "" for no transition
    const char* expectedRecord;
};

const ParamsCase paramsCases[] = {
    {"NameAndRecord",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Fade");
         entry.Record(3, 10).Data().I16(750).I16(4).I32(0x00336699);
     },
     "Fade", "fade 750 4 3368601"},
    {"AFadeWithoutItsColourCrossFades",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Fade");
         entry.Record(3, 10).Data().I16(750).I16(4);
     },
     "Fade", "fade 750 4 -1"},
    {"ARecordCutInsideIsNoTransition",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Pixel");
         entry.Record(3, 11).Data().I32(750);
     },
     "", "none"},
    {"TheNoRecordKeyKeepsTheName",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Pixel");
         entry.Record(0xFFFF, 0xFFFF);
     },
     "Pixel", "none"},
    {"NoChildEntryKeepsTheName", [](FolderWriter& holder) { holder.Keyless().Data().String("Blind"); }, "Blind",
     "none"},
    {"AnUnknownClassLosesOnlyTheRecord",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Fade");
         entry.Record(2, 30).Data().I32(750).U8(1);
     },
     "Fade", "none"},
    {"ABlockRecord",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Jigsaw");
         entry.Record(3, 7).Data().I32(4).I32(3).I32(600).U8(6);
     },
     "Jigsaw", "block 4 3 600 6"},
    // The shape's and the zoom's fields may all be missing, with defaults
    // of their own for the duration (and the shape's ratio).
    {"AShapeWithoutItsLastFields",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Shape");
         entry.Record(3, 29).Data().U8(1);
     },
     "Shape", "shape 1 0 5 1 1 0 1000"},
    {"AWholeShape",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Shape");
         entry.Record(3, 29).Data().U8(2).I16(-128).I16(7).I32(3).I32(2).I32(90).I32(800);
     },
     "Shape", "shape 2 -128 7 3 2 90 800"},
    {"AZoomWithOnlyItsDuration",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Zoom");
         entry.Record(3, 28).Data().I32(700);
     },
     "Zoom", "zoom 700 5"},
    {"AnEmptyZoomRecord",
     [](FolderWriter& holder) {
         FolderWriter& entry = holder.Keyless();
         entry.Data().String("Zoom");
         entry.Record(3, 28).Data();
     },
     "Zoom", "zoom 1000 5"},
    {"AnEntryWithoutDataIsNoTransition", [](FolderWriter& holder) { holder.Keyless(); }, "", "none"},
};

class FXParamsRead : public testing::TestWithParam<ParamsCase> {};

} // namespace

TEST_P(FXParamsRead, HoldsTheNameAndRecordOrNothing) {
    const ParamsCase& c = GetParam();
    const Read read = ReadTwo(c.write);
    EXPECT_EQ(std::string(read.first.GetName().CStr()), c.expectedName);
    EXPECT_EQ(read.first.IsNone(), *c.expectedName == '\0');
    EXPECT_EQ(RecordText(read.first.GetProperties()), c.expectedRecord);
    EXPECT_EQ(std::string(read.second.GetName().CStr()), "Slide");
    const auto* slide = dynamic_cast<const Slide*>(read.second.GetProperties());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->fields, (Slide::Fields{1, 0, 300}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FXParamsRead, testing::ValuesIn(paramsCases),
                         [](const testing::TestParamInfo<ParamsCase>& info) { return info.param.name; });

TEST(FXParams, AMissingEntryIsNoTransition) {
    RegisterPlayerClasses();
    PublicationWriter writer;
    writer.Slot(0).Object(Holder.category, Holder.classIndex, Holder.instance).Data().I32(0);
    TestPublication publication(writer);
    publication.Open(SlotKey(0));
    VRSFolderScope folder(publication.File());
    folder.Open(Holder, VRSObjectKeyLength, false, true);
    VRSFXParams params(VRSString("Fade"));
    params.Read(publication.File());
    EXPECT_TRUE(params.IsNone());
    EXPECT_EQ(params.GetProperties(), nullptr);
}

TEST(FXParams, CopiesCloneTheRecord) {
    auto record = std::make_unique<Fade>();
    record->fields = {250, 6, 0};
    const VRSFXParams original(VRSString("Fade"), std::move(record));
    const VRSFXParams copy(original);
    VRSFXParams assigned(VRSString("Pixel"), std::make_unique<VRSPixelFX::PixelFXProperties>());
    assigned = original;
    for (const VRSFXParams* params : {&copy, static_cast<const VRSFXParams*>(&assigned)}) {
        EXPECT_EQ(std::string(params->GetName().CStr()), "Fade");
        ASSERT_NE(params->GetProperties(), nullptr);
        EXPECT_NE(params->GetProperties(), original.GetProperties());
        EXPECT_TRUE(params->GetProperties()->Equals(*original.GetProperties()));
    }
    VRSFXParams emptied(VRSString("Fade"), std::make_unique<Fade>());
    emptied.Assign(VRSFXParams(VRSString("Blind")));
    EXPECT_EQ(emptied.GetProperties(), nullptr);
}

TEST(FXParams, RecordsEqualOnlyTheSameKindWithTheSameFields) {
    Fade fade;
    Fade other;
    EXPECT_TRUE(fade.Equals(other));
    other.fields.colour = 0;
    EXPECT_FALSE(fade.Equals(other));
    EXPECT_FALSE(fade.Equals(VRSPixelFX::PixelFXProperties()));
    EXPECT_TRUE(fade.Clone()->Equals(fade));
}
