#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Whether a document-AI model package holds the colour-enhancement network, kept per package
// path. The library reads the package's index for it and answers only between conversions, so
// each package is asked once, on a worker, after the first-start install of the shipped package;
// an installed component drops the answers. GUI thread.
class ZQColourNetworkCheck : public QObject {
    Q_OBJECT
public:
    using Query = std::function<bool(const QString& packagePath)>;

    static ZQColourNetworkCheck& shared();
    // The model of the OCR component, the package the app hands the library.
    static QString installedPackagePath();
    // The package asked about: installedPackagePath, unless a test puts another.
    std::function<QString()> packagePath = &installedPackagePath;

    // None while the package has not been answered.
    std::optional<bool> answer(const QString& packagePath) const;
    // Runs `query` on a worker unless the package is answered or being asked; `changed` follows
    // the answer. No query answers no.
    void ask(const QString& packagePath, Query query);
    // A component was installed: every answer goes, including one still on its way.
    void forgetAll();

signals:
    void changed();

private:
    QHash<QString, bool> m_answers;
    QSet<QString> m_asking;
    int m_generation = 0;
};
