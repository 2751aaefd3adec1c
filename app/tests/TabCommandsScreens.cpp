// The go-to-page sheet and the share menu over a real document tab, each written as a picture of
// the screen to take screenshots of; not a test and not shipped. Run by
// scripts/tab-commands-screenshots.sh:
//   TAB_COMMANDS_OUT=DIR tab_commands_screens
#include "SavingTestSupport.h"
#include "document/ZQMainViewController.h"
#include "widgets/base/ZQSheet.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

using namespace savingtest;

class TabCommandsScreens : public SavingTest {};

TEST_F(TabCommandsScreens, Write)
{
    const QString out = qEnvironmentVariable("TAB_COMMANDS_OUT", QStringLiteral("."));
    const auto tab = openShown(makePdf("report.pdf", 12));
    ASSERT_TRUE(tab);
    QWidget* window = tab->view()->window();
    window->setGeometry(0, 0, 1280, 800);
    window->raise();
    window->activateWindow();
    tab->PDFViewDocumentDidLoaded();
    waitFor(800);
    const auto screen = [&](const char* name) {
        waitFor(800);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(out + "/" + name + ".png"));
    };
    // The test set-up's own empty browser window stays out of the pictures.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->children().isEmpty())
            top->hide();
    tab->gotoPage();
    screen("go-to-page");
    if (QWidget* sheet = ZQSheet::attachedSheet(tab->view()->window()))
        sheet->close();
    waitFor(300);
    tab->shareDocument(ZQMainViewController::ShareForm::current);
    screen("share-menu");
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top))
            menu->close();
}
