/*
 * Asks for a bookmark's label and target folder in a sheet and passes the answer to callbacks. The
 * controller builds its window on first need and copies the stored type and text into the view. A
 * button press runs from the view's callback to the controller's, and then the sheet ends. Window
 * and view are held by guarded pointers, so if another owner deletes the window, the next request
 * builds a new one.
 */
#include "bookmarks/ZQBookmarkSheetController.h"

#include "bookmarks/ZQBookmarkManager.h"
#include "bookmarks/ZQBookmarkOutlineView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQSheet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

ZQBookmarkSheetView::ZQBookmarkSheetView(QWidget* parent)
    : QWidget(parent),
      m_folderPopUp(new QComboBox(this)),
      m_bookmarkTextField(new QLineEdit(this)),
      m_bookmarkLabel(new QLabel(this)),
      m_addToLabel(new QLabel(this)),
      m_cancelButton(new QPushButton(this)),
      m_okButton(new QPushButton(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(m_bookmarkLabel, 0, 0, Qt::AlignRight);
    fields->addWidget(m_bookmarkTextField, 0, 1);
    fields->addWidget(m_addToLabel, 1, 0, Qt::AlignRight);
    fields->addWidget(m_folderPopUp, 1, 1);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
    m_okButton->setDefault(true);
    m_bookmarkTextField->setMinimumWidth(260);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { doneButtonAction(); });
    setup();
}

void ZQBookmarkSheetView::setup()
{
    m_folderPopUp->clear();
    // The root goes in as a list of one at level 0, which makes it the first entry. If it is null
    // or not a folder, the pop-up stays empty and selectedBookmark() returns null.
    addMenuItemsForBookmarks({ZQBookmarkManager::shared().rootBookmark()}, 0);
    m_folderPopUp->setCurrentIndex(m_folderPopUp->count() > 0 ? 0 : -1);
    m_bookmarkLabel->setText(appLocalizedString(QStringLiteral("Bookmark"), QString()));
    m_addToLabel->setText(appLocalizedString(QStringLiteral("Add to"), QString()));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel"), QString()));
    m_okButton->setText(appLocalizedString(QStringLiteral("OK"), QString()));
}

void ZQBookmarkSheetView::addMenuItemsForBookmarks(const QList<ZQBookmark::Ptr>& bookmarks, int level)
{
    for (const ZQBookmark::Ptr& bookmark : bookmarks) {
        if (!bookmark || bookmark->bookmarkType() != ZQBookmarkType::folder)
            continue;
        // The pop-up shows the level as an indentation of the title.
        m_folderPopUp->addItem(bookmark->icon(), QString(level * 4, QLatin1Char(' ')) + bookmark->label(),
                               QVariant::fromValue(bookmark));
        // Keeps the level as a number beside the indented title; the entry just appended is the
        // last one. At four spaces a level, the root has none, a folder in it 4 and a folder in
        // that one 8.
        m_folderPopUp->setItemData(m_folderPopUp->count() - 1, level, kIndentationRole);
        // Recursing before the next sibling places a folder's own folders directly beneath it.
        addMenuItemsForBookmarks(bookmark->children(), level + 1);
    }
}

ZQBookmark::Ptr ZQBookmarkSheetView::selectedBookmark() const
{
    return m_folderPopUp->currentIndex() < 0 ? nullptr : m_folderPopUp->currentData().value<std::shared_ptr<ZQBookmark>>();
}

void ZQBookmarkSheetView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this, type);
}

void ZQBookmarkSheetView::doneButtonAction()
{
    // The text goes on as typed, empty included; judging it is left to the receiver.
    if (doneAction)
        doneAction(this, type, m_bookmarkTextField->text());
}

ZQBookmarkSheetController::~ZQBookmarkSheetController()
{
    // A window with a parent is deleted by that parent, so the controller deletes it only while it
    // has none.
    if (m_window && !m_window->parent())
        delete m_window;
}

QWidget* ZQBookmarkSheetController::window()
{
    if (!m_window)
        windowDidLoad();
    return m_window;
}

ZQBookmarkSheetView* ZQBookmarkSheetController::bookmarkSheetView()
{
    // Called for its effect: it builds the window, and with it m_view, when there is none yet.
    window();
    return m_view;
}

void ZQBookmarkSheetController::windowDidLoad()
{
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("ZQBookmarkSheetController"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ZQBookmarkSheetView(window);
    layout->addWidget(m_view);
    m_window = window;
    // Escape is Cancel.
    auto* escape = new QShortcut(QKeySequence::Cancel, window, nullptr, nullptr, Qt::WindowShortcut);
    // Goes through the button's click, so Escape and Cancel share one path.
    QObject::connect(escape, &QShortcut::activated, m_view->cancelButton(), &QPushButton::click);
    // setType() and setStringValue() may have been called before there was a view; what they
    // stored is applied here.
    m_view->type = m_type;
    m_view->bookmarkTextField()->setText(m_stringValue);
    // The handlers do not keep the controller: it goes with its opener.
    const QPointer<ZQBookmarkSheetController> weak(this);
    m_view->cancelAction = [weak](ZQBookmarkSheetView*, ZQBookmarkType type) {
        if (!weak)
            return;
        if (weak->cancelAction)
            weak->cancelAction(weak, type);
        // Tested again because the opener's handler has run in between and may have ended the
        // controller's life.
        if (weak)
            weak->endSheet();
    };
    m_view->doneAction = [weak](ZQBookmarkSheetView*, ZQBookmarkType type, const QString& label) {
        if (!weak)
            return;
        // The handler runs before the sheet is ended, so selectedFolder() called from it still
        // reads the user's choice.
        if (weak->doneAction)
            weak->doneAction(weak, type, label);
        if (weak)
            weak->endSheet();
    };
}

// The value is stored as well as shown, so a window built later starts with it. What the user
// types does not come back into m_stringValue; it reaches the opener through doneAction.
void ZQBookmarkSheetController::setStringValue(const QString& value)
{
    m_stringValue = value;
    if (m_view)
        m_view->bookmarkTextField()->setText(value);
}

// Null both before the window is built and when no folder is chosen.
ZQBookmark::Ptr ZQBookmarkSheetController::selectedFolder() const { return m_view ? m_view->selectedBookmark() : nullptr; }

bool ZQBookmarkSheetController::beginSheet(QWidget* parent)
{
    QWidget* sheet = window();
    // setType() does not touch an existing view, so the type is handed over each time the sheet is
    // shown.
    if (m_view)
        m_view->type = m_type;
    return ZQSheet::beginSheet(parent, sheet, {});
}

void ZQBookmarkSheetController::endSheet()
{
    if (!m_window)
        return;
    // A window that is not up as a sheet has no sheet parent and is merely hidden.
    if (QWidget* parent = ZQSheet::sheetParent(m_window))
        ZQSheet::endSheet(parent, m_window);
    else
        m_window->hide();
}
