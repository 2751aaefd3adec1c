/*
 * Lists what leads to which page of a PDF by running pikepdf in a separate Python process. Both
 * public functions hand a short script to one helper, which puts the shared lookup code in front
 * of it, runs the whole on the file and returns the printed lines. All resolving of destinations
 * happens in the Python text; the C++ side only starts it and splits its output.
 */
#include "support/PdfNavigation.h"

#include "support/FixtureFolder.h"

#include <sstream>

namespace orlo::test {

namespace {

// Opens the file as `pdf` and defines page(d), the index of the page a destination (explicit,
// named or in a dictionary's /D) leads to, action(a), that of a go-to action's, and
// outline(show), which calls show(depth, title, page) for each outline item in the outline's
// order.
constexpr const char* kPageLookup =
    "import sys, pikepdf\n"
    "pdf = pikepdf.open(sys.argv[1])\n"
    "index = {p.obj.objgen: i for i, p in enumerate(pdf.pages)}\n"
    "names = {}\n"
    "if '/Names' in pdf.Root and '/Dests' in pdf.Root.Names:\n"
    "    names = {str(k): v for k, v in pikepdf.NameTree(pdf.Root.Names.Dests).items()}\n"
    "dests = pdf.Root.get('/Dests', {})\n"
    "def page(d):\n"
    "    if isinstance(d, (pikepdf.String, pikepdf.Name)):\n"
    "        key = str(d)\n"
    "        d = names.get(key, dests.get(key) if key.startswith('/') else None)\n"
    "    if isinstance(d, pikepdf.Dictionary): d = d.get('/D')\n"
    "    if not isinstance(d, pikepdf.Array) or len(d) == 0: return 'none'\n"
    "    t = d[0]\n"
    "    return str(index.get(t.objgen, 'gone')) if isinstance(t, pikepdf.Dictionary) else 'none'\n"
    "def action(a):\n"
    "    if isinstance(a, pikepdf.Dictionary) and a.get('/S') == '/GoTo': return page(a.get('/D'))\n"
    "    return page(a) if isinstance(a, pikepdf.Array) else 'none'\n"
    "def outline(show):\n"
    "    def walk(item, depth, seen):\n"
    "        while isinstance(item, pikepdf.Dictionary) and item.objgen not in seen:\n"
    "            seen.add(item.objgen)\n"
    "            d = item.get('/Dest')\n"
    "            show(depth, str(item.get('/Title')), page(d) if d is not None else action(item.get('/A')))\n"
    "            walk(item.get('/First'), depth + 1, seen)\n"
    "            item = item.get('/Next')\n"
    "    if '/Outlines' in pdf.Root: walk(pdf.Root.Outlines.get('/First'), 0, set())\n";

// The lines the script prints about the file; none when it fails.
std::vector<std::string> printed(const std::string& script, const std::filesystem::path& file)
{
    // The lookup code has to come first, since the script uses its pdf, names, dests, page, action
    // and outline. With -c, the argument after the script is sys.argv[1], so the path needs no
    // quoting inside the Python text.
    const auto r = runTool({"/usr/bin/python3", "-c", kPageLookup + script, file.string()});
    // An uncaught Python exception, such as one from pikepdf.open, ends with a non-zero code.
    // Lines printed before it are dropped too, so a caller never gets a partial list, but can't
    // tell a failure from a file with nothing to list.
    if (r.exitCode != 0)
        return {};
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> pdfNavigation(const std::filesystem::path& file)
{
    // In navigationFixture the first page's link with /Dest(two) finds "two" in the name tree,
    // gets [4 0 R/Fit] and prints "link 0 -> 1", as object 4 is the second page. Names from the
    // Dests dictionary keep their slash: "name /old -> 1". A field without /Kids counts as its own
    // widget, so the two fields print "field shared 1,2" and "field only 1".
    return printed(
        "outline(lambda depth, title, target: print('outline', title, '->', target))\n"
        "for k in sorted(names): print('name', k, '->', page(names[k]))\n"
        "for k in sorted(dests.keys()): print('name', k, '->', page(dests[k]))\n"
        "for i, p in enumerate(pdf.pages):\n"
        "    for a in p.obj.get('/Annots', []):\n"
        "        if a.get('/Subtype') != '/Link': continue\n"
        "        d = a.get('/Dest')\n"
        "        print('link', i, '->', page(d) if d is not None else action(a.get('/A')))\n"
        "if '/OpenAction' in pdf.Root: print('open ->', action(pdf.Root.OpenAction))\n"
        "def widgets(f):\n"
        "    kids = f.get('/Kids')\n"
        "    if kids is None:\n"
        "        p = f.get('/P')\n"
        "        return [str(index.get(p.objgen, 'gone')) if p is not None else 'none']\n"
        "    return [w for k in kids for w in widgets(k)]\n"
        "if '/AcroForm' in pdf.Root:\n"
        "    for f in pdf.Root.AcroForm.get('/Fields', []):\n"
        "        print('field', str(f.get('/T')), ','.join(widgets(f)))\n",
        file);
}

std::vector<std::string> pdfOutline(const std::filesystem::path& file)
{
    // Top-level items have depth 0 and no indent: navigationFixture gives "To two -> 1" and "To
    // three -> 2", the second through its /A action as it has no /Dest.
    return printed("outline(lambda depth, title, target: print('  ' * depth + title, '->', target))\n", file);
}

}  // namespace orlo::test
