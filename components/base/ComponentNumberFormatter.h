#pragma once

#include <QString>
#include <QValidator>

// Input filter of the library's page and number fields: the text typed so far must match the
// pattern as a whole and, when `controlSize` is on, stay within the bounds.
class ComponentNumberFormatter : public QValidator {
    Q_OBJECT
public:
    explicit ComponentNumberFormatter(QObject* parent = nullptr) : QValidator(parent) {}

    QString regexString = QStringLiteral("^[0123456789]*$");
    bool controlSize = false;
    int minSize = 0;
    int maxSize = 200;

    bool isPartialStringValid(const QString& partialString) const;
    State validate(QString& input, int& pos) const override;
};
