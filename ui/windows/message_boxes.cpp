#include "ui/windows/message_boxes.h"

#include <QMessageBox>

namespace kavra {

QString MessageText(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return shown;
}

MessageAnswer QtMessageBoxes::Show(QWidget* parent, MessageKind kind, const QString& caption,
                                   const QString& text) {
  const QString shown = MessageText(text);
  switch (kind) {
    case MessageKind::Error:
      QMessageBox::critical(parent, caption, shown);
      return MessageAnswer::Ok;
    case MessageKind::Warning:
      QMessageBox::warning(parent, caption, shown);
      return MessageAnswer::Ok;
    case MessageKind::Information:
      QMessageBox::information(parent, caption, shown);
      return MessageAnswer::Ok;
    case MessageKind::Confirmation:
      return QMessageBox::question(parent, caption, shown, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::No) == QMessageBox::Yes
                 ? MessageAnswer::Yes
                 : MessageAnswer::No;
  }
  return MessageAnswer::Ok;
}

}  // namespace kavra
