/*
 * Tests wxOptionalDialogSettings against a wxFileConfig that reads and writes one ini file in a
 * test directory. Each test builds settings over the fixture's config, changes options, then calls
 * Reopen so the checks read what reached the file. Options are booleans stored as
 * "/<group>/<name>", with General as the default group. Without a config, every option reads as on
 * and writes report failure.
 */
#include <memory>

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include "uiutils/optionaldialogsettings.h"
#include "support/testenv.h"

namespace {

class OptionalDialogSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = MakeTestDir(wxS("options")) + wxS("/settings.ini");
        m_config = Open();
    }

    std::unique_ptr<wxFileConfig> Open() const
    {
        // The given path is used as the local file and the global file name is empty, so only
        // m_path is read or written.
        return std::make_unique<wxFileConfig>(wxS("Tavolux"), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    }

    // Writes the configuration out and reads it back into a new object, so
    // values are checked as stored, not as cached.
    void Reopen()
    {
        // An ASSERT in a helper returns only from the helper, so the test goes on but is marked
        // failed if the write did not succeed.
        ASSERT_TRUE(m_config->Flush());
        m_config = Open();
    }

    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

TEST_F(OptionalDialogSettingsTest, WithoutConfigurationEverythingIsOn)
{
    wxOptionalDialogSettings settings;
    EXPECT_TRUE(settings.GetOption(wxS("ConfirmDelete")));
    // With no config there is nowhere to store the value, so SetOption returns false and the
    // option still reads as on.
    EXPECT_FALSE(settings.SetOption(wxS("ConfirmDelete"), false));
    EXPECT_TRUE(settings.GetOption(wxS("ConfirmDelete")));
    EXPECT_EQ(settings.GetGroup(), wxS("General"));
}

TEST_F(OptionalDialogSettingsTest, OptionsSurviveInTheirGroup)
{
    {
        wxOptionalDialogSettings settings(m_config.get());
        EXPECT_TRUE(settings.GetOption(wxS("ConfirmDelete"))) << "an option never stored is on";
        EXPECT_TRUE(settings.SetOption(wxS("ConfirmDelete"), false));
        EXPECT_TRUE(settings.SetOption(wxS("ShowTips"), true));
        // The same name in a second group is stored under its own path and does not touch the
        // General entry.
        wxOptionalDialogSettings other(m_config.get(), wxS("Dialogs/Optional"));
        EXPECT_TRUE(other.SetOption(wxS("ConfirmDelete"), false));
    }
    Reopen();

    // Each read uses the opposite of the expected value as its default, so a missing entry would
    // fail the check.
    EXPECT_FALSE(m_config->ReadBool(wxS("/General/ConfirmDelete"), true));
    EXPECT_TRUE(m_config->ReadBool(wxS("/General/ShowTips"), false));
    EXPECT_FALSE(m_config->ReadBool(wxS("/Dialogs/Optional/ConfirmDelete"), true));

    wxOptionalDialogSettings settings(m_config.get());
    EXPECT_FALSE(settings.GetOption(wxS("ConfirmDelete")));
    EXPECT_TRUE(settings.GetOption(wxS("ShowTips")));
    // A direct write to the config changes what GetOption returns, so the settings read the config
    // on each call instead of keeping a copy.
    m_config->Write(wxS("/General/ShowTips"), false);
    EXPECT_FALSE(settings.GetOption(wxS("ShowTips")));
}

TEST_F(OptionalDialogSettingsTest, ResetWritesEveryKnownOptionOnly)
{
    wxOptionalDialogSettings settings(m_config.get());
    settings.AddOption(wxS("ConfirmDelete"));
    settings.AddOption(wxS("ConfirmOverwrite"));
    // Adding a name twice keeps one entry, and SetOption on a new name also records it:
    // ConfirmDelete is 0, ConfirmOverwrite 1 and ShowTips 2. Lookup is case-sensitive.
    settings.AddOption(wxS("ConfirmDelete"));
    settings.SetOption(wxS("ShowTips"), true);
    EXPECT_EQ(settings.GetOptions().size(), 3u);
    EXPECT_EQ(settings.FindOption(wxS("ConfirmOverwrite")), 1);
    EXPECT_EQ(settings.FindOption(wxS("ShowTips")), 2);
    EXPECT_EQ(settings.FindOption(wxS("confirmdelete")), wxNOT_FOUND);

    // Reset(false) writes false to the three known names and nothing else, as the missing Unknown
    // entry shows.
    settings.Reset(false);
    Reopen();
    // Reopen replaced the config object, so the settings must be pointed at the new one before
    // reading.
    settings.SetConfig(m_config.get());
    for (const wchar_t* name : {wxS("ConfirmDelete"), wxS("ConfirmOverwrite"), wxS("ShowTips")})
        EXPECT_FALSE(settings.GetOption(name)) << name;
    EXPECT_FALSE(m_config->HasEntry(wxS("/General/Unknown")));

    settings.Reset(true);
    Reopen();
    settings.SetConfig(m_config.get());
    for (const wchar_t* name : {wxS("ConfirmDelete"), wxS("ConfirmOverwrite"), wxS("ShowTips")})
    {
        // HasEntry is checked as well because GetOption also returns true for an option that was
        // never stored.
        EXPECT_TRUE(m_config->HasEntry(wxString(wxS("/General/")) + name)) << name;
        EXPECT_TRUE(settings.GetOption(name)) << name;
    }
}

} // namespace
