#pragma once

class TPDFDocument;

// Before an agreed complete rewrite that the document becomes: the signatures it can no longer
// carry leave the document too, so that it and the file say the same. Their fields stay,
// unsigned, with an empty field's appearance.
void dropSignaturesForRewrite(TPDFDocument& document);
