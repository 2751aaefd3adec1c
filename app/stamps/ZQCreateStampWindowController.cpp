/*
 * Builds a custom stamp from typed text or from a picture, shows it live, and puts it into the
 * stamp store. In the text tab, typing, a style click or a check box ends in reloadData, which
 * rebuilds the date line and the preview from one shared state: the text, the style index and the
 * two ticks. The sheet holds that tab and the picture tab side by side and shows one of them
 * according to createType, which also decides what enables Create and which store call is made.
 * Create stores first and clears, closes and reports only after the store has accepted, because
 * closing resets the text that is being stored.
 */
#include "stamps/ZQCreateStampWindowController.h"

#include "document/TPDFTemporaryFolder.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "tools/ZQDateFormatter.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "document/TPDFKitUtilities.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/ZQToolbarImages.h"
#include "widgets/base/ZQBaseWindow.h"

#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The stamp colour of the items A to K.
constexpr std::array<int64_t, ZQCreateStampTextView::kStyleCount> kItemColors{14, 3, 2, 1, 0, 10, 9, 8, 13, 12, 11};
// Runs parallel to kItemColors, so both tables must change together: index 5 pairs the picture
// Type_left_blue with colour 10. A table with too few entries still compiles and pads itself with
// null or 0.
constexpr std::array<const char*, ZQCreateStampTextView::kStyleCount> kItemImages{
    "Type_onlyText",    "Type_default_gray", "Type_default_blue", "Type_default_green",
    "Type_default_red", "Type_left_blue",    "Type_left_green",   "Type_left_red",
    "Type_right_blue",  "Type_right_green",  "Type_right_red"};

// A box without properties counts as not ticked.
bool ticked(const ComponentCheckBox* box)
{
    return box->properties() && box->properties()->checkboxType == componentCheckboxType::selected;
}

// The item's picture; a sample stamp drawn in its style where the app has no picture of it.
QImage itemImage(int index)
{
    if (std::optional<QImage> named = ZQToolbarImages::named(QString::fromLatin1(kItemImages[size_t(index)])))
        return *named;
    // The colour alone decides both style and shape, by the same two lookups the preview and
    // storeTextStamp use, so the sample looks like the stamp it stands for.
    const int64_t color = kItemColors[size_t(index)];
    const auto sample = CStampObject::initWithText(QStringLiteral("Aa"), QString(),
                                                   ZQAnnotationStamp::stampStyleWithStampColor(color),
                                                   ZQAnnotationStamp::stampShapeWithStampColor(color));
    const QImage drawn = sample ? sample->stampPreImageWithSelfText() : QImage();
    // The sample is fitted into 36 by 20 with its proportions kept, which leaves a margin inside
    // the 56 by 32 item. A sample that could not be drawn gives an empty picture and the item
    // still appears.
    return drawn.isNull() ? QImage() : drawn.scaled(36, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The box starts unticked and belongs to the parent widget. The caller sets its target and adds it
// to a layout.
ComponentCheckBox* checkBox(QWidget* parent, const QString& title)
{
    auto* box = new ComponentCheckBox(parent);
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                   false, title, componentCheckboxType::unselected));
    box->setFixedHeight(20);
    box->setMinimumWidth(160);
    return box;
}

}  // namespace

// --- the text tab ---

