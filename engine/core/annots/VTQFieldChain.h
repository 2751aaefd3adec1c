#pragma once

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;

namespace vtq::annots {

// Field entries are inherited from the parent fields; a hostile file may make the chain long
// or circular.
constexpr int kMaxFieldDepth = 32;

// The value of `key` in the first dictionary up the /Parent chain (the widget included) that
// holds it; null when none does within the depth limit or the chain loops first. Meant for use
// inside fz_try: it throws nothing of its own.
pdf_obj* inheritedFieldEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key);
// The field that owns the value: the nearest dictionary up the chain with /T, else the widget
// itself. Meant for use inside fz_try.
pdf_obj* fieldValueHolder(fz_context* ctx, pdf_obj* widget);

}  // namespace vtq::annots
