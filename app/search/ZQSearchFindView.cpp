/*
 * Builds a find bar that keeps the search text and a menu of earlier searches, and leaves the
 * searching to callbacks set by the owner. Return, the arrows, a history entry and searchString
 * end in findForward, which calls searchAction, moves the text to the front of the stored history,
 * rebuilds the menu and shows or hides the not-found label. The history lives in the settings
 * store and is read afresh at each use, so a bar keeps no copy of its own. setup has to run once
 * before the field reacts to Return or Escape.
 */
#include "search/ZQSearchFindView.h"

#include "widgets/ZQSearchImages.h"

#include "shell/ZQAppStringsAndEvents.h"

#include "platform/SettingsStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The history as stored, when it is a list of strings.
std::optional<QStringList> storedHistory()
{
    const QVariant value = orlo::SettingsStore::standard().value(ZQSearchFindView::kSearchWordsKey);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList words;
    for (const QVariant& entry : value.toList()) {
        // One entry that is not a string rejects the whole list, which callers see as no history.
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        words << entry.toString();
    }
    return words;
}

QAction* titled(QMenu* menu, const char* key)
{
    // The menu is the parent and deletes the action with itself, but the action appears in it only
    // once the caller adds it.
    auto* action = new QAction(localized(key), menu);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(12);
    action->setFont(font);
    return action;
}

}  // namespace

ZQSearchFindView::ZQSearchFindView(QWidget* parent) : BaseXibView(parent)
{
    findField = new QLineEdit(this);
    findField->setClearButtonEnabled(true);
    m_menuAction = findField->addAction(QIcon(QPixmap::fromImage(ZQSearchImages::named(QStringLiteral("ZQImageNameBotaSearch")))),
                                        QLineEdit::LeadingPosition);
    // The menu is looked up at click time, because rebuildSearchMenu puts a new one in its place.
    connect(m_menuAction, &QAction::triggered, this, [this] {
        if (m_menu)
            m_menu->popup(findField->mapToGlobal(QPoint(0, findField->height())));
    });
    messageField = new QLabel(localized("Not found"), this);
    messageField->hide();
    navigationButton = new QWidget(this);
    auto* segments = new QHBoxLayout(navigationButton);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    previousSegment = new QToolButton(navigationButton);
    previousSegment->setIcon(QPixmap::fromImage(ZQSearchImages::named(QStringLiteral("ZQImageNameBotaSearchPrevious"))));
    nextSegment = new QToolButton(navigationButton);
    nextSegment->setIcon(QPixmap::fromImage(ZQSearchImages::named(QStringLiteral("ZQImageNameBotaSearchNext"))));
    segments->addWidget(previousSegment);
    segments->addWidget(nextSegment);
    connect(previousSegment, &QToolButton::clicked, this, [this] { find(0); });
    connect(nextSegment, &QToolButton::clicked, this, [this] { find(1); });
    showAllButton = new QPushButton(this);
    connect(showAllButton, &QPushButton::clicked, this, [this] { buttonItemClick_ShowAll(); });
    doneButton = new QPushButton(this);
    connect(doneButton, &QPushButton::clicked, this, [this] { remove(); });
    resize(560, 32);
}

