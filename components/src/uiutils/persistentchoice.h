#ifndef TAVOLUX_PERSISTENTCHOICE_H
#define TAVOLUX_PERSISTENTCHOICE_H

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

// A choice control's strings: stored untranslated (so a saved setting
// survives a change of language) and shown translated. Hidden choices are
// still recognised when stored but not offered.
class wxPersistentStringChoiceHelper
{
public:
    void AddOption(const wxString& choice, bool hidden = false);
    void SetDefaultChoice(const wxString& choice) { m_default = choice; }
    const wxString& GetDefaultChoice() const { return m_default; }

    // The translations of the choices that are not hidden, in order.
    wxArrayString GetTranslatedChoices() const;

    // The stored form of a translated choice, or of the choice at index in
    // GetTranslatedChoices(); empty when there is none.
    wxString GetUntranslatedChoice(const wxString& translated) const;
    wxString GetUntranslatedChoice(int index) const;

    // What to show for a stored value: its translation when it is a choice
    // that is not hidden, else the translated default, else the first
    // translated choice, else an empty string.
    wxString GetInitialChoice(const wxString& stored) const;
    // GetInitialChoice's index in GetTranslatedChoices(), 0 when absent.
    int GetInitialChoiceIndex(const wxString& stored) const;

    void Copy(const wxPersistentStringChoiceHelper& other);
    void Clear();

private:
    wxArrayString m_choices;
    wxArrayInt m_hidden;
    wxString m_default;
};

#endif
