#pragma once

// The built-in texts every Word document starts from: the parts a new document holds, the
// package texts, and the library of ready-made numbering definitions.

#include <pugixml.hpp>

#include <string>

namespace nimdocx::templates {

extern const std::string kDocument;               // word/document.xml: one empty A4 section
extern const std::string kSettings;               // word/settings.xml
extern const std::string kStyles;                 // word/styles.xml: document defaults only
extern const std::string kNumberingFrame;         // word/numbering.xml at start: an empty root
extern const std::string kTheme;                  // word/theme/theme1.xml, written as stored
extern const std::string kContentTypes;           // [Content_Types].xml
extern const std::string kDocumentRelationships;  // word/_rels/document.xml.rels
extern const std::string kPackageRelationships;   // _rels/.rels, written as stored
extern const std::string kHeader;                 // a header part with its one paragraph
extern const std::string kFooter;                 // a footer part with its one paragraph
extern const std::string kPartRelationships;      // an empty relationships part

extern const char* const kRelationshipBase;  // ".../officeDocument/2006/relationships" (no slash)
extern const char* const kDrawingMain;
extern const char* const kDrawingPicture;
extern const char* const kWordprocessingDrawing;
extern const char* const kWordprocessingShape;

// Fills `library` with the preset abstract numbering definitions, ids 0 to 16.
void BuildPresetLibrary(pugi::xml_document& library);

}  // namespace nimdocx::templates
