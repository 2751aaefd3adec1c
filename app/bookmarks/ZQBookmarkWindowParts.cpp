#include "bookmarks/ZQBookmarkWindowParts.h"

#include "shell/ZQAppStandIns.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QToolBar>

QHash<QString, QAction*> ZQBookmarkWindowParts::addToolbarItems(QToolBar& toolbar, QObject* context, const QList<ToolbarItem>& items,
                                                                const QString& labelComment, const QString& toolTipComment)
{
    QHash<QString, QAction*> added;
    for (const ToolbarItem& item : items) {
        QAction* action = toolbar.addAction(toolbar.style()->standardIcon(item.image),
                                            appLocalizedString(QString::fromUtf8(item.label), labelComment));
        action->setObjectName(item.identifier);
        action->setToolTip(appLocalizedString(QString::fromUtf8(item.toolTip), toolTipComment));
        QObject::connect(action, &QAction::triggered, context, item.action);
        added.insert(item.identifier, action);
    }
    return added;
}

QAction* ZQBookmarkWindowParts::addCommand(QMenu& menu, const char* title, QObject* context, std::function<void()> action,
                                           const QString& comment)
{
    QAction* item = menu.addAction(appLocalizedString(QString::fromUtf8(title), comment));
    QObject::connect(item, &QAction::triggered, context, std::move(action));
    return item;
}

void ZQBookmarkWindowParts::runOpenPanel(QWidget* window, const OpenPanel& override, QObject* context, Answer answer)
{
    if (override) {
        override(window, std::move(answer));
        return;
    }
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(appLocalizedString(QStringLiteral("PDF Documents")) + QStringLiteral(" (*.pdf *.PDF)"));
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::filesSelected, context, std::move(answer));
    dialog->open();
}
