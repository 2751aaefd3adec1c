/*
 * Drives the tool bar that edits the selected annotations of a PDF list view. reloadData reads the
 * selection through annotationPopMode, caches its values, fills the matching controls and shows
 * one panel. Clicks and typing come back through targets and delegate methods, which change the
 * annotations and then tell the host through callbacks. Many edits first pass through guarded,
 * where the host may hold the action back and run it later. The link editor is a small state
 * machine on linkType, and the alignment lists open as separate pop-up windows. Widgets exist only
 * after the view is loaded, so entry points that may come early call view() or test for it.
 */
#include "popbar/ZQNPopAnnotationViewController.h"

#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "contentedit/ZQContentEditImages.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "cards/ComponentCColorGroup.h"
#include "panels/ZQPanelValues.h"
#include "panels/link/ZQLinkTargets.h"
#include "pdfview/ZQNThumbnail.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "popbar/ZQNPopDetailsViewController.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQPopToolbarFrame.h"
#include "widgets/ZQSharedPanels.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQShortcutText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// The QPointer turns null when the instance is deleted by whatever route, so shared() can tell a
// dead instance from a live one and build a new one.
QPointer<ZQNPopAnnotationViewController>& sharedInstance()
{
    static QPointer<ZQNPopAnnotationViewController> instance;
    return instance;
}

// A null pointer gives false, since dynamic_cast of null is null. Callers therefore pass the raw
// pointer of an annotation that may be absent without testing it first.
template <typename T>
bool is(const TPDFAnnotation* a)
{
    return dynamic_cast<const T*>(a) != nullptr;
}

// One constant serves both directions: it is put in front of a typed address when the link is
// stored, and cut off again when the link is shown for editing.
const QString kMailto = QStringLiteral("mailto:");

// Whether a text is given also sets two opposite flags: without one they are true and false, with
// one false and true. The link buttons pass a text, the icon-only buttons do not.
std::shared_ptr<ComponentButtonProperty> buttonRecord(const QString& icon, bool keepPress,
                                                      const std::optional<QString>& text = std::nullopt)
{
    return std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::s, ComponentState::normal, false, !text.has_value(), text.has_value(),
        false, text, ZQContentEditImages::image(icon), keepPress, QString());
}

// Each call makes a new record. The inputs write their own text, state and placeholder into it, so
// a record shared between two inputs would mix their contents.
std::shared_ptr<ComponentInputProperty> inputRecord(const QString& placeholder)
{
    return std::make_shared<ComponentInputProperty>(ComponentSize::s, ComponentState::pressed, false, QString(), false,
                                                    false, false, false, placeholder, std::nullopt, QString(),
                                                    ComponentTextAlignment::natural, true, std::nullopt, std::nullopt,
                                                    false);
}

// The argument sets only the width; the height stays 28, so the wide link buttons line up with the
// square ones. The button has no parent and no property record yet: popToolbarPanel receives it
// and initContentView gives it its record.
ComponentButton* iconButton(int side = 28)
{
    auto* button = new ComponentButton;
    button->setFixedSize(side, 28);
    return button;
}

// Accepts null because the pop-up's destroyed handler passes a guarded pointer, and the button may
// already be gone when the pop-up dies.
void resetButton(ComponentButton* button)
{
    if (!button || !button->properties())
        return;
    button->properties()->state = ComponentState::normal;
    button->reloadData();
}

}  // namespace

// --- life ---

ZQNPopAnnotationViewController* ZQNPopAnnotationViewController::shared()
{
    // The quit handler has the instance as its context, so the connection disappears with it and a
    // later instance makes its own. Deleting at aboutToQuit happens while the application object
    // still exists, which widgets need for their destruction.
    QPointer<ZQNPopAnnotationViewController>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNPopAnnotationViewController;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

// Deleting null is harmless, so this may run when no instance was made or when it is already gone.
// A later call of shared() would create a fresh one.
void ZQNPopAnnotationViewController::releaseShared()
{
    delete sharedInstance().data();
}

ZQNPopAnnotationViewController::ZQNPopAnnotationViewController(QObject* parent) : ZQNBaseViewController(parent)
{
    // linkGoButtonClicked reaches the dialog and the browser through these two members, so
    // assigning other functions replaces both effects. The default dialog runs its own event loop
    // and blocks until it is dismissed.
    showCriticalAlert = [](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QString(), message);
        box.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
        box.exec();
    };
    openURL = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    // The handler captures this without a guard, so the observation must not outlive the
    // controller.
    m_linkUpdateObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQLinkTargets::kLinkAnnotationUpdateNotification, nullptr, [this](const orlo::Notification&) { linkAnnotationUpdate(); });
}

// Both windows are created without a parent, so no widget tree deletes them. The guarded pointers
// are null when a pop-up was closed and deleted before.
ZQNPopAnnotationViewController::~ZQNPopAnnotationViewController()
{
    // The pop-ups are windows of their own.
    delete fontPopover.data();
    delete ObjectPopover.data();
}

// The pattern is compiled once and anchored, so the whole text has to match: an address with words
// around it is refused.
bool ZQNPopAnnotationViewController::isEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(kEmailPattern));
    // Addresses are short; a long text is no address and is never handed to the pattern.
    return text.size() <= 320 && pattern.match(text).hasMatch();
}

