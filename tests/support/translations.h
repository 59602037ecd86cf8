#ifndef TAVOLUX_TRANSLATIONS_H
#define TAVOLUX_TRANSLATIONS_H

#include <map>
#include <string>

// While it exists, the toolkit translates into German from a message catalog
// held in memory, made of these UTF-8 pairs, so that translated lookups can
// be tried without a locale or message files.
class GermanTranslations
{
public:
    explicit GermanTranslations(const std::map<std::string, std::string>& messages);
    ~GermanTranslations();

    GermanTranslations(const GermanTranslations&) = delete;
    GermanTranslations& operator=(const GermanTranslations&) = delete;

    // Whether the catalog was accepted.
    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded;
};

#endif
