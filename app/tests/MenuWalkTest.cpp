// Every item of every menu of a real window, and every item of a tab's toolbars, either does
// something a user can see or is disabled: a new window or alert, a changed window, a changed
// document, a new file, a page or link handed to the desktop.

#include "MenuTestSupport.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchProcessingView.h"
#include "batch/ZQBatchWindowController.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "batch/ZQBatchProcessingView.h"
#include "batch/ZQBatchWindowController.h"
#include "document/ZQMainViewController.h"
#include "document/ZQMenuTargets.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQSearchablePDFController.h"
#include "pdfview/TPDFListView.h"
#include "speech/ZQTTSWindowController.h"
#include "text/TPDFSelection.h"
#include "selects/ComponentDropdownTool.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <set>

using namespace doctest;

namespace {

// The prompts of the shell tests; the open and save panels are counted too.
class WalkPrompts : public ScriptedPrompts {
public:
    int filePanels = 0;
    void runOpenPanel(const orlo::FilePanelRequest&, std::function<void(std::optional<QStringList>)> answer) override
    {
        ++filePanels;
        answer(std::nullopt);
    }
    void runFileSavePanel(const orlo::FilePanelRequest&, std::function<void(std::optional<QString>)> answer) override
    {
        ++filePanels;
        answer(std::nullopt);
    }
};

// What a user could see change after a command.
struct Sight {
    QImage window;
    std::set<QWidget*> windows;
    qsizetype alerts = 0, errors = 0, panels = 0, handedOn = 0;
    int beeps = 0;
    int64_t changeCount = 0;
    QStringList files;
    int tabs = 0, activeTab = 0;
    Qt::WindowStates windowState;
    QStringList recent;
    // The ticks of the menus' items, as validation sets them when a menu opens.
    QList<bool> ticks;
    int page = 0;
    double scale = 0;
    // Where typing goes: a command may only put the caret in a field.
    QWidget* focus = nullptr;

    QStringList differences(const Sight& after) const
    {
        QStringList seen;
        if (after.windows != windows)
            seen << "a window";
        if (after.alerts != alerts || after.errors != errors || after.beeps != beeps)
            seen << "an alert";
        if (after.panels != panels)
            seen << "a panel";
        if (after.handedOn != handedOn)
            seen << "a page or folder shown by the desktop";
        if (after.changeCount != changeCount)
            seen << "a document change";
        if (after.files != files)
            seen << "a file";
        if (after.tabs != tabs || after.activeTab != activeTab || after.page != page || after.scale != scale)
            seen << "the view";
        if (after.windowState != windowState)
            seen << "the window's state";
        if (after.recent != recent)
            seen << "the recent documents";
        if (after.ticks != ticks)
            seen << "a tick in a menu";
        if (after.window != window)
            seen << "the window";
        if (after.focus != focus)
            seen << "the keyboard focus";
        return seen;
    }
};

class MenuWalkTest : public MenuShellTest {
protected:
    void SetUp() override
    {
        MenuShellTest::SetUp();
        walkPrompts = std::make_shared<WalkPrompts>();
        prompts = walkPrompts;
        controller().setPrompts(prompts);
        // The app's own targets, not the recording ones.
        ZQMenuTargets::setShared(nullptr);
        ZQTools::setURLOpener([this](const QUrl& url) { handedOn.append(url); });
        // Programs of the desktop (the mail composer) are handed the document, not started.
        ZQTools::setToolRunner([this](const QString& program, const QStringList&) {
            handedOn.append(QUrl(program));
            return ZQTools::ToolRun{0, QString()};
        });
        prompts->onPanel = [this](const orlo::SavePanelRequest&) { ++panels; };
    }
    void TearDown() override
    {
        ZQTools::setURLOpener({});
        ZQTools::setToolRunner({});
        prompts->onPanel = {};
        MenuShellTest::TearDown();
    }

    std::shared_ptr<ZQMainDocument> showDocument(const QString& file)
    {
        const std::shared_ptr<ZQMainDocument> document = openInWindow(file);
        if (document) {
            delegate.showPages(document);
            waitUntil([&] {
                const auto tab = document->mainViewControllerObject();
                return tab->listView() != nullptr && tab->pdfToolbarController() != nullptr;
            }, 5000);
            waitUntil([] { return false; }, 300);
        }
        return document;
    }

