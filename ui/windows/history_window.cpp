/*
 * Shows the history files in a list and the records of the chosen file in a seven-column grid. A
 * change of row in the list calls LoadFile, which reads that file's records into the grid.
 * LoadFile also writes the file's number back into the caller's `selectedFile`, so a later opening
 * in the same run starts on it.
 */
#include "ui/windows/history_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace kavra {

namespace {

constexpr int kClientWidth = 620;
constexpr int kPanelHeight = 430;
// These are the least widths per column; the constructor widens any column whose translated
// heading needs more.
constexpr int kColumnWidths[] = {45, 65, 210, 45, 55, 55, 80};
constexpr const char* kHeadings[] = {"Time", "Date", "Player", "Games", "Result", "Rating", "Type"};
constexpr int kPlayerColumn = 2;
// Room for the header's own margins and its sort mark beside the heading's text.
constexpr int kHeadingPadding = 16;

}  // namespace

HistoryWindow::HistoryWindow(RecordsContext& records, int& selectedFile, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("History"), WordText(records.words, "History of games")}, kClientWidth,
                kPanelHeight, parent),
      records_(records),
      selectedFile_(selectedFile) {
    const Words& words = records.words;
    setWindowTitle(WordText(words, "History of games"));

    files_ = new QListWidget(Panel());
    files_->setGeometry(10, 5, 600, 86);
    files_->setFont(SmallFont(14, true));
    grid_ = new QTableWidget(Panel());
    grid_->setGeometry(10, 97, 600, 280);
    grid_->setColumnCount(7);
    QStringList headings;
    for (const char* key : kHeadings) headings << WordText(words, key);
    grid_->setHorizontalHeaderLabels(headings);
    grid_->horizontalHeader()->setFont(SmallFont(13, true));
    // Every heading fits its column in every language; the player's name takes what is left.
    const QFontMetrics headingMetrics(grid_->horizontalHeader()->font());
    for (int c = 0; c < 7; ++c) {
        // Example: a 45-pixel Time column whose heading measures 40 pixels becomes 40 + 16 = 56
        // wide.
        grid_->setColumnWidth(
            c, std::max(kColumnWidths[c], headingMetrics.horizontalAdvance(headings[c]) + kHeadingPadding));
    }
    grid_->horizontalHeader()->setSectionResizeMode(kPlayerColumn, QHeaderView::Stretch);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setFont(SmallFont(12));

    auto* ok = MakeButton(WordText(words, "Ok"), QRect(160, 388, 300, 30));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    listed_ = ListHistoryFiles(records);
    // With no files, the placeholder cannot be selected, the grid stays empty and no row signal is
    // connected.
    if (listed_.empty()) {
        auto* item = new QListWidgetItem(WordText(words, "No History Files"), files_);
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    // The last listed file is chosen unless one matches the file chosen before.
    int row = static_cast<int>(listed_.size()) - 1;
    for (int i = 0; i < static_cast<int>(listed_.size()); ++i) {
        files_->addItem(QString::fromStdString(listed_[i].label));
        if (listed_[i].number == selectedFile_) row = i;
    }
    connect(files_, &QListWidget::currentRowChanged, this, [this](int current) {
        if (current >= 0 && current < static_cast<int>(listed_.size())) LoadFile(listed_[current].number);
    });
    // setCurrentRow emits nothing when the row is already current, so the file is also loaded
    // directly.
    files_->setCurrentRow(row);
    LoadFile(listed_[row].number);
}

void HistoryWindow::LoadFile(int number) {
    selectedFile_ = number;
    const auto rows = ReadHistoryRecords(records_, number);
    // The row count is set first so each setItem lands on an existing row; extra rows left from an
    // earlier file are dropped.
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const HistoryRow& row = rows[r];
        const std::string cells[] = {row.time, row.date, row.player, row.games, row.result, row.rating};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]).trimmed());
            // Games, Result and Rating are numbers and line up on the right.
            if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
        // The type column holds a word key, shown translated.
        grid_->setItem(r, 6, new QTableWidgetItem(WordText(records_.words, row.typeWord)));
    }
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window as accepted, like its OK button.
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
