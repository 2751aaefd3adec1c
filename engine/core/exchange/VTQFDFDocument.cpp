/*
 * Holds an FDF document as a MuPDF document in memory and writes it out with a serializer of its
 * own. WriteToString hands the root to Writer, which writes one object at a time and queues the
 * indirect objects it meets, until the queue is empty. Steps that can throw run under
 * vtq::guarded, and their results sit in volatile locals, so what was made before a failure can
 * still be released. The document object takes over its MuPDF document and root before success is
 * checked, which leaves the cleanup to its destructor.
 */
#include "VTQFDFDocument.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/exchange/VTQXFDFCommon.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {

fz_context* C() { return vtq::ctx(); }

void writeNumber(std::string& out, float v) { out += xfdfPlainNumber(v); }

// Bytes outside 33 to 126 and the characters that have a meaning in PDF syntax become "#" and two
// hexadecimal digits, so "A B" is written as /A#20B. Without this a space would end the name.
void writeName(std::string& out, const char* name)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '/';
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c) {
        if (*c < 33 || *c > 126 || std::strchr("#()<>[]{}/%", *c)) {
            out += '#';
            out += hex[*c >> 4];
            out += hex[*c & 15];
        } else {
            out += static_cast<char>(*c);
        }
    }
}

// Takes a length, so zero bytes inside the string survive. Parentheses and backslashes are
// escaped, as a lone parenthesis would shift the end of the string.
void writeString(std::string& out, const char* bytes, size_t length)
{
    out += '(';
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            // Room for the backslash, three octal digits and the NUL. Three digits are written
            // even for small values, so a digit that follows is not taken into the escape: byte 10
            // and then "1" gives \0121.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

// Writes objects with references renumbered; indirect objects met are queued for writing.
struct Writer {
    pdf_document* doc;
    std::unordered_map<int, int> numbers;  // source number to written number
    std::deque<int> queue;

    // Numbers follow the order of the first request, starting at 1. A source number is queued when
    // it is first seen and at no other time, so objects that refer to each other are written once
    // and the queue runs dry.
    int numberOf(int source)
    {
        auto it = numbers.find(source);
        if (it != numbers.end())
            return it->second;
        int n = static_cast<int>(numbers.size()) + 1;
        numbers.emplace(source, n);
        queue.push_back(source);
        return n;
    }

    void write(std::string& out, pdf_obj* obj, int depth)
    {
        // Bounds the nesting of direct containers. References are written as numbers and not
        // entered, so a loop through them does not deepen the recursion.
        if (depth > 256) {
            out += "null";
            return;
        }
        // Must come before the other tests: MuPDF's type checks look through a reference, and the
        // object it leads to would be written in place.
        if (pdf_is_indirect(C(), obj)) {
            out += std::to_string(numberOf(pdf_to_num(C(), obj))) + " 0 R";
        } else if (!obj || pdf_is_null(C(), obj)) {
            out += "null";
        } else if (pdf_is_bool(C(), obj)) {
            out += pdf_to_bool(C(), obj) ? "true" : "false";
        } else if (pdf_is_int(C(), obj)) {
            out += std::to_string(pdf_to_int64(C(), obj));
        } else if (pdf_is_real(C(), obj)) {
            writeNumber(out, pdf_to_real(C(), obj));
        } else if (pdf_is_name(C(), obj)) {
            writeName(out, pdf_to_name(C(), obj));
        } else if (pdf_is_string(C(), obj)) {
            writeString(out, pdf_to_str_buf(C(), obj), pdf_to_str_len(C(), obj));
        } else if (pdf_is_array(C(), obj)) {
            out += '[';
            for (int i = 0, n = pdf_array_len(C(), obj); i < n; ++i) {
                if (i)
                    out += ' ';
                write(out, pdf_array_get(C(), obj, i), depth + 1);
            }
            out += ']';
        } else if (pdf_is_dict(C(), obj)) {
            out += "<<";
            for (int i = 0, n = pdf_dict_len(C(), obj); i < n; ++i) {
                writeName(out, pdf_to_name(C(), pdf_dict_get_key(C(), obj, i)));
                out += ' ';
                write(out, pdf_dict_get_val(C(), obj, i), depth + 1);
            }
            out += ">>";
        } else {
            out += "null";
        }
    }

    // The source must have its number from numberOf before it gets here. An object that fails to
    // load is written as null, so the references to it still lead somewhere.
    void writeObject(std::string& out, int source)
    {
        out += std::to_string(numbers[source]) + " 0 obj\n";
        pdf_obj* volatile obj = nullptr;
        vtq::guarded(C(), [&] { obj = pdf_load_object(C(), doc, source); });
        if (pdf_is_dict(C(), obj) && pdf_obj_num_is_stream(C(), doc, source)) {
            std::string data;
            fz_buffer* volatile raw = nullptr;
            vtq::guarded(C(), [&] {
                // The raw bytes are still encoded, which matches the filter entries copied with
                // the dictionary. If they cannot be read, data stays empty and the length is
                // written as 0.
                raw = pdf_load_raw_stream_number(C(), doc, source);
                unsigned char* bytes = nullptr;
                size_t length = fz_buffer_storage(C(), raw, &bytes);
                data.assign(reinterpret_cast<const char*>(bytes), length);
            });
            fz_drop_buffer(C(), raw);
            // The dictionary with the length of the bytes written.
            out += "<<";
            for (int i = 0, n = pdf_dict_len(C(), obj); i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(C(), obj, i);
                // The source's length may be a reference or differ from the bytes at hand, so it
                // is left out and the real size is written last.
                if (pdf_name_eq(C(), key, PDF_NAME(Length)))
                    continue;
                writeName(out, pdf_to_name(C(), key));
                out += ' ';
                write(out, pdf_dict_get_val(C(), obj, i), 1);
            }
            out += "/Length " + std::to_string(data.size()) + ">>\nstream\n";
            out += data;
            out += "\nendstream";
        } else {
            write(out, obj, 0);
        }
        pdf_drop_obj(C(), obj);
        out += "\nendobj\n";
    }
};

}  // namespace

