#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "plot/play_speed.h"

class QSlider;

namespace window {

// Plays a step control forward by itself, for a lecture: a timer moves the
// slider on from where it stands, as many steps a tick as the speed asks
// (plot/play_speed.h), so that each tick costs one drawing of the steps it
// shows, and stops at the run's end. Playing again at the end starts from
// step 0. The speed is kept from run to run.
class TStepPlayer : public QObject {
  Q_OBJECT

 public:
  // The slider outlives the player; its maximum is the run's step count.
  TStepPlayer(QSlider& steps, QObject* parent);

  // Plays from the current step, or pauses if playing.
  void PlayOrPause();
  void Stop();
  void Faster();
  void Slower();

  [[nodiscard]] bool Playing() const { return Timer_.isActive(); }
  [[nodiscard]] plot::TPlaySpeed Speed() const { return Speed_; }
  // The timer whose ticks play, named "PlayTimer" (tests tick it).
  [[nodiscard]] const QTimer& Timer() const { return Timer_; }

 signals:
  // Playing began or ended, or the speed changed.
  void Changed();

 private:
  void Tick();
  void SetSpeed(plot::TPlaySpeed speed);
  [[nodiscard]] std::int32_t Count() const;

  QSlider& Steps_;
  QTimer Timer_;
  plot::TPlaySpeed Speed_ = plot::DefaultPlaySpeed;
};

}  // namespace window
