#ifndef TAVOLUX_LISTSEARCHHELPER_H
#define TAVOLUX_LISTSEARCHHELPER_H

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/srchctrl.h>
#include <wx/weakref.h>

// Search-and-step navigation for a list window: a derived class runs the
// search (DoSearch, which reports its matches with SetSearchResults) and
// selects a match in its list (DoSelect). Enter in the search control
// searches when its text has changed, else steps to the next match, or back
// to the first after the last. The controls are watched, so either may be
// destroyed before the helper.
class wxListSearchHelper
{
public:
    wxListSearchHelper(wxSearchCtrl* searchCtrl = nullptr, wxWindow* listWindow = nullptr);
    virtual ~wxListSearchHelper();

    wxListSearchHelper(const wxListSearchHelper&) = delete;
    wxListSearchHelper& operator=(const wxListSearchHelper&) = delete;

    void SetSearchCtrl(wxSearchCtrl* searchCtrl);
    wxSearchCtrl* GetSearchCtrl() const { return m_searchCtrl.get(); }
    void SetListWindow(wxWindow* listWindow) { m_listWindow = listWindow; }
    wxWindow* GetListWindow() const { return m_listWindow.get(); }

    // Lets the commands nextId and previousId (menu items, tool buttons)
    // sent to handler step through the matches, enabled only when possible.
    void BindNavigationCommands(wxEvtHandler* handler, int nextId, int previousId);

    // Stores the matches; the current one is the first (none when empty).
    void SetSearchResults(const wxArrayString& matches, bool selectFirst = true);
    const wxArrayString& GetSearchResults() const { return m_matches; }
    // The current match's index, or -1.
    int GetCurrentIndex() const { return m_current; }

    // Each moves to a match and selects it; false (nothing done) when there
    // is no such match.
    bool First();
    bool Next();
    bool Previous();

    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool IsAtEnd() const;
    bool HasMatches() const { return !m_matches.empty(); }

    // Runs DoSearch with the search control's text (empty without one).
    bool Search();

protected:
    // No behaviour of their own: the derived class knows its list.
    virtual bool DoSearch(const wxString& WXUNUSED(text)) { return false; }
    virtual bool DoSelect(const wxString& WXUNUSED(match)) { return false; }

private:
    bool MoveTo(int index);
    void UnbindSearchCtrl();
    void UnbindCommands();

    void OnEnter(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);

    wxWeakRef<wxSearchCtrl> m_searchCtrl;
    wxWeakRef<wxWindow> m_listWindow;
    wxWeakRef<wxEvtHandler> m_commandHandler;
    int m_nextId = wxID_NONE;
    int m_previousId = wxID_NONE;

    wxArrayString m_matches;
    int m_current = -1;
    wxString m_searchedText;
    bool m_searched = false;
};

#endif
