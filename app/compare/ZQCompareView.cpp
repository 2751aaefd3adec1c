/*
 * Builds the sheet where the user picks an old and a new PDF, chooses the kind of comparison and
 * starts it. The view opens no files and compares nothing itself: its buttons call the action
 * callbacks, such as chooseAction and doneAction, and the owner answers through showDocument,
 * setDoneEnabled and setExchangeEnabled. Only the two check boxes write to the settings store
 * directly. Titles and colours are applied by updateUILanguage and updateUIThemeColor, which run
 * once at the end of construction and again through the appearance hooks.
 */
#include "compare/ZQCompareView.h"

#include "document/TPDFDocument.h"
#include "security/ZQSheetParts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "view/TPDFView.h"
#include "widgets/ZQBlankView.h"
#include "widgets/ZQThemeFill.h"
#include "platform/SettingsStore.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString tr_(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

// Changing the property alone is not enough: the button is configured and reloaded after each new
// text.
void setButtonText(ComponentButton* button, const QString& text)
{
    button->properties()->buttonText = text;
    button->configProperty(true);
    button->reloadData();
}

ComponentCheckBox* makeCheckBox(QWidget* parent)
{
    auto* box = new ComponentCheckBox(parent);
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false, false,
                                                                   QString(), componentCheckboxType::selected));
    box->setFixedHeight(22);
    // The box is as wide as its title needs.
    box->widthConstraint = 0.0;
    return box;
}

}  // namespace

