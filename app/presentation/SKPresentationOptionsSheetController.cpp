/*
 * Runs the sheet that edits page transitions, working on its own records so that the transition
 * controller changes only on OK. While one transition is shared, edits go to m_transition; once
 * pages are distinct, makeTransitions builds a record per page and editedTransitions picks those
 * of the selected rows. Effect, slider, extent and check box changes register steps in the sheet's
 * own undo, and okAction takes such a step, or a typed duration, as the sign that there is
 * something to write. Meanwhile the sheet stands in as the controller's delegate and forwards its
 * reports to the previous one.
 */
#include "presentation/SKPresentationOptionsSheetController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQPageLabels.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewToolTips.h"
#include "platform/DocumentController.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQLocalNumbers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kStyleKey = QStringLiteral("transitionStyle");
const QString kDurationKey = QStringLiteral("duration");
const QString kRestrictKey = QStringLiteral("shouldRestrict");
constexpr int kTableWidth = 80;
constexpr int kRowHeight = 40;

// The slider counts tenths of a second and lround takes halves away from zero, so 1.25 seconds
// lands on 13.
int sliderValueFor(double seconds)
{
    return int(std::lround(seconds * 10));
}

// Seconds in the user's locale with one or two decimals ("1.0", "1.25"; "1,0" under German).
QString durationText(double seconds)
{
    QString text = localNumberText(seconds, 2);
    const QString lastNeeded = QLocale().decimalPoint() + QLatin1Char('0');
    // Zeros go one at a time until a single one follows the decimal point: "1.50" ends as "1.5"
    // and "1.00" as "1.0".
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(lastNeeded))
        text.chop(1);
    return text;
}

SKPresentationOptionsSheetController::CandidatesProvider& defaultCandidates()
{
    static SKPresentationOptionsSheetController::CandidatesProvider provider;
    return provider;
}

// The page rows: a drag of one row carries its transition record, the sheet's to write.
class PageRows : public QStandardItemModel {
public:
    PageRows(const SKPresentationOptionsSheetController& sheet, QObject* parent)
        : QStandardItemModel(0, 1, parent), m_sheet(sheet)
    {
    }
    QStringList mimeTypes() const override { return ZQTransitionInfo::readableTypes(); }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // A view may pass several indexes of one row, so rows are counted once;
        // writeRowsToPasteboard then decides whether they can be dragged. A null answer makes Qt
        // start no drag, and released data belongs to the caller.
        QList<int> rows;
        for (const QModelIndex& index : indexes)
            if (!rows.contains(index.row()))
                rows << index.row();
        auto data = std::make_unique<QMimeData>();
        return m_sheet.writeRowsToPasteboard(rows, *data) ? data.release() : nullptr;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return (QStandardItemModel::flags(index) | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled;
    }

private:
    const SKPresentationOptionsSheetController& m_sheet;
};

// The controller's settings as one value, so a document undo can put them back.
struct Settings {
    SKAnimationTransitionStyle style = 0;
    double duration = 1.0;
    bool restrict = true;
    std::optional<QVariantList> pages;
    static Settings of(const SKTransitionController& c)
    {
        return {c.transitionStyle(), c.duration(), c.shouldRestrict(), c.pageTransitions()};
    }
};

// Sets the settings and registers the way back to the ones they replace (which registers the
// way forward again when it is undone).
void applySettings(const QPointer<SKTransitionController>& controller, const Settings& settings,
                   orlo::UndoManager* undo)
{
    if (!controller)
        return;
    // Read before the first setter runs, because the undo step needs the old values whole. With no
    // undo manager the settings are applied without a step.
    const Settings before = Settings::of(*controller);
    if (undo)
        undo->registerUndo(controller.data(), [controller, before, undo] { applySettings(controller, before, undo); });
    controller->setTransitionStyle(settings.style);
    controller->setDuration(settings.duration);
    controller->setShouldRestrict(settings.restrict);
    controller->setPageTransitions(settings.pages);
}

}  // namespace

ZQPresentTableViewCell::ZQPresentTableViewCell(QWidget* parent) : QWidget(parent)
{
    setObjectName(kReuseIdentifier);
    iv = new QLabel(this);
    iv->setFixedWidth(32);
    iv->setAlignment(Qt::AlignCenter);
    label = new QLabel(this);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    const QColor ink = ZQAppearance::namedColor(QStringLiteral("ZQColor_Layout_H0")).value_or(QColor("#0E1114"));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(iv);
    row->addWidget(label, 1, Qt::AlignVCenter);
}

