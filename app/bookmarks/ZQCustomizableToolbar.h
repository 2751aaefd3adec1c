#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QToolBar;

// A toolbar the user arranges: the window's items and the fixed kinds (flexible space, space,
// separator, the customise item) in an order chosen in the customisation palette and stored
// under the toolbar's identifier after every change. The items stay the window's; this only
// places them. While the palette is open every item is disabled.
class ZQCustomizableToolbar : public QObject {
public:
    static inline const QString kFlexibleSpaceItem = QStringLiteral("ZQToolbarFlexibleSpaceItem");
    static inline const QString kSpaceItem = QStringLiteral("ZQToolbarSpaceItem");
    static inline const QString kSeparatorItem = QStringLiteral("ZQToolbarSeparatorItem");
    static inline const QString kCustomizeItem = QStringLiteral("ZQToolbarCustomizeItem");

    // `items` by identifier; `allowed` may name the fixed kinds. `validate` sets the items'
    // enabled states again after the palette closes (every item is enabled before it runs).
    ZQCustomizableToolbar(QToolBar& toolbar, const QHash<QString, QAction*>& items, const QStringList& defaults,
                          const QStringList& allowed, std::function<void()> validate);
    ~ZQCustomizableToolbar() override;

    // The settings key of a toolbar's arrangement.
    static QString configurationKey(const QString& toolbarIdentifier);

    QStringList itemIdentifiers() const { return m_shown; }
    // Shows the allowed identifiers among these, in order (a window item at most once), and stores them.
    void setItemIdentifiers(const QStringList& identifiers);
    const QStringList& defaultItemIdentifiers() const { return m_defaults; }
    const QStringList& allowedItemIdentifiers() const { return m_allowed; }

    // The palette: a window-modal sheet on the toolbar's window.
    void runCustomizationPalette();
    bool customizationPaletteIsRunning() const { return m_palette != nullptr; }
    QDialog* customizationPalette() const { return m_palette; }

    // What the palette lists for an identifier.
    QString paletteLabel(const QString& identifier) const;

private:
    QStringList sanitized(const QStringList& identifiers) const;
    void rebuild();
    void paletteFinished();

    QToolBar& m_toolbar;
    QHash<QString, QAction*> m_items;
    QStringList m_defaults;
    QStringList m_allowed;
    std::function<void()> m_validate;
    QStringList m_shown;
    QList<QAction*> m_fixedActions;
    QAction* m_customizeAction = nullptr;
    QPointer<QDialog> m_palette;
};