// Builds the widgets and one panel for each kind of selection, all in operationBox, of which
// showPanel later shows one. Most controls get their property records in initContentView, so code
// here must not read properties().
QWidget* ZQNPopAnnotationViewController::loadView()
{
    const ZQPopToolbarParts parts = makePopToolbarParts();
    QWidget* root = parts.root;
    contentBox = parts.contentBox;
    operationBox = parts.operationBox;
    paneBox = parts.paneBox;
    lineBox = parts.lineBox;
    paneSelectorItem = parts.paneSelector;

    generaColorGroup = new ComponentCColorGroup;
    generaColorGroup->setFixedSize(180, 28);
    generaPopView = popToolbarPanel(operationBox, {generaColorGroup});

    fontColorItem = new ComponentCColorItem;
    fontColorItem->setFixedSize(24, 24);
    fontNameSelect = new ComponentSelect;
    fontNameSelect->setFixedSize(160, 28);
    fontSizeZoomOutButton = iconButton();
    fontSizeZoomInButton = iconButton();
    fontAlightButton = iconButton();
    fontPopView = popToolbarPanel(operationBox, {fontColorItem, fontNameSelect, fontSizeZoomOutButton,
                                                 fontSizeZoomInButton, fontAlightButton});

    shapeColorGroup = new ComponentCColorGroup;
    shapeColorGroup->setFixedSize(180, 28);
    widthZoomOutButton = iconButton();
    widthZoomInButton = iconButton();
    shapeView = popToolbarPanel(operationBox, {shapeColorGroup, widthZoomOutButton, widthZoomInButton});

    pageLinkButton = iconButton(76);
    urlLinkButton = iconButton(96);
    emailLinkButton = iconButton(76);
    linkView = popToolbarPanel(operationBox, {pageLinkButton, urlLinkButton, emailLinkButton});

    backPageLinkButton = iconButton();
    paginationView = new ComponentPagination;
    paginationView->setFixedSize(120, 28);
    pageThumImageView = new QLabel;
    // The same 88 by 120 box is what thumbnailDisplaySize fits page images into; change both
    // together.
    pageThumImageView->setFixedSize(88, 120);
    pageThumImageView->setAlignment(Qt::AlignCenter);
    goPageLinkButton = iconButton();
    linkPageDetailView = popToolbarPanel(operationBox, {backPageLinkButton, paginationView, pageThumImageView,
                                                        goPageLinkButton});

    backUrlLinkButton = iconButton();
    urlInput = new ComponentInput;
    urlInput->setFixedSize(200, 28);
    goUrlLinkButton = iconButton();
    linkUrlDetailView = popToolbarPanel(operationBox, {backUrlLinkButton, urlInput, goUrlLinkButton});

    fildNameInput = new ComponentInput;
    fildNameInput->setFixedSize(98, 28);
    gropNameInput = new ComponentInput;
    gropNameInput->setFixedSize(102, 28);
    formView = popToolbarPanel(operationBox, {fildNameInput, gropNameInput});

    alightButton = iconButton();
    alightView = popToolbarPanel(operationBox, {alightButton});
    return root;
}

// Gives the widgets from loadView their records, targets and delegates. Later refreshes write
// straight into properties(), so a control left out here would be dereferenced as null there.
void ZQNPopAnnotationViewController::initContentView()
{
    paneSelectorItem->setProperties(std::make_shared<ComponentCSelectorProperty>(
        ComponentSize::m, ComponentState::normal, true, std::nullopt,
        ZQContentEditImages::image(QStringLiteral("ZQNImageNameListViewPopPane")), std::nullopt, QString()));
    paneSelectorItem->setTarget(this, [this](ComponentCSelector*) { paneButtonClicked(); });

    // The bool is the keep-pressed flag. It is true for the two buttons that open an alignment
    // pop-up: they stay pressed while it is open, and resetButton releases them when the window is
    // destroyed.
    const std::tuple<ComponentButton*, const char*, bool, void (ZQNPopAnnotationViewController::*)()> buttons[] = {
        {fontSizeZoomOutButton, "ZQNImageNameListViewPopFontSizeZoomOut", false, &ZQNPopAnnotationViewController::fontSizeZoomOutButtonClicked},
        {fontSizeZoomInButton, "ZQNImageNameListViewPopFontSizeZoomIn", false, &ZQNPopAnnotationViewController::fontSizeZoomInButtonClicked},
        {fontAlightButton, "ZQNImageNameListViewPopAlightLeft", true, &ZQNPopAnnotationViewController::fontAlightButtonClicked},
        {widthZoomOutButton, "ZQNImageNamePopWidthZoomOut", false, &ZQNPopAnnotationViewController::widthZoomOutButtonClicked},
        {widthZoomInButton, "ZQNImageNamePopWidthZoomIn", false, &ZQNPopAnnotationViewController::widthZoomInButtonClicked},
        {alightButton, "ZQNImageNameObjectPopAlightLeft", true, &ZQNPopAnnotationViewController::alightButtonClicked},
        {backPageLinkButton, "ZQNImageNamePopLinkBack", false, &ZQNPopAnnotationViewController::linkBackButtonClicked},
        {backUrlLinkButton, "ZQNImageNamePopLinkBack", false, &ZQNPopAnnotationViewController::linkBackButtonClicked},
        {goPageLinkButton, "ZQNImageNamePopLinkGo", false, &ZQNPopAnnotationViewController::linkGoButtonClicked},
        {goUrlLinkButton, "ZQNImageNamePopLinkGo", false, &ZQNPopAnnotationViewController::linkGoButtonClicked},
    };
    for (const auto& [button, icon, keepPress, action] : buttons) {
        // The width steppers show a minus and a plus.
        const bool stepper = button == widthZoomOutButton || button == widthZoomInButton;
        button->setProperties(stepper ? std::make_shared<ComponentButtonProperty>(
                                            componentButtonType::textGray, ComponentSize::s, ComponentState::normal,
                                            false, false, false, false,
                                            QString(button == widthZoomOutButton ? QStringLiteral("−") : QStringLiteral("+")),
                                            std::nullopt, false, QString())
                                      : buttonRecord(QString::fromLatin1(icon), keepPress));
        // The init-capture copies the method pointer into the handler, because before C++20 a
        // structured binding could not be captured by its plain name. Without the copy the handler
        // would also refer to a table that is gone after this method.
        button->setTarget(this, [this, action = action](ComponentButton*) { (this->*action)(); });
    }
    setupFontControls();
    setupFormInputs();
    urlInput->setProperties(inputRecord(urlPlaceholder(false)));
    urlInput->delegate = this;
    paginationView->setProperties(std::make_shared<ComponentPaginationProperty>(false, 1, 1));
    paginationView->delegate = this;
    // Comes last because it writes placeholders through the records of the three inputs, which
    // must be attached by then. It also gives the link buttons their records and targets.
    updateUILanguage();
}

void ZQNPopAnnotationViewController::updateUIThemeColor()
{
    applyPopToolbarTheme(lineBox, contentBox);
}