void ZQSearchFindView::setup()
{
    // editingFinished comes on Return and can also come when the field loses focus, so leaving the
    // field may search as well.
    connect(findField, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    findField->installEventFilter(this);
    rebuildSearchMenu();
    showAllButton->setText(localized("Show All"));
    doneButton->setText(localized("Done"));
}

void ZQSearchFindView::rebuildSearchMenu()
{
    auto& settings = orlo::SettingsStore::standard();
    std::optional<QStringList> words = storedHistory();
    // findForward records a word only when a list can be read back, so an empty one is stored here
    // in place of a missing or malformed one.
    if (!words) {
        words = QStringList();
        settings.setValue(kSearchWordsKey, QStringList());
    }
    delete m_menu;
    m_menu = new QMenu(this);
    QList<QAction*> entries;
    for (const QString& word : *words) {
        // Just the title is shortened; the action's data keeps the full word for the search. A
        // word of 20 characters shows its first 15 and the dots, one of 15 is shown whole.
        const QString title = word.size() > kTitleLimit ? word.left(kTitleLimit) + QStringLiteral("...") : word;
        auto* item = new QAction(title, m_menu);
        item->setData(word);
        connect(item, &QAction::triggered, this, [this, item] { searchPDFKeyWord(item); });
        entries << item;
    }
    QAction* ignoreCase = titled(m_menu, "Ignore Case");
    connect(ignoreCase, &QAction::triggered, this, [this] { toggleCaseInsensitiveFind(); });
    m_menu->addAction(ignoreCase);
    if (!entries.isEmpty()) {
        m_menu->addSeparator();
        QAction* header = titled(m_menu, "Search History");
        header->setEnabled(false);
        m_menu->addAction(header);
        m_menu->addActions(entries);
        m_menu->addSeparator();
        QAction* clear = titled(m_menu, "Clear Search History");
        connect(clear, &QAction::triggered, this, [this] { clearSearchWordHistory(); });
        m_menu->addAction(clear);
    }
}

void ZQSearchFindView::findForward(bool forward)
{
    // Without text there was no search that could fail, so the message goes and the history stays
    // as it is.
    if (!findString || findString->isEmpty()) {
        messageField->hide();
        return;
    }
    if (!searchAction)
        return;
    // The owner receives the bar itself and may change findString during the call, so the search
    // and the history share this copy.
    const QString text = *findString;
    const bool found = searchAction(this, text, forward);
    if (std::optional<QStringList> words = storedHistory()) {
        // Removing before prepending moves a repeated word to the front: a, b, c becomes c, a, b
        // after a search for c. The word is recorded whether or not it was found.
        words->removeOne(text);
        words->prepend(text);
        while (words->size() > kHistoryLimit)
            words->removeLast();
        auto& settings = orlo::SettingsStore::standard();
        settings.setValue(kSearchWordsKey, *words);
        settings.synchronize();
        rebuildSearchMenu();
    }
    messageField->setVisible(!found);
}

// Tag 1 means forward; any other value searches backward.
void ZQSearchFindView::find(int selectedTag) { findForward(selectedTag == 1); }

void ZQSearchFindView::searchString(const QString& text)
{
    findField->setText(text);
    // Set by hand, since setText does not emit editingFinished.
    findString = text;
    findForward(true);
}

void ZQSearchFindView::controlTextDidEndEditing()
{
    findString = findField->text();
    findForward(findFieldTag == 1);
}

void ZQSearchFindView::searchPDFKeyWord(QAction* item)
{
    // The word is copied out first, because findForward may rebuild the menu and delete this
    // action with it.
    const QVariant value = item ? item->data() : QVariant();
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
    findField->setText(text);
    findString = text;
    findForward(true);
}

void ZQSearchFindView::buttonItemClick_ShowAll()
{
    // Read straight from the field, so text that was typed but not yet committed counts. An empty
    // text is passed on too.
    findString = findField->text();
    if (showAllAction)
        showAllAction(this, *findString, findFieldTag == 1);
}

void ZQSearchFindView::remove()
{
    if (doneAction)
        doneAction(this);
}

void ZQSearchFindView::toggleCaseInsensitiveFind()
{
    auto& settings = orlo::SettingsStore::standard();
    // Flips the stored flag and starts no new search.
    settings.setValue(kCaseInsensitiveKey, !settings.boolForKey(kCaseInsensitiveKey));
}

void ZQSearchFindView::clearSearchWordHistory()
{
    auto& settings = orlo::SettingsStore::standard();
    settings.remove(kSearchWordsKey);
    settings.synchronize();
    // Stores an empty list under the removed key and leaves Ignore Case as the menu's one entry.
    rebuildSearchMenu();
}

bool ZQSearchFindView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == findField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape takes the same path as a click on Done, and returning true keeps the key from the
        // field.
        doneButton->click();
        return true;
    }
    return BaseXibView::eventFilter(watched, event);
}

void ZQSearchFindView::resizeEvent(QResizeEvent* event)
{
    BaseXibView::resizeEvent(event);
    const int h = height(), w = width();
    // Placed from the right edge inwards: at width 560 Done starts at 488, Show All at 400, the
    // arrows at 336 and the message at 232, and the field runs from 8 to 224. At a width of 344 or
    // less the field has no width left.
    doneButton->setGeometry(w - 8 - 64, (h - 24) / 2, 64, 24);
    showAllButton->setGeometry(doneButton->x() - 8 - 80, (h - 24) / 2, 80, 24);
    navigationButton->setGeometry(showAllButton->x() - 8 - 56, (h - 24) / 2, 56, 24);
    messageField->setGeometry(navigationButton->x() - 8 - 96, 0, 96, h);
    findField->setGeometry(8, (h - 24) / 2, std::max(0, messageField->x() - 16), 24);
}
