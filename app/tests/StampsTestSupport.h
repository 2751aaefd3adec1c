#pragma once

#include "platform/SettingsStore.h"
#include "shell/ZQDataManager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace stamptest {

inline orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

inline QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A home of the test's own: HOME and the XDG folders point into a temporary folder while the
// object lives, so the user's Documents folder is the test's. The app's folders that are worked
// out once per process (its data, temporary and Documents folders) stay in the program's home:
// they are fixed before the environment moves, else the first test to ask would fix them in its
// own home, and the tests after it would write stamp previews into a home already removed.
class TemporaryHome {
public:
    TemporaryHome()
    {
        ZQDataManager::appSupportFolderURL(false);
        ZQDataManager::tempFolderURL(false);
        ZQDataManager::documentsFolderURL();
        for (const char* name : kNames)
            m_saved[index(name)] = qgetenv(name);
        const QString root = m_dir.path();
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/data");
        qputenv("HOME", QFile::encodeName(root));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    }
    ~TemporaryHome()
    {
        for (const char* name : kNames)
            qputenv(name, m_saved[index(name)]);
    }
    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + "/Documents"; }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    static int index(const char* name)
    {
        for (int i = 0; i < 3; ++i)
            if (std::string(kNames[i]) == name)
                return i;
        return 0;
    }
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
};

// A bitmap drawn in a y-up frame of w × h points, one pixel a point; reads by y-up points.
struct YUpImage {
    QImage image;
    explicit YUpImage(int w, int h) : image(w, h, QImage::Format_ARGB32_Premultiplied) { image.fill(Qt::transparent); }
    void begin(QPainter& painter)
    {
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, image.height());
        painter.scale(1, -1);
    }
    // The pixel holding the point (x, y), y up; transparent outside.
    QColor at(double x, double y) const
    {
        const int px = int(std::floor(x)), py = image.height() - 1 - int(std::floor(y));
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
            return QColor(0, 0, 0, 0);
        return image.pixelColor(px, py);
    }
};

// Channel by channel within the tolerance (0 to 255), alpha included.
inline bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}  // namespace stamptest
