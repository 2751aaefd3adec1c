#pragma once

#include "userfeedback/ZQGuideInfo.h"

#include "widgets/base/BaseXibView.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

// One name of the function guide's feature list: an icon and the feature's name; a press on it
// reports the item.
class ZQFunctionGuideNameItemView : public QWidget {
public:
    explicit ZQFunctionGuideNameItemView(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QLabel* iconImg = nullptr;
    QLabel* nameLabel = nullptr;
    bool isSelected = false;
    std::function<void(ZQFunctionGuideNameItemView*)> clickHandle;

    const QMap<QString, QString>& infoDict() const { return m_infoDict; }
    // Shows the translated "name" entry; a record without one leaves the name as it was.
    void setInfoDict(QMap<QString, QString> info);
    void setupUI();
    void updateUI();
    void clickAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<QString, QString> m_infoDict;
};

// The function guide's page of several features (the measuring tools, the AI tools): the list
// of their names, the chosen one's picture, title and description, arrows to page, "Experience
// Now" (which the owner handles) and, on the AI page, a "Feedback" link to a web form.
class ZQFunctionGuideMultiController : public ZQWindowContentBaseView {
public:
    using Page = QMap<QString, QString>;
    static inline const QString DigitalSignatureKey = QStringLiteral("DigitalSignatureKey");
    static inline const QString ComparePDFsKey = QStringLiteral("ComparePDFsKey");
    static inline const QString AIInfoKey = QStringLiteral("AIInfoKey");
    static inline const QString MeasureInfoKey = QStringLiteral("MeasureInfoKey");
    // The feedback form the link opens (itself looked up in the string table).
    static inline const QString kFeedbackFormAddress = QStringLiteral("https://forms.orlopdf.org/ai-tools-feedback");
    static constexpr int kNameHeight = 32;
    static constexpr int kThemeDelayMs = 300;

    explicit ZQFunctionGuideMultiController(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QWidget* titleInfoView = nullptr;
    QLabel* titleLabel = nullptr;
    QWidget* typeNameView = nullptr;
    QWidget* getStartBox = nullptr;
    QLabel* getStartLabel = nullptr;
    QPushButton* getStartButton = nullptr;
    QPushButton* learnButton = nullptr;
    int nameHeightConst = 0;
    QWidget* descriptionBGView = nullptr;
    QLabel* iconImage = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    QLabel* desLabel = nullptr;
    QLabel* desSubLabel = nullptr;

    QList<Page> namesArr;
    QString currentNameKEY;
    std::function<void()> clickHandle;

    // The two pages, in their order.
    static QList<Page> defaultPages();
    // Replaces the pages and starts again on the first.
    void setPages(QList<Page> pages);
    QList<ZQFunctionGuideNameItemView*> nameItems() const;

    void initContentView() override;
    void setup() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    void getStartAction();
    void learnMoreAction();
    void previousAction();
    void nextAction();
    void updateSelection();
    void updateContent();
    void applyColors();

private:
    void buildNameList();
    int currentIndex() const;
    void setCurrent(int index);
    bool m_loaded = false;
};

// The function guide's single-feature page; it has no content of its own.
class ZQFunctionGuideSingleController : public QWidget {
public:
    explicit ZQFunctionGuideSingleController(QWidget* parent = nullptr);
};

// The function guide window: one of the two pages in a small window titled "What‘s New". The
// page is attached one turn of the event loop after the window is shown, and the window takes
// the page's size keeping its top edge and its horizontal centre. The class also keeps the
// function guides' shown flags.
class ZQFunctionGuideWindowController {
public:
    ZQFunctionGuideWindowController();
    ~ZQFunctionGuideWindowController();

    static bool availableShow(int64_t type);
    static void setDidShowFor(int64_t type);
    // The AI tools header's guide: the one window on its multi-feature page, made on first use,
    // shown and brought to the front; its flag is written each time.
    static ZQFunctionGuideWindowController& showAIToolsGuide();

    QWidget* window();
    QFrame* contendBox() const { return m_box; }
    ZQFunctionGuideMultiController* multiController() const { return m_multi; }
    ZQFunctionGuideSingleController* singleController() const { return m_single; }

    int64_t type() const { return m_type; }
    void setType(int64_t type);
    void showWindow();
    void showPage();
    void fitWindow(QWidget* view);
    void close();

private:
    int64_t m_type = 0;
    QPointer<QWidget> m_window;
    QPointer<QFrame> m_box;
    QPointer<ZQFunctionGuideMultiController> m_multi;
    QPointer<ZQFunctionGuideSingleController> m_single;
};
