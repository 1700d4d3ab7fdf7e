// The Qt application of a UI test binary, with the application's resources handed to the
// framework; a message box that no test expects fails the test instead of waiting for a user.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "res/ApplicationResources.h"

namespace {

class UiTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        // Dialog units follow the font metrics: a fixed resolution keeps pixel rectangles repeatable.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QT_FONT_DPI", "96", 0);
        m_application = new QApplication(argc, argv);
        // The windows under test are the application's, built from its resources.
        AfxSetResources(res::ApplicationResources());
        SetMessageBoxHandler([](const MessageBoxRequest& request) {
            ADD_FAILURE() << "unexpected message box: " << request.text;
            return IDCANCEL;
        });
    }

    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        delete m_application;
        m_application = nullptr;
    }

private:
    QApplication* m_application = nullptr;
};

[[maybe_unused]] testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new UiTestEnvironment);

}  // namespace
