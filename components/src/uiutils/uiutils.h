#ifndef TAVOLUX_UIUTILS_H
#define TAVOLUX_UIUTILS_H

#include <functional>
#include <vector>

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_AUI wxAuiNotebook;
class WXDLLIMPEXP_FWD_BASE wxClassInfo;
class WXDLLIMPEXP_FWD_BASE wxProcess;
class WXDLLIMPEXP_FWD_CORE wxBookCtrlBase;
class WXDLLIMPEXP_FWD_CORE wxDataObject;
class WXDLLIMPEXP_FWD_CORE wxDC;
class WXDLLIMPEXP_FWD_CORE wxFont;
class WXDLLIMPEXP_FWD_CORE wxMenu;
class WXDLLIMPEXP_FWD_CORE wxMenuBar;
class WXDLLIMPEXP_FWD_CORE wxMenuItem;
class WXDLLIMPEXP_FWD_CORE wxNotebook;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// User-interface helpers shared by the application's windows.
class UIUtilities
{
public:
    // Applies the control size variant named by the system option
    // "WindowVariant", or the small variant when the option is not set.
    static bool SetStandardWindowVariant(wxWindow* window);

    // --- Menus and accelerators

    // label, then a tab and accelerator when accelerator is not empty.
    static wxString MakeAccelerator(const wxString& label, const wxString& accelerator);

    // Appends an entry (key and item id) for every item of menu and its
    // submenus whose label carries an accelerator.
    static void AddAccelerators(wxMenu* menu, std::vector<wxAcceleratorEntry>& entries);

    // The accelerators of the menus with these titles, each looked up as
    // given and then translated. A table without entries when there are none.
    static wxAcceleratorTable CreateAcceleratorTableForMenuBar(wxMenuBar* menuBar, const wxArrayString& menuTitles);
    static wxAcceleratorTable CreateAcceleratorTableForMenu(wxMenu* menu);

    // Menus use the theme's font here: these do nothing.
    static void SetMenuFont(wxMenu* menu, const wxFont& font);
    static void SetMenuFont(wxMenuItem* item, const wxFont& font);

    // A deep copy of menu without the items whose ids are in excludeIds;
    // submenus are always copied. The caller owns the copy.
    static wxMenu* CopyMenu(wxMenu* menu, const wxArrayInt& excludeIds = wxArrayInt());

    // A new menu with one submenu per title: a copy of extraMenu when the
    // title is extraMenuName, else of the menu bar's menu with the
    // translated title (titles found in neither are left out).
    static wxMenu* CreateContextMenu(wxMenuBar* menuBar, const wxArrayString& menuTitles, wxMenu* extraMenu = nullptr,
                                     const wxString& extraMenuName = wxString());

    // Moves a popup position (in window's client coordinates; the mouse
    // position when it is wxDefaultPosition) up so that a menu of the given
    // height ends inside the client area of window's top-level window, but
    // never above that area's top. Returns whether it was moved.
    static bool EnsureMenuPositionValid(wxWindow* window, wxPoint& position, int menuHeight);
    // The same, estimating the height as 20 pixels per item and 8 per
    // separator.
    static bool EnsureMenuPositionValid(wxWindow* window, wxPoint& position, wxMenu* menu);
    static int EstimateMenuHeight(wxMenu* menu);

    // --- Windows

    // The deepest window under screenPoint, starting at window: a window
    // qualifies when its screen rectangle holds the point and it is shown
    // (or includeHidden). Children are tried last first; a wxNotebook only
    // through its selected page, as its other pages, though merely hidden,
    // lie in the same place.
    // depth 0 looks at window alone; a negative depth is unlimited.
    static wxWindow* ChildWindowFromPoint(wxWindow* window, const wxPoint& screenPoint, bool includeHidden = false,
                                          int depth = -1);
    // The same over all top-level windows, the last created first.
    static wxWindow* ChildWindowFromPoint(const wxPoint& screenPoint, bool includeHidden = false, int depth = -1);

