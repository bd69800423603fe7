#include "ui/windows/form_password.h"

#include "records/codec1251.h"
#include "records/text_lines.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 310;
constexpr int kPanelHeight = 250;
constexpr int kFieldLeft = 15;
constexpr int kFieldWidth = 280;

QString Trimmed(const std::string& utf8) { return QString::fromStdString(utf8).trimmed(); }

}  // namespace

TFormPassword::TFormPassword(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                             bool changeName)
    : TAuxWindow(look, {QStringLiteral("GCap300"), QPoint(5, 0), QStringLiteral("WELCOME"), 10},
                 kClientWidth, kPanelHeight, parent),
      records_(records),
      slot_(changeName ? kNewPlayerSlot : slot),
      changeName_(changeName) {
  slot = slot_;
  const Words& words = records.words;
  setWindowTitle(WordText(words, "Welcome!"));
  const QColor caption(0, 0, 160);
  MakeLabel(WordText(words, "Enter Your name:"), QRect(kFieldLeft, 6, kFieldWidth, 22), caption, 16, true);
  name_ = new QLineEdit(Panel());
  name_->setGeometry(kFieldLeft, 30, kFieldWidth, 28);
  MakeLabel(WordText(words, "Enter Your password:"), QRect(kFieldLeft, 64, kFieldWidth, 22), caption, 16, true);
  password_ = new QLineEdit(Panel());
  password_->setGeometry(kFieldLeft, 88, kFieldWidth, 28);
  MakeLabel(WordText(words, "And once again for check..."), QRect(kFieldLeft, 122, kFieldWidth, 22),
            caption, 16, true);
  passwordAgain_ = new QLineEdit(Panel());
  passwordAgain_->setGeometry(kFieldLeft, 146, kFieldWidth, 28);
  error_ = MakeLabel(QString(), QRect(kFieldLeft, 178, kFieldWidth, 24), QColor(200, 0, 0), 16, true);
  error_->setAlignment(Qt::AlignCenter);
  ok_ = MakeButton(WordText(words, "Ok"), QRect(5, 208, 300, 30));
  ok_->SetIsFocused(true);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TFormPassword::OkClicked);

  const QFont fieldFont = SmallFont(18, true);
  for (QLineEdit* edit : {name_, password_, passwordAgain_}) edit->setFont(fieldFont);
  for (QLineEdit* edit : {password_, passwordAgain_}) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(static_cast<int>(kPasswordLength));
  }
  const bool network = records.settings.NetworkGame;
  const int nameLimit = network ? kNetworkNameMaxLength : kNameMaxLength;
  name_->setMaxLength(nameLimit);

  if (slot >= 1 && slot <= kClubMembers) {
    memberLine_ = ReadMemberLine(records, slot);
    name_->setText(QString::fromStdString(Cp1251ToUtf8(Columns(memberLine_, 1, kNameLength))).trimmed());
    name_->setReadOnly(true);
    passwordAgain_->setEnabled(false);
    password_->setFocus();
  } else {
    const QString stored = Trimmed(records.settings.PlayerName);
    name_->setText(stored.size() <= nameLimit ? stored : WordText(words, "Mr.X"));
    name_->setFocus();
    name_->selectAll();
  }
}

void TFormPassword::ShowError(std::string_view word, QLineEdit* focus) {
  error_->setText(WordText(records_.words, word));
  focus->setFocus();
  focus->selectAll();
}

void TFormPassword::OkClicked() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    ShowError("Incorrect name!", name_);
    return;
  }
  records_.settings.PlayerName = name.toStdString();
  const bool member = slot_ >= 1 && slot_ <= kClubMembers;
  const std::string typed = password_->text().toStdString();
  if (!member && password_->text() != passwordAgain_->text()) {
    ShowError("The passwords do not coincide!", passwordAgain_);
    return;
  }
  if (member && !PasswordMatches(memberLine_, typed)) {
    ShowError("The incorrect password!", password_);
    return;
  }
  if (changeName_) {
    CurrentPlayer& player = records_.club.player;
    player.Name = PadRight(Utf8To1251(name.toStdString()).substr(0, kNameLength), kNameLength);
    player.Password = PadRight(Utf8To1251(typed).substr(0, kPasswordLength), kPasswordLength);
    player.PasswordCode = EncodePassword(player.Password);
  } else {
    StartClubSession(records_, slot_, name.toStdString(), typed);
  }
  error_->clear();
  accept();
}

bool ShowNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent) {
  TFormPassword window(records, slot, look, parent);
  return window.exec() == QDialog::Accepted;
}

}  // namespace kavra
