/*
 * Edits the player's public profile and photo. Fourteen line edits are filled from the account's
 * info, each with its own length limit and hint. Any edit enables Update. A click on the photo
 * frame opens a non-blocking file dialog. An acceptable JPEG becomes the shown picture and enables
 * Refresh photo. Both buttons start a job through AccountRequests, and a JobSlot per button drops
 * presses while its job runs. A successful answer is written back into the shared AccountData, and
 * each job ends with Answered.
 */
#include "ui/windows/profile_window.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "protocol/profile_links.h"
#include "ui/jobs/background_job.h"
#include "ui/render/pictures.h"
#include "ui/windows/account_page.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 700;
constexpr int kPanelHeight = 440;
const QRect kPhotoFrame(16, 40, 216, 266);

struct FieldSpec {
    int limit;
    const char* hint;
};
// Indexed like ProfileFieldsOf's fields. The limit becomes the edit's maximum length and the hint
// its placeholder and tooltip.
constexpr std::array<FieldSpec, kProfileFields> kFieldSpecs = {{
    {20, "Your name"},
    {20, "Your last name"},
    {50, "Brief information about you"},
    {20, "Your phone number"},
    {50, "Your e-mail"},
    {50, "Your web site"},
    {50, "Your skype"},
    {50, "Your OK"},
    {50, "Your VK"},
    {50, "Your Telegram"},
    {60, "Your Facebook"},
    {50, "Your Twitter"},
    {50, "Your Instagram"},
    {50, "Your YouTube"},
}};

// The profile reply separates fields with "~" and the record ends at "$": neither may be sent.
std::string Sendable(QString text) {
    text.replace(QLatin1Char('$'), QLatin1Char(' '));
    text.replace(QLatin1Char('~'), QLatin1Char(' '));
    return text.toStdString();
}

}  // namespace

bool IsAccountPhoto(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is given, so a picture of another kind under a ".jpg" name does not load.
    QImageReader reader(&buffer, "jpg");
    // With content detection off, the reader takes the bytes as JPEG. Other data then fails in
    // read() and gives a null image.
    reader.setDecideFormatFromContent(false);
    if (reader.format() != "jpeg" && reader.format() != "jpg") return false;
    const QImage image = reader.read();
    // Only exactly kPhotoWidth by kPhotoHeight (200 x 250) passes; empty bytes give a null image
    // and fail.
    return !image.isNull() && image.width() == kPhotoWidth && image.height() == kPhotoHeight;
}

