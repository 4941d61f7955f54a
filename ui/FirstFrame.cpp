#include "ui/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace tesvana {
namespace {

// Lives on the window until the work has run, once.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
        QTimer::singleShot(1000, this, &FirstFrameWatcher::Run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: runs once this paint and its flush are done.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, &FirstFrameWatcher::Run);
        return QObject::eventFilter(watched, event);
    }

private:
    void Run() {
        if (done_) return;
        done_ = true;
        parent()->removeEventFilter(this);
        work_();
        deleteLater();
    }

    std::function<void()> work_;
    bool done_ = false;
};

}  // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> work) { new FirstFrameWatcher(window, std::move(work)); }

}  // namespace tesvana
