# Precompiled headers. Most of a unit's compile time goes on reading the standard library's and
# Qt's headers, not on its own code: a pane of the app reads some 170,000 lines of them, 80 % of
# its compile. Each library reads the headers most of its files include once, into a precompiled
# header its files load; the test programs of a kind share one (tests/support).
#
# The compiler cache keeps a precompiled header as it keeps an object, so a run in a fresh clone
# restores the same bytes, and the units built over it find their objects too.
option(ORLO_PRECOMPILED_HEADERS "Precompile the headers most of a library's files include" ON)

set(ORLO_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory>
  <mutex> <optional> <set> <string> <unordered_map> <utility> <vector>)
set(ORLO_PCH_QT_CORE
  <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QLocale> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <QVariant>)
set(ORLO_PCH_QT_GUI
  <QClipboard> <QColor> <QGuiApplication> <QImage> <QKeyEvent> <QMimeData> <QMouseEvent>
  <QPainter> <QPainterPath> <QPointF> <QRectF> <QScreen> <QSizeF>)
set(ORLO_PCH_QT_WIDGETS
  <QApplication> <QComboBox> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu>
  <QPushButton> <QScrollBar> <QVBoxLayout> <QWidget>)

# orlo_precompile(TARGET LEVEL [HEADERS...]): LEVEL is STD, QT_CORE, QT_GUI or QT_WIDGETS, each
# taking the ones before it; HEADERS are more of the target's own. C files are left as they are.
function(orlo_precompile target level)
  if(NOT ORLO_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${ORLO_PCH_STD})
  foreach(next QT_CORE QT_GUI QT_WIDGETS)
    if(level STREQUAL "STD")
      break()
    endif()
    list(APPEND headers ${ORLO_PCH_${next}})
    if(level STREQUAL next)
      break()
    endif()
  endforeach()
  list(APPEND headers ${ARGN})
  list(TRANSFORM headers REPLACE "^(.+)$" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# orlo_precompile_reuse(TARGET HOST): TARGET's files load HOST's precompiled header.
function(orlo_precompile_reuse target host)
  if(ORLO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()
