#ifndef TAVOLUX_HELPTOPIC_H
#define TAVOLUX_HELPTOPIC_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The HTML page of a small help pop-up: a title, a body and "See also"
// links to other help topics, on a pale yellow background.
class wxHelpTopic
{
public:
    enum
    {
        // A right-aligned "X" beside the title links to "cancel".
        tvHELP_TOPIC_CLOSE_LINK = 1
    };

    explicit wxHelpTopic(const wxString& title = wxString(), int flags = 0)
        : m_title(title), m_flags(flags), m_textSize(-1)
    {}

    // The HTML <font> size of the whole page; 0 is written "+0".
    void TextSize(int size) { m_textSize = size; }
    // The body, as HTML.
    void SetBody(const wxString& html) { m_body = html; }

    // Adds a link to "help:<name>", labelled "More on <name>" by default.
    void HelpLink(const wxString& name, const wxString& label = wxString());
    // Adds a link to "helpid:<id>", labelled "More on <title>" by default.
    void HelpLink(int id, const wxString& label = wxString());

    wxString GetHtml() const;

    const wxString& GetTitle() const { return m_title; }
    const wxString& GetBody() const { return m_body; }
    int GetFlags() const { return m_flags; }
    int GetTextSize() const { return m_textSize; }
    const wxArrayString& GetLinkLabels() const { return m_linkLabels; }
    const wxArrayString& GetLinkTargets() const { return m_linkTargets; }

private:
    wxString m_title;
    wxString m_body;
    wxArrayString m_linkLabels;
    wxArrayString m_linkTargets;
    int m_flags;
    int m_textSize;
};

#endif
