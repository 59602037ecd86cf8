// The settings model and its configuration file.
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/sound.h>
#include <wx/utils.h>

#include "app/appsettings.h"
#include "app/fontstrings.h"
#include "app/tavolux.h"
#include "support/testenv.h"

namespace {

// Each test gets the directory from MakeTestDir as the application directory, so the default
// background and sound paths expected below are built from appDir.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        appDir = MakeTestDir(wxS("Resources"));
        wxGetApp().SetAppDir(appDir);
    }

    // One run of the program as far as the settings see it.
    static void StartAndExit(tvSettings& settings)
    {
        // Init sets the defaults, LoadConfig overrides them with whatever the file holds, and
        // SaveConfig writes the merged result back; RunWithoutSavingDisablesLoadingTheLastDocument
        // shows what follows when the last step never runs.
        settings.Init();
        settings.LoadConfig();
        settings.SaveConfig();
    }

    // Kept so expected paths such as the default bitmap and wave files can be spelled out against
    // the same directory the program was given.
    wxString appDir;
};

TEST_F(Settings, FirstStartSavesTheDefaults)
{
    // With no file to load, every value checked below has to come from Init and reach the file
    // through SaveConfig.
    ASSERT_FALSE(wxFileExists(ConfigFilePath()));
    tvSettings settings;
    StartAndExit(settings);

    struct Case
    {
        const char* key;
        wxString expected;
    };
    // Misc/Ran is 1 because this is the first counted start, RunningProgram is back at 0 because
    // SaveConfig ran, and SoundEvent3 must equal kAbsent because the built-in list holds only the
    // two program events.
    const Case cases[] = {
        {"Files/LastFile", ""},
        {"Files/DocumentDir", ""},
        {"Files/ExportDir", ""},
        {"Misc/UserName", wxGetUserName()},
        {"Misc/FrameStatus", "1"},
        {"Misc/BrowserFilterIndex", "0"},
        {"Misc/ExportFilterIndex", "0"},
        {"Misc/ShowToolTips", "1"},
        {"Misc/LastDocument", ""},
        {"Misc/LoadLastDocument", "1"},
        {"Misc/ShowWelcomeDialog", "1"},
        {"Misc/Ran", "1"},
        {"Misc/ShowTrayIcon", "1"},
        {"Misc/RunningProgram", "0"},
        {"Windows/ShowToolBar", "1"},
        {"Windows/WindowX", "10"},
        {"Windows/WindowY", "10"},
        // No size yet: the frame fits its contents.
        {"Windows/WindowWidth", "-1"},
        {"Windows/WindowHeight", "-1"},
        {"Windows/CaptureWindowX", "200"},
        {"Windows/CaptureWindowY", "200"},
        {"Windows/CaptureWindowWidth", "400"},
        {"Windows/CaptureWindowHeight", "400"},
        {"Windows/PaletteX", "300"},
        {"Windows/PaletteY", "300"},
        {"Windows/PaletteWidth", "400"},
        {"Windows/PaletteHeight", "200"},
        {"Windows/ShowSplashScreen", "0"},
        {"Windows/SmallToolbar", "1"},
        {"Windows/MainSashSize", "200"},
        {"Style/BackgroundStyle", "Colour"},
        {"Style/BackgroundBitmap", appDir + "/Backgrounds/brushedalum.jpg"},
        {"Style/BackgroundColour", "8CACB3"},
        {"Style/EditWindowFont", apFontToString(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))},
        {"Sounds/SoundsEnabled", "0"},
        {"Sounds/SoundEvent1", "Start Program"},
        {"Sounds/SoundFilename1", appDir + "/Sounds/dooropen01.wav"},
        {"Sounds/SoundEnabled1", "1"},
        {"Sounds/SoundEvent2", "Exit Program"},
        {"Sounds/SoundFilename2", appDir + "/Sounds/doorslam01.wav"},
        {"Sounds/SoundEnabled2", "1"},
        {"Sounds/SoundEvent3", kAbsent},
    };
    // Streaming the key into the failure message tells which of the many rows went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(ReadConfigValue(c.key), c.expected) << c.key;
}

