// The global settings dialog, its two pages and the help book behind them.
#include <dlfcn.h>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sound.h>
#include <wx/stream.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include "support/dialogs.h"
#include "app/mainframe.h"
#include "app/settingsdialog.h"
#include "app/tavolux.h"
#include "support/logcapture.h"
#include "support/testenv.h"

namespace {

// Paths into the build's resources folder; the default Start Program and Exit Program entries use
// these two waves, as PagesShowTheLiveSettings checks.
const wxString kResources = wxS(TAVOLUX_RESOURCES_DIR);
const wxString kOpenWave = kResources + wxS("/Sounds/dooropen01.wav");
const wxString kSlamWave = kResources + wxS("/Sounds/doorslam01.wav");

// wxToolTip has no getter. On GTK it writes the "gtk-enable-tooltips"
// setting, read here through the toolkit libraries the process has loaded.
// (GTK 3 keeps the setting but no longer acts on it.)
int GtkToolTipsSetting()
{
    using GetDefault = void* (*)();
    using GetProperty = void (*)(void*, const char*, ...);
    // RTLD_DEFAULT searches the libraries already loaded in the process, so the test needs no
    // link-time dependency on GTK.
    auto getDefault = reinterpret_cast<GetDefault>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto getProperty = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "g_object_get"));
    // -1 means the setting cannot be read: no GTK in the process, or no default settings object.
    if (!getDefault || !getProperty || !getDefault())
        return -1;
    int value = -1;
    // g_object_get takes pairs of property name and destination, ended by a null pointer.
    getProperty(getDefault(), "gtk-enable-tooltips", &value, nullptr);
    return value;
}

// What a settings dialog looked like when it was run.
struct SeenDialog
{
    // Stays false if the expectation never ran, so a dialog that was not shown fails the check.
    bool shown = false;
    // wxNOT_FOUND until a run records the notebook selection.
    int page = wxNOT_FOUND;
    wxString pageLabel;
    // Recorded so tests can check which window the dialog was parented to.
    wxWindow* parent = nullptr;
};

// Answers a settings dialog run through wxTEST_DIALOG, noting its page.
class ExpectSettingsDialog : public wxExpectModalBase<tvSettingsDialog, ExpectSettingsDialog>
{
public:
    // answer becomes the dialog's modal result, Cancel unless a test asks for another.
    explicit ExpectSettingsDialog(SeenDialog* seen, int answer = wxID_CANCEL) : m_seen(seen), m_answer(answer) {}

protected:
    // Called in place of the real modal run; state is recorded through m_seen because this method
    // is const, and the returned code is what ShowModal hands back to the code under test.
    int OnInvoked(tvSettingsDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->page = dialog->GetNotebook()->GetSelection();
        // The label is read only when a page is selected, since GetPageText needs a valid index.
        if (m_seen->page != wxNOT_FOUND)
            m_seen->pageLabel = dialog->GetNotebook()->GetPageText(m_seen->page);
        m_seen->parent = dialog->GetParent();
        return m_answer;
    }

private:
    // Owned by the test; it must outlive the wxTEST_DIALOG statement that uses this expectation.
    SeenDialog* m_seen;
    int m_answer;
};

// Destroyed top-level windows leave wxTopLevelWindows only once idle processing deletes them, so
// callers run ProcessIdle first.
bool AnySettingsDialogLeft()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (wxDynamicCast(window, tvSettingsDialog))
            return true;
    return false;
}

class SettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // wxHelpProvider::Set returns the previous provider, deleted here; a simple provider is
        // what lets help texts set on controls be read back with GetHelpText.
        delete wxHelpProvider::Set(new wxSimpleHelpProvider);
        wxGetApp().SetAppDir(kResources);
        // Assigning a fresh object follows the Copy rules, which keep existing sound entries, so
        // ClearSounds is needed before Init and LoadSounds rebuild the two built-ins with loaded
        // waves.
        settings = tvSettings();
        settings.ClearSounds();
        settings.Init();
        settings.LoadSounds();
    }

    void TearDown() override
    {
        // The file prompt is static and tooltips are switched for the whole application, so both
        // are put back before the next test; idle processing then deletes the destroyed dialog.
        tvSoundSettingsDialog::SetFilePrompt(tvSoundFilePrompt());
        wxToolTip::Enable(true);
        if (dialog)
            dialog->Destroy();
        wxTheApp->ProcessIdle();
    }

    // The dialog reads the live settings when it is built, so tests change settings first and then
    // call this; any earlier dialog is destroyed.
    tvSettingsDialog* MakeDialog()
    {
        if (dialog)
            dialog->Destroy();
        dialog = new tvSettingsDialog(nullptr);
        return dialog;
    }

    // Runs the dialog modally; actions run inside its loop and must end it.
    int RunModal(const std::function<void()>& actions)
    {
        AllowModalRun allow(dialog);
        // CallAfter holds the actions back until the modal loop is running. If they leave the
        // dialog open, the test fails and the dialog is ended with wxID_ABORT so ShowModal returns
        // instead of waiting.
        dialog->CallAfter([this, actions] {
            actions();
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "the dialog was left open";
                dialog->EndModal(wxID_ABORT);
            }
        });
        return dialog->ShowModal();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; a missing control is reported with its id and null comes back.
    template <typename T>
    T* Control(int id) const
    {
        T* control = wxDynamicCast(dialog->FindWindow(id), T);
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }

    wxString Text(int id) const { return Control<wxTextCtrl>(id)->GetValue(); }

    // A click as the control sends it; it travels up to the page or dialog.
    void Press(int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        // The event object is set so handlers that look at the sender see the button.
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    void Tick(int id, bool checked) { ClickCheckBox(Control<wxCheckBox>(id), checked); }

    // SetSelection sends no event, so the selection event the list would send is built and
    // processed by hand, with the row in SetInt.
    void SelectEvent(int row)
    {
        wxListBox* list = Control<wxListBox>(ID_SOUND_EVENTS);
        list->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, ID_SOUND_EVENTS);
        event.SetEventObject(list);
        event.SetInt(row);
        list->GetEventHandler()->ProcessEvent(event);
    }

    // Answers the sound page's file chooser with the given path, keeping
    // what it was asked.
    void AnswerFilePrompt(const wxString& path)
    {
        // The prompt is static on the page class, so it applies to every dialog made afterwards
        // and promptCount keeps counting across MakeDialog calls until TearDown restores a
        // default-constructed prompt.
        tvSoundSettingsDialog::SetFilePrompt([this, path](const tvSoundFileRequest& request) {
            ++promptCount;
            asked = request;
            return path;
        });
    }

    // A reference to the application's own settings, so the dialog and the test act on the same
    // object.
    tvSettings& settings = wxGetApp().GetSettings();
    tvSettingsDialog* dialog = nullptr;
    int promptCount = 0;
    // The last request handed to the prompt.
    tvSoundFileRequest asked;
};

TEST_F(SettingsDialog, TitleAndPages)
{
    MakeDialog();
    EXPECT_EQ(dialog->GetTitle(), wxS("Tavolux Global Settings"));
    // This extra style is what provides the context help button checked at the end.
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_CONTEXTHELP));

    wxNotebook* notebook = dialog->GetNotebook();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetId(), ID_SETTINGS_NOTEBOOK);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), wxS("General"));
    EXPECT_EQ(notebook->GetPageText(1), wxS("Sounds"));
    EXPECT_EQ(notebook->GetPage(0)->GetId(), ID_GENERAL_SETTINGS);
    EXPECT_EQ(notebook->GetPage(1)->GetId(), ID_SOUND_SETTINGS);
    EXPECT_TRUE(wxDynamicCast(notebook->GetPage(0), tvGeneralSettingsDialog));
    EXPECT_TRUE(wxDynamicCast(notebook->GetPage(1), tvSoundSettingsDialog));
    // A new dialog opens on the General page.
    EXPECT_EQ(notebook->GetSelection(), 0);

    EXPECT_TRUE(wxDynamicCast(dialog->FindWindow(wxID_CONTEXT_HELP), wxContextHelpButton));
}

