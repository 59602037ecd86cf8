#include "app/messagebox.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace {

const char kCaption[] = "Message";

// wxGTK leaves a message box without a title when its caption is the
// toolkit's default one, which is "Message" too: the window manager would
// show an empty title bar. This gives such a box its title as it is shown.
gboolean TitleUntitledMessageBox(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GObject* shown = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (GTK_IS_MESSAGE_DIALOG(shown))
    {
        GtkWindow* window = GTK_WINDOW(shown);
        const char* title = gtk_window_get_title(window);
        if (!title || !*title)
            gtk_window_set_title(window, kCaption);
    }
    return TRUE;
}

// Watches the widgets shown while it exists.
class MessageBoxTitler
{
public:
    MessageBoxTitler()
        : m_signal(g_signal_lookup("show", GTK_TYPE_WIDGET)),
          m_hook(g_signal_add_emission_hook(m_signal, 0, TitleUntitledMessageBox, nullptr, nullptr))
    {}
    ~MessageBoxTitler() { g_signal_remove_emission_hook(m_signal, m_hook); }
    MessageBoxTitler(const MessageBoxTitler&) = delete;
    MessageBoxTitler& operator=(const MessageBoxTitler&) = delete;

private:
    guint m_signal;
    gulong m_hook;
};

} // namespace

void apShowMessage(const wxString& text, wxWindow* parent)
{
    const MessageBoxTitler titler;
    wxMessageBox(text, kCaption, wxOK | wxCENTRE, parent ? wxGetTopLevelParent(parent) : nullptr);
}

bool apAskToSave(const wxString& question, wxWindow* parent)
{
    const MessageBoxTitler titler;
    wxMessageDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, question, kCaption,
                           wxYES_NO | wxICON_QUESTION | wxCENTRE);
    dialog.SetYesNoLabels(_("&Save"), _("&Discard"));
    return dialog.ShowModal() == wxID_YES;
}

int apAskReplaceOrSkip(const wxString& question, wxWindow* parent)
{
    const MessageBoxTitler titler;
    wxMessageDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, question, kCaption,
                           wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    dialog.SetYesNoCancelLabels(_("&Replace"), _("&Skip"), _("Cancel"));
    return dialog.ShowModal();
}

wxString apCouldNotLoadMessage()
{
    return _("Sorry, could not load this image file.");
}

wxString apCouldNotSaveMessage()
{
    return _("Sorry, could not save this file.");
}

wxString apOutputIsLinkMessage(const wxString& destination)
{
    return wxString::Format(_("Sorry, could not save this file. %s is a symbolic link, so it was left alone."),
                            wxFileNameFromPath(destination));
}
