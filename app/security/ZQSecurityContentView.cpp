/*
 * Edits a shared ZQSecureEncryptModel through check boxes, password fields and a select. A user
 * action is written to the model first, then reloadData redraws the widgets from it where needed,
 * and textDidChangedAction tells the owner. Password texts travel one way, from the fields to the
 * model; reloadData does not fill the fields. The restrictions depend on the permission password,
 * and updateOwnerButtonState keeps them in step with it.
 */
#include "security/ZQSecurityContentView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QLineEdit* passwordField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(160);
    return field;
}

// The text of a check box, wrapped to the width it is given: a label beside the box, clicked
// as the box is and greyed with it. A check box draws its text on one line, cut where it ends.
class CheckBoxText : public QLabel {
public:
    CheckBoxText(QCheckBox* box, QWidget* parent) : QLabel(parent), m_box(box)
    {
        setWordWrap(true);
        setBuddy(box);
        // The label watches the box so that it can follow its enabled state; see eventFilter.
        box->installEventFilter(this);
    }
protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the label cancels the click, as it does on a button. click() both
        // toggles the box and emits clicked, so the handler connected to the box runs as if the
        // box itself had been pressed.
        if (event->button() == Qt::LeftButton && m_box->isEnabled() && rect().contains(event->position().toPoint()))
            m_box->click();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::EnabledChange)
            setEnabled(m_box->isEnabled());
        // False lets the event go on to the check box, which still has to redraw itself.
        return false;
    }

private:
    QCheckBox* m_box;
};

// A check box with its wrapping text, as one row.
QHBoxLayout* checkRow(QCheckBox* box, QLabel* text)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top, the box stays beside the first line when the text wraps to several.
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

}  // namespace

// The order carries meaning: selectAllowedChanges turns the positions 0 to 3 into permissions. The
// strings are text keys, translated when they are put into the select.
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

// Builds the form around the default model, so it works before setModel is called. The last two
// calls need all the widgets to exist.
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
    // The two restriction boxes have no text of their own; these labels show it and pass clicks on
    // to them.
    m_notPrintText = new CheckBoxText(m_notPrintCheckBox, this);
    m_notCopyText = new CheckBoxText(m_notCopyCheckBox, this);
    // The entries are long; the select takes the width the form has instead of setting it.
    m_ownerSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ownerSelect->setMinimumContentsLength(12);
    m_ownerTagLabel = new QLabel(this);
    for (QLabel* note : {m_openTagLabel, m_ownerTagLabel}) {
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: palette(mid)"));
    }
    // One column, each password's check box above what it guards, indented: every text gets the
    // form's whole width, also in the batch tool's narrow column.
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_openPwdCheckBox, 0, 0, 1, 2);
    grid->addWidget(m_openPasswordView, 1, 1);
    grid->addWidget(m_openTagLabel, 2, 1);
    grid->addWidget(m_ownerPwdCheckBox, 3, 0, 1, 2);
    grid->addWidget(m_ownerPasswordView, 4, 1);
    grid->addWidget(m_ownerSelect, 5, 1);
    grid->addLayout(checkRow(m_notPrintCheckBox, m_notPrintText), 6, 1);
    grid->addLayout(checkRow(m_notCopyCheckBox, m_notCopyText), 7, 1);
    grid->addWidget(m_ownerTagLabel, 8, 1);
    layout->addLayout(grid);

    // clicked comes from the user's press but not from setChecked, so reloadData can set the boxes
    // without starting these handlers again.
    connect(m_openPwdCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::openPasswordButtonAction);
    connect(m_ownerPwdCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::ownerPaasswordButtonAction);
    connect(m_notPrintCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::printButtonAction);
    connect(m_notCopyCheckBox, &QCheckBox::clicked, this, &ZQSecurityContentView::copyButtonAction);
    for (QLineEdit* field : {m_openPasswordView, m_ownerPasswordView}) {
        // textEdited is likewise silent when code clears a field, so clearing a password does not
        // send a second report.
        connect(field, &QLineEdit::textEdited, this, &ZQSecurityContentView::passwordEdited);
        connect(field, &QLineEdit::editingFinished, this, &ZQSecurityContentView::updatePasswordState);
    }
    // activated fires on a user's choice only; refilling the select in updateUILanguage does not
    // change the model.
    connect(m_ownerSelect, &QComboBox::activated, this, &ZQSecurityContentView::selectAllowedChanges);

    updateOwnerButtonState();
    updateUILanguage();
}