// Every control with its label and help text, with tooltips on and off.
TEST_F(SettingsDialog, ControlsCarryLabelsHelpAndTooltipsOnlyWhenWanted)
{
    struct Item
    {
        int id;
        const char* label; // null: not a labelled control
        const char* help;
    };
    // One row per control on either page; label is null for the context help button, the text
    // fields and the list, which have no label to compare.
    const Item items[] = {
        {wxID_OK, "&OK", "Confirms the changes on this dialog"},
        {wxID_CANCEL, "&Cancel", "Discards the changes on this dialog"},
        {wxID_HELP, "&Help", "Shows online help for this dialog"},
        {wxID_CONTEXT_HELP, nullptr, "Invokes context-sensitive help for the clicked-on window."},
        {ID_LOAD_LAST_DOCUMENT, "&Load last projects on startup",
         "If checked, the last saved project will be loaded on startup."},
        {ID_SHOW_WELCOME_DIALOG, "Show &welcome dialog on startup",
         "If checked, the Welcome dialog will be shown on startup."},
        {ID_SHOW_TOOLTIPS, "Show &tooltips", "If checked, shows short help messages when you hover over a control."},
        {ID_SOUNDS_ENABLED, "&Enable sound", "Check this to enable sound support, clear to disable sound support."},
        {ID_SOUND_EVENT_NAME, nullptr, "Displays the event name for the selected sound."},
        {ID_SOUND_EVENT_ENABLED, "Enab&le", "Check this to enable the selected event, clear to disable it."},
        {ID_SOUND_FILENAME, nullptr, "Displays the filename for the selected event."},
        {ID_CHOOSE_SOUND_FILE, "...", "Press this to choose a wave filename for the selected event."},
        {ID_PLAY_SOUND, ">", "Press this to hear the sound for the selected event."},
        {ID_SOUND_EVENTS, nullptr, "Select one of these events to preview or edit its sound."},
    };

    // Tooltips are decided from m_showToolTips when the dialog is built, so a new dialog is made
    // for each setting.
    for (bool toolTips : {true, false})
    {
        SCOPED_TRACE(toolTips ? "with tooltips" : "without tooltips");
        settings.m_showToolTips = toolTips;
        MakeDialog();
        for (const Item& item : items)
        {
            wxWindow* window = dialog->FindWindow(item.id);
            ASSERT_NE(window, nullptr) << item.id;
            if (item.label)
            {
                EXPECT_EQ(window->GetLabel(), item.label) << item.id;
            }
            EXPECT_EQ(window->GetHelpText(), item.help) << item.id;
            wxToolTip* tip = window->GetToolTip();
            // With tooltips on, each tooltip carries the same text as the help.
            if (toolTips)
            {
                ASSERT_NE(tip, nullptr) << item.id;
                EXPECT_EQ(tip->GetTip(), item.help) << item.id;
            }
            else
            {
                EXPECT_EQ(tip, nullptr) << item.id;
            }
        }

        // The pages explain themselves but carry no tooltip.
        wxNotebook* notebook = dialog->GetNotebook();
        EXPECT_EQ(notebook->GetPage(0)->GetHelpText(),
                  wxS("The general settings dialog allows you to adjust a variety of settings."));
        EXPECT_EQ(notebook->GetPage(1)->GetHelpText(),
                  wxS("The sound settings dialog allows you to choose and disable the sounds that the program "
                      "uses."));
        EXPECT_EQ(notebook->GetPage(0)->GetToolTip(), nullptr);
        EXPECT_EQ(notebook->GetPage(1)->GetToolTip(), nullptr);
    }

    // The read-only fields cannot be typed into.
    EXPECT_FALSE(Control<wxTextCtrl>(ID_SOUND_EVENT_NAME)->IsEditable());
    // After the loop these checks run on the last dialog, the one built without tooltips.
    EXPECT_FALSE(Control<wxTextCtrl>(ID_SOUND_FILENAME)->IsEditable());
}

// Both pages get the room their controls need, and no button is too narrow
// to show its label.
TEST_F(SettingsDialog, EveryControlFitsOnItsPage)
{
    MakeDialog();
    dialog->Show();
    // WaitFor polls until the window is on screen, so sizes and positions are the ones the toolkit
    // laid out.
    ASSERT_TRUE(WaitFor([this] { return dialog->IsShownOnScreen(); }));

    wxNotebook* notebook = dialog->GetNotebook();
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
    {
        SCOPED_TRACE(notebook->GetPageText(i).utf8_string());
        notebook->SetSelection(i);
        wxWindow* page = notebook->GetPage(i);
        // A page gets its final size only once it is shown, hence the second wait after switching.
        ASSERT_TRUE(WaitFor([page] { return page->IsShownOnScreen(); }));
        // Child rectangles are relative to the page, so the client size placed at the origin is
        // the room they must fit in.
        const wxRect room(page->GetClientSize());
        for (wxWindow* child : page->GetChildren())
        {
            EXPECT_TRUE(room.Contains(child->GetRect())) << child->GetId() << " " << child->GetLabel();
            if (wxDynamicCast(child, wxButton))
            {
                // A button narrower than its best size would cut off its label.
                EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << child->GetLabel();
            }
        }
    }
}

