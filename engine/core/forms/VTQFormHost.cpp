/*
 * A function-local table, built on first use, links document pointers to hosts. An entry outlives
 * both objects until it is erased, so clear it before either is destroyed.
 */
#include "core/forms/VTQFormHost.h"

#include <map>

namespace {

std::map<const VTQPDFDocument*, VTQFormHost*>& hosts()
{
    static std::map<const VTQPDFDocument*, VTQFormHost*> table;
    return table;
}

}  // namespace

void VTQSetFormHost(const VTQPDFDocument* document, VTQFormHost* host)
{
    if (host)
        hosts()[document] = host;
    else
        hosts().erase(document);
}

VTQFormHost* VTQGetFormHost(const VTQPDFDocument* document)
{
    const auto found = hosts().find(document);
    return found == hosts().end() ? nullptr : found->second;
}
