/*
 * Converts text between UTF-8, UTF-16 and code page 1251. The 1251 functions go by way of UTF-8,
 * so they share the length check and empty-text handling of Widen and Narrow.
 */
#include "win/wide_text.h"

#include <windows.h>

#include <climits>

#include "core/error.h"
#include "core/text/cp1251.h"

namespace velotrap::win {
namespace {

// The system calls take int lengths; a larger size would wrap, so it throws instead.
int Length(std::size_t size) {
    if (size > INT_MAX) {
        throw Error("Text too long");
    }
    return static_cast<int>(size);
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
    // The system call rejects a length of zero, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int length = Length(utf8.size());
    // The first call only measures, the second fills: the two bytes of "é" need one UTF-16 unit.
    // With an explicit length, no terminating null is counted.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, out.data(), wide);
    return out;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = Length(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring WidenCp1251(std::string_view cp1251) {
    return Widen(Cp1251ToUtf8(cp1251));
}

std::string NarrowToCp1251(std::wstring_view wide) {
    return Utf8ToCp1251(Narrow(wide));
}

}  // namespace velotrap::win
