#include "core/behaviour/VRSObjectAction.h"

#include "core/app/VRSPageView.h"
#include "core/publication/VRSPageInstance.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSObjectAction::VRSObjectAction(VRSClassCode classCode, int32_t instance) : VRSFileDataObject(classCode, instance) {}

VRSObjectAction::~VRSObjectAction() = default;

void VRSObjectAction::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadFields(file);
}

void VRSObjectAction::ReadFields(VRSCompiledFile& file) {
    ReadField(file, receiverCode);
    ReadField(file, actionCode);
    ReadField(file, viewCode);
    ReadField(file, pageCode);
    ReadVersionedField(file, extraWord, ExtraWordVersion, 0u);
}

VRSObjectAction* VRSObjectAction::Clone() const { return new VRSObjectAction(*this); }

// An instance that no view shows yet gives the view code {0,0,0}.
void VRSObjectAction::Bind(const VRSPageInstance& instance) {
    const VRSPageView* view = instance.GetView();
    viewCode = view ? view->GetCode() : VRSObjectCode(0, 0, 0);
    pageCode = instance.GetPageCode();
}