TEST_F(SettingsDialog, PagesShowTheLiveSettings)
{
    // The settings are changed before the dialog is built, and Start Program is disabled, so the
    // check boxes must reflect these values rather than the defaults.
    settings.m_loadLastDocument = false;
    settings.m_showWelcomeDialog = true;
    settings.m_showToolTips = false;
    settings.m_soundsEnabled = true;
    settings.GetSound(0)->SetEnabled(false);
    MakeDialog();

    EXPECT_FALSE(Control<wxCheckBox>(ID_LOAD_LAST_DOCUMENT)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(ID_SHOW_WELCOME_DIALOG)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(ID_SHOW_TOOLTIPS)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(ID_SOUNDS_ENABLED)->GetValue());

    wxListBox* list = Control<wxListBox>(ID_SOUND_EVENTS);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), wxS("Start Program"));
    EXPECT_EQ(list->GetString(1), wxS("Exit Program"));
    // The first event is selected on opening and its name, file and enabled state fill the fields.
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Text(ID_SOUND_EVENT_NAME), wxS("Start Program"));
    EXPECT_EQ(Text(ID_SOUND_FILENAME), kOpenWave);
    EXPECT_FALSE(Control<wxCheckBox>(ID_SOUND_EVENT_ENABLED)->GetValue());

    SelectEvent(1);
    EXPECT_EQ(Text(ID_SOUND_EVENT_NAME), wxS("Exit Program"));
    EXPECT_EQ(Text(ID_SOUND_FILENAME), kSlamWave);
    EXPECT_TRUE(Control<wxCheckBox>(ID_SOUND_EVENT_ENABLED)->GetValue());
    // The end of a long path stays in view.
    wxTextCtrl* filename = Control<wxTextCtrl>(ID_SOUND_FILENAME);
    EXPECT_EQ(filename->GetInsertionPoint(), filename->GetLastPosition());

    // Enabling an event reaches the live settings at once.
    Tick(ID_SOUND_EVENT_ENABLED, false);
    EXPECT_FALSE(settings.GetSound(1)->GetEnabled());
    // Row 0 keeps the disabled state it was given, so only the selected entry changes.
    EXPECT_FALSE(settings.GetSound(0)->GetEnabled());
    Tick(ID_SOUND_EVENT_ENABLED, true);
    EXPECT_TRUE(settings.GetSound(1)->GetEnabled());
}

