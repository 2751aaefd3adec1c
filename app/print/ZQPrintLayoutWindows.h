#pragma once

#include <QString>

#include <memory>

class QWidget;
class TPDFDocument;
class ZQPrintLayoutWindow;

// The layouts, numbered as the File menu's Print Pages items are.
enum class ZQPrintLayoutKind : int { poster = 0, multiple = 1, booklet = 2 };

// Opens the layout's window over `parent` (window-modal) on the shown document; it goes when
// closed. None without a document or pages.
ZQPrintLayoutWindow* showPrintLayoutWindow(ZQPrintLayoutKind kind, const std::shared_ptr<TPDFDocument>& document,
                                           const QString& documentName, QWidget* parent);