// Misc/Ran and Misc/RunningProgram are left out of the table because a start rewrites both, as the
// run-count and unsaved-run tests show.
TEST_F(Settings, EveryKeyRoundTrips)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    // Values unlike the defaults; text with a dollar sign must stay as it is.
    const Case cases[] = {
        {"Files/LastFile", "/work/$HOME/last.mpr"},
        {"Files/DocumentDir", "/pics/My Folder"},
        {"Files/ExportDir", "/exports"},
        {"Misc/UserName", "$USER and friends"},
        {"Misc/FrameStatus", "3"},
        {"Misc/BrowserFilterIndex", "4"},
        {"Misc/ExportFilterIndex", "5"},
        {"Misc/ShowToolTips", "0"},
        {"Misc/LastDocument", "/docs/last.mpr"},
        {"Misc/LoadLastDocument", "0"},
        {"Misc/ShowWelcomeDialog", "0"},
        {"Misc/ShowTrayIcon", "0"},
        {"Windows/ShowToolBar", "0"},
        {"Windows/WindowX", "-20"},
        {"Windows/WindowY", "33"},
        {"Windows/WindowWidth", "801"},
        {"Windows/WindowHeight", "602"},
        {"Windows/CaptureWindowX", "1"},
        {"Windows/CaptureWindowY", "2"},
        {"Windows/CaptureWindowWidth", "3"},
        {"Windows/CaptureWindowHeight", "4"},
        {"Windows/PaletteX", "5"},
        {"Windows/PaletteY", "6"},
        {"Windows/PaletteWidth", "7"},
        {"Windows/PaletteHeight", "8"},
        {"Windows/ShowSplashScreen", "1"},
        {"Windows/SmallToolbar", "0"},
        {"Windows/MainSashSize", "321"},
        {"Style/BackgroundStyle", "Bitmap"},
        {"Style/BackgroundBitmap", "/art/tile.jpg"},
        {"Style/BackgroundColour", "01ABFF"},
        {"Sounds/SoundsEnabled", "1"},
        {"Sounds/SoundEvent1", "Start Program"},
        {"Sounds/SoundFilename1", "/sounds/begin.wav"},
        {"Sounds/SoundEnabled1", "0"},
        {"Sounds/SoundEvent2", "Exit Program"},
        {"Sounds/SoundFilename2", "/sounds/end.wav"},
        {"Sounds/SoundEnabled2", "1"},
    };
    // The file is built from the table itself, so adding a row is enough to cover a new key.
    std::string file;
    wxString group;
    for (const Case& c : cases)
    {
        const wxString key(c.key);
        // A group header is written whenever the part before the slash changes; the rows are
        // grouped, so each header appears once. Example: the first row, "Files/LastFile", writes
        // "[Files]" and then "LastFile=/work/$HOME/last.mpr".
        if (key.BeforeFirst('/') != group)
        {
            group = key.BeforeFirst('/');
            file += "[" + group.utf8_string() + "]\n";
        }
        file += key.AfterFirst('/').utf8_string() + "=" + c.value + "\n";
    }
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), file));

    tvSettings settings;
    StartAndExit(settings);

    for (const Case& c : cases)
        EXPECT_EQ(ReadConfigValue(c.key), c.value) << c.key;
    // The four window keys combine into one rectangle, and the negative WindowX of -20 is kept as
    // it is.
    EXPECT_EQ(settings.m_frameRect, wxRect(-20, 33, 801, 602));
    // The six hex digits are read in pairs: 01 is 1, AB is 171 and FF is 255.
    EXPECT_EQ(settings.m_backgroundColour, wxColour(1, 171, 255));
    // Integer and boolean keys are parsed into their members, not only echoed back into the file.
    EXPECT_EQ(settings.m_frameStatus, 3);
    EXPECT_FALSE(settings.m_showToolBar);
}

