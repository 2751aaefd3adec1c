/*
 * Provides the shared frame of the app's sheets: where controls go, the titled column, tabs, the
 * bottom buttons and the theme look. A sheet first makes its column, adds its own rows to the
 * layout, then adds the button row so that it comes last. Painting resolves the content widget
 * through the same function as the column, so both act on the same one.
 */
#include "widgets/ZQSheetChrome.h"

#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentTabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// A window of another class, or a base window without a content view, is used directly, so the
// result is null only for a null window.
QWidget* sheetContent(QWidget* window)
{
    auto* base = qobject_cast<ZQBaseWindow*>(window);
    return base && base->contentView() ? base->contentView() : window;
}

ZQSheetColumn makeSheetColumn(QWidget* window, const QString& title, QSize size)
{
    ZQSheetColumn column;
    column.content = sheetContent(window);
    window->setWindowTitle(title);
    window->resize(size);
    // Constructing the layout with the content widget installs it there, so the content must not
    // have a layout already.
    column.layout = new QVBoxLayout(column.content);
    column.layout->setContentsMargins(20, 16, 20, 16);
    column.layout->setSpacing(12);
    column.title = new QLabel(title, column.content);
    column.layout->addWidget(column.title);
    return column;
}

std::shared_ptr<ComponentTabsProperty> sheetTab(const QString& title)
{
    return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal, false, title,
                                                   QString());
}

void reloadTabsLater(ComponentTabs* tabs)
{
    QPointer<ComponentTabs> later = tabs;
    // The tab bar is also the timer's context, so the call is dropped if the bar is destroyed
    // before the event loop turns.
    QTimer::singleShot(0, tabs, [later] {
        if (later)
            later->reloadData();
    });
}

ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, false, false, false, title, std::nullopt,
                                                                    false, QString()));
    button->setKeyEquivalent(QString(key));
    // A fixed size keeps the row's layout from stretching the button, whatever the title's length.
    button->setFixedSize(88, 32);
    row->addWidget(button);
    return button;
}

std::pair<ComponentButton*, ComponentButton*> addCancelCreateRow(const ZQSheetColumn& column, const QString& cancel,
                                                                const QString& create)
{
    auto* buttons = new QHBoxLayout;
    // The stretch goes in first and takes up the free width, pushing both buttons to the right.
    // The row has no owner until it is added to the column below; the buttons belong to the
    // content widget from the start.
    buttons->addStretch();
    ComponentButton* cancelButton = addSheetButton(column.content, buttons, componentButtonType::default_, cancel, QChar(27));
    ComponentButton* createButton = addSheetButton(column.content, buttons, componentButtonType::primary, create, QChar(13));
    column.layout->addLayout(buttons);
    return {cancelButton, createButton};
}

void paintSheetAndTitle(QWidget* window, QLabel* title)
{
    fillWithThemeColor(sheetContent(window), QStringLiteral("colorBg/popup"));
    if (!title)
        return;
    ComponentLibrary* theme = ComponentLibrary::shared();
    // A copy of the label's palette is changed, so its other colour roles stay. The colour is read
    // at the time of the call, so the title needs another call to follow a theme change.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    title->setPalette(palette);
    title->setFont(theme->font(QStringLiteral("mac/body-m-medium")));
}
