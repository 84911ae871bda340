/*
 * A timer pushes the slider towards its maximum, and the slider itself holds the position, so a
 * move made by hand during play is where the next tick goes on from. Interval and step size are
 * worked out afresh from the speed and the slider's maximum. Whether it plays is read from the
 * timer alone.
 */
#include "window/step_player.h"

#include <QSlider>
#include <algorithm>
#include <cstdint>

namespace window {

TStepPlayer::TStepPlayer(QSlider& steps, QObject* parent)
    : QObject(parent), Steps_(steps), Timer_(this) {
  Timer_.setObjectName(QStringLiteral("PlayTimer"));
  Timer_.setTimerType(Qt::PreciseTimer);
  connect(&Timer_, &QTimer::timeout, this, &TStepPlayer::Tick);
}

std::int32_t TStepPlayer::Count() const { return static_cast<std::int32_t>(Steps_.maximum()); }

void TStepPlayer::PlayOrPause() {
  if (Playing()) {
    Stop();
    return;
  }
  if (Count() <= 0) {
    return;
  }
  if (Steps_.value() >= Steps_.maximum()) {
    Steps_.setValue(Steps_.minimum());
  }
  Timer_.start(plot::PlayTick(Speed_, Count()).IntervalMs);
  emit Changed();
}

void TStepPlayer::Stop() {
  if (!Playing()) {
    return;
  }
  Timer_.stop();
  emit Changed();
}

void TStepPlayer::Faster() { SetSpeed(plot::Faster(Speed_, Count())); }

void TStepPlayer::Slower() { SetSpeed(plot::Slower(Speed_, Count())); }

void TStepPlayer::SetSpeed(plot::TPlaySpeed speed) {
  Speed_ = speed;
  if (Playing()) {
    // The next tick comes at the new interval from now.
    Timer_.start(plot::PlayTick(Speed_, Count()).IntervalMs);
  }
  emit Changed();
}

void TStepPlayer::Tick() {
  const std::int32_t steps = plot::PlayTick(Speed_, Count()).StepsPerTick;
  // The last jump is cut to the end: at 95 of 100 with 10 steps a tick, the slider lands on 100
  // and play stops in that same tick.
  Steps_.setValue(std::min(Steps_.value() + steps, Steps_.maximum()));
  if (Steps_.value() >= Steps_.maximum()) {
    Stop();
  }
}

}  // namespace window