TEST_F(Settings, FontRoundTripsThroughItsText)
{
    // The expected text is one to-string(from-string) pass over the literal, so the test compares
    // against that normalized form; only the size 13 and the face name are checked field by field.
    const wxString stored = apFontToString(apStringToFont(wxS("13,74,93,700,1,Serif")));
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Style]\nEditWindowFont=" + stored.utf8_string() + "\n"));

    tvSettings settings;
    StartAndExit(settings);

    EXPECT_EQ(settings.m_editWindowFont.GetPointSize(), 13);
    EXPECT_EQ(settings.m_editWindowFont.GetFaceName(), wxS("Serif"));
    // Saving writes the font back as the same text, so repeated starts do not drift.
    EXPECT_EQ(ReadConfigValue(wxS("Style/EditWindowFont")), stored);
}

TEST_F(Settings, EmptyFontKeepsTheSystemFont)
{
    // An empty value must not replace the font; with no SaveConfig the check is on memory only,
    // against the default GUI font Init puts there.
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Style]\nEditWindowFont=\n"));
    tvSettings settings;
    settings.Init();
    settings.LoadConfig();
    EXPECT_EQ(settings.m_editWindowFont, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

TEST_F(Settings, RunCountGrowsByOnePerStart)
{
    // Each pass is a separate object reading the file the previous pass saved, so the count goes
    // 1, 2, 3 in both m_runCount and Misc/Ran; the first pass starts with no file.
    for (int run = 1; run <= 3; ++run)
    {
        tvSettings settings;
        StartAndExit(settings);
        EXPECT_EQ(settings.m_runCount, run);
        EXPECT_EQ(ReadConfigValue(wxS("Misc/Ran")), wxString::Format(wxS("%d"), run));
    }
}

TEST_F(Settings, RunWithoutSavingDisablesLoadingTheLastDocument)
{
    {
        // LoadConfig on its own already marks the program as running in the file, before any save.
        tvSettings crashed;
        crashed.Init();
        crashed.LoadConfig();
        EXPECT_TRUE(crashed.m_loadLastDocument);
        EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("1"));
        // No SaveConfig: the run ends abruptly.
    }

    // The next start finds RunningProgram=1; the file still lacks LoadLastDocument because the
    // crashed run never saved, yet the member is turned off in memory.
    tvSettings next;
    next.Init();
    next.LoadConfig();
    EXPECT_EQ(ReadConfigValue(wxS("Misc/LoadLastDocument")), kAbsent);
    EXPECT_FALSE(next.m_loadLastDocument);
    // Saving then makes that choice permanent and clears the running mark.
    next.SaveConfig();
    EXPECT_EQ(ReadConfigValue(wxS("Misc/LoadLastDocument")), wxS("0"));
    EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("0"));

    tvSettings clean;
    clean.Init();
    // Set to true before loading so the check shows LoadConfig leaves it on when the file records
    // a clean exit.
    clean.m_loadLastDocument = true;
    // The file is replaced after Init but before LoadConfig, so this load sees LoadLastDocument=1
    // and RunningProgram=0.
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Misc]\nLoadLastDocument=1\nRunningProgram=0\n"));
    clean.LoadConfig();
    EXPECT_TRUE(clean.m_loadLastDocument);
}