// May be called again whenever the language changes. Before the view is loaded there is nothing to
// relabel, and the labels are then set during initContentView.
void ZQNPopAnnotationViewController::updateUILanguage()
{
    if (!isViewLoaded())
        return;
    const std::tuple<ComponentButton*, const char*, const char*> links[] = {
        {pageLinkButton, "Page", "ZQNImageNameListViewLinkPage"},
        {urlLinkButton, "Hyperlink", "ZQNImageNameListViewLinkUrl"},
        {emailLinkButton, "Email", "ZQNImageNameListViewLinkEmail"},
    };
    for (const auto& [button, text, icon] : links) {
        // The caption is part of the record, so a new record is made at each language change.
        button->setProperties(buttonRecord(QString::fromLatin1(icon), false, appLocalizedString(QString::fromLatin1(text))));
        // The dynamic property remembers on the button itself that its target is set, so repeated
        // language changes replace the label but attach the handler once.
        if (!button->property("wired").toBool()) {
            button->setProperty("wired", true);
            void (ZQNPopAnnotationViewController::*action)() =
                button == pageLinkButton ? &ZQNPopAnnotationViewController::pageLinkButtonClicked
                : button == urlLinkButton ? &ZQNPopAnnotationViewController::urlLinkButtonClicked
                                          : &ZQNPopAnnotationViewController::emailLinkButtonClicked;
            button->setTarget(this, [this, action](ComponentButton*) { (this->*action)(); });
        }
    }
    setPopToolbarTips({
        {backUrlLinkButton, "Previous Step", ""},
        {backPageLinkButton, "Previous Step", ""},
        {paneSelectorItem, "Properties Panel", "F4"},
        {fontSizeZoomOutButton, "Reduce font size", "⌥⌘-"},
        {fontSizeZoomInButton, "Larger font size", "⌥⌘+"},
        {widthZoomInButton, "Increase Line Width", "+"},
        {widthZoomOutButton, "Decrease Line Width", "-"},
        {fontAlightButton, "Text Alignment", ""},
        {alightButton, "Alignment", ""},
        {goUrlLinkButton, "Go", ""},
        {goPageLinkButton, "Go to target page", ""},
        {fontColorItem, "Font Color", ""},
    });
    fildNameInput->properties()->placeholder = appLocalizedString(QStringLiteral("Field Name"));
    gropNameInput->properties()->placeholder = appLocalizedString(QStringLiteral("Radio Button Choice"));
    // The web and mail editors share this input, so the placeholder has to follow the kind of link
    // being edited. Typed text is left as it is.
    urlInput->properties()->placeholder = urlPlaceholder(linkType == linkDetailType::email);
    fildNameInput->reloadData();
    gropNameInput->reloadData();
    urlInput->reloadData();
}

// --- set-up of the control sets ---

void ZQNPopAnnotationViewController::setupFontControls()
{
    setupPopFontSelect(fontNameSelect, this);
    // Red is just the starting value; reloadData puts the selection's font colour in its place
    // through updateFontColor.
    fontColorItem->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                           true, QColor(Qt::red), true, true));
    fontColorItem->delegate = this;
    fontColorItem->reloadData();
}

// The delegate calls for both inputs arrive in the same methods as those of urlInput, where they
// are told apart by comparing pointers.
void ZQNPopAnnotationViewController::setupFormInputs()
{
    fildNameInput->setProperties(inputRecord(appLocalizedString(QStringLiteral("Field Name"))));
    gropNameInput->setProperties(inputRecord(appLocalizedString(QStringLiteral("Radio Button Choice"))));
    fildNameInput->delegate = this;
    gropNameInput->delegate = this;
}

// Names the stored palette for an annotation. The general flag selects between the markup bar and
// the shape bar, which may use different keys. Unknown types and null fall through to the last
// return of their half: the highlight palette for general, the ink palette otherwise.
QString ZQNPopAnnotationViewController::paletteKey(bool general, const TPDFAnnotation* a)
{
    using M = ZQAnnotationPropertiesColorManager;
    if (general) {
        // Markup type 0 has a palette of its own; the remaining markup types share one.
        if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(a))
            return markup->markupType() == 0 ? QStringLiteral("ZQMarkupTypeHighlightColorsKey")
                                             : QStringLiteral("ZQMarkupTypeOtherColorsKey");
        if (is<TPDFInkAnnotation>(a))
            return QStringLiteral("ZQInkPropertColorsKey");
        if (is<TPDFTextAnnotation>(a))
            return QStringLiteral("ZQNoteColorsKey");
        return QStringLiteral("ZQMarkupTypeHighlightColorsKey");
    }
    if (is<TPDFInkAnnotation>(a))
        return QStringLiteral("ZQInkPropertColorsKey");
    if (is<TPDFSquareAnnotation>(a))
        return QStringLiteral("ZQRectangle_DefaultColorsKey");
    if (is<TPDFCircleAnnotation>(a))
        return QStringLiteral("ZQCircle_DefaultColorsKey");
    // A line that measures uses the same palette as polygons and polylines, while a plain line
    // uses the arrow palette.
    if (is<TPDFLineAnnotation>(a))
        return TPDFAnnotationExtension::zq_isMeasure(*a) ? QStringLiteral("ZQMeasureNote_Border_ColorsKey")
                                                         : QStringLiteral("ZQArrowPropertColorsKey");
    if (is<TPDFPolygonAnnotation>(a) || is<TPDFPolylineAnnotation>(a))
        return QStringLiteral("ZQMeasureNote_Border_ColorsKey");
    if (is<TPDFTextAnnotation>(a))
        return QStringLiteral("ZQNoteColorsKey");
    if (is<TPDFSelfSignMark>(a))
        return M::fill_tickColorsKey;
    return QStringLiteral("ZQInkPropertColorsKey");
}

// Callers must set annotationColor before this, because it is copied into the group as the current
// colour.
void ZQNPopAnnotationViewController::setupColorGroup(ComponentCColorGroup* group, bool general)
{
    // One annotation of the selection decides the palette, so a mixed selection still shows a
    // single set of swatches.
    const QList<QColor> colors =
        ZQAnnotationPropertiesColorManager::manager().storedColors(paletteKey(general, annotationPopMode.annotation().get()));
    // The first four stored colours become swatches and the fifth the custom one. With three
    // stored colours the group gets three swatches and a black custom colour; with six, the last
    // is not shown.
    ComponentCColorGroup::Records swatches;
    // A palette shorter than five keeps the swatches it has; without a fifth there is no custom one.
    for (qsizetype i = 0; i < std::min<qsizetype>(4, colors.size()); ++i)
        swatches.push_back(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                     false, colors[i], true, true));
    std::shared_ptr<ComponentCColorProperty> custom;
    if (colors.size() > 4)
        custom = std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, true,
                                                           colors[4], true, true);
    else
        custom = std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, true,
                                                           QColor(Qt::black), true, true);
    group->setUpWithColorPropertys(swatches, custom);
    group->delegate = this;
    group->currentColor = annotationColor;
    group->refreshUI();
}

// --- layout and values ---

