#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

// One rule of the password checklist; sub-rules hang under it.
class ZQLoginPasswordTipModel {
public:
    bool isSuccess = false;
    QString tipTextKey;
    QString tipText;
    qreal viewH = 16.0;
    std::weak_ptr<ZQLoginPasswordTipModel> parentModel;
    QList<std::shared_ptr<ZQLoginPasswordTipModel>> childModels;

    bool hasParent() const { return !parentModel.expired(); }
};
using ZQLoginPasswordTipModels = QList<std::shared_ptr<ZQLoginPasswordTipModel>>;

namespace ZQPasswordRules {
// The 28 special characters of the rules.
inline const QString kSpecialCharacters = QStringLiteral("!@#$%^&*()_+-=[]{};':\",./<>?");
// What the registration's password input accepts: letters, digits, the special characters and
// the space.
QString allowedCharacters();
// Characters as the user sees them (extended grapheme clusters).
int visibleLength(const QString& text);
// The registration's rule tree: the length rule, then three-of-four with the four classes.
ZQLoginPasswordTipModels makeRegistrationRules();
// Sets each model's text from its key and its height from the text (11-point font, 306 points
// wide at the top level, 288 for a child).
void updateTexts(const ZQLoginPasswordTipModels& models);
// Marks the models met or not for the password (by position: length first, three-of-four last
// with the four classes as its first children).
void evaluate(const ZQLoginPasswordTipModels& models, const QString& password);
bool allTopLevelMet(const ZQLoginPasswordTipModels& models);
bool everyRuleMet(const ZQLoginPasswordTipModels& models);
}  // namespace ZQPasswordRules

class ZQLoginPasswordTipItemView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginPasswordTipItemView(std::shared_ptr<ZQLoginPasswordTipModel> model, QWidget* parent = nullptr);
    QLabel* iconIv() const { return m_icon; }
    QLabel* label() const { return m_label; }
    std::shared_ptr<ZQLoginPasswordTipModel> model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_label;
    std::shared_ptr<ZQLoginPasswordTipModel> m_model;
};

// The checklist under a new-password input: a title and one line per rule; the page calls
// updateTips after each edit and reads the models' flags.
class ZQLoginPasswordTipView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginPasswordTipView(ZQLoginPasswordTipModels models, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    const ZQLoginPasswordTipModels& models() const { return m_models; }
    const QList<ZQLoginPasswordTipItemView*>& itemViews() const { return m_itemViews; }

    void updateTips(const QString& password);
    void refreshItemViews();
    // Sets the title and the lines' texts again (after a language change).
    void reloadTexts();
    // Title plus lines, as the page sizes the tip box.
    int contentHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupItemViews();
    void layoutItems();

    QLabel* m_label;
    ZQLoginPasswordTipModels m_models;
    QList<ZQLoginPasswordTipItemView*> m_itemViews;
    bool m_evaluated = false;
};
