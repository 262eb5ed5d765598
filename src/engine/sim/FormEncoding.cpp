#include "engine/sim/FormEncoding.h"

#include <cctype>

namespace zr::engine::sim {
namespace {

void AppendEncoded(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '*' || c == '-' || c == '.' || c == '_') {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
}

bool AnyFieldContains(const std::vector<FormField>& fields, const std::string& boundary) {
    for (const FormField& field : fields) {
        if (field.value.find(boundary) != std::string::npos ||
            field.name.find(boundary) != std::string::npos ||
            field.fileName.find(boundary) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string EncodeUrlEncoded(const std::vector<FormField>& fields) {
    std::string out;
    for (const FormField& field : fields) {
        if (!out.empty()) {
            out.push_back('&');
        }
        AppendEncoded(out, field.name);
        out.push_back('=');
        AppendEncoded(out, field.isFile ? field.fileName : field.value);
    }
    return out;
}

MultipartBody EncodeMultipart(const std::vector<FormField>& fields,
                              const std::string& boundarySeed) {
    MultipartBody result;
    result.boundary = boundarySeed;
    while (AnyFieldContains(fields, result.boundary)) {
        result.boundary += "x";
    }
    for (const FormField& field : fields) {
        result.body += "--" + result.boundary + "\r\n";
        result.body += "Content-Disposition: form-data; name=\"" + field.name + "\"";
        if (field.isFile) {
            result.body += "; filename=\"" + field.fileName + "\"\r\n";
            result.body += "Content-Type: " + field.fileContentType + "\r\n";
        } else {
            result.body += "\r\n";
        }
        result.body += "\r\n";
        result.body += field.value;
        result.body += "\r\n";
    }
    result.body += "--" + result.boundary + "--\r\n";
    return result;
}

std::string DecodePercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace zr::engine::sim
