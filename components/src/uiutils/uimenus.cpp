// Menus, accelerators and popup positions.
#include <algorithm>
#include <memory>

#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "uiutils/uiutils.h"

// Joins label and accelerator with a tab, the separator menu labels use before a shortcut; with no
// accelerator the label is returned unchanged.
wxString UIUtilities::MakeAccelerator(const wxString& label, const wxString& accelerator)
{
    if (accelerator.empty())
        return label;
    return label + wxS("\t") + accelerator;
}

// Appends to entries without clearing it, one entry per item whose label holds an accelerator,
// bound to the item's id; submenus are walked depth-first in menu order.
void UIUtilities::AddAccelerators(wxMenu* menu, std::vector<wxAcceleratorEntry>& entries)
{
    if (!menu)
        return;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (wxMenu* submenu = item->GetSubMenu())
        {
            AddAccelerators(submenu, entries);
            continue;
        }
        if (item->IsSeparator())
            continue;
        // Create parses the accelerator part of the label and gives null when there is none; the
        // entry is held here only to copy its flags and key.
        std::unique_ptr<wxAcceleratorEntry> entry(wxAcceleratorEntry::Create(item->GetItemLabel()));
        if (entry)
            entries.emplace_back(entry->GetFlags(), entry->GetKeyCode(), item->GetId());
    }
}

namespace {

wxAcceleratorTable MakeTable(const std::vector<wxAcceleratorEntry>& entries)
{
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.empty() ? nullptr : entries.data());
}

} // namespace

wxAcceleratorTable UIUtilities::CreateAcceleratorTableForMenuBar(wxMenuBar* menuBar, const wxArrayString& menuTitles)
{
    std::vector<wxAcceleratorEntry> entries;
    if (menuBar)
    {
        for (const wxString& title : menuTitles)
        {
            // Looks each title up as given, then translated, so callers may pass either form; a
            // title found neither way adds nothing.
            int index = menuBar->FindMenu(title);
            if (index == wxNOT_FOUND)
                index = menuBar->FindMenu(wxGetTranslation(title));
            if (index != wxNOT_FOUND)
                AddAccelerators(menuBar->GetMenu(index), entries);
        }
    }
    return MakeTable(entries);
}

wxAcceleratorTable UIUtilities::CreateAcceleratorTableForMenu(wxMenu* menu)
{
    std::vector<wxAcceleratorEntry> entries;
    AddAccelerators(menu, entries);
    return MakeTable(entries);
}

// Both overloads do nothing: the font is ignored.
void UIUtilities::SetMenuFont(wxMenu* WXUNUSED(menu), const wxFont& WXUNUSED(font)) {}

void UIUtilities::SetMenuFont(wxMenuItem* WXUNUSED(item), const wxFont& WXUNUSED(font)) {}

wxMenu* UIUtilities::CopyMenu(wxMenu* menu, const wxArrayInt& excludeIds)
{
    if (!menu)
        return nullptr;
    // GTK shows a title as a leading item and separator, which only the
    // constructor adds. They are copied with the other items, so the title
    // is set afterwards: given to the constructor it would show twice (or on
    // copies of menu-bar menus, which have a title but no such item).
    wxMenu* copy = new wxMenu(menu->GetStyle());
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
        {
            copy->AppendSeparator();
            continue;
        }
        wxMenu* submenu = item->GetSubMenu();
        // Exclusions drop plain items only; an item with a submenu is kept, and the exclusions
        // apply inside its copy.
        if (!submenu && excludeIds.Index(item->GetId()) != wxNOT_FOUND)
            continue;

        // Id, label, help, kind and bitmap are copied, and a submenu is copied recursively, so the
        // copy shares no wxMenu with the source.
        wxMenuItem* added = new wxMenuItem(copy, item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind(),
                                           submenu ? CopyMenu(submenu, excludeIds) : nullptr);
        if (item->GetBitmapBundle().IsOk())
            added->SetBitmap(item->GetBitmapBundle());
        copy->Append(added);
        // State can only be set once the item is in a menu. A radio item is
        // unchecked by checking another of its group.
        if (item->IsCheck() || (item->IsRadio() && item->IsChecked()))
            added->Check(item->IsChecked());
        added->Enable(item->IsEnabled());
    }
    copy->SetTitle(menu->GetTitle());
    return copy;
}

wxMenu* UIUtilities::CreateContextMenu(wxMenuBar* menuBar, const wxArrayString& menuTitles, wxMenu* extraMenu,
                                       const wxString& extraMenuName)
{
    wxMenu* context = new wxMenu;
    for (const wxString& title : menuTitles)
    {
        const wxString translated = wxGetTranslation(title);
        wxMenu* source = nullptr;
        // extraMenuName is compared with the untranslated title, while the menu bar is searched by
        // the translated one, which also labels the submenu.
        if (extraMenu && title == extraMenuName)
            source = extraMenu;
        else if (menuBar)
        {
            const int index = menuBar->FindMenu(translated);
            if (index != wxNOT_FOUND)
                source = menuBar->GetMenu(index);
        }
        if (source)
            context->AppendSubMenu(CopyMenu(source), translated);
    }
    return context;
}

int UIUtilities::EstimateMenuHeight(wxMenu* menu)
{
    int height = 0;
    if (menu)
    {
        for (const wxMenuItem* item : menu->GetMenuItems())
            height += item->IsSeparator() ? 8 : 20;
    }
    return height;
}

bool UIUtilities::EnsureMenuPositionValid(wxWindow* window, wxPoint& position, wxMenu* menu)
{
    return EnsureMenuPositionValid(window, position, EstimateMenuHeight(menu));
}

bool UIUtilities::EnsureMenuPositionValid(wxWindow* window, wxPoint& position, int menuHeight)
{
    if (!window)
        return false;
    // A default position means the mouse pointer, converted into window's client coordinates like
    // any given position.
    if (position == wxDefaultPosition)
        position = window->ScreenToClient(wxGetMousePosition());

    wxWindow* top = wxGetTopLevelParent(window);
    if (!top)
        return false;
    const int areaTop = top->ClientToScreen(wxPoint(0, 0)).y;
    const int areaBottom = areaTop + top->GetClientSize().y;

    const int menuTop = window->ClientToScreen(position).y;
    // The upward shift is the menu's overflow below the top-level client area, capped at the room
    // above it: area 100 to 600, menu top 550, height 108 gives overflow 58, room 450, shift 58.
    // True only when position moved.
    const int overflow = menuTop + menuHeight - areaBottom;
    if (overflow <= 0)
        return false;
    const int shift = std::min(overflow, std::max(0, menuTop - areaTop));
    if (shift == 0)
        return false;
    position.y -= shift;
    return true;
}
