#pragma once

// What the tests of the document-mark edit modes share: a tab's mode opened through its menu
// call, its top bar, the page range chosen there, Apply with the document written and checked.
#include "SavingTestSupport.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQMenuTargets.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQEditDocumentController.h"
#include "pdfview/TPDFListView.h"

#include <QFile>

class MarkModeTest : public savingtest::SavingTest {
protected:
    // The mode the menu call opens over the tab, once its preview shows the copy.
    template <class Mode>
    Mode* openModeBy(ZQMainViewController& tab, const QString& call)
    {
        ZQMenuTargets::shared().perform(call, &tab, {});
        QWidget* host = tab.markEditMode();
        EXPECT_TRUE(host && host->isVisible());
        Mode* mode = host ? host->findChild<Mode*>() : nullptr;
        EXPECT_TRUE(mode);
        if (mode) {
            EXPECT_TRUE(waitUntil([&] { return mode->documentPreview()->pdfView()->document() == mode->pdfDocument; }));
        }
        return mode;
    }
    static ZQEditToolbarView* bar(ZQMainViewController& tab) { return tab.markEditMode()->findChild<ZQEditToolbarView*>(); }
    static void choosePages(ZQMainViewController& tab, int type, const QString& typed = {})
    {
        bar(tab)->selectPageRange(type, typed);
        QCoreApplication::processEvents();
    }
    static void press(ComponentButton* button)
    {
        button->contendButtonClick(nullptr);
        QCoreApplication::processEvents();
    }
    // Apply, then the document as it would be saved, checked by qpdf.
    QString applyAndWrite(ZQMainViewController& tab, const std::string& name)
    {
        press(bar(tab)->applyButton());
        EXPECT_FALSE(tab.markEditMode());
        const QString out = path(name);
        QFile::remove(out);
        EXPECT_TRUE(tab.document()->writeCopyToURL(out));
        const auto check = orlo::test::runTool({"qpdf", "--check", out.toStdString()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return out;
    }
};
