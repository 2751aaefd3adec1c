#include "security/ZQSecurityContentView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kLabelWidth = 200;

QLineEdit* passwordField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(240);
    return field;
}

// A wrapped check-box row is as high as its text at the label width, plus 4, never under 20.
int rowHeight(const QString& text)
{
    QFont font;
    font.setPointSize(13);
    const QRect box = QFontMetrics(font).boundingRect(QRect(0, 0, kLabelWidth, 10000), Qt::TextWordWrap, text);
    return std::max(20, box.height() + 4);
}
}  // namespace

const QStringList& ZQSecurityContentView::allowedChangesEntries()
{
    static const QStringList entries{
        QStringLiteral("Read-only"),
        QStringLiteral("Allows - Insert, delete, and rotate pages"),
        QStringLiteral("Allows - Fill forms, and sign existing signature fields"),
        QStringLiteral("Allows - Annotate, fill forms, and sign existing signature fields"),
    };
    return entries;
}

ZQSecurityContentView::ZQSecurityContentView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSecurityContentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleLabel = new QLabel(this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    layout->addWidget(m_titleLabel);

    auto* grid = new QGridLayout;
    m_openPwdCheckBox = new QCheckBox(this);
    m_openPasswordView = passwordField(this);
    m_openTagLabel = new QLabel(this);
    m_ownerPwdCheckBox = new QCheckBox(this);
    m_ownerPasswordView = passwordField(this);
    m_ownerSelect = new QComboBox(this);
    m_notPrintCheckBox = new QCheckBox(this);
    m_notCopyCheckBox = new QCheckBox(this);
    m_ownerTagLabel = new QLabel(this);
    for (QLabel* note : {m_openTagLabel, m_ownerTagLabel}) {
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: palette(mid)"));
    }
    grid->addWidget(m_openPwdCheckBox, 0, 0);
    grid->addWidget(m_openPasswordView, 0, 1);
    grid->addWidget(m_openTagLabel, 1, 1);
    grid->addWidget(m_ownerPwdCheckBox, 2, 0);
    grid->addWidget(m_ownerPasswordView, 2, 1);
    grid->addWidget(m_ownerSelect, 3, 1);
    grid->addWidget(m_notPrintCheckBox, 4, 1);
    grid->addWidget(m_notCopyCheckBox, 5, 1);
    grid->addWidget(m_ownerTagLabel, 6, 1);
    layout->addLayout(grid);

    connect(m_openPwdCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::openPasswordButtonAction);
    connect(m_ownerPwdCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::ownerPaasswordButtonAction);
    connect(m_notPrintCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::printButtonAction);
    connect(m_notCopyCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::copyButtonAction);
    for (QLineEdit* field : {m_openPasswordView, m_ownerPasswordView}) {
        connect(field, &QLineEdit::textEdited, this, &ZQSecurityContentView::passwordEdited);
        connect(field, &QLineEdit::editingFinished, this, &ZQSecurityContentView::updatePasswordState);
    }
    connect(m_ownerSelect, &QComboBox::activated, this, &ZQSecurityContentView::selectAllowedChanges);

    updateOwnerButtonState();
    updateUILanguage();
}

void ZQSecurityContentView::setModel(std::shared_ptr<ZQSecureEncryptModel> model)
{
    if (!model)
        return;
    m_model = std::move(model);
    reloadData();
}

void ZQSecurityContentView::setIsDisable(bool disable)
{
    m_isDisable = disable;
    reloadData();
}

void ZQSecurityContentView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQSecurityContentView::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Set Passwords")));
    m_openPwdCheckBox->setText(appLocalizedString(QStringLiteral("Open Password")));
    m_ownerPwdCheckBox->setText(appLocalizedString(QStringLiteral("Permission Password")));
    const QString placeholder = appLocalizedString(QStringLiteral("Please enter the password"));
    m_openPasswordView->setPlaceholderText(placeholder);
    m_ownerPasswordView->setPlaceholderText(placeholder);
    m_ownerSelect->clear();
    for (const QString& entry : allowedChangesEntries())
        m_ownerSelect->addItem(appLocalizedString(entry), entry);
    m_ownerSelect->setCurrentIndex(m_selectIdx);
    const QString print = appLocalizedString(QStringLiteral("Allow document printing"));
    const QString copy = appLocalizedString(QStringLiteral("Allow copying text, images, and other content"));
    m_notPrintCheckBox->setText(print);
    m_notCopyCheckBox->setText(copy);
    m_notPrintCheckBox->setMinimumHeight(rowHeight(print));
    m_notCopyCheckBox->setMinimumHeight(rowHeight(copy));
    updateTagLabels();
}

