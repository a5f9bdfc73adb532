/*
 * Drives the hypertext links inside a text object from mouse actions. BeginLinks binds the link
 * events to a page instance and puts the links in their normal state; after that MouseToLinks
 * finds the tag ids under the pointer and hands the action to the links, whose HandleMouse fires
 * triggers, changes state and restyles the tagged text. The linkHovered flag set on the way picks
 * the cursor in RefreshLinkCursor. The Fire methods choose between the text's own trigger and the
 * hot spot's, depending on whether the record has links.
 */
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "core/publication/VRSPageInstance.h"
#include "objects/text/VRSText.h"

namespace {

using Link = VRSText::VRSHypertextLink;

// Calls visit(link) for every link of the record, in order.
template <class Visit>
void ForEachLinkOf(VRSText::VRSTextProperties& record, Visit&& visit) {
    Link* link = nullptr;
    for (int32_t i = 0; record.links.GetAt(link, i); ++i)
        visit(*link);
}

VRSMouseTrigger Gesture(uint16_t modifiers, VRSMouseTrigger::Gesture gesture) {
    return VRSMouseTrigger(uint16_t(modifiers | gesture));
}

} // namespace

// The link

void Link::FireLinkTrigger(const VRSTrigger& trigger) { eventMap.Fire(trigger, events); }

void Link::ApplyStateStyle(VRSText& text) {
    VRSTextProperties& record = text.GetTextProperties();
    // Indexed by state, so the order here must match the values of the state constants from Normal
    // to Pressed.
    const KTRichText::TextStyle* styles[] = {&record.linkStyleNormal, &record.linkStyleState1,
                                             &record.linkStyleHover, &record.linkStylePressed};
    // The old style goes first, so a link carries one state style at a time, and none when its
    // state is out of range.
    text.RemoveTagEffectStyle(id);
    if (state >= Normal && state <= Pressed)
        text.AddTagEffectStyle(id, *styles[state]);
    if (text.IsVisible())
        text.Invalidate();
}

// A release while pressed fires the up wherever the point lies; the next
// move off the link then fires its leave.
void Link::HandleMouse(const VRSGraphicalObjectAction& action, bool inside, VRSText& text) {
    using G = VRSMouseTrigger;
    // Gesture 0 leaves just the modifier part of the code, into which Gesture() then ORs the
    // actual gesture.
    const uint16_t m = VRSMouseTrigger::MakeCode(G::Gesture(0), action.GetModifiers());
    // Called after the trigger is fired, so the trigger still runs with the link in its old state.
    const auto moveTo = [&](int32_t next) {
        state = next;
        ApplyStateStyle(text);
    };
    switch (action.GetActionCode()) {
    case VRSActionCode::LeftButtonDown:
        // Hovered is not required: a press straight from Normal counts too. A link in State1
        // ignores it.
        if (state != State1 && inside) {
            FireLinkTrigger(Gesture(m, G::LeftDown));
            moveTo(Pressed);
        }
        break;
    case VRSActionCode::LeftButtonUp:
        if (state == Pressed) {
            FireLinkTrigger(Gesture(m, G::LeftUp));
            moveTo(Hovered);
        }
        break;
    case VRSActionCode::LeftDoubleClick:
        FireLinkTrigger(Gesture(m, G::LeftDoubleClick));
        break;
    case VRSActionCode::RightButtonDown:
        FireLinkTrigger(Gesture(m, G::RightDown));
        break;
    case VRSActionCode::RightButtonUp:
        FireLinkTrigger(Gesture(m, G::RightUp));
        break;
    case VRSActionCode::RightDoubleClick:
        FireLinkTrigger(Gesture(m, G::RightDoubleClick));
        break;
    case VRSActionCode::MouseMoved:
        // State1 matches neither branch, so such a link has no enter or leave.
        if (state == Normal && inside) {
            FireLinkTrigger(Gesture(m, G::Enter));
            moveTo(Hovered);
            text.linkHovered = true;
        } else if ((state == Hovered || state == Pressed) && !inside) {
            FireLinkTrigger(Gesture(m, G::Leave));
            moveTo(Normal);
            text.linkHovered = false;
        }
        break;
    default:
        break;
    }
}

// The text's links

bool VRSText::HasLinks() {
    Link* first = nullptr;
    return GetTextProperties().links.GetAt(first, 0);
}

// Must run before mouse actions arrive: it sets the state that HandleMouse compares against and
// the style that matches it.
void VRSText::BeginLinks(VRSPageInstance& instance) {
    ForEachLinkOf(GetTextProperties(), [&](Link& link) {
        link.events.BindActions(instance);
        link.state = Link::Normal;
        link.ApplyStateStyle(*this);
    });
}

void VRSText::MouseToLinks(const VRSGraphicalObjectAction& action) {
    bool onCharacter = false;
    // The point is made relative to the text inside the margins: x 150 with left 100 and marginX 5
    // becomes 45.
    const KTRichTextRun* run =
        RunFromPoint(action.GetX() - GetRect().left - marginX, action.GetY() - GetRect().top - marginY, onCharacter);
    if (!onCharacter)
        run = nullptr;
    // Read once before the walk, so the links are judged against the same ids. Without a run or a
    // tag setting, no link counts as inside.
    const auto ids = run && run->style ? run->style->GetTagIds() : KTRichText::TextStyle::Setting<TagIdList>{};
    // Links away from the pointer get the action as well, since a hovered or pressed one needs it
    // to notice the leave or the release.
    ForEachLinkOf(GetTextProperties(), [&](Link& link) {
        link.HandleMouse(action, ids.isSet && ids.value.Contains(link.id), *this);
    });
}

bool VRSText::RefreshLinkCursor(const VRSGraphicalObjectAction& action) {
    if (HitTest(action.GetX(), action.GetY())) {
        if (linkHovered)
            RequestHeldCursor();
        else
            RequestCursor();
    }
    return true;
}

// True means the trigger has been fired here and the caller must not pass the gesture on to
// VRSHotSpot.
bool VRSText::FiresOwnTrigger(VRSMouseTrigger::Gesture gesture, uint16_t modifiers) {
    if (!HasLinks())
        return false;
    FireTrigger(Gesture(modifiers, gesture));
    return true;
}

void VRSText::FireLeftDown(uint16_t modifiers) {
    if (!FiresOwnTrigger(VRSMouseTrigger::LeftDown, modifiers))
        VRSHotSpot::FireLeftDown(modifiers);
}

void VRSText::FireLeftUp(uint16_t modifiers) {
    if (!FiresOwnTrigger(VRSMouseTrigger::LeftUp, modifiers))
        VRSHotSpot::FireLeftUp(modifiers);
}

void VRSText::FireRightDown(uint16_t modifiers) {
    if (!FiresOwnTrigger(VRSMouseTrigger::RightDown, modifiers))
        VRSHotSpot::FireRightDown(modifiers);
}

void VRSText::FireRightUp(uint16_t modifiers) {
    if (!FiresOwnTrigger(VRSMouseTrigger::RightUp, modifiers))
        VRSHotSpot::FireRightUp(modifiers);
}

void VRSText::FireLeave(uint16_t modifiers) {
    if (!FiresOwnTrigger(VRSMouseTrigger::Leave, modifiers))
        VRSHotSpot::FireLeave(modifiers);
}

bool VRSText::OnMouseMove(const VRSGraphicalObjectAction& action) {
    // While the right button is held over a text with links, the hot spot does not see the move.
    if (HasLinks() && GetPointerState() == RightHeld)
        return false;
    return VRSHotSpot::OnMouseMove(action);
}
