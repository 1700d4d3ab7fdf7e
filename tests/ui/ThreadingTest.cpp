// Calls from a worker thread: carried to the UI thread and waited for, without deadlock under
// load; posted messages; timers; waiting for a worker that still talks to the windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinThread.h"
#include "res/Resource.h"

namespace {

// Two labels are written at the same time: one by the worker, the other by a timer on the UI
// thread. Each must end up showing its last text.
TEST(MarshallingTest, TenThousandStatusUpdatesFromAWorkerWhileTheUiThreadKeepsWorking)
{
    CDialog dialog(IDD_PROGRESS_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));
    dialog.ShowWindow(SW_SHOW);
    CWnd* workerLine = dialog.GetDlgItem(IDC_STATIC_STATUS1);
    CWnd* uiLine = dialog.GetDlgItem(IDC_STATIC_STATUS2);

    // The UI thread's own work, interleaved with the worker's calls.
    std::atomic<int> heartbeats{0};
    // An interval of 0 fires whenever the event loop has nothing else to do, so heartbeats advance
    // only while the UI thread is processing events.
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout,
                     [&] { uiLine->SetWindowText(std::to_string(++heartbeats).c_str()); });
    heartbeat.start(0);

    std::atomic<bool> done{false};
    // A plain int is enough: the worker writes it before it ends, and the test reads it after the
    // join.
    int beatsDuringRun = 0;
    std::thread worker([&] {
        const int before = heartbeats.load();
        for (int i = 0; i < 10'000; ++i) workerLine->SetWindowText(("take_1.wav\t" + std::to_string(i)).c_str());
        beatsDuringRun = heartbeats.load() - before;
        done = true;
    });
    // This wait has to keep the event loop running, since the worker's calls and the heartbeat are
    // both served there. A blocking wait would stop both.
    const bool finished = ui::test::WaitFor([&] { return done.load(); }, 240'000);
    worker.join();
    heartbeat.stop();

    ASSERT_TRUE(finished);
    EXPECT_EQ(workerLine->GetWindowText(), "take_1.wav\t9999");
    EXPECT_GT(beatsDuringRun, 0);
    // The timer is stopped, so the count can no longer move between the label's last text and this
    // comparison.
    EXPECT_EQ(uiLine->GetWindowText(), std::to_string(heartbeats.load()));
}

TEST(MarshallingTest, AWorkerReadsWhatTheControlsShow)
{
    CDialog page(IDD_POLYTOMONO_DIALOG);
    ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG));
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_LIST_SOURCE));
    list->InsertColumn(0, "No");
    list->InsertColumn(1, "File Name");
    list->InsertItem(0, "1");
    list->SetItemText(0, 1, "take_1.wav");
    list->SetItemData(0, 0x5A5A);
    static_cast<CButton*>(page.GetDlgItem(IDC_CHECK_CH2))->SetCheck(BST_CHECKED);

    std::atomic<bool> done{false};
    // The start values of ch1 and ch2 are neither checked nor unchecked, so a read that never
    // happened cannot pass for a real state.
    int rows = 0, ch1 = -1, ch2 = -1;
    std::string name;
    DWORD_PTR data = 0;
    std::thread worker([&] {
        rows = list->GetItemCount();
        name = list->GetItemText(0, 1);
        data = list->GetItemData(0);
        ch1 = static_cast<CButton*>(page.GetDlgItem(IDC_CHECK_CH1))->GetCheck();
        ch2 = static_cast<CButton*>(page.GetDlgItem(IDC_CHECK_CH2))->GetCheck();
        done = true;
    });
    ASSERT_TRUE(ui::test::WaitFor([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(rows, 1);
    EXPECT_EQ(name, "take_1.wav");
    EXPECT_EQ(data, 0x5A5Au);
    EXPECT_EQ(ch1, BST_UNCHECKED);
    EXPECT_EQ(ch2, BST_CHECKED);
}

// OnClose only counts and does not call the base class, so a close request leaves the dialog as it
// is.
class CountingDialog : public CDialog {
public:
    CountingDialog() : CDialog(IDD_ABOUTBOX) {}
    void OnClose() override { ++closes; }
    // Static, so that the count outlives a deleted dialog and adds up the closes of both
    // instances.
    static inline int closes = 0;
};

TEST(PostMessageTest, CloseRequestFromAWorkerArrivesLaterAndIsDroppedWhenTheWindowIsGone)
{
    CountingDialog::closes = 0;
    auto* gone = new CountingDialog;
    CountingDialog kept;
    // The join blocks the UI thread until both posts are made, so PostMessage has to return
    // without being served by that thread.
    std::thread([&] {
        gone->PostMessage(WM_CLOSE);
        kept.PostMessage(WM_CLOSE);
    }).join();
    EXPECT_EQ(CountingDialog::closes, 0);  // posted, not carried out on the worker

    // Deleted while its message is still waiting. Of the two posted closes only the one for the
    // other dialog may arrive, hence a count of 1.
    delete gone;
    QCoreApplication::processEvents();

    EXPECT_EQ(CountingDialog::closes, 1);
}

TEST(TimerTest, PeriodicTimerTicksUntilKilledInItsOwnHandler)
{
    class Ticking : public CDialog {
    public:
        Ticking() : CDialog(IDD_PROGRESS_DIALOG) {}
        void OnTimer(UINT_PTR id) override
        {
            ticks.push_back(id);
            // Killing the timer on the third tick, from inside its own handler, must stop the
            // fourth.
            if (ticks.size() == 3) KillTimer(id);
        }
        std::vector<UINT_PTR> ticks;
    } dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));

    EXPECT_EQ(dialog.SetTimer(7, 1), 7u);
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog.ticks.size() >= 3; }));
    // Further passes of the event loop give a timer that survived the kill the chance to add a
    // fourth tick.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

    EXPECT_EQ(dialog.ticks, (std::vector<UINT_PTR>{7, 7, 7}));
    EXPECT_FALSE(dialog.KillTimer(7));
}

// Shared between the test and its thread through a bare pointer, so it must outlive the thread.
// The test declares it before the thread for that reason.
struct ChattyWorker {
    CWnd* line;
    std::atomic<bool> started{false};

    static UINT Run(void* param)
    {
        auto* self = static_cast<ChattyWorker*>(param);
        self->started = true;
        for (int i = 0; i < 100; ++i) self->line->SetWindowText(std::to_string(i).c_str());
        return 0;
    }
};

TEST(WorkerThreadTest, WaitingForAWorkerOnTheUiThreadServesTheWorkersCalls)
{
    CDialog dialog(IDD_PROGRESS_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));
    ChattyWorker chatty{dialog.GetDlgItem(IDC_STATIC_STATUS1)};

    std::unique_ptr<CWinThread> thread = AfxBeginThread(&ChattyWorker::Run, &chatty);
    ASSERT_NE(thread, nullptr);
    while (!chatty.started) std::this_thread::yield();
    thread.reset();  // waits; the worker needs the UI thread a hundred times meanwhile

    // The worker counts from 0 to 99, so a smaller number here would mean that reset() returned
    // before the worker was through.
    EXPECT_EQ(chatty.line->GetWindowText(), "99");
}

}  // namespace
