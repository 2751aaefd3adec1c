/*
 * Runs the protection window: its view reports clicks through callbacks, and the controller
 * answers them for its owner. Batch passes on the chosen files or an item for the current
 * document, cancel is forwarded, and encrypt turns the choices into write options for doneAction.
 * Nothing is written along that path; writeProtectedCopy is a separate static step that takes such
 * options. loadWindow must have made the view before windowDidLoad wires it.
 */
#include "security/ZQSecurityWindowController.h"

#include "preferences/SettingsManager.h"
#include "security/ZQSecureEncryptModel.h"
#include "security/ZQSecurityView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include "document/TPDFDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

ZQSecurityWindowController::ZQSecurityWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

QWidget* ZQSecurityWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Dialog);
    window->setObjectName(QStringLiteral("ZQSecurityWindowController"));
    m_securityView = new ZQSecurityView;
    window->setContentView(m_securityView);
    window->resize(520, 400);
    return window;
}

void ZQSecurityWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // The callbacks live in the view, so they hold a guarded pointer that turns null when the
    // controller is destroyed; a late click then does nothing.
    QPointer<ZQSecurityWindowController> self = this;
    m_securityView->cancelAction = [self](ZQSecurityView*) {
        if (self && self->cancelAction)
            self->cancelAction({self.data()});
    };
    m_securityView->batchAction = [self](ZQSecurityView*, const Files& files) {
        if (self)
            self->batch(files);
    };
    m_securityView->doneAction = [self](ZQSecurityView*, const ZQSecureEncryptModel& model, const Files&) {
        if (self)
            self->encrypt(model);
    };
}

// The button's visibility is worked out at each call, so a batchAction set or cleared later shows
// only after another call.
void ZQSecurityWindowController::updateUILanguage()
{
    if (QWidget* shown = window())
        shown->setWindowTitle(appLocalizedString(QStringLiteral("Security")));
    // Batch processing is offered only where the opener takes it.
    if (m_securityView)
        m_securityView->batchButton()->setVisible(bool(batchAction));
}

void ZQSecurityWindowController::batch(const Files& files)
{
    if (!batchAction)
        return;
    if (!files.isEmpty()) {
        batchAction(this, files);
        return;
    }
    // With no files chosen, one item stands for the current document, and documentURL wins over
    // the URL of pdfDocument. When neither gives a path, the item is still handed over, with no
    // document attached here.
    auto item = std::make_shared<ZQNFileAttribute>();
    const QString path = documentURL ? *documentURL
                         : pdfDocument ? pdfDocument->documentURL().value_or(QString())
                                       : QString();
    if (!path.isEmpty())
        item->pdfDocument = TPDFDocument::createWithURL(path);
    batchAction(this, {item});
}

// A permission group that is off leaves its keys out rather than storing false. With only an open
// password on, the map holds that password and the encryption level; the six permission keys need
// ownerPasswordOn.
QVariantMap ZQSecurityWindowController::writeOptions(const ZQSecureEncryptModel& model)
{
    QVariantMap options;
    if (model.openPasswordOn && !model.openPassword.isEmpty())
        options.insert(TPDFDocumentUserPasswordOption, model.openPassword);
    if (model.ownerPasswordOn) {
        if (!model.ownerPassword.isEmpty())
            options.insert(TPDFDocumentOwnerPasswordOption, model.ownerPassword);
        if (model.printEnabled)
            options.insert(TPDFDocumentAllowsPrintingOption, model.printAllowed);
        if (model.editEnabled)
            options.insert(TPDFDocumentAllowsCopyingOption, model.editAllowed);
        options.insert(TPDFDocumentAllowsDocumentChangesOption, model.allowsDocumentChanges);
        options.insert(TPDFDocumentAllowsDocumentAssemblyOption, model.allowsDocumentAssembly);
        options.insert(TPDFDocumentAllowsFormFieldEntryOption, model.allowsFormFieldEntry);
        options.insert(TPDFDocumentAllowsCommentingOption, model.allowsCommenting);
    }
    // AES with 256-bit keys, whatever level the model names.
    options.insert(TPDFDocumentEncryptionLevelOption, 2);
    return options;
}

void ZQSecurityWindowController::encrypt(const ZQSecureEncryptModel& model)
{
    if (!pdfDocument && !documentURL)
        return;
    if (doneAction)
        doneAction(this, writeOptions(model), QVariantMap());
}

std::optional<QString> ZQSecurityWindowController::writeProtectedCopy(const QString& source,
                                                                      const std::optional<QString>& password,
                                                                      const QString& folder, const QVariantMap& options)
{
    const QFileInfo file(source);
    if (!file.isFile() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const std::shared_ptr<TPDFDocument> copy = TPDFDocument::createWithURL(source);
    if (!copy)
        return std::nullopt;
    // The password is tried only on a locked source; one given for an unlocked file is ignored.
    if (copy->isLocked() && (!password || !copy->unlockWithPassword(*password)))
        return std::nullopt;
    // The tab asked before this window opened on a signed document.
    copy->setMayInvalidateSignatures(true);
    // The dot belongs to the suffix, so a name without one gets no trailing dot: "a.b.pdf" gives
    // "a.b_SetPassword.pdf" and "notes" gives "notes_SetPassword".
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString target = ZQTools::getUniqueFilePathWithFilePath(
        QDir(folder).filePath(file.completeBaseName() + QStringLiteral("_SetPassword") + suffix));
    if (!copy->writeToURL(target, options, SettingsManager::sharedInstance().embedFonts))
        return std::nullopt;
    return target;
}
