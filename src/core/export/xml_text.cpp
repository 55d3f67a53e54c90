#include "core/export/xml_text.h"

#include "core/text/cp1251.h"

namespace velotrap {

void AppendXmlText(std::string& out, std::string_view cp1251) {
    for (const char c : Cp1251ToUtf8(cp1251)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
            case '\n':
            case '\r':
                out += c;
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20) {
                    out += c;
                }
        }
    }
}

}  // namespace velotrap
