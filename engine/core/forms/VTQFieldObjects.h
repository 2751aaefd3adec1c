#pragma once

// Small guarded steps over field dictionaries, shared by the dictionary engine's field entries
// and the widget classes. Each one runs its MuPDF calls inside the engine's guard and answers a
// neutral value (null, 0, empty) when MuPDF fails, so the callers can build C++ strings freely.

#include <cstddef>
#include <string>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

namespace vtq::fields {

pdf_obj* entry(pdf_obj* dict, const char* key);
// The /Parent of a dictionary when it is a dictionary, else null.
pdf_obj* parentDict(pdf_obj* dict);
// The value of `key` in the dictionary or the nearest ancestor that holds it (depth-limited,
// loops stopped).
pdf_obj* inherited(pdf_obj* dict, const char* key);
bool isDict(pdf_obj* obj);
bool isArray(pdf_obj* obj);
bool isString(pdf_obj* obj);
bool isName(pdf_obj* obj);
bool isStream(pdf_obj* obj);
bool isNumber(pdf_obj* obj);
bool isIndirect(pdf_obj* obj);
int arrayLength(pdf_obj* array);
pdf_obj* arrayItem(pdf_obj* array, int index);
int objectNumber(pdf_obj* obj);
int intOf(pdf_obj* obj);
// UTF-8 of a text string or name; the bytes of a string or name.
std::string textOf(pdf_obj* obj);
std::string bytesOf(pdf_obj* obj);
bool nameIs(pdf_obj* obj, const char* name);

bool setEntry(pdf_obj* dict, const char* key, pdf_obj* kept);
// Text strings: PDFDocEncoding where every character fits, else UTF-16BE with its mark.
bool setText(pdf_obj* dict, const char* key, const std::string& utf8);
bool setBytes(pdf_obj* dict, const char* key, const std::string& bytes);
bool setName(pdf_obj* dict, const char* key, const char* name);
bool setInt(pdf_obj* dict, const char* key, int value);
bool removeEntry(pdf_obj* dict, const char* key);
// A direct dictionary or array under `key`, made when missing or of another kind.
pdf_obj* ensureDict(pdf_obj* dict, const char* key);
pdf_obj* ensureArray(pdf_obj* dict, const char* key);

pdf_obj* newTextObject(const std::string& utf8);  // caller drops
bool arrayPush(pdf_obj* array, pdf_obj* kept);
bool arrayPushText(pdf_obj* array, const std::string& utf8);
bool arrayInsert(pdf_obj* array, pdf_obj* kept, int index);
bool arrayDelete(pdf_obj* array, int index);
// An indirect reference to object `number` of the document; caller drops.
pdf_obj* reference(pdf_document* doc, int number);
// A new indirect dictionary (or array) of the document, returned as a reference the caller drops.
pdf_obj* newIndirectDict(pdf_document* doc);
pdf_obj* newIndirectArray(pdf_document* doc);

// A new stream of the document holding `size` bytes, with `dict` (borrowed; a new one when null)
// as its dictionary, as an indirect reference the caller drops. Raises MuPDF errors: call it
// inside the guard.
pdf_obj* newStreamObject(fz_context* ctx, pdf_document* doc, const void* data, size_t size, pdf_obj* dict);

// The catalog's /AcroForm, made (indirect) when `create` and missing.
pdf_obj* acroForm(pdf_document* doc, bool create);

// The normal-appearance states of a widget in ascending byte order, "Off" left out; whether the
// widget has an /AP /N dictionary at all.
std::vector<std::string> onStates(pdf_obj* widget, bool* hasN = nullptr);
// A check box's or radio button's on state: the first of onStates, "Yes" without /AP /N, empty
// when /N holds only Off.
std::string onState(pdf_obj* widget);

// Gives a check box's or radio button's on state (its appearances in /AP /N and /D) the name
// `to`; /AS follows when it showed the old state. False when the widget has no single on state
// to rename, or `to` is empty or Off.
bool renameOnState(pdf_obj* widget, const std::string& to);

// Makes a radio group's members agree with one value: the first member whose on state is the
// value stays on (every such member under RadiosInUnison), all others go off; members lose a /V
// of their own. Without an on value the first member that is on gives the group its value.
// First every member gets an on state of its own (outside RadiosInUnison): one without, or with
// the state of an earlier member, is given a new one: its export value in /Opt when free, else
// "Choice1", "Choice2", ...
void settleRadioGroup(pdf_obj* group);

}  // namespace vtq::fields
