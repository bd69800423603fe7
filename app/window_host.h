// What the classes that open windows from the menu use of the main window: the records, the words,
// the sound effects, the message boxes and a place to open secondary windows over. The main window
// is the one host; the classes take this rather than the whole main window.
#pragma once

#include <QString>
#include <QUrl>

#include "ui/windows/message_boxes.h"

class QDialog;
class QWidget;

namespace kavra {

class RecordsContext;
class Words;

class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual RecordsContext& Records() = 0;
    virtual const Words& WordTable() const = 0;
    virtual void PlayEffect(const char* name) = 0;
    // The notice window ("Attention"); it returns at once.
    virtual void Notice(const QString& text) = 0;
    // A message box; it returns at once and `answered` runs when it is closed.
    virtual void Message(MessageKind kind, const QString& text, MessageAnswered answered) = 0;
    // Opens a secondary window over the host without a nested event loop; it deletes itself when closed.
    virtual void OpenDialog(QDialog* dialog) = 0;
    // The window the secondary windows open over and the objects of the menu live under.
    virtual QWidget* DialogParent() = 0;
    // Opens an address in the person's browser.
    virtual bool OpenInBrowser(const QUrl& url) = 0;
    // Whether a game session runs, and whether the main menu is shown (neither during the intro).
    virtual bool SessionRunning() const = 0;
    virtual bool MenuShown() const = 0;
};

}  // namespace kavra
