/*
 * Tests the UIUtilities menu helpers: accelerator text, accelerator tables collected from menus
 * and from chosen menu-bar menus, deep menu copies with exclusions, context menus built from bar
 * menus plus an extra menu, menu height estimates, and moving a popup position to stay inside the
 * top-level client area. Builders such as MakeAcceleratedMenu, MakeRichMenu and the MenuBarTest
 * fixture create the menus, with German titles loaded only while a GermanTitles object lives.
 * Items turns a menu into a comparable tree of ItemState, so a copy is checked by equality with
 * its original. MenuPositionTest builds a frame with a known client area and a lower panel for
 * coordinate checks.
 */
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "support/testenv.h"
#include "support/translations.h"
#include "uiutils/uiutils.h"

namespace {

// Above wxID_HIGHEST so none of these clashes with stock ids; ID_DROP + 1000 serves as one more id
// inside a submenu.
enum
{
    ID_OPEN = wxID_HIGHEST + 100,
    ID_PLAIN,
    ID_WRAP,
    ID_ZOOM,
    ID_HELP,
    ID_BAD,
    ID_COPY,
    ID_REFRESH,
    ID_RULER,
    ID_GRID,
    ID_SMALL,
    ID_MEDIUM,
    ID_LARGE,
    ID_LOCKED,
    ID_DROP,
    ID_KEEP,
    ID_SUBMENU,
    ID_EXTRA,
};

// Menu titles in German while it exists.
class GermanTitles
{
public:
    // The checks in the constructor make sure the catalog took effect before a test relies on
    // translated titles.
    GermanTitles() : m_translations({{"File", "Datei"}, {"Edit", "Bearbeiten"}, {"View", "Ansicht"}})
    {
        EXPECT_TRUE(m_translations.IsLoaded());
        EXPECT_EQ(wxGetTranslation(wxS("Edit")), wxS("Bearbeiten"));
    }

private:
    GermanTranslations m_translations;
};

// ---------------------------------------------------------------------------

using Accel = std::tuple<int, int, int>; // flags, key, command

// Tuples let gtest compare and print entries, which wxAcceleratorEntry alone does not support.
std::vector<Accel> Describe(const std::vector<wxAcceleratorEntry>& entries)
{
    std::vector<Accel> described;
    for (const wxAcceleratorEntry& entry : entries)
        described.emplace_back(entry.GetFlags(), entry.GetKeyCode(), entry.GetCommand());
    return described;
}

// The command a table gives for a key with these modifiers, or -1.
int CommandFor(const wxAcceleratorTable& table, int flags, int key)
{
    // Only the chosen modifiers are set, so a table entry matches only with exactly those.
    // GetCommand gives -1 when nothing matches.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetControlDown((flags & wxACCEL_CTRL) != 0);
    event.SetShiftDown((flags & wxACCEL_SHIFT) != 0);
    event.SetAltDown((flags & wxACCEL_ALT) != 0);
    return table.GetCommand(event);
}

// Items with and without accelerators, a separator, an item whose text after
// the tab is no key, and accelerators two submenus down.
wxMenu* MakeAcceleratedMenu()
{
    // The caller owns the returned menu; submenus belong to their parent, so deleting the top menu
    // frees all three.
    wxMenu* menu = new wxMenu;
    menu->Append(ID_OPEN, wxS("&Open...\tCtrl+O"));
    menu->AppendSeparator();
    menu->Append(ID_PLAIN, wxS("Plain"));
    menu->AppendCheckItem(ID_WRAP, wxS("&Wrap\tAlt+W"));
    // "No Such Key" is no key, so this item must add no entry; the tests silence the log it
    // produces.
    menu->Append(ID_BAD, wxS("Bad\tNo Such Key"));

    wxMenu* inner = new wxMenu;
    inner->Append(ID_HELP, wxS("Help\tF1"));
    wxMenu* more = new wxMenu;
    more->Append(ID_ZOOM, wxS("&Zoom\tCtrl+Shift+Z"));
    more->AppendSubMenu(inner, wxS("Inner"));
    menu->AppendSubMenu(more, wxS("More"));
    return menu;
}

// Depth-first in menu order: Open and Wrap, then More's Zoom before Inner's Help. Plain, the
// separator and Bad add nothing.
const std::vector<Accel> kAcceleratedMenuEntries = {
    Accel{wxACCEL_CTRL, 'O', ID_OPEN},
    Accel{wxACCEL_ALT, 'W', ID_WRAP},
    Accel{wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_ZOOM},
    Accel{wxACCEL_NORMAL, WXK_F1, ID_HELP},
};

// ---------------------------------------------------------------------------

struct AcceleratorTextCase
{
    const char* label;
    const char* accelerator;
    const char* expected;
};

// Names each parameter in gtest's output.
std::ostream& operator<<(std::ostream& out, const AcceleratorTextCase& c)
{
    return out << '"' << c.label << "\" + \"" << c.accelerator << '"';
}

class MakeAcceleratorTest : public ::testing::TestWithParam<AcceleratorTextCase>
{
};

TEST_P(MakeAcceleratorTest, AppendsTabAndAcceleratorUnlessEmpty)
{
    const AcceleratorTextCase& c = GetParam();
    EXPECT_EQ(UIUtilities::MakeAccelerator(wxString::FromUTF8(c.label), wxString::FromUTF8(c.accelerator)),
              wxString::FromUTF8(c.expected));
}

// An empty accelerator leaves the label alone; an empty label still gets the tab; UTF-8 text
// passes through unchanged.
const AcceleratorTextCase kAcceleratorTextCases[] = {
    {"&Open...", "Ctrl+O", "&Open...\tCtrl+O"},
    {"Close", "", "Close"},
    {"", "F1", "\tF1"},
    {"Zo\xC3\xB6m", "Ctrl+Shift+Z", "Zo\xC3\xB6m\tCtrl+Shift+Z"},
};

INSTANTIATE_TEST_SUITE_P(UIUtilities, MakeAcceleratorTest, ::testing::ValuesIn(kAcceleratorTextCases));

// ---------------------------------------------------------------------------

TEST(UIUtilitiesAccelerators, AddAcceleratorsWalksSubmenusAndKeepsEarlierEntries)
{
    wxLogNull quiet; // reports the item whose accelerator is no key
    std::unique_ptr<wxMenu> menu(MakeAcceleratedMenu());
    // A pre-existing entry that must stay first, with the menu's entries appended after it.
    std::vector<wxAcceleratorEntry> entries = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F9, 7)};

    UIUtilities::AddAccelerators(menu.get(), entries);

    std::vector<Accel> expected = {Accel{wxACCEL_NORMAL, WXK_F9, 7}};
    expected.insert(expected.end(), kAcceleratedMenuEntries.begin(), kAcceleratedMenuEntries.end());
    EXPECT_EQ(Describe(entries), expected);

    // A null menu leaves the entries as they were.
    UIUtilities::AddAccelerators(nullptr, entries);
    EXPECT_EQ(entries.size(), expected.size());
}

