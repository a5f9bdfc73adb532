#include "objects/text/VRSText.h"

#include <algorithm>
#include <memory>

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/publication/VRSPageInstance.h"
#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSFontSmoothingOff.h"
#include "objects/pictures/VRSBackground.h"
#include "objects/pictures/VRSBorder.h"
#include "objects/resources/VRSExternalResourceObject.h"
#include "presentation/views/VRSRunView.h"

using namespace VRSObjectFlags;

namespace {

bool NamesNothing(const VRSObjectCode& code) { return code == VRSObjectCode(0, 0, 0); }

// Variable fields carry ids that read as negative numbers.
bool HasVariableField(const KTRichText::TagIdList& ids) {
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        if (int32_t(ids.Get(i)) < 0)
            return true;
    return false;
}

} // namespace

VRSText::VRSText(VRSClassCode classCode, int32_t instance) : VRSHotSpot(classCode, instance) {}

VRSText::VRSText(const VRSText& other) : VRSHotSpot(other), KTRichText() {}

VRSText::~VRSText() = default;

bool VRSText::IsOnInteractiveView() const { return view && view->IsInteractive(); }

// Every view but the interactive ones is the printer's.
bool VRSText::IsOnContentView() const { return view != nullptr; }

bool VRSText::IsStoredAsImage() { return GetTextProperties().textPartSwitch != 0; }

void VRSText::MarkPropertiesApplied() { GetTextProperties().applyPending = 0; }

void VRSText::ApplyPendingProperties() {
    VRSTextProperties& record = GetTextProperties();
    if (!record.applyPending)
        return;
    record.ApplyTo(*this);
    MarkPropertiesApplied();
}

VRSRect VRSText::GetCaretRect(int32_t position) { return CaretRect(position); }

bool VRSText::GetLineAtPosition(int32_t position, int32_t& line) { return LineAtPosition(position, line); }

// Page life

void VRSText::ResetInstanceState() {
    view = nullptr;
    focused = selecting = caretCreated = false;
    caretHeight = 0;
    readAlongRunning = false;
    readAlongStep = 0;
    readAlongStart = 0;
    ClearSelection();
    HideCaret();
    marginX = marginY = 0;
    linkHovered = false;
    SetScrollOffset(0, 0);
}

void VRSText::BeginPageInstance(VRSPageInstance& instance, bool active) {
    ResetInstanceState();
    view = instance.GetView();
    VRSHotSpot::BeginPageInstance(instance, active);
    if (IsStoredAsImage())
        return;
    ComputeLayoutBox();
    VRSTextProperties& record = GetTextProperties();
    if (!NamesNothing(record.contentResource) && IsOnContentView())
        LoadExternalContent();
    ApplyPendingProperties();
    if (record.IsInputField() && !record.variableName.IsEmpty()) {
        LoadVariableIntoField();
        HideCaret();
    }
    TagIdList ids;
    CollectTagIds(ids);
    if (HasVariableField(ids))
        MarkLayoutStale();
    BeginLinks(instance);
    currentSection = 0;
    sectionCount = 0;
    sectionTops.clear();
    sectionHeights.clear();
    if ((record.textFlags & VRSTextProperties::Sections) && IsOnInteractiveView())
        BuildSections();
    NotifyScrollbar();
    if (TakesFocusWhenShown() && IsVisible() && active)
        TakeFocus();
    if (ReadsAlongWhenShown() && IsVisible())
        StartReadAlong();
}

bool VRSText::ReadsAlongWhenShown() {
    return (GetTextProperties().textFlags & VRSTextProperties::ReadAlongWhenShown) && IsOnInteractiveView();
}

bool VRSText::TakesFocusWhenShown() {
    const VRSTextProperties& record = GetTextProperties();
    return record.IsInputField() && (record.editFlags & VRSTextProperties::FocusWhenShown);
}

void VRSText::GiveUpFocus() {
    auto* runView = dynamic_cast<VRSRunView*>(view);
    if (runView && runView->GetFocusObject() == this)
        MoveFocus(false, false);
    DestroySystemCaret();
    focused = false;
    selecting = false;
}

void VRSText::EndPageInstance(bool active) {
    if (GetTextProperties().IsInputField())
        CommitToVariable();
    GiveUpFocus();
    view = nullptr;
    VRSHotSpot::EndPageInstance(active);
}