ZQCompareView::ZQCompareView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQCompareView"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 20);
    layout->setSpacing(12);
    titleLabel = new QLabel(this);
    layout->addWidget(titleLabel);

    // These two objects are kept as members because they are also the tabs' identity:
    // componentTabsDidSelected compares pointers, and setCompareType and updateUILanguage change
    // them in place. Replacing one means handing the new one to tabsView as well.
    sideCompareProperty = std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::pressed,
                                                                  false, tr_("Side-by-Side View"), QString());
    overlayCompareProperty = std::make_shared<ComponentTabsProperty>(
        ComponentTabsType::fullUnderline, ComponentState::normal, false, tr_("Compare by File Overlay"), QString());
    tabsView = new ComponentTabs(this);
    tabsView->setObjectName(QStringLiteral("compareTabsView"));
    tabsView->setFixedHeight(36);
    tabsView->delegate = this;
    tabsView->updateItemProperty({sideCompareProperty, overlayCompareProperty});
    // The bar has no final width yet; eventFilter lays the tabs out again at each resize.
    tabsView->installEventFilter(this);
    layout->addWidget(tabsView);

    auto* files = new QGridLayout;
    files->setHorizontalSpacing(12);
    files->setVerticalSpacing(8);
    // Builds one side in the given grid column: title in row 0, framed drop area in row 1 and file
    // buttons in row 2. At its end it stores the widgets in the members of that side, so both
    // sides stay alike. The click handlers inside capture isNew by value because they outlive this
    // call.
    const auto makeSide = [&](bool isNew, int column) {
        auto* title = new QLabel(this);
        files->addWidget(title, 0, column);
        auto* frame = new QFrame(this);
        frame->setObjectName(isNew ? QStringLiteral("newFileContainerView") : QStringLiteral("oldFileContainerView"));
        auto* frameLayout = new QVBoxLayout(frame);
        // Leaves one pixel on each side so that the drop area does not cover the frame's border.
        frameLayout->setContentsMargins(1, 1, 1, 1);
        // The drop area takes a dropped file whether or not the side shows a document: the
        // preview lies inside it and passes drops on.
        auto* area = new ZQBlankView(frame);
        area->setObjectName(isNew ? QStringLiteral("compareNewPreviewView") : QStringLiteral("compareOldPreviewView"));
        area->allowedFileTypes = {QStringLiteral("pdf")};
        area->registerDragged();
        area->setMinimumSize(260, 300);
        // The preview covers the area; it takes no drops itself, so they reach the area.
        auto* preview = new TPDFView(area);
        preview->setObjectName(isNew ? QStringLiteral("pdfNewView") : QStringLiteral("oldPDFView"));
        preview->setAutoScales(true);
        preview->hide();
        area->installEventFilter(this);
        // The add button in the empty area and the file button below it lead to the same callback.
        // The callback is tested at the click, so the owner may set it after construction or leave
        // it unset.
        connect(area->addButton(), &QPushButton::clicked, this, [this, isNew] {
            if (chooseAction)
                chooseAction(this, isNew);
        });
        frameLayout->addWidget(area);
        files->addWidget(frame, 1, column);

        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        ComponentButton* select = ZQSheetParts::makeButton(this, componentButtonType::gray, 120);
        select->setTarget(this, [this, isNew](ComponentButton*) {
            if (chooseAction)
                chooseAction(this, isNew);
        });
        auto* divider = new ComponentDivider(this);
        divider->setFixedWidth(1);
        divider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
        // The narrow button beside the file button calls recentAction instead of chooseAction,
        // again with the side it belongs to.
        ComponentButton* arrow = ZQSheetParts::makeButton(this, componentButtonType::gray, 32);
        arrow->setObjectName(isNew ? QStringLiteral("selectNewFileDrapButton") : QStringLiteral("selectOldFileDrapButton"));
        arrow->properties()->buttonText = QStringLiteral("▾");
        arrow->setTarget(this, [this, isNew](ComponentButton*) {
            if (recentAction)
                recentAction(this, isNew);
        });
        row->addWidget(select, 1);
        row->addWidget(divider);
        row->addWidget(arrow);
        files->addLayout(row, 2, column);
        (isNew ? documentsNewTitle : oldDocumentsTitle) = title;
        (isNew ? newFileContainerView : oldFileContainerView) = frame;
        (isNew ? compareNewPreviewView : compareOldPreviewView) = area;
        (isNew ? pdfNewView : oldPDFView) = preview;
        (isNew ? selectNewFileButton : selectOldFileButton) = select;
        (isNew ? selectNewFileDividerView : selectOldDividerView) = divider;
        (isNew ? selectNewFileDrapButton : selectOldFileDrapButton) = arrow;
    };
    // The sides take columns 0 and 2, and the exchange button stands between them in column 1.
    makeSide(false, 0);
    exchangeButton = ZQSheetParts::makeButton(this, componentButtonType::default_, 32);
    exchangeButton->setObjectName(QStringLiteral("compareExchangeButton"));
    exchangeButton->properties()->buttonText = QStringLiteral("⇄");
    files->addWidget(exchangeButton, 1, 1, Qt::AlignCenter);
    makeSide(true, 2);
    // Only the outer columns stretch, by equal shares, so extra width goes to the two previews and
    // the middle column keeps the width its button needs.
    files->setColumnStretch(0, 1);
    files->setColumnStretch(2, 1);
    layout->addLayout(files, 1);

    auto* bottom = new QHBoxLayout;
    compareTextButton = makeCheckBox(this);
    compareImageTypeButtom = makeCheckBox(this);
    // The choice is stored as soon as the box is clicked and does not wait for the Compare button.
    // Cancelling the sheet therefore does not take it back.
    compareTextButton->setTarget(this, [](ComponentCheckBox* box) {
        orlo::SettingsStore::standard().setValue(ZQCompareFilesConfig::kCompareTextKey,
                                                 box->properties()->checkboxType == componentCheckboxType::selected);
    });
    compareImageTypeButtom->setTarget(this, [](ComponentCheckBox* box) {
        orlo::SettingsStore::standard().setValue(ZQCompareFilesConfig::kCompareImageKey,
                                                 box->properties()->checkboxType == componentCheckboxType::selected);
    });
    compareSettingButton = ZQSheetParts::makeButton(this, componentButtonType::default_, 80);
    // fileType is read at the click, so the owner gets the kind whose tab is selected at that
    // moment.
    compareSettingButton->setTarget(this, [this](ComponentButton*) {
        if (settingAction)
            settingAction(this, fileType);
    });
    cancelButton = ZQSheetParts::makeButton(this, componentButtonType::default_, 80);
    // The character is Escape, so that key acts as Cancel.
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));
    cancelButton->setTarget(this, [this](ComponentButton*) {
        if (cancelAction)
            cancelAction(this);
    });
    doneButton = ZQSheetParts::makeButton(this, componentButtonType::primary, 80);
    doneButton->setObjectName(QStringLiteral("compareDoneButton"));
    doneButton->setTarget(this, [this](ComponentButton*) {
        if (doneAction)
            doneAction(this);
    });
    // Both buttons start disabled. showDocument does not touch them, so the owner must enable them
    // when its documents allow it.
    setDoneEnabled(false);
    setExchangeEnabled(false);
    bottom->addWidget(compareTextButton);
    bottom->addWidget(compareImageTypeButtom);
    bottom->addWidget(compareSettingButton);
    bottom->addStretch(1);
    bottom->addWidget(cancelButton);
    bottom->addWidget(doneButton);
    layout->addLayout(bottom);

    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    // These calls come after all widgets have been made, since they use the widgets without null
    // tests. Until updateUILanguage has run, most labels and buttons have no text.
    updateUIThemeColor();
    updateUILanguage();
    reloadData();
}

