// Runs a piece of the start-up once a window has painted its first frame,
// so that the window shows first; if no frame comes within a second (a
// window that is never exposed), it runs then.
#pragma once

#include <QWidget>
#include <functional>

namespace tesvana {

void AfterFirstFrame(QWidget& window, std::function<void()> work);

}  // namespace tesvana