TEST_F(SettingsDialog, OkWritesTheCheckBoxesAndSwitchesTooltips)
{
    // Sounds start disabled so ticking the box gives a visible change.
    settings.m_soundsEnabled = false;
    MakeDialog();
    const int result = RunModal([this] {
        Tick(ID_LOAD_LAST_DOCUMENT, false);
        Tick(ID_SHOW_WELCOME_DIALOG, false);
        Tick(ID_SHOW_TOOLTIPS, false);
        Tick(ID_SOUNDS_ENABLED, true);
        // Check boxes wait for OK.
        EXPECT_TRUE(settings.m_loadLastDocument);
        EXPECT_TRUE(settings.m_showToolTips);
        EXPECT_FALSE(settings.m_soundsEnabled);
        // OK is the only way out of the modal loop here; the ticked values reach the settings only
        // at this point.
        Press(wxID_OK);
    });

    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(settings.m_loadLastDocument);
    EXPECT_FALSE(settings.m_showWelcomeDialog);
    EXPECT_FALSE(settings.m_showToolTips);
    EXPECT_TRUE(settings.m_soundsEnabled);
    // 0 shows the choice switched tooltips off for the whole toolkit, not just for this dialog.
    EXPECT_EQ(GtkToolTipsSetting(), 0);

    // The next dialog sets no tooltips; ticking the box again brings them
    // back for the whole application.
    MakeDialog();
    EXPECT_EQ(Control<wxButton>(wxID_OK)->GetToolTip(), nullptr);
    EXPECT_EQ(Control<wxCheckBox>(ID_SHOW_TOOLTIPS)->GetToolTip(), nullptr);
    EXPECT_EQ(RunModal([this] {
                  Tick(ID_SHOW_TOOLTIPS, true);
                  Press(wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(settings.m_showToolTips);
    EXPECT_EQ(GtkToolTipsSetting(), 1);
}

// Cancel and the close box put back everything the pages changed, and a wave
// whose file name reverts is released, not reloaded.
TEST_F(SettingsDialog, CancelOrCloseRestoresTheSettings)
{
    struct Way
    {
        const char* name;
        std::function<void(tvSettingsDialog*)> leave;
    };
    // Both ways out must report wxID_CANCEL; the close box goes through Close, which a wxDialog
    // turns into a Cancel.
    const Way ways[] = {
        {"Cancel",
         [this](tvSettingsDialog*) {
             Press(wxID_CANCEL);
         }},
        {"close box",
         [](tvSettingsDialog* d) {
             d->Close();
         }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        settings.m_loadLastDocument = true;
        // Pointers into the live list, to check afterwards that the same entries were restored in
        // place rather than replaced.
        tvSound* start = settings.GetSound(wxS("Start Program"));
        tvSound* exit = settings.GetSound(wxS("Exit Program"));
        ASSERT_TRUE(start->IsOk());
        ASSERT_TRUE(exit->IsOk());
        wxSound* startWave = start->GetWave();

        AnswerFilePrompt(kOpenWave);
        MakeDialog();
        // The chooser answers with the open wave, so Exit Program is switched to another file,
        // loaded and disabled before leaving.
        const int result = RunModal([&] {
            SelectEvent(1);
            Press(ID_CHOOSE_SOUND_FILE);
            Tick(ID_SOUND_EVENT_ENABLED, false);
            Tick(ID_LOAD_LAST_DOCUMENT, false);
            // The sound page works on the live entry straight away.
            EXPECT_EQ(exit->GetFilename(), kOpenWave);
            EXPECT_TRUE(exit->IsOk());
            EXPECT_FALSE(exit->GetEnabled());
            EXPECT_EQ(Text(ID_SOUND_FILENAME), kOpenWave);
            way.leave(dialog);
        });

        EXPECT_EQ(result, wxID_CANCEL);
        ASSERT_EQ(settings.GetSoundCount(), 2u);
        // Same object at index 1, with file name, enabled state and the load-last check box all
        // back as they were.
        EXPECT_EQ(settings.GetSound(1), exit);
        EXPECT_EQ(exit->GetFilename(), kSlamWave);
        EXPECT_EQ(exit->GetWave(), nullptr);
        EXPECT_TRUE(exit->GetEnabled());
        EXPECT_TRUE(settings.m_loadLastDocument);
        // An entry nobody touched keeps its wave.
        EXPECT_EQ(start->GetWave(), startWave);

        // The restored entry has no wave, so it is loaded again for the next pass, whose IsOk
        // assertion needs it.
        exit->LoadWave();
    }
}

TEST_F(SettingsDialog, ChoosingAFileAsksInTheEventsFolder)
{
    MakeDialog();
    SelectEvent(1);
    AnswerFilePrompt(kOpenWave);
    Press(ID_CHOOSE_SOUND_FILE);
    // The request is derived from the current file: its folder, its name, and its extension turned
    // into the filter.
    ASSERT_EQ(promptCount, 1);
    EXPECT_EQ(asked.title, wxS("Choose a sound file"));
    EXPECT_EQ(asked.folder, kResources + wxS("/Sounds"));
    EXPECT_EQ(asked.defaultFile, wxS("doorslam01.wav"));
    EXPECT_EQ(asked.extension, wxS("wav"));
    EXPECT_EQ(asked.wildcard, wxS("*.wav"));

    // Without a file the chooser opens in the bundle's sounds folder.
    tvSound* exit = settings.GetSound(1);
    // An empty file name and no wave leave the chooser no file to start from.
    exit->SetFilename(wxString());
    exit->ClearWave();
    // A new dialog so the page shows the emptied entry.
    MakeDialog();
    SelectEvent(1);
    Press(ID_CHOOSE_SOUND_FILE);
    // The count carries on from the first request because the prompt was set only once.
    ASSERT_EQ(promptCount, 2);
    EXPECT_EQ(asked.folder, kResources + wxS("/Sounds"));
    EXPECT_EQ(asked.defaultFile, wxString());
    // The answer is applied and its wave loaded straight away.
    EXPECT_EQ(exit->GetFilename(), kOpenWave);
    EXPECT_TRUE(exit->IsOk());
}

TEST_F(SettingsDialog, ChoosingNothingOrAMissingFileChangesNothing)
{
    // gone.wav is not created; the empty answer stands for the chooser being dismissed.
    const wxString missing = TestHome() + wxS("/gone.wav");
    for (const wxString& answer : {wxString(), missing})
    {
        SCOPED_TRACE(answer.utf8_string());
        MakeDialog();
        SelectEvent(1);
        tvSound* exit = settings.GetSound(1);
        wxSound* wave = exit->GetWave();
        AnswerFilePrompt(answer);
        Press(ID_CHOOSE_SOUND_FILE);
        // Neither answer touches the file name, the loaded wave object or the field.
        EXPECT_EQ(exit->GetFilename(), kSlamWave);
        EXPECT_EQ(exit->GetWave(), wave);
        EXPECT_EQ(Text(ID_SOUND_FILENAME), kSlamWave);
    }
}

TEST_F(SettingsDialog, WithoutSoundEntriesTheEventControlsStayEmptyAndInert)
{
    // With an empty list nothing can be selected.
    settings.ClearSounds();
    AnswerFilePrompt(kOpenWave);
    MakeDialog();

    wxListBox* list = Control<wxListBox>(ID_SOUND_EVENTS);
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Text(ID_SOUND_EVENT_NAME), wxString());
    EXPECT_EQ(Text(ID_SOUND_FILENAME), wxString());
    EXPECT_FALSE(Control<wxCheckBox>(ID_SOUND_EVENT_ENABLED)->GetValue());

    // With no row selected, choosing, ticking and playing do nothing: the prompt is not called and
    // no entry is created.
    Press(ID_CHOOSE_SOUND_FILE);
    Tick(ID_SOUND_EVENT_ENABLED, true);
    Press(ID_PLAY_SOUND);
    EXPECT_EQ(promptCount, 0);
    EXPECT_EQ(settings.GetSoundCount(), 0u);
    EXPECT_EQ(Text(ID_SOUND_FILENAME), wxString());
}

// The machine running the tests may have no audio device: the play button
// must come back all the same.
TEST_F(SettingsDialog, PlayLoadsTheWaveWhenNeededAndReturns)
{
    // The file exists but its content is not a wave, so loading it must fail.
    const wxString junk = TestHome() + wxS("/junk.wav");
    ASSERT_TRUE(WriteTextFile(junk, "not a wave"));
    tvSound* start = settings.GetSound(0);
    tvSound* exit = settings.GetSound(1);
    // Both waves are released so Play has to load them itself.
    start->ClearWave();
    exit->ClearWave();
    exit->SetFilename(junk);

    MakeDialog();
    // Row 0 is selected on opening, so this plays Start Program and loads its wave on demand.
    Press(ID_PLAY_SOUND);
    ASSERT_NE(start->GetWave(), nullptr);
    EXPECT_TRUE(start->IsOk());
    wxSound* wave = start->GetWave();
    // A second press reuses the wave already loaded.
    Press(ID_PLAY_SOUND);
    EXPECT_EQ(start->GetWave(), wave);

    SelectEvent(1);
    Press(ID_PLAY_SOUND);
    // The junk file fails to load and leaves IsOk false.
    EXPECT_FALSE(exit->IsOk());
}

TEST_F(SettingsDialog, ShowSettingsDialogOpensOnTheNamedPage)
{
    wxFrame* top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
    // The top window is where ShowSettingsDialog is expected to parent its dialog.
    wxGetApp().SetTopWindow(top);

    struct Case
    {
        const char* label;
        int page;
    };
    // The label must match a page text exactly; lower-case, empty and unknown labels fall back to
    // General.
    const Case cases[] = {{"Sounds", 1}, {"General", 0}, {"", 0}, {"sounds", 0}, {"Nonsense", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SeenDialog seen;
        // wxTEST_DIALOG runs the call with the expectation answering the modal dialog in place of
        // a user.
        wxTEST_DIALOG(settings.ShowSettingsDialog(wxString::FromUTF8(c.label)), ExpectSettingsDialog(&seen));
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.page, c.page);
        EXPECT_EQ(seen.parent, top);
        // Idle processing deletes a destroyed dialog, after which none may be left, so
        // ShowSettingsDialog disposes of its dialog itself.
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(AnySettingsDialogLeft());
    }

    wxGetApp().SetTopWindow(nullptr);
    top->Destroy();
}

// The main frame's settings command and its menu item.
TEST_F(SettingsDialog, SettingsCommandOpensTheGeneralPage)
{
    apMainFrame* frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(500, 400), wxDEFAULT_FRAME_STYLE);
    wxGetApp().SetTopWindow(frame);

    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_SETTINGS);
    ASSERT_NE(item, nullptr);
    // wxMenuItem::GetAccel returns a new object the caller owns, hence the unique_ptr.
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
    // Ctrl plus comma opens the settings.
    EXPECT_EQ(accel->GetKeyCode(), ',');

    SeenDialog seen;
    // The command is sent as the menu would send it; the dialog is answered with OK.
    wxTEST_DIALOG(frame->ProcessCommand(ID_SETTINGS), ExpectSettingsDialog(&seen, wxID_OK));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.pageLabel, wxS("General"));
    EXPECT_EQ(seen.parent, frame);

    wxGetApp().SetTopWindow(nullptr);
    frame->Destroy();
}

// ---------------------------------------------------------------------------
// The help book, as the started program has it.

apMainFrame* MainFrame()
{
    // Null when there is no top window or it is not the main frame.
    return wxDynamicCast(wxGetApp().GetTopWindow(), apMainFrame);
}

wxString ReadUrl(const wxString& url)
{
    // wxFileSystem opens both plain paths and locations inside the book's archive.
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(url));
    // An empty result doubles as "cannot open", which the callers rely on since a real page has
    // content.
    if (!file)
        return wxString();
    // Lines are decoded as UTF-8; the separators only affect word reads, not ReadLine.
    wxTextInputStream text(*file->GetStream(), wxS(" \t"), wxConvUTF8);
    wxString content;
    while (!file->GetStream()->Eof())
        content += text.ReadLine() + wxS("\n");
    return content;
}