void ZQCompareView::updateUILanguage()
{
    titleLabel->setText(tr_("Compare"));
    sideCompareProperty->title = tr_("Side-by-Side View");
    overlayCompareProperty->title = tr_("Compare by File Overlay");
    // The titles were changed in the shared tab properties, so the bar has to read them again.
    tabsView->reloadData();
    oldDocumentsTitle->setText(tr_("Old File"));
    documentsNewTitle->setText(tr_("New File"));
    for (const bool isNew : {false, true}) {
        ZQBlankView* area = dropArea(isNew);
        area->titleLabel()->setText(tr_("Drop a PDF file here"));
        area->addButton()->setText(tr_(isNew ? "Click to add" : "Select File"));
        // The remembered file name wins over the prompt; otherwise a change of language would
        // replace the name of a chosen file with "Click to add" or "Select File".
        setButtonText(fileButton(isNew), m_fileNames[isNew].isEmpty() ? tr_(isNew ? "Click to add" : "Select File")
                                                                       : m_fileNames[isNew]);
    }
    exchangeButton->setToolTip(tr_("Exchange"));
    setButtonText(compareSettingButton, tr_("Settings"));
    setButtonText(cancelButton, tr_("Cancel"));
    setButtonText(doneButton, tr_("Compare"));
    for (const auto& [box, text] : {std::pair{compareTextButton, "Compare text"}, std::pair{compareImageTypeButtom, "Compare image"}}) {
        // The text sits in the properties, so each box needs the same configure and reload steps
        // as the buttons.
        box->properties()->text = tr_(text);
        box->configProperty(true);
        box->reloadData();
    }
}

void ZQCompareView::updateUIThemeColor()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/popup"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    styleThemeLabel(oldDocumentsTitle, "mac/body-m-regular", "comp-form/colorText-label");
    styleThemeLabel(documentsNewTitle, "mac/body-m-regular", "comp-form/colorText-label");
    const std::optional<QJsonValue> radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/m"));
    // Falls back to 4 when the theme has no numeric radius. The style rule below names the frame
    // by its object name, which keeps the border off the widgets inside it.
    const double corner = radius && radius->isDouble() ? radius->toDouble() : 4.0;
    for (QFrame* frame : {oldFileContainerView, newFileContainerView})
        frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                                 .arg(frame->objectName(), token("colorFill/4").name(QColor::HexArgb),
                                      token("colorBorder/4").name(QColor::HexArgb), QString::number(corner)));
}