void ZQNPopAnnotationViewController::showPanel(QWidget* panel, qreal width)
{
    // A false result ends the method before any size is touched, so the bar keeps its former
    // measurements.
    if (!showPopToolbarPanel(operationBox,
                             {generaPopView.data(), fontPopView.data(), shapeView.data(), linkView.data(),
                              linkPageDetailView.data(), linkUrlDetailView.data(), formView.data(), alightView.data()},
                             panel))
        return;
    // A width above zero wins; otherwise the panel's own size hint decides. Shape and form panels
    // pass a width because they hide some of their controls. The height comes from
    // operationHeightConstraint, which callers must set before they call this.
    operationWidthConstraint = width > 0 ? width : panel->sizeHint().width();
    operationBox->setFixedWidth(int(operationWidthConstraint));
    operationBox->setFixedHeight(int(operationHeightConstraint));
    // The pane button's box follows the bar's height up to 40: a bar of 32 gives 32, the page
    // editor's 224 gives 40.
    paneBox->setFixedHeight(int(std::min<qreal>(operationHeightConstraint, 40)));
    view()->adjustSize();
    view()->update();
}

// Call this after annotationPopMode has been given a new selection. It copies the values into
// members and controls, so changes made to annotations elsewhere appear only after another call.
// Text inputs are overwritten with what the annotations hold.
void ZQNPopAnnotationViewController::reloadData()
{
    // Forces the view to load; the lines below use its widgets without testing them.
    view();
    popType = annotationPopMode.popType();
    rightOffsetConstraint = 49;
    operationHeightConstraint = 32;
    paneBox->show();
    // Forgets the choice made for the previous selection, which the alignment pop-up would
    // otherwise mark as current when it opens.
    objectAlignType = ObjectAlignType::none;
    applyObjectAlignment();
    switch (popType) {
    case ListViewPopType::markup:
        // Must precede setupColorGroup, which hands this value to the group.
        annotationColor = annotationPopMode.annotationColor();
        setupColorGroup(generaColorGroup, true);
        showPanel(generaPopView);
        break;
    case ListViewPopType::freeText:
        updateFontColor(annotationPopMode.fontColor());
        // Alignment and font are kept because they are needed later: the pop-up marks the
        // alignment when it opens, and a style picked on its own is combined with the font's
        // family.
        fontAlight = annotationPopMode.textAlignment();
        nimbraFont = annotationPopMode.font();
        updateFontNameSelect();
        showPanel(fontPopView);
        break;
    case ListViewPopType::shape: {
        annotationColor = annotationPopMode.annotationColor();
        // A selection with a dot mark has no line width to step. Hiding both steppers frees 72,
        // which is why the panel is 200 wide instead of 272.
        const bool dot = annotationPopMode.containsDotMark();
        shapeRightConstraint = dot ? 0 : 72;
        widthZoomOutButton->setVisible(!dot);
        widthZoomInButton->setVisible(!dot);
        setupColorGroup(shapeColorGroup, false);
        updateWidthSteppers();
        showPanel(shapeView, dot ? 200 : 272);
        break;
    }
    case ListViewPopType::link:
        // The cast leaves linkAnnotation untouched when the annotation is not a link, and no panel
        // is switched then. reloadLinkType goes on to choose the panel and report the new frame.
        if (auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotationPopMode.annotation())) {
            linkAnnotation = link;
            reloadLinkType();
        }
        break;
    case ListViewPopType::formField:
    case ListViewPopType::radioButton: {
        const bool radio = popType == ListViewPopType::radioButton;
        // An absent name is shown as an empty text, so the previous field's name does not linger
        // in the input.
        fildNameString = annotationPopMode.fieldName().value_or(QString());
        fildNameInput->properties()->text = fildNameString;
        fildNameInput->reloadData();
        if (radio) {
            gropNameString = annotationPopMode.buttonStateString().value_or(QString());
            gropNameInput->properties()->text = gropNameString;
            gropNameInput->reloadData();
        }
        gropNameInput->setVisible(radio);
        // The second input is for radio buttons. Its share of the bar is 110, the difference
        // between the widths 216 and 106.
        formRightConstraint = radio ? 110 : 0;
        showPanel(formView, radio ? 216 : 106);
        break;
    }
    case ListViewPopType::multiAlign:
        showPanel(alightView);
        break;
    // showPanel is not called, so the panel shown last stays as it is.
    case ListViewPopType::none:
        break;
    }
}

// Refreshes the page total alone; the current page is set by updatePaginationFromDestination.
// Without a document, or with one of zero pages, the total is 1, so the control keeps a valid
// range.
void ZQNPopAnnotationViewController::reloadPagination()
{
    view();
    TPDFListView* pdfView = listView;
    const auto document = pdfView ? pdfView->document() : nullptr;
    paginationView->properties()->totalCount = document ? qint64(std::max<uint64_t>(document->pageCount(), 1)) : 1;
    paginationView->reloadData();
}

// A direction is enabled as soon as one annotation can still move that way. With one line at the
// lower limit and another at the upper, both directions are enabled. An empty list leaves both
// false, which disables both buttons.
std::pair<bool, bool> ZQNPopAnnotationViewController::widthSteppersEnabled(const ZQNAnnotationPopMode::List& annotations)
{
    bool thinner = false, thicker = false;
    for (const auto& a : annotations) {
        const double width = ZQNAnnotationPopMode::lineWidthOf(*a);
        thinner = thinner || width > kWidthLimitLow;
        thicker = thicker || width < kWidthLimitHigh;
    }
    return {thinner, thicker};
}

void ZQNPopAnnotationViewController::updateWidthSteppers()
{
    // Before the bar was first shown it has no steppers to update.
    if (!widthZoomOutButton || !widthZoomInButton)
        return;
    const auto [thinner, thicker] = widthSteppersEnabled(annotationPopMode.annotations());
    // The results say what is possible and the record wants what is disabled, hence the negation.
    // This runs after each width change, so a button goes grey on the click that reaches the
    // limit.
    widthZoomOutButton->properties()->isDisabled = !thinner;
    widthZoomInButton->properties()->isDisabled = !thicker;
    widthZoomOutButton->reloadData();
    widthZoomInButton->reloadData();
}

// --- the permission protocol ---

bool ZQNPopAnnotationViewController::guarded(std::function<void()> again, bool clearAfter)
{
    // True means the host has taken over and the caller must return at once without editing; false
    // means go ahead. With no callback installed, edits go straight through.
    if (!hasPermissionCallback)
        return false;
    QPointer<ZQNPopAnnotationViewController> self(this);
    // The host may run this much later, so the controller is checked before the retry touches it.
    // The retry is normally the calling method itself, which asks guarded again and so takes
    // effect only if the host then answers false.
    return hasPermissionCallback([self, again = std::move(again), clearAfter] {
        if (!self)
            return;
        if (again)
            again();
        if (clearAfter)
            self->clearSelectionLater();
    });
}

void ZQNPopAnnotationViewController::clearSelectionLater()
{
    // A zero timer waits for the event loop, so the host's callback and the retried edit have
    // returned before the selection is emptied. The view may vanish in between and is tested when
    // the timer fires.
    QPointer<ZQNPopAnnotationViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->listView)
            self->listView->updateActiveAnnotations({});
    });
}

