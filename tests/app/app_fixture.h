// A temporary application folder with club files, and a main window whose message boxes are
// answered by the test.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "records/club.h"
#include "records/file_system.h"
#include "records/text_lines.h"
#include "tests/ui/job_testing.h"
#include "ui/graphics/cards_button.h"
#include "ui/render/fonts.h"
#include "ui/windows/message_boxes.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
#define KAVRA_TEST_RESOURCES 1
#endif

namespace kavra::testing {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
#ifdef KAVRA_TEST_RESOURCES
        InitResources();
#endif
        InstallFontSubstitutes();
        // The tests press a button as soon as its caption changes ("To Begin", then "Fold"); a person
        // cannot, which is what the settle time is for.
        CardsButton::SetCaptionSettleMs(0);
    }
}

// Records every message box and answers confirmations from a queue (No when it runs dry).
class RecordingMessages : public MessageBoxes {
public:
    struct Shown {
        MessageKind kind;
        QString text;
    };
    // Answers before returning, as a person never could: callers must handle both orders.
    void Show(QWidget*, MessageKind kind, const QString&, const QString& text, MessageAnswered answered) override {
        shown.push_back({kind, text});
        MessageAnswer answer = MessageAnswer::Ok;
        if (kind == MessageKind::Confirmation) {
            answer = MessageAnswer::No;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
        }
        if (answered) answered(answer);
    }
    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;
};

// The lines of a well-formed club file with the given member lines (the rest empty places).
inline std::vector<std::string> ClubLines(const std::vector<std::string>& members = {}) {
    std::vector<std::string> lines;
    for (int i = 0; i < kClubMembers; ++i) {
        lines.push_back(i < static_cast<int>(members.size()) ? members[i] : kEmptyMemberLine);
    }
    const char* names[] = {"Vera", "Tom", "Mila", "Jan", "Lou", "Ada", "Pavel", "Nina", "Rook", "Newcomer"};
    for (int i = 0; i < kTopTenPlaces; ++i) {
        lines.push_back(PadRight(names[i], kNameLength) + PadLeft(std::to_string(400 - 40 * i), 6));
    }
    lines.push_back(PadRight(std::string{kClubMarkerByte, kClubMarkerSecond} + "Kavra", 28, '#'));
    lines.push_back("0#####k57#");
    SealClubLines(lines);
    return lines;
}

// The application folder is a folder inside a temporary one, so that files the game keeps beside
// it (the account's user file) stay inside the test's own space.
class AppFolder {
public:
    AppFolder() {
        EnsureApplication();
        QDir(dir_.path()).mkdir(QStringLiteral("Kavra"));
    }
    QString Path() const { return QDir(dir_.path()).filePath(QStringLiteral("Kavra")); }
    // The folder that holds the application folder.
    QString Parent() const { return dir_.path(); }
    std::string File(const char* name) const { return QDir(Path()).filePath(name).toStdString(); }
    void WriteClub(const char* name, const std::vector<std::string>& lines) {
        LocalFileSystem files;
        files.ReplaceFile(File(name), JoinLines(lines));
    }
    void WriteGoodInstallation(const std::vector<std::string>& members = {}) {
        WriteClub(kClubFileName, ClubLines(members));
        WriteClub(kNetClubFileName, ClubLines());
    }
    std::vector<std::string> ReadLines(const char* name) const {
        LocalFileSystem files;
        const auto bytes = files.ReadFile(File(name));
        return bytes ? SplitLines(*bytes) : std::vector<std::string>{};
    }

private:
    QTemporaryDir dir_;
};

}  // namespace kavra::testing
