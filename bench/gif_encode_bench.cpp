// Writing a recorded hand as a GIF: the frames of real hands on the table at window size 1,
// captured offscreen as the recorder captures them, then encoded as at the end of a hand.
//
//   build/kavra-gif-bench [--benchmark_repetitions=5]     (taskset -c 0 for one core)
//
// Reports the encoding time, the file's size (counter "file_bytes") and the mean time of one
// capture on the UI thread ("capture_ms"); KAVRA_KEEP_GIF=1 keeps the file in the temporary folder
// it names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/driver.h"
#include "engine/game.h"
#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/media/sound_effects.h"
#include "ui/recording/gif_recorder.h"
#include "ui/render/fonts.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"
#ifdef KAVRA_BENCH_RESOURCES
#include "ui/resources/resources.h"
#endif

namespace {

// Plays seeded hands and keeps the pictures the recorder would keep, up to its limit.
// Time on the UI thread of one capture: grabbing the table, comparing it, keeping what changed.
double captureMilliseconds = 0;

std::vector<kavra::GifRecorder::Frame> RecordRealHands(QSize* size) {
    kavra::SteppingClock clock{2024};
    kavra::Game game{clock};
    kavra::Driver driver{game};
    kavra::Settings settings;
    kavra::TablePictures pictures;
    kavra::SoundEffects effects;
    effects.SetQuiet(true);
    game.player = {"Dana", 11, 120};
    kavra::DecideComputerSeatsBy(game, [](const kavra::TableState& t, int, kavra::Random&) {
        return t.Street == 3 && t.CurBet == 0 ? kavra::kActionBetRaise : kavra::kActionCheckCall;
    });
    kavra::TableView view(game, settings, pictures, &effects);
    kavra::DriverLoop loop(driver, view);
    game.observer = &view;
    view.SetPacing(false);
    view.ApplyWindowSize(kavra::LayoutForWindowSize(kavra::kSmallWindowSize, 1600, 1100));
    view.show();
    view.PrepareTable();

    kavra::GifRecorder recorder;
    recorder.enabled = [] { return true; };
    recorder.frameDelayMs = [] { return 100; };
    recorder.capture = [&view] { return view.grab().toImage(); };
    driver.StartSession();
    recorder.StartRecording();
    loop.PressStartFold();
    std::chrono::steady_clock::duration captureTime{};
    int captures = 0;
    for (int step = 0; step < 20000 && recorder.FrameCount() < kavra::GifRecorder::kMostFrames; ++step) {
        if (game.table.Turn == kavra::kTurnHandOver || game.table.Phase == kavra::HandPhase::kDealt)
            loop.PressStartFold();
        else if (game.table.Turn == kavra::kOwnSeat) loop.PressCall();
        else loop.Tick();
        // The driver loop runs some steps from the event queue; this is a bench, not the game.
        QCoreApplication::processEvents();
        const auto before = std::chrono::steady_clock::now();
        recorder.CaptureFrame();
        captureTime += std::chrono::steady_clock::now() - before;
        ++captures;
    }
    captureMilliseconds = std::chrono::duration<double, std::milli>(captureTime).count() / std::max(captures, 1);
    std::fprintf(stderr, "hands played: %d, captures: %d\n", game.table.HandNo, captures);
    std::vector<kavra::GifRecorder::Frame> frames = recorder.Frames();
    *size = frames.empty() ? QSize() : frames.front().pixels.size();
    if (!frames.empty()) frames.back().delayMs = kavra::GifRecorder::kLastFrameDelayMs;
    return frames;
}

void BM_EncodeRecordedHand(benchmark::State& state) {
    static QSize size;
    static const std::vector<kavra::GifRecorder::Frame> frames = RecordRealHands(&size);
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("hand.gif"));
    QString error;
    for (auto _ : state) {
        if (!kavra::WriteRecording(path, size, frames, &error)) state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["frames"] = double(frames.size());
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
    state.counters["capture_ms"] = captureMilliseconds;
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "recorded hand: %s\n", qPrintable(path));
        folder.setAutoRemove(std::getenv("KAVRA_KEEP_GIF") == nullptr);
    }
}
BENCHMARK(BM_EncodeRecordedHand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#ifdef KAVRA_BENCH_RESOURCES
    kavra::InitResources();
#endif
    kavra::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