// Sheets without a provider of their own look this one up at each refresh, so a change also
// reaches sheets already open.
void SKPresentationOptionsSheetController::setDefaultCandidatesProvider(CandidatesProvider provider)
{
    defaultCandidates() = std::move(provider);
}

SKPresentationOptionsSheetController::SKPresentationOptionsSheetController(TPDFListView* listView,
                                                                           orlo::UndoManager* documentUndo,
                                                                           std::shared_ptr<orlo::Document> myDocument,
                                                                           QWidget* parent, CandidatesProvider candidates)
    : QDialog(parent), m_listView(listView), m_documentUndo(documentUndo), m_myDocument(myDocument),
      m_candidates(candidates ? std::move(candidates) : CandidatesProvider([] {
          return defaultCandidates() ? defaultCandidates()() : std::vector<NotesCandidate>();
      }))
{
    setObjectName(QStringLiteral("TransitionSheet"));
    setWindowModality(Qt::WindowModal);
    buildWindow();
}

// The former delegate is put back only if the sheet still holds the place, so one installed in the
// meantime is kept.
SKPresentationOptionsSheetController::~SKPresentationOptionsSheetController()
{
    // The table is destroyed after the sheet's own members: it asks nothing more of the sheet.
    tableView->setBotaDelegate(nullptr, nullptr);
    // The controller reports to whoever it reported to before.
    if (m_transitionController && m_transitionController->delegate() == this)
        m_transitionController->setDelegate(m_proxyDelegate);
    qInfo("===SKPresentationOptionsSheetController==");
}

void SKPresentationOptionsSheetController::beep()
{
    if (m_beeper)
        m_beeper();
    else
        QApplication::beep();
}

int SKPresentationOptionsSheetController::tableWidth() const
{
    return tableView ? tableView->width() : 0;
}

