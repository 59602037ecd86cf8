// The context-help button.
#include <gtest/gtest.h>

#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/contexthelp.h"
#include "app/tavolux.h"

namespace {

TEST(ContextHelpButton, AddsButtonAndSpacerWithHelpText)
{
    // Help texts are kept by the help provider the program installs at start.
    delete wxHelpProvider::Set(new wxSimpleHelpProvider);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("dialog"));
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    frame->SetSizer(sizer);

    wxGetApp().GetSettings().m_showToolTips = true;
    apAddContextHelpButton(frame, sizer, wxALL, 5);
    wxGetApp().GetSettings().m_showToolTips = false;
    apAddContextHelpButton(frame, sizer, wxLEFT, 3);

    ASSERT_EQ(sizer->GetItemCount(), 4u);
    const wxString help = wxS("Invokes context-sensitive help for the clicked-on window.");
    for (size_t first : {size_t(0), size_t(2)})
    {
        wxSizerItem* buttonItem = sizer->GetItem(first);
        ASSERT_TRUE(buttonItem->IsWindow());
        wxWindow* button = buttonItem->GetWindow();
        EXPECT_EQ(button->GetId(), wxID_CONTEXT_HELP);
        EXPECT_EQ(button->GetHelpText(), help);
        EXPECT_EQ(buttonItem->GetProportion(), 0);

        wxSizerItem* spacer = sizer->GetItem(first + 1);
        ASSERT_TRUE(spacer->IsSpacer());
        EXPECT_EQ(spacer->GetSpacer(), wxSize(0, 0));
        EXPECT_EQ(spacer->GetFlag() & wxRIGHT, wxRIGHT);
        EXPECT_EQ(spacer->GetBorder(), 10);
    }
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetFlag(), wxALL);
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetBorder(), 5);
    EXPECT_EQ(sizer->GetItem(size_t(2))->GetFlag(), wxLEFT);
    // Tooltips follow the setting.
    EXPECT_NE(sizer->GetItem(size_t(0))->GetWindow()->GetToolTip(), nullptr);
    EXPECT_EQ(sizer->GetItem(size_t(2))->GetWindow()->GetToolTip(), nullptr);

    frame->Destroy();
}

} // namespace
