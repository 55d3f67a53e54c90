#pragma once

#include <QLocale>

namespace velotrap::app {

// Qt's own texts (the Yes, No and Cancel of message boxes and dialogs) in the language of
// `locale`, from the translations installed with Qt; English where none is installed. Call once
// the application object exists.
void TranslateToolkit(const QLocale& locale);

}  // namespace velotrap::app
