#pragma once

// Starts and stops the conversion library, relays its progress, hands it the OCR languages and
// the document-AI model, and answers page counts and its version. Class methods only; every
// call runs on the caller's thread and waits while a conversion holds the library.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class LibraryManager {
public:
    using ProgressBlock = std::function<void(int32_t current, int32_t total)>;

    LibraryManager() = delete;

    // Once, before any other call: the library takes its fonts from the folder's "fonts" folder.
    static void initialize(const QString& resourceFolder);
    // Reports (current, total) before each page of a conversion, current counting from 1.
    // With isMT the reports are posted in order to the GUI thread and run the block stored
    // when each arrives, possibly after the start method returned; an empty block then turns
    // the library's reports off. Without isMT the block runs on the converting thread before
    // the page; an empty block drops the reports. The block may be replaced at any time.
    static void setProgress(const ProgressBlock& block, bool isMT);
    // 0, or 29 when the model package cannot be loaded for the languages (codes 1 to 16).
    static int setPagemindModel(const QString& path, const QList<int64_t>& languages);
    static void setOCRLanguage(const QList<int64_t>& languages);
    // The page count of the PDF (a null password is the empty one); 0 when it does not open.
    static int getPageCount(const QString& path, const QString& password);
    static QString getVersion();
    // Forgets the progress block, then releases the library. The library keeps calling the
    // relay, which then reports nothing.
    static void release();
    static void releasePagemindModel();
};
