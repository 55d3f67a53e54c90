#pragma once

#include <QLabel>

namespace velotrap::app {

// The maker's notice: right-aligned, in the bold face of its parent's font, in red.
class NoticeLabel : public QLabel {
public:
    NoticeLabel(const QString& text, QWidget* parent);
};

}  // namespace velotrap::app
