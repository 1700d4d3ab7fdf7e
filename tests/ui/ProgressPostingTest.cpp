// The progress dialog under a chatty job: texts and positions never make the worker wait, the
// last ones stand on the controls when the dialog closes, and Cancel still stops the real split
// job before its next block.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/ProgressDlg.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiThread.h"
#include "polytomono/SplitJob.h"
#include "res/Resource.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"
#include "tests/ui/ScriptedJob.h"

namespace {

using uitest::ScriptedJob;
using uitest::WaitOnWorker;

// What the controls show once the dialog has handled the worker's close request.
struct Shown {
    std::string line1, line2;
    int bar = -1;
};

class WatchedProgressDlg : public CProgressDlg {
public:
    void OnClose() override
    {
        CProgressDlg::OnClose();
        if (GetWidget() == nullptr) return;
        shown.line1 = m_statusLine1.GetWindowText();
        shown.line2 = m_statusLine2.GetWindowText();
        shown.bar = static_cast<QProgressBar*>(m_progress.GetWidget())->value();
    }
    Shown shown;
};

constexpr int kUpdates = 100'000;

TEST(ProgressPostingTest, AWorkerSetsThousandsOfTextsAndPositionsWhileTheUiThreadDispatchesNothing)
{
    std::atomic<bool> uiBlocked{false}, workerDone{false};
    bool finishedAlone = false;
    WatchedProgressDlg dialog;
    ScriptedJob job([&](IStatusLine* line1, IStatusLine* line2, IProgressBar* progress, CancelFlag*) {
        // The UI thread sits in a task of its own until the worker is done; a call that waited
        // for it would hold the worker until the safety net below lets the UI thread go.
        ui::test::Post([&] {
            uiBlocked = true;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!workerDone.load() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            finishedAlone = workerDone.load();
        });
        WaitOnWorker(uiBlocked);
        line1->SetText("Poly to Mono");
        for (int i = 1; i <= kUpdates; ++i) {
            if (i % 1000 == 1) progress->SetRange(0, kUpdates);
            line2->SetText(("take_1\tChannel " + std::to_string(i)).c_str());
            progress->SetPos(static_cast<uint32_t>(i));
        }
        workerDone = true;
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_TRUE(finishedAlone);
    EXPECT_EQ(dialog.shown.line1, "Poly to Mono");
    EXPECT_EQ(dialog.shown.line2, "take_1\tChannel " + std::to_string(kUpdates));
    EXPECT_EQ(dialog.shown.bar, CProgressCtrl::kScale);
}

TEST(ProgressPostingTest, ABlockingCallAfterPostedValuesFindsThemOnTheControls)
{
    std::vector<int> bars;
    std::vector<std::string> texts;
    WatchedProgressDlg dialog;
    ScriptedJob job([&](IStatusLine*, IStatusLine* line2, IProgressBar* progress, CancelFlag*) {
        progress->SetRange(0, 100);
        // Each read waits for the UI thread; the value set just before it, though its delivery
        // may still wait for its turn to be painted, is already shown.
        for (uint32_t position : {10u, 20u, 30u, 100u}) {
            progress->SetPos(position);
            line2->SetText(("take\tChannel " + std::to_string(position)).c_str());
            bars.push_back(
                ui::Sync([&] { return static_cast<QProgressBar*>(dialog.m_progress.GetWidget())->value(); }));
            texts.push_back(dialog.m_statusLine2.GetWindowText());
        }
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    const int scale = CProgressCtrl::kScale;
    EXPECT_EQ(bars, (std::vector<int>{scale / 10, scale / 5, scale * 3 / 10, scale}));
    EXPECT_EQ(texts, (std::vector<std::string>{"take\tChannel 10", "take\tChannel 20", "take\tChannel 30",
                                               "take\tChannel 100"}));
}

// The job's last values, however fast they come after the others, are what the user sees last.
struct Ending {
    const char* name;
    std::vector<uint32_t> lastPositions;  // after a run of quick positions over 0..1000
    int expectedBar;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class ProgressFinalValueTest : public testing::TestWithParam<Ending> {};

TEST_P(ProgressFinalValueTest, TheLastTextsAndThePositionSetLastAreShownWhenTheDialogCloses)
{
    WatchedProgressDlg dialog;
    ScriptedJob job([&](IStatusLine* line1, IStatusLine* line2, IProgressBar* progress, CancelFlag*) {
        for (int file = 1; file <= 50; ++file) {
            line1->SetText("Poly to Mono");
            line2->SetText(("take_" + std::to_string(file) + "\tChannel 1").c_str());
            progress->SetRange(0, 1000);
            progress->SetPos(0);
            for (uint32_t position = 0; position <= 1000; position += 8) progress->SetPos(position);
        }
        for (uint32_t position : GetParam().lastPositions) progress->SetPos(position);
        line2->SetText("take_50\tFinish !");
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(dialog.shown.line1, "Poly to Mono");
    EXPECT_EQ(dialog.shown.line2, "take_50\tFinish !");
    EXPECT_EQ(dialog.shown.bar, GetParam().expectedBar);
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgressFinalValueTest,
                         testing::Values(Ending{"Full", {1000}, CProgressCtrl::kScale},
                                         Ending{"BackToHalf", {1000, 500}, CProgressCtrl::kScale * 500 / 1000},
                                         Ending{"BackToEmpty", {0}, 0}),
                         [](const testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

// Forwards to the dialog's bar and clicks "Cancel" (on the UI thread, waiting for the click)
// when the first block has moved it.
class CancellingBar : public IProgressBar {
public:
    CancellingBar(CProgressDlg& dialog) : m_dialog(dialog) {}
    void SetRange(uint32_t lower, uint32_t upper) override { m_dialog.m_progress.SetRange(lower, upper); }
    void SetPos(uint32_t position) override
    {
        m_dialog.m_progress.SetPos(position);
        if (clickedAt != 0) {
            ++positionsAfterClick;
        } else if (position > 0) {
            clickedAt = position;
            ui::Sync([&] { ui::test::Click(*m_dialog.GetDlgItem(IDC_BUTTON_CANCEL)); });
        }
    }
    uint32_t clickedAt = 0;
    int positionsAfterClick = 0;

private:
    CProgressDlg& m_dialog;
};

TEST(ProgressPostingTest, CancelClickedDuringTheFirstBlockStopsTheSplitBeforeItsNextBlock)
{
    testsupport::TempFolder folder;
    const std::string source = folder.File("take.wav");
    testsupport::WaveBuilder().Fmt(testsupport::WaveFormat::Pcm(4, 24, 48000)).DataFrames(48000).WriteTo(source);
    const std::string out = folder.MakeFolder("out");

    JobOutcome outcome;
    WatchedProgressDlg dialog;
    CancellingBar bar(dialog);
    ScriptedJob job([&](IStatusLine* line1, IStatusLine* line2, IProgressBar*, CancelFlag* cancel) {
        const SplitRequest request{{{"take.wav", source, 0x000F}}, out};
        outcome = RunSplitJob(
            request, line1, line2, &bar, cancel, [](const std::string&) { return Answer::Ok; },
            [](const std::string&) {});
    });
    dialog.SetJob(&job);

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(outcome.result, JobResult::Cancelled);
    EXPECT_GT(bar.clickedAt, 0u);
    EXPECT_EQ(bar.positionsAfterClick, 0);
    EXPECT_EQ(dialog.m_cancel.load(), 1);
    EXPECT_EQ(dialog.shown.line2, "take\tChannel 1");
    // The bar stands where the job left it: the first block of the first channel.
    EXPECT_EQ(dialog.shown.bar, static_cast<int>(uint64_t{bar.clickedAt} * CProgressCtrl::kScale / (48000 * 12)));
    EXPECT_FALSE(std::filesystem::exists(out + "/take/take_1.wav"));
}

}  // namespace