void ZQNPopAnnotationViewController::notifyUpdate()
{
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void ZQNPopAnnotationViewController::commitTypingIfEditing()
{
    // Ends an open inline text edit. The colour, size and alignment methods call it before they
    // change the boxes, so the typed text is committed first and the change applies to the
    // finished annotation.
    TPDFListView* pdfView = listView;
    const auto& first = annotationPopMode.annotation();
    // The type test stands first: it is false for a missing annotation, and the view is then not
    // asked about a null one.
    if (pdfView && is<TPDFFreeTextAnnotation>(first.get()) && pdfView->isEditWithCurrentFreeText(first))
        pdfView->commitEditAnnotationFreeText(first);
}

// --- colours and widths ---

void ZQNPopAnnotationViewController::applyColor(const std::optional<QColor>& color)
{
    // The colour is captured by value, because a held-back edit may run long after the sender's
    // argument is gone.
    if (guarded([this, color] { applyColor(color); }))
        return;
    annotationPopMode.setAnnotationColor(color);
    // Kept in step with the annotations, since setupColorGroup shows this member as the current
    // colour.
    annotationColor = color;
    notifyUpdate();
}

// Swatch groups deliver a finished choice, which is applied at once. The font colour item only
// opens the shared colour panel, and the choice arrives later in fontColorChange.
void ZQNPopAnnotationViewController::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    // A null sender must be excluded: before the view is loaded the group pointers are null too,
    // and the comparison would succeed.
    if (sender && (sender == generaColorGroup || sender == shapeColorGroup)) {
        applyColor(color);
        return;
    }
    if (sender && sender == fontColorItem) {
        // Released before the permission check, so the item does not stay pressed when the host
        // holds the action back.
        fontColorItem->properties()->state = ComponentState::normal;
        fontColorItem->reloadData();
        // No retry is given, so the panel does not open by itself afterwards; the user has to
        // click again.
        if (guarded(nullptr))
            return;
        ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
        // The panel is shared across the application, so the target is set on each opening to
        // direct its colours to this bar.
        panel.setTarget(this, [this](const QColor& picked) { fontColorChange(picked); });
        panel.setShowsAlpha(false);
        panel.orderFront();
    }
}

// The retry repeats the whole method rather than just the edit, so notification and stepper states
// follow in that case as well.
void ZQNPopAnnotationViewController::widthZoomOutButtonClicked()
{
    if (guarded([this] { widthZoomOutButtonClicked(); }))
        return;
    annotationPopMode.decreaseLineWidth();
    notifyUpdate();
    // Has to come after the change, because the button states are worked out from the widths the
    // annotations have now.
    updateWidthSteppers();
}

void ZQNPopAnnotationViewController::widthZoomInButtonClicked()
{
    if (guarded([this] { widthZoomInButtonClicked(); }))
        return;
    annotationPopMode.increaseLineWidth();
    notifyUpdate();
    updateWidthSteppers();
}

void ZQNPopAnnotationViewController::paneButtonClicked()
{
    // The open state lives in this flag, not in the selector, which goes back to normal after each
    // click. The document is not changed, so no permission is asked.
    isOpenPane = !isOpenPane;
    paneSelectorItem->properties()->state = ComponentState::normal;
    paneSelectorItem->reloadData();
    if (paneCallback)
        paneCallback(isOpenPane);
}

// --- font controls ---

QString ZQNPopAnnotationViewController::fontSelectText(const std::optional<TPDFFont>& font)
{
    // Shares the text with the content editing bar, so both name a font in the same way.
    return ZQNPopContentEditViewController::fontSelectText(font);
}

// Returns quietly while the select or its record is missing, so it may be called before the
// controls are set up.
void ZQNPopAnnotationViewController::updateFontNameSelect()
{
    if (!fontNameSelect || !fontNameSelect->properties())
        return;
    fontNameSelect->properties()->text = fontSelectText(nimbraFont);
    fontNameSelect->reloadData();
}

// Sets the member and the visible item together; changing just one would let the bar show a colour
// other than the one it holds. An absent colour is passed on as absent.
void ZQNPopAnnotationViewController::updateFontColor(const std::optional<QColor>& color)
{
    fontColor = color;
    fontColorItem->properties()->color = color;
    fontColorItem->reloadData();
}

void ZQNPopAnnotationViewController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                      std::shared_ptr<ComponentMenuitemProperty> item)
{
    // The permission check precedes the tests on the arguments. The item is held by a shared
    // pointer and stays alive for a retry.
    if (guarded([this, select, item] { componentSelectDidSelectWithView(select, item); }))
        return;
    if (select != fontNameSelect || !item)
        return;
    QString family, style;
    // Identifier 1 marks a family and 2 a style. A new family drops the old style and takes the
    // first one listed for it, because the old style may not exist there. A new style keeps the
    // current family, or Helvetica when there is none. Other identifiers change nothing.
    if (item->identifier == QLatin1String("1")) {
        family = item->text;
        if (family.isEmpty())
            family = QStringLiteral("Helvetica");
        const QStringList styles = TPDFFont::fontNamesForFamilyName(family);
        style = styles.isEmpty() ? QString() : styles.front();
    } else if (item->identifier == QLatin1String("2")) {
        family = nimbraFont ? nimbraFont->familyName().value_or(QStringLiteral("Helvetica")) : QStringLiteral("Helvetica");
        style = item->text;
    } else {
        return;
    }
    nimbraFont = TPDFFont(family, style);
    updateFontNameSelect();
    // Other annotation types in the selection fail the cast and are left alone.
    for (const auto& a : annotationPopMode.annotations())
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get()))
            box->setCFont(nimbraFont);
    // The default is read as a family beside its style, so both are stored, not the face name.
    TPDFFreeTextAnnotationExtension::updateDefaultFont(*nimbraFont);
    notifyUpdate();
}

// Called by the shared colour panel, possibly many times while the user moves through colours.
// Each valid colour goes to the boxes, to the stored default and to the bar's own item.
void ZQNPopAnnotationViewController::fontColorChange(const QColor& color)
{
    if (!color.isValid())
        return;
    commitTypingIfEditing();
    for (const auto& a : annotationPopMode.annotations())
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get()))
            box->setFontColor(color);
    setUserDefaultsColor(color, QStringLiteral("SKFreeTextNoteFontColor"));
    updateFontColor(color);
    notifyUpdate();
}

