// The AI pane of the sidebar and the AI tools window with a conversation of every message kind,
// for screenshots (scripts/ai-tools-screenshots.sh):
//
//   ai_chat_demo [--dark] --screen pane|top|window|functions --out FILE.png
//
// "top" is the pane scrolled to the conversation's start.

#include "DemoPalette.h"
#include "ai/AIChatInfoModel.h"
#include "ai/AIChatView.h"
#include "ai/AIInfoInputView.h"
#include "ai/AINewConfigController.h"
#include "ai/ZQNAIToolInputView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The kind decides which field takes the content: a user's text goes to uploadContent, a user's
// file to filePath, and other kinds, answers included, to chatResult.
AIChatInfoModelRef message(AIConfigType type, AIChatInfoType kind, AIChatInfoState state, const QString& content)
{
    auto model = std::make_shared<AIChatInfoModel>();
    model->aiConfigType = type;
    model->infoType = kind;
    model->chatInfoState = state;
    if (kind == AIChatInfoType::userText)
        model->uploadContent = content;
    else if (kind == AIChatInfoType::userFile)
        model->filePath = content;
    else
        model->chatResult = content;
    return model;
}

// Fills the shared manager that the views read. Further fields are set before append, so a view
// that hears of the new message finds it complete.
void fillConversation(const QString& pdf)
{
    using T = AIConfigType;
    using K = AIChatInfoType;
    using S = AIChatInfoState;
    AIChatInfoManager& chat = AIChatInfoManager::defaultManager();
    auto intro = message(T::rewrite, K::introduce, S::none, {});
    chat.append(intro);
    chat.append(message(T::rewrite, K::userText, S::none, "Please make this sentence sound friendlier: we need it now."));
    chat.append(message(T::rewrite, K::aiAnswer, S::finished,
                        "Could you send it over when you get a chance? It would help us a lot."));
    chat.append(message(T::proofread, K::userText, S::none, "Teh report is finshed."));
    chat.append(message(T::proofread, K::aiAnswer, S::failed, "Your AI quota for today is used up."));
    chat.append(message(T::summarize, K::userFile, S::none, pdf));
    chat.append(message(T::summarize, K::aiAnswer, S::loading, {}));
    // For a translateAnswer the content lands in chatResult, so the file's path has to be set
    // separately. The three translateAnswer messages show the same file as ready, loading and
    // finished.
    auto ready = message(T::translate, K::translateAnswer, S::readyToTranslate, "KEY");
    ready->filePath = pdf;
    ready->totalChart = 12345;
    chat.append(message(T::translate, K::userFile, S::none, pdf));
    chat.append(ready);
    auto uploading = message(T::translate, K::translateAnswer, S::loading, {});
    uploading->filePath = pdf;
    chat.append(uploading);
    auto done = message(T::translate, K::translateAnswer, S::finished, "https://files.example/report.pdf");
    done->filePath = pdf;
    chat.append(done);
    chat.append(message(T::translate, K::userText, S::none, "Good morning"));
    auto translated = message(T::translate, K::aiAnswer, S::finished, "Guten Morgen");
    translated->translateFromLanguage = "Automatic";
    translated->translateToLanguage = "German";
    chat.append(translated);
    chat.append(message(T::deepThink, K::userText, S::none, "Why is the sky blue?"));
    chat.append(message(T::deepThink, K::aiAnswer, S::finished,
                        "Sunlight is scattered by the air; blue light, with its short waves, is scattered the most, "
                        "so the sky looks blue from every direction."));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "pane, top, window, window-file or functions.", "screen", "pane"},
                       {"out", "The PNG file to write.", "file"}});
    // Ends the process with an error message when an option is unknown.
    parser.process(app);
    // The look and the deep-think switch are set before the pane or the window is made, so both
    // are built with them.
    applyDemoLook(parser.isSet("dark"));
    setAIDeepThinkSwitch([] { return true; });
    // Deletes the folder when main returns, so the PDF stays available for as long as the event
    // loop runs.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("Quarterly Report.pdf");
    QFile file(pdf);
    // A tiny PDF with two empty pages of 612 by 792 points, which is 8.5 by 11 inches. It has no
    // cross-reference table, so a reader must find the objects by scanning.
    if (file.open(QIODevice::WriteOnly))
        file.write("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>"
                   "endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n4 0 obj<</Type/Page/Parent 2 0 R"
                   "/MediaBox[0 0 612 792]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    // Closing flushes the bytes to disk before a view opens the file by its path.
    file.close();
    const QString screen = parser.value("screen");
    // The functions screen keeps the conversation empty. For the others it is filled before the
    // pane is constructed.
    if (screen != "functions")
        fillConversation(pdf);
    QWidget* shown = nullptr;
    // Constructed for every screen but shown only in the else branch below. As a local of main it
    // outlives the event loop, which the timers' references rely on.
    AINewConfigController pane;
    if (screen == "window" || screen == "window-file") {
        AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
        window->resize(AINewConfigWindowController::kWidth, 760);
        if (screen == "window") {
            window->showAITypeChooseView(AIConfigType::translate, "Guten Morgen, wie geht es dir?");
        } else {
            // The function is chosen first and the file handed over afterwards, so the input view
            // already stands at summarize when it takes the file.
            window->showAITypeChooseView(AIConfigType::summarize);
            window->inputView()->takeFile(pdf);
        }
        shown = window;
    } else {
        pane.resize(300, 900);
        pane.show();
        // Other names that reach this branch, such as top and functions, leave the input view
        // untouched.
        if (screen == "pane") {
            pane.inputView()->setType(AIConfigType::rewrite);
            pane.inputView()->setText("A text of my own");
        }
        shown = &pane;
    }
    const QString out = parser.value("out");
    // Fires half a second before the screenshot, which leaves the pane time to lay out its
    // messages first and to repaint after scrolling.
    if (screen == "top")
        QTimer::singleShot(1000, &app, [&] { pane.chatView()->scrollToTop(); });
    // The delay gives the event loop time for layout and painting. Capturing locals by reference
    // works because main stays inside exec until quit is called here.
    QTimer::singleShot(1500, &app, [&] {
        // grab renders the widget itself, not the screen, so windows lying over it do not show.
        // The image format follows from the file name's suffix.
        shown->grab().save(out);
        app.quit();
    });
    return app.exec();
}