TEST(UIUtilitiesAccelerators, TableForMenuMapsEveryAccelerator)
{
    wxLogNull quiet;
    std::unique_ptr<wxMenu> menu(MakeAcceleratedMenu());
    const wxAcceleratorTable table = UIUtilities::CreateAcceleratorTableForMenu(menu.get());
    ASSERT_TRUE(table.IsOk());
    for (const Accel& accel : kAcceleratedMenuEntries)
    {
        SCOPED_TRACE(std::get<2>(accel));
        EXPECT_EQ(CommandFor(table, std::get<0>(accel), std::get<1>(accel)), std::get<2>(accel));
    }
    EXPECT_EQ(CommandFor(table, wxACCEL_NORMAL, 'O'), -1) << "the modifiers belong to the key";
    // Wrap is bound to Alt+W, so Ctrl+W finds nothing.
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL, 'W'), -1);
}

TEST(UIUtilitiesAccelerators, TablesWithoutAcceleratorsAreEmptyNotInvalid)
{
    wxMenu plain;
    plain.Append(ID_PLAIN, wxS("Plain"));
    // A menu without accelerators still yields a valid table that matches no key, as do a null
    // menu and a null bar.
    const wxAcceleratorTable forMenu = UIUtilities::CreateAcceleratorTableForMenu(&plain);
    EXPECT_TRUE(forMenu.IsOk());
    EXPECT_EQ(CommandFor(forMenu, wxACCEL_NORMAL, 'P'), -1);

    EXPECT_TRUE(UIUtilities::CreateAcceleratorTableForMenu(nullptr).IsOk());
    EXPECT_TRUE(UIUtilities::CreateAcceleratorTableForMenuBar(nullptr, wxArrayString()).IsOk());
}

