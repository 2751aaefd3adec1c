/*
 * Runs the sheet in which a signature is typed, drawn or imported. initContentView builds the
 * tabs, the three input views and the buttons; signType then decides which view is shown, asked
 * for validity and read for its picture. Changes in a view reach updateCreateButton through
 * callbacks. create() turns the current view's content into a ZQSignature, adds it to the store,
 * reports it, then clears the views and ends the sheet.
 */
#include "stamps/ZQCreateSignWindowController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQPDFSignatureDrawView.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "stamps/ZQPDFSignatureInputView.h"
#include "stamps/ZQSignatureManager.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButtonProperty.h"

#include "platform/SettingsStore.h"
#include "platform/DocumentController.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The pad's strokes as the record keeps them: y up from the picture's lower-left corner.
QPainterPath upFromLowerLeft(const QPainterPath& path, double height)
{
    // The scale acts on a point before the translation does, so y becomes height - y: with a
    // height of 60, a point at y = 10 goes to -10 and then to 50.
    QTransform flip;
    flip.translate(0, height);
    flip.scale(1, -1);
    return flip.map(path);
}

}  // namespace

ZQCreateSignWindowController::ZQCreateSignWindowController(ZQSignatureManager* store, QObject* parent)
    : ZQNBaseWindowController(parent), m_store(store)
{
}

ZQCreateSignWindowController::~ZQCreateSignWindowController() = default;

ZQSignatureManager& ZQCreateSignWindowController::store() const
{
    // A controller made without a store works on the shared manager.
    return m_store ? *m_store : ZQSignatureManager::manager();
}

void ZQCreateSignWindowController::initContentView()
{
    const ZQSheetColumn column = makeSheetColumn(window(), text("Create Signature"), {520, 420});
    QWidget* content = column.content;
    QVBoxLayout* layout = column.layout;
    titleLabel = column.title;

    typeTabs = new ComponentTabs(content);
    typeTabs->setFixedHeight(32);
    inputTabProperty = sheetTab(text("Input"));
    drawTabProperty = sheetTab(text("Draw"));
    importTabProperty = sheetTab(text("Import"));
    layout->addWidget(typeTabs);

    infoContendView = new QWidget(content);
    // The three views share this layout; as one is visible at a time, that one gets the whole
    // area.
    auto* holder = new QVBoxLayout(infoContendView);
    holder->setContentsMargins(0, 0, 0, 0);
    signTextView = new ZQPDFSignatureInputView(infoContendView);
    signDrawView = new ZQPDFSignatureDrawView(infoContendView);
    signImageView = new ZQPDFSignatureImageView(infoContendView);
    for (QWidget* view : {static_cast<QWidget*>(signTextView), static_cast<QWidget*>(signDrawView),
                          static_cast<QWidget*>(signImageView)})
        holder->addWidget(view);
    layout->addWidget(infoContendView, 1);

    QPointer<ZQCreateSignWindowController> self = this;
    // The flag passed in is ignored: updateCreateButton asks the view of the current tab again, so
    // a report from a hidden view cannot enable Create for the wrong tab.
    const auto changed = [self](bool) {
        if (self)
            self->updateCreateButton();
    };
    signTextView->infoUpdateCallback = changed;
    signDrawView->infoUpdateCallback = changed;
    signDrawView->touchPadInfoUpdateCallback = [self](bool on) {
        if (self && on)
            self->showTouchModeTip();
    };
    signImageView->changeSignatureImageCallback = changed;

    std::tie(cancelButton, createButton) = addCancelCreateRow(column, text("Cancel"), text("Create"));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancel(); });
    createButton->setTarget(this, [this](ComponentButton*) { create(); });

    // The tip is in no layout; showTouchModeTip places it by hand over the content.
    alertMessage = new ComponentMessage(content);
    alertMessage->setProperties(std::make_shared<ComponentMessageProperty>(
        ComponentMessageType::text, text("Touch Mode Enabled. Press any key to exit."), 0));
    alertMessage->hide();
    setupContent();
}

void ZQCreateSignWindowController::setupContent()
{
    typeTabs->updateItemProperty({inputTabProperty, drawTabProperty, importTabProperty});
    typeTabs->delegate = this;
    updateUIThemeColor();
    updateUILanguage();
    resetTabs();
    reloadTabs();
}

void ZQCreateSignWindowController::initData()
{
    // Until initContentView has built the tabs there is nothing to reset, and it calls
    // setupContent itself at its end.
    if (typeTabs)
        setupContent();
}

void ZQCreateSignWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
}

void ZQCreateSignWindowController::updateUILanguage()
{
    // The label stands for the whole content here: the tab properties used below are made in the
    // same initContentView.
    if (!titleLabel)
        return;
    titleLabel->setText(text("Create Signature"));
    inputTabProperty->title = text("Keyboard");
    drawTabProperty->title = text("Draw");
    importTabProperty->title = text("Import");
    typeTabs->refreshItems();
}

void ZQCreateSignWindowController::reloadTabs()
{
    inputTabProperty->state = signType == ZQSignature::Typed ? ComponentState::pressed : ComponentState::normal;
    drawTabProperty->state = signType == ZQSignature::Drawn ? ComponentState::pressed : ComponentState::normal;
    importTabProperty->state = signType == ZQSignature::Image ? ComponentState::pressed : ComponentState::normal;
    typeTabs->refreshItems();
    reloadTabsLater(typeTabs);
    // All three are hidden first because updateCreateButton shows the view of signType but hides
    // none; without this the previous tab's view would stay beside the new one.
    signTextView->hide();
    signDrawView->hide();
    signImageView->hide();
    updateCreateButton();
}

