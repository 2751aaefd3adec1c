#include "contentedit/ZQContentEditPanel.h"

#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStandIns.h"
#include "theme/ComponentLibrary.h"

#include <QEvent>
#include <QMouseEvent>

#include <cmath>

ZQContentEditPanel::ZQContentEditPanel(ZQRightPanelKind kind, QWidget* parent) : ZQRightSidePanel(kind, parent)
{
    // The host's placeholder text and its layout give way to the panel's own.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    delete layout();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
}

void ZQContentEditPanel::performGated(std::function<void()> change)
{
    const std::shared_ptr<TPDFDocument> document = pdfView ? pdfView->document() : nullptr;
    if (!document || document->allowsDocumentChanges()) {
        change();
        return;
    }
    QPointer<ZQContentEditPanel> self = this;
    m_gate.openPermissWithUrl(document->documentURL(), [self, document, change](bool success, const QString& password) {
        if (!self)
            return;
        if (success)
            document->unlockWithPassword(password);
        if (!success || !document->allowsDocumentChanges()) {
            self->reloadData();
            return;
        }
        change();
        if (self->pdfView)
            self->pdfView->updateActiveAnnotations({});
    });
}

std::optional<double> ZQContentEditPanel::numberInText(const QString& text, const QString& unit)
{
    QString digits;
    for (const QChar c : text)
        if (!unit.contains(c))
            digits.append(c);
    bool ok = false;
    const double number = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void ZQContentEditPanel::changeEvent(QEvent* event)
{
    ZQRightSidePanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        updateLanguageAndTheme();
}

void ZQContentEditPanel::mousePressEvent(QMouseEvent* event)
{
    ZQRightSidePanel::mousePressEvent(event);
    if (pdfView)
        pdfView->setFocus(Qt::MouseFocusReason);
}

void ZQContentEditPanel::setMultipleSelection(bool multiple)
{
    ZQRightSidePanel::setMultipleSelection(multiple);
    for (int i = 6; i < alignmentButtons.size(); ++i)
        alignmentButtons[i]->setEnabled(multiple);
}

QLabel* ZQContentEditPanel::addCaption(const QString& key)
{
    auto* label = new QLabel(appLocalizedString(key), this);
    applyCaptionTheme(label);
    m_column->addWidget(label);
    return label;
}

void ZQContentEditPanel::applyCaptionTheme(QLabel* label)
{
    ComponentLibrary* library = ComponentLibrary::shared();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey("colorText/2"));
    label->setPalette(palette);
    label->setFont(library->getFontFromKey("mac/body-s-medium"));
}

QWidget* ZQContentEditPanel::addRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_column->addWidget(row);
    return row;
}

void ZQContentEditPanel::setItems(ComponentSelect* select, const QStringList& texts, const QStringList& identifiers)
{
    MenuItems items;
    for (qsizetype i = 0; i < texts.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, texts[i], identifiers.value(i), QVariant()));
    select->updateMenuItemsArr(items);
}

ComponentSelect* ZQContentEditPanel::addSelect(QWidget* row, bool creatable, const QString& text,
                                               const std::optional<QString>& unit,
                                               const std::optional<QString>& characters, const QStringList& items,
                                               const QStringList& identifiers)
{
    auto* select = new ComponentSelect(row);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, creatable, text, unit, characters));
    setItems(select, items, identifiers);
    select->delegate = this;
    select->setFixedHeight(28);
    row->layout()->addWidget(select);
    return select;
}

void ZQContentEditPanel::addOpacityRow(ComponentSlider** slider, ComponentSelect** select, const QString& text)
{
    QWidget* row = addRow();
    *slider = new ComponentSlider(row);
    (*slider)->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
    (*slider)->delegate = this;
    (*slider)->setFixedHeight(20);
    row->layout()->addWidget(*slider);
    *select = addSelect(row, true, text, QStringLiteral("%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    (*select)->setFixedWidth(84);
}

QToolButton* ZQContentEditPanel::addToggle(QWidget* row, const QString& text, const QString& identifier)
{
    auto* button = new QToolButton(row);
    button->setText(text);
    button->setObjectName(identifier);
    button->setCheckable(true);
    button->setFixedSize(32, 28);
    row->layout()->addWidget(button);
    return button;
}

void ZQContentEditPanel::alignmentClicked(int64_t code)
{
    performGated([this, code] {
        if (pdfView)
            pdfView->alignEditAreas(code);
        if (updatePDFViewCallback)
            updatePDFViewCallback();
        finish(false);
    });
}

void ZQContentEditPanel::buildAlignment()
{
    alignmentBGView = new QWidget(this);
    auto* layout = new QHBoxLayout(alignmentBGView);
    layout->setContentsMargins(0, 0, 0, 0);
    static const char* const kTips[] = {"Align Left", "Align Middle", "Align Right", "Align Top", "Align Center",
                                        "Align Bottom", "Distribute Horizontally", "Distribute Vertically"};
    static const char* const kMarks[] = {"⇤", "⇕", "⇥", "⤒", "⇔", "⤓", "⋯", "⋮"};
    for (int64_t code = 0; code < 8; ++code) {
        auto* button = new QToolButton(alignmentBGView);
        button->setText(QString::fromUtf8(kMarks[code]));
        button->setToolTip(appLocalizedString(QString::fromLatin1(kTips[code])));
        button->setFixedSize(28, 28);
        QObject::connect(button, &QToolButton::clicked, this, [this, code] { alignmentClicked(code); });
        layout->addWidget(button);
        alignmentButtons.append(button);
    }
    layout->addStretch();
    m_column->addWidget(alignmentBGView);
    alignmentBGView->hide();
}
