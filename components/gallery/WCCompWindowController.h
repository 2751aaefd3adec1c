#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class GalleryScreen;

// The component gallery: a developer window listing the component library's control families
// on the left and showing the chosen family's screen on the right, with the two buttons that
// point the library at other app and brand token files and the one that re-reads them. No menu,
// key or setting of the application opens it.
class WCCompWindowController : public QWidget {
    Q_OBJECT
public:
    // Makes the screens that live outside the library ("Navigation", "Select"); a label it
    // gives no screen for shows a note instead.
    using ScreenMaker = std::function<QWidget*(const QString& label)>;

    explicit WCCompWindowController(ScreenMaker externalScreens = {}, QWidget* parent = nullptr);

    QListWidget* tableView = nullptr;
    QStackedWidget* rigntBox = nullptr;
    QLabel* appjsonLabel = nullptr;
    QLabel* brandJsonLabel = nullptr;
    QPushButton* chooseAppButton = nullptr;
    QPushButton* chooseBrandButton = nullptr;
    QPushButton* resetButton = nullptr;
    // Why the last re-read was refused; empty when it went through.
    QLabel* themeErrorLabel = nullptr;
    const QStringList tools;

    // The screen of a row's label, made on first use; none for a label that names no screen.
    QWidget* screenForLabel(const QString& label);
    QWidget* shownScreen() const { return rigntBox->currentWidget(); }
    template <typename Screen>
    Screen* screen(const QString& label)
    {
        return qobject_cast<Screen*>(screenForLabel(label));
    }

    void tableViewSelectionDidChange();
    void chooseAPPJson();
    void changeBrandJson();
    // Re-reads both chosen token files; a file that cannot be read or is no theme leaves the
    // theme as it was and says why.
    void resetAction();
    void refreshThemeFileInfo();

private:
    void windowDidLoad();
    void openJsonPanel(std::function<void(std::optional<QStringList>)> completion);
    void showScreen(QWidget* screen);

    ScreenMaker m_externalScreens;
    std::map<QString, QWidget*> m_screens;
};