    Sight look(const std::shared_ptr<ZQMainDocument>& document)
    {
        Sight sight;
        sight.window = window->window()->grab().toImage();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                sight.windows.insert(top);
        sight.alerts = prompts->alerts.size();
        sight.errors = prompts->errors.size();
        sight.beeps = prompts->beeps;
        sight.panels = panels + walkPrompts->filePanels;
        sight.handedOn = handedOn.size() + revealed.size();
        sight.changeCount = document ? document->changeCount() : 0;
        sight.files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        sight.tabs = window->browser() ? window->browser()->tabCount() : 0;
        sight.activeTab = window->browser() ? window->browser()->activeTabIndex() : -1;
        sight.windowState = window->window()->windowState();
        sight.focus = QApplication::focusWidget();
        sight.recent = orlo::DocumentController::shared().recentDocumentURLs();
        // The chain owns its links: it lives while they are used.
        const auto chain = ZQMainMenu::chainFor(window->window());
        std::function<void(const QList<QAction*>&)> tick = [&](const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                if (QMenu* menu = action->menu()) {
                    tick(menu->actions());
                    continue;
                }
                if (action->isSeparator())
                    continue;
                orlo::ResponderChain::validate(chain.links, *action);
                sight.ticks << (action->isCheckable() && action->isChecked());
            }
        };
        tick(bar().actions());
        if (const auto tab = document ? document->mainViewControllerObject() : nullptr)
            if (TPDFListView* view = tab->listView()) {
                sight.page = int(view->currentPageIndex());
                sight.scale = view->scaleFactor();
            }
        return sight;
    }

    // Runs the command; a window it opens modally is noted and closed, as a user would.
    QStringList run(const std::function<void()>& command, const std::shared_ptr<ZQMainDocument>& document)
    {
        const Sight before = look(document);
        QStringList modal;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                modal << shown->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(shown))
                    dialog->reject();
                else
                    shown->close();
            }
        });
        closer.start();
        command();
        // Most commands act at once; a countdown (the screen shot) acts a few seconds later.
        QStringList seen;
        waitUntil([&] {
            seen = before.differences(look(document));
            return !seen.isEmpty() || !modal.isEmpty();
        }, 6000);
        waitUntil([] { return false; }, 100);
        closer.stop();
        if (!modal.isEmpty())
            seen << "a modal window";
        // What the command opened goes again, so the next item starts from the same window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.windows.count(top) && top != window->window())
                top->close();
        // A window the command made became main; the walk's window is main again.
        ZQBrowserWindowList::shared().setMain(window);
        if (window->window()->isFullScreen())
            window->window()->showNormal();
        waitUntil([] { return false; }, 50);
        return seen;
    }

    std::shared_ptr<WalkPrompts> walkPrompts;
    QString folder;
    QList<QUrl> handedOn;
    int panels = 0;
};

// Find, with the find side already shown by an item before, only puts the caret in its field; the
// reader-keys script test types into it and steps through the hits.
bool onlyFocuses(const ZQMainMenuItem& row)
{
    return QByteArrayView(row.action) == "menuItemAction_performFindPanelAction:" && row.tag == 0;
}

// Items that end the session or its windows are walked by the script tests that drive the app.
bool endsTheSession(const ZQMainMenuItem& row)
{
    for (const char* action : {"terminate:", "menuItemAction_closeDocument:", "menuItemAction_closeWindow:",
                               "menuItemAction_closeAllWindows:", "performMiniaturize:"})
        if (QByteArrayView(row.action) == action)
            return true;
    return false;
}

TEST_F(MenuWalkTest, EveryEnabledMenuItemDoesSomethingVisible)
{
    const QString file = makePdf("walk.pdf", 3);
    folder = QFileInfo(file).absolutePath();
    const auto document = showDocument(file);
    ASSERT_TRUE(document);
    const int32_t documentTab = window->browser()->activeTabIndex();
    int walked = 0;
    for (const ZQMainMenuItem& row : ZQMainMenu::table()) {
        if (QByteArrayView(row.title) == "-" || endsTheSession(row) || onlyFocuses(row))
            continue;
        // Each item starts from the document's tab in front, whatever the item before did.
        if (window->browser()->activeTabIndex() != documentTab) {
            window->browser()->selectTabAtIndex(documentTab);
            waitUntil([] { return false; }, 100);
        }
        const QString action = QString::fromLatin1(row.action);
        QAction* found = item(action, row.tag);
        // Validation hides some items (the guide, the beta invitation): no user meets them.
        if (!found || !enabled(action, row.tag) || !found->isVisible())
            continue;
        ++walked;
        const QStringList seen = run([&] { click(action, row.tag); }, document);
        EXPECT_FALSE(seen.isEmpty()) << row.menu << " > " << row.title << " (" << row.action << " " << row.tag
                                     << ") is enabled and changes nothing";
    }
    EXPECT_GT(walked, 0);
}

