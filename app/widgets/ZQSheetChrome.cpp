#include "widgets/ZQSheetChrome.h"

#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"

#include <QHBoxLayout>
#include <QLabel>

#include <memory>

ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, false, false, false, title, std::nullopt,
                                                                    false, QString()));
    button->setKeyEquivalent(QString(key));
    button->setFixedSize(88, 32);
    row->addWidget(button);
    return button;
}

void paintSheetAndTitle(QWidget* window, QLabel* title)
{
    auto* base = qobject_cast<ZQBaseWindow*>(window);
    fillWithThemeColor(base && base->contentView() ? base->contentView() : window, QStringLiteral("colorBg/popup"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    title->setPalette(palette);
    title->setFont(theme->font(QStringLiteral("mac/body-m-medium")));
}