// Only the show that makes the text visible focuses it and starts its
// read-along: a show by depth does it through Show(0), and a child hidden
// at start stays hidden.
void VRSText::Show(int32_t depth) {
    const bool wasVisible = IsVisible();
    VRSHotSpot::Show(depth);
    if (depth > 0 || wasVisible || !IsVisible())
        return;
    if (TakesFocusWhenShown())
        TakeFocus();
    if (ReadsAlongWhenShown())
        StartReadAlong();
}

void VRSText::Hide(int32_t depth) {
    GiveUpFocus();
    StopReadAlong();
    VRSHotSpot::Hide(depth);
}

// Content

KTString VRSText::NormaliseLineEnds(const char* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const char next = i + 1 < length ? text[i + 1] : '\0';
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
            out += '\n';
            ++i;
        } else if (c != '\r') {
            out += c;
        }
    }
    return KTString(out.c_str());
}

void VRSText::ReplaceWithPlainText(const KTString& text) {
    SelectAll();
    InsertString(text.CStr());
    ClearSelection();
}

namespace {

// Locks the resource for its bytes and lets go of it however the reading ends.
class ResourceLock {
public:
    explicit ResourceLock(VRSResourceObject& resource) : resource(resource), locked(resource.Lock()) {}
    ResourceLock(const ResourceLock&) = delete;
    ResourceLock& operator=(const ResourceLock&) = delete;
    ~ResourceLock() {
        if (locked)
            resource.Unlock();
    }
    bool IsLocked() const { return locked; }

private:
    VRSResourceObject& resource;
    bool locked;
};

// The extension of the path, from its last dot after its last separator.
std::string ExtensionOf(const KTString& path) {
    const std::string text = path.CStr();
    const size_t dot = text.find_last_of('.');
    const size_t separator = text.find_last_of("\\/:");
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot))
        return {};
    return text.substr(dot);
}

} // namespace

void VRSText::LoadExternalContent() {
    VRSTextProperties& record = GetTextProperties();
    const VRSObjectCode& code = record.contentResource;
    auto* resource = dynamic_cast<VRSExternalResourceObject*>(FindChild(code.GetClassCode(), code.instance, false));
    if (!resource || resource->GetResourceId() == 0)
        return;
    KTString path;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::string bytes;
    {
        const ResourceLock lock(*resource);
        if (!lock.IsLocked() || !resource->GetFilePath(path) || !resource->GetData(data, size))
            return;
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    const std::string extension = ExtensionOf(path);
    if (extension == ".doc")
        return;
    if (extension == ".rtf") {
        record.rtf = bytes.c_str();
        record.ApplyTo(*this);
        MarkPropertiesApplied();
        return;
    }
    ReplaceWithPlainText(NormaliseLineEnds(bytes.data(), bytes.size()));
    MarkPropertiesApplied();
}

// Layout box

bool VRSText::FindBorderInnerRect(VRSRect& inner) {
    bool found = false;
    ForEachGraphicalChild(*this, [&](VRSGraphicalObject& child) {
        if (auto* border = dynamic_cast<VRSBorder*>(&child); border && !found) {
            border->GetInnerRect(inner);
            found = true;
        }
    });
    return found;
}

void VRSText::ComputeLayoutBox() {
    VRSRect own = GetRect();
    if (own == VRSRect{0, 0, -1, -1})
        own = VRSRect{0, 0, 0, 0};
    VRSRect box = own;
    VRSRect inner;
    if (FindBorderInnerRect(inner)) {
        box = inner;
        if (!(box == own))
            box = VRSRect{box.left + BorderGap, box.top + BorderGap, box.right - BorderGap, box.bottom - BorderGap};
    }
    marginX = box.left - own.left;
    marginY = box.top - own.top;
    // A single-line field never wraps, yet aligns its text in the box seen.
    const bool singleLine = GetTextProperties().IsSingleLineField();
    SetSize(singleLine ? SingleLineWidth : box.GetWidth(), box.GetHeight());
    SetAlignmentWidth(singleLine ? box.GetWidth() : 0);
    if (IsLayoutStale())
        Invalidate();
}

void VRSText::SetRect(const VRSRect& newRect) {
    const bool resized = newRect.GetWidth() != GetRect().GetWidth() || newRect.GetHeight() != GetRect().GetHeight();
    VRSHotSpot::SetRect(newRect);
    if (resized && !IsStoredAsImage())
        ComputeLayoutBox();
}

int32_t VRSText::GetContentHeight(int32_t width) {
    int32_t oldWidth = 0, oldHeight = 0;
    GetSize(oldWidth, oldHeight);
    SetSize(width - 2 * marginX, oldHeight);
    const int32_t height = GetTextHeight();
    SetSize(oldWidth, oldHeight);
    return height;
}

// Sections

std::vector<VRSText::Section> VRSText::FindSections(const std::vector<KTRichTextLine>& lines,
                                                    const KTRichText& engine) {
    std::vector<Section> sections;
    if (lines.empty())
        return sections;
    int32_t top = lines.front().top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const KTRichTextRun* run = lines[i].firstRun;
        const bool separates = run && run->GetLength() == 1 && run->First() == KTRichTextRun::LineFeed &&
                               run->next == engine.GetLineEnd(int32_t(i));
        if (!separates)
            continue;
        sections.push_back({top, lines[i].top - top});
        top = i + 1 < lines.size() ? lines[i + 1].top : lines[i].GetBottom();
    }
    sections.push_back({top, lines.back().GetBottom() - top});
    return sections;
}

