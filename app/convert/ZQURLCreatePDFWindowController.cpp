/*
 * Runs a sheet that turns a web address or a local HTML file into a PDF and hands the file's path
 * to the caller's handler. isFromURL, the address text and choosedFilePath are the state, and
 * updateViewState redraws the controls from them, so code that changes one calls it afterwards.
 * Open covers the sheet and starts ZQURLToPDF, whose answer arrives in converted. Success ends the
 * sheet with the file, failure shows an alert and keeps it open, and Cancel stops the loading and
 * ends it with no path.
 */
#include "convert/ZQURLCreatePDFWindowController.h"

#include "conversion/ZQURLToPDF.h"
#include "print/ZQBookletMaskView.h"
#include "security/ZQSheetParts.h"
#include "widgets/ZQThemeFill.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "inputs/ComponentInputAddon.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// The two fields share their settings apart from these arguments: the address field passes true,
// while the file field, whose text comes from choosedFilePath, passes false.
std::shared_ptr<ComponentInputProperty> inputProperty(const QString& placeholder, bool creatable)
{
    return std::make_shared<ComponentInputProperty>(ComponentSize::s, ComponentState::normal, false, QString(), false,
                                                    false, false, false, placeholder, std::nullopt, QString(),
                                                    ComponentTextAlignment::natural, creatable, std::nullopt,
                                                    std::nullopt, false);
}

}  // namespace

ZQURLCreatePDFWindowController::ZQURLCreatePDFWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQURLCreatePDFWindowController::~ZQURLCreatePDFWindowController() = default;

QString ZQURLCreatePDFWindowController::webPageFolderPath()
{
    // The path is worked out on the first call and kept for the life of the process. An empty
    // result, when there is no support folder, is kept as well.
    static const QString path = [] {
        const QString support = ZQDataManager::appSupportFolderURL(true).toLocalFile();
        return support.isEmpty() ? QString() : QDir(support).filePath(QStringLiteral("WebPage"));
    }();
    return path;
}

std::optional<QUrl> ZQURLCreatePDFWindowController::targetURL(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // "C:" or "localhost:8080" are no schemes of an address a user types without one.
    QUrl url(typed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || (url.host().isEmpty() && url.scheme() != QLatin1String("file")))
        url = QUrl(QStringLiteral("http://") + typed, QUrl::StrictMode);
    // The second check covers both the text as typed and the one with the added scheme; only a
    // local file may lack a host.
    if (!url.isValid() || (url.host().isEmpty() && !url.isLocalFile()))
        return std::nullopt;
    return url;
}

void ZQURLCreatePDFWindowController::beginSheet(QWidget* parent, Handler completion)
{
    // Without a parent no sheet is opened and the completion is not called.
    if (!parent)
        return;
    window()->setFocus();
    own_beginSheetModalFor(parent, std::move(completion));
    // A file chosen in an earlier run and a leftover cover are cleared, and the controls are
    // redrawn to match. isFromURL is not touched, so the sheet opens with the kind of source used
    // last.
    choosedFilePath.reset();
    removeMask();
    updateViewState();
}

