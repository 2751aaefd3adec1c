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

# Unity builds: a target's files are compiled a few at a time in one unit, so that the headers they
# share are read, and the inline code they use compiled, once per unit instead of once per file.
# The test programs are always built so; the libraries where ORLO_UNITY_LIBRARIES is on (the
# trees of scripts/test.sh: a sanitizer tree's instrumented inline code is much of its compile).
option(ORLO_UNITY_TESTS "Compile test programs as unity builds" ON)
option(ORLO_UNITY_LIBRARIES "Compile the libraries as unity builds" OFF)
set(ORLO_UNITY_TESTS_BATCH 8 CACHE STRING "Files compiled together in one unit")
# Files whose own helpers share a name with another file's of the same target (each file keeps its
# helpers in an unnamed namespace): they are compiled on their own.
set(ORLO_UNITY_SEPARATE
  app/ai/AINewConfigController.cpp
  app/ai/AITypeItemChooseView.cpp
  app/annotations/defaults/TPDFMeasureDefaultInfo.cpp
  app/annotations/drawing/TPDFListViewGeometry.cpp
  app/annotations/extensions/TPDFInkAnnotationExtension.cpp
  app/annotations/list/ZQAnnotationReplyModel.cpp
  app/annotations/selfsign/CSelfSignAnnotation.cpp
  app/annotations/selfsign/CSelfSignAnnotationFreeText.cpp
  app/annotations/widgets/ChoiceWidgetTools.cpp
  app/annotations/widgets/TextWidgetTools.cpp
  app/bookmarks/ZQBookmarkController.cpp
  app/compare/ZQCompareThumbView.cpp
  app/compare/ZQCompareView.cpp
  app/compare/ZQCompareWindowController.cpp
  app/contentedit/ZQNPopContentEditViewController.cpp
  app/convert/ZQExtractImageWindowController.cpp
  app/convert/ZQURLCreatePDFWindowController.cpp
  app/document/ZQMainDocumentSaving.cpp
  app/document/ZQMainViewControllerImageEnhancement.cpp
  app/esign/SignTaskListController.cpp
  app/esign/SignTaskListItem.cpp
  app/esign/ZQSignTaskDetailController.cpp
  app/esign/create/ZQSignAddFilesView.cpp
  app/esign/create/ZQSignAddSignerViewController.cpp
  app/esign/create/ZQSignInfoController.cpp
  app/esign/create/ZQSignStepView.cpp
  app/esign/create/ZQSignTaskEditSheets.cpp
  app/esign/create/ZQSignTaskReviewWindowController.cpp
  app/esign/create/ZQSignerOrderViews.cpp
  app/esign/prepare/ZQSignPrepareItems.cpp
  app/esign/prepare/ZQSignPropertyWindows.cpp
  app/formfields/FormsDigitalSignController.cpp
  app/formfields/FormsTextFieldController.cpp
  app/formfields/ZQFormFieldPanel.cpp
  app/formfields/ZQFormMarkPanel.cpp
  app/home/ZQHomeQuickToolsView.cpp
  app/home/ZQNHomeViewController.cpp
  app/members/ZQUserInfoViewController.cpp
  app/members/login/ZQNewLoginWindowController.cpp
  app/members/membercentre/ZQSignUpView.cpp
  app/members/membercentre/ZQSignUpViewModel.cpp
  app/members/signup/ZQSignUpNumberView.cpp
  app/pages/ZQEditToolbarView.cpp
  app/panels/ZQTextBoxController.cpp
  app/panels/link/ZQLinkTargets.cpp
  app/pdfview/TPDFListViewGestures.cpp
  app/pdfview/ZQNPopOperationViewController.cpp
  app/popbar/ZQNPopAnnotationViewController.cpp
  app/preferences/UserDefaults.cpp
  app/preferences/ZQPreferenceManager.cpp
  app/print/ZQPDFPosterPrintWindowController.cpp
  app/search/ZQNSearchHanddler.cpp
  app/search/ZQNSearchReplaceTitleBarView.cpp
  app/search/ZQSearchFindView.cpp
  app/search/ZQSearchGuideView.cpp
  app/search/ZQSearchReplaceWindowController.cpp
  app/search/ZQSearchResultList.cpp
  app/security/ZQRedactConfirmWindowController.cpp
  app/security/ZQRedactPropertiesWindowController.cpp
  app/security/ZQRedactSelectPagesWindowController.cpp
  app/shell/ZQScreenShotMaskView.cpp
  app/signatures/digitalid/DSignatureConfigWindowController.cpp
  app/stamps/ZQCreateStampWindowController.cpp
  app/stamps/ZQCustomStampLists.cpp
  app/stamps/ZQCustomStampPropertyViews.cpp
  app/stamps/ZQCustomStampToolbars.cpp
  app/stamps/ZQCustomStampWindowController.cpp
  app/stamps/ZQPDFSignatureDrawView.cpp
  app/stamps/ZQPDFSignatureImageView.cpp
  app/stamps/ZQStampListController.cpp
  app/tests/AnnotationKindGeometryTest.cpp
  app/tests/BaseTextFieldTest.cpp
  app/tests/BlankDocumentTest.cpp
  app/tests/BookmarkRowViewsTest.cpp
  app/tests/CropControllerTest.cpp
  app/tests/CustomTextFieldsTest.cpp
  app/tests/DesignPropertySelectorTest.cpp
  app/tests/DynamicStampLineTest.cpp
  app/tests/ExtractSheetTest.cpp
  app/tests/ExtractWritersTest.cpp
  app/tests/FeedbackTest.cpp
  app/tests/FillSignMarksPanelTest.cpp
  app/tests/FillSignProfileTest.cpp
  app/tests/FormButtonPanelTest.cpp
  app/tests/FormListPanelTest.cpp
  app/tests/FormMarkPanelsTest.cpp
  app/tests/MergeRunTest.cpp
  app/tests/PageViewSetupTest.cpp
  app/tests/PlacedStampTest.cpp
  app/tests/SearchReplaceWindowTest.cpp
  app/tests/SecondaryToolbarTest.cpp
  app/tests/ShapePanelsTest.cpp
  app/tests/StampObjectsTest.cpp
  app/tests/StampStoreTest.cpp
  app/tests/TextBoxPanelTest.cpp
  app/tests/ToolbarDispatchTest.cpp
  app/tests/ToolbarGateTest.cpp
  app/tools/marks/ZQWatermarkManager.cpp
  components/feedback/ComponentNotification.cpp
  components/inputs/ComponentInputAddon.cpp
  components/inputs/ComponentInputNumber.cpp
  components/inputs/ComponentPasswordView.cpp
  components/navigation/ComponentListBasicItem.cpp
  components/navigation/ComponentNavBarItem.cpp
  components/navigation/ComponentSideBarItem.cpp
  components/navigation/ComponentTabs.cpp
  components/navigation/ComponentTreeItem.cpp
  components/selects/ComponentSelect.cpp
  components/selects/ComponentSelectProperties.cpp
  components/selects/ComponentSelectZoom.cpp
  components/selects/ComponentSelectionItem.cpp
  components/tests/NavItemsTest.cpp
  components/tests/RowsTest.cpp
  conversion/nimbrakit_common_c.cpp
  conversion/reconstruction/pdf_layout.cpp
  conversion/reconstruction/pdf_layout_images.cpp
  conversion/reconstruction/pdf_preprocessor_spans.cpp
  conversion/tests/html/ConverterTest.cpp
  conversion/tests/layout/TextPassesTest.cpp
  conversion/tests/model/PageAnalysisPipelineTest.cpp
  conversion/tests/table/TablePdfTest.cpp
  conversion/utils/nim_algorithm_table_content.cpp
  conversion/writers/word/docx_maker_layout.cpp
  engine/core/analysis/VTQPDFInventory.cpp
  engine/core/annots/VTQPDFDictEngineFXText.cpp
  engine/core/appearance/VTQPDFAPShapeFX.cpp
  engine/core/appearance/VTQStampLettering.cpp
  engine/core/exchange/VTQFDFExchange.cpp
  engine/core/exchange/VTQXFDFAnnotations.cpp
  engine/core/exchange/VTQXFDFCommon.cpp
  engine/core/exchange/VTQXFDFExchange.cpp
  engine/core/exchange/VTQXFDFFields.cpp
  engine/core/forms/VTQPDFFormFormat.cpp
  engine/core/forms/VTQPDFWidget.cpp
  engine/core/marks/VTQPDFHeaderFooter.cpp
  engine/core/marks/VTQPDFWatermark.cpp
  engine/core/optimize/VTQImageCodecs.cpp
  engine/core/page/VTQPDFTextPage.cpp
  engine/core/pageobjects/VTQPageObjectBuilder.cpp
  engine/core/render/VTQContentFilter.cpp
  engine/edit/VTQPDFEditAnalyserStyle.cpp
  engine/edit/VTQPDFEditTextAreaStyle.cpp
  engine/edit/VTQPDFEditTextBlock.cpp
  engine/edit/VTQPDFEditTextSection.cpp
  engine/fonttables/Font_CFF.cpp
  engine/signature/class_new/VTQPDFDocDiff.cpp
  engine/signature/yopenssl/bf_segments.cpp
  engine/standards/VTQPDFPdfX4.cpp
  engine/tests/appearance/BarcodeAppearanceTest.cpp
  engine/tests/appearance/ImageAppearanceTest.cpp
  engine/tests/appearance/MarkXObjectTest.cpp
  engine/tests/appearance/SignatureAppearanceTest.cpp
  engine/tests/appearance/StampAppearanceTest.cpp
  engine/tests/content/ContentEngineTest.cpp
  engine/tests/content/PageOperationsTest.cpp
  engine/tests/content/XObjectTest.cpp
  engine/tests/edit/EditTextStyleTest.cpp
  engine/tests/exchange/FDFExchangeTest.cpp
  engine/tests/exchange/XFDFAnnotationsTest.cpp
  engine/tests/exchange/XFDFCommonTest.cpp
  engine/tests/exchange/XFDFFieldsTest.cpp
  engine/tests/marks/BackgroundTest.cpp
  engine/tests/marks/HeaderFooterTest.cpp
  engine/tests/navigation/RoundTripTest.cpp
  engine/tests/page/AnnotationEntriesTest.cpp
  engine/tests/page/AnnotationKindTest.cpp
  engine/tests/page/ObjectOrderTest.cpp
  engine/tests/page/PageTest.cpp
  engine/tests/page/RecordedDrawingTest.cpp
  engine/tests/page/RenderTest.cpp
  engine/tests/page/SelectionTest.cpp
  engine/tests/page/TextPageTest.cpp
  kit/annotations/TPDFAnnotationRecords.cpp
  kit/annotations/TPDFAnnotationReplies.cpp
  kit/document/TPDFDocument.cpp
  kit/document/TPDFDocumentEditFind.cpp
  kit/document/TPDFDocumentExchange.cpp
  kit/document/TPDFDocumentOptimize.cpp
  kit/document/TPDFDocumentSignatures.cpp
  kit/document/TPDFDocumentStandard.cpp
  kit/editing/model/TPDFEditArea.cpp
  kit/editing/view/TPDFEditPageAttributes.cpp
  kit/editing/view/TPDFEditPageClipboard.cpp
  kit/editing/view/TPDFEditPageHistory.cpp
  kit/editing/view/TPDFEditPageImageTransforms.cpp
  kit/editing/view/TPDFEditPageImages.cpp
  kit/editing/view/TPDFEditPageKeys.cpp
  kit/editing/view/TPDFEditPageMenu.cpp
  kit/editing/view/TPDFEditPageNewText.cpp
  kit/editing/view/TPDFEditPageOverlay.cpp
  kit/editing/view/TPDFEditPageTextWidget.cpp
  kit/marks/TPDFBackground.cpp
  kit/marks/TPDFBates.cpp
  kit/marks/TPDFDocumentMarks.cpp
  kit/marks/TPDFHeaderFooter.cpp
  kit/marks/TPDFWatermark.cpp
  kit/navigation/TPDFAction.cpp
  kit/navigation/TPDFBookmark.cpp
  kit/navigation/TPDFDestination.cpp
  kit/navigation/TPDFDocumentNavigation.cpp
  kit/navigation/TPDFOutline.cpp
  kit/page/TPDFPage.cpp
  kit/page/TPDFPageDrawing.cpp
  kit/page/TPDFPageEditing.cpp
  kit/page/TPDFPageThumbnail.cpp
  kit/page/TPDFPageUtilities.cpp
  kit/signature/TPDFSignature.cpp
  kit/signature/TPDFSignatureCertificate.cpp
  kit/text/TPDFDocumentSearch.cpp
  kit/text/TPDFPageText.cpp
  kit/view/TPDFViewEditing.cpp
  pagemind/Client/src/pagemind_image_process.cpp
  pagemind/tests/TableBlocksTest.cpp
  pagemind/tests/TableStructureTest.cpp
)

# orlo_unity(TARGET): TARGET's files are compiled a few at a time, but for those listed above.
function(orlo_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORLO_UNITY_TESTS_BATCH})
  # A unit includes its files, and gcc takes a type of an unnamed namespace in an included file
  # for a header's, whose classes using it it then warns of: here it is a file's own.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(src ${sources})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    if(path IN_LIST ORLO_UNITY_SEPARATE)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# orlo_library_code(TARGET LEVEL [HEADERS...]): how a library's files compile: over a precompiled
# header (orlo_precompile) and, where ORLO_UNITY_LIBRARIES is on, a few at a time.
function(orlo_library_code target level)
  orlo_precompile(${target} ${level} ${ARGN})
  if(ORLO_UNITY_LIBRARIES)
    orlo_unity(${target})
  endif()
endfunction()

# The demos: windows shown in a state of interest to take screenshots of, by the scripts that
# name them; never installed. A build that does not run them may leave them out of its default
# target (the sanitizer tree of scripts/test.sh); `cmake --build` of one still builds it.
option(ORLO_BUILD_DEMOS "Build the demo windows with the rest" ON)
function(orlo_add_demo name)
  add_executable(${name} ${ARGN})
  if(NOT ORLO_BUILD_DEMOS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
