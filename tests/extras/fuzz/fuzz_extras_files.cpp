// Any bytes as the mp3 player's playlist page, the news mark and the chat marks: the readers never
// fail hard, every playlist entry comes from a line of the page, and the marks read as numbers or
// their defaults.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "ui/extras/mp3_player.h"
#include "ui/extras/news_chat.h"
#include "tests/support/fuzz_target.h"

namespace {

const QString& Folder() {
    static const QString folder = [] {
        const QString made = QDir::temp().filePath(QStringLiteral("kavra-fuzz-extras-%1").arg(::getpid()));
        QDir().mkpath(made);
        return made;
    }();
    return folder;
}

void Put(const char* name, const QByteArray& bytes) {
    QFile file(QDir(Folder()).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folderUrl = QStringLiteral("http://127.0.0.1:8095/musik/");
    const auto entries = kavra::ParsePlaylist(bytes, folderUrl);
    if (entries.size() > static_cast<std::size_t>(bytes.count('\n')) + 1) std::abort();
    for (const auto& entry : entries) {
        if (!entry.url.startsWith(folderUrl) || entry.url.size() == folderUrl.size()) std::abort();
        (void)kavra::TrackHint(entry);
    }

    Put(kavra::kNewsFileName, bytes);
    (void)kavra::ReadLastNewsRead(Folder());
    Put(kavra::kChatFileName, bytes);
    (void)kavra::LoadChatOptions(Folder());
    return 0;
}
