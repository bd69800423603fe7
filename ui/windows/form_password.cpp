/*
 * Builds and runs the name-and-password dialog that admits a player to a club session or renames
 * the current player. The constructor lays out three edit fields, an error label and an Ok button,
 * then pre-fills them in one of two ways: for a club member slot the stored name is fixed and only
 * the password is asked, otherwise a new name and a repeated password are asked. OkClicked
 * validates the input, reporting each failure through ShowError, and accepts the dialog only after
 * the rename or session start succeeds. ShowNameWindow opens the dialog without blocking and frees
 * it on close.
 */
#include "ui/windows/form_password.h"

#include <QFontMetrics>

namespace kavra {

namespace {

constexpr int kClientWidth = 310;
constexpr int kPanelHeight = 272;
constexpr int kFieldLeft = 15;
constexpr int kFieldWidth = 280;
// Room for an error of up to three lines; a long one is set in a smaller face to fit.
constexpr QRect kErrorBox(kFieldLeft, 176, kFieldWidth, 52);
// Tried in this order by ShowError, largest first.
constexpr int kErrorFontSizes[] = {16, 14, 12, 11, 10};
constexpr char kNameNotStorable[] = "The name may contain only Latin letters without accents and Cyrillic letters!";

QString Trimmed(const std::string& utf8) { return QString::fromStdString(utf8).trimmed(); }

}  // namespace

TFormPassword::TFormPassword(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                             bool changeName)
    : TAuxWindow(look, {QStringLiteral("GCap300"), QPoint(5, 0), QStringLiteral("WELCOME"), 10},
                 kClientWidth, kPanelHeight, parent),
      records_(records),
      slot_(changeName ? kNewPlayerSlot : slot),
      changeName_(changeName) {
  // Overwrites the argument so the member test below sees the same slot that OkClicked later
  // checks; when renaming this is kNewPlayerSlot, not the caller's slot.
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
  error_ = MakeLabel(QString(), kErrorBox, QColor(200, 0, 0), kErrorFontSizes[0], true);
  error_->setAlignment(Qt::AlignCenter);
  error_->setWordWrap(true);
  // kErrorBox.bottom() is 176 + 52 - 1 = 227, so the button spans y 231 to 261, inside the
  // 272-pixel panel.
  ok_ = MakeButton(WordText(words, "Ok"), QRect(5, kErrorBox.bottom() + 4, 300, 30));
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
  // The same limit decides below whether the stored name is reused.
  const int nameLimit = network ? kNetworkNameMaxLength : kNameMaxLength;
  name_->setMaxLength(nameLimit);

  // A member's name comes from the club file and cannot be edited, so the repeat field is disabled
  // and focus goes to the password.
  if (slot >= 1 && slot <= kClubMembers) {
    memberLine_ = ReadMemberLine(records, slot);
    name_->setText(QString::fromStdString(MemberPlaceOfLine(memberLine_).name));
    name_->setReadOnly(true);
    passwordAgain_->setEnabled(false);
    password_->setFocus();
  } else {
    const QString stored = Trimmed(records.settings.PlayerName);
    // A stored name longer than the limit would be cut by the edit, so the "Mr.X" word is offered
    // instead.
    name_->setText(stored.size() <= nameLimit ? stored : WordText(words, "Mr.X"));
    name_->setFocus();
    name_->selectAll();
  }
}

void TFormPassword::ShowError(std::string_view word, QLineEdit* focus) {
  const QString text = WordText(records_.words, word);
  // Stops at the first size whose wrapped text fits the box; if none fits, the label keeps the
  // last and smallest size, 10. For example, a message too tall at 16 and 14 but fitting at 12 is
  // shown at 12.
  for (const int size : kErrorFontSizes) {
    error_->setFont(SmallFont(size, true));
    const QRect needed = QFontMetrics(error_->font()).boundingRect(QRect(QPoint(), kErrorBox.size()),
                                                                   Qt::AlignCenter | Qt::TextWordWrap, text);
    if (needed.height() <= kErrorBox.height() && needed.width() <= kErrorBox.width()) break;
  }
  error_->setText(text);
  focus->setFocus();
  focus->selectAll();
}

void TFormPassword::OkClicked() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    ShowError("Incorrect name!", name_);
    return;
  }
  const bool member = slot_ >= 1 && slot_ <= kClubMembers;
  // A name the club file cannot keep unchanged is refused here, before it reaches any file.
  if (!member && !CanStoreName(name.toStdString())) {
    ShowError(kNameNotStorable, name_);
    return;
  }
  // The name is saved to settings before the password checks, so it is kept even when those checks
  // fail.
  records_.settings.PlayerName = name.toStdString();
  const std::string typed = password_->text().toStdString();
  // Only a new name has a repeat field to compare; a member's password is checked against the line
  // read in the constructor.
  if (!member && password_->text() != passwordAgain_->text()) {
    ShowError("The passwords do not coincide!", passwordAgain_);
    return;
  }
  if (member && !PasswordMatches(memberLine_, typed)) {
    ShowError("The incorrect password!", password_);
    return;
  }
  const bool taken = changeName_ ? RenameCurrentPlayer(records_, name.toStdString(), typed)
                                 : StartClubSession(records_, slot_, name.toStdString(), typed);
  // A refused rename or session start is reported as an unstorable name.
  if (!taken) {
    ShowError(kNameNotStorable, name_);
    return;
  }
  error_->clear();
  accept();
}

void ShowNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                    std::function<void()> accepted) {
  auto* window = new TFormPassword(records, slot, look, parent);
  // The dialog deletes itself when closed, so the pointer is not kept; open() returns at once, and
  // the callback runs only on accept.
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (accepted) QObject::connect(window, &QDialog::accepted, window, std::move(accepted));
  window->open();
}

}  // namespace kavra
