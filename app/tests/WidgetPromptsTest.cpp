#include "DocumentTestSupport.h"

#include "shell/ZQWidgetDocumentPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace doctest;

namespace {

template <class T>
T* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class WidgetPromptsTest : public DocumentShellTest {
protected:
    ZQWidgetDocumentPrompts widgets;
};

TEST_F(WidgetPromptsTest, TheCloseQuestionIsASheetOfTheDocumentsWindowAndReturnsAtOnce)
{
    const auto window = TestWindowController::make(true);
    windows.push_back(window);
    ZQBrowserWindowList::shared().add(window);
    const auto document = open(makePdf("sheet.pdf"));
    ASSERT_TRUE(document);

    struct Case {
        QMessageBox::StandardButton button;
        orlo::SaveChoice choice;
    };
    for (const Case& c : {Case{QMessageBox::Save, orlo::SaveChoice::Save},
                          Case{QMessageBox::Discard, orlo::SaveChoice::DontSave},
                          Case{QMessageBox::Cancel, orlo::SaveChoice::Cancel}}) {
        std::optional<orlo::SaveChoice> answer;
        widgets.askToSave(*document, [&](orlo::SaveChoice choice) { answer = choice; });
        EXPECT_FALSE(answer.has_value()) << "nothing waits for the user";
        QMessageBox* box = openDialog<QMessageBox>();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget(), window->window());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(box->text().contains("sheet.pdf"));
        box->button(c.button)->click();
        EXPECT_EQ(answer, std::optional<orlo::SaveChoice>(c.choice));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, AlertsAnswerTheIndexOfTheButtonAndPanelsTheirPath)
{
    std::optional<int> chosen;
    widgets.runAlert(nullptr, orlo::AlertRequest{orlo::AlertRequest::Style::Critical, "m", "", {"First", "Second"}},
                     [&](int index) { chosen = index; });
    QMessageBox* box = openDialog<QMessageBox>();
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Second")
            button->click();
    EXPECT_EQ(chosen, std::optional<int>(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto document = ZQMainDocument::create();
    std::optional<std::optional<orlo::SavePanelResult>> result;
    orlo::SavePanelRequest request;
    request.fileTypes = {ZQMainDocument::kRTFType};
    request.nameFieldValue = "x.rtf";
    widgets.runSavePanel(*document, request, [&](std::optional<orlo::SavePanelResult> r) { result = r; });
    QFileDialog* panel = openDialog<QFileDialog>();
    ASSERT_TRUE(panel);
    panel->reject();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value()) << "a cancelled panel answers none";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WidgetPromptsTest, ASavePanelCarriesItsCheckBoxAndTellsWhetherItWasTicked)
{
    const QString folder = makePdf("existing.pdf").section('/', 0, -2);
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        orlo::FilePanelRequest request;
        request.nameFieldValue = folder + "/new.pdf";
        request.accessoryCheckBoxTitle = "Open the document after saving";
        std::optional<bool> ticked;
        std::optional<std::optional<QString>> chosen;
        request.accessoryAnswer = [&](bool on) {
            EXPECT_FALSE(chosen.has_value()) << "the box is told first";
            ticked = on;
        };
        widgets.runFileSavePanel(request, [&](std::optional<QString> path) { chosen = path; });
        QFileDialog* panel = openDialog<QFileDialog>();
        ASSERT_TRUE(panel);
        auto* box = panel->findChild<QCheckBox*>("accessoryCheckBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Open the document after saving");
        EXPECT_FALSE(box->isChecked()) << "unticked at first";
        box->setChecked(tick);
        static_cast<QDialog*>(panel)->accept();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, std::optional<QString>(folder + "/new.pdf"));
        EXPECT_EQ(ticked, std::optional<bool>(tick));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, ThePrintPanelIsASheetWhileItIsUp)
{
    const auto document = open(makePdf("print.pdf", 2));
    ASSERT_TRUE(document);
    QWidget* panel = document->runPrintPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(document->hasSheet());
    static_cast<QDialog*>(panel)->reject();
    EXPECT_FALSE(document->hasSheet());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