// The order matters: widgets and undo shortcuts first, then the controller's values, then the
// per-page mode, and the action signals last. Connecting earlier would let the setup itself run
// the action handlers and leave undo steps, which okAction would read as edits.
void SKPresentationOptionsSheetController::buildWindow()
{
    setWindowTitle(appLocalizedString(QStringLiteral("Page Transition")));
    effectPopUpButton = new QComboBox;
    const QStringList& names = SKTransitionController::transitionNames();
    // Items go in by style number, so an item's index equals its style; showRecord and
    // undo_effectActionWithInfo rely on this to select by index.
    for (int style = 0; style < names.size(); ++style)
        effectPopUpButton->addItem(SKTransitionController::localizedNameForStyle(SKAnimationTransitionStyle(style)), style);
    durationSlider = new QSlider(Qt::Horizontal);
    durationSlider->setRange(0, sliderValueFor(kMaximumDuration));
    durationTF = new QLineEdit;
    durationTF->setMaximumWidth(60);
    screeBtn = new QRadioButton(appLocalizedString(QStringLiteral("Screen")));
    pageBtn = new QRadioButton(appLocalizedString(QStringLiteral("Page")));
    auto* extent = new QButtonGroup(this);
    extent->addButton(screeBtn, 0);
    extent->addButton(pageBtn, 1);
    separateCheckButton = new QCheckBox(appLocalizedString(QStringLiteral("Distinct page transitions")));
    notesDocumentPopUpButton = new QComboBox;
    // This entry carries no data and stays at index 0; refreshing the list removes only what
    // follows it.
    notesDocumentPopUpButton->addItem(appLocalizedString(QStringLiteral("None")));
    cancelBtn = new QPushButton(appLocalizedString(QStringLiteral("Cancel")));
    okBtn = new QPushButton(appLocalizedString(QStringLiteral("OK")));
    okBtn->setDefault(true);

    tableView = new ZQBotaTableView;
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->hasTextCells = false;
    m_rows = new PageRows(*this, tableView);
    tableView->setModel(m_rows);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows drag out as transition records; the table takes no drops.
    tableView->setDragDropMode(QAbstractItemView::DragOnly);
    tableView->setStyleSheet(QStringLiteral("ZQBotaTableView { background: rgb(214, 221, 229); }"));
    tableView->setFixedWidth(kTableWidth);
    tableView->setBotaDelegate(this, this);
    tableView->setTypeSelectHelper(new SKTypeSelectHelper(SKTypeSelectMatchOption::fullString, tableView));
    tableView->enableHoverPreviews();

    pageTransitionBox = new QGroupBox(appLocalizedString(QStringLiteral("Page Transition")));
    auto* grid = new QGridLayout(pageTransitionBox);
    grid->addWidget(new QLabel(appLocalizedString(QStringLiteral("Effect:"))), 0, 0);
    grid->addWidget(effectPopUpButton, 0, 1, 1, 2);
    grid->addWidget(new QLabel(appLocalizedString(QStringLiteral("Duration:"))), 1, 0);
    grid->addWidget(durationSlider, 1, 1);
    grid->addWidget(durationTF, 1, 2);
    grid->addWidget(new QLabel(appLocalizedString(QStringLiteral("Extent:"))), 2, 0);
    auto* extentRow = new QHBoxLayout;
    extentRow->addWidget(screeBtn);
    extentRow->addWidget(pageBtn);
    grid->addLayout(extentRow, 2, 1, 1, 2);
    auto* synchronized = new QGroupBox(appLocalizedString(QStringLiteral("Synchronized Notes Document")));
    (new QVBoxLayout(synchronized))->addWidget(notesDocumentPopUpButton);

    auto* controls = new QVBoxLayout;
    controls->addWidget(pageTransitionBox);
    controls->addWidget(separateCheckButton);
    controls->addWidget(synchronized);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelBtn);
    buttons->addWidget(okBtn);
    controls->addLayout(buttons);
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(tableView);
    columns->addLayout(controls, 1);
    tableView->hide();

    // The sheet's own undo takes Ctrl+Z while the sheet has the focus.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] { m_undo.undo(); });
    auto* redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, [this] { m_undo.redo(); });

    if (m_listView) {
        SKTransitionController& controller = transitionController(*m_listView);
        // The delegate in place is kept before the sheet takes over, for forwarding reports and
        // for restoring in the destructor.
        m_proxyDelegate = controller.delegate();
        controller.setDelegate(this);
        m_transitionController = &controller;
        m_transition->transitionStyle = controller.transitionStyle();
        m_transition->duration = float(controller.duration());
        m_transition->shouldRestrict = controller.shouldRestrict();
    } else {
        m_transition->transitionStyle = 0;
        m_transition->duration = 0;
        m_transition->shouldRestrict = false;
    }
    if (m_transitionController && m_transitionController->pageTransitions()
        && !m_transitionController->pageTransitions()->isEmpty()) {
        // Opening in per-page mode is not an edit: a step registered here would let undo switch
        // the mode off and would make okAction write with nothing changed.
        m_undo.disableUndoRegistration();
        changePageTransitionTypeWithSep(true);
        m_undo.enableUndoRegistration();
    }
    handleDocumentsDidChangeNotification();

    connect(effectPopUpButton, &QComboBox::currentIndexChanged, this, [this] { effectButtonAction(); });
    connect(durationSlider, &QSlider::valueChanged, this, [this] { changeDurationSlider(); });
    connect(durationTF, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    // The radio buttons and the check box use clicked, which setChecked does not emit, so showing
    // a record cannot look like an edit. The click() call in the extent undo does emit it.
    connect(screeBtn, &QRadioButton::clicked, this, [this] { extentAction(0); });
    connect(pageBtn, &QRadioButton::clicked, this, [this] { extentAction(1); });
    connect(separateCheckButton, &QCheckBox::clicked, this, [this] { pageTransitionAction(); });
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    connect(okBtn, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelAction(); });
    auto& center = orlo::NotificationCenter::defaultCenter();
    QPointer<SKPresentationOptionsSheetController> self(this);
    for (const QString& name : {kDocumentDidShowNotification, kDocumentControllerDidRemoveDocumentNotification}) {
        m_observers.push_back(center.addObserver(name, nullptr, [self](const orlo::Notification&) {
            if (self)
                self->handleDocumentsDidChangeNotification();
        }));
    }
}