void ZQURLCreatePDFWindowController::initContentView()
{
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQURLCreatePDFWindowController"));
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    // The controls sit in a frame of their own, so that the cover in openButtonClicked can be a
    // sibling of the buttons and Cancel can be raised above it.
    contendBox = new QFrame(host);
    contendBox->setFrameShape(QFrame::NoFrame);
    outer->addWidget(contendBox);
    auto* layout = new QVBoxLayout(contendBox);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    titleLabel = new QLabel(contendBox);
    urlRadio = ZQSheetParts::makeRadio(contendBox);
    fileRadio = ZQSheetParts::makeRadio(contendBox);
    auto* radios = new QHBoxLayout;
    radios->addWidget(urlRadio);
    radios->addSpacing(16);
    radios->addWidget(fileRadio);
    radios->addStretch();
    inputView = new ComponentInput(contendBox);
    inputView->setProperties(inputProperty(QStringLiteral("https://www.example.com"), true));
    inputView->setFixedHeight(32);
    inputView->delegate = this;
    // The file field and its folder button share one container, so updateViewState can hide or
    // show them together.
    fileInputBGView = new QWidget(contendBox);
    fileInputView = new ComponentInput(fileInputBGView);
    fileInputView->setProperties(inputProperty(QString(), false));
    fileInputView->setFixedHeight(32);
    fileInputAddon = new ComponentInputAddon(fileInputBGView);
    fileInputAddon->setProperties(std::make_shared<ComponentInputAddonProperty>(
        ComponentSize::s, ComponentState::normal, false, false, false, InputAddonType::icon,
        window()->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16).toImage(), std::nullopt, std::nullopt));
    fileInputAddon->setFixedSize(36, 32);
    auto* fileRow = new QHBoxLayout(fileInputBGView);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(0);
    fileRow->addWidget(fileInputView, 1);
    fileRow->addWidget(fileInputAddon);
    cancelButton = ZQSheetParts::makeButton(contendBox, componentButtonType::default_, 70);
    openButton = ZQSheetParts::makeButton(contendBox, componentButtonType::primary, 70);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(openButton);
    layout->addWidget(titleLabel);
    layout->addLayout(radios);
    layout->addWidget(inputView);
    layout->addWidget(fileInputBGView);
    layout->addStretch();
    layout->addLayout(buttons);
    host->setFixedSize(440, 200);

    // The widgets keep these callbacks, so they hold a QPointer and do nothing once the controller
    // is gone.
    QPointer<ZQURLCreatePDFWindowController> self = this;
    for (ComponentRadio* radio : {urlRadio, fileRadio})
        radio->setTarget(this, [self](ComponentRadio* sender) {
            if (self)
                self->typeRadioChanged(sender);
        });
    fileInputAddon->setTarget(this, [self](ComponentInputAddon*) {
        if (self)
            self->chooseURLAction();
    });
    cancelButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->cancelButtonClicked();
    });
    openButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->openButtonClicked();
    });
    // Escape acts as Cancel and Return as Open.
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));
    openButton->setKeyEquivalent(QStringLiteral("\r"));
}

// updateUILanguage sets the colours as well as the texts, so a theme change takes the same way.
void ZQURLCreatePDFWindowController::updateUIThemeColor()
{
    updateUILanguage();
}

void ZQURLCreatePDFWindowController::updateUILanguage()
{
    // There is nothing to label until initContentView has created the controls.
    if (!titleLabel)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    window()->setWindowTitle(localized("New From Web Page"));
    titleLabel->setText(localized("New From Web Page"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    urlRadio->properties()->text = localized("URL");
    fileRadio->properties()->text = localized("File");
    fileInputView->properties()->placeholder = localized("Select Files (.html,.webarchive)");
    cancelButton->properties()->buttonText = localized("Cancel");
    openButton->properties()->buttonText = localized("Open");
    // The property texts set above are applied by the configProperty calls in updateViewState.
    updateViewState();
}

// Writes the whole state into the properties first and then applies it to the controls, so that
// they are not redrawn with half of it.
void ZQURLCreatePDFWindowController::updateViewState()
{
    if (!urlRadio)
        return;
    urlRadio->properties()->checkboxType = isFromURL ? componentCheckboxType::selected : componentCheckboxType::unselected;
    fileRadio->properties()->checkboxType = isFromURL ? componentCheckboxType::unselected : componentCheckboxType::selected;
    fileInputBGView->setHidden(isFromURL);
    inputView->setHidden(!isFromURL);
    cancelButton->properties()->state = ComponentState::normal;
    openButton->properties()->state = ComponentState::normal;
    // The file field mirrors choosedFilePath and has to be filled before the next line reads it;
    // otherwise Open would be judged by the previous choice.
    fileInputView->properties()->text = choosedFilePath.value_or(QString());
    const QString active = isFromURL ? inputView->properties()->text : fileInputView->properties()->text;
    // Only the visible source counts: with the file radio on and no file chosen, Open is disabled
    // even if an address has been typed.
    openButton->properties()->isDisabled = active.isEmpty();
    for (ComponentRadio* radio : {urlRadio, fileRadio})
        radio->configProperty(true);
    inputView->configProperty(true);
    fileInputView->configProperty(true);
    fileInputAddon->reloadData();
    for (ComponentButton* button : {cancelButton, openButton})
        button->configProperty(true);
}

// Typing the first character or deleting the last one changes whether Open is enabled, so the
// state is worked out again on each change.
void ZQURLCreatePDFWindowController::componentInputDidChanged(ComponentInput*)
{
    updateViewState();
}

void ZQURLCreatePDFWindowController::typeRadioChanged(ComponentRadio* sender)
{
    // The source cannot be switched while a conversion runs, nor by a sender other than the two
    // radios.
    if (isBusy() || (sender != urlRadio && sender != fileRadio))
        return;
    isFromURL = sender == urlRadio;
    updateViewState();
}

void ZQURLCreatePDFWindowController::chooseURLAction()
{
    if (isBusy())
        return;
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("html"), QStringLiteral("HTML")};
    request.window = window();
    QPointer<ZQURLCreatePDFWindowController> self = this;
    // The answer may come after the sheet is gone, hence the check of self. A cancelled panel
    // leaves the earlier choice in place, and of several files only the first is used.
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self](std::optional<QStringList> files) {
        if (!self || !files || files->isEmpty())
            return;
        self->choosedFilePath = files->first();
        self->updateViewState();
    });
}