bool ZQCompareView::eventFilter(QObject* watched, QEvent* event)
{
    // The full-width tabs share the bar's width as it is when they are laid out.
    if (watched == tabsView && event->type() == QEvent::Resize)
        tabsView->reloadData();
    // Keeps the preview one pixel inside its drop area: an area of 300 by 400 gives a preview of
    // 298 by 398 placed at 1, 1. This also runs while the preview is hidden, so it already has the
    // right size when it is shown.
    if (event->type() == QEvent::Resize)
        for (const bool isNew : {false, true})
            if (watched == dropArea(isNew))
                previewView(isNew)->setGeometry(dropArea(isNew)->rect().adjusted(1, 1, -1, -1));
    // The resize is only observed here, not consumed, so the watched widget still handles it
    // itself.
    return QWidget::eventFilter(watched, event);
}

// A null document empties the side: the preview is hidden, the drop hints come back and the button
// shows its prompt again. fileName is ignored in that case.
void ZQCompareView::showDocument(bool isNew, const std::shared_ptr<TPDFDocument>& document, const QString& fileName)
{
    ZQBlankView* area = dropArea(isNew);
    TPDFView* preview = previewView(isNew);
    preview->setDocument(document);
    preview->setVisible(bool(document));
    // The hints and the preview share the same space, so exactly one of the two is set visible.
    for (QWidget* part : {static_cast<QWidget*>(area->imageView()), static_cast<QWidget*>(area->titleLabel()),
                          static_cast<QWidget*>(area->secondTitleLabel()), static_cast<QWidget*>(area->addButton())})
        part->setVisible(!document);
    // Remembered for updateUILanguage, which sets the button's text again; an empty name means
    // that the side has no document.
    m_fileNames[isNew] = document ? fileName : QString();
    setButtonText(fileButton(isNew), document ? fileName : tr_(isNew ? "Click to add" : "Select File"));
}

// Brings the view in line with a kind without calling typeAction, so the owner can use it to set
// the kind without being called back. The check boxes for text and images are shown only for a
// content compare.
void ZQCompareView::setCompareType(ZQCompareFilesType type)
{
    fileType = type;
    const bool content = type == ZQCompareFilesType::content;
    // Exactly one tab is pressed at a time; both states are written so that the former tab is
    // released.
    sideCompareProperty->state = content ? ComponentState::pressed : ComponentState::normal;
    overlayCompareProperty->state = content ? ComponentState::normal : ComponentState::pressed;
    compareTextButton->setVisible(content);
    compareImageTypeButtom->setVisible(content);
    tabsView->refreshItems();
}

void ZQCompareView::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab)
{
    // Tabs are told apart by pointer and not by title, which changes with the language. Whatever
    // is not the overlay tab counts as a content compare.
    const ZQCompareFilesType type =
        tab == overlayCompareProperty ? ZQCompareFilesType::coverting : ZQCompareFilesType::content;
    // The view is switched first, so fileType and the visible options already match the new kind
    // when the owner's callback runs.
    setCompareType(type);
    if (typeAction)
        typeAction(this, type);
}

// The property has the opposite sense, hence the negation, and the button shows the change only
// after its reload.
void ZQCompareView::setEnabled(ComponentButton* button, bool enabled)
{
    button->properties()->isDisabled = !enabled;
    button->reloadData();
}

void ZQCompareView::setDoneEnabled(bool enabled)
{
    setEnabled(doneButton, enabled);
}

void ZQCompareView::setExchangeEnabled(bool enabled)
{
    setEnabled(exchangeButton, enabled);
}

// Sets both check boxes from the stored choices and leaves tabs and documents alone. Call it when
// those settings may have changed elsewhere, since the boxes do not watch the store.
void ZQCompareView::reloadData()
{
    const auto mark = [](bool on) { return on ? componentCheckboxType::selected : componentCheckboxType::unselected; };
    compareTextButton->properties()->checkboxType = mark(ZQCompareFilesConfig::isCompareText());
    compareImageTypeButtom->properties()->checkboxType = mark(ZQCompareFilesConfig::isCompareImage());
    compareTextButton->reloadData();
    compareImageTypeButtom->reloadData();
}