// The toolbar items whose work is not built are disabled; those with a target stay enabled.
TEST_F(MenuWalkTest, ToolbarItemsWithoutATargetAreDisabled)
{
    const auto document = showDocument(makePdf("tools.pdf", 2));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    const ZQPDFToolbarManager& items = *tab.toolbarManager();
    const auto disabled = [](const ZQToolbarItem& item) -> std::optional<bool> {
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
            return button->isDisabled;
        if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item))
            return entry->isDisabled;
        return std::nullopt;
    };
    const auto find = [&](const char* middle) -> ZQToolbarItem {
        const QString identifier = ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
        for (const ZQToolbarItem& item : items.allPropertys()) {
            if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item); button && button->identifier == identifier)
                return item;
            if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item); entry && entry->identifier == identifier)
                return item;
        }
        return nullptr;
    };
    struct Case {
        const char* middle;
        bool disabled;
    };
    const Case cases[] = {
        {"edit_addWatermark", false},    {"edit_removeBG", false},      {"edit_addHF", false},
        {"edit_batch_AddBates", false}, {"protect_security", false},   {"protect_removeSecurity", false},
        {"tools_compress", false},      {"tools_compare_side", false},  {"tools_OCR", false},
        {"tools_extractImage", false},  {"convert_word", false},       {"convert_Text", false},
        {"convert_imageToPDF", false}, {"protect_validate_signatures", false},
        {"fileInfo", false},            {"batch", false},              {"highlight", false},
        {"edit_text", false},           {"protect_redact", false},     {"tools_ExtractText", false},
        {"print", false},               {"ppt", false},                {"form_text", false},
        {"tts", false},                 {"tools_TTS", false},
    };
    for (const Case& c : cases) {
        const ZQToolbarItem item = find(c.middle);
        ASSERT_TRUE(item) << c.middle;
        EXPECT_EQ(disabled(item), std::optional<bool>(c.disabled)) << c.middle;
    }
    // A convert item opens its dialog over the tab, once.
    const auto shownTitles = [] {
        QStringList titles;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->findChild<QPushButton*>(QStringLiteral("convertButton")))
                if (const auto* title = top->findChild<QLabel*>(QStringLiteral("titleLabel")))
                    titles << title->text();
        return titles;
    };
    tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("convert_excel")));
    tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("convert_word")));
    QStringList titles = shownTitles();
    titles.removeDuplicates();  // the sheet is also inside the document window
    EXPECT_EQ(titles, QStringList({"To Excel"}));
    // Cancel takes the sheet down, and its preview of the document with it.
    QPointer<QPushButton> cancel;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QPushButton*>(QStringLiteral("convertButton")))
            cancel = top->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // Outside a running event loop the deletions it asks for are delivered by hand.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return cancel.isNull();
    }, 5000)) << "the sheet stayed after Cancel";
    EXPECT_TRUE(shownTitles().isEmpty());
}

// "Image To PDF" opens the batch window on its images-to-PDF tool, without the tab's PDF as a row.
TEST_F(MenuWalkTest, TheImageToPDFItemOpensTheBatchWindowOnImages)
{
    const auto document = showDocument(makePdf("pictures.pdf", 1));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("showImageToPDFWindow")));
    EXPECT_EQ(ZQMenuTargets::toolbarCall(QStringLiteral("convert_imageToPDF")), "showBatchWindow");
    ZQBatchWindowController& batch = ZQBatchWindowController::manager();
    batch.type = ZQBatchCollectionViewType::compress;
    tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("convert_imageToPDF")));
    ASSERT_TRUE(batch.isWindowLoaded());
    EXPECT_TRUE(waitUntil([&] { return batch.window()->isVisible(); }, 2000));
    EXPECT_EQ(batch.type, ZQBatchCollectionViewType::imageToPDF);
    ASSERT_TRUE(batch.batchPrecessingView());
    EXPECT_EQ(batch.batchPrecessingView()->tableModel()->rowCount(), 0);
    EXPECT_EQ(batch.batchPrecessingView()->inputType(), ZQBatchCollectionViewType::imageToPDF);
    batch.window()->close();
}

