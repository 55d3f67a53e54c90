#include "core/export/xml_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "core/text/byte_marks.h"
#include "core/text/cp1251.h"

namespace velotrap {
namespace {

// What a code page 1251 byte becomes in XML text: its UTF-8 form, a reference, or nothing.
struct XmlForm {
    std::uint8_t size = 0;
    std::array<char, 6> bytes{};
};

// Built once, so that a million points cost no conversion of whole texts.
const std::array<XmlForm, 256>& XmlForms() {
    static const std::array<XmlForm, 256> forms = [] {
        std::array<XmlForm, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            std::string form;
            switch (c) {
                case '&':
                    form = "&amp;";
                    break;
                case '<':
                    form = "&lt;";
                    break;
                case '>':
                    form = "&gt;";
                    break;
                case '"':
                    form = "&quot;";
                    break;
                case '\t':
                case '\n':
                case '\r':
                    form = std::string(1, c);
                    break;
                default:
                    if (byte >= 0x20) {
                        form = Cp1251ToUtf8(std::string_view(&c, 1));
                    }
            }
            XmlForm& entry = table[static_cast<std::size_t>(byte)];
            entry.size = static_cast<std::uint8_t>(form.size());
            std::copy(form.begin(), form.end(), entry.bytes.begin());
        }
        return table;
    }();
    return forms;
}

// Every form is copied whole and the end moved by its size: no branch per byte.
char* WriteXmlForms(const std::array<XmlForm, 256>& forms, char* out, const char* bytes,
                    std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const XmlForm& form = forms[static_cast<unsigned char>(bytes[i])];
        std::memcpy(out, form.bytes.data(), form.bytes.size());
        out += form.size;
    }
    return out;
}

}  // namespace

char* WriteXmlText(char* out, std::string_view cp1251) {
    const auto& forms = XmlForms();
    const char* in = cp1251.data();
    const char* const end = in + cp1251.size();
    // Sixteen bytes that are all plain ASCII (a transliterated text) are copied at once; the
    // room of six bytes a byte leaves space for the copy.
    constexpr std::size_t kBlock = 16;
    for (; static_cast<std::size_t>(end - in) >= kBlock; in += kBlock) {
        if (MarkUnplainBytes(in, '&', '<', '>', '"') == 0) {
            std::memcpy(out, in, kBlock);
            out += kBlock;
        } else {
            out = WriteXmlForms(forms, out, in, kBlock);
        }
    }
    return WriteXmlForms(forms, out, in, static_cast<std::size_t>(end - in));
}

char* WriteXmlDescription(char* out, const PoiPoint& point) {
    out = WriteXmlText(out, point.comment);
    if (point.speed) {
        if (!point.comment.empty()) {
            *out++ = ',';
            *out++ = ' ';
        }
        char digits[12];
        char* first = std::end(digits);
        for (auto speed = static_cast<std::uint32_t>(*point.speed); speed != 0; speed /= 10) {
            *--first = static_cast<char>('0' + speed % 10);
        }
        out = std::copy(first, std::end(digits), out);
        out = std::copy_n(" km/h", 5, out);
    }
    return out;
}

void AppendXmlText(std::string& out, std::string_view cp1251) {
    const std::size_t size = out.size();
    out.resize(size + MaxXmlTextLength(cp1251));
    char* const end = WriteXmlText(out.data() + size, cp1251);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendXmlDescription(std::string& out, const PoiPoint& point) {
    const std::size_t size = out.size();
    out.resize(size + MaxXmlDescriptionLength(point));
    char* const end = WriteXmlDescription(out.data() + size, point);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace velotrap