// Zero is accepted as "0", "0.0" or ".0", and "2." is taken as well; a leading zero as in "05", a
// sign, ".5" and an empty text are refused.
bool SKPresentationOptionsSheetController::isAcceptedDuration(const QString& text)
{
    // Whole numbers are taken too: "2" means two seconds.
    static const QRegularExpression accepted(
        QStringLiteral("^(?:[1-9][0-9]*(?:\\.[0-9]*)?|0\\.[0-9]*[1-9][0-9]*|0?\\.0+|0)$"));
    // The point is "." or the user's locale's.
    QString number = text;
    number.replace(QLocale().decimalPoint(), QStringLiteral("."));
    return accepted.match(number).hasMatch();
}

// Decides in one place which records an edit touches. The answer shares the records themselves, so
// writing to one changes the sheet's data. It is empty when per-page mode has no row selected,
// which the effect and slider actions answer with a beep.
std::vector<std::shared_ptr<ZQTransitionInfo>> SKPresentationOptionsSheetController::editedTransitions() const
{
    if (!m_separate)
        return {m_transition};
    std::vector<std::shared_ptr<ZQTransitionInfo>> edited;
    if (!m_transitions)
        return edited;
    std::vector<int> rows;
    for (const QModelIndex& index : tableView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (row >= 0 && size_t(row) < m_transitions->size())
            edited.push_back((*m_transitions)[size_t(row)]);
    }
    return edited;
}

QVariantList SKPresentationOptionsSheetController::pageTransitionProperties() const
{
    QVariantList list;
    if (m_transitions) {
        for (const auto& record : *m_transitions)
            list << record->properties();
    }
    return list;
}

void SKPresentationOptionsSheetController::effectButtonAction()
{
    const QStringList& names = SKTransitionController::transitionNames();
    const int index = effectPopUpButton->currentIndex();
    const SKAnimationTransitionStyle style =
        SKTransitionController::styleForName(index >= 0 && index < names.size() ? names[index] : QString());
    const auto edited = editedTransitions();
    if (edited.empty()) {
        beep();
        return;
    }
    for (const auto& record : edited) {
        // Records that already have the style get no step, so undo holds real changes only. No box
        // is passed, as it already shows the choice; the undo step does pass it.
        if (record->transitionStyle != style)
            undo_effectActionWithInfo(record, kStyleKey, QVariant::fromValue<qulonglong>(style), nullptr);
    }
}

// Sets one record's effect and registers the reverse, which calls this method again, so undoing
// produces the redo step. The step holds the record itself and changes that one whatever rows are
// selected by then.
void SKPresentationOptionsSheetController::undo_effectActionWithInfo(const std::shared_ptr<ZQTransitionInfo>& info,
                                                                     const QString& key, const QVariant& value,
                                                                     QComboBox* popup)
{
    if (key != kStyleKey || !info)
        return;
    const QVariant old = QVariant::fromValue<qulonglong>(info->transitionStyle);
    m_undo.registerUndo(this, [this, info, key, old] { undo_effectActionWithInfo(info, key, old, effectPopUpButton); });
    bool ok = false;
    const qulonglong style = value.toULongLong(&ok);
    info->transitionStyle = ok ? style : 0;
    if (popup) {
        // Without the block, setting the index would run effectButtonAction, which would write to
        // the rows selected now and register further steps.
        const QSignalBlocker quiet(popup);
        popup->setCurrentIndex(int(info->transitionStyle));
    }
}

void SKPresentationOptionsSheetController::changeDurationSlider()
{
    const auto edited = editedTransitions();
    if (edited.empty()) {
        beep();
        return;
    }
    // Slider steps are tenths: 12 gives 1.2. The value is narrowed to float because the records
    // hold floats; as a double, 1.2 would differ from the stored 1.2f and an unchanged record
    // would get an undo step.
    const float value = float(durationSlider->value() / 10.0);
    for (const auto& record : edited) {
        if (record->duration == value)
            continue;
        const QVariant old = double(record->duration);
        m_undo.registerUndo(this, [this, record, old] {
            undo_sliderActionWithInfo(record, kDurationKey, old, durationSlider, durationTF);
        });
        record->duration = value;
        durationTF->setText(durationText(value));
    }
}

