#pragma once

#include "controls/ComponentCheckBox.h"
#include "controls/ComponentButton.h"
#include "navigation/ComponentEmpty.h"

#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// The import tab of the create-signature and create-stamp windows: one picture file or the
// first page of a PDF file, previewed, and handed on at its own pixels fitted into 400 × 300 points, with its
// near-white pixels made transparent when "Remove Background" is ticked. Damaged, unreadable and
// password-protected files are refused with a message.
class ZQPDFSignatureImageView : public QWidget {
    Q_OBJECT
public:
    explicit ZQPDFSignatureImageView(QWidget* parent = nullptr);

    QWidget* infoContendView = nullptr;
    QLabel* preImageView = nullptr;
    ComponentButton* clearButton = nullptr;
    ComponentEmpty* emptyView = nullptr;
    ComponentCheckBox* clearBGCheckBox = nullptr;

    std::optional<QImage> picImage;
    // Told whether a picture is loaded, after each load attempt and each clear.
    std::function<void(bool)> changeSignatureImageCallback;
    // The last file chosen, set before it is examined.
    std::optional<QString> resultImagePath;

    // The 19 extensions the file panel offers, "pdf" last.
    static const QStringList& supportedImageTypes();

    void reloadData();
    void clearImage();
    // Opens the file panel over this view's window; a chosen file is loaded.
    void selectPhoto();
    // Examines and loads the file as the panel's choice does: false, with the refusal shown,
    // when it gives no picture.
    bool loadFile(const QString& path);

    bool imageValid() const { return picImage.has_value(); }
    bool removeBGColor() const;
    // The picture at its own pixels, its pixel ratio fitting it into 400 × 300 points (never
    // enlarged); none without a picture.
    std::optional<QImage> signatureImage() const;
    // The fitted picture, made transparent when asked (the picture itself if that fails).
    std::optional<QImage> resultImage() const;
    // Every pixel whose red, green and blue are each above 240 becomes transparent.
    static std::optional<QImage> makeImageTransparent(const QImage& image);
    // The picture a file gives: none for an encrypted PDF or what does not read.
    static std::optional<QImage> loadImageViewPath(const QString& path);

    // The style sheet of a preview frame: a border of "colorBorder/4", corners of "radius/m".
    static QString framedStyle(const QString& objectName, const QString& background);
    // "The file … could not be opened." with the file's name, as a critical alert.
    static void showCouldNotBeOpened(const QString& path);

private:
    void updateUIThemeColor();
    // Refuses the file with the app's message.
    static void showRefusal(const QString& message, const QString& informative);
};
