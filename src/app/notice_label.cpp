#include "app/notice_label.h"

namespace velotrap::app {

NoticeLabel::NoticeLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // On a parent with the button background a label writes in the button's text colour unless
    // it is told otherwise.
    setForegroundRole(QPalette::WindowText);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);
    setPalette(red);
}

}  // namespace velotrap::app
