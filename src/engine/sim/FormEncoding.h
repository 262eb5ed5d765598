// The bodies of form submissions: application/x-www-form-urlencoded and multipart/form-data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr::engine::sim {

struct FormField {
    std::string name;
    std::string value;  // UTF-8 text, or a file's bytes
    bool isFile = false;
    std::string fileName;
    std::string fileContentType = "application/octet-stream";
};

// name=value pairs joined by "&"; letters, digits and "*-._" stay, a space becomes "+", every
// other byte "%XX". A file field sends its file name.
std::string EncodeUrlEncoded(const std::vector<FormField>& fields);

// The query of a GET form (the same encoding).
inline std::string EncodeQuery(const std::vector<FormField>& fields) {
    return EncodeUrlEncoded(fields);
}

struct MultipartBody {
    std::string boundary;
    std::string body;
    std::string contentType() const { return "multipart/form-data; boundary=" + boundary; }
};

// One part per field, file bytes unchanged (zero bytes included). The boundary starts from
// `boundarySeed` and is lengthened until no field contains it.
MultipartBody EncodeMultipart(const std::vector<FormField>& fields,
                              const std::string& boundarySeed);

// Decodes "%XX" escapes (a javascript: address's script text); malformed ones stay as they are.
std::string DecodePercentEscapes(std::string_view text);

}  // namespace zr::engine::sim