TEST_F(Settings, StoredSoundsUpdateBuiltInsAndAppendNewEvents)
{
    // Stored entries are matched to the built-ins by event name, not number: entry 1 names Exit
    // Program and updates the built-in at index 1, entry 2 adds Picture Saved, and SoundEvent3 is
    // missing, so reading stops there.
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Sounds]\n"
                                                "SoundEvent1=Exit Program\n"
                                                "SoundFilename1=/sounds/slam.wav\n"
                                                "SoundEnabled1=0\n"
                                                "SoundEvent2=Picture Saved\n"
                                                "SoundFilename2=/sounds/click.wav\n"
                                                "SoundEvent4=Beyond The Gap\n"
                                                "SoundFilename4=/sounds/gap.wav\n"));
    tvSettings settings;
    StartAndExit(settings);

    // Two built-ins plus Picture Saved; the entry past the gap adds nothing.
    ASSERT_EQ(settings.GetSoundCount(), 3u);
    EXPECT_EQ(settings.GetSound(0)->GetEventName(), wxS("Start Program"));
    EXPECT_EQ(settings.GetSound(1)->GetEventName(), wxS("Exit Program"));
    EXPECT_EQ(settings.GetSound(1)->GetFilename(), wxS("/sounds/slam.wav"));
    EXPECT_FALSE(settings.GetSound(1)->GetEnabled());
    EXPECT_EQ(settings.GetSound(2)->GetEventName(), wxS("Picture Saved"));
    // No SoundEnabled2 was stored, so the appended event comes out enabled.
    EXPECT_TRUE(settings.GetSound(2)->GetEnabled());
    // An index past the end yields nullptr.
    EXPECT_EQ(settings.GetSound(3), nullptr);
    // Name lookup is case-sensitive.
    EXPECT_EQ(settings.GetSound(wxS("exit program")), nullptr);
    EXPECT_EQ(settings.GetSound(wxS("Exit Program")), settings.GetSound(1));

    // Saved by position; keys past the gap are neither read nor removed.
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundEvent1")), wxS("Start Program"));
    // Numbers are reassigned from list order, so Exit Program moves from 1 in the file to 2.
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundEvent2")), wxS("Exit Program"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundFilename2")), wxS("/sounds/slam.wav"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundEnabled2")), wxS("0"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundEvent3")), wxS("Picture Saved"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundFilename3")), wxS("/sounds/click.wav"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundEvent4")), wxS("Beyond The Gap"));
    EXPECT_EQ(ReadConfigValue(wxS("Sounds/SoundFilename4")), wxS("/sounds/gap.wav"));
}

TEST_F(Settings, ThousandsOfSoundEntriesMergeByName)
{
    // 30000 entries naming 10000 events three times each, and the built-in
    // "Exit Program" once on the way.
    const int entries = 30000;
    const int events = 10000;
    const int exitAt = 15000;
    std::string content = "[Sounds]\n";
    for (int number = 1; number <= entries; ++number)
    {
        const std::string n = std::to_string(number);
        // Event names repeat every 10000 numbers: entries 3, 10003 and 20003 all name Event 3, and
        // 10000, 20000 and 30000 name Event 0. Entry 15000 names Exit Program instead, leaving
        // Event 5000 with entries 5000 and 25000 only.
        const std::string name = number == exitAt ? "Exit Program" : "Event " + std::to_string(number % events);
        content += "SoundEvent" + n + "=" + name + "\nSoundFilename" + n + "=/sounds/" + n + ".wav\n" + "SoundEnabled" +
                   n + "=" + std::to_string(number % 2) + "\n";
    }
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), content));
    tvSettings settings;
    settings.Init();
    // Only loading is exercised; the merged list in memory is what gets checked.
    settings.LoadConfig();

    // The built-ins, then each event in the order of its first entry, with
    // the values of its last.
    ASSERT_EQ(settings.GetSoundCount(), static_cast<size_t>(2 + events));
    // Exit Program takes the values of entry 15000: its file, and enabled as 15000 % 2, which is
    // 0.
    EXPECT_EQ(settings.GetSound(1)->GetFilename(), wxS("/sounds/15000.wav"));
    EXPECT_FALSE(settings.GetSound(1)->GetEnabled());
    int wrong = 0;
    // Event first % events first appears at entry first, so it sits at index first + 1 behind the
    // two built-ins, and its last entry is first + 20000. Example: first = 3 gives Event 3 at
    // index 4 with /sounds/20003.wav, enabled because 20003 is odd; first = 10000 gives Event 0.
    for (int first = 1; first <= events; ++first)
    {
        const tvSound& sound = *settings.GetSound(first + 1);
        const int last = first + 2 * events;
        wrong += sound.GetEventName() != wxString::Format(wxS("Event %d"), first % events) ||
                 sound.GetFilename() != wxString::Format(wxS("/sounds/%d.wav"), last) ||
                 sound.GetEnabled() != (last % 2 == 1);
    }
    // Mismatches are counted instead of asserted one by one, so a broken merge reports once rather
    // than thousands of times.
    EXPECT_EQ(wrong, 0);
    // Event 0 is first named by entry 10000, which puts it last, at index events + 1.
    EXPECT_EQ(settings.GetSound(wxS("Event 0")), settings.GetSound(events + 1));
}

