#include "core/document/VTQStandardSecurity.h"
namespace vtq::security {
PasswordKind authenticate(fz_context*, pdf_obj*, const std::string&, const std::string&, VTQSecurity*) { return PasswordKind::None; }
bool create(fz_context*, pdf_obj*, const std::string&, const std::string&, const std::string&, VTQSecurity*) { return false; }
std::string encrypt(const VTQSecurity&, VTQSecurity::Method, int, int, const std::string& data) { return data; }
std::string randomBytes(size_t count) { return std::string(count, '\0'); }
}
