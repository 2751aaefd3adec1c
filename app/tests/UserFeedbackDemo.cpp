// The feedback and newsletter windows on their own, for screenshots
// (scripts/feedback-screenshots.sh):
//
//   user_feedback_demo [--dark] --screen errors|attachments|newsletter|beta|guide-openfile|guide-popup|guide-card|
//                                        guide-convert|function-guide|function-guide-ai
//                      --out FILE.png
//
// The guides lie over a stand-in document window: a toolbar row and a sidebar strip.
// The attached files are made in a temporary folder.

#include "DemoPalette.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQEmailSubWindowController.h"
#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideInfo.h"
#include "userfeedback/ZQUserFeedbackViews.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "account/NetworkChecker.h"
#include "shell/ZQServerConfig.h"
#include "widgets/ZQCustomTextFields.h"

#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

// Picks one window from the --screen name, fills it with sample content, and saves a picture of it
// from a timer once the event loop runs. Each branch leaves the widget to grab in "shown". The
// branches are tested in order: "function-guide" does not begin with "guide-", so it passes the
// first test and is caught by the second. A name that matches nothing, or no name, ends in the
// feedback window with its attachments filled in.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    // An option with a third string takes a value, so --screen and --out need one, while --dark is
    // a bare switch. process() ends the program on an option that is not in this list.
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "errors, attachments or newsletter.", "name"},
                       {"out", "The PNG to write.", "file"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));
    const QString screen = parser.value("screen");
    const QString out = parser.value("out");
    // Lives until main() returns, after the event loop has ended, so the attached files still
    // exist when the picture is taken. Its destructor removes them.
    QTemporaryDir folder;
    // Set before any window is opened, so the demo does not depend on the network state of the
    // machine it runs on.
    orlo::test::setNetworkReachability(true);
    QWidget* shown = nullptr;
    if (screen.startsWith(QLatin1String("guide-"))) {
        // The stand-in document window, with the controls the guides point at.
        auto* document = new QWidget;
        document->resize(1100, 700);
        // Places a label in the document and hands its frame back in document coordinates. One
        // call thus both draws a control and gives the rectangle a guide can point at.
        const auto control = [document](const char* text, const QRect& frame) {
            auto* label = new QLabel(QString::fromLatin1(text), document);
            label->setStyleSheet(QStringLiteral("border: 1px solid #c0c4cc; background: #f4f5f7; color: #222;"));
            label->setAlignment(Qt::AlignCenter);
            label->setGeometry(frame);
            return QRectF(frame);
        };
        const QRectF display = control("Page display", QRect(56, 8, 150, 32));
        const QRectF tabs = control("Annotate  Edit  Form  Convert  Protect  Tools", QRect(330, 8, 440, 32));
        const QRectF right = control("Search  Share  Print", QRect(900, 8, 190, 32));
        const QRectF sidebar = control("Nav", QRect(0, 48, 48, 230));
        // The returned rectangle is dropped here because no guide points at this strip; it is
        // scenery, like the empty page area below.
        control("Edit Text  Edit Image  Add Link", QRect(300, 48, 320, 30));
        // The strip above runs from x 300 to 620 and this one starts at 560, so they overlap by 60
        // pixels. As the later sibling, this label is stacked on top and stays whole.
        const QRectF compare = control("Compare", QRect(560, 48, 90, 30));
        control("", QRect(60, 90, 1030, 600));
        // The labels are created before this call, so they appear together with their parent. A
        // child added to a visible parent would need its own show().
        document->show();
        ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
        if (screen == QLatin1String("guide-openfile")) {
            guide.setType(int64_t(ZQGuideInfoType::openFileNormal));
            guide.targetRects = {display, tabs, right, sidebar};
        } else if (screen == QLatin1String("guide-popup")) {
            guide.setType(int64_t(ZQGuideInfoType::pdfviewPopup));
        } else if (screen == QLatin1String("guide-convert")) {
            guide.setType(int64_t(ZQGuideInfoType::convertGuide));
        } else {
            // Takes "guide-card" and any other "guide-" name without a branch of its own. This
            // guide gets a single target, while the open-file guide gets a list of four.
            guide.setType(int64_t(ZQGuideInfoType::toolsCompare));
            guide.targetRect = compare;
        }
        // The type and the target rectangles are set before the guide is attached and built, so
        // the build can use them.
        guide.attach(document);
        guide.buildGuideView(true);
        shown = guide.window();
    } else if (screen.startsWith(QLatin1String("function-guide"))) {
        ZQFunctionGuideWindowController& guide = ZQFunctionGuideWindowController::showAIToolsGuide();
        // Lets the events queued by opening the guide run before the "-ai" variant moves one step
        // on.
        QCoreApplication::processEvents();
        if (screen.endsWith(QLatin1String("-ai")))
            guide.multiController()->nextAction();
        shown = guide.window();
    } else if (screen == QLatin1String("beta")) {
        // No member server answers: the gift line as a failed request leaves it.
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, QStringLiteral("http://127.0.0.1:9"));
        ZQBetaInvitationWindowController::shared().showInvitation();
        shown = ZQBetaInvitationWindowController::shared().window();
    } else if (screen == QLatin1String("newsletter")) {
        ZQEmailSubWindowController& controller = ZQEmailSubWindowController::windowController();
        controller.showWindow();
        controller.textField->setText(QStringLiteral("reader@example.org"));
        shown = controller.window();
    } else {
        ZQUserFeekbackWindowController& controller = ZQUserFeekbackWindowController::shared();
        QStringList files;
        // By the rule of fileSizeString() the sizes read 1.5 M (1536000 / 1048576 = 1.46), 410.2 K
        // and 2.2 K, so the list shows two units.
        const std::pair<const char*, qint64> made[] = {
            {"Quarterly report.pdf", 1536000}, {"screen shot.png", 420000}, {"notes.txt", 2300}};
        for (const auto& [name, size] : made) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            if (file.open(QIODevice::WriteOnly))
                file.resize(size);
            files << file.fileName();
        }
        ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Report a Bug"), std::nullopt, files);
        controller.listHeaderItemView()->checkButton->setChecked(true);
        if (screen == QLatin1String("errors")) {
            // There is no dot and ending after "example", so the address fails the check and the
            // confirm action shows its tip instead of sending.
            controller.emailItemView()->textfiled->setText(QStringLiteral("someone@example"));
            controller.comfirmButtonAction();
            // A file too large for the list, for its tip.
            QFile large(folder.filePath(QStringLiteral("video.mp4")));
            if (large.open(QIODevice::WriteOnly))
                large.resize(ZQUserFeekbackWindowController::kMaxFileBytes);
            large.close();
            controller.addFilePath(large.fileName());
        } else {
            controller.emailItemView()->textfiled->setText(QStringLiteral("someone@example.org"));
            controller.despItemView()->textView->setPlainText(
                QStringLiteral("The page thumbnails stay blank after I rotate a page."));
        }
        shown = controller.window();
    }
    // The shake and the layout settle before the picture.
    QTimer::singleShot(1200, &app, [shown, out] {
        // The lambda runs inside app.exec() and copies the pointer and the path. The image format
        // follows from the suffix of the path, and quit() then ends the loop.
        shown->grab().save(out);
        QApplication::quit();
    });
    return app.exec();
}
