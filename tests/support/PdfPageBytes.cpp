/*
 * Reduces each page to two SHA-1 digests, one of its content and one of its resources, computed by
 * a pikepdf script in a separate Python process whose output lines are returned in page order.
 */
#include "support/PdfPageBytes.h"

#include "support/FixtureFolder.h"

#include <sstream>

namespace orlo::test {

std::vector<std::string> pageContentAndResources(const std::filesystem::path& file)
{
    // The set of visited objects is passed down each path rather than shared, so an object used
    // twice is expanded both times and only a cycle gives 'again'. Sorted keys make dictionary
    // order irrelevant. Content streams are joined without a separator: "q " and "Q" hash like a
    // single "q Q".
    const auto r = runTool(
        {"/usr/bin/python3", "-c",
         "import sys, hashlib, pikepdf\n"
         "def walk(o, seen):\n"
         "    if isinstance(o, (pikepdf.Dictionary, pikepdf.Stream)) and o.is_indirect:\n"
         "        if o.objgen in seen: return 'again'\n"
         "        seen = seen | {o.objgen}\n"
         "    if isinstance(o, pikepdf.Stream):\n"
         "        return ('stream', o.read_raw_bytes(), walk(o.stream_dict, seen))\n"
         "    if isinstance(o, pikepdf.Dictionary):\n"
         "        return {k: walk(o[k], seen) for k in sorted(o.keys()) if k != '/Length'}\n"
         "    if isinstance(o, pikepdf.Array):\n"
         "        return [walk(x, seen) for x in o]\n"
         "    return repr(o)\n"
         "pdf = pikepdf.open(sys.argv[1])\n"
         "for page in pdf.pages:\n"
         "    c = page.obj.get('/Contents')\n"
         "    streams = [c] if isinstance(c, pikepdf.Stream) else list(c or [])\n"
         "    content = b''.join(s.read_raw_bytes() for s in streams)\n"
         "    resources = repr(walk(page.obj.get('/Resources'), frozenset())).encode()\n"
         "    print(hashlib.sha1(content).hexdigest(), hashlib.sha1(resources).hexdigest())\n",
         file.string()});
    // Any script failure gives an empty list, even when some pages were already printed.
    if (r.exitCode != 0)
        return {};
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}


}  // namespace orlo::test
