// Shows the Mono to Poly page on a scratch folder of mono sets, one set selected and its lamps lit,
// until it is killed or 60 seconds have passed. For a look at the real window:
//   xvfb-run -a -s "-screen 0 1280x1024x24" monopage_demo, then a screenshot once it prints "shown".
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "monotopoly/MonoToPolyDlg.h"
#include "platform/ui/WinApp.h"
#include "res/ApplicationResources.h"
#include "tests/support/WaveBuilder.h"

namespace {

void WriteSet(const std::string& folder, const std::string& stem, std::initializer_list<int> channels)
{
    const testsupport::WaveFormat format = testsupport::WaveFormat::Pcm(1, 24, 48000);
    for (int channel : channels) {
        testsupport::WaveBuilder().Fmt(format).DataFrames(480).WriteTo(folder + "/" + stem + "_" +
                                                                       std::to_string(channel) + ".wav");
    }
}

class DemoApp : public CWinApp {
public:
    DemoApp() : CWinApp(res::ApplicationResources()) {}

    BOOL InitInstance() override
    {
        char pattern[] = "/tmp/monopage-demo-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        m_folder = pattern;
        const std::string out = m_folder + "/Poly Files";
        std::filesystem::create_directories(out);
        WriteSet(m_folder, "Interview_A", {1, 2});
        WriteSet(m_folder, "Scene12_Take3", {1, 2, 4, 7});
        WriteSet(m_folder, "Scene12_Take4", {1, 2, 3, 4, 5, 6, 7, 8});
        WriteSet(m_folder, "A_rather_long_stem_that_the_box_cuts_with_an_ellipsis", {5});

        m_page = std::make_unique<CMonoToPolyDlg>();
        m_page->Create(CMonoToPolyDlg::IDD);
        m_page->ShowFolder(m_folder.c_str());
        auto* list = static_cast<CListCtrl*>(m_page->GetDlgItem(IDC_LIST_TARGET));
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row, 0) == "Scene12_Take3") list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
        m_page->GetDlgItem(IDC_EDIT_OUTFOLDER)->SetWindowText(out.c_str());
        m_page->ShowWindow(SW_SHOW);
        QTimer::singleShot(500, [] {
            std::puts("shown");
            std::fflush(stdout);
        });
        QTimer::singleShot(60000, [] { QApplication::quit(); });
        return true;
    }

    // The page goes while the application's windows still exist.
    int ExitInstance() override
    {
        m_page.reset();
        std::filesystem::remove_all(m_folder);
        return 0;
    }

private:
    std::string m_folder;
    std::unique_ptr<CMonoToPolyDlg> m_page;
};

DemoApp g_app;

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
