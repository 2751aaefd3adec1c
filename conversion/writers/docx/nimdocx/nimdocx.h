#pragma once

// The Word document model: include this to build and save a DOCX document.

#include "conversion/writers/docx/nimdocx/Bookmark.h"
#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/HeaderFooter.h"
#include "conversion/writers/docx/nimdocx/Hyperlink.h"
#include "conversion/writers/docx/nimdocx/MenuParagraph.h"
#include "conversion/writers/docx/nimdocx/Numbering.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Rect.h"
#include "conversion/writers/docx/nimdocx/Run.h"
#include "conversion/writers/docx/nimdocx/Section.h"
#include "conversion/writers/docx/nimdocx/Shape.h"
#include "conversion/writers/docx/nimdocx/Table.h"
#include "conversion/writers/docx/nimdocx/TableOfContentSDT.h"
#include "conversion/writers/docx/nimdocx/Units.h"
