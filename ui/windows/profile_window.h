// The profile window: the own public profile and photo. The texts go to the account service, the
// photo to the picture store by FTP, both as jobs of the caller's AccountRequests.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <array>
#include <string>

#include "ui/jobs/job_slot.h"
#include "ui/windows/account_data.h"
#include "ui/windows/account_requests.h"
#include "ui/windows/aux_window.h"

namespace kavra {

inline constexpr int kProfileFields = 14;

inline constexpr int kPhotoWidth = 200;
inline constexpr int kPhotoHeight = 250;

// The photo rule: a JPEG of exactly 200 x 250 pixels. Nothing when the bytes are not one.
bool IsAccountPhoto(const QByteArray& bytes);

class ProfileWindow : public AuxWindow {
    Q_OBJECT

public:
    // What the window asks are the account service's jobs; `requests` outlives the window.
    ProfileWindow(const Words& words, AccountData& account, const AccountRequests& requests, const AuxLook& look,
                  QWidget* parent = nullptr);

    QLineEdit* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    CardsButton* UpdateButton() const { return update_; }
    CardsButton* PhotoButton() const { return photo_; }
    // The picture's click: the file dialog opens; `ChoosePhoto` takes its answer.
    void AskForPhoto();
    void ChoosePhoto(const QString& path);
    // The two buttons' work; a press while its request is under way does nothing.
    void UpdateInfo();
    void RefreshPhoto();
    bool Busy() const { return saving_.Busy() || uploading_.Busy(); }

signals:
    void Answered();
    // Show this notice.
    void MessageWanted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString Word(const char* key) const { return WordText(words_, key); }

    const Words& words_;
    AccountData& account_;
    const AccountRequests& requests_;
    std::array<QLineEdit*, kProfileFields> fields_{};
    CardsButton* update_ = nullptr;
    CardsButton* photo_ = nullptr;
    QString photoPath_;
    QImage chosen_;
    JobSlot saving_;
    JobSlot uploading_;
};

}  // namespace kavra
