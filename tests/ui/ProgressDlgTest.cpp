// The progress dialog with scripted jobs: what the worker sets reaches the controls, Cancel only
// raises the flag, nothing but the job's end closes the dialog.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dialogs/ProgressDlg.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinThread.h"
#include "res/Resource.h"
#include "tests/ui/ScriptedJob.h"

namespace {

using uitest::ScriptedJob;
using uitest::WaitOnWorker;

// Runs the read on the UI thread through ui::Sync, since the widget belongs to that thread and the
// tests call this from the worker. The result is the widget's own value on the scale up to kScale,
// not the position the job set.
int ShownBarValue(CProgressDlg& dialog)
{
    return ui::Sync([&] { return static_cast<QProgressBar*>(dialog.m_progress.GetWidget())->value(); });
}

TEST(ProgressDlgTest, TextsAndProgressFromTheWorkerReachTheControls)
{
    std::string line1, line2;
    // The start values differ from the expected ones, so a GetRange or a bar read that wrote
    // nothing would fail the test.
    uint32_t lower = 1, upper = 1;
    int shown = -1;
    CProgressDlg dialog;
    // The script captures the test's locals by reference. That holds because DoModal does not
    // return before the job has ended, and the test reads them only afterwards.
    ScriptedJob job([&](IStatusLine* first, IStatusLine* second, IProgressBar* progress, CancelFlag*) {
        first->SetText("Poly to Mono");
        second->SetText("take_1.wav\tChannel 3");
        // Beyond the signed 32-bit range: the bar must still stand half way.
        progress->SetRange(0, 4'000'000'000u);
        // 2'000'000'000 of 4'000'000'000 is one half, so the widget must stand at kScale / 2.
        progress->SetPos(2'000'000'000u);
        line1 = dialog.m_statusLine1.GetWindowText();
        line2 = dialog.m_statusLine2.GetWindowText();
        dialog.m_progress.GetRange(lower, upper);
        shown = ShownBarValue(dialog);
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(job.runs, 1);
    // ScriptedJob starts this flag as true, so false shows both that the job ran and that it ran
    // on another thread.
    EXPECT_FALSE(job.ranOnUiThread);
    EXPECT_EQ(line1, "Poly to Mono");
    EXPECT_EQ(line2, "take_1.wav\tChannel 3");
    EXPECT_EQ(lower, 0u);
    EXPECT_EQ(upper, 4'000'000'000u);
    EXPECT_EQ(shown, CProgressCtrl::kScale / 2);
}

TEST(ProgressDlgTest, StartsWithEmptyLinesAndAnEmptyBarOfRangeZeroToOne)
{
    std::string line1 = "?", line2 = "?";
    // Nines and question marks are values the dialog must overwrite; zeros or empty strings here
    // would pass without any read.
    uint32_t lower = 9, upper = 9, position = 9;
    int shown = -1;
    CProgressDlg dialog;
    ScriptedJob job([&](IStatusLine*, IStatusLine*, IProgressBar*, CancelFlag*) {
        line1 = dialog.m_statusLine1.GetWindowText();
        line2 = dialog.m_statusLine2.GetWindowText();
        dialog.m_progress.GetRange(lower, upper);
        position = dialog.m_progress.GetPos();
        shown = ShownBarValue(dialog);
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(line1, "");
    EXPECT_EQ(line2, "");
    EXPECT_EQ(lower, 0u);
    EXPECT_EQ(upper, 1u);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(shown, 0);
}

TEST(ProgressDlgTest, ClosesByItselfWithResultZeroAlsoWithoutAJob)
{
    CProgressDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 0);
    // The widget is gone once DoModal returns, although the dialog object lives on. That is why
    // the other tests read the controls from inside the job.
    EXPECT_EQ(dialog.GetWidget(), nullptr);
}

// What the user does while the job runs, and the cancel flag that it must leave.
struct UserAction {
    const char* name;
    // Called on the UI thread while the dialog is open and the job is still running.
    std::function<void(CProgressDlg&)> act;
    // Checked during the run and again after closing. It is 0 for an action that must leave the
    // job alone and 1 for any use of Cancel, however often repeated.
    int expectedFlag;
};

void PrintTo(const UserAction& action, std::ostream* out)
{
    *out << action.name;
}

class ProgressDlgUserActionTest : public testing::TestWithParam<UserAction> {};

TEST_P(ProgressDlgUserActionTest, OnlyCancelRaisesTheFlagAndNothingEndsTheRunningDialog)
{
    const UserAction& action = GetParam();
    // Atomic because the UI thread sets it and the worker polls it.
    std::atomic<bool> done{false};
    bool openAfterAction = false, cancelStillEnabled = false;
    int flagWhileRunning = -1;
    CProgressDlg dialog;
    ScriptedJob job([&](IStatusLine*, IStatusLine*, IProgressBar*, CancelFlag* cancel) {
        // The action has to run on the UI thread while RunConvert is still active. The worker
        // waits for it below, so the job's own end cannot be what closes the dialog, and the
        // captured locals stay alive.
        ui::test::Post([&] {
            action.act(dialog);
            openAfterAction = dialog.IsWindowVisible() && dialog.GetWidget() != nullptr;
            cancelStillEnabled = dialog.GetDlgItem(IDC_BUTTON_CANCEL)->IsWindowEnabled();
            // Must come last: once it is set the worker may return and the dialog may close, which
            // would spoil the two checks above.
            done = true;
        });
        WaitOnWorker(done);
        flagWhileRunning = cancel->load();
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_TRUE(openAfterAction);
    EXPECT_TRUE(cancelStillEnabled);
    EXPECT_EQ(flagWhileRunning, action.expectedFlag);
    EXPECT_EQ(dialog.m_cancel.load(), action.expectedFlag);
}

// Looks the button up at the time of the click, because the table of actions is built before any
// dialog exists.
CWnd& CancelButton(CProgressDlg& dialog)
{
    return *dialog.GetDlgItem(IDC_BUTTON_CANCEL);
}

// Each name becomes the suffix of a test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, ProgressDlgUserActionTest,
    testing::Values(UserAction{"Escape", [](CProgressDlg& d) { ui::test::PressKey(d, VK_ESCAPE); }, 0},
                    UserAction{"WindowSystemClose", [](CProgressDlg& d) { ui::test::CloseByWindowSystem(d); }, 0},
                    UserAction{"AltF4", [](CProgressDlg& d) { ui::test::PressKey(d, VK_F4); }, 0},
                    UserAction{"EnterWithoutFocusOnCancel",
                               [](CProgressDlg& d) {
                                   // Takes the focus away from Cancel, which has it when the
                                   // dialog opens, as the focused-key cases below rely on.
                                   d.SetFocus();
                                   ui::test::PressKey(d, VK_RETURN);
                               },
                               0},
                    UserAction{"EnterOnFocusedCancel", [](CProgressDlg&) { ui::test::PressKeyInFocus(VK_RETURN); }, 1},
                    UserAction{"SpaceOnFocusedCancel", [](CProgressDlg&) { ui::test::PressKeyInFocus(VK_SPACE); }, 1},
                    UserAction{"ClickCancel", [](CProgressDlg& d) { ui::test::Click(CancelButton(d)); }, 1},
                    UserAction{"ClickCancelThreeTimes",
                               [](CProgressDlg& d) {
                                   // The flag must still read 1, not 3: it is raised, not counted.
                                   for (int i = 0; i < 3; ++i) ui::test::Click(CancelButton(d));
                               },
                               1}),
    [](const testing::TestParamInfo<UserAction>& param) { return std::string(param.param.name); });

TEST(ProgressDlgTest, MessageBoxRaisedByTheWorkerIsAnsweredByTheTestHook)
{
    ui::test::MessageBoxRecorder boxes;
    // Queued before DoModal, which blocks until the job has received its answer.
    boxes.QueueAnswer(IDCANCEL);
    int answer = 0;
    CProgressDlg dialog;
    ScriptedJob job([&](IStatusLine*, IStatusLine*, IProgressBar*, CancelFlag*) {
        answer = AfxMessageBox("take_1.wav exists already. Overwrite?", MB_OKCANCEL);
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(answer, IDCANCEL);
    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "take_1.wav exists already. Overwrite?");
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(requests[0].buttons, MessageBoxButtons::OkCancel);
    EXPECT_TRUE(requests[0].raisedOffUiThread);
    // AfxMessageBox is given no window, yet the running dialog is expected as the box's owner.
    EXPECT_EQ(requests[0].owner, &dialog);
}

TEST(ProgressDlgTest, AWorkerThatCannotStartIsReportedAndTheDialogCloses)
{
    ui::test::MessageBoxRecorder boxes;
    // Stays on until it is switched off again, so that happens right after DoModal and before the
    // checks; otherwise later tests in this program could not start their workers.
    ui::SetThreadStartFailsForTesting(true);
    ScriptedJob job([](IStatusLine*, IStatusLine*, IProgressBar*, CancelFlag*) {});
    CProgressDlg dialog;
    dialog.SetJob(&job);

    const INT_PTR result = dialog.DoModal();
    ui::SetThreadStartFailsForTesting(false);

    // The result is the same 0 as after a normal run, so only the message box and the run count
    // tell the failure apart.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(job.runs, 0);
    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Could not start the conversion.");
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
}

}  // namespace
