#pragma once
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/layout/VRSLaidOutContainer.h"
#include "objects/pictures/VRSFrame.h"

// The class the registry makes for class code (1, 1), with its record and
// the layout of its children embedded. The layout starts from the record's
// design rect and takes in each child as it is inserted.
class VRSPlayerFrame : public VRSLaidOutContainer<VRSFrame> {
public:
    VRSPlayerFrame(VRSClassCode classCode, int32_t instance);
    // The graphical copy with a copy of the record and a layout of its own
    // over the cloned children: a page shown in a second view keeps its
    // frames' events and design rects.
    VRSPlayerFrame(const VRSPlayerFrame& other);
    ~VRSPlayerFrame() override;

    // The record and the children, as every object reads them; the layout
    // then starts over from the design rect read.
    void Read(VRSCompiledFile& file) override;
    VRSObject* Clone() const override { return new VRSPlayerFrame(*this); }

    // What the parent's layout asks: the frame's follow from its children's.
    bool IsContentSized() const override;
    int32_t GetContentHeight(int32_t width) override;
    // Mode 0 on an axis never stretches, whatever the children allow.
    bool StretchesHorizontally() const override;
    bool StretchesVertically() const override;
    // A move takes the children along as they lie; a new size lays them out.
    void LayoutChildren(const VRSRect& newRect) override;
    // The children laid out for the rect, which becomes the frame's without
    // drawing anything or touching its surfaces.
    virtual void SetLayoutRect(const VRSRect& rect);

    VRSFrameProperties* GetProperties() override { return &record; }
    VRSFrameProperties& GetFrameProperties() override { return record; }
    VRSGraphicalObjectContainerManager& GetContainerManager() override { return layout; }

protected:
    VRSGraphicalObjectContainerManager& ChildLayout() override { return layout; }

private:
    VRSFrameProperties record;
    VRSGraphicalObjectContainerManager layout;
};
