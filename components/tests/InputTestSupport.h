#pragma once

#include "ComponentTestSupport.h"

#include "inputs/InputTextFilters.h"

#include <QApplication>
#include <QInputMethodEvent>

// A theme with a distinct opaque colour for every colour token the inputs read, the field
// sizes, radii, spacings and fonts.
inline QJsonObject inputTheme()
{
    using namespace theme;
    QJsonArray colours;
    int n = 1;
    for (const char* key : {"comp-field/colorFill-nor", "comp-field/colorFill-hov", "comp-field/colorFill-active",
                            "comp-field/colorFill-dis", "comp-field/colorFill-error-hov", "comp-field/colorBorder-nor",
                            "comp-field/colorBorder-hov", "comp-field/colorBorder-active", "comp-field/colorBorder-dis",
                            "comp-field/colorBorder-error", "comp-field/colorText-filled-nor",
                            "comp-field/colorText-filled-dis", "comp-field/colorText-error",
                            "comp-field/colorText-placeholder", "comp-field/color-presuffix", "colorText/1",
                            "colorText/3", "colorText/4", "colorFill/2", "colorFill/3-default", "colorFill/hov",
                            "colorFill/dis", "colorFill/dark-dis", "colorFill/hight", "colorBorder/divider",
                            "colorPrimary/base", "colorPrimary/fillHov"}) {
        colours.append(color(key, rgba(n * 9, 200 - n * 5, 40 + n * 3, 1)));
        ++n;
    }
    QJsonArray sizes{value("comp-field/sizeXL", 48), value("comp-field/sizeL", 40), value("comp-field/sizeM", 32),
                     value("comp-field/sizeS", 28),   value("comp-field/sizeXS", 24), value("comp-field/size2XS", 20),
                     value("comp-field/size3XS", 16), value("comp-field/radius", 4),  value("radius/xs", 6),
                     value("comp-field/gap", 4),      value("spacing/xs-2", 4),       value("spacing/s-1", 8),
                     value("spacing/s-2", 12)};
    QJsonArray fonts{value("mac/body-m-regular", font(14, "Inter", "Regular"), "typography"),
                     value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography"),
                     value("mac/body-xs-regular", font(11, "Inter", "Regular"), "typography")};
    return app({lightDark("3. Components", colours, colours), single("2. Global Size", sizes),
                single("Typography", fonts)});
}

inline QColor keyColor(const QString& key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }

// The view drawn as it shows on screen, children included, on nothing.
inline QImage rendered(QWidget* view)
{
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A shown, active window, so that fields can take the keyboard focus.
struct ActiveWindow {
    QWidget window;
    ActiveWindow()
    {
        window.resize(420, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Text as an input method commits it: whole characters, also those beyond one UTF-16 unit.
inline void commit(QWidget* target, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

// Counts the alert sounds while alive.
struct BeepCounter {
    int beeps = 0;
    BeepCounter() { InputText::setBeepHook([this] { ++beeps; }); }
    ~BeepCounter() { InputText::setBeepHook(nullptr); }
};

// Records the names of the delegate calls in the order they came.
struct CallLog {
    QStringList calls;
    void add(const QString& name) { calls << name; }
};

// A pointer move with no button held, at a point of the widget.
inline void moveTo(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}
