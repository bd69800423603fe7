// Message boxes behind an interface, so that tests answer them instead of a person.
#pragma once

#include <QString>
#include <functional>

#include "ui/windows/link_window.h"

class QWidget;

namespace kavra {

// A notice goes to the shared notice window ("Attention"): the text's first line is its first line,
// the rest its second. The other kinds are the platform's message boxes.
enum class MessageKind { Error, Warning, Information, Confirmation, Notice };
enum class MessageAnswer { Ok, Yes, No };

// Runs with the answer once the box is closed.
using MessageAnswered = std::function<void(MessageAnswer)>;

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a box and returns at once; the box keeps its parent from input until it is answered.
    // Confirmation boxes offer Yes and No; the others offer OK and answer Ok. `answered` may be empty,
    // and a box that answers without a person (a test's) may call it before Show returns.
    virtual void Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text,
                      MessageAnswered answered) = 0;
    // The captions of the Yes and No buttons of the boxes shown from now on, in the interface's
    // language; empty keeps the platform's own.
    virtual void SetAnswerTexts(const QString& yes, const QString& no) {
        yes_ = yes;
        no_ = no;
    }

protected:
    QString yes_, no_;
};

// The real boxes: window-modal, opened without a nested event loop.
class QtMessageBoxes : public MessageBoxes {
public:
    void Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text,
              MessageAnswered answered) override;
    // Where notices take their words and design from at each showing; without it they show in
    // English and design 2.
    void SetNoticeStyle(std::function<NoticeStyle()> style) { noticeStyle_ = std::move(style); }

private:
    std::function<NoticeStyle()> noticeStyle_;
};

// Message texts may carry the line break "\n\r"; the boxes show it as one line break.
QString MessageText(const QString& text);

}  // namespace kavra
