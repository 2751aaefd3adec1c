/*
 * Builds the panels with which a signature request is prepared: its name, its documents, its
 * signers and the kinds of field to place. Each panel reads the request through its signTask
 * pointer and copies it into its widgets only when a reload or refresh method is called. Edit,
 * fold and tile clicks go out through the panel's delegate. Fold states live in the request and
 * not in the panel, so a click changes the flag first and the panel is redrawn from it later.
 */
#include "esign/prepare/ZQSignPrepareItems.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskManager.h"
#include "shell/AppLocalizedString.h"

#include "cards/ComponentCSelectorHorizontal.h"
#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentInput.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// Ordinary entries, each with its text as identifier.
MenuItems plainItems(const QStringList& texts)
{
    MenuItems items;
    for (const QString& entry : texts)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, entry, entry, QVariant()));
    return items;
}

}  // namespace

// The select belongs to its parent and has no entries until fillSignPrepareSelect is called. That
// function writes through properties(), so the properties have to be set here first.
ComponentSelect* signPrepareSelect(QWidget* parent, QObject* delegate)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QString(), std::nullopt, std::nullopt));
    select->delegate = delegate;
    select->setFixedHeight(32);
    return select;
}

void fillSignPrepareSelect(ComponentSelect* select, const QStringList& texts, int shown)
{
    select->updateMenuItemsArr(plainItems(texts));
    // An index outside the list shows an empty text: -1 does, and so does 0 when there are no
    // entries.
    select->properties()->text = shown >= 0 && shown < texts.size() ? std::optional<QString>(texts[shown]) : QString();
    select->reloadData();
}