// The OCR item opens the OCR settings over the tab, once; Cancel takes them away again.
TEST_F(MenuWalkTest, TheOCRItemOpensTheOCRSettingsSheet)
{
    const auto document = showDocument(makePdf("scan.pdf", 2));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    const auto shownSettings = [] {
        QList<ZQOCRSettingView*> views;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* view = top->findChild<ZQOCRSettingView*>(); view && view->isVisible() && !views.contains(view))
                views << view;
        return views;
    };
    ASSERT_TRUE(tab.canShowOCRWindow());
    tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("tools_OCR")));
    tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("tools_OCR")));
    const QList<ZQOCRSettingView*> views = shownSettings();
    ASSERT_EQ(views.size(), 1);
    EXPECT_FALSE(tab.canShowOCRWindow());
    EXPECT_EQ(views.first()->settingController()->pageCount, 2);
    views.first()->settingController()->cancelAction();
    // The sheet goes at once; its window is deleted on a later pass of the event loop.
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shownSettings().isEmpty() && tab.canShowOCRWindow();
    }, 2000);
    EXPECT_TRUE(shownSettings().isEmpty());
    EXPECT_TRUE(tab.canShowOCRWindow());
}

// The slideshow button of the right side starts the presentation.
TEST_F(MenuWalkTest, TheSlideshowButtonPresents)
{
    const auto document = showDocument(makePdf("show.pdf", 2));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    const QStringList seen = run([&] { tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier("ppt")); },
                                 document);
    EXPECT_TRUE(seen.contains("a window") || seen.contains("the window")) << seen.join(", ").toStdString();
}

// Both read-aloud items of the toolbar show the read-aloud window on the tab's view.
TEST_F(MenuWalkTest, TheReadAloudItemsShowTheReadAloudWindow)
{
    const auto document = showDocument(makePdf("read.pdf", 2));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    for (const char* middle : {"tts", "tools_TTS"}) {
        if (reader.isWindowLoaded())
            reader.window()->close();
        tab.zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QString::fromLatin1(middle)));
        EXPECT_TRUE(reader.window()->isVisible()) << middle;
        EXPECT_EQ(reader.pdfView, tab.listView()) << middle;
    }
    reader.window()->close();
}

// A second ask from the tab the window reads puts it away; an ask from another tab moves the
// reading there and clears the first tab's word highlight.
TEST_F(MenuWalkTest, ReadAloudTogglesOffInItsTabAndMovesToAnother)
{
    const auto first = showDocument(makePdf("first.pdf", 2));
    const auto second = showDocument(makePdf("second.pdf", 2));
    ASSERT_TRUE(first && second);
    ZQMainViewController& one = *first->mainViewControllerObject();
    ZQMainViewController& two = *second->mainViewControllerObject();
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    if (reader.isWindowLoaded())
        reader.window()->close();
    one.showTextToSpeech();
    ASSERT_TRUE(reader.window()->isVisible());
    EXPECT_EQ(reader.pdfView, one.listView());
    one.listView()->setHighlightedSelections({std::make_shared<TPDFSelection>()});

    two.showTextToSpeech();
    EXPECT_TRUE(reader.window()->isVisible());
    EXPECT_EQ(reader.pdfView, two.listView());
    EXPECT_TRUE(one.listView()->highlightedSelections().empty());

    two.showTextToSpeech();
    EXPECT_FALSE(reader.window()->isVisible());
    two.showTextToSpeech();
    EXPECT_TRUE(reader.window()->isVisible());
    EXPECT_EQ(reader.pdfView, two.listView());
    reader.window()->close();
}

// Edit > Speech: Start Speaking reads the tab in front; Stop Speaking acts only for the tab whose
// document the window reads, and closes it.
TEST_F(MenuWalkTest, EditSpeechStartsAndStopsTheReadingOfTheTabInFront)
{
    const auto first = showDocument(makePdf("first.pdf", 2));
    const int32_t firstTab = window->browser()->activeTabIndex();
    const auto second = showDocument(makePdf("second.pdf", 2));
    const int32_t secondTab = window->browser()->activeTabIndex();
    ASSERT_TRUE(first && second);
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    if (reader.isWindowLoaded())
        reader.window()->close();
    EXPECT_TRUE(enabled(QStringLiteral("startSpeaking:")));
    EXPECT_FALSE(enabled(QStringLiteral("stopSpeaking:"))) << "nothing is read";
    ASSERT_TRUE(click(QStringLiteral("startSpeaking:")));
    ASSERT_TRUE(reader.window()->isVisible());
    EXPECT_EQ(reader.pdfView, second->mainViewControllerObject()->listView());
    EXPECT_TRUE(enabled(QStringLiteral("stopSpeaking:")));

    window->browser()->selectTabAtIndex(firstTab);
    waitUntil([&] { return window->browser()->activeTabIndex() == firstTab; }, 2000);
    EXPECT_FALSE(enabled(QStringLiteral("stopSpeaking:"))) << "the window reads another tab";
    first->mainViewControllerObject()->stopSpeaking();
    EXPECT_TRUE(reader.window()->isVisible());

    window->browser()->selectTabAtIndex(secondTab);
    waitUntil([&] { return window->browser()->activeTabIndex() == secondTab; }, 2000);
    ASSERT_TRUE(click(QStringLiteral("stopSpeaking:")));
    EXPECT_FALSE(reader.window()->isVisible());
    EXPECT_FALSE(enabled(QStringLiteral("stopSpeaking:")));
}

