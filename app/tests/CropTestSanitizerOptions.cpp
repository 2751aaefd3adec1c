// The crop preview's drawing leaves a reference on MuPDF's default colour spaces (40 bytes a
// drawn page) while it is mended. scripts/lsan.supp names it; that needs whole allocation
// stacks, because the fast ones stop inside MuPDF. Options given in ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