namespace {

// The title row of a panel: its name, then the edit button.
QHBoxLayout* headerRow(QWidget* parent, QLabel*& label, ComponentButton** edit)
{
    // The row has no parent yet; the caller must add it to a layout or set it on a widget. With a
    // null `edit` the row holds the label alone.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(parent);
    row->addWidget(label, 1);
    if (edit) {
        *edit = signTaskIconButton(parent, "sign_edit");
        row->addWidget(*edit);
    }
    return row;
}

QPushButton* foldButtonIn(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFixedSize(20, 20);
    button->setIconSize(QSize(16, 16));
    // A click on the arrow leaves the keyboard focus where it was, for instance in a text input.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void showFolded(QPushButton* button, bool expanded)
{
    button->setIcon(QIcon(QPixmap::fromImage(
        signTaskImage(expanded ? QStringLiteral("sign_icon_expand") : QStringLiteral("sign_icon_collapse"), QSizeF(16, 16)))));
    // The icon does not tell which image it was made from, so the name is kept beside it.
    button->setProperty("foldImage", expanded ? QStringLiteral("sign_icon_expand") : QStringLiteral("sign_icon_collapse"));
}

QImage signerDot(const QColor& color)
{
    // 32 pixels at a ratio of 2 make a 16 by 16 image. The ratio is set before the painter is
    // opened, so the dot is drawn in those units: 8 across, with a margin of 4 on each side.
    QImage image(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only a colour with alpha 0 is replaced by the blue; a partly transparent one is used as it
    // is.
    painter.setBrush(color.alpha() ? color : QColor(0x27, 0x6E, 0xF1));
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return image;
}

}  // namespace

// --- the name ---

ZQSignPrepareInfoItem::ZQSignPrepareInfoItem(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    infoLabel = new QLabel(this);
    layout->addWidget(infoLabel);
    nameInput = signTaskTextInput(this, QString(), nullptr);
    // Without a delegate the input reports its edits to nobody.
    nameInput->delegate = nullptr;
    layout->addWidget(nameInput);
    setupUI();
}

void ZQSignPrepareInfoItem::setupUI()
{
    styleSignTaskLabel(infoLabel, "mac/body-s-medium", "colorText/2");
    infoLabel->setText(text("Task Name"));
}

// Puts the request's name over whatever the input holds; without a request the input is emptied.
void ZQSignPrepareInfoItem::reloadData()
{
    // What is typed here is not written into the request.
    setSignTaskInputText(nameInput, signTask ? signTask->task_name : QString());
}

// --- the documents ---

ZQSignPrepareFileItem::ZQSignPrepareFileItem(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    layout->addLayout(headerRow(this, infoLabel, &editButton));
    editButton->setTarget(this, [this](ComponentButton*) { eidtButtonAction(); });
    fileSelect = signPrepareSelect(this, this);
    layout->addWidget(fileSelect);
    setupUI();
}

void ZQSignPrepareFileItem::setupUI()
{
    styleSignTaskLabel(infoLabel, "mac/body-s-medium", "colorText/2");
    infoLabel->setText(text("Upload File"));
}

// Files without a name are left out, so a position in the select need not be the file's position
// in the request: with a second file of three unnamed, the third is entry 1.
void ZQSignPrepareFileItem::reloadData()
{
    QStringList names;
    if (signTask)
        for (const std::shared_ptr<ZQSignTaskFile>& file : signTask->files)
            if (file->fileName)
                names.append(*file->fileName);
    // Another name picked here leaves the page view on the first document.
    fillSignPrepareSelect(fileSelect, names, 0);
}

void ZQSignPrepareFileItem::eidtButtonAction()
{
    if (delegate)
        delegate->prepareFileItemDidEdit(this);
}

// --- the signers ---

ZQSignPrepareSignerItem::ZQSignPrepareSignerItem(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 16, 6);
    layout->setSpacing(4);
    headerView = new QWidget(this);
    headerView->setFixedHeight(20);
    auto* header = headerRow(headerView, nameLabel, &editButton);
    foldButton = foldButtonIn(headerView);
    // headerRow has already placed the label and the edit button, so index 0 puts the arrow in
    // front of both.
    header->insertWidget(0, foldButton);
    headerView->setLayout(header);
    layout->addWidget(headerView);
    editButton->setTarget(this, [this](ComponentButton*) { eidtButtonAction(); });
    connect(foldButton, &QPushButton::clicked, this, [this] { foldAction(); });
    infoContendView = new QWidget(this);
    auto* rows = new QVBoxLayout(infoContendView);
    rows->setContentsMargins(24, 0, 0, 0);
    rows->setSpacing(0);
    // The rows are made once, here; reloadData only fills, shows and hides them, so it must stay
    // within kRows.
    for (int i = 0; i < kRows; ++i) {
        signerViews[i] = new QWidget(infoContendView);
        signerViews[i]->setFixedHeight(24);
        auto* row = new QHBoxLayout(signerViews[i]);
        row->setContentsMargins(0, 0, 0, 0);
        signerImages[i] = new QLabel(signerViews[i]);
        signerImages[i]->setFixedSize(16, 16);
        signerLabels[i] = new QLabel(signerViews[i]);
        row->addWidget(signerImages[i]);
        row->addWidget(signerLabels[i], 1);
        rows->addWidget(signerViews[i]);
    }
    // Takes up the spare height, so that a few visible rows stay together at the top.
    rows->addStretch();
    layout->addWidget(infoContendView, 1);
    setupUI();
}

void ZQSignPrepareSignerItem::setupUI()
{
    styleSignTaskLabel(nameLabel, "mac/body-s-medium", "colorText/1");
    nameLabel->setText(text("Signer"));
}

// Shows the request's fold state and signers. Without a request the panel is drawn as folded, with
// no rows. With three signers and the panel expanded, rows 0 to 2 are shown and the others hidden.
void ZQSignPrepareSignerItem::reloadData()
{
    const bool expanded = signTask && signTask->signerIsExpand;
    showFolded(foldButton, expanded);
    const int count = signTask ? int(signTask->signers.size()) : 0;
    for (int i = 0; i < kRows; ++i) {
        signerViews[i]->setVisible(i < count && expanded);
        styleSignTaskLabel(signerLabels[i], "mac/body-s-medium", "colorText/2");
        // Rows past the signers keep their text; signers past the tenth are not listed.
        if (i < count) {
            signerLabels[i]->setText(signTask->signers[i]->name);
            signerImages[i]->setPixmap(QPixmap::fromImage(signerDot(signTask->signers[i]->color)));
        }
    }
    // Hidden also when expanded without signers, so the indented area takes no room under the
    // title.
    infoContendView->setVisible(expanded && count > 0);
}

// Only the flag changes here. The arrow and the rows keep their look until reloadData is called,
// which is left to the delegate.
void ZQSignPrepareSignerItem::foldAction()
{
    if (!signTask)
        return;
    signTask->signerIsExpand = !signTask->signerIsExpand;
    if (delegate)
        delegate->prepareSignerItemExpandStateDidUpdate(this);
}

void ZQSignPrepareSignerItem::eidtButtonAction()
{
    if (delegate)
        delegate->prepareSignerItemDidEdited(this);
}

// --- the field kinds ---

namespace {

struct Tile {
    const char* name;
    const char* image;
};
// The order is shared with the tile arrays in setupUI and refreshUI, and an entry's index plus 1
// is the kind number that signatureItemAction reports. A new or moved entry has to be changed in
// all of these places.
constexpr Tile kTiles[] = {
    {"Signature", "formFields_Sign"}, {"Text", "formFields_Text"}, {"Date", "formFields_Date"}, {"Image", "formFields_Image"}};

}  // namespace

ZQSignPrepareFormFieldItem::ZQSignPrepareFormFieldItem(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 16, 6);
    layout->setSpacing(8);
    headerView = new QWidget(this);
    headerView->setFixedHeight(20);
    auto* header = headerRow(headerView, nameLabel, nullptr);
    foldButton = foldButtonIn(headerView);
    header->insertWidget(0, foldButton);
    headerView->setLayout(header);
    layout->addWidget(headerView);
    connect(foldButton, &QPushButton::clicked, this, [this] { foldAction(); });
    nameLabel->setText(text("Form Fields"));
    signerSelect = signPrepareSelect(this, this);
    layout->addWidget(signerSelect);
    // Goes over the addresses of the members, so that each new tile is stored in its own member as
    // well as added to the layout.
    for (ComponentCSelectorHorizontal** tile : {&signatureItem, &textItem, &dateItem, &imageItem}) {
        *tile = new ComponentCSelectorHorizontal(this);
        (*tile)->setFixedHeight(32);
        ComponentCSelectorHorizontal* sender = *tile;
        (*tile)->setTarget(this, [this, sender](ComponentCSelectorHorizontal*) { signatureItemAction(sender); });
        layout->addWidget(*tile);
    }
    layout->addStretch();
    // Has to come after the loop, since it uses all four tiles.
    setupUI();
}

