// The server's side of the launch formats: protocol links and launch-file content that the
// browser's own decoder reads back.
#pragma once

#include <string>
#include <string_view>

namespace zr::tools {

// The payload (banner padded with blanks to 200 characters, then the URL), enciphered with the
// launch key at `keyIndex` and written as upper-case hexadecimal digits, behind the three
// option digits ("0", the key index, "1" for enciphered). Throws UsageError for a banner longer
// than 200 characters or a key index outside 0 to 9.
std::string EncipheredLaunchText(std::string_view url, std::string_view banner, int keyIndex);

// "arsb:" and the enciphered launch text.
std::string MakeEncipheredLink(std::string_view url, std::string_view banner, int keyIndex);

// "arsb:url=" with the URL in unpadded base64url, and a second pair that the browser ignores.
std::string MakeUrlFormLink(std::string_view url);

// "URL=" and the enciphered launch text, ending with a line end.
std::string MakeLaunchFileContent(std::string_view url, std::string_view banner, int keyIndex);

// Throws UsageError for a banner longer than the launch text's 200-character field.
void RequireBanner(std::string_view banner);

// Throws UsageError unless the browser accepts `url` as a start URL (an http or https URL its
// splitter accepts).
void RequireStartUrl(std::string_view url);

}  // namespace zr::tools
