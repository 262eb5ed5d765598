// A failed call into the component runtime, as the compiler's COM support reports it: the result
// code and a message. Like the class library's exceptions it does not derive from
// std::exception, so that the start-up and exit boundaries can tell the three kinds of failure
// apart (COM errors, standard exceptions, everything else).
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

class ComError {
public:
    // `description` empty: the message is the system's text for `result`.
    explicit ComError(HRESULT result, std::string description = {});

    HRESULT Error() const { return m_result; }
    // The description, else the system's text for the result code (without its line end), else
    // "Unknown error 0x" and the code in eight hexadecimal digits.
    std::string ErrorMessage() const;

private:
    HRESULT m_result;
    std::string m_description;
};

}  // namespace zr
