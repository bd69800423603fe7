// The club's other windows: local top ten, end of game and general score.
#pragma once

#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "records/game_kind.h"
#include "records/records_context.h"
#include "ui/windows/aux_window.h"

namespace kavra {

class ClubTopTenWindow : public AuxWindow {
    Q_OBJECT

public:
    ClubTopTenWindow(RecordsContext& records, const AuxLook& look, QWidget* parent = nullptr);

    struct Row {
        QString number, name, points;
        QColor colour;
    };
    const std::array<Row, 10>& Rows() const { return rows_; }
    QString Title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<Row, 10> rows_;
    QString title_, topTenHeading_, scoreHeading_;
};

struct EndGameLines {
    QString sound;
    std::array<QString, 4> lines;  // the fourth may be empty
    bool medal = false;
    // What a game of the club is and what the club list counts next (empty after an account game).
    QString note;
};

// The lines and sound of the end-of-game window for a top-ten place (0 = not entered).
EndGameLines EndGameContent(const Words& words, int place, int points, GameKind kind, bool accountLoggedIn);

class EndGameWindow : public AuxWindow {
    Q_OBJECT

public:
    EndGameWindow(const Words& words, int place, int points, GameKind kind, bool accountLoggedIn,
                  const AuxLook& look, const EffectPlayer& play, QWidget* parent = nullptr);
    const EndGameLines& Content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EndGameLines content_;
    int place_;
    EffectPlayer play_;
};

// The seven texts of the general score window.
struct TCount {
    QString Count_KonAll, Count_KonCur, Count_ScoBeg, Count_ScoCur, Count_ScoAll, Count_ReiBeg, Count_ReiCur;
};

// Deal number within the current game: career deals modulo 50, 50 instead of 0.
int DealInCycle(long long careerDeals);

class CountWindow : public AuxWindow {
    Q_OBJECT

public:
    CountWindow(const Words& words, const QString& playerName, const TCount& count, const AuxLook& look,
                QWidget* parent = nullptr);
};

}  // namespace kavra
