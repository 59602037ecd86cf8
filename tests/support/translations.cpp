#include "support/translations.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

namespace {

const wxString kLanguage = wxS("de");

// The bytes of a GNU message catalog (.mo) holding these translations.
std::string MakeMessageCatalog(const std::map<std::string, std::string>& translations)
{
    std::map<std::string, std::string> entries = translations;
    entries[""] = "Content-Type: text/plain; charset=UTF-8\n";

    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28;
    const uint32_t translated = originals + 8 * count;
    uint32_t text = translated + 8 * count;

    std::vector<uint32_t> words = {0x950412de, 0, count, originals, translated, 0, 0};
    std::vector<uint32_t> originalTable, translatedTable;
    std::string strings;
    for (const auto& entry : entries)
    {
        originalTable.push_back(static_cast<uint32_t>(entry.first.size()));
        originalTable.push_back(text);
        strings += entry.first + '\0';
        text += static_cast<uint32_t>(entry.first.size()) + 1;
    }
    for (const auto& entry : entries)
    {
        translatedTable.push_back(static_cast<uint32_t>(entry.second.size()));
        translatedTable.push_back(text);
        strings += entry.second + '\0';
        text += static_cast<uint32_t>(entry.second.size()) + 1;
    }
    words.insert(words.end(), originalTable.begin(), originalTable.end());
    words.insert(words.end(), translatedTable.begin(), translatedTable.end());

    std::string bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((word >> shift) & 0xff);
    return bytes + strings;
}

class MemoryLoader : public wxTranslationsLoader
{
public:
    explicit MemoryLoader(std::string catalog) : m_catalog(std::move(catalog)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
    {
        if (lang != kLanguage)
            return nullptr;
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_catalog.data(), m_catalog.size()),
                                            domain);
    }

    wxArrayString GetAvailableTranslations(const wxString& WXUNUSED(domain)) const override
    {
        wxArrayString languages;
        languages.Add(kLanguage);
        return languages;
    }

private:
    std::string m_catalog;
};

} // namespace

GermanTranslations::GermanTranslations(const std::map<std::string, std::string>& messages)
{
    wxTranslations* translations = new wxTranslations;
    translations->SetLoader(new MemoryLoader(MakeMessageCatalog(messages)));
    translations->SetLanguage(kLanguage);
    wxTranslations::Set(translations);
    m_loaded = translations->AddCatalog(wxS("tavolux-test"));
}

GermanTranslations::~GermanTranslations()
{
    wxTranslations::Set(nullptr);
}
