#pragma once

#include <stdexcept>
#include <string>

namespace velotrap {

// Every failure of the program is an Error whose message is the text a user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not an integer text.
class ConversionError : public Error {
public:
    using Error::Error;
};

// The text of the error box: the message, with a full stop appended when its last
// character sorts after "." (so not after "!", ")" or "." itself).
std::string ErrorBoxText(const std::string& message);

}  // namespace velotrap