void VRSText::BuildSections() {
    const std::vector<Section> sections = FindSections(GetLines(), *this);
    sectionCount = int32_t(sections.size());
    for (const Section& section : sections) {
        sectionTops.push_back(section.top);
        sectionHeights.push_back(section.height);
    }
}

// Questions of the page

bool VRSText::HasTransitionOrAnimation() const {
    auto& self = const_cast<VRSText&>(*this);
    if (view && view->IsInteractive() && !NamesNothing(self.GetTextProperties().scrollbar))
        return true;
    return VRSHotSpot::HasTransitionOrAnimation();
}

bool VRSText::IsEmpty(bool withChildren) {
    if (!VRSHotSpot::IsEmpty(false))
        return false;
    if (GetTextProperties().IsInputField() && IsOnInteractiveView())
        return false;
    if (IsStoredAsImage())
        return withChildren ? AreChildrenEmpty() : true;
    ApplyPendingProperties();
    if (GetLength() != 0)
        return false;
    return withChildren ? AreChildrenEmpty() : true;
}

void VRSText::ComputeFlags() {
    VRSHotSpot::ComputeFlags();
    AddFlags(NotOpaque | NeedsMask);
    const VRSTextProperties& record = GetTextProperties();
    smoothText = false;
    const bool animated = !NamesNothing(record.showAnimation) || !NamesNothing(record.hideAnimation) ||
                          !NamesNothing(record.pageShownAnimation);
    if (!record.smoothTextOption || IsStoredAsImage() || animated || !VRSFontSmoothingOff::IsSystemSmoothing())
        return;
    smoothText = true;
    bool backgroundDraws = false;
    ForEachGraphicalChild(*this, [&](VRSGraphicalObject& child) {
        if (dynamic_cast<VRSBackground*>(&child) && !child.IsEmpty(true))
            backgroundDraws = true;
    });
    if (!backgroundDraws)
        AddFlags(TranslucentChild);
}

// Actions

void VRSText::ForwardToScrollbar(int32_t code) {
    const VRSObjectCode& scrollbar = GetTextProperties().scrollbar;
    if (NamesNothing(scrollbar))
        return;
    auto action = std::make_unique<VRSObjectAction>();
    action->SetActionCode(code);
    PostAction(std::move(action), scrollbar, 0);
}

bool VRSText::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    const int32_t code = action.GetActionCode();
    if (code == VRSActionCode::Show || code == VRSActionCode::Hide)
        ForwardToScrollbar(code);
    if (ScrollAction(code, action) || ReadAlongAction(code, action))
        return true;
    if (auto* mouse = dynamic_cast<VRSGraphicalObjectAction*>(&action);
        mouse && action.GetReceiverCode() == GetCode() && IsVisible() && HasLinks()) {
        if (code >= VRSActionCode::LeftButtonDown && code <= VRSActionCode::MouseMoved)
            MouseToLinks(*mouse);
        else if (code == VRSActionCode::RefreshCursor)
            return RefreshLinkCursor(*mouse);
    }
    bool handled = false;
    if (ReceiveFieldAction(action, context, handled))
        return handled;
    return VRSHotSpot::ReceiveAction(action, context);
}