// A menu bar whose menus have mnemonics in their titles, as real ones do.
class MenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bar owns its menus, so deleting it in TearDown frees them all. Titles carry '&'
        // mnemonics, which lookups by plain title must ignore.
        m_bar = new wxMenuBar;
        wxMenu* file = new wxMenu;
        file->Append(ID_OPEN, wxS("&Open...\tCtrl+O"));
        file->AppendSeparator();
        file->Append(ID_PLAIN, wxS("Plain"));
        m_bar->Append(file, wxS("&File"));

        wxMenu* edit = new wxMenu;
        edit->Append(ID_COPY, wxS("&Copy\tCtrl+C"));
        wxMenu* zoom = new wxMenu;
        zoom->Append(ID_ZOOM, wxS("Zoom &in\tCtrl+Shift+Z"));
        edit->AppendSubMenu(zoom, wxS("&Zoom"));
        m_bar->Append(edit, wxS("&Edit"));
    }

    void TearDown() override { delete m_bar; }

    // A menu that only a translated title finds.
    void AppendGermanView()
    {
        wxMenu* view = new wxMenu;
        view->Append(ID_REFRESH, wxS("Aktualisieren\tF5"));
        // Only the translation of "View" finds this menu.
        m_bar->Append(view, wxS("&Ansicht"));
    }

    wxMenuBar* m_bar = nullptr;
};

TEST_F(MenuBarTest, TableHoldsOnlyTheNamedMenus)
{
    wxArrayString titles;
    titles.Add(wxS("Edit"));
    titles.Add(wxS("Missing"));
    // "Missing" matches no menu and is skipped without failing.
    const wxAcceleratorTable table = UIUtilities::CreateAcceleratorTableForMenuBar(m_bar, titles);
    ASSERT_TRUE(table.IsOk());
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL, 'C'), ID_COPY);
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'), ID_ZOOM) << "from the submenu";
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL, 'O'), -1) << "File was not asked for";

    titles.Add(wxS("File"));
    // Adding "File" brings in its Ctrl+O as well.
    EXPECT_EQ(CommandFor(UIUtilities::CreateAcceleratorTableForMenuBar(m_bar, titles), wxACCEL_CTRL, 'O'), ID_OPEN);
}

TEST_F(MenuBarTest, TableFindsTitlesAsGivenThenTranslated)
{
    AppendGermanView();
    GermanTitles german;
    wxArrayString titles;
    titles.Add(wxS("File")); // the bar has "File" itself, not "Datei"
    titles.Add(wxS("View")); // only "Ansicht" is there
    // "File" is found as given, "View" only through its translation; Edit was not named, so Ctrl+C
    // stays unbound.
    const wxAcceleratorTable table = UIUtilities::CreateAcceleratorTableForMenuBar(m_bar, titles);
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL, 'O'), ID_OPEN);
    EXPECT_EQ(CommandFor(table, wxACCEL_NORMAL, WXK_F5), ID_REFRESH);
    EXPECT_EQ(CommandFor(table, wxACCEL_CTRL, 'C'), -1);
}

// ---------------------------------------------------------------------------

