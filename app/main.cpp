// Kavra: the application starts the main window in the folder of the executable and attaches the
// sound layer to it.
#include <QApplication>

#include "app/main_window.h"
#include "ui/render/fonts.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
#define KAVRA_HAS_RESOURCES 1
#endif
#ifdef KAVRA_HAS_MEDIA
#include "ui/media/background_song.h"
#include "ui/media/sound_effects.h"
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kavra::kApplicationTitle));
#ifdef KAVRA_HAS_RESOURCES
  kavra::InitResources();
#endif
  kavra::InstallFontSubstitutes();
  kavra::MainWindow window(QApplication::applicationDirPath());
#ifdef KAVRA_HAS_MEDIA
  kavra::SoundEffects effects;
  effects.soundOn = [&window] { return window.Records().settings.SoundOn; };
  window.PlayEffect = [&effects](const QString& name) { effects.PlayEffect(name, false); };
  kavra::BackgroundSong song;
  window.SetMusicPlaying = [&window, &song](bool on) {
    if (on) {
      song.PrepareSong([&window] {
        window.ShowMessage(kavra::MessageKind::Error, window.WordText("Can`t create music file!"));
      });
    }
    song.Song(on);
  };
  window.DeleteMusicFile = [&song] { song.DeleteSongFile(); };
#endif
  window.show();
  return application.exec();
}
