#include "core/state/VRSInformationStore.h"

#include <windows.h>

#include <cstdlib>

#include "core/app/VRSPlayerApp.h"
#include "core/expressions/VRSExpressionEvaluator.h"
#include "core/publication/VRSPublication.h"
#include "core/state/VRSSaveInformationDialog.h"
#include "core/state/VRSTextFile.h"
#include "core/state/VRSVariableList.h"

using Properties = VRSStoreInfoObjectAction::Properties;

void VRSInformationStore::Store(const Properties& properties) {
    KTString text;
    if (!MakeText(properties, text))
        return;
    StoreInVariable(properties, text);
    StoreInFile(properties, text);
}

KTString VRSInformationStore::TemporaryFolder() {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        if (const char* value = std::getenv(name))
            return KTString(value);
    }
    return KTString("c:\\");
}

KTString VRSInformationStore::PublicationFolder() {
    VRSApp* app = VRSGetApp();
    VRSPublication* publication = app ? app->GetPublication() : nullptr;
    return publication ? VRSPlayerApp::FolderOf(publication->GetFolder()) : KTString();
}

bool VRSInformationStore::MakeText(const Properties& properties, KTString& text) {
    switch (properties.sourceKind) {
    case VRSStoreInfoObjectAction::SourceText:
        text = properties.sourceText;
        return true;
    case VRSStoreInfoObjectAction::SourceVariable:
        text = variables.FindOrCreate(properties.sourceText).GetString();
        return true;
    case VRSStoreInfoObjectAction::SourceFile:
        text = ReadSourceFile(properties);
        return true;
    case VRSStoreInfoObjectAction::SourceExpression:
        text = VRSExpressionEvaluator(variables).EvaluateString(properties.sourceText);
        return true;
    case VRSStoreInfoObjectAction::SourceProgram:
        VRSExpressionEvaluator(variables).Execute(properties.sourceText);
        return false;
    default:
        text = KTString();
        return true;
    }
}

// A file that does not open gives the empty text.
KTString VRSInformationStore::ReadSourceFile(const Properties& properties) {
    const KTString name = FileName(properties.sourceText, properties.sourceNamedByVariable);
    EnterFolder(properties.sourceInTemporaryFolder);
    KTString text;
    VRSTextFile::Read(name, text);
    return text;
}

void VRSInformationStore::StoreInVariable(const Properties& properties, const KTString& text) {
    if (properties.targetVariable.IsEmpty())
        return;
    VRSVariable& target = variables.FindOrCreate(properties.targetVariable);
    if (properties.replace)
        target.SetString(text);
    else
        target.AppendString(text);
}

// The dialog, when asked for, chooses the path; cancelled, nothing is written.
void VRSInformationStore::StoreInFile(const Properties& properties, const KTString& text) {
    if (properties.targetFile.IsEmpty())
        return;
    KTString path;
    if (properties.askForFile) {
        if (!VRSSaveInformationDialog::Choose(properties.targetFile, path))
            return;
    } else {
        EnterFolder(properties.targetInTemporaryFolder);
        path = FileName(properties.targetFile, properties.targetNamedByVariable);
    }
    if (properties.replace)
        VRSTextFile::Replace(path, text);
    else
        VRSTextFile::Append(path, text);
}

KTString VRSInformationStore::FileName(const KTString& name, bool namedByVariable) {
    return namedByVariable ? KTString(variables.FindOrCreate(name).GetString()) : name;
}

void VRSInformationStore::EnterFolder(bool temporary) {
    const KTString folder = temporary ? TemporaryFolder() : publicationFolder;
    if (!folder.IsEmpty())
        SetCurrentDirectoryA(folder.CStr());
}
