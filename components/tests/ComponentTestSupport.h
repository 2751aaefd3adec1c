/*
 * Provides what the component tests share: builders for theme JSON, a fixture that loads such
 * themes into the shared library, and helpers that send pointer events to a widget. The builders
 * nest from a single value through modes and collections up to a whole file. The fixture writes
 * that to a temporary directory, points the library at it and has it parsed. Parser, store and
 * appearance are global, so the fixture empties them at its start, and a theme must be loaded
 * before a test reads tokens.
 */
#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Small theme files made for a case.
namespace theme {

inline QJsonObject rgba(double r, double g, double b, double a)
{
    return QJsonObject{{"r", r}, {"g", g}, {"b", b}, {"a", a}};
}

// The weight is given as a face name such as "Medium", not as a number.
inline QJsonObject font(double size, const QString& family, const QString& face)
{
    return QJsonObject{{"fontSize", size}, {"fontFamily", family}, {"fontWeight", face}};
}

inline QJsonObject value(const QString& name, const QJsonValue& v, const QString& type = "float")
{
    return QJsonObject{{"name", name}, {"type", type}, {"isAlias", false}, {"value", v}};
}

inline QJsonObject color(const QString& name, const QJsonObject& rgbaValue) { return value(name, rgbaValue, "color"); }

// A variable that points to another one by name. An empty collection leaves that entry out of the
// target altogether instead of writing an empty string.
inline QJsonObject alias(const QString& name, const QString& collection, const QString& target,
                         const QString& type = "color")
{
    QJsonObject to{{"name", target}};
    if (!collection.isEmpty())
        to.insert("collection", collection);
    return QJsonObject{{"name", name}, {"type", type}, {"isAlias", true}, {"value", to}};
}

inline QJsonObject mode(const QString& name, const QJsonArray& variables)
{
    return QJsonObject{{"name", name}, {"variables", variables}};
}

inline QJsonObject collection(const QString& name, const QJsonArray& modes)
{
    return QJsonObject{{"name", name}, {"modes", modes}};
}

// An empty list is allowed for a mode that a test does not need; the mode is still present in the
// file.
inline QJsonObject lightDark(const QString& name, const QJsonArray& light, const QJsonArray& dark)
{
    return collection(name, {mode("Light Mode", light), mode("Dark Mode", dark)});
}

inline QJsonObject single(const QString& name, const QJsonArray& variables)
{
    return collection(name, {mode("Value", variables)});
}

// The mode name begins with a space, which is part of the name.
inline QJsonObject brand(const QJsonArray& palette)
{
    return QJsonObject{{"collections", QJsonArray{collection(
        "Base Color Palettes", {mode(" Base Color Palettes.Light Theme Value", palette)})}}};
}

inline QJsonObject app(const QJsonArray& collections) { return QJsonObject{{"collections", collections}}; }

// An element that is not an object becomes an empty one, so the list keeps the length and order of
// the array.
inline QList<QJsonObject> list(const QJsonArray& array)
{
    QList<QJsonObject> result;
    for (const QJsonValue& v : array)
        result.append(v.toObject());
    return result;
}

}  // namespace theme

// Loads the given theme files into the shared store, in the light appearance unless asked.
// The shared parser keeps lists between loads, so each fixture starts it empty.
class ThemeFixture {
public:
    ThemeFixture()
    {
        reset();
        // Keep the pointer off every test window: only the tests' own events hover.
        QCursor::setPos(QPoint(-10000, -10000));
    }
    ~ThemeFixture()
    {
        // Undoes a test's switch to dark and drops the paths, because the files they name
        // disappear with the temporary directory.
        ComponentAppearance::setApplicationAppearance(false);
        ComponentLibrary::shared()->appJsonURL.reset();
        ComponentLibrary::shared()->brandJsonURL.reset();
    }

    static void reset()
    {
        JSONParser* parser = JSONParser::defaultJSONParser_JSONParser();
        *parser = JSONParser();
        ComponentLibrary* store = ComponentLibrary::shared();
        store->finalDict.clear();
        store->brandDict.clear();
        store->isOrloPDFApp = false;
        ComponentAppearance::setApplicationAppearance(false);
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The file is closed when this function returns, which flushes the bytes before the
        // library reads them.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Without a brand file of its own, a test gets one with an empty palette.
    void load(const QJsonObject& app, const QJsonObject& brand = theme::brand({}))
    {
        loadBytes(QJsonDocument(app).toJson(), QJsonDocument(brand).toJson());
    }

    void loadBytes(const QByteArray& app, const QByteArray& brand)
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        // Both paths have to be set before the parse. The names are fixed, so a second load in one
        // test overwrites the files of the first; it does not call reset.
        store->appJsonURL = write("app-variables.json", app);
        store->brandJsonURL = write("brand-variables.json", brand);
        store->parserExcel(QString());
    }

    // The library's own theme files.
    void loadShipped()
    {
        ComponentLibrary::shared()->appJsonURL.reset();
        ComponentLibrary::shared()->brandJsonURL.reset();
        ComponentLibrary::shared()->parserExcel(QString());
    }

private:
    QTemporaryDir m_dir;
};

inline void hover(QWidget* widget)
{
    // Sent straight to the widget, so the real cursor stays where the fixture parked it. The point
    // (1, 1) lies just inside the top left corner.
    QEnterEvent enter(QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget, &enter);
}

inline void unhover(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

inline void press(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    // A negative x stands for the centre of the widget, whatever y is, so a point left of the
    // widget cannot be pressed with this helper.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
}

inline void release(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
}

inline void click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    press(widget, at);
    release(widget, at);
}

// Runs the queued main-queue work (the deferred reloads of the views).
inline void drainEvents()
{
    // Work that runs in one pass may queue more, so several passes are made; a chain longer than
    // these three could still be left unfinished.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline QString rgbaText(const QColor& c)
{
    // Three decimals give a readable text to compare and hide rounding differences smaller than
    // that.
    return QString::asprintf("%.3f,%.3f,%.3f,%.3f", c.redF(), c.greenF(), c.blueF(), c.alphaF());
}
