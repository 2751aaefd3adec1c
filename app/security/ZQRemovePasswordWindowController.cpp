/*
 * Wraps the password-removal question in a dialog window and translates the view's callbacks into
 * its own. loadWindow must create the view before windowDidLoad connects it. Confirming and
 * cancelling pass the controller to the owner, while batch also passes a list of files.
 */
#include "security/ZQRemovePasswordWindowController.h"

#include "security/ZQRemovePasswordView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQNFileAttribute.h"
#include "widgets/base/ZQBaseWindow.h"

#include "document/TPDFDocument.h"

ZQRemovePasswordWindowController::ZQRemovePasswordWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

QWidget* ZQRemovePasswordWindowController::loadWindow()
{
    // The window has no parent widget. The view is made without one too and goes in through
    // setContentView; m_removePasswordView is just a plain pointer to reach it.
    auto* window = new ZQBaseWindow(nullptr, Qt::Dialog);
    window->setObjectName(QStringLiteral("ZQRemovePasswordWindowController"));
    m_removePasswordView = new ZQRemovePasswordView;
    window->setContentView(m_removePasswordView);
    window->resize(420, 160);
    return window;
}

void ZQRemovePasswordWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // The view's callbacks capture a QPointer rather than this, so they do nothing once the
    // controller is gone.
    QPointer<ZQRemovePasswordWindowController> self = this;
    m_removePasswordView->removeAction = [self](ZQRemovePasswordView*, const Files&) {
        if (self && self->doneAction)
            self->doneAction(self);
    };
    m_removePasswordView->cancelAction = [self](ZQRemovePasswordView*) {
        if (self && self->cancelAction)
            self->cancelAction({self.data()});
    };
    m_removePasswordView->batchAction = [self](ZQRemovePasswordView*, const Files& files) {
        if (!self || !self->batchAction)
            return;
        // Files set on the view take precedence; the entry built from pdfDocument is used just
        // when there are none.
        if (!files.isEmpty()) {
            self->batchAction(self, files);
            return;
        }
        auto item = std::make_shared<ZQNFileAttribute>();
        if (self->pdfDocument)
            if (const std::optional<QString> url = self->pdfDocument->documentURL()) {
                item->filePath = *url;
                // The entry gets a document created from the path, not the pdfDocument object held
                // here. Without a document or URL the entry goes out with neither field set here.
                item->pdfDocument = TPDFDocument::createWithURL(*url);
            }
        self->batchAction(self, {item});
    };
}

void ZQRemovePasswordWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("PDF Password Remover")));
    if (!m_removePasswordView)
        return;
    // Must run before the visibility is set, because it hides the batch button. batchAction should
    // be assigned before this method runs for the button to show.
    m_removePasswordView->updateUILanguage();
    // Batch processing is offered only where the opener takes it.
    m_removePasswordView->batchButton()->setVisible(bool(batchAction));
}