    // Whether window is ancestor or lies below it; false for null windows.
    static bool IsDescendant(wxWindow* window, wxWindow* ancestor);
    static bool HasDescendant(wxWindow* ancestor, wxWindow* window);

    // The index of a page, or -1.
    static int FindNotebookPage(wxBookCtrlBase* book, const wxString& label);
    static int FindNotebookPage(wxBookCtrlBase* book, wxWindowID id);
    static int FindNotebookPage(wxBookCtrlBase* book, wxWindow* page);
    static int FindNotebookPage(wxAuiNotebook* book, const wxString& label);
    static int FindNotebookPage(wxAuiNotebook* book, wxWindow* page);

    // The nearest parent that is a wxNotebook (or a wxAuiNotebook) within
    // window's top-level window, or null.
    static wxNotebook* FindNotebookAncestor(wxWindow* window);
    static wxAuiNotebook* FindAuiNotebookAncestor(wxWindow* window);

    // Selects, in every AUI notebook between window and its top-level
    // window, the page that holds window.
    static void EnsureParentAuiTabSelected(wxWindow* window);

    // window itself when it is shown and of the class (or derived), else
    // the first such window depth-first among its descendants (not going
    // into top-level children such as dialogs); or null.
    static wxWindow* FindDescendantOfClass(wxWindow* window, wxClassInfo* classInfo);

    // Where typed text goes: the text control of a wxComboCtrl, else the
    // window itself (GTK's combo box is its own text entry).
    static wxWindow* GetTextFocusWindow(wxWindow* window);

    static bool IsModalDialogShowing();

    // Gives every static text whose font is bold (700) the bold system GUI
    // font: the children of window, and with recurse all its descendants.
    static void FixBoldHeadings(wxWindow* window, bool recurse = true);

    // No special font name on this platform: empty.
    static wxString GetFontName();

    // The colour dialog with the full chooser, the title (when given) and
    // the initial colour (when valid). The chosen colour on OK, else an
    // invalid colour.
    static wxColour GetColourFromUserEx(wxWindow* parent, const wxColour& initial = wxNullColour,
                                        const wxString& title = wxString());

    // Hand data (owned by the clipboard afterwards) to the clipboard,
    // opening and closing it unless it is open already.
    static bool AddData(wxDataObject* data);
    static bool SetData(wxDataObject* data);

    // --- Colours and system

    static long GetControlBorderStyle();
    static wxColour GetSuitableThemedBorderColour(wxWindow* window = nullptr);
    // "#RRGGBB" of the system window background and window text colours;
    // the same as the DataUtilities functions of these names.
    static wxString GetHtmlSystemBackgroundColour();
    static wxString GetHtmlSystemTextColour();
    // bgcolor="..." text="..."
    static wxString GetHtmlSystemBodyColours();
    // Panels keep the theme's background here: does nothing.
    static void SetSuitablePanelBackgroundColour(wxWindow* window);

    // Whether the system window colour is dark.
    static bool UsingDarkTheme();
    // A background whose red, green and blue add up to less than 240 (never
    // an invalid colour).
    static bool IsDarkBackground(const wxColour& colour);

    static wxColour GetWindowText2();
    static wxColour GetWindowText2DarkTheme();
    static wxColour GetWindowText3();
    static wxColour GetWindowText3DarkTheme();
    static wxColour GetGreySelectionBackground();
    static wxColour GetGreySelectionBackgroundDarkTheme();
    static wxColour GetGreySelectionOutline();

    // Appends the character-set names offered to users.
    static void GetCharacterSetNames(wxArrayString& names);

    // --- Opening files and running commands