// What a copy must carry over from each item.
struct ItemState
{
    int id;
    wxString label;
    wxString help;
    wxItemKind kind;
    bool checked;
    bool enabled;
    bool separator;
    wxSize bitmap; // default size: none
    // The items of a submenu, compared recursively.
    std::vector<ItemState> submenu;

    bool operator==(const ItemState& other) const
    {
        // Compares every field, nested submenus included.
        return std::tie(id, label, help, kind, checked, enabled, separator, bitmap, submenu) ==
               std::tie(other.id, other.label, other.help, other.kind, other.checked, other.enabled, other.separator,
                        other.bitmap, other.submenu);
    }
};

// Lets gtest print an ItemState readably in failure messages.
void PrintTo(const ItemState& item, std::ostream* out)
{
    if (item.separator)
    {
        *out << "----";
        return;
    }
    *out << item.id << " \"" << item.label.utf8_string() << "\" kind " << item.kind << (item.checked ? " checked" : "")
         << (item.enabled ? "" : " disabled");
    if (!item.help.empty())
        *out << " help \"" << item.help.utf8_string() << '"';
    if (item.bitmap != wxDefaultSize)
        *out << " bitmap " << item.bitmap.x << "x" << item.bitmap.y;
    if (!item.submenu.empty())
        *out << " " << ::testing::PrintToString(item.submenu);
}

std::vector<ItemState> Items(const wxMenu* menu)
{
    std::vector<ItemState> items;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        // Separators keep the defaults for label, help, check and bitmap; checked is read only for
        // checkable items and otherwise stays false.
        ItemState state{item->GetId(),       wxString(),    wxString(), item->GetKind(), false, item->IsEnabled(),
                        item->IsSeparator(), wxDefaultSize, {}};
        if (!state.separator)
        {
            state.label = item->GetItemLabel();
            state.help = item->GetHelp();
            state.checked = item->IsCheckable() && item->IsChecked();
            // The 16x12 image from MakeRichMenu shows up here as the bundle's default size.
            if (item->GetBitmapBundle().IsOk())
                state.bitmap = item->GetBitmapBundle().GetDefaultSize();
        }
        if (const wxMenu* submenu = item->GetSubMenu())
            state.submenu = Items(submenu);
        items.push_back(state);
    }
    return items;
}

// Every kind of item and state a copy has to reproduce.
wxMenu* MakeRichMenu(const wxString& title = wxString())
{
    wxMenu* menu = new wxMenu(title);
    // Carries a help string and a bitmap, both of which a copy has to keep.
    wxMenuItem* open = new wxMenuItem(menu, ID_OPEN, wxS("&Open...\tCtrl+O"), wxS("Opens a picture"));
    open->SetBitmap(wxBitmap(wxImage(16, 12)));
    menu->Append(open);
    menu->Append(ID_DROP, wxS("Dropped"));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_RULER, wxS("&Ruler"));
    menu->AppendCheckItem(ID_GRID, wxS("&Grid"));
    // Ruler checked and Grid not; Medium is the checked radio item; Locked is disabled; the
    // submenu has its own help text and a checked item.
    menu->Check(ID_RULER, true);
    menu->AppendRadioItem(ID_SMALL, wxS("Small"));
    menu->AppendRadioItem(ID_MEDIUM, wxS("Medium"));
    menu->AppendRadioItem(ID_LARGE, wxS("Large"));
    menu->Check(ID_MEDIUM, true);
    menu->Append(ID_LOCKED, wxS("Locked"));
    menu->Enable(ID_LOCKED, false);

    wxMenu* inner = new wxMenu;
    inner->Append(ID_KEEP, wxS("Kept"));
    inner->Append(ID_DROP + 1000, wxS("Dropped inside"));
    inner->AppendCheckItem(ID_WRAP, wxS("Wrap"));
    inner->Check(ID_WRAP, true);
    menu->Append(ID_SUBMENU, wxS("&More"), inner, wxS("More choices"));
    return menu;
}

