// The profile window: the own public profile and photo. The texts go to the account service, the
// photo to the picture store by FTP.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>

#include "net/account/account.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/message_boxes.h"

namespace kavra {

inline constexpr int kProfileFields = 14;

struct ProfileWindowSetup {
    web::WebTransport* net = nullptr;
    std::function<std::string()> accountUrl;
    std::function<std::string()> pictureStoreUrl;
    // The FTP folder address of the picture store (with its access); empty when uploads are not taken.
    std::function<std::string()> uploadUrl;
    std::function<void(MessageKind kind, const QString& text, MessageAnswered answered)> message;
};

inline constexpr int kPhotoWidth = 200;
inline constexpr int kPhotoHeight = 250;

// The photo rule: a JPEG of exactly 200 x 250 pixels. Nothing when the bytes are not one.
bool IsAccountPhoto(const QByteArray& bytes);

class TFAcc2 : public TAuxWindow {
    Q_OBJECT

public:
    TFAcc2(const Words& words, AccountData& account, ProfileWindowSetup setup, const AuxLook& look,
           QWidget* parent = nullptr);

    QLineEdit* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    TZuZCardsButton* UpdateButton() const { return update_; }
    TZuZCardsButton* PhotoButton() const { return photo_; }
    // The picture's click: the file dialog opens; `ChoosePhoto` takes its answer.
    void AskForPhoto();
    void ChoosePhoto(const QString& path);
    void UpdateInfo();
    void RefreshPhoto();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString Word(const char* key) const { return WordText(words_, key); }
    void Notice(const QString& text);

    const Words& words_;
    AccountData& account_;
    ProfileWindowSetup setup_;
    std::array<QLineEdit*, kProfileFields> fields_{};
    TZuZCardsButton* update_ = nullptr;
    TZuZCardsButton* photo_ = nullptr;
    QString photoPath_;
    QImage chosen_;
};

}  // namespace kavra