    // Opens url in the desktop's browser; anything but a "scheme://" URL is
    // a path and becomes a file: URL of its absolute path first. Here the
    // toolkit's browser launcher (xdg-open, else GTK's URI handler) stands
    // in for the Mac URL service. False when no launcher could be started.
    static bool ViewHTMLFile(const wxString& pathOrUrl);
    // HTML files (extension html, htm or sgml, any case) go to
    // ViewHTMLFile; others to the desktop's default application for their
    // type, always by absolute path so a name starting with '-' is never
    // an option.
    static bool ExecuteFile(const wxString& path);
    static bool ViewPDFFile(const wxString& path);

    // Where ViewHTMLFile and ExecuteFile hand on their URLs and files; by
    // default the toolkit's launchers. Replaceable so that a host program,
    // or a test, can route them elsewhere. Returns the previous launcher.
    struct Launcher
    {
        std::function<bool(const wxString& url)> openUrl;
        std::function<bool(const wxString& path)> openFile;
    };
    static Launcher SetLauncher(const Launcher& launcher);
    static Launcher DefaultLauncher();

    // wxExecute without a shell, argv[0] naming the program. Each element
    // goes in the file-name encoding, so that a file name reaches the
    // program as the bytes the folder listing found, also when they are not
    // UTF-8 (the toolkit would encode it as text); text that encoding cannot
    // hold goes as UTF-8.
    static long Execute(const wxArrayString& argv, int flags, wxProcess* process = nullptr);

    // Runs a program synchronously under a busy cursor, never through a
    // shell: argv[0] names the program (looked up in PATH when it has no
    // '/') and every further element reaches it as exactly one argument.
    // Appends its error lines and then its output lines, each with a line
    // feed, to output (and to lines when given). When the program cannot
    // be started, appends errorMessage and a line feed (unless the message
    // is empty) and returns false. The exit status does not matter. The
    // program's input is closed: one that reads it sees its end.
    static bool ExecuteCommand(const wxArrayString& argv, wxString& output, const wxString& errorMessage = wxString(),
                               wxArrayString* lines = nullptr);
    // The same with the program and its fixed options written as one
    // command line, split by shell quoting rules (no shell runs it), and
    // then arguments appended as they are. Put file names and other outside
    // text in arguments, never in command. A command without a program
    // cannot be started: arguments are never run in its place.
    static bool ExecuteCommand(const wxString& command, const wxArrayString& arguments, wxString& output,
                               const wxString& errorMessage = wxString(), wxArrayString* lines = nullptr);
    static bool ExecuteCommand(const wxString& command, wxString& output, const wxString& errorMessage = wxString(),
                               wxArrayString* lines = nullptr);

    // --- Wrapped text

    // Draws text word-wrapped inside rect, clipped to it. A line feed, a
    // CR LF pair, "%n" or a carriage return (with the character after it)
    // break the line. Flags: 2 right-aligned, 4 centred horizontally,
    // 16 bottom-aligned, 32 centred vertically; centring and right
    // alignment never start text above or left of rect. A word wider than
    // rect is broken between characters. With measureOnly nothing is drawn
    // or clipped. height, when given, receives the height of all lines.
    static bool FormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags = 0, bool measureOnly = false,
                           int* height = nullptr);

    // --- Display fitting, over the client areas of all displays

    // Moves (and if need be narrows) rect onto the display holding its
    // top-left corner, or onto the first display when none does. A rect
    // with the default position or size is left alone. Returns true.
    static bool FixWindowRectForAvailableDisplays(wxRect& rect);
    // A point on no display moves to the first display's top-left corner;
    // the default position is left alone. Returns whether it moved.
    static bool FixWindowPositionForAvailableDisplays(wxPoint& point);
    // Whether one display holds both the top-left and bottom-right corners
    // (true for the default position or size).
    static bool IsWhollyOnOneDisplay(const wxRect& rect);
    // rect made to lie wholly in the work area (client area) of the display
    // under its top-left corner, or of the primary display when none is
    // there: no larger than the area (and at least one pixel each way), and
    // moved in from any edge it crosses. A rect that fits is returned as it
    // is. Default coordinates get no special meaning.
    static wxRect FitToWorkArea(const wxRect& rect);
};

#endif