TEST(UIUtilitiesCopyMenu, CopiesItemsStatesAndSubmenusDeeply)
{
    std::unique_ptr<wxMenu> original(MakeRichMenu());
    const std::vector<ItemState> before = Items(original.get());

    // CopyMenu returns a new menu that the caller owns.
    std::unique_ptr<wxMenu> copy(UIUtilities::CopyMenu(original.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(Items(copy.get()), before);

    wxMenuItem* copiedSubmenu = copy->FindChildItem(ID_SUBMENU);
    ASSERT_TRUE(copiedSubmenu && copiedSubmenu->GetSubMenu());
    // The copy has its own submenu whose parent is the copy, so the copy is deep and not shared.
    EXPECT_NE(copiedSubmenu->GetSubMenu(), original->FindChildItem(ID_SUBMENU)->GetSubMenu());
    EXPECT_EQ(copiedSubmenu->GetSubMenu()->GetParent(), copy.get());

    // The two are independent afterwards.
    copy->Check(ID_LARGE, true);
    copy->Enable(ID_OPEN, false);
    copy->Delete(ID_DROP);
    EXPECT_EQ(Items(original.get()), before);
}

TEST(UIUtilitiesCopyMenu, LeavesOutListedItemsButNeverSubmenus)
{
    std::unique_ptr<wxMenu> original(MakeRichMenu());
    wxArrayInt exclude;
    exclude.Add(ID_DROP);
    exclude.Add(ID_DROP + 1000);
    // ID_SUBMENU is listed but the submenu stays; ID_SMALL drops one radio item while Medium stays
    // checked.
    exclude.Add(ID_SUBMENU);
    exclude.Add(ID_SMALL);

    std::unique_ptr<wxMenu> copy(UIUtilities::CopyMenu(original.get(), exclude));
    ASSERT_TRUE(copy);

    std::vector<ItemState> expected = Items(original.get());
    // Removes the first non-separator item with the id. A FAIL here only ends the lambda, but it
    // still marks the test as failed.
    auto drop = [&](std::vector<ItemState>& items, int id) {
        for (auto item = items.begin(); item != items.end(); ++item)
            if (item->id == id && !item->separator)
            {
                items.erase(item);
                return;
            }
        FAIL() << id << " is not in the original";
    };
    drop(expected, ID_DROP);
    drop(expected, ID_SMALL);
    // The submenu item is the last one MakeRichMenu appends.
    drop(expected.back().submenu, ID_DROP + 1000);
    EXPECT_EQ(Items(copy.get()), expected);

    // Leaving items out of the copy removes nothing from the original, nested ones included.
    EXPECT_EQ(original->GetMenuItemCount(), Items(original.get()).size());
    EXPECT_TRUE(original->FindItem(ID_DROP + 1000)) << "the original keeps its items";
}

TEST(UIUtilitiesCopyMenu, KeepsTitleWithoutRepeatingIt)
{
    std::unique_ptr<wxMenu> original(MakeRichMenu(wxS("Tools")));
    std::unique_ptr<wxMenu> copy(UIUtilities::CopyMenu(original.get()));
    ASSERT_TRUE(copy);
    // The title is kept, and the equal item lists show it was not added as an extra item.
    EXPECT_EQ(copy->GetTitle(), wxS("Tools"));
    EXPECT_EQ(Items(copy.get()), Items(original.get()));

    EXPECT_EQ(UIUtilities::CopyMenu(nullptr), nullptr);
}

// ---------------------------------------------------------------------------

std::vector<std::pair<wxString, std::vector<ItemState>>> Submenus(const wxMenu* menu)
{
    std::vector<std::pair<wxString, std::vector<ItemState>>> submenus;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        // Every top-level entry of a context menu must be a submenu; GetItemLabelText drops
        // mnemonics, so titles compare as plain text.
        EXPECT_TRUE(item->GetSubMenu()) << "only submenus: " << item->GetItemLabel().utf8_string();
        if (item->GetSubMenu())
            submenus.emplace_back(item->GetItemLabelText(), Items(item->GetSubMenu()));
    }
    return submenus;
}

TEST_F(MenuBarTest, ContextMenuCopiesNamedMenusInGivenOrder)
{
    std::unique_ptr<wxMenu> extra(new wxMenu);
    extra->Append(ID_EXTRA, wxS("Extra command"));

    wxArrayString titles;
    titles.Add(wxS("Edit"));
    titles.Add(wxS("Picture"));
    titles.Add(wxS("Missing"));
    titles.Add(wxS("File"));
    // The order follows titles: Edit, then Picture (the extra menu, named by the last argument),
    // then File. "Missing" is skipped.
    std::unique_ptr<wxMenu> context(UIUtilities::CreateContextMenu(m_bar, titles, extra.get(), wxS("Picture")));
    ASSERT_TRUE(context);

    const auto submenus = Submenus(context.get());
    ASSERT_EQ(submenus.size(), 3u);
    EXPECT_EQ(submenus[0].first, wxS("Edit"));
    // Menu 1 of the bar is Edit.
    EXPECT_EQ(submenus[0].second, Items(m_bar->GetMenu(1)));
    EXPECT_EQ(submenus[1].first, wxS("Picture"));
    EXPECT_EQ(submenus[1].second, Items(extra.get()));
    EXPECT_EQ(submenus[2].first, wxS("File"));
    EXPECT_EQ(submenus[2].second, Items(m_bar->GetMenu(0)));

    // Copies, so the bar and the extra menu keep theirs.
    for (const wxMenuItem* item : context->GetMenuItems())
    {
        // Each submenu is a copy, not a menu taken from the bar or the extra menu.
        EXPECT_NE(item->GetSubMenu(), m_bar->GetMenu(0));
        EXPECT_NE(item->GetSubMenu(), m_bar->GetMenu(1));
        EXPECT_NE(item->GetSubMenu(), extra.get());
    }
    EXPECT_EQ(extra->GetMenuItemCount(), 1u);
    // File still has Open, the separator and Plain.
    EXPECT_EQ(m_bar->GetMenu(0)->GetMenuItemCount(), 3u);
}

TEST_F(MenuBarTest, ContextMenuUsesTranslatedTitles)
{
    AppendGermanView();
    GermanTitles german;
    wxArrayString titles;
    titles.Add(wxS("View"));
    titles.Add(wxS("Picture"));
    std::unique_ptr<wxMenu> extra(new wxMenu);
    extra->Append(ID_EXTRA, wxS("Extra command"));

    std::unique_ptr<wxMenu> context(UIUtilities::CreateContextMenu(m_bar, titles, extra.get(), wxS("Picture")));
    ASSERT_TRUE(context);
    const auto submenus = Submenus(context.get());
    ASSERT_EQ(submenus.size(), 2u);
    // The entry uses the bar's translated title; menu 2 is the view menu appended by
    // AppendGermanView.
    EXPECT_EQ(submenus[0].first, wxS("Ansicht"));
    EXPECT_EQ(submenus[0].second, Items(m_bar->GetMenu(2)));
    EXPECT_EQ(submenus[1].first, wxS("Picture"));
}

TEST_F(MenuBarTest, ContextMenuWithoutBarHoldsOnlyTheExtraMenu)
{
    wxMenu extra;
    extra.Append(ID_EXTRA, wxS("Extra command"));
    wxArrayString titles;
    titles.Add(wxS("File"));
    titles.Add(wxS("Picture"));

    // Without a bar only the extra menu can be placed, and "File" is skipped.
    std::unique_ptr<wxMenu> context(UIUtilities::CreateContextMenu(nullptr, titles, &extra, wxS("Picture")));
    ASSERT_TRUE(context);
    const auto submenus = Submenus(context.get());
    ASSERT_EQ(submenus.size(), 1u);
    EXPECT_EQ(submenus[0].first, wxS("Picture"));

    // Without an extra menu its name is an ordinary title.
    std::unique_ptr<wxMenu> barOnly(UIUtilities::CreateContextMenu(m_bar, titles, nullptr, wxS("File")));
    ASSERT_TRUE(barOnly);
    const auto fromBar = Submenus(barOnly.get());
    ASSERT_EQ(fromBar.size(), 1u);
    EXPECT_EQ(fromBar[0].first, wxS("File"));
    EXPECT_EQ(fromBar[0].second, Items(m_bar->GetMenu(0)));
}

// ---------------------------------------------------------------------------

struct HeightCase
{
    const char* layout; // i: item, s: separator, m: submenu
    int expected;
};

std::ostream& operator<<(std::ostream& out, const HeightCase& c)
{
    return out << '"' << c.layout << '"';
}

class EstimateMenuHeightTest : public ::testing::TestWithParam<HeightCase>
{
};

// A submenu counts as one item and its contents are not counted.
TEST_P(EstimateMenuHeightTest, TwentyPerItemEightPerSeparator)
{
    wxMenu menu;
    int id = ID_OPEN;
    for (const char* kind = GetParam().layout; *kind; ++kind)
    {
        if (*kind == 's')
            menu.AppendSeparator();
        else if (*kind == 'm')
        {
            wxMenu* sub = new wxMenu;
            sub->Append(ID_HELP, wxS("Inside"));
            sub->Append(ID_ZOOM, wxS("Not counted"));
            menu.AppendSubMenu(sub, wxS("Sub"));
        }
        else
            menu.Append(id++, wxS("Item"));
    }
    EXPECT_EQ(UIUtilities::EstimateMenuHeight(&menu), GetParam().expected);
}

// For example "isi" gives 20 + 8 + 20 = 48 and "ms" gives 20 + 8 = 28.
const HeightCase kHeightCases[] = {
    {"", 0}, {"i", 20}, {"iii", 60}, {"isi", 48}, {"issi", 56}, {"ms", 28},
};

INSTANTIATE_TEST_SUITE_P(UIUtilities, EstimateMenuHeightTest, ::testing::ValuesIn(kHeightCases));

TEST(UIUtilitiesMenuPosition, NoMenuEstimatesNothing)
{
    EXPECT_EQ(UIUtilities::EstimateMenuHeight(nullptr), 0);
}

// A frame whose whole client area is known, with a panel lower down so that
// positions relative to a child can be tried.
class MenuPositionTest : public ::testing::Test
{
public:
    static const int kWidth = 400;
    static const int kHeight = 300;
    static const int kPanelTop = 100;

protected:
    void SetUp() override
    {
        // The size given at creation does not matter, since the client size is set next.
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("positions"), wxPoint(60, 60), wxDefaultSize);
        m_frame->SetClientSize(kWidth, kHeight);
        // A frame stretches a lone child over its client area.
        new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kPanelTop));
        // A second child, so neither panel is stretched and this one starts 100 pixels down.
        m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, kPanelTop), wxSize(kWidth, kHeight - kPanelTop));
        m_frame->Show();
        // Every expected position relies on the panel's place and the client size, so the test
        // stops if either is wrong.
        ASSERT_TRUE(WaitUntilPlaced(m_frame, m_panel));
        ASSERT_EQ(m_frame->GetClientSize(), wxSize(kWidth, kHeight));
    }

    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

