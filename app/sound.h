#ifndef TAVOLUX_SOUND_H
#define TAVOLUX_SOUND_H

#include <wx/object.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxSound;

// A named program event with its wave file and enabled flag. The loaded wave
// belongs to the record and is never shared: copies take name, file name and
// flag only.
class tvSound : public wxObject
{
public:
    tvSound();
    tvSound(const wxString& eventName, const wxString& filename);
    tvSound(const tvSound& other);
    ~tvSound() override;

    // Keeps the loaded wave only while the file name stays the same.
    tvSound& operator=(const tvSound& other);

    // Loads the wave file. False when there is no such file or a wave is
    // already loaded (even one that failed to decode: ClearWave first).
    bool LoadWave();
    void ClearWave();
    // Whether a wave is loaded and the toolkit could decode it.
    bool IsOk() const;

    wxSound* GetWave() const { return m_wave; }
    const wxString& GetFilename() const { return m_filename; }
    void SetFilename(const wxString& filename) { m_filename = filename; }
    const wxString& GetEventName() const { return m_eventName; }
    void SetEventName(const wxString& eventName) { m_eventName = eventName; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    wxSound* m_wave = nullptr;
    wxString m_filename;
    wxString m_eventName;
    bool m_enabled = true;

    wxDECLARE_CLASS(tvSound);
};

#endif
