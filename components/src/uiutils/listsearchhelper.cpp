#include "uiutils/listsearchhelper.h"

wxListSearchHelper::wxListSearchHelper(wxSearchCtrl* searchCtrl, wxWindow* listWindow) : m_listWindow(listWindow)
{
    SetSearchCtrl(searchCtrl);
}

wxListSearchHelper::~wxListSearchHelper()
{
    UnbindSearchCtrl();
    UnbindCommands();
}

void wxListSearchHelper::SetSearchCtrl(wxSearchCtrl* searchCtrl)
{
    UnbindSearchCtrl();
    m_searchCtrl = searchCtrl;
    if (searchCtrl)
    {
        // Enter comes as a text-enter event here, the search button's click
        // as a search event.
        searchCtrl->Bind(wxEVT_TEXT_ENTER, &wxListSearchHelper::OnEnter, this);
        searchCtrl->Bind(wxEVT_SEARCH, &wxListSearchHelper::OnEnter, this);
    }
}

void wxListSearchHelper::UnbindSearchCtrl()
{
    if (wxSearchCtrl* searchCtrl = m_searchCtrl.get())
    {
        searchCtrl->Unbind(wxEVT_TEXT_ENTER, &wxListSearchHelper::OnEnter, this);
        searchCtrl->Unbind(wxEVT_SEARCH, &wxListSearchHelper::OnEnter, this);
    }
    m_searchCtrl = nullptr;
}

void wxListSearchHelper::BindNavigationCommands(wxEvtHandler* handler, int nextId, int previousId)
{
    UnbindCommands();
    m_commandHandler = handler;
    m_nextId = nextId;
    m_previousId = previousId;
    if (!handler)
        return;
    handler->Bind(wxEVT_MENU, &wxListSearchHelper::OnNext, this, nextId);
    handler->Bind(wxEVT_MENU, &wxListSearchHelper::OnPrevious, this, previousId);
    handler->Bind(wxEVT_UPDATE_UI, &wxListSearchHelper::OnUpdateNext, this, nextId);
    handler->Bind(wxEVT_UPDATE_UI, &wxListSearchHelper::OnUpdatePrevious, this, previousId);
}

void wxListSearchHelper::UnbindCommands()
{
    if (wxEvtHandler* handler = m_commandHandler.get())
    {
        handler->Unbind(wxEVT_MENU, &wxListSearchHelper::OnNext, this, m_nextId);
        handler->Unbind(wxEVT_MENU, &wxListSearchHelper::OnPrevious, this, m_previousId);
        handler->Unbind(wxEVT_UPDATE_UI, &wxListSearchHelper::OnUpdateNext, this, m_nextId);
        handler->Unbind(wxEVT_UPDATE_UI, &wxListSearchHelper::OnUpdatePrevious, this, m_previousId);
    }
    m_commandHandler = nullptr;
}

void wxListSearchHelper::SetSearchResults(const wxArrayString& matches, bool selectFirst)
{
    m_matches = matches;
    m_current = m_matches.empty() ? -1 : 0;
    if (selectFirst && m_current == 0)
        DoSelect(m_matches[0]);
}

bool wxListSearchHelper::MoveTo(int index)
{
    if (index < 0 || index >= static_cast<int>(m_matches.size()))
        return false;
    m_current = index;
    DoSelect(m_matches[index]);
    return true;
}

bool wxListSearchHelper::First()
{
    return MoveTo(0);
}

bool wxListSearchHelper::Next()
{
    return CanGoNext() && MoveTo(m_current + 1);
}

bool wxListSearchHelper::Previous()
{
    return CanGoPrevious() && MoveTo(m_current - 1);
}

bool wxListSearchHelper::CanGoNext() const
{
    return m_current >= 0 && m_current + 1 < static_cast<int>(m_matches.size());
}

bool wxListSearchHelper::CanGoPrevious() const
{
    return m_current > 0;
}

bool wxListSearchHelper::IsAtEnd() const
{
    return HasMatches() && m_current == static_cast<int>(m_matches.size()) - 1;
}

bool wxListSearchHelper::Search()
{
    const wxSearchCtrl* searchCtrl = m_searchCtrl.get();
    m_searchedText = searchCtrl ? searchCtrl->GetValue() : wxString();
    m_searched = true;
    return DoSearch(m_searchedText);
}

void wxListSearchHelper::OnEnter(wxCommandEvent& WXUNUSED(event))
{
    const wxSearchCtrl* searchCtrl = m_searchCtrl.get();
    const wxString text = searchCtrl ? searchCtrl->GetValue() : wxString();
    if (!m_searched || text != m_searchedText || !HasMatches())
        Search();
    else if (IsAtEnd())
        First();
    else
        Next();
}

void wxListSearchHelper::OnNext(wxCommandEvent& WXUNUSED(event))
{
    Next();
}

void wxListSearchHelper::OnPrevious(wxCommandEvent& WXUNUSED(event))
{
    Previous();
}

void wxListSearchHelper::OnUpdateNext(wxUpdateUIEvent& event)
{
    event.Enable(CanGoNext());
}

void wxListSearchHelper::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(CanGoPrevious());
}
