/*
 * Lays out eight captioned rows, four of them editable, and reports whether the edits differ from
 * the `info` map. The owner sets `info` and calls reloadData(), which writes the texts into the
 * components' property objects and the labels. Edits come back through the component callbacks,
 * which pass them on to `delegate`; the owner can then ask hasChanges() and editedAttributes().
 * Both read the property objects, so after a change of `info` reloadData() has to run before
 * hasChanges() compares like with like.
 */
#include "security/ZQInfoDescriptionView.h"

#include "security/ZQInfoViewStyle.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

namespace {

// What the fields refuse: the characters file names cannot hold, as the other tool windows do.
const QString kRefused = QStringLiteral("\\/:*?\"<>|");
// One limit for the three single-line inputs and the keywords area.
constexpr int kLongest = 200;

// Keeps a missing entry apart from an empty one: no record, no key or a value that is not a string
// gives nullopt, while a stored empty string comes back as an empty string. reloadData() relies on
// this to decide which fields are disabled.
std::optional<QString> stringEntry(const std::optional<QVariantMap>& info, const char* key)
{
    if (!info)
        return std::nullopt;
    const QVariant value = info->value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QString dateText(const std::optional<QVariantMap>& info, const char* key)
{
    if (!info)
        return {};
    const QVariant value = info->value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QDateTime)
        return {};
    // The conversion to local time comes before the date is taken, since it can move the day:
    // 23:30 UTC on the 4th is the 5th in a zone two hours ahead.
    return QLocale().toString(value.toDateTime().toLocalTime().date(), QLocale::ShortFormat);
}

ComponentInput* makeInput(QWidget* parent, QObject* delegate)
{
    // The parent owns the input through Qt; the delegate is a plain link that receives its change
    // callbacks. The property object set here is the place where reloadData() writes the text and
    // editedAttributes() reads it.
    auto* input = new ComponentInput(parent);
    auto property = std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false,
        appLocalizedString(QString()), std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt,
        std::nullopt, false);
    property->maxCount = kLongest;
    property->invalidRegexString = kRefused;
    input->setProperties(property);
    input->delegate = delegate;
    input->setFixedHeight(28);
    return input;
}

}  // namespace

ZQInfoDescriptionView::ZQInfoDescriptionView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQInfoDescriptionView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    const auto label = [this] {
        auto* made = new QLabel(this);
        made->setWordWrap(true);
        return made;
    };
    fileLabel = label();
    fileValueLabel = label();
    titleLabel = label();
    // Qt's default tab order follows the order of construction, so creating title, author, subject
    // and keywords in this order moves the focus down the rows.
    titleValueInput = makeInput(this, this);
    authorLabel = label();
    authorValueInput = makeInput(this, this);
    subjectLabel = label();
    subjectValueInput = makeInput(this, this);
    keywordsLabel = label();
    auto keywords = std::make_shared<ComponentTextareaProperty>(ComponentSize::m, ComponentState::pressed, false,
                                                                appLocalizedString(QString()), -1, QString(), false, true);
    keywords->maxCount = kLongest;
    keywords->invalidRegexString = kRefused;
    keywordsValueTextarea = new ComponentTextarea(this);
    keywordsValueTextarea->setProperties(keywords);
    keywordsValueTextarea->delegate = this;
    keywordsValueTextarea->setFixedHeight(72);
    createLabel = label();
    createValueLabel = label();
    modifiedLabel = label();
    modifiedValueLabel = label();
    applicationLabel = label();
    applicationValueLabel = label();
    const std::pair<QLabel*, QWidget*> rows[] = {
        {fileLabel, fileValueLabel},     {titleLabel, titleValueInput},       {authorLabel, authorValueInput},
        {subjectLabel, subjectValueInput}, {keywordsLabel, keywordsValueTextarea}, {createLabel, createValueLabel},
        {modifiedLabel, modifiedValueLabel}, {applicationLabel, applicationValueLabel}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, row++, 1);
    }
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnStretch(1, 1);
    // After the loop `row` is 8, one past the last filled row, so the stretch falls below the
    // content and still fits when a pair is added to the table.
    grid->setRowStretch(row, 1);
    setupLabels();
}