ZQCreateStampTextView::ZQCreateStampTextView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    preImage = new QLabel(this);
    // The frame style set at the end of the constructor is built from this object name, so the
    // name has to be given before that call.
    preImage->setObjectName(QStringLiteral("stampPreview"));
    preImage->setAlignment(Qt::AlignCenter);
    preImage->setFixedHeight(96);
    layout->addWidget(preImage);

    nameInput = new ComponentInput(this);
    nameInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::m, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, text("Stamp Text"), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    nameInput->removeEmojis = true;
    nameInput->delegate = this;
    nameInput->setFixedHeight(32);
    layout->addWidget(nameInput);

    typeLabel = new QLabel(text("Style"), this);
    layout->addWidget(typeLabel);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < kStyleCount; ++i) {
        auto* item = new ComponentCSelector(this);
        item->setProperties(std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true,
                                                                         std::nullopt, itemImage(i), std::nullopt,
                                                                         QString()));
        item->setFixedSize(56, 32);
        // The index is captured by value, so each item keeps its own number after the loop has
        // moved on.
        item->setTarget(this, [this, i](ComponentCSelector*) { selectItemClicked(i); });
        selectItems[size_t(i)] = item;
        // Six items fill a row: item 5 lands in row 0, column 5 and item 6 in row 1, column 0, so
        // the eleven items take a row of six and a row of five.
        grid->addWidget(item, i / 6, i % 6);
    }
    layout->addLayout(grid);

    auto* boxes = new QHBoxLayout;
    dateCheckBox = checkBox(this, text("Date") + QStringLiteral("(YYYY-MM-DD)"));
    timeCheckBox = checkBox(this, text("Time") + QStringLiteral("(HH:MM:SS)"));
    for (ComponentCheckBox* box : {dateCheckBox, timeCheckBox}) {
        // A tick changes only the date line and the preview. infoUpdateCallback is not called, as
        // Create depends on the text and not on the boxes.
        box->setTarget(this, [this](ComponentCheckBox*) { reloadData(); });
        boxes->addWidget(box);
    }
    boxes->addStretch();
    layout->addLayout(boxes);
    layout->addStretch();

    preImage->setStyleSheet(ZQPDFSignatureImageView::framedStyle(preImage->objectName(), QStringLiteral("rgb(246, 246, 248)")));
    // This comes last because reloadData touches the style items, both check boxes and the preview
    // label without testing them for null.
    reloadData();
}

// An index outside 0 to 10 falls back to the first item's colour: 3 gives 1, while 11 or -1 gives
// 14.
int64_t ZQCreateStampTextView::stampColorOfItem(int index)
{
    return index >= 0 && index < kStyleCount ? kItemColors[size_t(index)] : kItemColors[0];
}

QString ZQCreateStampTextView::inputText() const { return nameInput->inputField->text(); }

// The value goes into the property and into the field itself, since inputText, and with it
// imageValid, reads the field. m_contentStr is not set here, so a caller who wants the preview to
// follow must set it too, as clearData does.
void ZQCreateStampTextView::setInputText(const QString& value)
{
    nameInput->properties()->text = value;
    nameInput->reloadData();
    nameInput->inputField->setText(value);
}

// Rebuilds everything derived from the text, the style and the ticks: the highlighted item, the
// date line, the stamp and the shown pixmap. It must run after each change to one of these.
void ZQCreateStampTextView::reloadData()
{
    for (int i = 0; i < kStyleCount; ++i) {
        selectItems[size_t(i)]->properties()->state = i == typeIndex ? ComponentState::pressed : ComponentState::normal;
        selectItems[size_t(i)]->reloadData();
    }
    // The clock is read once, so date and time come from the same moment even around midnight. The
    // resulting string is kept, and storeTextStamp hands over that string rather than reading the
    // clock again.
    const QDateTime now = ZQStampManager::now();
    const bool date = ticked(dateCheckBox), time = ticked(timeCheckBox);
    using Style = ZQDateFormatter::Style;
    if (date && time)
        m_dateString = ZQDateFormatter::stringFromDate(now, Style::Short, Style::None) + u' '
                       + ZQDateFormatter::stringFromDate(now, Style::None, Style::Medium);
    else if (date)
        m_dateString = ZQDateFormatter::stringFromDate(now, Style::Short, Style::None);
    else if (time)
        m_dateString = ZQDateFormatter::stringFromDate(now, Style::None, Style::Medium);
    else
        m_dateString.clear();
    const int64_t color = stampColor();
    const auto entry = CStampObject::initWithText(m_contentStr, m_dateString, ZQAnnotationStamp::stampStyleWithStampColor(color),
                                                  ZQAnnotationStamp::stampShapeWithStampColor(color));
    // The full-size picture stays in m_preview; only the copy put on the label is scaled down.
    m_preview = entry ? entry->stampPreImageWithSelfText() : QImage();
    QPixmap shown = QPixmap::fromImage(m_preview);
    // Leaves 8 pixels free on each side, and assumes a width of at least 200 while the label has
    // not been laid out yet. With a label 416 wide and 96 high the room is 400 by 80, so a 400 by
    // 100 stamp is shown at 320 by 80. Smaller stamps are never enlarged.
    const QSize room(qMax(preImage->width() - 16, 200), preImage->height() - 16);
    if (!shown.isNull() && (shown.width() > room.width() || shown.height() > room.height()))
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preImage->setPixmap(shown);
}