// Edit > Share Selection > Email hands what is selected to the mail program as the mail's body:
// nothing selected, the page's selected text, a selected text box's own text. Without a mail
// program the user is told and can copy the text.
TEST_F(MenuWalkTest, ShareSelectionMailsTheSelectedText)
{
    const auto document = showDocument(makePdf("share.pdf", 1));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    TPDFListView& view = *tab.listView();
    const std::shared_ptr<TPDFPage> page = tab.document()->pageAtIndex(0);
    QList<QStringList> mails;
    int exitCode = 0;
    ZQTools::setToolRunner([&](const QString& program, const QStringList& arguments) {
        mails.append(QStringList{program} + arguments);
        return ZQTools::ToolRun{exitCode, QString()};
    });
    const std::shared_ptr<TPDFSelection> selection = page->selectionForRange({0, 4});
    ASSERT_TRUE(selection);
    const QString selected = selection->string().value_or(QString());
    ASSERT_FALSE(selected.trimmed().isEmpty());
    auto box = std::make_shared<TPDFFreeTextAnnotation>();
    ASSERT_TRUE(box->initWithDocument(tab.document()));
    box->setBounds({100, 200, 120, 30});
    box->setContents(QStringLiteral("Boxed words"));
    const struct {
        const char* name;
        std::function<void()> select;
        QString body;
    } cases[] = {
        {"nothing selected", [] {}, QString()},
        {"page text", [&] { view.setCurrentSelection(selection); }, selected},
        {"a text box", [&] {
             view.addAnnotation(box, page);
             view.updateActiveAnnotations({box});
         }, QStringLiteral("Boxed words")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mails.clear();
        c.select();
        ASSERT_TRUE(enabled(QStringLiteral("shareFromServiceWithSender:")));
        ASSERT_TRUE(click(QStringLiteral("shareFromServiceWithSender:")));
        EXPECT_EQ(mails, (QList<QStringList>{{QStringLiteral("xdg-email"), QStringLiteral("--body"), c.body}}));
    }

    exitCode = 3;  // xdg-email found no mail program
    ASSERT_TRUE(click(QStringLiteral("shareFromServiceWithSender:")));
    QMessageBox* told = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String("ZQNoMailProgramAlert"))
                told = qobject_cast<QMessageBox*>(top);
        return told != nullptr;
    }, 5000));
    EXPECT_EQ(told->text(), QStringLiteral("No mail program is set up."));
    QPushButton* copy = nullptr;
    for (QAbstractButton* button : told->buttons())
        if (button->text() == QLatin1String("Copy Text"))
            copy = qobject_cast<QPushButton*>(button);
    ASSERT_TRUE(copy);
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Boxed words"));
    told->close();
}

// The convert sheet's Batch button takes the sheet down and hands the tab's file to the batch
// window's Convert tool.
TEST_F(MenuWalkTest, TheConvertSheetsBatchButtonHandsTheFileToBatchConversion)
{
    const QString file = makePdf("convert.pdf", 2);
    const auto document = showDocument(file);
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    tab.showConvertWindow(0);
    QPointer<QPushButton> batchButton;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* button = top->isVisible() ? top->findChild<QPushButton*>(QStringLiteral("batchButton")) : nullptr;
            button && button->isVisible())
            batchButton = button;
    ASSERT_TRUE(batchButton);
    batchButton->click();
    ZQBatchWindowController& batch = ZQBatchWindowController::manager();
    ASSERT_TRUE(batch.isWindowLoaded() && batch.window()->isVisible());
    EXPECT_EQ(batch.type, ZQBatchCollectionViewType::convertPDF);
    const QList<ZQBatchRow>& rows = batch.batchPrecessingView()->presenter.modelData;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->filePath, file);
    EXPECT_FALSE(rows[0]->isLock);
    batch.clearData();
    batch.window()->hide();
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return batchButton.isNull();
    }, 5000)) << "the sheet stayed";
}

}  // namespace
