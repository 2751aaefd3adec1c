#pragma once

// Pieces of the TeX manuals the conversion tests and benchmarks generate: a sentence of prose,
// a code listing and a drawing of labelled boxes joined by arrows.

#include <string>

namespace orlo::test::manual {

inline const std::string kSentence =
    "The renderer draws each shape in order, and every call uses the state set before it. ";

// The sentence `times` over.
inline std::string prose(int times)
{
    std::string text;
    for (int k = 0; k < times; ++k)
        text += kSentence;
    return text;
}

inline std::string listing()
{
    return "\\begin{verbatim}\nvoid draw(Canvas* c, int n) {\n    for (int i = 0; i < n; ++i)\n"
           "        c->rect(i * 10, 20, 5, 5);  /* fill */\n}\n\\end{verbatim}\n";
}

inline std::string drawing()
{
    return "\\begin{picture}(200,40)\\put(0,10){\\framebox(50,20){start}}\\put(50,20){\\vector(1,0){30}}"
           "\\put(80,10){\\framebox(50,20){parse}}\\put(130,20){\\vector(1,0){30}}"
           "\\put(160,10){\\framebox(40,20){end}}\\end{picture}\n\n";
}

}  // namespace orlo::test::manual