// A page location without its "#anchor" (but with any "#zip:").
wxString WithoutAnchor(const wxString& url)
{
    // Example: "book.htb#zip:general.html#opts" loses "#opts", while "book.htb#zip:general.html"
    // is kept because its tail holds a colon, and a location without '#' comes back whole because
    // AfterLast then returns the full string.
    const wxString tail = url.AfterLast('#');
    return tail != url && !tail.Contains(wxS(":")) ? url.BeforeLast('#') : url;
}

class HelpBook : public ::testing::Test
{
protected:
    // Closes the frame that Start created, then lets idle processing delete it.
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        if (MainFrame())
            MainFrame()->Close(true);
        wxTheApp->ProcessIdle();
    }

    // Starts the program with its resources in folder.
    void Start(const wxString& folder)
    {
        // The environment variable tells OnInit where the resources are; OnInit is then run
        // directly on the test's application object.
        wxSetEnv(wxS("TAVOLUXDIR"), folder);
        ASSERT_TRUE(wxGetApp().OnInit());
        ASSERT_NE(MainFrame(), nullptr);
        help = wxGetApp().GetHelpController();
        ASSERT_NE(help, nullptr);
    }

    // UpdateWindowUI runs the update-UI handlers first, so the menu's enabled state is current
    // when read.
    bool ContentsEnabled()
    {
        MainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return MainFrame()->GetMenuBar()->IsEnabled(wxID_HELP_CONTENTS);
    }

    wxHtmlHelpController* help = nullptr;
    tvSettingsDialog* dialog = nullptr;
};