struct PositionCase
{
    const char* what;
    bool inPanel; // position relative to the panel, else to the frame
    wxPoint position;
    int menuHeight;
    wxPoint expected;
    // What EnsureMenuPositionValid must return: true only when it moved the position.
    bool moved;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c)
{
    return out << c.what;
}

class MenuPositionCaseTest : public MenuPositionTest, public ::testing::WithParamInterface<PositionCase>
{
};

TEST_P(MenuPositionCaseTest, MovesUpToStayInsideTopLevelClientArea)
{
    const PositionCase& c = GetParam();
    wxWindow* window = c.inPanel ? static_cast<wxWindow*>(m_panel) : m_frame;
    wxPoint position = c.position;
    EXPECT_EQ(UIUtilities::EnsureMenuPositionValid(window, position, c.menuHeight), c.moved);
    EXPECT_EQ(position, c.expected);
}

// The client area is 300 high. 201 + 100 = 301 is too low and moves to 300 - 100 = 200; 250 + 120
// moves to 180. Taller than 300 stops at 0, and a position already above the area is left alone.
// In the panel, which starts 100 pixels down, 150 is frame 250, moves to frame 200, so panel 100;
// with height 1000 it is frame 0, so panel -100.
const PositionCase kPositionCases[] = {
    {"fits", false, wxPoint(10, 20), 100, wxPoint(10, 20), false},
    {"ends on the bottom edge", false, wxPoint(10, 200), 100, wxPoint(10, 200), false},
    {"one pixel too low", false, wxPoint(10, 201), 100, wxPoint(10, 200), true},
    {"well below", false, wxPoint(390, 250), 120, wxPoint(390, 180), true},
    {"taller than the area stops at the top", false, wxPoint(10, 250), 500, wxPoint(10, 0), true},
    {"already above the area", false, wxPoint(10, -30), 500, wxPoint(10, -30), false},
    {"relative to a child", true, wxPoint(5, 150), 100, wxPoint(5, 100), true},
    {"child, taller than the area", true, wxPoint(5, 150), 1000, wxPoint(5, -MenuPositionTest::kPanelTop), true},
    {"child, fits", true, wxPoint(5, 50), 100, wxPoint(5, 50), false},
};

