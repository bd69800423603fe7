// The name and password window that identifies the local player.
#pragma once

#include <QLineEdit>
#include <functional>

#include "records/records_context.h"
#include "ui/windows/aux_window.h"

namespace kavra {

// A name longer than the club's name columns could not be stored.
inline constexpr int kNameMaxLength = static_cast<int>(kNameLength);
inline constexpr int kNetworkNameMaxLength = 4;

class TFormPassword : public TAuxWindow {
  Q_OBJECT

 public:
  // `slot` 1..5 for a club member, 6 for a new player. With `changeName` the window asks as for a
  // new player and only replaces the current player's name and password; the session goes on.
  TFormPassword(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent = nullptr,
                bool changeName = false);

  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QLineEdit* PasswordAgainEdit() const { return passwordAgain_; }
  QLabel* ErrorLabel() const { return error_; }
  TZuZCardsButton* OkButton() const { return ok_; }

  // The OK button's work: checks the entry, shows an error inside the window or sets the current
  // player and closes with OK.
  void OkClicked();

 private:
  void ShowError(std::string_view word, QLineEdit* focus);

  RecordsContext& records_;
  int slot_;
  bool changeName_ = false;
  std::string memberLine_;
  QLineEdit* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* passwordAgain_ = nullptr;
  QLabel* error_ = nullptr;
  TZuZCardsButton* ok_ = nullptr;
};

// ShowNameWindow: opens the window modally over `parent` and returns at once; `accepted` runs when
// it ends with OK.
void ShowNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                    std::function<void()> accepted);

}  // namespace kavra