void ZQNPopAnnotationViewController::fontSizeZoomOutButtonClicked()
{
    // Passing false keeps the selection after a held-back step, so the user can go on stepping the
    // same boxes.
    if (guarded([this] { fontSizeZoomOutButtonClicked(); }, false))
        return;
    if (is<TPDFFreeTextAnnotation>(annotationPopMode.annotation().get())) {
        commitTypingIfEditing();
        bool changed = false;
        // Boxes at size 1 or below are skipped, so the size stays above zero: 12 becomes 11, 1.5
        // becomes 0.5, and 1 stays.
        for (const auto& a : annotationPopMode.annotations())
            if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get()); box && box->fontSize() > 1) {
                const double size = box->fontSize() - 1;
                box->setFontSize(size);
                // The default is written for each changed box, so the last one decides: boxes of
                // 12 and 20 become 11 and 19, and 19 is stored.
                orlo::SettingsStore::standard().setValue(QStringLiteral("SKFreeTextNoteFontSize"), size);
                changed = true;
            }
        // When no box could shrink, the host is not told of an update.
        if (changed)
            notifyUpdate();
    }
    resetButton(fontSizeZoomOutButton);
}

// Mirrors the step down but has no upper limit, so each free text box grows by 1 and the update is
// always reported once the selection is free text.
void ZQNPopAnnotationViewController::fontSizeZoomInButtonClicked()
{
    if (guarded([this] { fontSizeZoomInButtonClicked(); }))
        return;
    if (is<TPDFFreeTextAnnotation>(annotationPopMode.annotation().get())) {
        commitTypingIfEditing();
        for (const auto& a : annotationPopMode.annotations())
            if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get())) {
                const double size = box->fontSize() + 1;
                box->setFontSize(size);
                orlo::SettingsStore::standard().setValue(QStringLiteral("SKFreeTextNoteFontSize"), size);
            }
        notifyUpdate();
    }
    resetButton(fontSizeZoomInButton);
}

// --- alignment pop-ups ---

std::optional<int64_t> ZQNPopAnnotationViewController::alignmentCode(ObjectAlignType align)
{
    // Uses the content editing bar's mapping. An empty result means there is no alignment to
    // perform, and applyObjectAlignment then leaves the annotations alone.
    return ZQNPopContentEditViewController::alignmentCode(align);
}

// Shows the details in a frameless pop-up under the anchor and takes ownership of them through the
// window. The reference passed in is the member that the click handlers test to see whether a
// pop-up is already open.
QWidget* ZQNPopAnnotationViewController::openPopover(QPointer<QWidget>& popover, ComponentButton* anchor,
                                                     ZQNPopDetailsViewController* details)
{
    auto* window = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    // Closing deletes the window, which in turn clears the guarded member. Without this a closed
    // pop-up would still count as open, and the next click would close it again instead of opening
    // a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes the window the owner, so the details controller is deleted along with it.
    details->setParent(window);
    layout->addWidget(details->view());
    popover = window;
    // Closing by an outside click or by closePopovers gives the button back its normal state.
    QPointer<ComponentButton> button(anchor);
    // Bound to destruction, so each way of closing leads here. With this as context the handler is
    // dropped if the controller dies first.
    connect(window, &QObject::destroyed, this, [button] { resetButton(button); });
    window->adjustSize();
    // Placed 4 below the button's lower edge: for a button 28 high the offset is 32. The size is
    // fixed before the window is shown.
    window->move(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    window->show();
    return window;
}

void ZQNPopAnnotationViewController::fontAlightButtonClicked()
{
    // A second click while the list is open acts as a toggle and closes it.
    if (fontPopover) {
        fontPopover->close();
        return;
    }
    auto* details = new ZQNPopDetailsViewController;
    // The type must be set before updateLayout, which lays out the list for it.
    details->detailPopType = DetailPopType::fontAlign;
    details->updateLayout();
    QPointer<ZQNPopAnnotationViewController> self(this);
    details->fontChangeAlighCallback = [self](int64_t alignment) {
        if (self)
            self->chooseTextAlignment(alignment);
    };
    openPopover(fontPopover, fontAlightButton, details);
    // The current choice is filled in after openPopover has asked for the details' view, so there
    // are buttons to mark.
    details->fontAlight = fontAlight;
    details->reloadTextAlignment();
}

void ZQNPopAnnotationViewController::alightButtonClicked()
{
    if (ObjectPopover) {
        ObjectPopover->close();
        return;
    }
    auto* details = new ZQNPopDetailsViewController;
    // Distribution needs at least three objects, since the outer two stay put and the space
    // between them is shared out. Two selected annotations get the plain alignment list, three or
    // more the longer one.
    details->detailPopType = annotationPopMode.annotations().size() > 2 ? DetailPopType::annotationAlignDistribute
                                                                         : DetailPopType::annotationAlign;
    details->updateLayout();
    QPointer<ZQNPopAnnotationViewController> self(this);
    details->objectChangeAlighCallback = [self](ObjectAlignType align) {
        if (self)
            self->chooseObjectAlignment(align);
    };
    openPopover(ObjectPopover, alightButton, details);
    details->objectAlignType = objectAlignType;
    details->reloadObjectAlignment();
}

void ZQNPopAnnotationViewController::chooseTextAlignment(int64_t alignment)
{
    // Runs before the permission check, so typed text is committed even when the alignment itself
    // is held back.
    commitTypingIfEditing();
    if (guarded([this, alignment] { chooseTextAlignment(alignment); }))
        return;
    for (const auto& a : annotationPopMode.annotations())
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get()))
            box->setAlignment(alignment);
    orlo::SettingsStore::standard().setValue(QStringLiteral("SKFreeTextNoteAlignment"), qint64(alignment));
    notifyUpdate();
    // Remembered so that the next opening of the list marks this alignment without another
    // reloadData.
    fontAlight = alignment;
}

// Remembers the choice for the next opening, applies it and closes the list. The next reloadData
// sets it back to none.
void ZQNPopAnnotationViewController::chooseObjectAlignment(ObjectAlignType align)
{
    objectAlignType = align;
    applyObjectAlignment();
    notifyUpdate();
    // This runs inside a callback of the pop-up's own content. Closing a widget marked
    // WA_DeleteOnClose deletes it later from the event loop, so the details are still alive when
    // control returns to them.
    if (ObjectPopover)
        ObjectPopover->close();
}

void ZQNPopAnnotationViewController::applyObjectAlignment()
{
    const std::optional<int64_t> code = alignmentCode(objectAlignType);
    if (code && listView)
        listView->changeAnnotations(annotationPopMode.annotations(), *code);
}

