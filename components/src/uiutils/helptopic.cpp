/*
 * Builds the HTML of a help pop-up. Links are kept as two parallel arrays, targets and labels, and
 * both HelpLink overloads append to each together, so index i of one matches index i of the other.
 * GetHtml writes the title, the body and those links into one page.
 */
#include "uiutils/helptopic.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

#include "datautils/datautils.h"

void wxHelpTopic::HelpLink(const wxString& name, const wxString& label)
{
    m_linkTargets.Add(wxS("help:") + name);
    // Name OPEN with no label gives "More on OPEN", with the prefix translated.
    m_linkLabels.Add(label.empty() ? _("More on") + wxS(" ") + name : label);
}

void wxHelpTopic::HelpLink(int id, const wxString& label)
{
    m_linkTargets.Add(wxString::Format(wxS("helpid:%d"), id));
    // The id form has no name to show, so the default label uses this topic's own title.
    m_linkLabels.Add(label.empty() ? _("More on") + wxS(" ") + m_title : label);
}

wxString wxHelpTopic::GetHtml() const
{
    wxString html = wxS("<html><body");
    html << wxS(" bgcolor=\"") << wxColour(255, 255, 225).GetAsString(wxC2S_HTML_SYNTAX) << wxS("\"");
    html << wxS(" text=\"") << wxBLACK->GetAsString(wxC2S_HTML_SYNTAX) << wxS("\"");
    // The constructor's default -1 is written as size=-1; only 0 needs the explicit "+0" form.
    html << wxS("><font size=") << (m_textSize == 0 ? wxString(wxS("+0")) : wxString::Format(wxS("%d"), m_textSize))
         << wxS(">\n");

    if (!m_title.empty())
    {
        wxString title = m_title;
        // Only the title is escaped; the body and link labels are inserted as given, so they must
        // already be HTML.
        DataUtilities::ConvertTextToHTML(title);
        if (m_flags & tvHELP_TOPIC_CLOSE_LINK)
            html << wxS("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\"><tr><td><b>") << title
                 << wxS("</b></td><td align=\"right\"><b><a href=\"cancel\">X</a></b></td></tr></table>");
        else
            html << wxS("<b>") << title << wxS("</b><p>");
    }

    html << m_body << wxS("\n");

    if (!m_linkTargets.empty())
    {
        html << wxS("<p><b>") << _("See also:") << wxS("</b><p>");
        for (size_t i = 0; i < m_linkTargets.size(); ++i)
        {
            if (i > 0)
                html << wxS("<br>");
            html << wxS("<a href=\"") << m_linkTargets[i] << wxS("\">") << m_linkLabels[i] << wxS("</a>\n");
        }
    }
    html << wxS("</font></body></html>");
    return html;
}