TEST_F(Settings, DefaultSoundsLoadTheirWaves)
{
    // The build's real resources folder is used so the default wave files exist.
    wxGetApp().SetAppDir(wxS(TAVOLUX_RESOURCES_DIR));
    tvSettings settings;
    settings.Init();
    settings.LoadConfig();
    ASSERT_EQ(settings.GetSoundCount(), 2u);
    // IsOk after only Init and LoadConfig shows loading the configuration also loads the default
    // waves.
    EXPECT_TRUE(settings.GetSound(0)->IsOk());
    EXPECT_TRUE(settings.GetSound(1)->IsOk());
}

TEST_F(Settings, DamagedFilesStartWithDefaultsAndKeepForeignLines)
{
    struct Case
    {
        const char* name;
        std::string content;
    };
    // Each case is damaged differently: no trailing newline, bytes with no structure, embedded NUL
    // characters (the explicit length keeps them, since the literal would otherwise end at the
    // first NUL), and a single 100000-character value.
    const Case cases[] = {
        {"wrong types", "[Misc]\nFrameStatus=abc\nRan=12abc\nShowToolTips=maybe\n"
                        "[Windows]\nWindowWidth=99999999999999999999\nWindowX= 25 \n"},
        {"truncated", "[Misc]\nFrameStatus=3\n[Windows]\nWindowWidth=7"},
        {"garbage", "\x01\x02\xff\xfe garbage ]]] [[[\n=\n==x\n[Windows\nkey=\x80\x81\n"},
        {"nul bytes", std::string("[Misc]\nRan=\0\0\0\n[Style]\nBackgroundColour=\0\n", 41)},
        {"huge line", "[Misc]\nUserName=" + std::string(100000, 'x') + "\n"},
    };
    for (const Case& c : cases)
    {
        // The newline before the foreign group ends the last line of the truncated file, which is
        // why WindowWidth=7 is read in that case.
        const std::string foreign = "[Custom]\nkeep=me\n";
        ASSERT_TRUE(WriteTextFile(ConfigFilePath(), c.content + "\n" + foreign));

        tvSettings settings;
        // Each case overwrites the file first, so nothing carries over from the previous case.
        StartAndExit(settings);

        // ShowToolTips=maybe in the first case must leave the default, true.
        EXPECT_EQ(settings.m_showToolTips, true) << c.name;
        // Only the truncated file holds a readable width; the overflowing number in the first case
        // leaves the default -1.
        EXPECT_EQ(settings.m_frameRect.width, wxString(c.name) == "truncated" ? 7 : -1) << c.name;
        // A group the program does not know survives the rewrite.
        EXPECT_EQ(ReadConfigValue(wxS("Custom/keep")), wxS("me")) << c.name;
        // RunningProgram back at 0 shows SaveConfig completed despite the damage.
        EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("0")) << c.name;
    }
}

TEST_F(Settings, TextIsUtf8ByteForByte)
{
    // The folder name holds multi-byte sequences, while the latin1 and stray lines hold bytes that
    // do not form valid UTF-8.
    const std::string folder = "/Bilder \xc3\xbcn\xc3\xaf";
    const std::string latin1 = "UserName=J\xf6rg\n";
    const std::string stray = "\x80=\xc3\n";
    struct Case
    {
        const char* name;
        std::string content;
        // Text that is written back exactly.
        std::string kept;
    };
    // An empty kept string matches at position zero, so the second check below only has force for
    // the cases with a damaged line.
    const Case cases[] = {
        {"clean", "[Files]\nDocumentDir=" + folder + "\n", ""},
        {"byte-order mark", "\xef\xbb\xbf[Files]\nDocumentDir=" + folder + "\n", ""},
        {"Latin-1 line before", "[Misc]\n" + latin1 + "[Files]\nDocumentDir=" + folder + "\n", latin1},
        {"Latin-1 line after", "[Files]\nDocumentDir=" + folder + "\n[Misc]\n" + latin1, latin1},
        {"a line of stray bytes", "[Files]\n" + stray + "DocumentDir=" + folder + "\n", stray},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteTextFile(ConfigFilePath(), c.content));
        tvSettings settings;
        settings.Init();
        settings.LoadConfig();
        // The document folder must come out as the same bytes whether the file starts with a
        // byte-order mark or holds unreadable lines elsewhere.
        EXPECT_EQ(settings.m_documentDir.utf8_string(), folder) << c.name;

        settings.SaveConfig();
        const std::string written = ReadTextFile(ConfigFilePath());
        // Saving writes the value back byte for byte.
        EXPECT_NE(written.find("DocumentDir=" + folder + "\n"), std::string::npos) << c.name;
        // A line that is not valid UTF-8 is written back unchanged rather than dropped or
        // re-encoded.
        EXPECT_NE(written.find(c.kept), std::string::npos) << c.name;
    }
}

