/*
 * Lets the user type a signature and keeps its font family and ink. setupProperty builds the
 * widgets and restores m_fontName and chooseColor from the settings store; reloadData then pushes
 * both to the select, the colour row and the text view, so it must run after setupProperty. A
 * choice in the select or the colour row changes the field, stores it and goes through reloadData
 * again. The picture itself comes from the text view.
 */
#include "stamps/ZQPDFSignatureInputView.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQPDFSignatureDrawView.h"
#include "stamps/ZQPDFSignatureImageView.h"

#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

ZQPDFSignatureInputView::ZQPDFSignatureInputView(QWidget* parent) : QWidget(parent)
{
    setupProperty();
    reloadData();
}

// The faces stand in order of preference and the first match wins: with both "Z003" and "Dancing
// Script" installed, "Z003" is returned. Names must match the installed family exactly.
QString ZQPDFSignatureInputView::defaultFontName()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* face : {"Bradley Hand", "Z003", "URW Chancery L", "Dancing Script", "Comic Neue"})
        if (installed.contains(QString::fromLatin1(face)))
            return QString::fromLatin1(face);
    return QApplication::font().family();
}

// Leaves the widgets alone; call reloadData afterwards to show the new family.
void ZQPDFSignatureInputView::setFontName(const QString& name)
{
    m_fontName = name;
    orlo::SettingsStore::standard().setValue(QString::fromLatin1(kFontNameKey), name);
}

void ZQPDFSignatureInputView::setupProperty()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    infoContendView = new QWidget(this);
    infoContendView->setObjectName(QStringLiteral("signatureTypeArea"));
    infoContendView->setAttribute(Qt::WA_StyledBackground);
    infoContendView->setStyleSheet(
        ZQPDFSignatureImageView::framedStyle(infoContendView->objectName(), QStringLiteral("rgb(226, 227, 229)")));
    infoContendView->setMinimumHeight(180);
    auto* area = new QVBoxLayout(infoContendView);
    textView = new ZQTextSignatureView(infoContendView);
    area->addWidget(textView);
    layout->addWidget(infoContendView, 1);
    QPointer<ZQPDFSignatureInputView> self = this;
    // The flag from the text view is dropped and true is passed for every change, even when the
    // text becomes empty; a listener that needs to know whether there is text can ask imageValid.
    textView->changeSignatureTextCallback = [self](bool) {
        if (self && self->infoUpdateCallback)
            self->infoUpdateCallback(true);
    };

    clearButton = new ComponentButton(infoContendView);
    clearButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Clear")), std::nullopt, false, QString()));
    clearButton->setTarget(this, [this](ComponentButton*) {
        clear();
        if (infoUpdateCallback)
            infoUpdateCallback(true);
    });
    // The button is in no layout, so it would appear unplaced over the text area along with its
    // parent; code that shows it has to position it as well.
    clearButton->hide();

    const QVariant stored = orlo::SettingsStore::standard().value(QString::fromLatin1(kFontNameKey));
    // A stored value that is not a string, or is empty, counts as absent. setFontName writes the
    // outcome back, so the default found on first use is stored and later openings keep it, even
    // if a preferred face is installed afterwards.
    setFontName(stored.typeId() == QMetaType::QString && !stored.toString().isEmpty() ? stored.toString()
                                                                                       : defaultFontName());

    auto* controls = new QHBoxLayout;
    fontSelect = new ComponentSelect(this);
    fontSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    // The items carry the plain family names, untranslated, because
    // componentSelectDidSelectWithView takes an item's text as the family.
    MenuItems families;
    for (const QString& family : QFontDatabase::families())
        families.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                    ComponentState::normal, std::nullopt, std::nullopt,
                                                                    std::nullopt, family, family, QVariant()));
    fontSelect->updateMenuItemsArr(families);
    fontSelect->delegate = this;
    fontSelect->setFixedSize(200, 28);
    controls->addWidget(fontSelect);
    colorGroup = new ComponentCColorGroup(this);
    colorGroup->setFixedSize(150, 28);
    controls->addWidget(colorGroup);
    controls->addStretch();
    layout->addLayout(controls);

    // The palette is read under the Draw tab's key, so both tabs offer the same colours, while the
    // chosen ink has a key of its own here.
    const QList<QColor> palette = ZQAnnotationPropertiesColorManager::manager().storedColors(
        QString::fromLatin1(ZQPDFSignatureDrawView::kPaletteKey));
    ZQPDFSignatureDrawView::setUpColorRow(colorGroup, palette);
    colorGroup->delegate = this;
    // Black where the palette is empty and nothing is stored.
    chooseColor = userDefaultsColor(QString::fromLatin1(kColorKey))
                      .value_or(palette.isEmpty() ? QColor(0, 0, 0) : palette.front());
    // Stored even when it came from the palette, so a later change of the palette does not alter
    // the ink.
    setUserDefaultsColor(chooseColor, QString::fromLatin1(kColorKey));
}

// The row draws from its own currentColor, so that is set before the redraw.
void ZQPDFSignatureInputView::refreshUI()
{
    colorGroup->currentColor = chooseColor;
    colorGroup->refreshUI();
}

// Shows m_fontName and chooseColor everywhere they appear. The select's text is set in its
// properties first, then reloadData makes it visible.
void ZQPDFSignatureInputView::reloadData()
{
    fontSelect->properties()->text = m_fontName;
    fontSelect->reloadData();
    refreshUI();
    textView->setFontName(m_fontName);
    textView->setKeyboardColor(chooseColor);
}

// Family and ink survive a clear. The listener is not told from here; the Clear button's handler
// does that after calling this.
void ZQPDFSignatureInputView::clear()
{
    textView->clearImage();
    reloadData();
}

// Without an item the present family stays. Otherwise the family is stored first, since reloadData
// reads m_fontName.
void ZQPDFSignatureInputView::componentSelectDidSelectWithView(ComponentSelect*,
                                                               std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    setFontName(item->text);
    reloadData();
}

// No colour leaves the ink and the store untouched, but the reload still runs and sets the row
// back to the present ink.
void ZQPDFSignatureInputView::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    if (color) {
        chooseColor = *color;
        setUserDefaultsColor(chooseColor, QString::fromLatin1(kColorKey));
    }
    QPointer<ZQPDFSignatureInputView> self = this;
    // Waits for the next turn of the event loop: reloadData redraws the colour row, which is the
    // very widget still in the middle of this call. The timer is also tied to this view, so it
    // does not fire once the view is destroyed.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reloadData();
    });
}
