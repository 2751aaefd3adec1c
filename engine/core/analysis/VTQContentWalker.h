#pragma once

#include <functional>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// Runs the content of pages, form XObjects and appearance streams and reports the image
// XObjects drawn (with the matrix that maps the unit square to page space) and the font
// dictionaries that text is shown with. Form XObjects are entered with a depth limit and never
// while they are already being run, so self-referring forms end. MuPDF errors stay inside.
class VTQContentWalker {
public:
    struct Matrix {
        float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    using ImageCallback = std::function<void(pdf_obj* image, const Matrix& ctm)>;
    using FontCallback = std::function<void(pdf_obj* fontDict)>;

    VTQContentWalker(fz_context* ctx, pdf_document* doc) : m_ctx(ctx), m_doc(doc) {}

    void onImage(ImageCallback callback) { m_onImage = std::move(callback); }
    void onFont(FontCallback callback) { m_onFont = std::move(callback); }

    // The content of page `index` (its resources inherited as the page tree gives them).
    bool walkPage(int index);
    // The annotations' normal appearance streams of page `index` (states are not entered when
    // `withStates` is false), each with the matrix that places it on the page.
    bool walkAnnotationAppearances(int index, bool withStates);
    // A content stream with its resources, under `ctm`.
    bool walkStream(pdf_obj* contents, pdf_obj* resources, const Matrix& ctm);

    static constexpr int kMaxFormDepth = 32;
    // Streams whose run MuPDF ended with an error (or that were cut off by the depth limit):
    // what they draw after that point was not reported.
    int errors() const { return m_errors; }

private:
    struct Proc;
    friend struct Proc;
    void run(pdf_obj* contents, pdf_obj* resources, const Matrix& ctm, int depth);

    fz_context* m_ctx;
    pdf_document* m_doc;
    ImageCallback m_onImage;
    FontCallback m_onFont;
    std::vector<int> m_formsRunning;
    int m_errors = 0;
};