INSTANTIATE_TEST_SUITE_P(UIUtilities, MenuPositionCaseTest, ::testing::ValuesIn(kPositionCases));

TEST_F(MenuPositionTest, MenuFormUsesEstimatedHeight)
{
    wxMenu menu;
    for (int i = 0; i < 4; ++i)
        menu.Append(ID_OPEN + i, wxS("Item"));
    // 4 items of 20 plus a separator of 8.
    menu.AppendSeparator(); // 88 pixels in all

    wxPoint position(30, 250);
    EXPECT_TRUE(UIUtilities::EnsureMenuPositionValid(m_frame, position, &menu));
    // 250 + 88 = 338 exceeds 300, so the menu moves up to 300 - 88 = 212.
    EXPECT_EQ(position, wxPoint(30, 212));

    position = wxPoint(30, 212);
    EXPECT_FALSE(UIUtilities::EnsureMenuPositionValid(m_frame, position, &menu));
    EXPECT_EQ(position, wxPoint(30, 212));
}

TEST_F(MenuPositionTest, DefaultPositionIsTheMouse)
{
    // Menus of later tests open at the pointer, so it goes back afterwards.
    const wxPoint before = wxGetMousePosition();
    // The destructor puts the pointer back even when an ASSERT ends the test early.
    struct PutBack
    {
        wxPoint where;
        ~PutBack()
        {
            wxUIActionSimulator().MouseMove(where);
            WaitFor([this] { return wxGetMousePosition() == where; });
        }
    } putBack{before};

    // Panel point (40, 150) is frame y 250.
    const wxPoint target = m_panel->ClientToScreen(wxPoint(40, 150));
    wxUIActionSimulator().MouseMove(target);
    ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == target; }));

    wxPoint position = wxDefaultPosition;
    // With height 120, 250 + 120 exceeds 300, so frame y 180 becomes panel y 80.
    EXPECT_TRUE(UIUtilities::EnsureMenuPositionValid(m_panel, position, 120));
    EXPECT_EQ(position, wxPoint(40, 80)) << "the mouse in panel coordinates, moved up by 70";

    position = wxDefaultPosition;
    // Height 10 fits, so false comes back, yet the default position has still been replaced by the
    // mouse position.
    EXPECT_FALSE(UIUtilities::EnsureMenuPositionValid(m_panel, position, 10));
    EXPECT_EQ(position, wxPoint(40, 150));
}

TEST(UIUtilitiesMenuPosition, NoWindowLeavesPositionAlone)
{
    // With no window there is no area to check against, so even y 5000 stays and false comes back.
    wxPoint position(5, 5000);
    EXPECT_FALSE(UIUtilities::EnsureMenuPositionValid(nullptr, position, 100));
    EXPECT_EQ(position, wxPoint(5, 5000));
}

} // namespace