TEST_F(HelpBook, StartUpLoadsTheBookWithItsSections)
{
    Start(kResources);
    wxHtmlHelpData* data = help->GetHelpData();
    // Exactly one book is loaded.
    ASSERT_EQ(data->GetBookRecArray().GetCount(), 1u);
    EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), wxS("Tavolux Help"));
    EXPECT_TRUE(ContentsEnabled());

    // Each section describes every option of its page.
    struct Section
    {
        const char* title;
        std::vector<const char*> mentions;
    };
    // The sound section must show ">" as "&gt;" because the page is read as HTML source.
    const Section sections[] = {
        {"General settings dialog",
         {"Load last projects on startup", "Show welcome dialog on startup", "Show tooltips"}},
        {"Sound settings dialog", {"Enable sound", "Events", "Event name", "Enable", "Filename", "&gt;"}},
    };
    for (const Section& section : sections)
    {
        SCOPED_TRACE(section.title);
        // FindPageByName gives an empty location when no section has that name.
        const wxString url = data->FindPageByName(wxString::FromUTF8(section.title));
        ASSERT_FALSE(url.empty());
        const wxString page = ReadUrl(url);
        EXPECT_NE(page.Find(wxS("<title>") + wxString::FromUTF8(section.title) + wxS("</title>")), wxNOT_FOUND);
        for (const char* mention : section.mentions)
            EXPECT_NE(page.Find(wxString::FromUTF8(mention)), wxNOT_FOUND) << mention;
    }

    // No entry of the contents or the index points at a missing page.
    size_t entries = 0;
    // Both the contents and the index are walked, and entries counts them all.
    for (const wxHtmlHelpDataItems* items : {&data->GetContentsArray(), &data->GetIndexArray()})
        for (size_t i = 0; i < items->size(); ++i, ++entries)
            EXPECT_FALSE(ReadUrl(WithoutAnchor((*items)[i].GetFullPath())).empty()) << (*items)[i].name;
    // More than ten entries keeps an empty or near-empty book from passing the loop vacuously.
    EXPECT_GT(entries, 10u);
}