void SKPresentationOptionsSheetController::undo_sliderActionWithInfo(const std::shared_ptr<ZQTransitionInfo>& info,
                                                                     const QString& key, const QVariant& value,
                                                                     QSlider* slider, QLineEdit* field)
{
    if (key != kDurationKey || !info)
        return;
    const QVariant old = double(info->duration);
    m_undo.registerUndo(this, [this, info, key, old] { undo_sliderActionWithInfo(info, key, old, durationSlider, durationTF); });
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    info->duration = ok ? float(seconds) : 0.0f;
    if (slider) {
        // A duration of 1.25 sets the slider to 13; if its signal got through,
        // changeDurationSlider would overwrite the value with 1.3.
        const QSignalBlocker quiet(slider);
        slider->setValue(sliderValueFor(info->duration));
    }
    if (field)
        field->setText(durationText(info->duration));
}

void SKPresentationOptionsSheetController::controlTextDidEndEditing()
{
    const QString text = durationTF->text();
    if (!isAcceptedDuration(text)) {
        durationTF->setText(durationText(1.0));
        return;
    }
    const double seconds = localNumberFromText(text).value_or(0);
    {
        // Blocked so that the slider's rounding to tenths does not reach the records; the typed
        // value goes to them through setTransitionValue instead.
        const QSignalBlocker quiet(durationSlider);
        durationSlider->setValue(sliderValueFor(seconds));
    }
    setTransitionValue(seconds, kDurationKey);
    // No undo step, but a change that OK writes.
    m_typedDuration = true;
}

void SKPresentationOptionsSheetController::extentAction(int tag)
{
    const bool restrict = tag == 1;
    // Undo clicks the other button, and that click runs this method again, which writes the
    // opposite value and registers the redo. Choosing Page, tag 1, stores a step that clicks
    // Screen.
    m_undo.registerUndo(this, [this, restrict] { (restrict ? screeBtn : pageBtn)->click(); });
    setTransitionValue(restrict, kRestrictKey);
}

// Writes one field without an undo step; extentAction registers its own before calling. In
// per-page mode with no row selected nothing is written.
void SKPresentationOptionsSheetController::setTransitionValue(const QVariant& value, const QString& key)
{
    if (key != kDurationKey && key != kRestrictKey)
        return;
    const auto apply = [&](ZQTransitionInfo& record) {
        if (key == kDurationKey) {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            record.duration = ok ? float(seconds) : 0.0f;
        } else {
            record.shouldRestrict = value.toBool();
        }
    };
    if (!m_separate) {
        apply(*m_transition);
        return;
    }
    for (const auto& record : editedTransitions())
        apply(*record);
}

void SKPresentationOptionsSheetController::pageTransitionAction()
{
    changePageTransitionTypeWithSep(separateCheckButton->isChecked());
}

// Switches between one shared transition and one per page. The step registered at the end calls
// this method with the opposite state, which registers its own reverse in turn; it also makes the
// switch alone count as a change in okAction.
void SKPresentationOptionsSheetController::changePageTransitionTypeWithSep(bool on)
{
    m_separate = on;
    {
        const QSignalBlocker quiet(separateCheckButton);
        separateCheckButton->setChecked(on);
    }
    // With a table 80 wide, w is 88: the sheet moves 44 to the left and grows by 88, so its centre
    // stays put. Switching off reverses both.
    const int w = tableWidth() + 8;
    QRect frame = geometry();
    if (on) {
        makeTransitions();
        frame.moveLeft(frame.left() - w / 2);
        frame.setWidth(frame.width() + w);
        tableView->show();
    } else {
        tableView->hide();
        frame.moveLeft(frame.left() + w / 2);
        frame.setWidth(frame.width() - w);
    }
    // The layout takes the table's part in or out first, so the frame is not held at its old size.
    if (layout())
        layout()->activate();
    setGeometry(frame);
    m_undo.registerUndo(this, [this, on] { changePageTransitionTypeWithSep(!on); });
}

