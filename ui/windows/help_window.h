// The game's own help window: the manual built into the program as HTML, one folder per
// language, shown as a contents list beside the chosen chapter.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include "ui/windows/aux_window.h"

class QListWidget;
class QTextBrowser;

namespace kavra {

// Where the manuals live among the built-in resources; one folder per language code.
inline constexpr const char* kManualRoot = ":/help";
// The first page of every manual; its ordered links to the chapters make the contents.
inline constexpr const char* kManualIndex = "index.html";
// The manual's paper and print, the same in every window design.
inline const QColor kManualPaper(253, 250, 240);
inline const QColor kManualPrint(0x10, 0x10, 0x40);

// The folder code of the interface language index 0..9 ("en", "ru", ...); "en" outside that range.
QString ManualLanguageCode(int language);
// The language folder the help window opens: the language's own manual, or the English one
// when that language has none. The root is the built-in manuals unless a test gives another.
QString ManualFolderFor(int language, const QString& root = QString::fromLatin1(kManualRoot));

struct ManualChapter {
    QString title;
    QString file;  // file name inside the language folder
};

// The chapters of a manual folder: the index page first, then every chapter it links to, in
// the index's order. Empty when the folder has no readable index.
QList<ManualChapter> ReadManualContents(const QString& folder);

class HelpWindow : public AuxWindow {
    Q_OBJECT

public:
    HelpWindow(const Words& words, const AuxLook& look, QWidget* parent);

    QListWidget* Contents() const { return contents_; }
    QTextBrowser* Browser() const { return browser_; }
    // The language folder in use ("en", "ru", ...).
    const QString& Folder() const { return folder_; }
    const QList<ManualChapter>& Chapters() const { return chapters_; }
    void ShowChapter(int row);

private:
    void FollowSource(const QUrl& url);

    QString folder_;
    QList<ManualChapter> chapters_;
    QListWidget* contents_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace kavra