// A missing or damaged book is no reason to bother the user at start-up.
TEST_F(HelpBook, ProgramStartsQuietlyWithoutAUsableBook)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no book at all
    };
    const Case cases[] = {{"missing", nullptr}, {"damaged", "this is not a zip file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString bundle = MakeTestDir(wxS("bundle"));
        if (c.content)
        {
            // The damaged book goes into bundle/../Resources, which is removed at the end of each
            // case so the next one starts without it.
            ASSERT_TRUE(WriteTextFile(bundle + wxS("/../Resources/tavolux.htb"), c.content));
        }

        {
            LogCapture log;
            Start(bundle);
            // Flushing pushes buffered messages to the capture before it is checked; no warning or
            // error may appear.
            wxLog::FlushActive();
            EXPECT_EQ(log.AtLeast(wxLOG_Warning), std::vector<wxString>());
        }
        EXPECT_TRUE(help->GetHelpData()->GetBookRecArray().IsEmpty());
        // With no book the Contents command is disabled.
        EXPECT_FALSE(ContentsEnabled());

        // The frame is closed and the folder removed so the next case starts from scratch.
        MainFrame()->Close(true);
        wxTheApp->ProcessIdle();
        wxFileName::Rmdir(bundle + wxS("/../Resources"), wxPATH_RMDIR_RECURSIVE);
    }
}

TEST_F(HelpBook, HelpButtonShowsTheSectionOfTheSelectedPage)
{
    Start(kResources);
    dialog = new tvSettingsDialog(MainFrame());

    struct Case
    {
        int page;
        const char* title;
        const char* file;
    };
    // Sounds first, then General, so the second click also has to switch the shown section.
    const Case cases[] = {{1, "Sound settings dialog", "sounds.html"}, {0, "General settings dialog", "general.html"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        dialog->GetNotebook()->SetSelection(c.page);
        wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
        // The click is processed at the dialog, which must pick the section of the selected page.
        dialog->ProcessWindowEvent(click);

        ASSERT_NE(help->GetFrame(), nullptr);
        EXPECT_TRUE(help->GetFrame()->IsShown());
        wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
        EXPECT_TRUE(page->GetOpenedPage().EndsWith(c.file)) << page->GetOpenedPage();
        // Rendered as a page, not shown as source text.
        EXPECT_EQ(page->GetOpenedPageTitle(), c.title);
        // A literal "<h2>" in the page's text would mean the source was shown instead of rendered.
        EXPECT_EQ(page->ToText().Find(wxS("<h2>")), wxNOT_FOUND);
    }
    help->GetFrame()->Close(true);
    wxTheApp->ProcessIdle();
    // Closing the help frame makes the controller drop it.
    EXPECT_EQ(help->GetFrame(), nullptr);

    // Once the frame has dropped the controller, Help does nothing.
    wxGetApp().ClearHelpController();
    // After ClearHelpController, a Help click must open no new top-level window.
    const size_t windows = wxTopLevelWindows.size();
    wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
    dialog->ProcessWindowEvent(click);
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
}

} // namespace