void ZQURLCreatePDFWindowController::openButtonClicked()
{
    if (isBusy() || openButton->properties()->isDisabled)
        return;
    const QString folder = webPageFolderPath();
    // mkdir makes just the last folder of the path and fails when it is already there, so the
    // result is not looked at.
    QDir().mkdir(folder);
    std::optional<QUrl> target;
    if (isFromURL)
        target = targetURL(inputView->properties()->text);
    else if (choosedFilePath)
        target = QUrl::fromLocalFile(*choosedFilePath);
    // Text that names no address, such as blanks alone, ends here before the cover appears, and
    // the sheet stays as it was.
    if (!target)
        return;
    inputView->properties()->text = target->toString();
    inputView->configProperty(true);
    // Everything but Cancel lies under the cover while the page loads.
    posterMaskView = new ZQBookletMaskView(contendBox->size(), contendBox);
    posterMaskView->setGeometry(contendBox->rect());
    posterMaskView->show();
    posterMaskView->raise();
    // Has to come after the cover's own raise(), which would otherwise put Cancel underneath and
    // leave no way to stop the loading.
    cancelButton->raise();
    QPointer<ZQURLCreatePDFWindowController> self = this;
    // The kind of source is fixed at the click, so the answer is judged by what was started.
    const bool fromURL = isFromURL;
    auto done = [self, fromURL](const std::optional<QString>& file, const std::optional<orlo::DocumentError>& error) {
        // A web engine that may not start says why for a file as well.
        const bool saysWhy = error && (fromURL || error->code == ZQURLToPDF::kEngineRefusedCode);
        if (self)
            self->converted(file, saysWhy ? std::optional<QString>(error->message)
                                          : (file ? std::nullopt : std::optional<QString>(QString())));
    };
    if (isFromURL)
        ZQURLToPDF::shareInstance().convertWebPage(target->toString(), folder, done);
    else
        ZQURLToPDF::shareInstance().convertHTMLFile(target->toLocalFile(), folder, done);
}

// Takes the converter's answer. Success needs a non-empty path and no failure; a failure wins even
// if a path came with it.
void ZQURLCreatePDFWindowController::converted(const std::optional<QString>& file, const std::optional<QString>& failure)
{
    // The cover goes first, because after a failure the sheet stays open and the user can correct
    // the input and try again.
    removeMask();
    if (file && !file->isEmpty() && !failure) {
        // The input is cleared only on success, so the next run starts empty, while after a
        // failure the address or file is still there.
        choosedFilePath.reset();
        inputView->properties()->text = QString();
        updateViewState();
        endSheet(file);
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = failure && !failure->isEmpty() ? *failure : localized("Conversion Failed");
    alert.buttons = {localized("OK")};
    alert.window = window();
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
}

// Works both before and during a conversion. The loading is stopped before the sheet ends, and the
// handler gets no path, which tells it that nothing was made.
void ZQURLCreatePDFWindowController::cancelButtonClicked()
{
    choosedFilePath.reset();
    inputView->properties()->text = QString();
    removeMask();
    updateViewState();
    ZQURLToPDF::shareInstance().stopLoading();
    endSheet(std::nullopt);
}

void ZQURLCreatePDFWindowController::removeMask()
{
    // Deleting null does nothing, so callers need not know whether a cover is up.
    delete posterMaskView.data();
}

void ZQURLCreatePDFWindowController::endSheet(const std::optional<QString>& path)
{
    // The handler runs while the sheet is still up; the sheet is ended only after it returns.
    if (handler)
        handler(path);
    endOwnSheet();
}
