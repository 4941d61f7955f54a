// The bare window as a program of its own: what a Qt program with the two
// lists takes to start and, once up and idle, in memory.
//   bare_window                   stays up until closed (memory.sh)
//   bare_window --first-frame     ends after its first frame (startup.sh)
#include <QApplication>
#include <cstring>
#include <optional>

#include "bench/bare_window.h"
#include "bench/first_frame.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const auto window = tesvana::bench::MakeBareWindow();
    std::optional<tesvana::bench::QuitAfterFirstFrame> quit;
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) quit.emplace(window.get());
    window->show();
    return QApplication::exec();
}