TEST_F(Settings, FileThatCannotBeReadIsNeverReplaced)
{
    // The superuser reads past permission bits, so the unreadable file this test needs cannot be
    // made.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may read every file";
    const std::string content = "[Misc]\nRan=41\n";
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), content));
    // Mode 0200 leaves the owner write access only: the file exists and could be overwritten, but
    // cannot be read.
    ASSERT_EQ(chmod(ConfigFilePath().fn_str(), 0200), 0);

    tvSettings settings;
    StartAndExit(settings);

    // Read access is restored before reading back; the content must be exactly what was written,
    // so the failed load kept SaveConfig from replacing the file with defaults.
    ASSERT_EQ(chmod(ConfigFilePath().fn_str(), 0600), 0);
    EXPECT_EQ(ReadTextFile(ConfigFilePath()), content);
}

TEST_F(Settings, WrongTypesKeepTheDefaults)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Misc]\nFrameStatus=abc\nRan=twelve\n"
                                                "[Windows]\nWindowX= 25 \nWindowWidth=1e3\n"
                                                "WindowHeight=99999999999999999999\n"));
    tvSettings settings;
    settings.Init();
    settings.LoadConfig();
    // Values that do not parse leave the defaults: FrameStatus stays 1 and the run count ends at
    // 1, as on a first start.
    EXPECT_EQ(settings.m_frameStatus, 1);
    EXPECT_EQ(settings.m_runCount, 1);
    // WindowX " 25 " is accepted despite its spaces, WindowY is absent and keeps 10, and both 1e3
    // and the overflowing height are rejected, leaving -1.
    EXPECT_EQ(settings.m_frameRect, wxRect(25, 10, -1, -1));
}

TEST_F(Settings, GenerateFilenameSkipsExistingFiles)
{
    tvSettings settings;
    // A new object with no last file name proposes names in the application directory, adding the
    // .mpr extension.
    EXPECT_EQ(settings.GenerateFilename(wxS("x")), appDir + wxS("/x.mpr"));

    const wxString folder = MakeTestDir(wxS("projects"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/x.mpr"), ""));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/x1.mpr"), ""));
    // The folder of the last file name, not the file itself, decides where the next name goes.
    settings.m_lastFilename = folder + wxS("/previous.mpr");

    // x.mpr and x1.mpr are taken, so the first free number, 2, is appended.
    EXPECT_EQ(settings.GenerateFilename(wxS("x")), folder + wxS("/x2.mpr"));
    // The proposed name is also stored as the last file name.
    EXPECT_EQ(settings.m_lastFilename, folder + wxS("/x2.mpr"));
    // The next name is proposed in the same folder.
    EXPECT_EQ(settings.GenerateFilename(wxS("y")), folder + wxS("/y.mpr"));
}

