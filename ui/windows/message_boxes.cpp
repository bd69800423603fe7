/*
 * Shows message boxes without waiting for them. A notice goes to the shared notice window, split
 * at its first line break. Every other kind goes to a window-modal QMessageBox that deletes itself
 * when it closes. Both paths pass the text through MessageText first, and both report the answer
 * to the optional callback once the window has finished.
 */
#include "ui/windows/message_boxes.h"

#include <QMessageBox>

namespace kavra {

QString MessageText(const QString& text) {
    QString shown = text;
    // Only the exact pair "\n\r" collapses, so "a\n\rb" becomes "a\nb", while a lone "\r" or
    // "\r\n" stays as it is.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return shown;
}

void QtMessageBoxes::Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text,
                          MessageAnswered answered) {
    if (kind == MessageKind::Notice) {
        const QString shown = MessageText(text);
        // The text splits at its first break only: "one\ntwo\nthree" gives "one" and "two\nthree".
        // A text without a break leaves the second line empty.
        const qsizetype lineBreak = shown.indexOf(QLatin1Char('\n'));
        const QString first = lineBreak < 0 ? shown : shown.left(lineBreak);
        const QString second = lineBreak < 0 ? QString() : shown.mid(lineBreak + 1);
        // Without a style source the notice takes NoticeStyle's defaults. The lambda tests
        // `answered` so that an empty callback is skipped.
        ShowNotice(noticeStyle_ ? noticeStyle_() : NoticeStyle(), first, second, QString(), parent,
                   [answered] {
                       if (answered) answered(MessageAnswer::Ok);
                   });
        return;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
        case MessageKind::Error:
            icon = QMessageBox::Critical;
            break;
        case MessageKind::Warning:
            icon = QMessageBox::Warning;
            break;
        case MessageKind::Information:
        case MessageKind::Notice:
            break;
        case MessageKind::Confirmation:
            icon = QMessageBox::Question;
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
    }
    auto* box = new QMessageBox(icon, caption, MessageText(text), buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);  // file and player names are never markup
    if (kind == MessageKind::Confirmation) {
        // No is both the default and the Escape answer, so Enter or Escape on a confirmation
        // answers No.
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    // The box itself is the context object, so this connection goes away when WA_DeleteOnClose
    // deletes the box.
    QObject::connect(box, &QMessageBox::finished, box, [kind, answered](int result) {
        if (!answered) return;
        if (kind != MessageKind::Confirmation) return answered(MessageAnswer::Ok);
        answered(result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No);
    });
    // open() makes the box window-modal and returns at once, unlike exec().
    box->open();
}

}  // namespace kavra
