// Shows the progress dialog half way through a scripted split, until Cancel or 30 seconds.
// For a look at the real window: xvfb-run progress_demo, then a screenshot.
#include <chrono>
#include <thread>

#include "dialogs/ProgressDlg.h"
#include "platform/ui/WinApp.h"
#include "res/ApplicationResources.h"

namespace {

class HalfWayJob : public CConvertJob {
public:
    void RunConvert(IStatusLine* line1, IStatusLine* line2, IProgressBar* progress, CancelFlag* cancel) override
    {
        line1->SetText("Poly to Mono");
        line2->SetText("Scene12_Take3.wav\tCH3 Convert...");
        progress->SetRange(0, 1'000'000);
        progress->SetPos(500'000);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (cancel->load() == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

class DemoApp : public CWinApp {
public:
    DemoApp() : CWinApp(res::ApplicationResources()) {}

    BOOL InitInstance() override
    {
        HalfWayJob job;
        CProgressDlg dialog;
        dialog.SetJob(&job);
        dialog.DoModal();
        return false;
    }
};

DemoApp g_app;

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
