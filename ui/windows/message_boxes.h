// Modal message boxes behind an interface, so that tests answer them instead of a person.
#pragma once

#include <QString>

class QWidget;

namespace kavra {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Confirmation boxes offer Yes and No; the others offer OK and answer Ok.
  virtual MessageAnswer Show(QWidget* parent, MessageKind kind, const QString& caption,
                             const QString& text) = 0;
};

// The real, modal message boxes.
class QtMessageBoxes : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget* parent, MessageKind kind, const QString& caption,
                     const QString& text) override;
};

// Message texts may carry the line break "\n\r"; the boxes show it as one line break.
QString MessageText(const QString& text);

}  // namespace kavra
