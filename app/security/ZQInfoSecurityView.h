#pragma once

#include <QLabel>
#include <QVariantMap>
#include <QWidget>

#include <optional>

// The Security section of the document information: whether the file has an open and a
// permission password, and the seven permissions.
class ZQInfoSecurityView : public QWidget {
    Q_OBJECT
public:
    explicit ZQInfoSecurityView(QWidget* parent = nullptr);

    QLabel* titleLabel[9] = {};
    QLabel* titleValueLabel[9] = {};
    std::optional<QVariantMap> info;

    void setupLabels();
    void reloadData();
};
