#include "app/sound.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sound.h>

wxIMPLEMENT_CLASS(tvSound, wxObject);

tvSound::tvSound() = default;

tvSound::tvSound(const wxString& eventName, const wxString& filename) : m_filename(filename), m_eventName(eventName) {}

tvSound::tvSound(const tvSound& other) : wxObject()
{
    *this = other;
}

tvSound::~tvSound()
{
    ClearWave();
}

tvSound& tvSound::operator=(const tvSound& other)
{
    if (this == &other)
        return *this;

    m_eventName = other.m_eventName;
    if (other.m_filename != m_filename)
        ClearWave();
    m_filename = other.m_filename;
    m_enabled = other.m_enabled;
    return *this;
}

bool tvSound::LoadWave()
{
    if (m_filename.empty() || !wxFileExists(m_filename) || m_wave)
        return false;

    // An undecodable file simply leaves an invalid wave; nobody is told.
    wxLogNull quiet;
    m_wave = new wxSound;
    return m_wave->Create(m_filename, false);
}

void tvSound::ClearWave()
{
    delete m_wave;
    m_wave = nullptr;
}

bool tvSound::IsOk() const
{
    return m_wave && m_wave->IsOk();
}
