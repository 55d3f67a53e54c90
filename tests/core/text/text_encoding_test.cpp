/*
 * Checks two steps that belong together: deciding whether bytes are read as UTF-8 or code page
 * 1251, and converting UTF-8 to that code page. Detection runs from a table of named cases,
 * conversion through a helper that sizes the output buffer. The last test joins both by sending
 * the code page's bytes 1 to 255 to UTF-8 and back.
 */
#include "core/text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

using namespace std::string_literals;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kRadarUtf8 = "Радар";
const std::string kRadarCp1251 = "\xD0\xE0\xE4\xE0\xF0";

struct DetectCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    bool utf8;
};

TEST(TextEncoding, TellsUtf8FromCodePage1251) {
    // The telling bytes come after 100000 plain letters, so a check that looked only at the
    // beginning would miss them.
    const std::string latinHead(100000, 'a');
    // With Auto a leading mark decides at once, even when invalid bytes follow. Without it, the
    // bytes before the first NUL must be well-formed UTF-8 and hold a character above 127.
    const DetectCase cases[] = {
        {"byte-order mark", kBom + "IDX,X,Y", TextEncoding::Auto, true},
        {"byte-order mark then invalid bytes", kBom + kRadarCp1251, TextEncoding::Auto, true},
        {"Cyrillic UTF-8", "1//" + kRadarUtf8, TextEncoding::Auto, true},
        {"four-byte character", "a\xF0\x9F\x98\x80", TextEncoding::Auto, true},
        {"Cyrillic code page 1251", "1//" + kRadarCp1251, TextEncoding::Auto, false},
        {"code page 1251 after a long Latin head", latinHead + kRadarCp1251, TextEncoding::Auto,
         false},
        {"UTF-8 first, code page 1251 later", kRadarUtf8 + "\r\n" + kRadarCp1251,
         TextEncoding::Auto, false},
        {"only ASCII", "IDX,X,Y\r\n1,2,3//x", TextEncoding::Auto, false},
        {"empty", "", TextEncoding::Auto, false},
        {"overlong form", "a\xC0\x80", TextEncoding::Auto, false},
        {"surrogate", "a\xED\xA0\x80", TextEncoding::Auto, false},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", TextEncoding::Auto, false},
        {"cut off at the end", kRadarUtf8 + "\xD0", TextEncoding::Auto, false},
        {"lone continuation byte", "a\x80", TextEncoding::Auto, false},
        {"text ends at NUL", kRadarUtf8 + "\0"s + kRadarCp1251, TextEncoding::Auto, true},
        {"nothing above 127 before NUL", "abc\0"s + kRadarUtf8, TextEncoding::Auto, false},
        {"cp1251 chosen", kBom + kRadarUtf8, TextEncoding::Cp1251, false},
        {"utf-8 chosen", kRadarCp1251, TextEncoding::Utf8, true},
        {"utf-8 chosen for ASCII", "abc", TextEncoding::Utf8, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadsAsUtf8(c.bytes, c.encoding), c.utf8) << c.name;
    }
}

std::string Convert(const std::string& bytes) {
    // One output byte per input byte is enough; the returned count then cuts the rest, as when the
    // 10 bytes of kRadarUtf8 become 5.
    std::string out(bytes.size(), '\0');
    out.resize(ConvertUtf8ToCp1251(bytes, out.data()));
    return out;
}

TEST(TextEncoding, ConvertsUtf8ToCodePage1251) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {kBom, ""},
        {kBom + "a" + kBom, "a?"},  // only a leading mark is dropped
        {kRadarUtf8 + " ёЁ№ «»", kRadarCp1251 + " \xB8\xA8\xB9 \xAB\xBB"},
        // Characters without a code page 1251 form and malformed sequences are the
        // character conversion's own cases (cp1251_test); one shows it is the same here.
        {"日本", "??"},
        {"x\r\n" + kRadarUtf8 + "\0rest"s, "x\r\n" + kRadarCp1251},
    };
    for (const auto& [utf8, cp1251] : cases) {
        EXPECT_EQ(Convert(utf8), cp1251) << utf8;
    }
}

TEST(TextEncoding, EveryCodePage1251ByteComesBackFromItsUtf8Form) {
    std::string all;
    // Zero is left out because a NUL ends the text.
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const std::string utf8 = kBom + Cp1251ToUtf8(all);
    // The mark is cut off so that the characters alone must decide.
    EXPECT_TRUE(ReadsAsUtf8(utf8.substr(kBom.size()), TextEncoding::Auto));
    EXPECT_FALSE(ReadsAsUtf8(all, TextEncoding::Auto));
    EXPECT_EQ(Convert(utf8), all);

    std::string inPlace = utf8;
    // Reading and writing share one buffer, which works only while the write position does not
    // pass the read position.
    inPlace.resize(ConvertUtf8ToCp1251(inPlace, inPlace.data()));
    EXPECT_EQ(inPlace, all);
}

}  // namespace
}  // namespace velotrap