std::unique_ptr<VTQFDFDocument> VTQFDFDocument::CreateNewDoc()
{
    std::unique_ptr<VTQFDFDocument> fdf(new VTQFDFDocument);
    pdf_document* volatile doc = nullptr;
    pdf_obj* volatile root = nullptr;
    bool ok = vtq::guarded(C(), [&] {
        doc = pdf_create_document(C());
        root = pdf_add_new_dict(C(), doc, 2);
        pdf_dict_puts_dict(C(), root, "FDF", 2);
    });
    // Handed over before the check, so the destructor also frees a document that was made just
    // halfway.
    fdf->m_doc = doc;
    fdf->m_root = root;
    if (!ok)
        return nullptr;
    return fdf;
}

std::unique_ptr<VTQFDFDocument> VTQFDFDocument::ParseMemory(const char* data, size_t length)
{
    if (!data || length == 0)
        return nullptr;
    std::unique_ptr<VTQFDFDocument> fdf(new VTQFDFDocument);
    pdf_document* volatile doc = nullptr;
    pdf_obj* volatile root = nullptr;
    fz_buffer* volatile buffer = nullptr;
    fz_stream* volatile stream = nullptr;
    bool ok = vtq::guarded(C(), [&] {
        buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(data), length);
        stream = fz_open_buffer(C(), buffer);
        // Without a cross-reference table the objects are found by scanning the text.
        doc = pdf_open_document_with_stream(C(), stream);
        // Object 1 is loaded if the table reaches that far. Otherwise the root stays null and the
        // dictionary check below turns the document down.
        if (pdf_xref_len(C(), doc) > 1)
            root = pdf_load_object(C(), doc, 1);
    });
    // The buffer and the stream are reference counted. These drops give up the local references,
    // while an opened document keeps its own to the stream.
    fz_drop_stream(C(), stream);
    fz_drop_buffer(C(), buffer);
    fdf->m_doc = doc;
    fdf->m_root = root;
    if (!ok || !pdf_is_dict(C(), root))
        return nullptr;
    return fdf;
}

VTQFDFDocument::~VTQFDFDocument()
{
    // The root is an owned reference and is released before its document. Both calls accept null,
    // so a document that was not completed can be destroyed too.
    pdf_drop_obj(C(), m_root);
    pdf_drop_document(C(), m_doc);
}

pdf_obj* VTQFDFDocument::GetFDF() const
{
    // The result is borrowed from the root and lives as long as this document does.
    pdf_obj* fdf = pdf_dict_gets(C(), m_root, "FDF");
    return pdf_is_dict(C(), fdf) ? fdf : nullptr;
}

std::string VTQFDFDocument::WriteToString() const
{
    // The second line holds four bytes above 127, the usual sign to transfer tools that the file
    // is binary.
    std::string out = "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n";
    Writer writer {m_doc, {}, {}};
    // The root is numbered first and so becomes object 1 whatever its number in memory, and the
    // trailer below names 1 0 R.
    writer.numberOf(pdf_to_num(C(), m_root));
    while (!writer.queue.empty()) {
        int source = writer.queue.front();
        writer.queue.pop_front();
        writer.writeObject(out, source);
    }
    out += "trailer\n<</Root 1 0 R>>\n%%EOF\n";
    return out;
}