// Keeps the shared object instead of copying it, so edits here are seen by its other holders. Null
// is ignored, which keeps m_model non-null; the rest of the class uses it without a check.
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
    // Clearing the select loses its current entry, so the position is restored from m_selectIdx
    // after the refill. The untranslated key stays with each item as its data.
    m_ownerSelect->clear();
    for (const QString& entry : allowedChangesEntries())
        m_ownerSelect->addItem(appLocalizedString(entry), entry);
    m_ownerSelect->setCurrentIndex(m_selectIdx);
    const QString print = appLocalizedString(QStringLiteral("Allow document printing"));
    const QString copy = appLocalizedString(QStringLiteral("Allow copying text, images, and other content"));
    m_notPrintText->setText(print);
    m_notCopyText->setText(copy);
    // The boxes carry no text, so a screen reader needs the name given here.
    m_notPrintCheckBox->setAccessibleName(print);
    m_notCopyCheckBox->setAccessibleName(copy);
    updateTagLabels();
}

// Each note depends on its On flag alone; a password need not have been typed yet.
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
    // Checked states come from the model, so a model changed elsewhere shows up after this call.
    m_openPwdCheckBox->setChecked(m_model->openPasswordOn);
    m_ownerPwdCheckBox->setChecked(m_model->ownerPasswordOn);
    m_openPasswordView->setEnabled(m_model->openPasswordOn);
    m_ownerPasswordView->setEnabled(m_model->ownerPasswordOn);
    m_ownerSelect->setEnabled(m_model->ownerEnabled);
    m_notPrintCheckBox->setEnabled(m_model->printEnabled);
    // A locked restriction is shown unchecked whatever the model allows. With the permission
    // password off, printAllowed may be true while the box is grey and empty; turning the password
    // on makes it checked.
    m_notPrintCheckBox->setChecked(m_model->printEnabled && m_model->printAllowed);
    m_notCopyCheckBox->setEnabled(m_model->editEnabled);
    m_notCopyCheckBox->setChecked(m_model->editEnabled && m_model->editAllowed);
    updateTagLabels();
}

// Copies both fields at once, whichever was edited. The owner can call it to be sure the model
// holds the latest text.
void ZQSecurityContentView::updatePasswordState()
{
    m_model->openPassword = m_openPasswordView->text();
    m_model->ownerPassword = m_ownerPasswordView->text();
}

// Unlocks or locks all restrictions together and sets printing and copying back to allowed.
// Earlier choices for these two are therefore lost whenever the permission password is switched.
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
    // The model is updated before the callback because the receiver judges the model, not the
    // fields.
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
        // Model and field must both be emptied: text left in the field would be copied back into
        // the model by the next updatePasswordState.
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
    // This already reloads the form, so the callback is called directly and not through
    // reportChange, which would reload it again.
    updateOwnerButtonState();
    if (textDidChangedAction)
        textDidChangedAction(this);
}

void ZQSecurityContentView::printButtonAction()
{
    // Clicking toggles the box first, so isChecked gives the new choice. A click can reach this
    // only while the box is enabled, that is, with printEnabled set.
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
    // A negative index means no entry; the remembered position returns to the first one and the
    // model is left alone.
    if (index < 0) {
        m_selectIdx = 0;
        return;
    }
    m_selectIdx = index;
    m_model->allowsDocumentChanges = false;
    if (index > 3)
        return;
    // Entry 1 allows page assembly, entry 2 form filling, and entry 3 form filling with
    // commenting. Entry 0 clears all three, which makes it read-only. The flags are assigned
    // rather than added, so nothing remains from the previous entry.
    m_model->allowsDocumentAssembly = index == 1;
    m_model->allowsFormFieldEntry = index == 2 || index == 3;
    m_model->allowsCommenting = index == 3;
}
