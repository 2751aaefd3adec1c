#include "core/content/FormGenerator.h"

FormGenerator::FormGenerator(pdf_document* document, VTQFormObject* form, int depth)
    : VTQPDFPageContentGenerator(document, form, depth)
{
}

void FormGenerator::GenerateStream(bool)
{
    std::map<int, std::string> streams = GenerateModifiedStreams();
    if (!streams.empty() && !m_failed)
        UpdateContentStreams(streams);
}