void ZQSecurityContentView::updateTagLabels()
{
    m_openTagLabel->setText(appLocalizedString(m_model->openPasswordOn
                                                   ? QStringLiteral("This document requires a password to open.")
                                                   : QStringLiteral("This document can be opened without a password.")));
    m_ownerTagLabel->setText(appLocalizedString(
        m_model->ownerPasswordOn ? QStringLiteral("Editing this document requires a password due to restricted permissions.")
                                 : QStringLiteral("This document can be edited without a password.")));
}

void ZQSecurityContentView::reloadData()
{
    // While a batch runs, the password check boxes are held; the rest follow the model.
    m_openPwdCheckBox->setEnabled(!m_isDisable);
    m_ownerPwdCheckBox->setEnabled(!m_isDisable);
    m_openPwdCheckBox->setChecked(m_model->openPasswordOn);
    m_ownerPwdCheckBox->setChecked(m_model->ownerPasswordOn);
    m_openPasswordView->setEnabled(m_model->openPasswordOn);
    m_ownerPasswordView->setEnabled(m_model->ownerPasswordOn);
    m_ownerSelect->setEnabled(m_model->ownerEnabled);
    m_notPrintCheckBox->setEnabled(m_model->printEnabled);
    m_notPrintCheckBox->setChecked(m_model->printEnabled && m_model->printAllowed);
    m_notCopyCheckBox->setEnabled(m_model->editEnabled);
    m_notCopyCheckBox->setChecked(m_model->editEnabled && m_model->editAllowed);
    updateTagLabels();
}

void ZQSecurityContentView::updatePasswordState()
{
    m_model->openPassword = m_openPasswordView->text();
    m_model->ownerPassword = m_ownerPasswordView->text();
}

void ZQSecurityContentView::updateOwnerButtonState()
{
    m_model->printEnabled = m_model->ownerPasswordOn;
    m_model->editEnabled = m_model->ownerPasswordOn;
    m_model->ownerEnabled = m_model->ownerPasswordOn;
    m_model->printAllowed = true;
    m_model->editAllowed = true;
    reloadData();
}

void ZQSecurityContentView::passwordEdited()
{
    updatePasswordState();
    if (textDidChangedAction)
        textDidChangedAction(this);
}

void ZQSecurityContentView::reportChange()
{
    reloadData();
    if (textDidChangedAction)
        textDidChangedAction(this);
}

void ZQSecurityContentView::openPasswordButtonAction()
{
    m_model->openPasswordOn = m_openPwdCheckBox->isChecked();
    if (!m_model->openPasswordOn) {
        m_model->openPassword.clear();
        m_openPasswordView->clear();
    }
    reportChange();
}

void ZQSecurityContentView::ownerPaasswordButtonAction()
{
    m_model->ownerPasswordOn = m_ownerPwdCheckBox->isChecked();
    if (!m_model->ownerPasswordOn) {
        m_model->ownerPassword.clear();
        m_ownerPasswordView->clear();
    }
    updateOwnerButtonState();
    if (textDidChangedAction)
        textDidChangedAction(this);
}

void ZQSecurityContentView::printButtonAction()
{
    m_model->printAllowed = m_notPrintCheckBox->isChecked();
    reportChange();
}

void ZQSecurityContentView::copyButtonAction()
{
    m_model->editAllowed = m_notCopyCheckBox->isChecked();
    reportChange();
}

void ZQSecurityContentView::selectAllowedChanges(int index)
{
    if (index < 0) {
        m_selectIdx = 0;
        return;
    }
    m_selectIdx = index;
    m_model->allowsDocumentChanges = false;
    if (index > 3)
        return;
    m_model->allowsDocumentAssembly = index == 1;
    m_model->allowsFormFieldEntry = index == 2 || index == 3;
    m_model->allowsCommenting = index == 3;
}
