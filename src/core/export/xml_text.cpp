#include "core/export/xml_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

// What a code page 1251 byte becomes in XML text: its UTF-8 form, a reference, or nothing.
struct XmlForm {
    bool plain = false;  // the byte itself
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
            entry.plain = form.size() == 1 && form[0] == c;
            entry.size = static_cast<std::uint8_t>(form.size());
            std::copy(form.begin(), form.end(), entry.bytes.begin());
        }
        return table;
    }();
    return forms;
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view cp1251) {
    const auto& forms = XmlForms();
    const char* const data = cp1251.data();
    std::size_t i = 0;
    while (i < cp1251.size()) {
        // Runs of bytes that stand for themselves go in one piece.
        std::size_t end = i;
        while (end < cp1251.size() && forms[static_cast<unsigned char>(data[end])].plain) {
            ++end;
        }
        out.append(data + i, end - i);
        if (end < cp1251.size()) {
            const XmlForm& form = forms[static_cast<unsigned char>(data[end])];
            out.append(form.bytes.data(), form.size);
            ++end;
        }
        i = end;
    }
}

void AppendXmlDescription(std::string& out, const PoiPoint& point) {
    AppendXmlText(out, point.comment);
    if (point.speed) {
        if (!point.comment.empty()) {
            out += ", ";
        }
        out += std::to_string(*point.speed);
        out += " km/h";
    }
}

}  // namespace velotrap