void ZQInfoDescriptionView::setupLabels()
{
    const std::pair<QLabel*, const char*> captions[] = {
        {fileLabel, "File Name"},   {titleLabel, "Title"},       {authorLabel, "Author"},
        {subjectLabel, "Subject"},  {keywordsLabel, "Keywords"}, {createLabel, "Created"},
        {modifiedLabel, "Last Modified"}, {applicationLabel, "Creator"}};
    for (const auto& [caption, key] : captions) {
        caption->setText(appLocalizedString(QString::fromLatin1(key)));
        ZQInfoViewStyle::styleLabel(caption);
    }
    for (QLabel* value : {fileValueLabel, createValueLabel, modifiedValueLabel, applicationValueLabel})
        ZQInfoViewStyle::styleLabel(value);
}

void ZQInfoDescriptionView::reloadData()
{
    const QVariant allows = info ? info->value(QStringLiteral("ZQInfoAllowsDocumentChangesKey")) : QVariant();
    // Changes count as allowed unless the record holds a real boolean false; a missing or
    // differently typed entry leaves the fields editable.
    const bool allowsChanges = allows.typeId() == QMetaType::Bool ? allows.toBool() : true;
    fileValueLabel->setText(stringEntry(info, "FileName").value_or(QString()));
    for (const auto& [input, key] : {std::pair{titleValueInput, "Title"}, std::pair{authorValueInput, "Author"},
                                     std::pair{subjectValueInput, "Subject"}}) {
        // The property is changed in place and shown by the input's reloadData() below. Both
        // branches set the text and isDisabled, so nothing of an earlier record stays when the
        // view is filled again.
        ComponentInputProperty& p = *input->properties();
        if (const std::optional<QString> text = stringEntry(info, key)) {
            p.text = *text;
            // A present entry, even an empty one, stays enabled; the permission goes into a
            // separate flag. The keywords area gets the same value through `editable`.
            p.creatable = allowsChanges;
            p.isDisabled = false;
        } else {
            // What the document does not have cannot be filled in here.
            p.text = QString();
            p.isDisabled = true;
        }
        input->reloadData();
    }
    ComponentTextareaProperty& keywords = *keywordsValueTextarea->properties();
    if (const std::optional<QString> text = stringEntry(info, "Keywords")) {
        keywords.text = *text;
        keywords.editable = allowsChanges;
        keywords.isDisabled = false;
    } else {
        keywords.text = QString();
        keywords.isDisabled = true;
    }
    keywordsValueTextarea->reloadData();
    createValueLabel->setText(dateText(info, "ZQInfoCreateDateKey"));
    modifiedValueLabel->setText(dateText(info, "ZQInfoModifyDateKey"));
    applicationValueLabel->setText(stringEntry(info, "Creator").value_or(QString()));
}

// Returns all four keys, also for disabled fields, whose text reloadData() has emptied. A caller
// that must tell a missing entry from an empty one has to look at `info`.
QMap<QString, QString> ZQInfoDescriptionView::editedAttributes() const
{
    return {{QStringLiteral("Title"), titleValueInput->properties()->text},
            {QStringLiteral("Author"), authorValueInput->properties()->text},
            {QStringLiteral("Subject"), subjectValueInput->properties()->text},
            {QStringLiteral("Keywords"), keywordsValueTextarea->properties()->text}};
}

bool ZQInfoDescriptionView::hasChanges() const
{
    const QMap<QString, QString> edited = editedAttributes();
    for (const char* key : {"Title", "Author", "Subject", "Keywords"}) {
        const QString text = edited.value(QString::fromLatin1(key));
        // With "Report" stored, "Report 2" is a change, and so is an emptied field. With nothing
        // stored, an empty field is no change. The comparison is exact, so case and spaces count.
        if (const std::optional<QString> stored = stringEntry(info, key)) {
            if (text != *stored)
                return true;
        } else if (!text.isEmpty()) {
            return true;
        }
    }
    return false;
}

double ZQInfoDescriptionView::preferredHeight() const
{
    // Taken from `info` and not from the label, so it needs no earlier reloadData(). A longer name
    // adds its measured height at width 300 to a fixed 400.
    const std::optional<QString> name = stringEntry(info, "FileName");
    if (!name)
        return 420;
    return ZQInfoViewStyle::textHeight(*name, 300) + 400;
}

// Passes on that something changed, not which field. `delegate` is a plain pointer that this view
// does not own, so it has to be cleared before its target goes away.
void ZQInfoDescriptionView::componentInputDidChanged(ComponentInput*)
{
    if (delegate)
        delegate->zqInfoDescriptionViewDidUpdated(this);
}

void ZQInfoDescriptionView::componentTextareaTextDidChange(ComponentTextarea*)
{
    if (delegate)
        delegate->zqInfoDescriptionViewDidUpdated(this);
}