// Gives every tile new properties in the normal state, so a pressed tile loses its mark until
// refreshUI runs again.
void ZQSignPrepareFormFieldItem::setupUI()
{
    styleSignTaskLabel(nameLabel, "mac/body-s-medium", "colorText/1");
    ComponentCSelectorHorizontal* tiles[] = {signatureItem, textItem, dateItem, imageItem};
    for (int i = 0; i < 4; ++i) {
        tiles[i]->setProperties(std::make_shared<ComponentCSelectorProperty>(
            ComponentSize::m, ComponentState::normal, true, text(kTiles[i].name),
            signTaskImage(QString::fromLatin1(kTiles[i].image), QSizeF(20, 20)), std::nullopt, QString()));
        tiles[i]->reloadData();
    }
}

// Lists the signers again and keeps the chosen position while it still exists. If the third of
// three signers was chosen and one is removed, index 2 is out of range and the choice returns to
// 0. With no signers it is -1, which leaves the select's text empty. The position is what is kept,
// not the signer, so a changed order can put another signer there.
void ZQSignPrepareFormFieldItem::reloadSigners()
{
    QStringList names;
    if (signTask)
        for (const std::shared_ptr<ZQSigner>& signer : signTask->signers)
            names.append(signer->name);
    if (names.isEmpty())
        m_signerIndex = -1;
    else if (m_signerIndex < 0 || m_signerIndex >= names.size())
        m_signerIndex = 0;
    fillSignPrepareSelect(signerSelect, names, m_signerIndex);
}

void ZQSignPrepareFormFieldItem::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                  std::shared_ptr<ComponentMenuitemProperty> item)
{
    // Entries are compared by pointer and not by text, so two signers of the same name stay apart.
    // The index is also the signer's, because reloadSigners adds one entry per signer and skips
    // none. An unknown entry gives -1 and leaves the choice as it was.
    const int index = int(select->menuitemPropertys.indexOf(item));
    if (index >= 0)
        m_signerIndex = index;
}

// Draws the fold state and the armed kind from the request. The signer names are not renewed here;
// reloadSigners does that.
void ZQSignPrepareFormFieldItem::refreshUI()
{
    if (!signTask)
        return;
    const bool expanded = signTask->formFieldsIsExpand;
    showFolded(foldButton, expanded);
    signerSelect->setVisible(expanded);
    ComponentCSelectorHorizontal* tiles[] = {signatureItem, textItem, dateItem, imageItem};
    for (int i = 0; i < 4; ++i) {
        tiles[i]->setVisible(expanded);
        // Kinds count from 1: a formFieldType of 3 presses tiles[2], the date tile. A value
        // outside 1 to 4 leaves all four normal.
        tiles[i]->properties()->state =
            int(signTask->formFieldType) == i + 1 ? ComponentState::pressed : ComponentState::normal;
        tiles[i]->reloadData();
    }
}

void ZQSignPrepareFormFieldItem::signatureItemAction(QObject* sender)
{
    const int kind = sender == signatureItem ? 1 : sender == textItem ? 2 : sender == dateItem ? 3 : sender == imageItem ? 4 : 0;
    // The panel never writes formFieldType itself; the refresh queued below shows whatever the
    // request holds by then. The delegate must not delete the panel during this call, as it is
    // still used afterwards.
    if (delegate)
        delegate->prepareFormFieldItemDidClicked(this, kind);
    // A tile goes back to normal once its click is over; the armed kind's tile shows pressed
    // again after that.
    QMetaObject::invokeMethod(this, [this] { refreshUI(); }, Qt::QueuedConnection);
}

// Folding hides the tiles but leaves formFieldType alone, so an armed kind stays armed. The new
// state is drawn by the next refreshUI.
void ZQSignPrepareFormFieldItem::foldAction()
{
    if (!signTask)
        return;
    signTask->formFieldsIsExpand = !signTask->formFieldsIsExpand;
    if (delegate)
        delegate->prepareFormFieldItemExpandStateDidUpdate(this);
}
