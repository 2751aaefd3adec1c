#include "ZQSheet.h"

#include "platform/Document.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>

namespace ZQSheet {
namespace {

// The window of `sheet` that has the keyboard while it is up: the sheet of a sheet, or a modal
// window of its own, as its folder chooser.
QWidget* frontWindowOf(QWidget* sheet)
{
    QWidget* front = sheet;
    while (QWidget* inner = attachedSheet(front))
        front = inner;
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* owner = modal ? modal->parentWidget() : nullptr; owner; owner = owner->parentWidget())
        if (owner == front)
            return modal;
    return front;
}

// A click on the parent (or on the sheet under its own chooser) makes a window manager give that
// window the keyboard, whose widgets Qt then keeps from it: the window in front takes it back,
// with its own focus.
class ParentWatcher : public QObject {
public:
    ParentWatcher(QWidget* parent, QWidget* sheet) : QObject(parent), m_sheet(sheet)
    {
        parent->installEventFilter(this);
        sheet->installEventFilter(this);
    }
    ~ParentWatcher() override
    {
        if (m_sheet)
            m_sheet->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate || !m_sheet || !m_sheet->isVisible())
            return false;
        QWidget* front = frontWindowOf(m_sheet);
        if (front != watched) {
            front->raise();
            front->activateWindow();
        }
        return false;
    }

private:
    QPointer<QWidget> m_sheet;
};

struct Record {
    QPointer<QWidget> parent;
    Ended ended;
    QMetaObject::Connection sheetGone;
    QMetaObject::Connection parentGone;
    QPointer<ParentWatcher> parentWatcher;
};

QHash<const QWidget*, Record>& records()
{
    static QHash<const QWidget*, Record> table;
    return table;
}

// Ends the record of a sheet: the parent takes input again, the handler runs once.
void finish(const QWidget* sheet, int response)
{
    auto found = records().find(sheet);
    if (found == records().end())
        return;
    Record record = std::move(*found);
    records().erase(found);
    QObject::disconnect(record.sheetGone);
    QObject::disconnect(record.parentGone);
    delete record.parentWatcher.data();
    if (record.parent)
        orlo::Sheets::end(record.parent.data());
    if (record.ended)
        record.ended(response);
}

// A sheet the user closes (Escape, the window's close) ends with no code.
class CloseWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* sheet = static_cast<QWidget*>(watched);
            if (records().contains(sheet)) {
                sheet->removeEventFilter(this);
                finish(sheet, kModalResponseStop);
                deleteLater();
            }
        }
        return false;
    }
};

}  // namespace

bool beginSheet(QWidget* parent, QWidget* sheet, Ended ended)
{
    if (!parent || !sheet || records().contains(sheet))
        return false;
    QWidget* window = parent->window();
    Record record;
    record.parent = window;
    record.ended = std::move(ended);
    record.sheetGone = QObject::connect(sheet, &QObject::destroyed, [sheet] { finish(sheet, kModalResponseStop); });
    record.parentGone = QObject::connect(window, &QObject::destroyed, [sheet] { finish(sheet, kModalResponseStop); });
    record.parentWatcher = new ParentWatcher(window, sheet);
    records().insert(sheet, std::move(record));
    orlo::Sheets::begin(window);

    sheet->setParent(window, Qt::Sheet | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    // Centred over the parent, near its top, as a sheet drops from the title bar.
    const QSize size = sheet->size().expandedTo(sheet->minimumSizeHint());
    sheet->move(window->mapToGlobal(QPoint((window->width() - size.width()) / 2, 0)));
    sheet->installEventFilter(new CloseWatcher(sheet));
    sheet->show();
    return true;
}

void endSheet(QWidget* parent, QWidget* sheet, std::optional<int> returnCode)
{
    if (!parent || !sheet)
        return;
    const auto found = records().constFind(sheet);
    if (found == records().constEnd() || found->parent != parent->window())
        return;
    // The record goes first, so that the hide below is no second ending.
    const int response = returnCode.value_or(kModalResponseStop);
    finish(sheet, response);
    sheet->hide();
}

QWidget* sheetParent(const QWidget* sheet)
{
    const auto found = records().constFind(sheet);
    return found == records().constEnd() ? nullptr : found->parent.data();
}

QWidget* attachedSheet(const QWidget* parent)
{
    for (auto it = records().cbegin(); it != records().cend(); ++it)
        if (it->parent == parent)
            return const_cast<QWidget*>(it.key());
    return nullptr;
}

std::function<void()> closer(QWidget* parent, QWidget* sheet)
{
    return [parent = QPointer<QWidget>(parent), shown = QPointer<QWidget>(sheet)] {
        if (!shown)
            return;
        if (parent && sheetParent(shown))
            endSheet(parent, shown);
        if (shown)
            shown->close();
    };
}

}  // namespace ZQSheet