TEST_F(Settings, CopyKeepsTheTargetsOwnFieldsAndMergesSounds)
{
    // Real resources are used so the built-in waves can load and their pointers can be compared.
    const wxString openWave = wxS(TAVOLUX_RESOURCES_DIR "/Sounds/dooropen01.wav");
    wxGetApp().SetAppDir(wxS(TAVOLUX_RESOURCES_DIR));

    tvSettings target;
    target.Init(); // Start Program with the open wave, Exit Program with the slam wave
    // LoadSounds gives the target loaded waves, unlike the source, which only runs Init.
    target.LoadSounds();
    // An entry only the target has, to see that Copy keeps it.
    target.m_sounds.push_back(std::make_unique<tvSound>(wxS("Only In Target"), wxS("/t.wav")));
    // These three fields are set on both sides to show which ones Copy leaves alone.
    target.m_frameStatus = 3;
    target.m_lastFilename = wxS("/target/last.mpr");
    target.m_appName = wxS("Target");
    // Kept to check that Copy keeps the very same wave object when the file name does not change.
    wxSound* startWave = target.GetSound(wxS("Start Program"))->GetWave();
    ASSERT_NE(startWave, nullptr);
    ASSERT_NE(target.GetSound(wxS("Exit Program"))->GetWave(), nullptr);

    tvSettings source;
    source.Init();
    // The source's Exit Program names another file and is disabled, so the target's entry must
    // take both and drop its loaded wave.
    source.GetSound(wxS("Exit Program"))->SetFilename(openWave);
    source.GetSound(wxS("Exit Program"))->SetEnabled(false);
    source.m_sounds.push_back(std::make_unique<tvSound>(wxS("Only In Source"), wxS("/s.wav")));
    source.m_frameStatus = 1;
    source.m_lastFilename = wxS("/source/last.mpr");
    source.m_documentDir = wxS("/source/docs");
    source.m_frameRect = wxRect(1, 2, 3, 4);
    source.m_editWindowFont = wxFont(wxFontInfo(17));

    target.Copy(source);

    // The target keeps its frame status, last file name and application name, while the document
    // folder, window rectangle and font come from the source.
    EXPECT_EQ(target.m_frameStatus, 3);
    EXPECT_EQ(target.m_lastFilename, wxS("/target/last.mpr"));
    EXPECT_EQ(target.m_appName, wxS("Target"));
    EXPECT_EQ(target.m_documentDir, wxS("/source/docs"));
    EXPECT_EQ(target.m_frameRect, wxRect(1, 2, 3, 4));
    EXPECT_EQ(target.m_editWindowFont.GetPointSize(), 17);

    // Four entries: the two built-ins matched by name, the target's own entry kept at index 2, and
    // the source's entry appended after it.
    ASSERT_EQ(target.GetSoundCount(), 4u);
    EXPECT_EQ(target.GetSound(2)->GetEventName(), wxS("Only In Target"));
    EXPECT_EQ(target.GetSound(3)->GetEventName(), wxS("Only In Source"));
    EXPECT_EQ(target.GetSound(3)->GetFilename(), wxS("/s.wav"));
    // Same file: the loaded wave stays; another file: it is released.
    EXPECT_EQ(target.GetSound(wxS("Start Program"))->GetWave(), startWave);
    EXPECT_EQ(target.GetSound(wxS("Exit Program"))->GetWave(), nullptr);
    EXPECT_EQ(target.GetSound(wxS("Exit Program"))->GetFilename(), openWave);
    EXPECT_FALSE(target.GetSound(wxS("Exit Program"))->GetEnabled());
    // Waves are never shared.
    EXPECT_EQ(source.GetSound(wxS("Start Program"))->GetWave(), nullptr);
}

// Copy construction and assignment both follow the Copy rules checked in the previous test.
TEST_F(Settings, CopyConstructionAndAssignmentRunCopy)
{
    tvSettings source;
    source.Init();
    source.m_frameStatus = 3;
    source.m_mainSashSize = 99;

    const tvSettings constructed(source);
    EXPECT_EQ(constructed.GetSoundCount(), 2u);
    EXPECT_EQ(constructed.m_mainSashSize, 99);
    // The constructed copy does not take frame status 3 from the source; it holds 1, the value a
    // new object has here.
    EXPECT_EQ(constructed.m_frameStatus, 1);

    tvSettings assigned;
    assigned.m_frameStatus = 2;
    assigned = source;
    // Assignment likewise keeps the target's frame status 2 while the sash size and the sounds
    // come across.
    EXPECT_EQ(assigned.m_frameStatus, 2);
    EXPECT_EQ(assigned.m_mainSashSize, 99);
    EXPECT_EQ(assigned.GetSoundCount(), 2u);
}

} // namespace