// Closing starts the deletion of each window, and its destroyed handler then releases the button
// that opened it.
void ZQNPopAnnotationViewController::closePopovers()
{
    for (QPointer<QWidget>* popover : {&fontPopover, &ObjectPopover})
        if (*popover)
            (*popover)->close();
}

// --- form fields ---

void ZQNPopAnnotationViewController::componentInputDidChanged(ComponentInput* input)
{
    // Runs on each change of text, so the button state names follow the typing. The input for the
    // field name is not handled here: its renaming waits until editing ends.
    if (input == gropNameInput) {
        const QString text = input->properties()->text;
        for (const auto& a : annotationPopMode.annotations())
            if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(a.get()))
                button->setButtonWidgetStateString(text);
        notifyUpdate();
        return;
    }
    if (input != urlInput || !linkAnnotation)
        return;
    const QString text = input->properties()->text;
    if (linkType == linkDetailType::url) {
        // A link keeps one kind of target. linkTypeOf looks at the destination first, so one left
        // behind would make this link open in the page editor again.
        linkAnnotation->setDestination(nullptr);
        linkAnnotation->setURL(ZQLinkTargets::webURLString(text));
    } else if (linkType == linkDetailType::email && isEmailAddress(text)) {
        linkAnnotation->setDestination(nullptr);
        linkAnnotation->setURL(kMailto + text);
    }
    // Follows the typed text, not the stored target, so it is refreshed even when nothing was
    // written to the link.
    updateGoButtonState();
}

void ZQNPopAnnotationViewController::componentInputDidEndEditing(ComponentInput* input)
{
    TPDFListView* pdfView = listView;
    if (input == fildNameInput) {
        const QString name = input->properties()->text;
        // Captures the locals by reference, so it must run before this method returns. It changes
        // nothing until it is handed to the view.
        const auto rename = [&] {
            for (const auto& a : annotationPopMode.annotations()) {
                // Each annotation goes alone to the helper for its own widget type, so one
                // selection may mix text, button, choice and signature fields.
                const WidgetTools::List one{a};
                if (is<TPDFTextWidgetAnnotation>(a.get()))
                    TextWidgetTools::updateFieldName(one, name, pdfView);
                else if (is<TPDFButtonWidgetAnnotation>(a.get()))
                    ButtonWidgetTools::updateFieldName(one, name, pdfView);
                else if (is<TPDFChoiceWidgetAnnotation>(a.get()))
                    ChoiceWidgetTools::updateFieldName(one, name, pdfView);
                else if (is<TPDFSignatureWidgetAnnotation>(a.get()))
                    SignatureWidgetTools::updateFieldName(one, name, pdfView);
            }
        };
        // Every field of the selection renamed is one undo step.
        if (pdfView)
            pdfView->recordAnnotationEdits(rename);
        // Reads the name back, so the input shows what the annotation holds. Without a view
        // nothing was renamed, and the old name returns.
        reloadData();
        return;
    }
    if (input == gropNameInput) {
        const QString choice = input->properties()->text;
        for (const auto& a : annotationPopMode.annotations())
            if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(a.get()); button && button->controlType() == 1) {
                // The radio choice is the button's on-state name.
                button->setButtonWidgetStateString(choice);
                if (pdfView)
                    pdfView->setNeedsDisplayMultiAnnotations({a});
            }
        reloadData();
        return;
    }
    // The link was already written while typing; the end of editing just reports the update. An
    // emptied input reports nothing.
    if (input == urlInput && !input->properties()->text.isEmpty())
        notifyUpdate();
}

// --- the link editor ---

linkDetailType ZQNPopAnnotationViewController::linkTypeOf(const TPDFLinkAnnotation& link)
{
    // The order decides: a link with both a destination and a URL counts as a page link.
    if (link.destination())
        return linkDetailType::page;
    const std::optional<QString> url = link.URL();
    if (!url)
        return linkDetailType::none;
    return url->startsWith(kMailto) ? linkDetailType::email : linkDetailType::url;
}

// Fits an image into 88 by 120 with its proportions kept; the tighter side gives the scale. A page
// of 612 by 792 has ratios of about 0.144 and 0.152, so it becomes about 88 by 114. Small images
// are enlarged, and an empty size gives the full box.
QSizeF ZQNPopAnnotationViewController::thumbnailDisplaySize(const QSizeF& image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return {88, 120};
    const double scale = std::min(88 / image.width(), 120 / image.height());
    return image * scale;
}

// Derives the editor from the link itself, whereas the three link buttons set it from the user's
// choice.
void ZQNPopAnnotationViewController::reloadLinkType()
{
    linkType = linkAnnotation ? linkTypeOf(*linkAnnotation) : linkDetailType::none;
    updateLinkDetailView();
}

// Opens the page editor without touching the link. Its old target stays until another page is
// picked.
void ZQNPopAnnotationViewController::pageLinkButtonClicked()
{
    linkType = linkDetailType::page;
    updateLinkDetailView();
}

void ZQNPopAnnotationViewController::urlLinkButtonClicked()
{
    linkType = linkDetailType::url;
    updateLinkDetailView();
}

void ZQNPopAnnotationViewController::emailLinkButtonClicked()
{
    linkType = linkDetailType::email;
    updateLinkDetailView();
}

void ZQNPopAnnotationViewController::linkBackButtonClicked()
{
    // Moves the keyboard away from the address input before its panel is hidden. Going back alters
    // the editor shown, not the link.
    if (listView)
        listView->setFocus();
    linkType = linkDetailType::none;
    updateLinkDetailView();
}

QString ZQNPopAnnotationViewController::urlPlaceholder(bool email)
{
    return email ? appLocalizedString(QStringLiteral("name@example.com"), QStringLiteral("E-mail address placeholder"))
                 : appLocalizedString(QStringLiteral("https://www.example.com"), QStringLiteral("Web address placeholder"));
}

void ZQNPopAnnotationViewController::updateLinkDetailView()
{
    // Steps made by the user put the cursor in the address input; linkAnnotationUpdate passes
    // false instead.
    showLinkDetailView(true);
}

