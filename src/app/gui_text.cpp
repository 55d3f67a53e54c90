#include "app/gui_text.h"

#include <QStringDecoder>

#include "core/text/cp1251.h"

namespace velotrap::app {

QString FromCp1251(std::string_view text) {
    return FromUtf8(Cp1251ToUtf8(text));
}

QString MessageForDisplay(std::string_view message) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(message.data(), message.size()));
    return decoder.hasError() ? FromCp1251(message) : text;
}

}  // namespace velotrap::app
