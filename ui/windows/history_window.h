// The viewer of the history files: the list of files and the records of one file in a grid.
#pragma once

#include <QListWidget>
#include <QTableWidget>

#include "records/history.h"
#include "records/records_context.h"
#include "ui/windows/aux_window.h"

namespace kavra {

class HistoryWindow : public AuxWindow {
    Q_OBJECT

public:
    // `selectedFile` is the file chosen at the last opening in this run (0 at the first); it is
    // updated when the user picks another file.
    HistoryWindow(RecordsContext& records, int& selectedFile, const AuxLook& look, QWidget* parent = nullptr);

    QListWidget* FileList() const { return files_; }
    QTableWidget* Grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadFile(int number);

    RecordsContext& records_;
    int& selectedFile_;
    std::vector<HistoryFileInfo> listed_;
    QListWidget* files_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

}  // namespace kavra