void ZQCreateStampTextView::clearData()
{
    setInputText(QStringLiteral("Stamp Text"));
    m_contentStr = QStringLiteral("Stamp Text");
    reloadData();
}

void ZQCreateStampTextView::selectItemClicked(int index)
{
    // An index out of range selects the first style, so typeIndex stays valid for the highlight
    // and for stampColor.
    typeIndex = index >= 0 && index < kStyleCount ? index : 0;
    reloadData();
}

// The text is taken over and the preview redrawn before the callback runs, so a listener that asks
// for contentStr or previewImage already gets the new state.
void ZQCreateStampTextView::componentInputDidChanged(ComponentInput* input)
{
    m_contentStr = input->inputField->text();
    reloadData();
    if (infoUpdateCallback)
        infoUpdateCallback(true);
}

// --- the window ---

ZQCreateStampWindowController::ZQCreateStampWindowController(ZQStampManager& store, QObject* parent)
    : ZQNBaseWindowController(parent), m_store(store)
{
}

ZQCreateStampWindowController::~ZQCreateStampWindowController() = default;

void ZQCreateStampWindowController::initContentView()
{
    const ZQSheetColumn column = makeSheetColumn(window(), text("Create Stamp"), {440, 480});
    QWidget* content = column.content;
    QVBoxLayout* layout = column.layout;
    titleLabel = column.title;

    typeTabs = new ComponentTabs(content);
    typeTabs->setFixedHeight(32);
    createTabProperty = sheetTab(text("Input"));
    importTabProperty = sheetTab(text("Draw"));
    // The tabs share these property objects with the controller. componentTabsDidSelected
    // recognises a tab by comparing the pointers, and refreshCreateType changes their state in
    // place, so they must not be replaced by new objects.
    typeTabs->updateItemProperty({createTabProperty, importTabProperty});
    typeTabs->delegate = this;
    layout->addWidget(typeTabs);

    infoContendView = new QWidget(content);
    auto* holder = new QVBoxLayout(infoContendView);
    holder->setContentsMargins(0, 0, 0, 0);
    // The callbacks are stored in the two views, which belong to the sheet's widgets and not to
    // this controller. The guarded pointer turns a late call into nothing if the controller has
    // gone first.
    QPointer<ZQCreateStampWindowController> self = this;
    const auto changed = [self](bool) {
        if (self)
            self->updateCreateButton();
    };
    stamp_TextView = new ZQCreateStampTextView(infoContendView);
    stamp_TextView->infoUpdateCallback = changed;
    holder->addWidget(stamp_TextView);
    stamp_ImageView = new ZQPDFSignatureImageView(infoContendView);
    stamp_ImageView->changeSignatureImageCallback = changed;
    holder->addWidget(stamp_ImageView);
    layout->addWidget(infoContendView, 1);

    std::tie(cancelButton, createButton) = addCancelCreateRow(column, text("Cancel"), text("Create"));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancel(); });
    createButton->setTarget(this, [this](ComponentButton*) { create(); });
    // Runs once both views and both buttons exist, as it shows or hides the views and sets the
    // state of Create.
    refreshCreateType();
}

void ZQCreateStampWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
}

void ZQCreateStampWindowController::updateUILanguage()
{
    titleLabel->setText(text("Create Stamp"));
    createTabProperty->title = text("Text Stamp");
    importTabProperty->title = text("Image Stamp");
    typeTabs->refreshItems();
}

// A property that belongs to neither tab leaves the current tab and createType as they are.
void ZQCreateStampWindowController::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> property)
{
    if (property == createTabProperty)
        createType = ZQStamp_CreateType::text;
    else if (property == importTabProperty)
        createType = ZQStamp_CreateType::image;
    else
        return;
    refreshCreateType();
}

