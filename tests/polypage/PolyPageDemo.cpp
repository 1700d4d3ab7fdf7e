// Shows the Poly to Mono page over a folder of generated poly files, sources added and a row
// selected, for 20 seconds (or the seconds given). For a look at the real window:
// xvfb-run polypage_demo, then a screenshot.
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/TestDriver.h"
#include "platform/ui/WinApp.h"
#include "polytomono/PolyToMonoDlg.h"
#include "res/ApplicationResources.h"
#include "res/Resource.h"
#include "tests/support/WaveBuilder.h"

namespace fs = std::filesystem;

namespace {

// Opens the page over four generated poly files, puts it into a state with sources, a selected row
// and a changed channel box, and keeps it on screen for a number of seconds. main stores the
// seconds in the global application object and hands over to AfxWinMain. InitInstance does the
// rest, from writing the files to removing their folder.
void WritePoly(const fs::path& folder, const char* name, uint16_t channels, uint16_t bits, uint32_t rate,
               uint32_t frames)
{
    testsupport::WaveBuilder wave;
    wave.Fmt(testsupport::WaveFormat::Pcm(channels, bits, rate)).DataFrames(frames);
    wave.WriteTo((folder / name).string());
}

class DemoApp : public CWinApp {
public:
    DemoApp() : CWinApp(res::ApplicationResources()) {}

    int seconds = 20;

    BOOL InitInstance() override
    {
        const fs::path folder = fs::temp_directory_path() / ("trackmason-polypage-demo-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        WritePoly(folder, "Scene12_Take3.wav", 8, 24, 48000, 480000);
        WritePoly(folder, "Scene12_Take4.wav", 4, 24, 48000, 240000);
        WritePoly(folder, "Interview_Room2.wav", 2, 16, 44100, 441000);
        WritePoly(folder, "Ambience_Night.wav", 6, 24, 96000, 96000);

        CPolyToMonoDlg page;
        page.Create(IDD_POLYTOMONO_DIALOG);
        page.ShowFolder(folder.c_str());
        page.ShowWindow(SW_SHOW);
        // Three of the four files are selected for "Add"; the interview stays in the File List
        // only.
        for (int row = 0; row < page.m_listFile.GetItemCount(); ++row) {
            const std::string name = page.m_listFile.GetItemText(row, 0);
            if (name != "Interview_Room2.wav") page.m_listFile.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
        ui::test::Click(*page.GetDlgItem(IDC_BUTTON_ADD));
        // Rows count from 0, so this is the second source added. The box click below acts on it
        // and changes CH2.
        ui::test::ClickListRow(page.m_listSource, 1);
        ui::test::Click(page.m_checkCh[1]);
        // Only for show, since Convert is not pressed here.
        page.m_editOutFolder.SetWindowText("/home/sound/Exports");

        // The page is a local object, so a loop of its own keeps it alive and painted until the
        // timer ends it.
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        fs::remove_all(folder);
        // False tells AfxWinMain not to enter the main loop, as the show is over.
        return false;
    }
};

// AfxWinMain is not handed the application, so the object has to exist before main runs.
DemoApp g_app;

}  // namespace

int main(int argc, char** argv)
{
    // Text that is no number gives 0, and the window closes at once.
    if (argc > 1) g_app.seconds = std::atoi(argv[1]);
    return AfxWinMain(argc, argv);
}
