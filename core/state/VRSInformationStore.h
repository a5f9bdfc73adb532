#pragma once
#include "core/state/VRSStoreInfoObjectAction.h"
#include "foundation/KTString.h"

class VRSVariableList;

// What the score manager does for a store-information action: makes the
// text from the source, puts it into the target variable and then into the
// target file. Relative file names resolve against the temporary folder or
// the publication's, which become the process's current folder and stay so
// after the action. Files that do not open are passed over.
class VRSInformationStore {
public:
    // The publication's folder is its drive and folder, "" when unknown (the
    // current folder is then left as it is).
    VRSInformationStore(VRSVariableList& variables, const KTString& publicationFolder)
        : variables(variables), publicationFolder(publicationFolder) {}

    void Store(const VRSStoreInfoObjectAction::Properties& properties);

    // The first of TMP, TEMP and TMPDIR that is set, else "c:\".
    static KTString TemporaryFolder();
    // The running publication's drive and folder, "" while none is read.
    static KTString PublicationFolder();

private:
    // False when the text is not to be stored (a program was run).
    bool MakeText(const VRSStoreInfoObjectAction::Properties& properties, KTString& text);
    KTString ReadSourceFile(const VRSStoreInfoObjectAction::Properties& properties);
    void StoreInVariable(const VRSStoreInfoObjectAction::Properties& properties, const KTString& text);
    void StoreInFile(const VRSStoreInfoObjectAction::Properties& properties, const KTString& text);
    // The name itself, or the value of the variable it names.
    KTString FileName(const KTString& name, bool namedByVariable);
    void EnterFolder(bool temporary);

    VRSVariableList& variables;
    KTString publicationFolder;
};
