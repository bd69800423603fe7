// The about window: the game's version, build date and licence, the free sources of its pictures,
// fonts, sounds, music and voices as the build lists them, and where its services are.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "ui/windows/aux_window.h"

class QTextBrowser;

namespace kavra {

// The build's list of sources, built into the program.
inline constexpr const char* kCreditsResource = ":/credits.tsv";

struct Credit {
    QString kind;  // "Pictures", "Fonts", "Sounds", "Music" or "Voices" (a word of the table)
    QString work;
    QString source;
    QString licence;
};

// The lines of the credits list: comments ("#"), the header line and lines without four fields are
// skipped; the order is kept.
std::vector<Credit> ReadCredits(const QByteArray& text);
std::vector<Credit> BuiltInCredits();

// The distinct sites ("http://host:port") of the service addresses, in first-seen order; addresses
// that are empty or not web addresses are left out.
QStringList ServiceSites(const std::vector<std::string>& addresses);

struct AboutFacts {
    QString version;
    QString buildDate;  // "YYYY-MM-DD"
    QString licence;
    QStringList services;  // the sites of the services in use
};

class AboutWindow : public AuxWindow {
    Q_OBJECT

public:
    AboutWindow(const Words& words, AboutFacts facts, std::vector<Credit> credits, const AuxLook& look,
                QWidget* parent = nullptr);

    // The list as shown, for tests.
    QString ListText() const;

protected:
    void DesignApplied() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString ListHtml() const;

    const Words& words_;
    AboutFacts facts_;
    std::vector<Credit> credits_;
    QTextBrowser* list_ = nullptr;
};

}  // namespace kavra
