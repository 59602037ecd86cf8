/*
 * Keeps a choice control's strings in two parallel arrays, the untranslated choices and their
 * hidden flags, which AddOption grows together and Copy and Clear replace together. Translation
 * happens at each query through wxGetTranslation, so results follow the current language. Indices
 * given out and accepted count only choices that are not hidden, matching GetTranslatedChoices.
 */
#include "uiutils/persistentchoice.h"

#include <wx/translation.h>

void wxPersistentStringChoiceHelper::AddOption(const wxString& choice, bool hidden)
{
    m_choices.Add(choice);
    m_hidden.Add(hidden ? 1 : 0);
}

wxArrayString wxPersistentStringChoiceHelper::GetTranslatedChoices() const
{
    wxArrayString translated;
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (!m_hidden[i])
            translated.Add(wxGetTranslation(m_choices[i]));
    return translated;
}

wxString wxPersistentStringChoiceHelper::GetUntranslatedChoice(const wxString& translated) const
{
    // Compares with each visible choice's current translation, so when two choices translate alike
    // the earlier one wins.
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (!m_hidden[i] && wxGetTranslation(m_choices[i]) == translated)
            return m_choices[i];
    return wxString();
}

// Maps a visible index onto the full arrays by counting only unhidden entries: with choices A, B
// (hidden) and C, index 1 skips B and returns C.
wxString wxPersistentStringChoiceHelper::GetUntranslatedChoice(int index) const
{
    if (index < 0)
        return wxString();
    int visible = 0;
    for (size_t i = 0; i < m_choices.size(); ++i)
    {
        if (m_hidden[i])
            continue;
        if (visible == index)
            return m_choices[i];
        ++visible;
    }
    return wxString();
}

wxString wxPersistentStringChoiceHelper::GetInitialChoice(const wxString& stored) const
{
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (!m_hidden[i] && m_choices[i] == stored)
            return wxGetTranslation(stored);
    if (!m_default.empty())
        return wxGetTranslation(m_default);
    const wxArrayString translated = GetTranslatedChoices();
    return translated.empty() ? wxString() : translated[0];
}

int wxPersistentStringChoiceHelper::GetInitialChoiceIndex(const wxString& stored) const
{
    const int index = GetTranslatedChoices().Index(GetInitialChoice(stored));
    return index == wxNOT_FOUND ? 0 : index;
}

void wxPersistentStringChoiceHelper::Copy(const wxPersistentStringChoiceHelper& other)
{
    m_choices = other.m_choices;
    m_hidden = other.m_hidden;
    m_default = other.m_default;
}

void wxPersistentStringChoiceHelper::Clear()
{
    m_choices.clear();
    m_hidden.clear();
    m_default.clear();
}
