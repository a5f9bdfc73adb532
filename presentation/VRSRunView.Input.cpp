#include "presentation/VRSRunView.h"

// Input dispatch to the page's objects.

bool VRSRunView::OnLButtonDown(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnLButtonUp(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnLButtonDblClk(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnRButtonDown(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnRButtonUp(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnRButtonDblClk(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnKeyDown(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnKeyUp(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnChar(WPARAM, LPARAM) { return false; }
bool VRSRunView::OnMouseMove(WPARAM, LPARAM) { return true; }
bool VRSRunView::OnKillFocus(WPARAM, LPARAM) { return false; }