// Builds the per-page records and their rows once; later calls return at once, so edits survive
// switching the mode off and on. Row i and record i both stand for page i, which the selection
// code relies on.
void SKPresentationOptionsSheetController::makeTransitions()
{
    if (m_transitions)
        return;
    m_transitions.emplace();
    const std::shared_ptr<TPDFDocument> document = m_listView ? m_listView->document() : nullptr;
    // A missing document counts as 0 pages, which keeps the loop below from dereferencing it.
    const uint64_t count = document ? document->pageCount() : 0;
    const std::optional<QVariantList> stored =
        m_transitionController ? m_transitionController->pageTransitions() : std::nullopt;
    m_rows->setRowCount(int(count));
    for (uint64_t i = 0; i < count; ++i) {
        auto record = std::make_shared<ZQTransitionInfo>();
        const std::shared_ptr<TPDFPage> page = document->pageAtIndex(i);
        record->label = page ? zq_displayLabel(*page) : QString::number(i + 1);
        record->thumbnailPageIndex = i;
        // Pages beyond the end of the stored list start from the shared transition as it stands
        // now. With 3 stored maps and 5 pages, the pages at indexes 3 and 4 do so.
        record->setProperties(stored && i < uint64_t(stored->size()) ? stored->at(qsizetype(i)).toMap()
                                                                       : m_transition->properties());
        auto* item = new QStandardItem;
        item->setSizeHint(QSize(kTableWidth - 4, kRowHeight));
        m_rows->setItem(int(i), 0, item);
        auto* cell = new ZQPresentTableViewCell;
        cell->label->setText(record->label);
        tableView->setIndexWidget(item->index(), cell);
        if (page) {
            // The page's picture comes from the engine a moment later.
            QPointer<QLabel> picture(cell->iv);
            // A page 640 wide is drawn at 0.05 to come out 32 wide; the floor of 1 keeps an empty
            // box from dividing by zero.
            const double scale = 32.0 / std::max(1.0, page->boundsForBox(m_listView->displayBox()).width());
            page->drawImageWithBox(m_listView->displayBox(), scale, QColor(Qt::white), false, [picture](const QImage& image) {
                // The answer may come after the cell is gone, or bring no image; either is ignored
                // and nothing is drawn.
                if (picture && !image.isNull())
                    picture->setPixmap(QPixmap::fromImage(image.scaledToWidth(32, Qt::SmoothTransformation)));
            });
        }
        m_transitions->push_back(record);
    }
}

// Shows a record without editing it: the effect and slider signals are blocked, while setText and
// setChecked do not emit the signals connected in buildWindow. A null record shows style 0, zero
// seconds and Screen.
void SKPresentationOptionsSheetController::showRecord(const ZQTransitionInfo* record)
{
    const QSignalBlocker quietEffect(effectPopUpButton), quietSlider(durationSlider);
    effectPopUpButton->setCurrentIndex(record ? int(record->transitionStyle) : 0);
    const double seconds = record ? record->duration : 0.0;
    durationSlider->setValue(sliderValueFor(seconds));
    durationTF->setText(durationText(seconds));
    const bool restrict = record && record->shouldRestrict;
    pageBtn->setChecked(restrict);
    screeBtn->setChecked(!restrict);
}

void SKPresentationOptionsSheetController::tableViewSelectionDidChange()
{
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    // With nothing selected the controls keep their last values, and using the effect box or the
    // slider then only beeps.
    if (rows.isEmpty())
        return;
    const QString title = appLocalizedString(QStringLiteral("Page Transition"));
    // Several rows show the shared transition, not a blend of their values; an edit still goes to
    // each selected record.
    const ZQTransitionInfo* record = m_transition.get();
    if (rows.size() == 1) {
        const int row = rows.first().row();
        record = m_transitions && size_t(row) < m_transitions->size() ? (*m_transitions)[size_t(row)].get() : nullptr;
        pageTransitionBox->setTitle(title + (record ? record->label : QString()));
    } else {
        pageTransitionBox->setTitle(title);
    }
    showRecord(record);
}

// Only a single row with a record can be written. The data is cleared after the checks, so a
// refused call leaves it as it was.
bool SKPresentationOptionsSheetController::writeRowsToPasteboard(const QList<int>& rows, QMimeData& data) const
{
    if (rows.size() != 1 || !m_transitions || rows.first() < 0 || size_t(rows.first()) >= m_transitions->size())
        return false;
    data.clear();
    (*m_transitions)[size_t(rows.first())]->writeTo(data);
    return true;
}