bool ZQCreateSignWindowController::isCreateEnabled() const
{
    switch (signType) {
    case ZQSignature::Drawn: return signDrawView->imageValid();
    case ZQSignature::Image: return signImageView->imageValid();
    default: return signTextView->imageValid();
    }
}

void ZQCreateSignWindowController::updateCreateButton()
{
    switch (signType) {
    case ZQSignature::Drawn: signDrawView->show(); break;
    case ZQSignature::Image: signImageView->show(); break;
    default:
        signTextView->show();
        signTextView->refreshUI();
        break;
    }
    const bool enabled = isCreateEnabled();
    // The property and the widget's own enabled state are set together so that they cannot
    // disagree.
    createButton->properties()->isDisabled = !enabled;
    createButton->reloadData();
    createButton->setEnabled(enabled);
}

void ZQCreateSignWindowController::componentTabsDidSelected(ComponentTabs*,
                                                            std::shared_ptr<ComponentTabsProperty> property)
{
    // Tabs are told apart by pointer, so the objects made in initContentView must remain the ones
    // given to typeTabs.
    if (property == inputTabProperty)
        signType = ZQSignature::Typed;
    else if (property == drawTabProperty)
        signType = ZQSignature::Drawn;
    else if (property == importTabProperty)
        signType = ZQSignature::Image;
    else
        return;
    reloadTabs();
    if (signType == ZQSignature::Typed)
        signTextView->beginEditing();
}

// Empties the three views but leaves signType alone, so the sheet keeps its tab when it is set up
// again.
void ZQCreateSignWindowController::resetTabs()
{
    signTextView->clear();
    signDrawView->clear();
    signImageView->picImage.reset();
    signImageView->reloadData();
}

void ZQCreateSignWindowController::cancel()
{
    resetTabs();
    updateCreateButton();
    endOwnSheet();
}

std::shared_ptr<ZQSignature> ZQCreateSignWindowController::makeSignature() const
{
    auto signature = std::make_shared<ZQSignature>();
    std::optional<QImage> image;
    switch (signType) {
    case ZQSignature::Drawn: {
        image = signDrawView->resultImage();
        ZQDrawSignatureView* pad = signDrawView->drawView;
        if (image && pad) {
            // The flip uses the picture's logical height, not its pixel height: 200 pixels at a
            // ratio of 2 count as 100. The stored line width is the pen's diameter, twice its
            // radius.
            signature->setPaths({{upFromLowerLeft(pad->bezierPath(), image->deviceIndependentSize().height()), 2 * pad->strokeRadius()}});
            signature->setSignatureColor(pad->drawColor());
        }
        break;
    }
    case ZQSignature::Image: image = signImageView->resultImage(); break;
    default: image = signTextView->resultImage(); break;
    }
    // A view can pass imageValid() and still give no picture; the null result makes create() show
    // its alert and leave the sheet open.
    if (!image || image->isNull())
        return nullptr;
    signature->setPathsImage(*image);
    signature->setSignatureType(signType);
    return signature;
}

bool ZQCreateSignWindowController::create()
{
    // Checked here as well, so a call that does not come from the button follows the same rule.
    if (!isCreateEnabled())
        return false;
    const std::shared_ptr<ZQSignature> signature = makeSignature();
    if (!signature) {
        // What the user made stays in the sheet, so that Create can be pressed again.
        orlo::DocumentController::shared().prompts().runAlert(
            nullptr,
            {orlo::AlertRequest::Style::Critical, text("Unable to add new signatures. Please try again."), QString(),
             {text("OK")}, nullptr, {}, {}, {}},
            [](int) {});
        return false;
    }
    store().addSignature(signature);
    // The handler runs after the signature went to the store and before the views are cleared. It
    // must not delete this controller, which is still used below.
    if (zqCreateSignWindowControllerDidCreate)
        zqCreateSignWindowControllerDidCreate(this, signature);
    resetTabs();
    updateCreateButton();
    endOwnSheet();
    return true;
}

void ZQCreateSignWindowController::showTouchModeTip()
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // Any stored text counts as shown, so the tip appears once per settings store. The key is
    // written only after the toast, so returning early for lack of a message leaves the tip for
    // another time.
    if (!settings.stringForKey(QString::fromLatin1(kTouchTipShownKey)).isEmpty())
        return;
    QWidget* content = sheetContent(window());
    if (!alertMessage)
        return;
    alertMessage->reloadData();
    alertMessage->adjustSize();
    const QSize size = alertMessage->sizeHint().expandedTo(alertMessage->size());
    // Centred across the content, 8 from its top: a tip 300 wide in a content 520 wide starts at x
    // = 110.
    alertMessage->setGeometry((content->width() - size.width()) / 2, 8, size.width(), size.height());
    alertMessage->raise();
    ZQViewFeedback::showToast(alertMessage, content, 2);
    ++touchTipsShown;
    settings.setValue(QString::fromLatin1(kTouchTipShownKey), QStringLiteral("show"));
    settings.synchronize();
}