// Rebuilds the editor for the current linkType. Each branch sets the height before showPanel,
// which reads it, and the frame callback comes last, when the bar has its new size.
void ZQNPopAnnotationViewController::showLinkDetailView(bool takeFocus)
{
    view();
    const std::optional<QString> url = linkAnnotation ? linkAnnotation->URL() : std::nullopt;
    switch (linkType) {
    case linkDetailType::none:
        rightOffsetConstraint = 45;
        operationHeightConstraint = 32;
        paneBox->show();
        showPanel(linkView);
        break;
    case linkDetailType::page:
        rightOffsetConstraint = 8;
        operationHeightConstraint = 224;
        paneBox->hide();
        // The order matters: the thumbnail is made for the page number that the pagination holds,
        // so that number has to be set first.
        updatePaginationFromDestination();
        updatePageThumbnail();
        showPanel(linkPageDetailView);
        break;
    case linkDetailType::url:
    case linkDetailType::email: {
        const bool email = linkType == linkDetailType::email;
        rightOffsetConstraint = 8;
        operationHeightConstraint = 32;
        paneBox->hide();
        urlInput->properties()->placeholder = urlPlaceholder(email);
        const bool mail = url && url->startsWith(kMailto);
        urlInput->properties()->text = email ? (mail ? url->mid(kMailto.size()) : QString()) : (url && !mail ? *url : QString());
        urlInput->properties()->state = ComponentState::pressed;
        urlInput->reloadData();
        showPanel(linkUrlDetailView);
        if (takeFocus)
            urlInput->beginEditing();
        break;
    }
    }
    updateGoButtonState();
    if (frameCallback)
        frameCallback();
}

void ZQNPopAnnotationViewController::updateGoButtonState()
{
    // Empty text disables the button only while a web or mail address is edited; in the other
    // states it is enabled.
    const bool typed = linkType == linkDetailType::url || linkType == linkDetailType::email;
    goUrlLinkButton->properties()->isDisabled = typed && urlInput->properties()->text.isEmpty();
    goUrlLinkButton->reloadData();
}

// Destinations count pages from 0 and the control from 1, so page index 4 is shown as 5. A
// negative index leaves the shown number alone. A link without a destination starts from the page
// being viewed.
void ZQNPopAnnotationViewController::updatePaginationFromDestination()
{
    TPDFListView* pdfView = listView;
    const auto destination = linkAnnotation ? linkAnnotation->destination() : nullptr;
    if (destination) {
        if (destination->pageIndex() >= 0)
            paginationView->properties()->currentIndex = destination->pageIndex() + 1;
    } else {
        const auto document = pdfView ? pdfView->document() : nullptr;
        const auto page = pdfView ? pdfView->currentPage() : nullptr;
        const uint64_t index = document && page ? document->indexForPage(page) : 0;
        // An index too large to be a page falls back to 0, so the control shows 1 and the
        // conversion to a signed number cannot overflow.
        paginationView->properties()->currentIndex = qint64(index < (uint64_t(1) << 62) ? index : 0) + 1;
    }
    paginationView->reloadData();
}

void ZQNPopAnnotationViewController::updatePageThumbnail()
{
    TPDFListView* pdfView = listView;
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (!document) {
        pageThumImageView->setFixedSize(88, 120);
        return;
    }
    // Turns the shown number back into an index counted from 0.
    ZQNThumbnail thumbnail(document, paginationView->properties()->currentIndex - 1);
    QPointer<ZQNPopAnnotationViewController> self(this);
    // The image may arrive after the bar or its label is gone, so both are checked before use.
    thumbnail.generateImage(false, [self](const QImage& image, const std::shared_ptr<TPDFPage>&) {
        if (!self || !self->pageThumImageView)
            return;
        // A null image gives an invalid size, which thumbnailDisplaySize turns into the full 88 by
        // 120 box.
        const QSize shown = thumbnailDisplaySize(image.isNull() ? QSizeF() : QSizeF(image.size())).toSize();
        self->pageThumImageView->setFixedSize(shown);
        if (!image.isNull())
            self->pageThumImageView->setPixmap(QPixmap::fromImage(image).scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

void ZQNPopAnnotationViewController::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    TPDFListView* pdfView = listView;
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (!document || !linkAnnotation || pagination != paginationView)
        return;
    // Converts to an index counted from 0 and clamps at 0, which also makes the unsigned
    // comparison below valid. In a document of 10 pages, number 10 gives index 9 and passes;
    // number 11 gives 10 and is ignored.
    const int64_t index = std::max<int64_t>(pagination->properties()->currentIndex - 1, 0);
    if (uint64_t(index) >= document->pageCount())
        return;
    // Clears the other kind of target, so the link holds a page destination alone.
    linkAnnotation->setURL(std::nullopt);
    linkAnnotation->setDestination(std::make_shared<TPDFDestination>(document, index));
    updatePageThumbnail();
    updatePaginationFromDestination();
    notifyUpdate();
}

void ZQNPopAnnotationViewController::linkGoButtonClicked()
{
    // Follows the target stored in the link, not the text in the input; for web and mail links the
    // text only decides whether there is anything to follow.
    if (!linkAnnotation)
        return;
    TPDFListView* pdfView = listView;
    const QString typed = urlInput->properties()->text;
    const std::optional<QString> url = linkAnnotation->URL();
    switch (linkType) {
    case linkDetailType::page: {
        if (pdfView)
            pdfView->setFocus();
        const auto destination = linkAnnotation->destination();
        if (!destination || !pdfView)
            return;
        pdfView->goToDestination(destination);
        if (closeWindowCallback)
            closeWindowCallback();
        // The flag is set before the notification is posted, so observers that read it during the
        // call find the new value.
        ZQLinkTargets::setIsLinkAnnotGo(pdfView, true);
        orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kGoButtonStateChangeNotification);
        return;
    }
    case linkDetailType::url:
        if (typed.isEmpty())
            return;
        // Text was typed but the link holds no URL, so there is nothing to open and the user is
        // told.
        if (!url) {
            showCriticalAlert(appLocalizedString(QStringLiteral("Invalid URL. Please try again.")));
            return;
        }
        if (QUrl(*url).isValid())
            openURL(*url);
        return;
    case linkDetailType::email:
        if (typed.isEmpty())
            return;
        if (!url || isEmailAddress(*url)) {
            showCriticalAlert(appLocalizedString(QStringLiteral("Invalid Email. Please try again.")));
            return;
        }
        if (QUrl(*url).isValid())
            openURL(*url);
        else
            showCriticalAlert(appLocalizedString(QStringLiteral("Invalid Email. Please try again.")));
        return;
    case linkDetailType::none:
        return;
    }
}

void ZQNPopAnnotationViewController::linkAnnotationUpdate()
{
    // Only a bar that shows a link has a view to refill; the others keep their controls.
    if (!isViewLoaded() || popType != ListViewPopType::link || !linkAnnotation)
        return;
    // Focus inside the bar is dropped before the refill, so an edit in progress ends before its
    // text is replaced by the link's new target.
    if (QWidget* focus = QApplication::focusWidget(); focus && view()->isAncestorOf(focus))
        focus->clearFocus();
    // The panel that posted ends its own editing: the bar does not take the keyboard from it.
    showLinkDetailView(false);
}
