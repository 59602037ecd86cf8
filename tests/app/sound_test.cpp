// Sound-event records and their waves.
#include <gtest/gtest.h>

#include <wx/sound.h>

#include "app/sound.h"
#include "support/testenv.h"

namespace {

// The resource directory macro is joined to the relative path by string-literal concatenation, so
// it has to expand to a narrow string literal.
const wxString kOpenWave = wxS(TAVOLUX_RESOURCES_DIR "/Sounds/dooropen01.wav");
const wxString kSlamWave = wxS(TAVOLUX_RESOURCES_DIR "/Sounds/doorslam01.wav");

TEST(SoundRecord, BuiltInWavesDecode)
{
    // Each bundled wave must both load and report IsOk. The file name is streamed into any failure
    // message so a broken case names its wave.
    for (const wxString& file : {kOpenWave, kSlamWave})
    {
        tvSound sound(wxS("Start Program"), file);
        EXPECT_TRUE(sound.LoadWave()) << file;
        EXPECT_TRUE(sound.IsOk()) << file;
    }
}

TEST(SoundRecord, LoadWaveNeedsAnExistingFileAndNoWaveYet)
{
    // A path under the test home that was never written makes LoadWave fail without creating any
    // wave object, so GetWave stays null.
    tvSound missing(wxS("Start Program"), TestHome() + wxS("/no-such.wav"));
    EXPECT_FALSE(missing.LoadWave());
    EXPECT_EQ(missing.GetWave(), nullptr);
    EXPECT_FALSE(missing.IsOk());

    // A default-constructed record has no file to load, so LoadWave fails, and the record starts
    // out enabled.
    tvSound unnamed;
    EXPECT_FALSE(unnamed.LoadWave());
    EXPECT_TRUE(unnamed.GetEnabled());

    tvSound loaded(wxS("Exit Program"), kSlamWave);
    ASSERT_TRUE(loaded.LoadWave());
    wxSound* first = loaded.GetWave();
    // A second LoadWave on a record that already holds a wave returns false and keeps the same
    // pointer. A false return alone therefore does not mean no wave is loaded.
    EXPECT_FALSE(loaded.LoadWave());
    EXPECT_EQ(loaded.GetWave(), first);
}

TEST(SoundRecord, UndecodableFileLeavesAnInvalidWaveUntilCleared)
{
    const wxString junk = TestHome() + wxS("/junk.wav");
    ASSERT_TRUE(WriteTextFile(junk, "this is not a wave file"));

    tvSound sound(wxS("Start Program"), junk);
    // An undecodable file still leaves a non-null wave that is not ok. Because a wave is then
    // held, a retry fails as well.
    EXPECT_FALSE(sound.LoadWave());
    EXPECT_NE(sound.GetWave(), nullptr);
    EXPECT_FALSE(sound.IsOk());
    EXPECT_FALSE(sound.LoadWave());

    // ClearWave has to come before loading a new file. Otherwise the invalid wave left behind
    // keeps LoadWave returning false.
    sound.ClearWave();
    EXPECT_EQ(sound.GetWave(), nullptr);
    sound.SetFilename(kOpenWave);
    EXPECT_TRUE(sound.LoadWave());
    EXPECT_TRUE(sound.IsOk());
}

TEST(SoundRecord, AssignmentKeepsTheWaveOnlyForTheSameFile)
{
    tvSound target(wxS("Start Program"), kOpenWave);
    ASSERT_TRUE(target.LoadWave());
    wxSound* wave = target.GetWave();

    tvSound sameFile(wxS("Renamed"), kOpenWave);
    sameFile.SetEnabled(false);
    // With the same filename, assignment copies the event name and the enabled flag but keeps the
    // wave already loaded in the target.
    target = sameFile;
    EXPECT_EQ(target.GetWave(), wave);
    EXPECT_EQ(target.GetEventName(), wxS("Renamed"));
    EXPECT_FALSE(target.GetEnabled());

    tvSound otherFile(wxS("Renamed"), kSlamWave);
    // A different filename drops the target's wave to null, so the next LoadWave reads the new
    // file.
    target = otherFile;
    EXPECT_EQ(target.GetWave(), nullptr);
    EXPECT_EQ(target.GetFilename(), kSlamWave);
    EXPECT_TRUE(target.GetEnabled());
}

TEST(SoundRecord, CopiesNeverShareTheWave)
{
    tvSound original(wxS("Exit Program"), kSlamWave);
    original.SetEnabled(false);
    ASSERT_TRUE(original.LoadWave());

    // Copy construction copies the event name, filename and enabled flag but not the wave. The
    // original keeps its loaded wave and the copy starts without one.
    const tvSound copy(original);
    EXPECT_EQ(copy.GetWave(), nullptr);
    EXPECT_EQ(copy.GetEventName(), wxS("Exit Program"));
    EXPECT_EQ(copy.GetFilename(), kSlamWave);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_NE(original.GetWave(), nullptr);
}

} // namespace