ProfileWindow::ProfileWindow(const Words& words, AccountData& account, const AccountRequests& requests,
                             const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("AccR"), WordText(words, "My account")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      account_(account),
      requests_(requests) {
    setWindowTitle(Word("My account"));
    auto* note = MakeLabel(Word("This information may be visible to other club members."),
                           QRect(10, 6, kClientWidth - 20, 24), QColor(0, 0, 160), 14, true);
    note->setAlignment(Qt::AlignCenter);
    const auto info = ProfileFieldsOf(account_.user.Info);
    for (int i = 0; i < kProfileFields; ++i) {
        auto* field = new QLineEdit(Panel());
        // Rows are 25 pixels apart from y 38, so the last of the 14 ends at 363 + 22 = 385, above
        // the buttons at 396.
        field->setGeometry(276, 38 + i * 25, 400, 22);
        field->setMaxLength(kFieldSpecs[static_cast<std::size_t>(i)].limit);
        field->setPlaceholderText(Word(kFieldSpecs[static_cast<std::size_t>(i)].hint));
        field->setToolTip(field->placeholderText());
        field->setFont(SmallFont(13));
        const std::string& value = *info[static_cast<std::size_t>(i)];
        // The protocol's empty-text marker is shown as an empty field, so it is never edited as
        // text.
        field->setText(value == protocol::web::kEmptyText ? QString() : QString::fromStdString(value));
        connect(field, &QLineEdit::textEdited, this, [this] { update_->setEnabled(true); });
        fields_[static_cast<std::size_t>(i)] = field;
    }
    update_ = MakeButton(Word("Update info"), QRect(16, kPanelHeight - 44, 210, 32));
    photo_ = MakeButton(Word("Refresh photo"), QRect(246, kPanelHeight - 44, 210, 32));
    auto* close = MakeButton(Word("Close"), QRect(476, kPanelHeight - 44, 200, 32));
    for (auto* button : {update_, photo_, close}) {
        button->setFont(LargeFont(18, true));
        button->SetGrayDis(true);
    }
    // Both start disabled: Update waits for an edit, Refresh photo for a chosen picture.
    update_->setEnabled(false);
    photo_->setEnabled(false);
    connect(update_, &QPushButton::clicked, this, &ProfileWindow::UpdateInfo);
    connect(photo_, &QPushButton::clicked, this, &ProfileWindow::RefreshPhoto);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ProfileWindow::UpdateInfo() {
    if (saving_.Busy()) return;
    protocol::web::TInfo14 info;
    // Filled into a fresh record, so every field is sent as it stands in the window.
    const auto target = ProfileFieldsOf(info);
    for (int i = 0; i < kProfileFields; ++i) {
        std::string value = Sendable(fields_[static_cast<std::size_t>(i)]->text());
        // A link of another scheme than the web's is not kept (the server drops it too).
        if (protocol::web::IsProfileLinkField(static_cast<std::size_t>(i)) && !protocol::web::IsWebLink(value))
            value.clear();
        *target[static_cast<std::size_t>(i)] = std::move(value);
    }
    saving_.Run<std::optional<protocol::web::TInfo14>>(
        this, requests_.SaveProfile(account_.user.Nick, account_.user.Pw, info),
        [this](std::optional<protocol::web::TInfo14> read) {
            // A failed save says nothing; the button stays for another try.
            if (read) {
                update_->setEnabled(false);
                // The reply, not the typed text, becomes the account's info, so the shared data
                // holds what the server kept.
                account_.user.Info = *read;
            }
            emit Answered();
        });
}

void ProfileWindow::AskForPhoto() {
    // Opened without a nested event loop; the answer continues in ChoosePhoto.
    auto* dialog = new QFileDialog(this, Word("Refresh photo"), QString(), QStringLiteral("JPEG (*.jpg *.jpeg)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // fileSelected comes only when a file is accepted; a cancelled dialog changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, &ProfileWindow::ChoosePhoto);
    dialog->open();
}

void ProfileWindow::ChoosePhoto(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives empty bytes, which fail the photo check like a wrong
    // format.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!IsAccountPhoto(bytes)) {
        emit MessageWanted(Word("The photo must be in jpg format 200x250 pixels in size!"));
        return;
    }
    photoPath_ = path;
    // Shown by paintEvent instead of the account's stored photo from now on.
    chosen_ = QImage::fromData(bytes, "JPG");
    photo_->setEnabled(true);
    update();
}

void ProfileWindow::RefreshPhoto() {
    if (uploading_.Busy()) return;
    QFile file(photoPath_);
    // The file is read again at upload time and must pass the check again.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!IsAccountPhoto(bytes)) {
        emit MessageWanted(Word("Failed to upload photo to server!"));
        return;
    }
    uploading_.Run<std::optional<std::string>>(
        this, requests_.UploadPhoto(account_.user.Nick, account_.user.Pw, bytes.toStdString()),
        [this](std::optional<std::string> read) {
            if (!read) {
                emit MessageWanted(Word("Failed to upload photo to server!"));
            } else {
                // An empty reply marks the first picture as not loaded and leaves the old bytes in
                // place; a non-empty one replaces them.
                account_.pictureLoaded[0] = !read->empty();
                if (account_.pictureLoaded[0]) account_.pictures[0] = *read;
                photo_->setEnabled(false);
                update();
            }
            emit Answered();
        });
}

void ProfileWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The frame is in panel coordinates; the painter works in the window's.
    const QRect frame = kPhotoFrame.translated(Panel()->pos());
    DrawAccountPhoto(p, frame, chosen_.isNull() ? AccountPhoto(account_, 0) : chosen_, account_.user.Sex);
    for (int i = 0; i < kProfileFields; ++i) {
        const QImage icon = Picture(QString::fromLatin1(kProfileIcons[static_cast<std::size_t>(i)]));
        // Each icon sits just left of its field's row, on the same 25-pixel step; a missing
        // picture is skipped.
        if (!icon.isNull()) p.drawImage(QRect(Panel()->x() + 248, Panel()->y() + 38 + i * 25, 22, 22), icon);
    }
}

void ProfileWindow::mousePressEvent(QMouseEvent* event) {
    // Clicks inside the photo frame are taken here and not passed to the base window.
    if (kPhotoFrame.translated(Panel()->pos()).contains(event->position().toPoint())) {
        AskForPhoto();
        return;
    }
    AuxWindow::mousePressEvent(event);
}

}  // namespace kavra