// Rebuilds the list of documents that can serve as notes: those of equal page count, without the
// sheet's own. The earlier choice is carried over by its key if that document is still listed, and
// falls back to None otherwise.
void SKPresentationOptionsSheetController::handleDocumentsDidChangeNotification()
{
    const QVariant remembered = notesDocumentPopUpButton->currentData();
    const QSignalBlocker quiet(notesDocumentPopUpButton);
    while (notesDocumentPopUpButton->count() > 1)
        notesDocumentPopUpButton->removeItem(1);
    const std::shared_ptr<TPDFDocument> own = m_listView ? m_listView->document() : nullptr;
    const uint64_t pages = own ? own->pageCount() : 0;
    const std::shared_ptr<orlo::Document> mine = m_myDocument.lock();
    std::vector<NotesCandidate> candidates;
    for (NotesCandidate& candidate : m_candidates()) {
        if (candidate.document && candidate.document != mine && candidate.pageCount == pages)
            candidates.push_back(std::move(candidate));
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const NotesCandidate& a, const NotesCandidate& b) { return a.displayName < b.displayName; });
    int selected = 0;
    for (const NotesCandidate& candidate : candidates) {
        // The address serves only as a key for comparing and is not turned back into a pointer
        // here.
        const auto key = QVariant::fromValue<quintptr>(quintptr(candidate.document.get()));
        notesDocumentPopUpButton->addItem(candidate.displayName, key);
        if (remembered.isValid() && remembered == key)
            selected = notesDocumentPopUpButton->count() - 1;
    }
    notesDocumentPopUpButton->setCurrentIndex(selected);
}

// Passes the report on, so the delegate the sheet replaced keeps hearing of changes; if it is
// gone, or is no such delegate, the report ends here.
void SKPresentationOptionsSheetController::transitionControllerValueDidChanged(SKTransitionController* controller,
                                                                               const QVariantMap& change)
{
    if (auto* proxy = dynamic_cast<SKTransitionControllerDelegate*>(m_proxyDelegate.data()))
        proxy->transitionControllerValueDidChanged(controller, change);
}

std::optional<QImage> ZQPresentPageToolTipContext::toolTipImage() const
{
    // The leading :: picks the free function, which this member of the same name would otherwise
    // hide.
    return page ? ::toolTipImage(*page) : std::nullopt;
}

std::optional<std::shared_ptr<ZQImageToolTipContext>>
SKPresentationOptionsSheetController::tableViewImageContextForRow(ZQBotaTableView*, int row)
{
    const std::shared_ptr<TPDFDocument> document = m_listView ? m_listView->document() : nullptr;
    // A row without a page gets an answer that holds a null context, which is not the same as an
    // empty optional.
    if (!document || row < 0 || uint64_t(row) >= document->pageCount())
        return std::shared_ptr<ZQImageToolTipContext>();
    return std::make_shared<ZQPresentPageToolTipContext>(document->pageAtIndex(uint64_t(row)));
}

ZQPresentTableViewCell* SKPresentationOptionsSheetController::cellAtRow(int row) const
{
    if (row < 0 || row >= m_rows->rowCount())
        return nullptr;
    return qobject_cast<ZQPresentTableViewCell*>(tableView->indexWidget(m_rows->index(row, 0)));
}

void SKPresentationOptionsSheetController::okAction()
{
    // A tab away from the field still counts what was typed.
    if (durationTF->hasFocus())
        controlTextDidEndEditing();
    // Called before anything is written, and also when nothing will be, so the callback cannot
    // count on finding the new settings in the controller.
    if (closeCallBack)
        closeCallBack(this);
    // No step and no typed duration means no change, so the controller and the document's undo
    // stay untouched. Undoing every step in the sheet ends here too, unless a duration was typed.
    if ((!m_undo.canUndo() && !m_typedDuration) || !m_transitionController)
        return;
    // Pages stay none unless per-page mode is on with records, so OK after switching that mode off
    // clears the controller's per-page transitions.
    Settings settings{m_transition->transitionStyle, double(m_transition->duration), m_transition->shouldRestrict,
                      std::nullopt};
    if (m_separate && m_transitions && !m_transitions->empty())
        settings.pages = pageTransitionProperties();
    // One document step that puts the previous settings back, under its name.
    applySettings(m_transitionController, settings, m_documentUndo);
    // Set after applySettings, so that the name lands on the step it has just registered.
    if (m_documentUndo)
        m_documentUndo->setActionName(appLocalizedString(kChangeTransitionsActionName));
}

// Edits live only in the sheet's records, so dropping them needs no rollback of the controller.
void SKPresentationOptionsSheetController::cancelAction()
{
    if (closeCallBack)
        closeCallBack(this);
}
