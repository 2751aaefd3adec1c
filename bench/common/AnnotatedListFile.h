/*
 * Builds a PDF in memory as a list of object bodies, then writes it to disk and opens it as a
 * document. The text refers to objects by numbers worked out beforehand, so each body must land at
 * the place its number promises: catalogue 1, page tree 2, then the pages, then the annotations
 * and replies. The opening step calls the builder itself, so a caller needs only a writable
 * folder. Nothing is random or read from the clock, so each run generates the same objects.
 */
#pragma once

// The annotation list's long file for benchmarks: 2,000 pages of five annotations each (notes,
// highlights, squares, lines, text boxes), a plain reply on every fifth and a review state on
// every tenth.

#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "support/FixtureFolder.h"

#include "document/TPDFDocument.h"

#include <QFile>
#include <QString>

#include <memory>

#include <cstdio>
#include <string>
#include <vector>

namespace orlo::bench {

inline constexpr int kPages = 2000;
// Also the index bound for the table of kinds, so it must not exceed that table's five entries.
inline constexpr int kPerPage = 5;

inline std::string annotationsFile()
{
    static const char* kinds[] = {
        "/Subtype /Text /Rect [20 20 40 40] /C [1 0 0]",
        "/Subtype /Highlight /Rect [100 680 300 700] /QuadPoints [100 700 300 700 100 680 300 680] /C [1 1 0]",
        "/Subtype /Square /Rect [100 100 200 200] /C [0 0 1]",
        "/Subtype /Line /Rect [0 0 300 300] /L [10 10 290 290] /C [0 1 0]",
        "/Subtype /FreeText /Rect [300 500 500 540] /DA (/Helv 12 Tf 0 g)",
    };
    // The doubled backslash leaves \351 in the PDF string, the octal escape for an e with an acute
    // accent, so one author is not plain ASCII.
    static const char* authors[] = {"Alice", "Bob", "Jos\\351", "Bill"};
    // The empty second entry holds number 2 for the page tree, whose list of kids is known only
    // after the loop.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    const int firstPage = 3;
    // With 2,000 pages from number 3 on, the first annotation is object 2003.
    const int firstAnnot = firstPage + kPages;
    int next = firstAnnot;
    std::vector<std::string> annots;
    for (int p = 0; p < kPages; ++p) {
        kids += std::to_string(firstPage + p) + " 0 R ";
        std::string refs;
        const std::string page = std::to_string(firstPage + p) + " 0 R";
        for (int i = 0; i < kPerPage; ++i) {
            const int n = p * kPerPage + i;
            // Every number taken from next must be matched by one push to annots, in the same
            // order, or the later references point at the wrong objects. Page 0 takes 2003 for its
            // note, 2004 for the reply, 2005 for the state and 2006 to 2009 for the rest; page 1
            // starts at 2010.
            const int object = next++;
            refs += std::to_string(object) + " 0 R ";
            char date[32];
            // Days stop at 28 so that the date exists in every month. For n = 59 this gives
            // D:20241204115900Z.
            std::snprintf(date, sizeof date, "D:2024%02d%02d%02d%02d00Z", 1 + n % 12, 1 + n % 28, n % 24, n % 60);
            annots.push_back(std::string("<< /Type /Annot ") + kinds[i] + " /T (" + authors[n % 4] + ") /M (" + date +
                             ") /Contents (note " + std::to_string(n) + " about the cat) /P " + page + " >>");
            // One plain reply for every fifth annotation, one state reply for every tenth.
            if (n % 5 == 0) {
                refs += std::to_string(next++) + " 0 R ";
                annots.push_back("<< /Type /Annot /Subtype /Text /Rect [20 20 40 40] /IRT " + std::to_string(object) +
                                 " 0 R /T (Bob) /Contents (reply to " + std::to_string(n) + ") /P " + page + " >>");
            }
            // As n % 10 is 0 only for the first annotation of every other page, such a page lists
            // seven annotations and the others six.
            if (n % 10 == 0) {
                refs += std::to_string(next++) + " 0 R ";
                annots.push_back("<< /Type /Annot /Subtype /Text /Rect [20 20 40 40] /IRT " + std::to_string(object) +
                                 " 0 R /State (Accepted) /StateModel (Review) /P " + page + " >>");
            }
        }
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs + "] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    // Annotations were gathered apart because their numbers follow those of all the pages.
    objects.insert(objects.end(), annots.begin(), annots.end());
    return orlo::test::pdfFromObjects(objects);
}

// Writes the file into the folder and opens it, its filter choices empty; null when it did not
// open as written.
inline std::shared_ptr<TPDFDocument> openAnnotatedListFile(const QString& folder)
{
    const QString path = folder + "/annotated.pdf";
    {
        // The inner scope destroys the QFile, which flushes and closes it before the document is
        // opened from the same path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(annotationsFile()));
    }
    auto document = TPDFDocument::createWithURL(path);
    // The page count also catches a file that opens but whose page tree was not read in full.
    if (!document || document->pageCount() != kPages) {
        std::fprintf(stderr, "the generated file did not open\n");
        return nullptr;
    }
    ZQNoteOutlineFilterChoices{}.write(path);
    return document;
}

}  // namespace orlo::bench