// Brings tabs, views and Create into line with createType. Code that sets createType directly has
// to call this afterwards.
void ZQCreateStampWindowController::refreshCreateType()
{
    window();
    const bool image = createType == ZQStamp_CreateType::image;
    createTabProperty->state = image ? ComponentState::normal : ComponentState::pressed;
    importTabProperty->state = image ? ComponentState::pressed : ComponentState::normal;
    stamp_TextView->setVisible(!image);
    stamp_ImageView->setVisible(image);
    typeTabs->refreshItems();
    reloadTabsLater(typeTabs);
    updateCreateButton();
}

bool ZQCreateStampWindowController::isCreateEnabled() const
{
    return createType == ZQStamp_CreateType::image ? stamp_ImageView->imageValid() : stamp_TextView->imageValid();
}

// The property governs how the component draws itself and setEnabled governs whether Qt delivers
// input to it, so the two are set together. The answer depends on the shown tab, hence the call
// after each tab change.
void ZQCreateStampWindowController::updateCreateButton()
{
    createButton->properties()->isDisabled = !isCreateEnabled();
    createButton->reloadData();
    createButton->setEnabled(isCreateEnabled());
}

void ZQCreateStampWindowController::cancel()
{
    close();
}

bool ZQCreateStampWindowController::create()
{
    // The test is repeated here because create is public and can be called without going through
    // the button.
    if (!isCreateEnabled())
        return false;
    const bool added = createType == ZQStamp_CreateType::text ? storeTextStamp() : storeImageStamp();
    if (!added) {
        // The store took nothing: the sheet stays with what the user made, and nothing is armed.
        ZQPDFSignatureImageView::showCouldNotBeOpened(m_store.stampListFile());
        return false;
    }
    // The picture is dropped only after a successful store, so a refused one can be tried again.
    // The text needs no such step, as close resets it.
    if (createType == ZQStamp_CreateType::image)
        stamp_ImageView->clearImage();
    // The sheet is ended before the callback, so a listener that opens something else does not
    // find this sheet still up.
    close();
    if (infoUpdateCallback)
        infoUpdateCallback(true);
    return true;
}

// Passes the same text, date line, style and shape that the preview was drawn from, so the stored
// stamp matches what was shown.
bool ZQCreateStampWindowController::storeTextStamp()
{
    const int64_t color = stamp_TextView->stampColor();
    return m_store.addStampWithString(stamp_TextView->contentStr(), kStampCategoryText, std::nullopt,
                                      stamp_TextView->dateString(), false,
                                      ZQAnnotationStamp::stampStyleWithStampColor(color),
                                      ZQAnnotationStamp::stampShapeWithStampColor(color), std::nullopt, std::nullopt);
}

bool ZQCreateStampWindowController::storeImageStamp()
{
    const std::optional<QImage> image = stamp_ImageView->resultImage();
    if (!image)
        return false;
    // A JPEG kept as it is goes to the store as its own file: its photograph is not encoded again.
    const std::optional<QString>& chosen = stamp_ImageView->resultImagePath;
    // Three things must hold for the file to be stored directly: background removal is off, a path
    // is known, and the file yields JPEG bytes. With removal on, even a JPEG takes the PNG way
    // below, since JPEG cannot hold transparency.
    if (!stamp_ImageView->removeBGColor() && chosen && !nimbraKit_ownJPEGBytes(*chosen).isEmpty())
        return m_store.addCustomStampWithImagePath(*chosen, kStampCategoryImage, QString());
    // The picture goes to the store as PNG, so that a removed background stays transparent; the
    // store copies it under a key of its own, and the user's own temporary copy goes at once.
    const QString scratch = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".png"));
    if (scratch.isEmpty())
        return false;
    const bool written = image->save(scratch, "PNG");
    // A failed write skips the store, and the scratch file is removed on both outcomes.
    const bool added = written && m_store.addCustomStampWithImagePath(scratch, kStampCategoryImage, QString());
    QFile::remove(scratch);
    return added;
}

// Cancel and a successful Create both end here. Resetting the text changes whether Create is
// allowed, so the button is updated before the sheet ends.
void ZQCreateStampWindowController::close()
{
    stamp_TextView->clearData();
    updateCreateButton();
    endOwnSheet();
}
