#pragma once

#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// The phone number field of the registration page: a select of calling codes (searchable, and
// the user may type a code into it) in front of the number input. The page reads callingCode()
// and the input's text; it sets the region with setSelectCode() and reloadCountryCodes().
class ZQSignUpNumberView : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQSignUpNumberView(QWidget* parent = nullptr);

    ComponentSelect* numberSelect();
    ComponentInput* numberTextF();

    QString selectCode() const { return m_selectCode; }
    void setSelectCode(const QString& code) { m_selectCode = code; }
    QString callingCode() const { return m_callingCode; }

    void updateLanguage();
    void resetData();
    void reloadCountryCodes();
    MenuItems countryMenuItems(const QString& search = QString()) const;

    // The calling-code table, in its order: (region, digits).
    static const QList<std::pair<QString, QString>>& callingCodes();
    // The region codes the platform knows, in alphabetical order.
    static const QStringList& isoRegionCodes();
    // The region's name in the current language (empty when there is none).
    static QString regionName(const QString& code);
    // The search row of a region list: a search input with its icon.
    static std::shared_ptr<ComponentMenuitemProperty> makeSearchRow();
    // A region of the table whose code has the typed digits ("+44"); where several share the
    // code, the first in the table's order. Empty for no number or no region.
    static QString regionForTypedCode(const QString& typed);

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                      std::shared_ptr<ComponentInputProperty> search) override;
    void componentSelectTextDidChange(ComponentSelect* select) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentSelect* m_numberSelect = nullptr;
    ComponentInput* m_numberTextF = nullptr;
    QString m_selectCode;
    QString m_callingCode;
};
